// What an output does with the page cache, seen through the kernel's own page counts: a replaced
// file's memory is freed before its successor is written, unless a page of it still waits to be
// written, and every output goes to the disk while it is copied.
#include "files/ConversionOutputs.h"
#include "files/FileSlot.h"
#include "files/PageCache.h"
#include "tests/support/Expectations.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <ostream>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace kuzo {
namespace {

using test::TempDir;

constexpr std::size_t PageBytes = 4096;
constexpr std::size_t FileBytes = 256 * PageBytes;
constexpr std::uint64_t FilePages = FileBytes / PageBytes;
// Four stretches of 2 MiB and a page, so that a copy has whole stretches to send to the disk.
constexpr std::size_t CopyBytes = (4 * 512 + 1) * PageBytes;
constexpr std::uint64_t CopyPages = CopyBytes / PageBytes;

std::optional<CachedPages> PagesOf(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    const std::optional<CachedPages> pages = CachedPagesOf(fd);
    ::close(fd);
    return pages;
}

// Why the page counts of files in the folder cannot show what a replace did, or empty.
std::string WhyPagesCannotBeSeen(const TempDir& dir) {
    struct statfs fs {};
    if (::statfs(dir.Dir().c_str(), &fs) == 0 && fs.f_type == TMPFS_MAGIC) {
        return "the test folder is on tmpfs, whose files are nothing but cached pages";
    }
    test::WriteFile(dir.Path("probe"), std::string("probe"));
    if (!PagesOf(dir.Path("probe"))) {
        return "this kernel cannot count a file's cached pages (cachestat came with Linux 6.5)";
    }
    ::unlink(dir.Path("probe").c_str());
    return {};
}

// A file whose pages are all in memory; with `onDisk` they have all been written as well.
void WriteCachedFile(const std::string& path, bool onDisk) {
    test::WriteFile(path, test::PatternBytes(FileBytes));
    if (onDisk) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::fdatasync(fd), 0);
        ::close(fd);
    }
}

struct ForgetRow {
    std::string name;
    bool onDisk;     // whether the file's pages have all been written
    bool behindLink; // whether the name is a symbolic link to the file
    std::uint64_t pagesAfter;
};

void PrintTo(const ForgetRow& row, std::ostream* out) {
    *out << row.name;
}

class ForgetCachedPagesRow : public ::testing::TestWithParam<ForgetRow> {};

TEST_P(ForgetCachedPagesRow, FreesOnlyTheWrittenPagesOfTheFileAtTheName) {
    const ForgetRow& row = GetParam();
    TempDir dir;
    if (const std::string why = WhyPagesCannotBeSeen(dir); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const std::string file = dir.Path("old.wad");
    WriteCachedFile(file, row.onDisk);
    std::string name = file;
    if (row.behindLink) {
        name = dir.Path("link.wad");
        ASSERT_EQ(::symlink(file.c_str(), name.c_str()), 0);
    }
    ASSERT_EQ(PagesOf(file)->cached, FilePages);

    const int folder = ::open(dir.Dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ForgetCachedPages(folder, name.substr(dir.Dir().size()));
    ::close(folder);

    const std::optional<CachedPages> after = PagesOf(file);
    EXPECT_EQ(after->cached, row.pagesAfter);
    // Freeing pages that wait to be written would have written them first.
    EXPECT_EQ(after->dirty, row.onDisk ? 0 : FilePages);
    EXPECT_EQ(test::ReadFile(file), test::PatternBytes(FileBytes));
}

INSTANTIATE_TEST_SUITE_P(PageCache, ForgetCachedPagesRow,
                         ::testing::Values(ForgetRow{"AWrittenFile", true, false, 0},
                                           ForgetRow{"AFileWithPagesToWrite", false, false,
                                                     FilePages},
                                           ForgetRow{"AFileBehindALink", true, true, FilePages}),
                         test::RowName{});

// Copies CopyBytes from a new source into the output `name` of the folder; the output's page
// counts right after the copy.
CachedPages CopyInto(ConversionOutputs& outputs, const TempDir& dir, const std::string& name) {
    test::WriteFile(dir.Path("source"), test::PatternBytes(CopyBytes, 3));
    FileSlot source;
    source.OpenForReading(dir.Path("source"));
    std::vector<std::uint8_t> buffer(CopyBytes);
    outputs.Open(dir.Dir());
    FileSlot& output = outputs.Begin(name, true);
    output.CopyFrom(source, buffer);
    return CachedPagesOf(static_cast<int>(output.Native())).value_or(CachedPages{});
}

struct CopyRow {
    const char* name;
    bool replacing; // an old file stands under the name
};

void PrintTo(const CopyRow& row, std::ostream* os) {
    *os << row.name;
}

class OutputPages : public ::testing::TestWithParam<CopyRow> {};

// While it is copied, an output is sent to the disk stretch by stretch, so that the copy's
// progress is what the disk has; a replaced file's memory goes first.
TEST_P(OutputPages, AreWrittenOutAsTheyAreCopied) {
    TempDir dir;
    if (const std::string why = WhyPagesCannotBeSeen(dir); !why.empty()) {
        GTEST_SKIP() << why;
    }
    if (GetParam().replacing) {
        WriteCachedFile(dir.Path("x.wad"), true);
    }
    ConversionOutputs outputs;
    const CachedPages copied = CopyInto(outputs, dir, "x.wad");
    if (GetParam().replacing) {
        EXPECT_EQ(PagesOf(dir.Path("x.wad"))->cached, 0u);
    }
    // At most the last stretch, not yet whole, and the one sent last wait to be written.
    EXPECT_LT(copied.dirty, CopyPages / 2);
    ASSERT_EQ(outputs.Commit(), std::nullopt);
    EXPECT_EQ(test::ReadFile(dir.Path("x.wad")), test::PatternBytes(CopyBytes, 3));
    EXPECT_EQ(PagesOf(dir.Path("x.wad"))->dirty, 0u);
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputPages,
                         ::testing::Values(CopyRow{"New", false}, CopyRow{"Replacing", true}),
                         test::RowName{});

} // namespace
} // namespace kuzo
