// kuzo-cli with several files, each converted in turn from the current folder, and the obb names
// that a build gives with --version-code and --package.
#include "formats/Edition.h"
#include "tests/cli/InProcess.h"
#include "tests/support/Ended.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/Platform.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <utility>

namespace kuzo::cli {
namespace {

using test::TempDir;

// The kinds of file in a run of several, by what their conversion does.
enum class FileKind {
    Sound,         // converts to its end
    Missing,       // stops at the first check
    FolderInTheWay // a folder stands at its output's name: the step fails
};

struct SeveralCase {
    const char* name;
    const char* command;
    std::vector<FileKind> files;
    ExitStatus status;
};
void PrintTo(const SeveralCase& c, std::ostream* os) {
    *os << c.name;
}

// The i-th file of a run: its name, and the name of its output.
std::string SourceName(const SeveralCase& c, std::size_t i) {
    return "f" + std::to_string(i) + (c.command == std::string("extract") ? ".obb" : ".wad");
}
std::string OutputName(std::size_t i) {
    return "OUT" + std::to_string(i) + ".WAD";
}

class CliSeveralFiles : public ::testing::TestWithParam<SeveralCase> {};

// Each file in turn, the ones after a stop or a failure too, under a line that names it; the run's
// status is the worst of them, wherever it stands.
TEST_P(CliSeveralFiles, ConvertsEachAndGivesTheWorstStatus) {
    const SeveralCase& c = GetParam();
    TempDir dir;
    const bool extract = c.command == std::string("extract");
    std::vector<std::string> args{c.command, "--edition=keep"};
    if (extract) {
        args.pop_back();
    }
    for (std::size_t i = 0; i < c.files.size(); ++i) {
        const std::string source = dir.Path(SourceName(c, i));
        args.push_back(source);
        if (c.files[i] == FileKind::Missing) {
            continue;
        }
        // Each build of a WAD of another name gets the one non-standard name: one folder each.
        const std::string folder = extract ? dir.Dir() : dir.Path("b" + std::to_string(i) + "/");
        if (!extract) {
            test::MakeFolder(folder);
            args.back() = folder + SourceName(c, i);
        }
        const std::string output = extract ? OutputName(i) : UnrecognizedWadObbName;
        if (extract) {
            test::WriteFile(args.back(), test::ObbHolding(test::WadBytes(64), output));
        } else {
            test::WriteFile(args.back(), test::WadBytes(64));
        }
        if (c.files[i] == FileKind::FolderInTheWay) {
            test::MakeFolder(folder + output);
        }
    }

    const Outcome run = RunWithoutTerminal(args);

    EXPECT_EQ(run.status, c.status);
    std::size_t at = 0;
    for (std::size_t i = 0; i < c.files.size(); ++i) {
        const std::string& source = args[args.size() - c.files.size() + i];
        at = run.out.find("== " + source + "\n", at);
        ASSERT_NE(at, std::string::npos) << "no line names " << source << " in turn:\n" << run.out;
        const std::size_t next = run.out.find("== ", at + 1);
        const std::string own = run.out.substr(at, next == std::string::npos ? next : next - at);
        EXPECT_EQ(static_cast<bool>(test::Ended(own)), c.files[i] == FileKind::Sound) << own;
        if (c.files[i] == FileKind::Sound) {
            const std::string folder = source.substr(0, source.size() - SourceName(c, i).size());
            EXPECT_TRUE(test::Exists(folder + (extract ? OutputName(i) : UnrecognizedWadObbName)))
                << source;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CliSeveralFiles,
    ::testing::Values(
        SeveralCase{
            "AllSound", "extract", {FileKind::Sound, FileKind::Sound}, ExitStatus::Completed},
        SeveralCase{
            "AStopFirst", "extract", {FileKind::Missing, FileKind::Sound}, ExitStatus::Stopped},
        SeveralCase{
            "AStopLast", "extract", {FileKind::Sound, FileKind::Missing}, ExitStatus::Stopped},
        SeveralCase{
            "AFailureAmongStops",
            "extract",
            {FileKind::Missing, FileKind::FolderInTheWay, FileKind::Sound, FileKind::Missing},
            ExitStatus::FailureReported},
        SeveralCase{"BuildsWithAFailureFirst",
                    "build",
                    {FileKind::FolderInTheWay, FileKind::Sound, FileKind::Sound},
                    ExitStatus::FailureReported}),
    test::RowName());

// One file alone gets no line that names it: its output stays as it was.
TEST(CliSeveralFilesOne, IsNotNamed) {
    TempDir dir;
    test::WriteFile(dir.Path("game.obb"), test::ObbHolding(test::WadBytes(64)));
    const Outcome run = RunWithoutTerminal({"extract", dir.Path("game.obb")});
    EXPECT_EQ(run.status, ExitStatus::Completed);
    EXPECT_TRUE(run.out.starts_with("Leading: 1\n")) << run.out;
}

// A stop signal that arrives once the first file is done ends the run before the next begins;
// the first keeps its outputs. A check, which never stops halfway, is ended the same way.
TEST(CliSeveralFilesStop, EndsTheRunBeforeTheNextFile) {
    TempDir dir;
    test::WriteFile(dir.Path("a.obb"), test::ObbHolding(test::WadBytes(64), "A.WAD"));
    test::WriteFile(dir.Path("b.obb"), test::ObbHolding(test::WadBytes(64), "B.WAD"));
    const std::vector<std::string> files{dir.Path("a.obb"), dir.Path("b.obb")};
    const std::string note =
        "Interrupted: '" + dir.Path("b.obb") + "' and the files after it were left alone\n";
    std::istringstream in;
    int looks = 0;
    const std::vector<std::pair<const char*, std::function<int()>>> runs{
        {"extract", [&] { return test::Exists(dir.Path("A.WAD")) ? 2 : 0; }},
        // The check looks for a stop only before each file.
        {"check", [&] { return looks++ == 0 ? 0 : 2; }}};

    for (const auto& [command, stopSignal] : runs) {
        std::vector<std::string> args{command};
        args.insert(args.end(), files.begin(), files.end());
        const Outcome run = RunInProcess(args, in, false, stopSignal);
        EXPECT_EQ(run.status, ExitStatus::Interrupted) << command;
        EXPECT_NE(run.out.find("== " + files[0] + "\n"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("== " + files[1]), std::string::npos) << run.out;
        EXPECT_EQ(run.err, note) << command;
    }
    EXPECT_TRUE(test::Exists(dir.Path("A.WAD")));
    EXPECT_FALSE(test::Exists(dir.Path("B.WAD")));
}

// Standard input that runs an action at its first read, while a question waits for its answer.
class AnswerAfter : public std::streambuf {
public:
    AnswerAfter(std::string typed, std::function<void()> whileAsked)
        : typed_(std::move(typed)), whileAsked_(std::move(whileAsked)) {}

protected:
    int_type underflow() override {
        if (whileAsked_) {
            std::exchange(whileAsked_, {})();
            setg(typed_.data(), typed_.data(), typed_.data() + typed_.size());
        }
        return gptr() == egptr() ? traits_type::eof() : traits_type::to_int_type(*gptr());
    }

private:
    std::string typed_;
    std::function<void()> whileAsked_;
};

// The current folder is renamed while the first file's question is open, and another folder takes
// its old name with an obb planted under the second file's name. The second file is still the one
// in the folder that kuzo-cli started in: it never enters a folder again by its path.
TEST(CliSeveralFilesFolder, IsTheStartFolderEvenWhenItsPathNamesAnother) {
    KUZO_SKIP_WITHOUT(RemovableCurrentDir); // a current folder that can be renamed, as removed
    TempDir root;
    const std::string box = root.Path("box");
    const std::string moved = root.Path("moved");
    test::MakeFolder(box);
    test::WriteFile(box + "/a.obb", test::ObbHolding(test::WadBytes(64), "A.WAD"));
    test::WriteFile(box + "/A.WAD", "old");
    const test::Bytes b = test::WadBytes(100);
    test::WriteFile(box + "/b.obb", test::ObbHolding(b, "B.WAD"));
    AnswerAfter typed("y\n", [&] {
        ASSERT_EQ(std::rename(box.c_str(), moved.c_str()), 0);
        test::MakeFolder(box);
        test::WriteFile(box + "/b.obb", test::ObbHolding(test::WadBytes(100), "PLANTED.WAD"));
    });
    std::istream in(&typed);
    const std::string original = test::CurrentDir();
    ASSERT_TRUE(test::ChangeDir(box));

    const Outcome run = RunInProcess({"extract", "a.obb", "b.obb"}, in, true);

    ASSERT_TRUE(test::ChangeDir(original));
    EXPECT_EQ(run.status, ExitStatus::Completed) << run.err;
    EXPECT_EQ(test::ReadFile(moved + "/A.WAD"), test::WadBytes(64));
    EXPECT_EQ(test::ReadFile(moved + "/B.WAD"), b);
    EXPECT_FALSE(test::Exists(box + "/PLANTED.WAD"));
}

struct NameCase {
    const char* name;
    std::string wad;
    std::vector<std::string> options;
    ExitStatus status;
    std::string obbName; // empty: a usage error, and nothing is written
    bool renameHint;
};
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class CliObbNames : public ::testing::TestWithParam<NameCase> {};

// The name that the build gives the obb, which a check with the same options reports first.
TEST_P(CliObbNames, AreTheGamesNameForTheObb) {
    const NameCase& c = GetParam();
    TempDir dir;
    test::WriteFile(dir.Path(c.wad), test::WadBytes(64));
    const auto run = [&](const char* command, std::vector<std::string> options) {
        std::vector<std::string> args{command};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(dir.Path(c.wad));
        return RunWithoutTerminal(args);
    };
    std::vector<std::string> checkOptions;
    std::copy_if(c.options.begin(), c.options.end(), std::back_inserter(checkOptions),
                 [](const std::string& option) { return !option.starts_with("--edition"); });

    const Outcome check = run("check", checkOptions);
    const Outcome build = run("build", c.options);

    EXPECT_EQ(build.status, c.status);
    if (c.obbName.empty()) {
        EXPECT_EQ(check.status, ExitStatus::UsageError);
        EXPECT_EQ(build.out, "");
        EXPECT_EQ(test::Listing(dir.Dir()), std::vector<std::string>{c.wad});
        return;
    }
    EXPECT_TRUE(test::Exists(dir.Path(c.obbName))) << build.out;
    EXPECT_NE(build.out.find("\n" + c.obbName + "\n"), std::string::npos) << build.out;
    EXPECT_EQ(build.out.find("Rename the file") != std::string::npos, c.renameHint) << build.out;
    // A check does not ask for the edition; with a known name it reports the build's name.
    if (KnownEdition(c.wad)) {
        EXPECT_NE(check.out.find("\n" + c.obbName + "\n"), std::string::npos) << check.out;
    }
}

const std::string Full = FindEdition(Edition::FullPromo)->packageId;
const std::string Free = FindEdition(Edition::Free)->packageId;

INSTANTIATE_TEST_SUITE_P(
    Builds, CliObbNames,
    ::testing::Values(
        NameCase{"FullAsBuilt", FullWadName, {}, ExitStatus::Completed, FullEditionObbName(), true},
        NameCase{"FreeAsBuilt", FreeWadName, {}, ExitStatus::Completed, FreeEditionObbName(), true},
        NameCase{"FullWithItsVersion",
                 FullWadName,
                 {"--version-code=123"},
                 ExitStatus::Completed,
                 "main.123." + Full + ".obb",
                 false},
        NameCase{"FreeWithItsVersion",
                 FreeWadName,
                 {"--version-code", "2147483647"},
                 ExitStatus::Completed,
                 "main.2147483647." + Free + ".obb",
                 false},
        // The package names the game that reads the obb: the free edition's, too, as given.
        NameCase{"FreeForAnotherPackage",
                 FreeWadName,
                 {"--package=com.example.free"},
                 ExitStatus::Completed,
                 "main.___.com.example.free.obb",
                 true},
        NameCase{"BothAfterTheEditionOption",
                 "mydata.wad",
                 {"--edition=full", "--package", "com.example.tarnwhistle", "--version-code=7"},
                 ExitStatus::Completed,
                 "main.7.com.example.tarnwhistle.obb",
                 false},
        NameCase{"NonStandardKeepsItsName",
                 "mydata.wad",
                 {"--edition=keep", "--version-code=7", "--package=com.example.tarnwhistle"},
                 ExitStatus::Completed,
                 UnrecognizedWadObbName,
                 false},
        NameCase{"VersionCodeZero",
                 FullWadName,
                 {"--version-code=0"},
                 ExitStatus::UsageError,
                 "",
                 false},
        NameCase{"VersionCodeOver31Bits",
                 FullWadName,
                 {"--version-code=2147483648"},
                 ExitStatus::UsageError,
                 "",
                 false},
        NameCase{"PackageOfOneSegment",
                 FullWadName,
                 {"--package=tarnwhistle"},
                 ExitStatus::UsageError,
                 "",
                 false},
        NameCase{"PackageThatIsAPath",
                 FullWadName,
                 {"--package=../../x.y"},
                 ExitStatus::UsageError,
                 "",
                 false}),
    test::RowName());

} // namespace
} // namespace kuzo::cli
