// What outputs written aside do on Linux file systems: no name at all while they are written, the
// replaced file's permission bits, a hidden name where unnamed files cannot be made, and the
// removal of an earlier run's unfinished file once nothing holds it.
#include "files/ConversionOutputs.h"
#include "tests/files/StagedWrite.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kuzo {
namespace {

using test::Listing;
using test::TempDir;
using test::Write;

using Names = std::vector<std::string>;

TEST(ConversionOutputs, TheFilesBeingWrittenHaveNoNameUntilTheCommit) {
    TempDir dir;
    ConversionOutputs outputs;
    outputs.Open(dir.Dir());
    Write(outputs, "new.wad", "new bytes", false);
    EXPECT_TRUE(Listing(dir.Dir()).empty());
    ASSERT_EQ(outputs.Commit(), std::nullopt);
    EXPECT_EQ(test::ReadText(dir.Path("new.wad")), "new bytes");
    EXPECT_EQ(Listing(dir.Dir()), Names{"new.wad"});
}

TEST(ConversionOutputs, AReplacedFileKeepsItsPermissionsAndItsHardLinksKeepTheOldBytes) {
    TempDir dir;
    TempDir backup;
    test::WriteFile(dir.Path("x.wad"), std::string("old"));
    ASSERT_EQ(::chmod(dir.Path("x.wad").c_str(), 0640), 0);
    ASSERT_EQ(::link(dir.Path("x.wad").c_str(), backup.Path("x.wad").c_str()), 0);
    ConversionOutputs outputs;
    outputs.Open(dir.Dir());
    Write(outputs, "x.wad", "new", true);
    ASSERT_EQ(outputs.Commit(), std::nullopt);

    struct stat info {};
    ASSERT_EQ(::stat(dir.Path("x.wad").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(test::ReadText(dir.Path("x.wad")), "new");
    EXPECT_EQ(test::ReadText(backup.Path("x.wad")), "old");
    EXPECT_EQ(Listing(dir.Dir()), Names{"x.wad"});
}

// Runs the step in a child whose mount namespace hides /proc, without which an unnamed file could
// not be given a name: outputs then take short hidden names. Needs root; the child's exit status
// is the step's verdict.
void WithoutProc(const std::function<bool()>& step) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0) {
        std::_Exit(2);
    }
    std::_Exit(step() ? 0 : 1);
}

// Some file systems (FAT on a card reader, NTFS through FUSE, some network file systems) make no
// file without a name: the output is then written under a short hidden name, which a long output
// name does not lengthen and which a discard removes.
TEST(ConversionOutputsDeathTest, WithoutUnnamedFilesAHiddenNameStandsInAndIsRemoved) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "hiding /proc in a mount namespace needs root";
    }
    TempDir dir;
    const std::string longName = std::string(240, 'n') + ".WAD";
    EXPECT_EXIT(WithoutProc([&] {
                    ConversionOutputs outputs;
                    outputs.Open(dir.Dir());
                    Write(outputs, longName, "new", false);
                    const Names during = Listing(dir.Dir());
                    const bool hidden = during.size() == 1 && IsHiddenName(during[0]);
                    const bool committed = !outputs.Commit() &&
                                           Listing(dir.Dir()) == Names{longName} &&
                                           test::ReadText(dir.Path(longName)) == "new";
                    outputs.Open(dir.Dir());
                    Write(outputs, "other.WAD", "discarded", false);
                    outputs.Discard();
                    return hidden && committed && Listing(dir.Dir()) == Names{longName};
                }),
                ::testing::ExitedWithCode(0), "");
}

struct StagedRow {
    const char* name;
    bool withoutProc; // the staged file has a hidden name, since /proc cannot name it later
    mode_t old;       // the mode of the user's own file that it replaces; 0: none
};

void PrintTo(const StagedRow& row, std::ostream* os) {
    *os << row.name;
}

// Death tests, in part: a row without /proc runs in a child.
class StagedFileDeathTest : public ::testing::TestWithParam<StagedRow> {};

// Whether, while the copy runs, the staged file is its owner's alone, so that another user who
// watches the folder cannot open it under its hidden name; and whether it has its final mode
// once it has its name, which lets the other user read what it lets read.
bool PrivateUntilNamed(const StagedRow& row, const TempDir& dir, const test::OtherUser& other) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const std::string path = dir.Path("x.wad");
    if (row.old != 0) {
        test::WriteFile(path, std::string("old"));
        ::chmod(path.c_str(), row.old);
    }
    ConversionOutputs outputs;
    outputs.Open(dir.Dir());
    FileSlot& file = outputs.Begin("x.wad", true);
    file.WriteAll(std::string("new bytes"));
    struct stat during {};
    bool fine =
        ::fstat(static_cast<int>(file.Native()), &during) == 0 && (during.st_mode & 07777) == 0600;
    EXPECT_EQ(during.st_mode & 07777, 0600u);
    bool named = false;
    for (const std::string& name : Listing(dir.Dir())) {
        if (IsHiddenName(name)) {
            named = true;
            fine = fine && !other.CanRead(dir.Path(name));
        }
    }
    fine = fine && named == row.withoutProc;
    fine = fine && !outputs.Commit();
    const mode_t final = row.old != 0 ? row.old : 0666 & ~mask;
    struct stat after {};
    return fine && ::stat(path.c_str(), &after) == 0 && (after.st_mode & 07777) == final &&
           other.CanRead(path) == ((final & 004) != 0) && test::ReadText(path) == "new bytes";
}

TEST_P(StagedFileDeathTest, IsPrivateUntilItTakesItsNameAndItsFinalMode) {
    test::OtherUser other;
    KUZO_SKIP_UNLESS_MADE(other);
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Dir().c_str(), 0755), 0);
    if (!GetParam().withoutProc) {
        EXPECT_TRUE(PrivateUntilNamed(GetParam(), dir, other));
        return;
    }
    EXPECT_EXIT(WithoutProc([&] { return PrivateUntilNamed(GetParam(), dir, other); }),
                ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, StagedFileDeathTest,
    ::testing::Values(StagedRow{"NewWithoutAName", false, 0},
                      StagedRow{"ReplacingAFileThatAllReadWithoutAName", false, 0644},
                      StagedRow{"NewUnderAHiddenName", true, 0},
                      StagedRow{"ReplacingAFileThatAllReadUnderAHiddenName", true, 0644},
                      StagedRow{"ReplacingAPrivateFileUnderAHiddenName", true, 0600}),
    test::RowName());

// The outputs are sealed with their final rights before they take their names. Where a name was
// taken meanwhile, each of them waits under a hidden name again, and is its owner's alone there,
// until the next commit gives it its rights and its name.
TEST(ConversionOutputs, AnOutputThatWaitsForItsNameIsItsOwnersAlone) {
    test::OtherUser other;
    KUZO_SKIP_UNLESS_MADE(other);
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Dir().c_str(), 0755), 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ConversionOutputs outputs;
    outputs.Open(dir.Dir());
    Write(outputs, "x.wad.bat", "new script", true);
    Write(outputs, "x.wad", "mine", false);
    test::WriteFile(dir.Path("x.wad"), std::string("theirs"));

    ASSERT_EQ(outputs.Commit(), "x.wad");
    Names waiting;
    for (const std::string& name : Listing(dir.Dir())) {
        if (IsHiddenName(name)) {
            waiting.push_back(name);
            struct stat info {};
            ASSERT_EQ(::stat(dir.Path(name).c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0600u) << name;
            EXPECT_FALSE(other.CanRead(dir.Path(name))) << name;
        }
    }
    EXPECT_EQ(waiting.size(), 2u);

    outputs.AllowReplace("x.wad");
    ASSERT_EQ(outputs.Commit(), std::nullopt);
    for (const std::string name : {"x.wad", "x.wad.bat"}) {
        struct stat info {};
        ASSERT_EQ(::stat(dir.Path(name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask) << name;
    }
}

struct LeftoverRow {
    const char* name;
    std::string file; // the name of the file that an earlier run left
    bool held;        // whether a live process still holds its lock
    bool removed;
};

void PrintTo(const LeftoverRow& row, std::ostream* os) {
    *os << row.name;
}

class Leftover : public ::testing::TestWithParam<LeftoverRow> {};

// A hidden file of an earlier run whose process is gone (its lock is free) is removed and reported
// with its size; one whose process still writes it, and any other file, stays.
TEST_P(Leftover, IsRemovedOnlyWhenItsProcessIsGone) {
    const LeftoverRow& row = GetParam();
    TempDir dir;
    test::WriteFile(dir.Path(row.file), test::Bytes(1234, 7));
    const int fd = ::open(dir.Path(row.file).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    if (row.held) {
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    }
    ConversionOutputs outputs;
    outputs.Open(dir.Dir());
    const std::vector<Folder::Removed> removed = outputs.RemoveUnfinished();
    ::close(fd);

    ASSERT_EQ(removed.size(), row.removed ? 1u : 0u);
    if (row.removed) {
        EXPECT_EQ(removed[0].name, row.file);
        EXPECT_EQ(removed[0].size, 1234);
        EXPECT_TRUE(Listing(dir.Dir()).empty());
    } else {
        EXPECT_EQ(Listing(dir.Dir()), Names{row.file});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, Leftover,
    ::testing::Values(LeftoverRow{"OfAGoneProcess", ".kuzo-0badf00d.part", false, true},
                      LeftoverRow{"StillBeingWritten", ".kuzo-0badf00d.part", true, false},
                      LeftoverRow{"AReplacedFilesSecondName", ".kuzo-0badf00d.old", false, false},
                      LeftoverRow{"OfAnotherProgram", ".kuzo-settings.part", false, false}),
    test::RowName());

// A kept old file of another user's run, or one that another user planted with a record to make
// the user's run move it, is that user's to settle: nothing of it is touched.
TEST(KeptOldFileRecord, OfAnotherUserIsLeftAlone) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving files to another user needs root";
    }
    TempDir dir;
    test::WriteFile(dir.Path("x.wad"), std::string("theirs"));
    Folder folder;
    folder.Open(dir.Dir());
    KeptOldFile kept;
    kept.Record(folder, "x.wad", NewHiddenName());
    ASSERT_EQ(::rename(dir.Path("x.wad").c_str(), dir.Path(kept.Name()).c_str()), 0);
    kept.Leave();
    const Names left = Listing(dir.Dir());
    for (const std::string& name : left) {
        ASSERT_EQ(::chown(dir.Path(name).c_str(), 65534, 65534), 0);
    }

    Folder later;
    later.Open(dir.Dir());
    const SettledFiles settled = SettleKeptOldFiles(later);

    EXPECT_TRUE(settled.restored.empty());
    EXPECT_TRUE(settled.problems.empty());
    EXPECT_EQ(Listing(dir.Dir()), left);
}

} // namespace
} // namespace kuzo
