#include "core/Failure.h"
#include "core/FailureWin32.h"
#include "core/WideNames.h"
#include "files/FileInfoWin32.h"
#include "files/Folder.h"
#include "files/PathWalkWin32.h"
#include "files/Win32Path.h"

#include <windows.h>

namespace kuzo {

namespace {

HANDLE HandleOf(NativeFile native) {
    return reinterpret_cast<HANDLE>(native);
}

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes that a user sets on a file and that pass to the file that replaces it.
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                 FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                 FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// A new file is marked for the next backup, as Windows marks every file that it writes.
constexpr DWORD NewFileAttributes = FILE_ATTRIBUTE_ARCHIVE;

// The folder in the form of the Win32 file calls, ending with its separator. It comes from the
// system and is converted as such; a name is converted on its own and joined to it after.
std::wstring WideFolder(const std::string& path) {
    std::wstring wide = Win32Path(path.empty() ? "." : path);
    if (!wide.ends_with(L'\\')) {
        wide += L'\\';
    }
    return wide;
}

// A name of the folder in the form of the Win32 file calls: joined to the folder as the system
// named it, the name converted on its own.
std::wstring WidePathOf(const std::wstring& folder, const std::string& name) {
    return folder + BytesToWide(name);
}

// The attributes of the regular file at the path; nothing for a folder, a link or a missing name.
std::optional<DWORD> RegularFileAttributes(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        return std::nullopt;
    }
    return attributes;
}

void SetAttributes(const std::wstring& path, DWORD attributes) {
    ::SetFileAttributesW(path.c_str(), attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes);
}

bool SetAttributesOf(FileSlot& file, DWORD attributes) {
    FILE_BASIC_INFO info{};
    info.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    return ::SetFileInformationByHandle(HandleOf(file.Native()), FileBasicInfo, &info,
                                        sizeof info) != 0;
}

// While it is marked, the file goes when its last handle closes, also when the process is killed.
bool MarkForDeletion(FileSlot& file, bool marked) {
    FILE_DISPOSITION_INFO info{};
    info.DeleteFile = marked ? TRUE : FALSE;
    return ::SetFileInformationByHandle(HandleOf(file.Native()), FileDispositionInfo, &info,
                                        sizeof info) != 0;
}

bool IsTakenError(DWORD error) {
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

// The folder as a user reads it, without the prefix of the Win32 calls and without its last
// separator, unless it is a drive's root: "C:\Games\out", "\\server\share\out", "C:\".
std::string ShownFolder(const std::wstring& system) {
    std::wstring shown = system;
    if (shown.starts_with(LR"(\\?\UNC\)")) {
        shown = LR"(\\)" + shown.substr(8);
    } else if (shown.starts_with(LR"(\\?\)")) {
        shown = shown.substr(4);
    }
    if (shown.size() > 1 && shown.ends_with(L'\\') && !(shown.size() == 3 && shown[1] == L':')) {
        shown.pop_back();
    }
    return WideToBytes(shown);
}

// The volume that holds the folder, as the calls about a whole disk want it: "C:\".
std::wstring VolumeOf(const std::wstring& folder) {
    std::wstring volume(folder.size() + 2, L'\0');
    if (!::GetVolumePathNameW(folder.c_str(), volume.data(), static_cast<DWORD>(volume.size()))) {
        return folder;
    }
    volume.resize(::wcslen(volume.c_str()));
    return volume;
}

} // namespace

Walked Folder::OpenWalked(const std::string& path) {
    Close();
    Walked walked = WalkPath(NoNativeFile, {}, path, WalkEnd::Folder);
    if (walked.opened != NoNativeFile) {
        native_ = walked.opened;
        walked.opened = NoNativeFile;
        path_ = path;
        // Where the system cannot name the folder from its handle (Wine, past MAX_PATH), the
        // path as the walk found it, whose links are replaced by where they lead.
        systemPath_ = FinalFolderPath(native_).value_or(WideFolder(walked.found));
        found_ = ShownFolder(systemPath_);
    }
    return walked;
}

void Folder::Open(const std::string& path) {
    const Walked walked = OpenWalked(path);
    if (walked.refused) {
        throw Failure(walked.error, walked.why);
    }
    if (!IsOpen()) {
        ThrowWin32Failure(static_cast<unsigned long>(walked.error),
                          "cannot open the folder '" + (path.empty() ? "." : path) + "'");
    }
}

void Folder::OpenSameAs(const Folder& other) {
    Close();
    HANDLE folder = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), HandleOf(other.native_), ::GetCurrentProcess(),
                           &folder, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        ThrowLastError("cannot open the folder '" + (other.path_.empty() ? "." : other.path_) +
                       "'");
    }
    native_ = reinterpret_cast<NativeFile>(folder);
    path_ = other.path_;
    systemPath_ = other.systemPath_;
    found_ = other.found_;
}

void Folder::Close() noexcept {
    UnlockNames();
    if (IsOpen()) {
        ::CloseHandle(HandleOf(native_));
        native_ = NoNativeFile;
    }
}

Node Folder::Look(const std::string& name) const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(WidePathOf(systemPath_, name).c_str(), GetFileExInfoStandard,
                                &data)) {
        // Something stands there that cannot be looked at (a file that the system holds open).
        return {::GetLastError() == ERROR_SHARING_VIOLATION ? FileKind::Regular : FileKind::Missing,
                -1};
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return {FileKind::Link, -1};
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {FileKind::Folder, -1};
    }
    return {FileKind::Regular, static_cast<std::int64_t>((std::uint64_t{data.nFileSizeHigh} << 32) |
                                                         data.nFileSizeLow)};
}

std::optional<FileIdentity> Folder::Identity() const {
    const std::optional<Win32FileInfo> info = FileInfoOf(native_);
    if (!info) {
        return std::nullopt;
    }
    return FileIdentity{info->volume, info->index};
}

FileProbe Folder::OpenToRead(const std::string& name, FileSlot& file, const std::string& shownPath,
                             LinkAtName links) const {
    // The \\?\ form of a path takes every name as it stands, so it does not resolve these two.
    if (name == "." || name == "..") {
        return {FileKind::Folder, -1, {}};
    }
    HANDLE opened = INVALID_HANDLE_VALUE;
    if (links == LinkAtName::FollowedWhenTrusted) {
        const Walked walked = WalkPathFrom(native_, systemPath_, path_, name, WalkEnd::File);
        if (walked.refused) {
            return {FileKind::Link, -1, walked.why, false, walked.error};
        }
        if (walked.opened == NoNativeFile) {
            return {FileKind::Missing, -1, walked.why, false, walked.error};
        }
        opened = HandleOf(walked.opened);
    } else {
        opened = ::CreateFileW(WidePathOf(systemPath_, name).c_str(), GENERIC_READ, ShareAll,
                               nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (opened == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            return {FileKind::Missing, -1, Win32ErrorText(error), false,
                    static_cast<std::int32_t>(error)};
        }
    }
    BY_HANDLE_FILE_INFORMATION info{};
    FileKind kind = FileKind::Device;
    if (::GetFileType(opened) == FILE_TYPE_DISK && ::GetFileInformationByHandle(opened, &info)) {
        kind = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? FileKind::Link
               : (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0   ? FileKind::Folder
                                                                           : FileKind::Regular;
    }
    if (kind != FileKind::Regular) {
        ::CloseHandle(opened);
        return {kind, -1, {}};
    }
    file.Adopt(reinterpret_cast<NativeFile>(opened), shownPath);
    return {
        FileKind::Regular,
        static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow),
        {}};
}

// A file's index is not known to last on every volume (FAT's follow where its entry lies), so a
// later run knows a file by its bytes.
bool Folder::KeepsFileNumbers() const {
    return false;
}

// Windows has no sticky bit: who may replace a file is for the access lists of the file and the
// folder to say, which the replacement itself meets.
bool Folder::MayReplace(const std::string&) const {
    return true;
}

std::optional<FileIdentity> Folder::IdentityOf(const std::string& name) const {
    const std::optional<Win32FileInfo> info = FileInfoAtWide(WidePathOf(systemPath_, name));
    if (!info) {
        return std::nullopt;
    }
    return FileIdentity{info->volume, info->index};
}

std::vector<std::string> Folder::Names() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(WidePathOf(systemPath_, "*").c_str(), FindExInfoBasic,
                                             &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(WideToBytes(name));
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

FolderRoom Folder::Room() const {
    FolderRoom room;
    const std::wstring& folder = systemPath_;
    const std::wstring volume = VolumeOf(folder);
    // By the folder's handle, asking for nothing of the volume's label: Wine would read the
    // disk's device for it, and says so on standard error where it may not.
    DWORD longest = 0;
    DWORD flags = 0;
    if (::GetVolumeInformationByHandleW(HandleOf(native_), nullptr, 0, nullptr, &longest, &flags,
                                        nullptr, 0)) {
        if (longest > 0) {
            room.longestName = longest;
        }
        room.readOnly = (flags & FILE_READ_ONLY_VOLUME) != 0;
    }
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD clusters = 0;
    if (::GetDiskFreeSpaceW(volume.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                            &clusters) &&
        sectorsPerCluster * bytesPerSector > 0) {
        room.unit = std::uint64_t{sectorsPerCluster} * bytesPerSector;
    }
    ULARGE_INTEGER available{};
    if (::GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr)) {
        room.freeBytes = available.QuadPart;
    }
    return room;
}

std::size_t Folder::NameLength(const std::string& name) const {
    return BytesToWide(name).size();
}

const char Folder::NameUnits[] = "characters";

std::int32_t Folder::FaultNumber(Fault fault) {
    switch (fault) {
    case Fault::FolderInTheWay:
        // What CreateFileW answers for a folder opened for writing.
        return ERROR_ACCESS_DENIED;
    case Fault::NameTooLong:
        return ERROR_FILENAME_EXCED_RANGE;
    case Fault::NameTaken:
        return ERROR_FILE_EXISTS;
    case Fault::NotPermitted:
        return ERROR_ACCESS_DENIED;
    case Fault::NoSpace:
        break;
    }
    return ERROR_DISK_FULL;
}

std::string Folder::FaultText(Fault fault) {
    return Win32ErrorText(static_cast<unsigned long>(FaultNumber(fault)));
}

StagedName Folder::CreateStaged(FileSlot& file, const std::string& shownPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string hidden = NewHiddenName();
        const HANDLE staged = ::CreateFileW(WidePathOf(systemPath_, hidden).c_str(),
                                            GENERIC_READ | GENERIC_WRITE | DELETE, ShareAll,
                                            nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (staged == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (IsTakenError(error)) {
                continue;
            }
            ThrowWin32Failure(error, "cannot open '" + shownPath + "' for writing");
        }
        file.Adopt(reinterpret_cast<NativeFile>(staged), shownPath);
        // A file system that cannot mark it leaves it to the discard, as a kill would leave it.
        MarkForDeletion(file, true);
        return {hidden};
    }
    ThrowWin32Failure(ERROR_FILE_EXISTS, "cannot open '" + shownPath + "' for writing");
}

void Folder::Seal(FileSlot& file, StagedName&) {
    file.Sync();
    if (!MarkForDeletion(file, false)) {
        const DWORD error = ::GetLastError();
        // Unmarked it must be, or it would go when it is closed.
        if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED) {
            ThrowWin32Failure(error, "cannot write '" + file.Path() + "'");
        }
    }
}

// Attributes give no one rights, so a replaced file passes them on whoever owns it; the new file's
// access list is the folder's, as for any new file.
std::vector<std::string> Folder::CarryAttributes(const std::string& name, FileSlot& file,
                                                 std::optional<std::uint32_t>) {
    const std::optional<DWORD> old = RegularFileAttributes(WidePathOf(systemPath_, name));
    if (SetAttributesOf(file, (old ? *old & KeptAttributes : 0) | NewFileAttributes)) {
        return {};
    }
    return {"cannot set the attributes of '" + PathOf(name) +
            "': " + Win32ErrorText(::GetLastError())};
}

void Folder::Conceal(FileSlot& file) {
    SetAttributesOf(file, FILE_ATTRIBUTE_HIDDEN);
}

// Nothing on Windows keeps a file's memory for a file that is about to be replaced.
void Folder::ForgetCached(const std::string&) const noexcept {}

void Folder::Hold(const std::string&, FileSlot&) const {}

Move Folder::RenameIfFree(const std::string& from, const std::string& to) {
    if (::MoveFileExW(WidePathOf(systemPath_, from).c_str(), WidePathOf(systemPath_, to).c_str(),
                      0)) {
        return Move::Done;
    }
    const DWORD error = ::GetLastError();
    if (IsTakenError(error)) {
        return Move::Taken;
    }
    ThrowWin32Failure(error, "cannot write '" + PathOf(to) + "'");
}

void Folder::RenameOver(const std::string& from, const std::string& to, const std::string& output) {
    const std::wstring target = WidePathOf(systemPath_, to);
    // A read-only file is replaced too, since the user agreed: it keeps its attribute through the
    // file that replaces it, or gets it back when the move fails.
    const std::optional<DWORD> old = RegularFileAttributes(target);
    if (old && (*old & FILE_ATTRIBUTE_READONLY) != 0) {
        SetAttributes(target, *old & ~DWORD{FILE_ATTRIBUTE_READONLY});
    }
    if (!::MoveFileExW(WidePathOf(systemPath_, from).c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING)) {
        const DWORD error = ::GetLastError();
        if (old) {
            SetAttributes(target, *old);
        }
        ThrowWin32Failure(error, "cannot write '" + PathOf(output) + "'");
    }
}

Move Folder::Exchange(const std::string&, const std::string&) {
    return Move::Unsupported;
}

Move Folder::Link(const std::string& existing, const std::string& link, const std::string& output) {
    if (::CreateHardLinkW(WidePathOf(systemPath_, link).c_str(),
                          WidePathOf(systemPath_, existing).c_str(), nullptr)) {
        return Move::Done;
    }
    const DWORD error = ::GetLastError();
    if (IsTakenError(error)) {
        return Move::Taken;
    }
    if (error == ERROR_FILE_NOT_FOUND) {
        return Move::Missing;
    }
    // FAT and others without hard links, and a file with as many as it may have.
    if (error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
        error == ERROR_TOO_MANY_LINKS || error == ERROR_ACCESS_DENIED) {
        return Move::Unsupported;
    }
    ThrowWin32Failure(error, "cannot write '" + PathOf(output) + "'");
}

std::string Folder::Remove(const std::string& name) noexcept {
    const std::wstring path = WidePathOf(systemPath_, name);
    SetAttributes(path, 0); // a read-only file cannot be removed
    if (!::DeleteFileW(path.c_str())) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            return Win32ErrorText(error);
        }
    }
    return {};
}

// NTFS journals the folder's names; there is no call that puts one folder's names on the disk.
void Folder::Sync() {}

// A move that may not replace fails on a taken name in the one step of MoveFileExW.
void Folder::LockNames(const std::string&, const BetweenTries&) {}

void Folder::UnlockNames() noexcept {}

Move Folder::CreateHeld(const std::string& name, FileSlot& file, const std::string& shownPath) {
    const HANDLE held =
        ::CreateFileW(WidePathOf(systemPath_, name).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                      ShareAll, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (IsTakenError(error)) {
            return Move::Taken;
        }
        ThrowWin32Failure(error, "cannot write '" + shownPath + "'");
    }
    file.Adopt(reinterpret_cast<NativeFile>(held), shownPath);
    return Move::Done;
}

// A run holds its hidden files open for writing while it lives, and its handles close however it
// ends. Opened here so that no one else may write, such a file cannot be opened while they are
// open; one that is marked for deletion cannot be opened at all, and is as good as gone.
bool Folder::OpenUnheld(const std::string& name, FileSlot& file) {
    if (Look(name).kind != FileKind::Regular) {
        return false;
    }
    const HANDLE opened =
        ::CreateFileW(WidePathOf(systemPath_, name).c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ,
                      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return false;
    }
    file.Adopt(reinterpret_cast<NativeFile>(opened), PathOf(name));
    return true;
}

std::string Folder::RemoveHeld(const std::string&, FileSlot& file) noexcept {
    const bool marked = MarkForDeletion(file, true);
    const DWORD error = marked ? ERROR_SUCCESS : ::GetLastError();
    file.Close();
    return marked ? std::string() : Win32ErrorText(error);
}

} // namespace kuzo
