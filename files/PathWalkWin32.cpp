#include "files/PathWalkWin32.h"

#include "core/FailureWin32.h"
#include "core/Paths.h"
#include "core/WideNames.h"
#include "files/FileInfoWin32.h"
#include "files/LinkOwnerWin32.h"
#include "files/Win32Path.h"

#include <aclapi.h>
#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <sddl.h>
#include <string_view>
#include <vector>
#include <windows.h>
#include <winioctl.h>

namespace kuzo {

// ERROR_STOPPED_ON_SYMLINK, which the headers of mingw-w64 lack: what Windows answers an open that
// may not follow the reparse point that it met.
const std::int32_t RefusedLinkNumber = 681;

namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// What the walk holds on its way, a folder or a link, it holds without the sharing of deletion,
// which a rename needs: while the walk goes on by its name, nobody can move it away and put
// another in its place.
constexpr DWORD ShareAllButDeletion = FILE_SHARE_READ | FILE_SHARE_WRITE;
// As many reparse points as Windows itself follows in one path.
constexpr int MaxLinks = 63;

class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE, bool owned = true)
        : handle_(handle), owned_(owned) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : handle_(other.handle_), owned_(other.owned_) {
        other.handle_ = INVALID_HANDLE_VALUE;
    }
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = other.handle_;
            owned_ = other.owned_;
            other.handle_ = INVALID_HANDLE_VALUE;
        }
        return *this;
    }
    ~Handle() { Reset(); }

    HANDLE Get() const { return handle_; }
    bool Opened() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Release() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }

private:
    void Reset() {
        if (owned_ && Opened()) {
            ::CloseHandle(handle_);
        }
        handle_ = INVALID_HANDLE_VALUE;
    }

    HANDLE handle_;
    bool owned_;
};

// What stands at the path, itself and not what a reparse point leads to.
Handle OpenItself(const std::wstring& path, DWORD access, DWORD share) {
    return Handle(::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                nullptr));
}

// The same, except through a reparse point that is no link (a file of a cloud drive, a
// deduplicated one), whose driver serves the file.
Handle OpenServed(const std::wstring& path, DWORD access, DWORD share, bool reparsePoint) {
    return Handle(::CreateFileW(
        path.c_str(), access, share, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (reparsePoint ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr));
}

// The owner of what the path names, itself, with the memory that holds it: read from a handle of
// its own, with the right to read its owner, which the walk asks for only here, since a folder
// that may be passed through need not let anyone read its security. The walk holds what it judges
// meanwhile, so that this is the very one that it met.
class OwnerOf {
public:
    explicit OwnerOf(const std::wstring& path) {
        const Handle item = OpenItself(path, READ_CONTROL, ShareAll);
        if (item.Opened() &&
            ::GetSecurityInfo(item.Get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &sid_,
                              nullptr, nullptr, nullptr, &descriptor_) != ERROR_SUCCESS) {
            sid_ = nullptr;
        }
    }
    OwnerOf(const OwnerOf&) = delete;
    OwnerOf& operator=(const OwnerOf&) = delete;
    ~OwnerOf() { ::LocalFree(descriptor_); }

    PSID Sid() const { return sid_; }

private:
    PSID sid_ = nullptr;
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
};

// The process token's user.
class ProcessUser {
public:
    ProcessUser() {
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
            return;
        }
        DWORD size = 0;
        ::GetTokenInformation(token, ::TokenUser, nullptr, 0, &size);
        buffer_.resize(size);
        if (size == 0 || !::GetTokenInformation(token, ::TokenUser, buffer_.data(), size, &size)) {
            buffer_.clear();
        }
        ::CloseHandle(token);
    }

    PSID Sid() const {
        return buffer_.empty() ? nullptr
                               : reinterpret_cast<const TOKEN_USER*>(buffer_.data())->User.Sid;
    }

private:
    std::vector<BYTE> buffer_;
};

std::deque<std::wstring> Components(std::wstring_view path) {
    std::deque<std::wstring> components;
    while (!path.empty()) {
        const std::size_t separator = path.find_first_of(L"\\/");
        const std::wstring_view component = path.substr(0, separator);
        if (!component.empty() && component != L".") {
            components.emplace_back(component);
        }
        path.remove_prefix(separator == std::wstring_view::npos ? path.size() : separator + 1);
    }
    return components;
}

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The root of a path in the form of the Win32 calls, with its separator: "\\?\C:\",
// "\\?\UNC\server\share\", "\\?\Volume{…}\".
std::wstring RootOf(const std::wstring& path) {
    const std::wstring_view unc = LR"(\\?\UNC\)";
    std::size_t start = StartsWith(path, unc) ? unc.size() : 4;
    for (int parts = StartsWith(path, unc) ? 2 : 1; parts > 0 && start < path.size(); --parts) {
        const std::size_t separator = path.find(L'\\', start);
        start = separator == std::wstring::npos ? path.size() : separator + 1;
    }
    std::wstring root = path.substr(0, start);
    if (!root.ends_with(L'\\')) {
        root += L'\\';
    }
    return root;
}

// A root as a user writes it: "C:\", "\\server\share\".
std::string ShownRoot(const std::wstring& root) {
    if (StartsWith(root, LR"(\\?\UNC\)")) {
        return WideToBytes(LR"(\\)" + root.substr(8));
    }
    if (StartsWith(root, LR"(\\?\)") && root.size() >= 7 && root[5] == L':') {
        return WideToBytes(root.substr(4));
    }
    return WideToBytes(root);
}

// The shown folder above a shown folder, as a relative path goes up: "a\b\" gives "a\", "" "..\".
std::string ShownAbove(const std::string& folder) {
    if (folder.empty()) {
        return "..\\";
    }
    const std::size_t cut = folder.find_last_of("\\/", folder.size() - 2);
    const std::size_t start = cut == std::string::npos ? 0 : cut + 1;
    if (std::string_view(folder).substr(start, 2) == "..") {
        return folder + "..\\";
    }
    return folder.substr(0, start);
}

// The target of a junction or a symbolic link, read from the link itself: the path in the form of
// the Win32 calls for an absolute one, or as it stands for one relative to the link's folder.
struct LinkTarget {
    std::wstring path;
    bool relative = false;
};

// The layout of the reparse data of a symbolic link and of a junction (REPARSE_DATA_BUFFER).
struct ReparseNames {
    DWORD tag;
    WORD dataLength;
    WORD reserved;
    WORD substituteOffset;
    WORD substituteLength;
    WORD printOffset;
    WORD printLength;
};

std::optional<LinkTarget> ReadTarget(HANDLE link, DWORD tag) {
    std::vector<BYTE> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD got = 0;
    if (!::DeviceIoControl(link, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                           static_cast<DWORD>(buffer.size()), &got, nullptr) ||
        got < sizeof(ReparseNames)) {
        return std::nullopt;
    }
    ReparseNames names{};
    std::memcpy(&names, buffer.data(), sizeof names);
    // A symbolic link's names follow its flags; a junction's follow the offsets at once.
    std::size_t namesStart = sizeof names;
    DWORD flags = 0;
    if (tag == IO_REPARSE_TAG_SYMLINK) {
        if (got < sizeof names + sizeof flags) {
            return std::nullopt;
        }
        std::memcpy(&flags, buffer.data() + sizeof names, sizeof flags);
        namesStart += sizeof flags;
    }
    const std::size_t start = namesStart + names.substituteOffset;
    if (start + names.substituteLength > got || names.substituteLength == 0) {
        ::SetLastError(ERROR_INVALID_REPARSE_DATA);
        return std::nullopt;
    }
    std::wstring target(names.substituteLength / sizeof(wchar_t), L'\0');
    std::memcpy(target.data(), buffer.data() + start, target.size() * sizeof(wchar_t));
    if (tag == IO_REPARSE_TAG_SYMLINK && (flags & SYMLINK_FLAG_RELATIVE) != 0) {
        return LinkTarget{target, true};
    }
    // An absolute target is a path of the system's object names: "\??\C:\x" is "\\?\C:\x".
    if (StartsWith(target, LR"(\??\)")) {
        return LinkTarget{LR"(\\?\)" + target.substr(4), false};
    }
    return LinkTarget{LR"(\\?\GLOBALROOT)" + target, false};
}

// A folder on the walk's way: held, and named for the Win32 calls and for messages.
struct Place {
    Handle held;
    std::wstring system; // ends with its separator
    std::string shown;   // empty, or ends with its separator
};

class Walker {
public:
    explicit Walker(WalkEnd end) : end_(end) {}

    Walked Walk(NativeFile from, const std::wstring& fromSystem, const std::string& fromShown,
                const std::string& path) {
        const std::wstring wide = BytesToWide(path);
        std::deque<std::wstring> todo;
        if (from != NoNativeFile && !IsAbsolutePath(path)) {
            std::string shown = fromShown;
            if (!shown.empty() && !shown.ends_with('\\') && !shown.ends_with('/')) {
                shown += '\\';
            }
            chain_.push_back(
                {Handle(reinterpret_cast<HANDLE>(from), false), fromSystem, std::move(shown)});
            todo = Components(wide);
        } else if (!wide.empty() &&
                   (wide[0] == L'\\' || wide[0] == L'/' || (wide.size() >= 2 && wide[1] == L':'))) {
            // An absolute path, or one taken on a drive's own current folder ("C:x", "\x"): as
            // Windows makes it whole.
            const std::wstring full = Win32Path(path);
            const std::wstring root = RootOf(full);
            if (!EnterRoot(root)) {
                return Stop(::GetLastError(), ShownRoot(root));
            }
            todo = Components(std::wstring_view(full).substr(std::min(root.size(), full.size())));
        } else {
            // A relative path goes on from the current folder, which the walk takes as it is.
            std::wstring here = Win32Path(".");
            if (!here.ends_with(L'\\')) {
                here += L'\\';
            }
            Handle held = OpenItself(here, FILE_READ_ATTRIBUTES, ShareAllButDeletion);
            if (!held.Opened()) {
                return Stop(::GetLastError(), {});
            }
            chain_.push_back({std::move(held), here, {}});
            todo = Components(wide);
        }
        return Go(std::move(todo));
    }

private:
    Walked Go(std::deque<std::wstring> todo) {
        while (!todo.empty()) {
            const std::wstring name = todo.front();
            todo.pop_front();
            const bool last = todo.empty();
            if (name == L"..") {
                if (!Up()) {
                    return Stop(::GetLastError(), chain_.back().shown + "..");
                }
                continue;
            }
            const Place& here = chain_.back();
            const std::wstring system = here.system + name;
            const std::string shown = here.shown + WideToBytes(name);
            Handle item = OpenItself(system, FILE_READ_ATTRIBUTES, ShareAllButDeletion);
            FILE_ATTRIBUTE_TAG_INFO tag{};
            if (!item.Opened() || !::GetFileInformationByHandleEx(item.Get(), FileAttributeTagInfo,
                                                                  &tag, sizeof tag)) {
                return Stop(::GetLastError(), shown);
            }
            const bool reparsePoint = (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            bool served = reparsePoint;
            if (reparsePoint && IsReparseTagNameSurrogate(tag.ReparseTag)) {
                const OwnerOf owner(system);
                const OwnerOf folderOwner(here.system);
                if (!TrustedLinkOwner(owner.Sid(), user_.Sid(), folderOwner.Sid())) {
                    return Refuse(owner.Sid(), shown, last);
                }
                if (++links_ > MaxLinks) {
                    return Stop(ERROR_CANT_RESOLVE_FILENAME, shown);
                }
                if (tag.ReparseTag == IO_REPARSE_TAG_SYMLINK ||
                    tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT) {
                    const std::optional<LinkTarget> target = ReadTarget(item.Get(), tag.ReparseTag);
                    if (!target) {
                        return Stop(::GetLastError(), shown);
                    }
                    std::deque<std::wstring> components;
                    if (target->relative) {
                        components = Components(target->path);
                    } else {
                        const std::wstring root = RootOf(target->path);
                        if (!EnterRoot(root)) {
                            return Stop(::GetLastError(), ShownRoot(root));
                        }
                        components =
                            Components(std::wstring_view(target->path)
                                           .substr(std::min(root.size(), target->path.size())));
                    }
                    todo.insert(todo.begin(), components.begin(), components.end());
                    continue;
                }
                // A link of another kind, of a trusted owner, which only the system can read: it
                // goes on through the system's following of it.
                item = OpenServed(system, FILE_READ_ATTRIBUTES, ShareAllButDeletion, true);
                if (!item.Opened() || !::GetFileInformationByHandleEx(
                                          item.Get(), FileAttributeTagInfo, &tag, sizeof tag)) {
                    return Stop(::GetLastError(), shown);
                }
                served = true;
            }
            const bool folder = (tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            if (last) {
                if (end_ == WalkEnd::Folder && !folder) {
                    return Stop(ERROR_DIRECTORY, shown);
                }
                return Reached(system, folder ? shown + "\\" : shown, served);
            }
            if (!folder) {
                return Stop(ERROR_PATH_NOT_FOUND, shown);
            }
            chain_.push_back({std::move(item), system + L"\\", shown + "\\"});
        }
        // The path ends in the folder that the walk is in.
        const Place& here = chain_.back();
        return Reached(here.system, here.shown, false);
    }

    bool EnterRoot(const std::wstring& root) {
        chain_.clear();
        Handle held = OpenItself(root, FILE_READ_ATTRIBUTES, ShareAllButDeletion);
        if (!held.Opened()) {
            return false;
        }
        chain_.push_back({std::move(held), root, ShownRoot(root)});
        return true;
    }

    // ".." as Windows takes it, by the names: back to the folder before, and above the folder that
    // the walk started from by the folder that holds it; a root's is the root.
    bool Up() {
        if (chain_.size() > 1) {
            chain_.pop_back();
            return true;
        }
        Place& base = chain_.front();
        if (base.system == RootOf(base.system)) {
            return true;
        }
        const std::size_t cut = base.system.find_last_of(L'\\', base.system.size() - 2);
        std::wstring above = base.system.substr(0, cut + 1);
        Handle held = OpenItself(above, FILE_READ_ATTRIBUTES, ShareAllButDeletion);
        if (!held.Opened()) {
            return false;
        }
        base = {std::move(held), std::move(above), ShownAbove(base.shown)};
        return true;
    }

    // Opens the end, which the walk still holds, so that it is the one that was judged.
    Walked Reached(const std::wstring& system, const std::string& shown, bool served) {
        Handle end = end_ == WalkEnd::Folder
                         ? OpenServed(system, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                      ShareAllButDeletion, served)
                         : OpenServed(system, GENERIC_READ, ShareAll, served);
        if (!end.Opened()) {
            return Stop(::GetLastError(), shown);
        }
        Walked walked;
        walked.found = shown;
        walked.opened = reinterpret_cast<NativeFile>(end.Release());
        return walked;
    }

    Walked Stop(DWORD error, const std::string& shown) const {
        Walked walked;
        walked.found = shown;
        walked.error = static_cast<std::int32_t>(error);
        walked.why = Win32ErrorText(error);
        return walked;
    }

    Walked Refuse(PSID owner, const std::string& shown, bool last) const {
        Walked walked;
        walked.refused = true;
        walked.found = shown;
        walked.error = RefusedLinkNumber;
        walked.why = RefusedLinkLine(shown, owner != nullptr ? AccountName(owner) : "unknown",
                                     last ? end_ : WalkEnd::Folder);
        return walked;
    }

    WalkEnd end_;
    std::vector<Place> chain_;
    ProcessUser user_;
    int links_ = 0;
};

} // namespace

bool TrustedLinkOwner(void* owner, void* user, void* folderOwner) {
    if (owner == nullptr || !::IsValidSid(owner)) {
        return false;
    }
    if (user != nullptr && ::IsValidSid(user) && ::EqualSid(owner, user)) {
        return true;
    }
    if (::IsWellKnownSid(owner, WinBuiltinAdministratorsSid) ||
        ::IsWellKnownSid(owner, WinLocalSystemSid)) {
        return true;
    }
    return folderOwner != nullptr && ::IsValidSid(folderOwner) && ::EqualSid(owner, folderOwner);
}

std::string AccountName(void* sid) {
    wchar_t name[256];
    wchar_t domain[256];
    DWORD nameSize = 256;
    DWORD domainSize = 256;
    SID_NAME_USE use{};
    if (::LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use)) {
        const std::wstring account = domainSize > 0 && domain[0] != L'\0'
                                         ? std::wstring(domain) + L"\\" + name
                                         : std::wstring(name);
        return WideToBytes(account);
    }
    LPWSTR text = nullptr;
    if (!::ConvertSidToStringSidW(sid, &text)) {
        return "unknown";
    }
    const std::string shown = WideToBytes(text);
    ::LocalFree(text);
    return shown;
}

Walked WalkPathFrom(NativeFile from, const std::wstring& fromSystem, const std::string& fromShown,
                    const std::string& path, WalkEnd end) {
    return Walker(end).Walk(from, fromSystem, fromShown, path);
}

Walked WalkPath(NativeFile from, const std::string& fromShown, const std::string& path,
                WalkEnd end) {
    std::wstring fromSystem;
    if (from != NoNativeFile) {
        const std::optional<std::wstring> folder = FinalFolderPath(from);
        if (!folder) {
            Walked walked;
            walked.found = fromShown;
            walked.error = static_cast<std::int32_t>(::GetLastError());
            walked.why = Win32ErrorText(static_cast<DWORD>(walked.error));
            return walked;
        }
        fromSystem = *folder;
    }
    return Walker(end).Walk(from, fromSystem, fromShown, path);
}

} // namespace kuzo
