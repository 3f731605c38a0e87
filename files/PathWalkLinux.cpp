#include "files/OpenAtLinux.h"
#include "files/PathWalk.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kuzo {

const std::int32_t RefusedLinkNumber = ELOOP;

namespace {

// As many links as the kernel follows in one path (MAXSYMLINKS).
constexpr int MaxLinks = 40;

// A descriptor that the walk holds while it goes on from it. The folder that it starts from is
// the caller's and stays open.
class Held {
public:
    explicit Held(int fd = -1, bool owned = true) : fd_(fd), owned_(owned) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Held(Held&& other) noexcept : fd_(other.fd_), owned_(other.owned_) { other.fd_ = -1; }
    Held& operator=(Held&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = other.fd_;
            owned_ = other.owned_;
            other.fd_ = -1;
        }
        return *this;
    }
    ~Held() { Reset(); }

    int Fd() const { return fd_; }
    bool Opened() const { return fd_ >= 0 || fd_ == AT_FDCWD; }
    // Hands an owned descriptor over to the caller.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    void Reset() {
        if (owned_ && fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = -1;
    }

    int fd_;
    bool owned_;
};

// The components of a path, without the empty ones that repeated or trailing separators make and
// without ".", which names the folder that the walk is in.
std::deque<std::string> Components(std::string_view path) {
    std::deque<std::string> components;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view component = path.substr(0, slash);
        if (!component.empty() && component != ".") {
            components.emplace_back(component);
        }
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    }
    return components;
}

// The shown path of the folder above a shown folder ("a/b/" gives "a/", "" gives "../"). The links
// on the way are replaced by where they lead, so going up by the text goes where ".." goes.
std::string Above(const std::string& folder) {
    if (folder.empty()) {
        return "../";
    }
    if (folder == "/") {
        return folder;
    }
    const std::size_t cut = folder.rfind('/', folder.size() - 2);
    const std::size_t start = cut == std::string::npos ? 0 : cut + 1;
    if (std::string_view(folder).substr(start) == "../") {
        return folder + "../";
    }
    return folder.substr(0, start);
}

// The owner's name as the system's user list has it, else the number.
std::string OwnerName(uid_t uid) {
    std::vector<char> buffer(1024);
    passwd entry{};
    passwd* found = nullptr;
    while (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1 << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    return found != nullptr ? std::string(found->pw_name) : std::to_string(uid);
}

class Walker {
public:
    Walker(NativeFile from, const std::string& fromShown, WalkEnd end)
        : here_(from == NoNativeFile ? AT_FDCWD : static_cast<int>(from), false), shown_(fromShown),
          end_(end) {
        if (!shown_.empty() && !shown_.ends_with('/')) {
            shown_ += '/';
        }
    }

    Walked Walk(std::string_view path) {
        if (path.starts_with('/') && !EnterRoot()) {
            return Stop(errno, {});
        }
        todo_ = Components(path);
        while (!todo_.empty()) {
            const std::string name = todo_.front();
            todo_.pop_front();
            const bool last = todo_.empty();
            if (name == "..") {
                Held above(OpenAtRetrying(here_.Fd(), "..", O_PATH | O_DIRECTORY));
                if (!above.Opened()) {
                    return Stop(errno, name);
                }
                here_ = std::move(above);
                shown_ = Above(shown_);
                continue;
            }
            // The file that the walk is for, opened as it stands: only a link makes it look
            // closer, through a descriptor of the link itself.
            if (last && end_ == WalkEnd::File) {
                Held file(
                    OpenAtRetrying(here_.Fd(), name.c_str(), ReadWithoutWaiting | O_NOFOLLOW));
                if (file.Opened()) {
                    return Reached(std::move(file), name);
                }
                if (errno != ELOOP) {
                    return Stop(errno, name);
                }
            }
            Held child(OpenAtRetrying(here_.Fd(), name.c_str(), O_PATH | O_NOFOLLOW));
            struct stat info {};
            if (!child.Opened() || ::fstat(child.Fd(), &info) != 0) {
                return Stop(errno, name);
            }
            if (S_ISLNK(info.st_mode)) {
                if (!Trusted(info.st_uid)) {
                    return Refuse(info.st_uid, name, last);
                }
                if (!Follow(child)) {
                    return Stop(errno, name);
                }
                continue;
            }
            if (last && end_ == WalkEnd::File) {
                // A link a moment ago, and none now: it is opened again as it stands.
                if (++links_ > MaxLinks) {
                    return Stop(ELOOP, name);
                }
                todo_.push_front(name);
                continue;
            }
            if (!S_ISDIR(info.st_mode)) {
                return Stop(ENOTDIR, name);
            }
            here_ = std::move(child);
            shown_ += name + "/";
        }
        // The path ends in the folder that the walk is in ("", "..", "/", or a link to a folder).
        Held folder(
            OpenAtRetrying(here_.Fd(), ".",
                           end_ == WalkEnd::Folder ? O_RDONLY | O_DIRECTORY : ReadWithoutWaiting));
        if (!folder.Opened()) {
            return Stop(errno, {});
        }
        return Reached(std::move(folder), {});
    }

private:
    bool EnterRoot() {
        here_ = Held(OpenAtRetrying(AT_FDCWD, "/", O_PATH | O_DIRECTORY));
        shown_ = "/";
        return here_.Opened();
    }

    // The user's, the system's, or the owner's of the folder that holds it, who could have put
    // any file there in its place.
    bool Trusted(uid_t owner) const {
        if (owner == user_ || owner == 0) {
            return true;
        }
        struct stat folder {};
        return ::fstatat(here_.Fd(), "", &folder, AT_EMPTY_PATH) == 0 && folder.st_uid == owner;
    }

    // Puts the components of the link's target before the rest of the path. The link is read
    // through the descriptor that was judged. False, with errno, when it cannot go on.
    bool Follow(const Held& link) {
        if (++links_ > MaxLinks) {
            errno = ELOOP;
            return false;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlinkat(link.Fd(), "", target.data(), target.size());
        if (length < 0) {
            return false;
        }
        if (length == 0 || static_cast<std::size_t>(length) == target.size()) {
            errno = length == 0 ? ENOENT : ENAMETOOLONG;
            return false;
        }
        target.resize(static_cast<std::size_t>(length));
        const std::deque<std::string> components = Components(target);
        todo_.insert(todo_.begin(), components.begin(), components.end());
        return !target.starts_with('/') || EnterRoot();
    }

    Walked Stop(int error, const std::string& name) const {
        Walked walked;
        walked.found = shown_ + name;
        walked.error = error;
        walked.why = std::strerror(error);
        return walked;
    }

    Walked Refuse(uid_t owner, const std::string& name, bool last) const {
        Walked walked;
        walked.refused = true;
        walked.found = shown_ + name;
        walked.error = RefusedLinkNumber;
        walked.why = RefusedLinkLine(walked.found, OwnerName(owner), last ? end_ : WalkEnd::Folder);
        return walked;
    }

    Walked Reached(Held opened, const std::string& name) const {
        Walked walked;
        walked.found = shown_ + name;
        walked.opened = opened.Release();
        return walked;
    }

    Held here_;
    std::string shown_;
    std::deque<std::string> todo_;
    WalkEnd end_;
    int links_ = 0;
    uid_t user_ = ::geteuid();
};

} // namespace

Walked WalkPath(NativeFile from, const std::string& fromShown, const std::string& path,
                WalkEnd end) {
    return Walker(from, fromShown, end).Walk(path);
}

} // namespace kuzo
