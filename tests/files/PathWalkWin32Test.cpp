// The walk's Windows side: whose reparse points it follows, told by their owners' SIDs, which a
// test makes for itself, since no other account can make a link for it (under Wine none can);
// and a junction and a symbolic link of the test's own account, followed, where the system lets
// the test make them.
#include "core/FailureWin32.h"
#include "core/WideNames.h"
#include "files/Folder.h"
#include "files/LinkOwnerWin32.h"
#include "files/Win32Path.h"
#include "tests/support/Expectations.h"
#include "tests/support/Platform.h"
#include "tests/support/TempDir.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>
// sddl.h and winioctl.h need the types of windows.h before them.
#include <sddl.h>
#include <winioctl.h>

namespace kuzo {
namespace {

using test::TempDir;

// A SID from its text form, freed with the test.
std::shared_ptr<void> Sid(const wchar_t* text) {
    PSID sid = nullptr;
    if (text == nullptr || !::ConvertStringSidToSidW(text, &sid)) {
        return nullptr;
    }
    return std::shared_ptr<void>(sid, [](void* memory) { ::LocalFree(memory); });
}

constexpr wchar_t User[] = L"S-1-5-21-1004336348-1177238915-682003330-1001";
constexpr wchar_t FolderOwner[] = L"S-1-5-21-1004336348-1177238915-682003330-1002";
constexpr wchar_t Another[] = L"S-1-5-21-1004336348-1177238915-682003330-1003";

struct OwnerRow {
    const char* name;
    const wchar_t* owner; // the link's
    const wchar_t* folderOwner;
    bool trusted;
};

void PrintTo(const OwnerRow& row, std::ostream* os) {
    *os << row.name;
}

class LinkOwner : public ::testing::TestWithParam<OwnerRow> {};

TEST_P(LinkOwner, IsTheUserTheSystemOrTheFoldersOwner) {
    const OwnerRow& row = GetParam();
    const std::shared_ptr<void> owner = Sid(row.owner);
    const std::shared_ptr<void> user = Sid(User);
    const std::shared_ptr<void> folderOwner = Sid(row.folderOwner);
    ASSERT_TRUE(row.owner == nullptr || owner);
    EXPECT_EQ(TrustedLinkOwner(owner.get(), user.get(), folderOwner.get()), row.trusted);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, LinkOwner,
    ::testing::Values(OwnerRow{"TheUser", User, FolderOwner, true},
                      OwnerRow{"Administrators", L"S-1-5-32-544", FolderOwner, true},
                      OwnerRow{"System", L"S-1-5-18", FolderOwner, true},
                      OwnerRow{"TheFoldersOwner", FolderOwner, FolderOwner, true},
                      OwnerRow{"AnotherAccount", Another, FolderOwner, false},
                      OwnerRow{"AnotherAccountInAFolderOfUnknownOwner", Another, nullptr, false},
                      OwnerRow{"Everyone", L"S-1-1-0", FolderOwner, false},
                      OwnerRow{"Users", L"S-1-5-32-545", FolderOwner, false},
                      OwnerRow{"NoOwnerAtAll", nullptr, FolderOwner, false}),
    test::RowName());

// A refusal names the owner: by the account's name where the system knows it, else by its SID.
TEST(LinkOwner, IsNamedByItsAccountOrItsSid) {
    EXPECT_EQ(AccountName(Sid(Another).get()), WideToBytes(Another));
    EXPECT_NE(AccountName(Sid(L"S-1-5-18").get()).find("SYSTEM"), std::string::npos);
}

// A junction of the process's own account from `link` to `target`, as mklink /J makes it; false
// where the system cannot make one (Wine has no reparse points of its own).
bool MakeJunction(const std::string& target, const std::string& link) {
    const std::wstring wideLink = Win32Path(link);
    if (!::CreateDirectoryW(wideLink.c_str(), nullptr)) {
        return false;
    }
    const std::wstring substitute = L"\\??\\" + Win32Path(target).substr(4);
    const std::wstring print = Win32Path(target).substr(4);
    std::vector<BYTE> data(16 + (substitute.size() + print.size() + 2) * sizeof(wchar_t));
    const auto put16 = [&](std::size_t at, std::size_t value) {
        const WORD word = static_cast<WORD>(value);
        std::memcpy(data.data() + at, &word, sizeof word);
    };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    std::memcpy(data.data(), &tag, sizeof tag);
    put16(4, data.size() - 8);
    put16(8, 0);
    put16(10, substitute.size() * sizeof(wchar_t));
    put16(12, (substitute.size() + 1) * sizeof(wchar_t));
    put16(14, print.size() * sizeof(wchar_t));
    std::memcpy(data.data() + 16, substitute.data(), substitute.size() * sizeof(wchar_t));
    std::memcpy(data.data() + 16 + (substitute.size() + 1) * sizeof(wchar_t), print.data(),
                print.size() * sizeof(wchar_t));
    const HANDLE folder =
        ::CreateFileW(wideLink.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    DWORD got = 0;
    const bool made = folder != INVALID_HANDLE_VALUE &&
                      ::DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, data.data(),
                                        static_cast<DWORD>(data.size()), nullptr, 0, &got, nullptr);
    if (folder != INVALID_HANDLE_VALUE) {
        ::CloseHandle(folder);
    }
    if (!made) {
        ::RemoveDirectoryW(wideLink.c_str());
    }
    return made;
}

// A symbolic link of the process's own account, where the system lets the account make one (in
// developer mode without a privilege) and does make it: Wine says that it did and makes none.
bool MakeSymbolicFolderLink(const std::string& target, const std::string& link) {
    const DWORD allowUnprivileged = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    if (!::CreateSymbolicLinkW(Win32Path(link).c_str(), Win32Path(target).c_str(),
                               SYMBOLIC_LINK_FLAG_DIRECTORY | allowUnprivileged)) {
        return false;
    }
    const DWORD attributes = ::GetFileAttributesW(Win32Path(link).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

struct ReparseRow {
    const char* name;
    bool (*make)(const std::string& target, const std::string& link);
};

void PrintTo(const ReparseRow& row, std::ostream* os) {
    *os << row.name;
}

class OwnReparsePoint : public ::testing::TestWithParam<ReparseRow> {};

// The user's own junction or link, in a folder of the user's, is followed: the outputs' folder is
// the one that it leads to, and so is the folder of a source named through it.
TEST_P(OwnReparsePoint, IsFollowed) {
    TempDir dir;
    test::MakeFolder(dir.Path("real"));
    test::WriteFile(dir.Path("real\\x.obb"), std::string("obb"));
    if (!GetParam().make(dir.Path("real"), dir.Path("link"))) {
        GTEST_SKIP() << "this system made no " << GetParam().name
                     << " for the test: " << ::GetLastError();
    }
    Folder folder;
    folder.Open(dir.Path("link"));
    EXPECT_EQ(folder.FoundPath(), dir.Path("real"));
    FileSlot file;
    EXPECT_EQ(
        folder.OpenToRead("x.obb", file, dir.Path("link\\x.obb"), LinkAtName::FollowedWhenTrusted)
            .size,
        3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OwnReparsePoint,
                         ::testing::Values(ReparseRow{"Junction", MakeJunction},
                                           ReparseRow{"SymbolicLink", MakeSymbolicFolderLink}),
                         test::RowName());

} // namespace
} // namespace kuzo
