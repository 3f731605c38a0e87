// kuzo-cli run by one user in folders that another user may write too: a folder of the user's
// group with the set-gid bit, and a world-writable folder with the sticky bit. A file at an
// output's name that the other user planted passes on none of its rights; the user's own files
// pass on theirs within 0777, with their access list and their user.* attributes; set-uid,
// set-gid and sticky bits never pass. Needs root, to make the users.
#include "convert/BatchFiles.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/OtherUser.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kuzo {
namespace {

using Names = std::vector<std::string>;

const std::string WadName = "tool.WAD";
const std::string Unpack = WadName + ".unpack.bat";
const std::string Pack = WadName + ".pack.bat";
constexpr char AccessList[] = "system.posix_acl_access";
constexpr char DefaultList[] = "system.posix_acl_default";
constexpr char Note[] = "user.kuzo-test.note";

struct stat Stat(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

// What open(2) with 0666 gives a file in a folder without a default access list.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::optional<std::string> Attribute(const std::string& path, const char* name) {
    char value[1024];
    const ssize_t size = ::lgetxattr(path.c_str(), name, value, sizeof value);
    if (size < 0) {
        return std::nullopt;
    }
    return std::string(value, static_cast<std::size_t>(size));
}

void SetAttribute(const std::string& path, const char* name, const std::string& value) {
    ASSERT_EQ(::lsetxattr(path.c_str(), name, value.data(), value.size(), 0), 0) << name;
}

// An access list as the kernel takes it: version 2, then tag, permissions and id of each entry,
// little-endian, in the order of their tags.
enum Tag : std::uint16_t { Owner = 0x01, User = 0x02, Group = 0x04, Mask = 0x10, Others = 0x20 };
struct Entry {
    Tag tag;
    std::uint16_t permissions;
    std::uint32_t id = 0xFFFFFFFF;
};

std::string AccessListBytes(const std::vector<Entry>& entries) {
    std::string bytes;
    const auto put = [&](std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i) {
            bytes += static_cast<char>(value >> (8 * i) & 0xFF);
        }
    };
    put(2, 4);
    for (const Entry& entry : entries) {
        put(entry.tag, 2);
        put(entry.permissions, 2);
        put(entry.id, 4);
    }
    return bytes;
}

// The user who runs kuzo-cli, another user in that user's group, and a folder that both may
// write, with an obb in it that stores tool.WAD.
class TwoUsers : public ::testing::Test {
protected:
    void SetUp() override {
        KUZO_SKIP_UNLESS_MADE(user);
        KUZO_SKIP_UNLESS_MADE(other);
        ASSERT_EQ(::chmod(holder.Dir().c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
        test::WriteFile(dir + "x.obb", test::ObbHolding(wad, WadName));
        // Open to all, so that the outputs' rights show what the file under each name passes on;
        // the limit that a less open source sets is the business of tests/disks/SourceModeTest.
        ASSERT_EQ(::chmod((dir + "x.obb").c_str(), 0777), 0);
    }

    // The folder's group is the user's, with the mode: 02775 for a group's folder, 01777 for a
    // folder that everyone writes.
    void ShareFolder(mode_t mode) {
        ASSERT_EQ(::chown(dir.c_str(), 0, user.Gid()), 0);
        ASSERT_EQ(::chmod(dir.c_str(), mode), 0);
    }

    // A file at the name, of the user or of the other one, with the mode.
    void Plant(const std::string& name, const test::OtherUser& owner, mode_t mode) {
        test::WriteFile(dir + name, std::string("planted"));
        owner.Own(dir + name, mode);
    }

    test::UserRun ExtractOverwriting() {
        return user.Run({test::CliProgramPath(), "extract", "--overwrite", "x.obb"}, dir);
    }

    test::TempDir holder;
    const std::string dir = holder.Path("shared/");
    const test::Bytes wad = test::WadBytes(5000);
    test::OtherUser user;
    test::OtherUser other{{&user}};
};

struct PlantedRow {
    const char* name;
    std::string file; // the output whose name it stands at
    bool others;      // planted by the other user, else the user's own
    mode_t mode;
    mode_t carried; // the new file's mode; 0: what a new file gets
};

void PrintTo(const PlantedRow& row, std::ostream* os) {
    *os << row.name;
}

class FileAtAnOutputsName : public TwoUsers, public ::testing::WithParamInterface<PlantedRow> {};

// The replaced file is the user's own, with the user's new bytes, and no more than the mode that
// the user had given it, or that a new file gets: the other user can neither run it with the
// user's rights nor change it, unless the user's own mode lets the group write.
TEST_P(FileAtAnOutputsName, PassesOnlyTheUsersOwnRightsAndNeverSetUidBits) {
    const PlantedRow& row = GetParam();
    ShareFolder(02775);
    Plant(row.file, row.others ? other : user, row.mode);

    const test::UserRun run = ExtractOverwriting();

    ASSERT_EQ(run.status, 0) << run.said;
    const std::string path = dir + row.file;
    const struct stat info = Stat(path);
    const mode_t expected = row.carried != 0 ? row.carried : NewFileMode();
    EXPECT_EQ(info.st_mode & 07777, expected);
    EXPECT_EQ(info.st_uid, user.Uid());
    EXPECT_EQ(info.st_gid, user.Gid());
    EXPECT_NE(test::ReadText(path), "planted");
    EXPECT_EQ(other.CanAppend(path), (expected & 020) != 0);
    EXPECT_EQ(test::ReadFile(dir + WadName), wad);
    EXPECT_EQ(test::Listing(dir), (Names{WadName, Pack, Unpack, "x.obb"}));
}

INSTANTIATE_TEST_SUITE_P(
    GroupFolder, FileAtAnOutputsName,
    ::testing::Values(PlantedRow{"AnotherUsersSetUidWad", WadName, true, 04755, 0},
                      PlantedRow{"AnotherUsersSetGidWadThatAllWrite", WadName, true, 02777, 0},
                      PlantedRow{"AnotherUsersSetUidSetGidScript", Unpack, true, 06777, 0},
                      PlantedRow{"AnotherUsersScriptThatAllWrite", Pack, true, 0666, 0},
                      PlantedRow{"OwnSetUidWad", WadName, false, 04755, 0755},
                      PlantedRow{"OwnSetGidScriptThatTheGroupWrites", Pack, false, 02770, 0770},
                      PlantedRow{"OwnPrivateWad", WadName, false, 0640, 0640}),
    test::RowName());

struct KeptRow {
    const char* name;
    std::vector<std::string> options; // before the obb
    bool asked;                       // the question is shown, with the note of its answer
};

void PrintTo(const KeptRow& row, std::ostream* os) {
    *os << row.name;
}

class ScriptsThatAnotherUserPlanted : public TwoUsers,
                                      public ::testing::WithParamInterface<KeptRow> {};

// The other user's scripts are never taken for the user's own, not even one that holds exactly
// the bytes that Kuzo would write: both are existing files, named in the question, and a run
// that does not agree to replace them (no terminal to ask on, or --no-overwrite) keeps them as
// they are and writes nothing.
TEST_P(ScriptsThatAnotherUserPlanted, AreAskedAboutAndKeptUnlessTheUserAgrees) {
    ShareFolder(02775);
    test::WriteFile(dir + Unpack, UnpackScript(WadName));
    other.Own(dir + Unpack, 0666);
    Plant(Pack, other, 06777);
    std::vector<std::string> command{test::CliProgramPath(), "extract"};
    command.insert(command.end(), GetParam().options.begin(), GetParam().options.end());
    command.push_back("x.obb");

    const test::UserRun run = user.Run(command, dir);

    EXPECT_EQ(run.status, 1) << run.said;
    EXPECT_EQ(run.said.find(Unpack + "\n" + Pack) != std::string::npos, GetParam().asked)
        << run.said;
    EXPECT_EQ(test::Listing(dir), (Names{Pack, Unpack, "x.obb"}));
    EXPECT_EQ(test::ReadText(dir + Unpack), UnpackScript(WadName));
    EXPECT_EQ(Stat(dir + Unpack).st_uid, other.Uid());
    EXPECT_EQ(test::ReadText(dir + Pack), "planted");
}

INSTANTIATE_TEST_SUITE_P(Runs, ScriptsThatAnotherUserPlanted,
                         ::testing::Values(KeptRow{"WithoutATerminal", {}, true},
                                           KeptRow{"NoOverwrite", {"--no-overwrite"}, false}),
                         test::RowName());

// A folder that the user may read but not write: check says so, in the words with which the
// extraction then fails, instead of promising an extraction without a warning.
TEST_F(TwoUsers, CheckSaysWhatTheExtractionMeetsInAFolderTheUserCannotWrite) {
    const test::UserRun check = user.Run({test::CliProgramPath(), "check", "x.obb"}, dir);
    EXPECT_EQ(check.status, 1) << check.said;
    const std::string refusal = "cannot open '" + WadName + "' for writing: Permission denied";
    EXPECT_NE(check.said.find("Check: " + refusal + "\nCheck: would not extract\n"),
              std::string::npos)
        << check.said;

    const test::UserRun extract = user.Run({test::CliProgramPath(), "extract", "x.obb"}, dir);
    EXPECT_EQ(extract.status, 3) << extract.said;
    EXPECT_NE(extract.said.find(refusal), std::string::npos) << extract.said;
    EXPECT_EQ(test::Listing(dir), Names{"x.obb"});
}

struct RefusedRow {
    const char* name;
    mode_t folderMode;
    bool others;    // the WAD is the other user's, else the user's own
    bool immutable; // the WAD carries the immutable flag
};

void PrintTo(const RefusedRow& row, std::ostream* os) {
    *os << row.name;
}

class WadThatMayNotBeReplaced : public TwoUsers, public ::testing::WithParamInterface<RefusedRow> {
protected:
    void TearDown() override {
        if (GetParam().immutable) {
            SetImmutable(false);
        }
    }

    void SetImmutable(bool immutable) {
        const int fd = ::open((dir + WadName).c_str(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ioctl(fd, FS_IOC_GETFLAGS, &flags), 0);
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        EXPECT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
        ::close(fd);
    }
};

// The system refuses the replacement (EPERM): the failure names the user's WAD, never a hidden
// file, and the folder is as it was: the WAD whole and the other user's, and nothing of Kuzo's.
TEST_P(WadThatMayNotBeReplaced, FailsNamingItAndLeavesTheFolderAsItWas) {
    const RefusedRow& row = GetParam();
    ShareFolder(row.folderMode);
    Plant(WadName, row.others ? other : user, 04755);
    if (row.immutable) {
        SetImmutable(true);
    }

    const test::UserRun run = ExtractOverwriting();

    EXPECT_EQ(run.status, 3) << run.said;
    EXPECT_NE(run.said.find("cannot write '" + WadName + "': Operation not permitted"),
              std::string::npos)
        << run.said;
    EXPECT_EQ(test::Listing(dir), (Names{WadName, "x.obb"}));
    EXPECT_EQ(test::ReadText(dir + WadName), "planted");
    EXPECT_EQ(Stat(dir + WadName).st_uid, row.others ? other.Uid() : user.Uid());
}

INSTANTIATE_TEST_SUITE_P(
    Folders, WadThatMayNotBeReplaced,
    ::testing::Values(RefusedRow{"AnotherUsersWadInAStickyFolder", 01777, true, false},
                      RefusedRow{"AnImmutableWadOfTheUsersOwn", 02775, false, true}),
    test::RowName());

enum class Before { Nothing, OwnFile, OwnFileWithoutList, OthersFile };

struct ListRow {
    const char* name;
    Before before;    // what stands at the WAD's name
    bool defaultList; // the folder has a default access list
};

void PrintTo(const ListRow& row, std::ostream* os) {
    *os << row.name;
}

class AccessListsAndAttributes : public TwoUsers, public ::testing::WithParamInterface<ListRow> {};

// The user's own WAD shuts the other user out with an access list and carries a note: the new
// WAD does the same. Another user's list, which lets that user write, and note stay behind. A new
// WAD in a folder with a default access list gets what any new file of the folder gets; one that
// replaces the user's own WAD without a list gets none of it either.
TEST_P(AccessListsAndAttributes, GoWithTheUsersOwnFileAlone) {
    const ListRow& row = GetParam();
    ShareFolder(02775);
    if (row.defaultList) {
        SetAttribute(dir, DefaultList,
                     AccessListBytes(
                         {{Owner, 6}, {User, 4, other.Uid()}, {Group, 4}, {Mask, 6}, {Others, 0}}));
    }
    const std::string path = dir + WadName;
    const bool own = row.before == Before::OwnFile || row.before == Before::OwnFileWithoutList;
    if (row.before == Before::OwnFileWithoutList) {
        Plant(WadName, user, 0640);
        // Made in the folder, it took the folder's default list.
        ASSERT_EQ(::lremovexattr(path.c_str(), AccessList), 0);
    } else if (row.before != Before::Nothing) {
        Plant(WadName, own ? user : other, 0644);
        SetAttribute(path, AccessList,
                     AccessListBytes({{Owner, 6},
                                      {User, static_cast<std::uint16_t>(own ? 0 : 6), other.Uid()},
                                      {Group, 4},
                                      {Mask, 6},
                                      {Others, 4}}));
    }
    if (row.before != Before::Nothing) {
        SetAttribute(path, Note, own ? "the user's" : "the other's");
    }
    // What the kernel gives a new file of the folder, and what the WAD had.
    const std::string probe = dir + ".probe";
    test::WriteFile(probe, std::string());
    const std::optional<std::string> newFileList = Attribute(probe, AccessList);
    const mode_t newFileMode = Stat(probe).st_mode & 07777;
    ::unlink(probe.c_str());
    const std::optional<std::string> oldList = Attribute(path, AccessList);
    const std::optional<std::string> oldNote = Attribute(path, Note);
    const mode_t oldMode = row.before == Before::Nothing ? 0 : Stat(path).st_mode & 07777;
    const bool otherCouldRead = row.before != Before::Nothing && other.CanRead(path);

    const test::UserRun run = ExtractOverwriting();

    ASSERT_EQ(run.status, 0) << run.said;
    EXPECT_EQ(test::ReadFile(path), wad);
    if (own) {
        EXPECT_EQ(Attribute(path, AccessList), oldList);
        EXPECT_EQ(Attribute(path, Note), oldNote);
        EXPECT_EQ(Stat(path).st_mode & 07777, oldMode);
        EXPECT_EQ(other.CanRead(path), otherCouldRead);
    } else {
        EXPECT_EQ(Attribute(path, AccessList), newFileList);
        EXPECT_EQ(Attribute(path, Note), std::nullopt);
        EXPECT_EQ(Stat(path).st_mode & 07777, newFileMode);
        EXPECT_FALSE(other.CanAppend(path));
        EXPECT_EQ(other.CanRead(path), row.defaultList || (newFileMode & 004) != 0);
    }
    EXPECT_EQ(test::Listing(dir), (Names{WadName, Pack, Unpack, "x.obb"}));
}

INSTANTIATE_TEST_SUITE_P(GroupFolder, AccessListsAndAttributes,
                         ::testing::Values(ListRow{"OfTheUsersOwnWad", Before::OwnFile, false},
                                           ListRow{"OfAnotherUsersWad", Before::OthersFile, false},
                                           ListRow{"OfTheFolderForANewWad", Before::Nothing, true},
                                           ListRow{"OfTheFolderNotForTheUsersOwnWad",
                                                   Before::OwnFileWithoutList, true}),
                         test::RowName());

struct UnreadableRow {
    const char* name;
    const char* command;
    const char* file;
};

void PrintTo(const UnreadableRow& row, std::ostream* os) {
    *os << row.name;
}

class SourceTheUserCannotRead : public TwoUsers,
                                public ::testing::WithParamInterface<UnreadableRow> {};

// A file that is there but may not be read is no missing file: opening it is a step that fails,
// reported with the system's reason, and the folder stays as it was.
TEST_P(SourceTheUserCannotRead, FailsAsAStepWithTheSystemsReason) {
    const UnreadableRow& row = GetParam();
    test::WriteFile(dir + row.file, test::ObbHolding(wad, WadName));
    ASSERT_EQ(::chmod((dir + row.file).c_str(), 0600), 0);

    const test::UserRun run = user.Run({test::CliProgramPath(), row.command, row.file}, dir);

    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.said, "Something went wrong!\nError #" + std::to_string(EACCES) +
                            " on Kuzo\ncannot open '" + row.file +
                            "' for reading: " + std::strerror(EACCES) + "\n");
    EXPECT_EQ(test::Listing(dir), (Names{"x.obb", row.file}));
}

INSTANTIATE_TEST_SUITE_P(Runs, SourceTheUserCannotRead,
                         ::testing::Values(UnreadableRow{"ToExtract", "extract", "y.obb"},
                                           UnreadableRow{"ToBuild", "build", "y.wad"}),
                         test::RowName());

} // namespace
} // namespace kuzo
