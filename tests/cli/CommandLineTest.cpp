/*
 * Checks ParseArguments against two tables of argument lists. The first compares the whole result
 * of each list with the expected one: a command request, help, version or a usage error with its
 * exact text. The second puts the options that name an obb through both build and check, and
 * compares either the error or the two values read. Small helpers build the expected requests with
 * everything else at its default, so a setting that changes by accident fails a row too. The
 * PrintTo functions make gtest show a failed comparison in words.
 */
#include "cli/CommandLine.h"

#include "tests/support/Expectations.h"

#include <gtest/gtest.h>
#include <ostream>

namespace kuzo::cli {

// Readable failures: the request as a user would spell it.
void PrintTo(const CommandRequest& r, std::ostream* os) {
    // An answer not given prints as none, and a given one as the number of its enum value.
    const auto answer = [](const std::optional<Answer>& a) {
        return a ? std::to_string(static_cast<int>(*a)) : std::string("none");
    };
    // The command's enum value is the index here, so the names must stand in the order of the
    // Command values, and a new command needs its name added.
    const char* const names[] = {"extract", "build", "check"};
    *os << names[static_cast<int>(r.command)] << " overwrite=" << answer(r.answers.overwrite)
        << " edition=" << answer(r.answers.edition) << " output-dir='" << r.outputDir
        << "' version-code="
        << (r.versionCode ? std::to_string(*r.versionCode) : std::string("none")) << " package='"
        << r.packageId << "' quiet=" << r.quiet << " verify=" << r.verify << " files:";
    // Each file is quoted, so that an empty name or one with spaces can be told apart in a
    // failure.
    for (const std::string& file : r.files) {
        *os << " '" << file << "'";
    }
}
// gtest finds PrintTo through the namespace of the printed type. These overloads therefore stand
// in kuzo::cli itself; inside the unnamed namespace below, that lookup would miss them.
void PrintTo(const UsageError& e, std::ostream* os) {
    *os << "usage error: " << e.message;
}
void PrintTo(const HelpRequest&, std::ostream* os) {
    *os << "help";
}
void PrintTo(const VersionRequest&, std::ostream* os) {
    *os << "version";
}

namespace {

// One row of the first table: the arguments as the user types them after the program's name, and
// the complete result they must give.
struct ParseCase {
    const char* name;
    std::vector<std::string> args;
    // Holds any of the four results, so a row can expect a usage error as easily as a command.
    Request expected;
};
// Prints just the row's name where gtest shows the parameter. It stands in the unnamed namespace
// because ParseCase does, and gtest looks for it there.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

// The answers are in the order overwrite, edition: {Yes, {}} is --overwrite with no edition given.
// What is not named here keeps its default, and the comparison covers that as well.
CommandRequest Extract(std::string file, PresetAnswers answers = {}) {
    return {.command = Command::Extract, .answers = answers, .files = {std::move(file)}};
}
// The same for build, the one command whose rows expect an edition answer: {{}, No} is
// --edition=free with the overwrite question left open.
CommandRequest Build(std::string file, PresetAnswers answers = {}) {
    return {.command = Command::Build, .answers = answers, .files = {std::move(file)}};
}
// Has no answers to set, since check refuses --overwrite, --no-overwrite and --edition, and takes
// a list because its rows name several files.
CommandRequest Check(std::vector<std::string> files) {
    return {.command = Command::Check, .files = std::move(files)};
}
// The request with one setting changed.
CommandRequest With(CommandRequest request, void (*change)(CommandRequest&)) {
    change(request);
    return request;
}
// The message is compared word for word, so rewording one in the parser means changing its rows
// here.
UsageError Usage(std::string message) {
    return {std::move(message)};
}

class ParseArgumentsTest : public ::testing::TestWithParam<ParseCase> {};

// One comparison covers both which kind of result came back and what it holds: help in place of a
// usage error fails just as a wrong file name does.
TEST_P(ParseArgumentsTest, ReadsTheRequest) {
    EXPECT_EQ(ParseArguments(GetParam().args), GetParam().expected);
}

// These stand for the options' values as well as for plain answers: --edition=full is Yes, free is
// No and keep is Cancel, while --overwrite is Yes and --no-overwrite is No.
const Answer Yes = Answer::Yes;
const Answer No = Answer::No;
const Answer Cancel = Answer::Cancel;

// Rows that look alike often fix different rules. Before the command, a known option is reported
// as misplaced but an unknown one as unknown. After a double dash, even /? and --overwrite are
// files. Repeating an option with the same value is accepted, while a different value is a
// contradiction. That message spells both in the long joined form, whatever was typed: -C out
// followed by --output-dir=other is reported as '--output-dir=other' contradicts
// '--output-dir=out'. An option that needs a value takes the next argument even if it starts with
// a dash, as --output-dir -x shows.
INSTANTIATE_TEST_SUITE_P(
    CliArguments, ParseArgumentsTest,
    ::testing::Values(
        ParseCase{"ExtractAFile", {"extract", "game.obb"}, Extract("game.obb")},
        ParseCase{"BuildAFile", {"build", "DATA_ANDROID.WAD"}, Build("DATA_ANDROID.WAD")},
        ParseCase{"OverwriteAnswersYes", {"extract", "--overwrite", "a"}, Extract("a", {Yes, {}})},
        ParseCase{"NoOverwriteAnswersNo", {"build", "a", "--no-overwrite"}, Build("a", {No, {}})},
        ParseCase{"EditionFull", {"build", "--edition=full", "a"}, Build("a", {{}, Yes})},
        ParseCase{"EditionFree", {"build", "--edition=free", "a"}, Build("a", {{}, No})},
        ParseCase{"EditionKeep", {"build", "--edition", "keep", "a"}, Build("a", {{}, Cancel})},
        ParseCase{"BothQuestions",
                  {"build", "--overwrite", "--edition=free", "a"},
                  Build("a", {Yes, No})},
        ParseCase{"RepeatingAnAnswerIsHarmless",
                  {"extract", "--overwrite", "--overwrite", "a"},
                  Extract("a", {Yes, {}})},
        ParseCase{
            "DoubleDashEndsOptions", {"extract", "--", "--overwrite"}, Extract("--overwrite")},
        ParseCase{"ALoneDashIsAFile", {"extract", "-"}, Extract("-")},
        ParseCase{"Help", {"--help"}, HelpRequest{}}, ParseCase{"ShortHelp", {"-h"}, HelpRequest{}},
        ParseCase{"HelpAfterACommand", {"build", "--help"}, HelpRequest{}},
        ParseCase{"WindowsHelp", {"/?"}, HelpRequest{}},
        ParseCase{"WindowsHelpAfterACommand", {"extract", "/?"}, HelpRequest{}},
        ParseCase{"WindowsHelpAfterDoubleDashIsAFile", {"extract", "--", "/?"}, Extract("/?")},
        ParseCase{"Version", {"--version"}, VersionRequest{}},
        ParseCase{"NoArguments", {}, Usage("no command given")},
        ParseCase{"UnknownCommand", {"unpack", "a"}, Usage("unknown command 'unpack'")},
        ParseCase{"OptionBeforeTheCommand",
                  {"--overwrite", "extract", "a"},
                  Usage("a command must come first: extract, build or check")},
        ParseCase{"EditionBeforeTheCommand",
                  {"--edition=free", "build", "a"},
                  Usage("a command must come first: extract, build or check")},
        ParseCase{"UnknownOptionAlone", {"--bogus"}, Usage("unknown option '--bogus'")},
        ParseCase{"UnknownShortOptionBeforeTheCommand",
                  {"-f", "extract", "a"},
                  Usage("unknown option '-f'")},
        ParseCase{"UnknownOption", {"extract", "--force", "a"}, Usage("unknown option '--force'")},
        ParseCase{"ExtractTakesNoEdition",
                  {"extract", "--edition=full", "a"},
                  Usage("extract does not take --edition")},
        ParseCase{"BadEditionValue",
                  {"build", "--edition=promo", "a"},
                  Usage("--edition takes full, free or keep, not 'promo'")},
        ParseCase{"EmptyEditionValue",
                  {"build", "--edition=", "a"},
                  Usage("--edition takes full, free or keep, not ''")},
        ParseCase{"EditionWithoutValue",
                  {"build", "a", "--edition"},
                  Usage("--edition needs a value: full, free or keep")},
        ParseCase{"ContradictingOverwrite",
                  {"extract", "--overwrite", "--no-overwrite", "a"},
                  Usage("'--no-overwrite' contradicts '--overwrite'")},
        ParseCase{"ContradictingEdition",
                  {"build", "--edition=full", "--edition", "free", "a"},
                  Usage("'--edition=free' contradicts '--edition=full'")},
        ParseCase{"NoFile", {"build", "--overwrite"}, Usage("no FILE given")},
        ParseCase{"SeveralFilesInTheirOrder",
                  {"extract", "b.obb", "--overwrite", "a.obb", "b.obb"},
                  With(Extract("b.obb", {Yes, {}}),
                       [](CommandRequest& r) {
                           // Extract() takes one file, so the list is replaced whole. The files
                           // keep their order and the repeated b.obb stays, although an option
                           // stands between them.
                           r.files = {"b.obb", "a.obb", "b.obb"};
                       })},
        ParseCase{"CheckSeveralFiles", {"check", "a.obb", "b.wad"}, Check({"a.obb", "b.wad"})},
        ParseCase{"EmptyFile", {"extract", ""}, Usage("a FILE given is empty")},
        ParseCase{"EmptyFileAmongOthers", {"build", "a", "", "b"}, Usage("a FILE given is empty")},
        ParseCase{"Quiet",
                  {"extract", "-q", "a"},
                  With(Extract("a"), [](CommandRequest& r) { r.quiet = true; })},
        ParseCase{"QuietCheck",
                  {"check", "a", "--quiet"},
                  With(Check({"a"}), [](CommandRequest& r) { r.quiet = true; })},
        ParseCase{"QuietBeforeTheCommand",
                  {"-q", "build", "a"},
                  Usage("a command must come first: extract, build or check")},
        ParseCase{"ShortOptionsAreNotGrouped",
                  {"build", "-qC", "out", "a"},
                  Usage("unknown option '-qC'")},
        // The folder for the outputs, in the four ways that getopt reads an option's value.
        ParseCase{"OutputDirShort",
                  {"extract", "-C", "out", "a"},
                  With(Extract("a"), [](CommandRequest& r) { r.outputDir = "out"; })},
        ParseCase{"OutputDirShortJoined",
                  {"build", "-Cout/sub", "a"},
                  With(Build("a"), [](CommandRequest& r) { r.outputDir = "out/sub"; })},
        ParseCase{"OutputDirLong",
                  {"check", "--output-dir=out", "a"},
                  With(Check({"a"}), [](CommandRequest& r) { r.outputDir = "out"; })},
        ParseCase{"OutputDirLongApart",
                  {"extract", "--output-dir", "-x", "a"},
                  With(Extract("a"), [](CommandRequest& r) { r.outputDir = "-x"; })},
        ParseCase{"OutputDirRepeated",
                  {"extract", "-C", "out", "--output-dir=out", "a"},
                  With(Extract("a"), [](CommandRequest& r) { r.outputDir = "out"; })},
        ParseCase{"OutputDirTwoWays",
                  {"extract", "-C", "out", "--output-dir=other", "a"},
                  Usage("'--output-dir=other' contradicts '--output-dir=out'")},
        ParseCase{"OutputDirEmpty", {"extract", "-C", "", "a"}, Usage("-C takes a folder, not ''")},
        ParseCase{"OutputDirEmptyLong",
                  {"build", "--output-dir=", "a"},
                  Usage("--output-dir takes a folder, not ''")},
        ParseCase{
            "OutputDirWithoutValue", {"build", "a", "-C"}, Usage("-C needs a value: a folder")},
        ParseCase{"OutputDirBeforeTheCommand",
                  {"-C", "out", "extract", "a"},
                  Usage("a command must come first: extract, build or check")},
        ParseCase{"VersionCodeWithoutValue",
                  {"build", "a", "--version-code"},
                  Usage("--version-code needs a value: Android's version code, a whole number from "
                        "1 to 2147483647")},
        ParseCase{"PackageWithoutValue",
                  {"check", "a", "--package"},
                  Usage("--package needs a value: an Android package id (two or more parts joined "
                        "by dots, each a letter followed by letters, digits or _)")},
        ParseCase{"ExtractTakesNoVersionCode",
                  {"extract", "--version-code=5", "a"},
                  Usage("extract does not take --version-code")},
        ParseCase{"ExtractTakesNoPackage",
                  {"extract", "--package", "a.b", "a"},
                  Usage("extract does not take --package")},
        ParseCase{"CheckTakesNoOverwrite",
                  {"check", "--no-overwrite", "a"},
                  Usage("check does not take --no-overwrite")},
        ParseCase{"CheckTakesNoEdition",
                  {"check", "--edition=full", "a"},
                  Usage("check does not take --edition")},
        ParseCase{"VerifyExtraction",
                  {"extract", "--verify", "a"},
                  With(Extract("a"), [](CommandRequest& r) { r.verify = true; })},
        ParseCase{"VerifyBuild",
                  {"build", "a", "--verify", "--verify"},
                  With(Build("a"), [](CommandRequest& r) { r.verify = true; })},
        ParseCase{"CheckTakesNoVerify",
                  {"check", "--verify", "a"},
                  Usage("check does not take --verify")}),
    kuzo::test::RowName());

// One row of the second table, run once for build and once for check, which must treat it alike.
struct NamingCase {
    const char* name;
    // Just the naming options; the test puts the command before them and the file after them.
    std::vector<std::string> options;
    // The number expected, or nullopt if the option is not given. Rows with an error do not
    // compare it.
    std::optional<std::uint32_t> versionCode;
    // Empty if no package is given; like the version code, it is not compared in rows with an
    // error.
    std::string packageId;
    std::string error; // empty: the options are taken
};
void PrintTo(const NamingCase& c, std::ostream* os) {
    *os << c.name;
}

// A fixture of its own, since each table has its own row type and gtest ties the parameter type to
// the fixture.
class ObbNamingArguments : public ::testing::TestWithParam<NamingCase> {};

// What a build and a check take to name an obb, and what a bad value says: the option and the rule.
TEST_P(ObbNamingArguments, TakeAndroidsRules) {
    const NamingCase& c = GetParam();
    // Both commands run in one test, so each check below adds the command to its message to tell
    // which of them failed.
    for (const char* command : {"build", "check"}) {
        // For the row Both, the build round gives: build, --package, a.b_2, --version-code=9,
        // DATA_ANDROID.WAD.
        std::vector<std::string> args{command};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("DATA_ANDROID.WAD");
        const Request request = ParseArguments(args);
        // A row with an error has no request to look into. The check does not stop the test, so a
        // failure for build still lets check run.
        if (!c.error.empty()) {
            // The error is wrapped in a Request so that both sides have the same type; a command
            // request returned by mistake then fails the comparison and is printed.
            EXPECT_EQ(request, Request(Usage(c.error))) << command;
            continue;
        }
        // Gives nullptr if the result is not a command request. The pointer leads into request, so
        // it is good only within this round of the loop.
        const auto* taken = std::get_if<CommandRequest>(&request);
        // Must stop the test, unlike the other checks, because the next lines follow the pointer.
        ASSERT_NE(taken, nullptr) << command;
        EXPECT_EQ(taken->versionCode, c.versionCode) << command;
        EXPECT_EQ(taken->packageId, c.packageId) << command;
    }
}

// The middle part of the expected messages: for 0 the whole text is "--version-code takes ", this
// rule, then ", not '0'". The upper limit is 2 to the power of 31, less 1.
const std::string VersionRule = "Android's version code, a whole number from 1 to 2147483647";
// Used in the same way for --package. The row VersionCodeWithoutValue and the row
// PackageWithoutValue above spell these two rules out, so a change of wording touches both tables.
const std::string PackageRule = "an Android package id (two or more parts joined by dots, each a "
                                "letter followed by letters, digits or _)";

// The rows stand on both sides of each limit. 2147483647 is taken and 2147483648 refused, as is 0.
// Version codes are compared as numbers: 007 reads as 7, and 7 followed by 07 is a harmless
// repeat, while 7 followed by 8 is a contradiction. For packages, a.b_2 shows that a later part
// may hold digits and an underscore; tarnwhistle fails for want of a second part, com.1x for a
// part that starts with a digit, and ../x.y for parts that are not names. Values in error messages
// appear as typed.
INSTANTIATE_TEST_SUITE_P(
    CliArguments, ObbNamingArguments,
    ::testing::Values(
        NamingCase{"Neither", {}, std::nullopt, "", ""},
        NamingCase{"VersionCode", {"--version-code=123"}, 123u, "", ""},
        NamingCase{"VersionCodeApart", {"--version-code", "2147483647"}, 2147483647u, "", ""},
        NamingCase{"VersionCodeWithLeadingZeros", {"--version-code=007"}, 7u, "", ""},
        NamingCase{"Package",
                   {"--package=com.example.tarnwhistle"},
                   std::nullopt,
                   "com.example.tarnwhistle",
                   ""},
        NamingCase{"Both", {"--package", "a.b_2", "--version-code=9"}, 9u, "a.b_2", ""},
        NamingCase{"SameVersionCodeTwice", {"--version-code=7", "--version-code=07"}, 7u, "", ""},
        NamingCase{"VersionCodeZero",
                   {"--version-code=0"},
                   std::nullopt,
                   "",
                   "--version-code takes " + VersionRule + ", not '0'"},
        NamingCase{"VersionCodeOver31Bits",
                   {"--version-code=2147483648"},
                   std::nullopt,
                   "",
                   "--version-code takes " + VersionRule + ", not '2147483648'"},
        NamingCase{"VersionCodeNotANumber",
                   {"--version-code", "1.2"},
                   std::nullopt,
                   "",
                   "--version-code takes " + VersionRule + ", not '1.2'"},
        NamingCase{"VersionCodeEmpty",
                   {"--version-code="},
                   std::nullopt,
                   "",
                   "--version-code takes " + VersionRule + ", not ''"},
        NamingCase{"VersionCodeTwoWays",
                   {"--version-code=7", "--version-code=8"},
                   std::nullopt,
                   "",
                   "'--version-code=8' contradicts '--version-code=7'"},
        NamingCase{"PackageOfOneSegment",
                   {"--package=tarnwhistle"},
                   std::nullopt,
                   "",
                   "--package takes " + PackageRule + ", not 'tarnwhistle'"},
        NamingCase{"PackageWithAPath",
                   {"--package", "../x.y"},
                   std::nullopt,
                   "",
                   "--package takes " + PackageRule + ", not '../x.y'"},
        NamingCase{"PackageSegmentWithADigitFirst",
                   {"--package=com.1x"},
                   std::nullopt,
                   "",
                   "--package takes " + PackageRule + ", not 'com.1x'"},
        NamingCase{"PackageTwoWays",
                   {"--package=a.b", "--package=a.c"},
                   std::nullopt,
                   "",
                   "'--package=a.c' contradicts '--package=a.b'"}),
    kuzo::test::RowName());

} // namespace
} // namespace kuzo::cli
