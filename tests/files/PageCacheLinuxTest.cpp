// What an output does with the page cache, seen through the kernel's own page counts: a replaced
// file's memory is freed before its successor is written, unless a page of it still waits to be
// written, and every output goes to the disk while it is copied, in whole stretches of what the
// copy has written, as strace sees the requests.
#include "files/ConversionOutputs.h"
#include "files/FileSlot.h"
#include "files/PageCache.h"
#include "tests/support/Expectations.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/TempDir.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <map>
#include <ostream>
#include <spawn.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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

// The stretches in which the page cache keeps a file, which an output is sent to the disk in.
constexpr std::uint64_t Stretch = 2 << 20;
// A chunk that ends inside a stretch, and the four chunks that the traced copy moves.
constexpr std::size_t OddChunk = 3 * (1 << 20) + PageBytes;
constexpr std::size_t OddChunks = 4;

// Set in the copy that this test program runs again under strace: the folder to copy in.
constexpr char TracedFolder[] = "KUZO_TRACED_COPY_FOLDER";

// Runs the program under strace, which writes each call to the system of the names given into
// the log, with the settings added to its environment; its exit status, or -1.
int RunUnderStrace(const std::vector<std::string>& program, const std::string& calls,
                   const std::string& log, const std::vector<std::string>& settings) {
    // The leak check of a sanitizer's build stops the process's threads through ptrace, which
    // fails in a process that strace already traces.
    std::vector<std::string> words = {
        "strace",         "-qq", "-e", "signal=none", "-e",
        "trace=" + calls, "-o",  log,  "-E",          "ASAN_OPTIONS=detect_leaks=0"};
    for (const std::string& setting : settings) {
        words.insert(words.end(), {"-E", setting});
    }
    words.insert(words.end(), program.begin(), program.end());
    std::vector<char*> args;
    for (std::string& word : words) {
        args.push_back(word.data());
    }
    args.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, "strace", nullptr, nullptr, args.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// This program, to run the test that runs now once more on its own.
std::vector<std::string> ThisTestAlone() {
    // strace's own /proc/self/exe would be strace.
    std::vector<char> self(PATH_MAX + 1, '\0');
    if (::readlink("/proc/self/exe", self.data(), PATH_MAX) <= 0) {
        return {};
    }
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    return {self.data(),
            std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name()};
}

// What a line of strace's log says: the call's name, its arguments as written, and its result.
struct TracedCall {
    std::string name;
    std::vector<std::string> args;
    long long result = -1;
};

TracedCall ParseCall(const std::string& line) {
    TracedCall call;
    const std::size_t open = line.find('(');
    const std::size_t equals = line.rfind(" = ");
    if (open == std::string::npos || equals == std::string::npos) {
        return call;
    }
    call.name = line.substr(0, open);
    call.result = std::atoll(line.c_str() + equals + 3);
    // Only numbers are read from the arguments, and none of them holds ", ".
    const std::string args = line.substr(open + 1, line.rfind(')', equals) - open - 1);
    for (std::size_t from = 0; from <= args.size();) {
        const std::size_t comma = std::min(args.find(", ", from), args.size());
        call.args.push_back(args.substr(from, comma - from));
        from = comma + 2;
    }
    return call;
}

// The page cache keeps a stretch whole only once the copy has filled it: a request that reaches
// into the stretch that the copy fills has it written twice, once now and once when it is full,
// and the last part of it may stay dirty after the file's last sync.
TEST_P(OutputPages, AreSentInWholeStretchesOfWhatTheCopyHasWritten) {
    if (const char* folder = std::getenv(TracedFolder)) {
        // The copy under strace.
        FileSlot source;
        source.OpenForReading(std::string(folder) + "source");
        std::vector<std::uint8_t> buffer(OddChunk);
        ConversionOutputs outputs;
        outputs.Open(folder);
        FileSlot& output = outputs.Begin("x.wad", true);
        for (std::size_t chunk = 0; chunk < OddChunks; ++chunk) {
            output.CopyFrom(source, buffer);
        }
        ASSERT_EQ(outputs.Commit(), std::nullopt);
        return;
    }
    TempDir dir;
    if (GetParam().replacing) {
        WriteCachedFile(dir.Path("x.wad"), true);
    }
    const test::Bytes copied = test::PatternBytes(OddChunks * OddChunk, 3);
    test::WriteFile(dir.Path("source"), copied);
    if (RunUnderStrace({"true"}, "none", "/dev/null", {}) != 0) {
        GTEST_SKIP() << "strace cannot trace a program here (Debian package strace)";
    }
    const std::string log = dir.Path("calls");
    const int status = RunUnderStrace(ThisTestAlone(), "openat,write,splice,sync_file_range", log,
                                      {std::string(TracedFolder) + "=" + dir.Dir()});
    ASSERT_EQ(status, 0) << "the copy under strace failed";
    ASSERT_EQ(test::ReadFile(dir.Path("x.wad")), copied);

    // The bytes that each descriptor has had written since it was opened.
    std::map<long long, std::uint64_t> written;
    std::uint64_t sentTo = 0;
    std::ifstream calls(log);
    for (std::string line; std::getline(calls, line);) {
        const TracedCall call = ParseCall(line);
        if (call.name == "openat" && call.result >= 0) {
            written[call.result] = 0;
        } else if (call.name == "write" && call.result > 0) {
            written[std::atoll(call.args[0].c_str())] += static_cast<std::uint64_t>(call.result);
        } else if (call.name == "splice" && call.result > 0 && call.args.size() == 6) {
            written[std::atoll(call.args[2].c_str())] += static_cast<std::uint64_t>(call.result);
        } else if (call.name == "sync_file_range" && call.args.size() == 4) {
            const std::uint64_t end = std::strtoull(call.args[1].c_str(), nullptr, 10) +
                                      std::strtoull(call.args[2].c_str(), nullptr, 10);
            const std::uint64_t there = written[std::atoll(call.args[0].c_str())];
            EXPECT_EQ(end % Stretch, 0u) << line;
            EXPECT_LE(end, there) << line << " after " << there << " bytes written";
            sentTo = std::max(sentTo, end);
        }
    }
    // Every stretch that the copy filled was sent while it copied.
    EXPECT_EQ(sentTo, copied.size() / Stretch * Stretch);
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputPages,
                         ::testing::Values(CopyRow{"New", false}, CopyRow{"Replacing", true}),
                         test::RowName{});

} // namespace
} // namespace kuzo
