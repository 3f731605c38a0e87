/*
 * Does the file and folder work that tests need by direct Win32 calls and turns a refusal into an
 * exception with the system's reason. The makers and removers pass their result to Check, which
 * reads the thread's last error, so nothing that could change that error may come between. Lacking
 * holds the reasons for what Windows cannot offer, and MakeFifo throws with one of them. The error
 * texts that tests expect are fetched from the system once, at program start.
 */
#include "core/FailureWin32.h"
#include "core/WideNames.h"
#include "files/Win32Path.h"
#include "tests/support/Platform.h"

#include <stdexcept>
#include <windows.h>

namespace kuzo::test {

namespace {

void Check(bool done, const std::string& what) {
    if (!done) {
        throw std::runtime_error("cannot " + what + ": " + Win32ErrorText(::GetLastError()));
    }
}

} // namespace

void MakeFolder(const std::string& path) {
    Check(::CreateDirectoryW(Win32Path(path).c_str(), nullptr) != 0, "make the folder " + path);
}

void MakeHardLink(const std::string& existing, const std::string& link) {
    // Win32 takes the new link first and the existing file second, the reverse of this function's
    // parameters.
    Check(::CreateHardLinkW(Win32Path(link).c_str(), Win32Path(existing).c_str(), nullptr) != 0,
          "link " + link + " to " + existing);
}

void MakeSymbolicLink(const std::string& target, const std::string& link) {
    // Flags of 0 describe a link to a file. The target goes through Win32Path too, so the link
    // stores the converted path.
    Check(::CreateSymbolicLinkW(Win32Path(link).c_str(), Win32Path(target).c_str(), 0) != 0,
          "link " + link + " to " + target);
}

void MakeFifo(const std::string& path) {
    throw std::runtime_error("cannot make the FIFO " + path + ": " + Lacking(Capability::Fifos));
}

void ResizeFile(const std::string& path, std::int64_t size) {
    // OPEN_EXISTING makes a missing file an error instead of creating an empty one.
    const HANDLE file = ::CreateFileW(Win32Path(path).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    Check(file != INVALID_HANDLE_VALUE, "open " + path);
    LARGE_INTEGER end{};
    end.QuadPart = size;
    // SetEndOfFile cuts or extends the file at the current position, so the pointer has to move
    // first. If the move fails, && skips the second call, which would otherwise cut the file at
    // position 0.
    const bool resized =
        ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) != 0 && ::SetEndOfFile(file) != 0;
    // The handle is closed before Check can throw, and the error is carried across CloseHandle,
    // which may change it, so that the message tells why the resize failed.
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    ::SetLastError(error);
    Check(resized, "resize " + path);
}

void RemoveFile(const std::string& path) {
    Check(::DeleteFileW(Win32Path(path).c_str()) != 0, "remove " + path);
}

void RemoveFolder(const std::string& path) {
    Check(::RemoveDirectoryW(Win32Path(path).c_str()) != 0, "remove the folder " + path);
}

bool ChangeDir(const std::string& path) {
    // Reports a failure by its result instead of throwing, so the caller has to look at it.
    return ::SetCurrentDirectoryW(BytesToWide(path).c_str()) != 0;
}

bool IsRegularFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(Win32Path(path).c_str());
    // The attributes are those of the link itself, not of its target, so a symbolic link to a file
    // has the reparse point bit and gives false.
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

const char NullDevice[] = "NUL";
const char FullDevice[] = "";

std::string Lacking(Capability capability) {
    // Every capability has a case; a new one without a case would reach the return at the end and
    // count as available.
    switch (capability) {
    case Capability::SymbolicLinks:
        return "a symbolic link needs a privilege on Windows that a test cannot count on, and "
               "Wine makes its links as the host's, not as Windows' reparse points";
    case Capability::Fifos:
        return "Windows has no named pipes at a path in a folder";
    case Capability::FullDevice:
        return "Windows has no device that is always full";
    case Capability::RemovableCurrentDir:
        return "Windows does not remove a folder that is a process's current directory";
    case Capability::Terminals:
        return "a console with typed input cannot be given to a child process without one";
    case Capability::FileSizeLimits:
        return "Windows has no limit on the size of the files that a process writes";
    }
    return "";
}

namespace {

// The system's own words for the error, asked of FormatMessageW here rather than through the
// engine, whose wording is what the tests check: Windows and Wine word some errors differently
// ("Access is denied." and "Access denied.").
SystemError Described(DWORD error) {
    // No arguments are passed for placeholders such as %1, so IGNORE_INSERTS leaves them as text.
    wchar_t text[512];
    DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, error, 0, text, 512, nullptr);
    // System messages end in a line break: "Access is denied.\r\n" becomes "Access is denied.".
    while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n')) {
        --length;
    }
    return {static_cast<std::int32_t>(error), WideToBytes(std::wstring_view(text, length))};
}

} // namespace

// These are filled during static initialization, so a global object in another source file must
// not read them while it is being initialized itself.
const SystemError MissingFile = Described(ERROR_FILE_NOT_FOUND);
const SystemError FolderInTheWay = Described(ERROR_ACCESS_DENIED);
const SystemError NoSpace = Described(ERROR_DISK_FULL);
const SystemError NameTooLong = Described(ERROR_FILENAME_EXCED_RANGE);

} // namespace kuzo::test
