/*
 * Carries out the test helpers with plain POSIX calls. The makers and removers pass their result
 * through Check, which turns a refusal into an exception, while ChangeDir and IsRegularFile answer
 * with a bool and leave the judgement to the caller.
 */
#include "tests/support/Platform.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace kuzo::test {

namespace {

// An existing path given to MakeFolder, for example, throws "cannot make the folder /x: File
// exists".
void Check(bool done, const std::string& what) {
    if (!done) {
        throw std::runtime_error("cannot " + what + ": " + std::strerror(errno));
    }
}

} // namespace

void MakeFolder(const std::string& path) {
    Check(::mkdir(path.c_str(), 0755) == 0, "make the folder " + path);
}

void MakeHardLink(const std::string& existing, const std::string& link) {
    Check(::link(existing.c_str(), link.c_str()) == 0, "link " + link + " to " + existing);
}

void MakeSymbolicLink(const std::string& target, const std::string& link) {
    // The target is stored as text and need not exist; a relative one is resolved from the link's
    // folder.
    Check(::symlink(target.c_str(), link.c_str()) == 0, "link " + link + " to " + target);
}

void MakeFifo(const std::string& path) {
    Check(::mkfifo(path.c_str(), 0644) == 0, "make the FIFO " + path);
}

void ResizeFile(const std::string& path, std::int64_t size) {
    // Growing a file fills the new part with zero bytes, usually without taking disk space for it.
    Check(::truncate(path.c_str(), size) == 0, "resize " + path);
}

void RemoveFile(const std::string& path) {
    Check(::unlink(path.c_str()) == 0, "remove " + path);
}

void RemoveFolder(const std::string& path) {
    Check(::rmdir(path.c_str()) == 0, "remove the folder " + path);
}

bool ChangeDir(const std::string& path) {
    return ::chdir(path.c_str()) == 0;
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    // lstat looks at the link itself where stat would follow it, so a link to a regular file gives
    // false.
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

const char NullDevice[] = "/dev/null";
const char FullDevice[] = "/dev/full";

// Nothing is lacking for any capability, so KUZO_SKIP_WITHOUT never skips here.
std::string Lacking(Capability) {
    return "";
}

const SystemError MissingFile{ENOENT, "No such file or directory"};
const SystemError FolderInTheWay{EISDIR, "Is a directory"};
const SystemError NoSpace{ENOSPC, "No space left on device"};
const SystemError NameTooLong{ENAMETOOLONG, "File name too long"};

} // namespace kuzo::test
