/*
 * Gives tests real files in a temporary folder and reads them back as bytes. TempDir makes a
 * folder with a random name and deletes the whole tree in its destructor. The file helpers get
 * their handle from Open, which throws on failure, and wrap it in Handle, so that it is closed
 * when the function returns or throws. Paths are byte strings for the callers and UTF-16 for the
 * system.
 */
#include "core/FailureWin32.h"
#include "core/WideNames.h"
#include "files/Win32Path.h"
#include "tests/support/FolderListing.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <windows.h>
#include <winioctl.h>

namespace kuzo::test {

namespace {

// Every path goes through the engine's one conversion of names, so that a test's bytes name the
// same file as the engine's; the narrow paths of the C++ library would read them in the ANSI code
// page.
HANDLE Open(const std::string& path, DWORD access, DWORD disposition) {
    // All three kinds of sharing are allowed, so that this handle does not keep other code from
    // reading, writing or deleting the file meanwhile.
    const HANDLE file = ::CreateFileW(Win32Path(path).c_str(), access,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot open " + path + ": " + Win32ErrorText(::GetLastError()));
    }
    return file;
}

// Owns one open handle and closes it at the end of the scope; copying is deleted because two
// owners would close it twice. It does not test for INVALID_HANDLE_VALUE: Open throws before such
// a value gets here.
class Handle {
public:
    explicit Handle(HANDLE file) : file_(file) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { ::CloseHandle(file_); }
    HANDLE Get() const { return file_; }

private:
    HANDLE file_;
};

} // namespace

TempDir::TempDir() {
    std::wstring base(MAX_PATH + 1, L'\0');
    // The returned length leaves out the terminating null, and the path ends with a backslash, so
    // the folder's name can be appended directly.
    base.resize(::GetTempPathW(static_cast<DWORD>(base.size()), base.data()));
    std::mt19937 random{std::random_device{}()};
    // Creating a folder fails when the name is taken, so two test processes cannot end up with the
    // same one; the next attempt draws a new number. Other failures are retried too and end in the
    // throw below.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring dir = base + L"kuzo-test-" + std::to_wstring(random());
        if (::CreateDirectoryW(dir.c_str(), nullptr)) {
            dir_ = WideToBytes(dir) + "\\";
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    // The overload with an error code does not throw for a file that cannot be deleted; an
    // exception leaving a destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(BytesToWide(dir_)), ignored);
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    const Handle file(Open(path, GENERIC_WRITE, CREATE_ALWAYS));
    DWORD written = 0;
    // The :: is needed, since this namespace's own WriteFile would hide the system's. A size of 4
    // GiB or more loses its upper bits in the cast, and the comparison with written then turns
    // that into an error.
    if (!::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) ||
        written != bytes.size()) {
        throw std::runtime_error("cannot write " + path);
    }
}

Bytes ReadFile(const std::string& path) {
    const Handle file(Open(path, GENERIC_READ, OPEN_EXISTING));
    Bytes bytes;
    std::uint8_t chunk[65536];
    DWORD got = 0;
    // At the end of the file the call succeeds with got at 0, which ends the loop.
    while (::ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr) && got > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

// Marked sparse, so that NTFS, like the file systems of Linux, gives the holes no disk.
void MakeSparseFile(const std::string& path, std::int64_t size, const Bytes& head) {
    // This handle is closed again before the next line opens the file, which now holds exactly the
    // head, or nothing by default.
    WriteFile(path, head);
    const Handle file(Open(path, GENERIC_WRITE, OPEN_EXISTING));
    // The result of the next call is not looked at: without sparse support the file still gets its
    // length, at the cost of disk space.
    DWORD ignored = 0;
    ::DeviceIoControl(file.Get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    LARGE_INTEGER end{};
    end.QuadPart = size;
    // The end is set at the moved pointer, so a size smaller than the head cuts the head.
    if (!::SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN) || !::SetEndOfFile(file.Get())) {
        throw std::runtime_error("cannot size " + path);
    }
}

bool Exists(const std::string& path) {
    // True for a folder as well, and for a link whose target is missing.
    return ::GetFileAttributesW(Win32Path(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Through the prefixed path, so that a folder deeper than 260 characters is listed too.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    // The search takes a pattern, not a folder, so it needs "folder\*" with exactly one backslash
    // before the star.
    std::wstring pattern = Win32Path(folder);
    if (!pattern.ends_with(L'\\')) {
        pattern += L'\\';
    }
    const HANDLE search = ::FindFirstFileW((pattern + L'*').c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot list " + folder + ": " + Win32ErrorText(::GetLastError()));
    }
    // FindFirstFileW has already filled in the first entry, so the body runs before FindNextFileW
    // is asked for another.
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(WideToBytes(name));
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    // The system promises no order, so the names are sorted for tests to compare.
    std::sort(names.begin(), names.end());
    return names;
}

std::string CurrentDir() {
    std::wstring dir(MAX_PATH + 1, L'\0');
    dir.resize(::GetCurrentDirectoryW(static_cast<DWORD>(dir.size()), dir.data()));
    // A drive's root keeps its separator ("C:\"), as "/" does on POSIX.
    if (dir.size() > 3 && dir.back() == L'\\') {
        dir.pop_back();
    }
    return WideToBytes(dir);
}

} // namespace kuzo::test
