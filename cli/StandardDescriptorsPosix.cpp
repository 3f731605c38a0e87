#include "cli/StandardDescriptors.h"

#include <cerrno>
#include <fcntl.h>

namespace kuzo::cli {

bool KeepStandardDescriptorsOpen() noexcept {
    for (int fd = 0; fd <= 2; ++fd) {
        // open takes the lowest free descriptor, which is this one: the lower ones are open.
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF && ::open("/dev/null", O_RDWR) != fd) {
            return false;
        }
    }
    return true;
}

} // namespace kuzo::cli
