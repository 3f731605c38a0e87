// Who may use an output once it has its name, on Linux. A new file gets what any new file of the
// folder gets (its default access list, else the umask); a file of the user's own that it replaces
// passes on its rights. A file that another user owns passes on nothing: its mode, its group and
// its access list are that user's choice, and set-uid, set-gid and sticky bits never pass at all.
// Either way the group and others keep only the bits that the source gives them, as cp's copy of
// it would: an output is never more open than the file that it is made from. The owner's own bits
// stay as the rule gave them, since they open the file to nobody else.
#include "files/Folder.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace kuzo {

namespace {

constexpr char AccessList[] = "system.posix_acl_access";
constexpr char DefaultAccessList[] = "system.posix_acl_default";
constexpr char UserAttributes[] = "user.";

int Fd(NativeFile native) {
    return static_cast<int>(native);
}

// The errors with which a file system says that it keeps no such thing at all (FAT through FUSE
// has no modes, owners or extended attributes): then nothing is lost.
bool KeepsNone(int error) {
    return error == ENOSYS || error == EOPNOTSUPP;
}

std::string Octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
    return text;
}

// The value of an extended attribute, or of the list of their names; nothing with errno set when
// it cannot be read. `name` is null for the list.
std::optional<std::vector<char>> ReadAttribute(int fd, const char* name) {
    for (;;) {
        const ssize_t size =
            name == nullptr ? ::flistxattr(fd, nullptr, 0) : ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0) {
            return std::nullopt;
        }
        std::vector<char> value(static_cast<std::size_t>(size));
        const ssize_t got = name == nullptr ? ::flistxattr(fd, value.data(), value.size())
                                            : ::fgetxattr(fd, name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        // ERANGE: it grew between the two calls.
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
}

// Reads "Umask:" of /proc/self/status. Without /proc the mask is set to be read, to 077 for that
// moment: a file that another thread makes meanwhile is then only stricter.
mode_t ProcessUmask() {
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(status);
        if (found) {
            return static_cast<mode_t>(mask);
        }
    }
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

// The permission bits that a default access list gives a new file: its owner's, its mask's (or
// its group's, without a mask) and everyone else's entry. Nothing for a list that is not whole.
std::optional<mode_t> ModeOfDefaultList(const std::vector<char>& list) {
    const auto number = [&](std::size_t at, std::size_t bytes) {
        std::uint32_t value = 0;
        for (std::size_t i = bytes; i-- > 0;) {
            value = value << 8 | static_cast<std::uint8_t>(list[at + i]);
        }
        return value;
    };
    // A little-endian version 2, then entries of a 16-bit tag, 16-bit permissions and a 32-bit id.
    constexpr std::size_t Header = 4;
    constexpr std::size_t Entry = 8;
    if (list.size() < Header || (list.size() - Header) % Entry != 0 || number(0, 4) != 2) {
        return std::nullopt;
    }
    std::optional<std::uint32_t> owner;
    std::optional<std::uint32_t> group;
    std::optional<std::uint32_t> mask;
    std::optional<std::uint32_t> others;
    for (std::size_t at = Header; at < list.size(); at += Entry) {
        const std::uint32_t tag = number(at, 2);
        const std::uint32_t permissions = number(at + 2, 2) & 07;
        if (tag == 0x01) {
            owner = permissions;
        } else if (tag == 0x04) {
            group = permissions;
        } else if (tag == 0x10) {
            mask = permissions;
        } else if (tag == 0x20) {
            others = permissions;
        }
    }
    if (!owner || !group || !others) {
        return std::nullopt;
    }
    return static_cast<mode_t>(*owner << 6 | (mask ? *mask : *group) << 3 | *others);
}

// What open(2) with 0666 would give a new file in the folder.
mode_t NewFileMode(int folder) {
    if (const std::optional<std::vector<char>> list = ReadAttribute(folder, DefaultAccessList)) {
        if (const std::optional<mode_t> mode = ModeOfDefaultList(*list)) {
            return *mode & 0666;
        }
    }
    return 0666 & ~ProcessUmask();
}

// The access list and the user.* attributes of the replaced file, on the new one; false when an
// access list could not be carried or looked for. Attributes of other namespaces need privileges
// (trusted.*) or are the system's own (security.*), and stay behind.
bool CarryExtendedAttributes(int from, int to, const std::string& path,
                             std::vector<std::string>& lines) {
    const std::optional<std::vector<char>> names = ReadAttribute(from, nullptr);
    if (!names) {
        const int error = errno;
        if (KeepsNone(error)) {
            return true;
        }
        lines.push_back("cannot read the extended attributes of the file that '" + path +
                        "' replaced: " + std::strerror(error));
        return false;
    }
    bool listCarried = true;
    bool listFound = false;
    for (std::size_t at = 0; at < names->size();) {
        const std::string name(names->data() + at);
        at += name.size() + 1;
        const bool isList = name == AccessList;
        if (!isList && !name.starts_with(UserAttributes)) {
            continue;
        }
        listFound = listFound || isList;
        const std::optional<std::vector<char>> value = ReadAttribute(from, name.c_str());
        if (!value || ::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0) {
            const int error = errno;
            lines.push_back("cannot carry the extended attribute " + name + " to '" + path +
                            "': " + std::strerror(error));
            listCarried = listCarried && !isList;
        }
    }
    // The new file may have taken entries from the folder's default list that the old one lacks.
    if (!listFound && ::fremovexattr(to, AccessList) != 0 && errno != ENODATA &&
        !KeepsNone(errno)) {
        const int error = errno;
        lines.push_back("cannot remove the access list that '" + path +
                        "' took from its folder: " + std::strerror(error));
        listCarried = false;
    }
    return listCarried;
}

void ApplyMode(int fd, mode_t mode, const std::string& path, std::vector<std::string>& lines) {
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_mode & 07777) == mode) {
        return;
    }
    if (::fchmod(fd, mode) != 0 && !KeepsNone(errno)) {
        const int error = errno;
        lines.push_back("cannot set the permissions of '" + path + "' to " + Octal(mode) + ": " +
                        std::strerror(error) + "; it keeps " + Octal(now.st_mode & 07777));
    }
}

} // namespace

std::vector<std::string> Folder::CarryAttributes(const std::string& name, FileSlot& file,
                                                 std::optional<std::uint32_t> sourceBits) {
    const int fd = Fd(file.Native());
    const std::string path = PathOf(name);
    const mode_t limit = sourceBits ? (*sourceBits & 077) | 0700 : 0777;
    std::vector<std::string> lines;
    const int old = ::openat(Fd(native_), name.c_str(),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const int openError = errno;
    struct stat info {};
    const bool opened = old >= 0 && ::fstat(old, &info) == 0;
    if (!opened) {
        // A file of the user's own that the user may not read still passes on its mode, to its
        // owner alone, since what else it allowed cannot be read.
        if (::fstatat(Fd(native_), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
            lines.push_back("cannot read the rights of the file that '" + path + "' replaced: " +
                            std::strerror(openError) + "; it is for its owner alone");
            ApplyMode(fd, info.st_mode & 0700, path, lines);
        } else {
            ApplyMode(fd, NewFileMode(Fd(native_)) & limit, path, lines);
        }
        if (old >= 0) {
            ::close(old);
        }
        return lines;
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(old);
        ApplyMode(fd, NewFileMode(Fd(native_)) & limit, path, lines);
        return lines;
    }
    mode_t mode = info.st_mode & 0777 & limit;
    struct stat staged {};
    if (::fstat(fd, &staged) == 0 && staged.st_gid != info.st_gid &&
        ::fchown(fd, static_cast<uid_t>(-1), info.st_gid) != 0 && !KeepsNone(errno)) {
        const int error = errno;
        lines.push_back("cannot give '" + path + "' the group of the file that it replaced (" +
                        std::to_string(info.st_gid) + "): " + std::strerror(error) +
                        "; it is for its owner alone");
        mode &= 0700;
    }
    if (!CarryExtendedAttributes(old, fd, path, lines)) {
        mode &= 0700;
    }
    ::close(old);
    ApplyMode(fd, mode, path, lines);
    return lines;
}

void Folder::Conceal(FileSlot& file) {
    // The hidden name is hidden by its dot alone; the bytes wait for the next Take as they were
    // written. Where the file system keeps no modes, there is nothing to take back.
    const int fd = Fd(file.Native());
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0) {
        ::fchmod(fd, info.st_mode & 0700);
    }
}

} // namespace kuzo
