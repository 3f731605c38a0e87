#include "cli/CommandLine.h"

#include "tests/support/Expectations.h"

#include <gtest/gtest.h>
#include <ostream>

namespace kuzo::cli {

// Readable failures: the request as a user would spell it.
void PrintTo(const ConvertRequest& r, std::ostream* os) {
    const auto answer = [](const std::optional<Answer>& a) {
        return a ? std::to_string(static_cast<int>(*a)) : std::string("none");
    };
    *os << (r.mode == ObbToWadMode ? "extract" : "build")
        << " overwrite=" << answer(r.answers.overwrite) << " edition=" << answer(r.answers.edition)
        << " file='" << r.file << "'";
}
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

struct ParseCase {
    const char* name;
    std::vector<std::string> args;
    Request expected;
};
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

ConvertRequest Extract(std::string file, PresetAnswers answers = {}) {
    return {ObbToWadMode, answers, std::move(file)};
}
ConvertRequest Build(std::string file, PresetAnswers answers = {}) {
    return {WadToObbMode, answers, std::move(file)};
}
UsageError Usage(std::string message) {
    return {std::move(message)};
}

class ParseArgumentsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseArgumentsTest, ReadsTheRequest) {
    EXPECT_EQ(ParseArguments(GetParam().args), GetParam().expected);
}

const Answer Yes = Answer::Yes;
const Answer No = Answer::No;
const Answer Cancel = Answer::Cancel;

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
        ParseCase{"TwoFiles",
                  {"extract", "a.obb", "b.obb"},
                  Usage("more than one FILE given: 'a.obb' and 'b.obb'")},
        ParseCase{"EmptyFile", {"extract", ""}, Usage("the FILE given is empty")}),
    kuzo::test::RowName());

} // namespace
} // namespace kuzo::cli
