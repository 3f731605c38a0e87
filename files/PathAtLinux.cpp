#include "files/PathAtLinux.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace kuzo {

PathAt::PathAt(const std::string& path) : folder_(AT_FDCWD), rest_(path) {
    // Each step opens the longest leading run of whole components that the system takes, and
    // goes on from there; a component is never longer than NAME_MAX, so each step gains.
    while (rest_.size() >= PATH_MAX) {
        std::size_t cut = rest_.rfind('/', PATH_MAX - 1);
        if (cut == std::string::npos || cut == 0) {
            error_ = ENAMETOOLONG;
            return;
        }
        const std::string head = rest_.substr(0, cut);
        const int next = ::openat(folder_, head.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (next < 0) {
            error_ = errno;
            return;
        }
        if (folder_ != AT_FDCWD) {
            ::close(folder_);
        }
        folder_ = next;
        while (cut < rest_.size() && rest_[cut] == '/') {
            ++cut;
        }
        rest_.erase(0, cut);
    }
}

PathAt::~PathAt() {
    if (folder_ != AT_FDCWD) {
        ::close(folder_);
    }
}

} // namespace kuzo
