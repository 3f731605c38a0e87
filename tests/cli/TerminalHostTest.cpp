/*
 * Checks how a TerminalHost turns a conversion's questions, log lines and progress into text on
 * two streams, and how it finds an answer. The host runs over string streams, so a test calls it
 * as a conversion would and then compares what was written. The log goes to standard output and
 * messages go to standard error, while a late failure appears on both. Tables of rows cover the
 * questions and the two log modes; the progress line that is redrawn in place has a fixture of its
 * own, with a clock that makes its rates predictable.
 */
#include "cli/TerminalHost.h"

#include "convert/EditionStep.h"
#include "convert/FailureReport.h"
#include "convert/OverwriteQuestion.h"
#include "core/Sizes.h"
#include "tests/support/Expectations.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sstream>

namespace kuzo::cli {
namespace {

// The overwrite question as the conversions ask it: No is the default of the extraction, Yes of
// the build.
Message OverwriteQuestion(DefaultButton defaultButton) {
    // The text has the \r\n line ends of a message box; the host is expected to write them as
    // plain \n.
    return {"DATA_ANDROID.WAD\r\n\r\nFile already exist, overwrite?",
            Buttons::YesNo,
            Icon::Question,
            defaultButton,
            OverwriteTitle,
            MessageKind::OverwriteQuestion};
}
// The default counts when a user at a terminal presses Enter. Without a terminal, or at the end of
// input, the answer is No for both questions.
const Message ExtractionOverwrite = OverwriteQuestion(DefaultButton::Second);
const Message BuildOverwrite = OverwriteQuestion(DefaultButton::First);

// A host over string streams; `typed` is what stands on standard input.
struct Terminal {
    // `isTerminal` speaks of standard input: it decides whether a question may wait for a typed
    // reply. The answers stand for the command's options, the overwrite answer first and the
    // edition answer second.
    Terminal(bool isTerminal, std::string typed, PresetAnswers answers = {},
             LogShown shown = LogShown::Everything)
        : in(std::move(typed)), host({in, isTerminal, out, err}, answers, shown) {}

    // The streams are declared before the host because members are made in this order and
    // destroyed in reverse: the host writes to them and must not outlive them.
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    TerminalHost host;
};

struct QuestionCase {
    const char* name;
    Message question;
    // A preset answer wins over both the terminal and the typed text. For the edition, Yes stands
    // for full, No for free and Cancel for keep.
    PresetAnswers answers;
    bool isTerminal;
    std::string typed;
    Answer expected;
    // Only the end is compared, so a row need not repeat the whole question; the title at the
    // start is checked for each question that is shown.
    std::string errTail; // how standard error ends; empty: nothing is shown at all
};
void PrintTo(const QuestionCase& c, std::ostream* os) {
    *os << c.name;
}

class QuestionTest : public ::testing::TestWithParam<QuestionCase> {};

// Standard output has to stay empty even when a question is asked, so that a redirected log holds
// no prompts.
TEST_P(QuestionTest, TakesTheAnswer) {
    const QuestionCase& c = GetParam();
    Terminal terminal(c.isTerminal, c.typed, c.answers);
    EXPECT_EQ(terminal.host.ShowMessage(c.question), c.expected);
    const std::string err = terminal.err.str();
    // An empty tail is a claim of its own: a preset answer settles the question without a word. It
    // cannot be used to mean that the text does not matter.
    if (c.errTail.empty()) {
        EXPECT_EQ(err, "");
    } else {
        EXPECT_TRUE(err.starts_with(c.question.title + "\n")) << err;
        EXPECT_TRUE(err.ends_with(c.errTail)) << err;
    }
    EXPECT_EQ(terminal.out.str(), "");
}

// Both notes name the options that would have answered, so a script's log tells how to avoid the
// stop. The answer is the one that changes nothing: No for overwriting, Cancel for the edition.
const std::string OverwriteNote = "kuzo-cli: standard input is not a terminal, so the answer is No "
                                  "(--overwrite or --no-overwrite answers this question)\n";
const std::string EditionNote = "kuzo-cli: standard input is not a terminal, so the answer is "
                                "Cancel (--edition=full|free|keep answers this question)\n";
const std::string AskYesNo = "Please answer y (yes) or n (no).\n";

// The rows follow the order in which an answer is sought: preset, then terminal, then typed line.
// A reply is trimmed and its case ignored, so " \r\n" counts as Enter and "YES" as yes. In
// CancelIsNoAnswerToTheOverwriteQuestion, "c" is no choice of a yes-or-no question, so the prompt
// comes again; the input then ends, and the answer is No although Enter would have meant Yes. The
// line break before that last note closes the prompt's line.
INSTANTIATE_TEST_SUITE_P(
    CliTerminalHost, QuestionTest,
    ::testing::Values(
        QuestionCase{
            "OverwriteOption", ExtractionOverwrite, {Answer::Yes, {}}, false, "", Answer::Yes, ""},
        QuestionCase{"NoOverwriteOptionWinsOverTheTerminal",
                     BuildOverwrite,
                     {Answer::No, {}},
                     true,
                     "y\n",
                     Answer::No,
                     ""},
        QuestionCase{
            "EditionFull", EditionQuestion(), {{}, Answer::Yes}, false, "", Answer::Yes, ""},
        QuestionCase{"EditionFree", EditionQuestion(), {{}, Answer::No}, false, "", Answer::No, ""},
        QuestionCase{
            "EditionKeep", EditionQuestion(), {{}, Answer::Cancel}, false, "", Answer::Cancel, ""},
        QuestionCase{"OverwriteOptionLeavesTheEditionOpen",
                     EditionQuestion(),
                     {Answer::Yes, {}},
                     false,
                     "",
                     Answer::Cancel,
                     EditionNote},
        QuestionCase{"NoTerminalKeepsTheFileDespiteDefaultYes",
                     BuildOverwrite,
                     {},
                     false,
                     "y\n",
                     Answer::No,
                     OverwriteNote},
        QuestionCase{"NoTerminalKeepsTheEditionNonStandard",
                     EditionQuestion(),
                     {},
                     false,
                     "",
                     Answer::Cancel,
                     EditionNote},
        QuestionCase{"EnterTakesNoInTheExtraction",
                     ExtractionOverwrite,
                     {},
                     true,
                     "\n",
                     Answer::No,
                     "File already exist, overwrite?\n[y/N] "},
        QuestionCase{
            "EnterTakesYesInTheBuild", BuildOverwrite, {}, true, "\n", Answer::Yes, "[Y/n] "},
        QuestionCase{"EnterTakesYesForTheEdition",
                     EditionQuestion(),
                     {},
                     true,
                     " \r\n",
                     Answer::Yes,
                     "[cancel]\n[Y/n/c] "},
        QuestionCase{
            "WordInCapitals", ExtractionOverwrite, {}, true, "YES\n", Answer::Yes, "[y/N] "},
        QuestionCase{
            "LetterWithSpaces", EditionQuestion(), {}, true, " n \n", Answer::No, "[Y/n/c] "},
        QuestionCase{"CancelForTheEdition",
                     EditionQuestion(),
                     {},
                     true,
                     "cancel\n",
                     Answer::Cancel,
                     "[Y/n/c] "},
        QuestionCase{"UnclearReplyAsksAgain",
                     ExtractionOverwrite,
                     {},
                     true,
                     "maybe\ny\n",
                     Answer::Yes,
                     "[y/N] " + AskYesNo + "[y/N] "},
        QuestionCase{"CancelIsNoAnswerToTheOverwriteQuestion",
                     BuildOverwrite,
                     {},
                     true,
                     "c\n",
                     Answer::No,
                     "[Y/n] " + AskYesNo +
                         "[Y/n] \nkuzo-cli: no answer was given, so the answer is No\n"},
        QuestionCase{"EndOfInputKeepsTheEditionNonStandard",
                     EditionQuestion(),
                     {},
                     true,
                     "",
                     Answer::Cancel,
                     "[Y/n/c] \nkuzo-cli: no answer was given, so the answer is Cancel\n"}),
    kuzo::test::RowName());

// The table compares just the start and the end; here the whole text is fixed, including the blank
// line kept from the message and the absence of a [y/N] prompt when nobody can reply.
TEST(CliTerminalHost, ShowsAnUnansweredQuestionWholeOnStandardError) {
    Terminal terminal(false, "");
    terminal.host.ShowMessage(ExtractionOverwrite);
    EXPECT_EQ(terminal.err.str(),
              "Overwrite\nDATA_ANDROID.WAD\n\nFile already exist, overwrite?\n" + OverwriteNote);
}

// ClearLog and SetBusy have no visible effect here: the expected text holds nothing but the two
// log lines.
TEST(CliTerminalHost, LogLinesGoToStandardOutputOneLineEach) {
    Terminal terminal(true, "");
    terminal.host.ClearLog();
    terminal.host.SetBusy(true);
    // A name read from a file may hold control characters. Written raw, the escape could steer the
    // terminal and the line break could pass for a second log line, so each is shown as a visible
    // symbol instead.
    terminal.host.LogLine("FName from file: A\x1B[0m\r\nB");
    terminal.host.SetBusy(false);
    terminal.host.LogLine("End");
    // The symbols are U+241B, U+240D and U+240A in UTF-8, which is 0x2400 plus the control code.
    // The literal is split before "B" because a hex escape takes in every hex digit after it, and
    // \x8AB would be read as one escape.
    EXPECT_EQ(terminal.out.str(), "FName from file: A\xE2\x90\x9B[0m\xE2\x90\x8D\xE2\x90\x8A"
                                  "B\nEnd\n");
    EXPECT_EQ(terminal.err.str(), "");
}

// Each kind of line, in each mode: which stream shows it, and when.
struct ShownCase {
    const char* name;
    LogShown shown;
    std::string out; // standard output after the lines, then after ShowLastLine
    std::string err;
};
void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.name;
}

class LogShownTest : public ::testing::TestWithParam<ShownCase> {};

// One fixed run of calls serves both modes, so the rows differ in nothing but what is shown. Its
// numbers agree as in a real copy: 5 of 15 bytes done leaves 10, 10 leaves 5, and the end of the
// copy has no line of its own.
TEST_P(LogShownTest, ShowsTheLinesOfItsMode) {
    const ShownCase& c = GetParam();
    Terminal terminal(false, "", {}, c.shown);
    terminal.host.LogLine("Leading: 1");
    terminal.host.LogWarning("Warning: unexpected value at end of header");
    terminal.host.LogLine("Data len: 9");
    // Off a terminal the copy's progress is its lines alone.
    terminal.host.ReportProgress(5, 15);
    terminal.host.LogProgress("10 Bytes left to copy");
    // Comes in the middle of the copy on purpose: it must show on both streams, in either mode,
    // and keep its place among the log lines.
    terminal.host.LogLateFailure("cannot remove '.kuzo-1.old': Permission denied");
    terminal.host.LogLine("Copy done");
    terminal.host.ReportProgress(10, 15);
    terminal.host.LogProgress("5 Bytes left to copy");
    terminal.host.ReportProgress(15, 15);
    terminal.host.LogLine("End");
    // In the quiet mode this brings out "End", which LogLine had held back. With everything shown,
    // "End" is already there and must not appear twice.
    terminal.host.ShowLastLine();
    EXPECT_EQ(terminal.out.str(), c.out);
    EXPECT_EQ(terminal.err.str(), c.err);
}

// Standard error has the program's name in front; the log has the same words without it.
const std::string LateFailureNote = "kuzo-cli: cannot remove '.kuzo-1.old': Permission denied\n";

INSTANTIATE_TEST_SUITE_P(
    CliTerminalHost, LogShownTest,
    ::testing::Values(ShownCase{"Everything", LogShown::Everything,
                                "Leading: 1\n"
                                "Warning: unexpected value at end of header\n"
                                "Data len: 9\n"
                                "10 Bytes left to copy\n"
                                "cannot remove '.kuzo-1.old': Permission denied\n"
                                "Copy done\n"
                                "5 Bytes left to copy\n"
                                "End\n",
                                LateFailureNote},
                      ShownCase{"OnlyWhatNeedsTheUser", LogShown::OnlyWhatNeedsTheUser,
                                "Warning: unexpected value at end of header\n"
                                "cannot remove '.kuzo-1.old': Permission denied\n"
                                "End\n",
                                LateFailureNote}),
    kuzo::test::RowName());

// The last line is shown once, and not at all when a warning came after it: the warning was then
// the log's last word.
TEST(CliTerminalHost, QuietShowsALeftOutLastLineOnce) {
    Terminal terminal(false, "", {}, LogShown::OnlyWhatNeedsTheUser);
    terminal.host.LogLine("Unexpected header. Exiting...");
    terminal.host.ShowLastLine();
    terminal.host.ShowLastLine();
    // Held back like the first line, but never shown: the warning is written at once and takes its
    // place as the last word.
    terminal.host.LogLine("Non WAD");
    terminal.host.LogWarning("DO NOT USE IN GAME!");
    terminal.host.ShowLastLine();
    EXPECT_EQ(terminal.out.str(), "Unexpected header. Exiting...\nDO NOT USE IN GAME!\n");
}

TEST(CliTerminalHost, TheFailureReportGoesToStandardError) {
    // A reply stands ready in the input so that the last check can prove that it was left alone.
    Terminal terminal(true, "y\n");
    const Message report{"Error #21 on Kuzo\r\ncannot open '/w/DATA\x1B.WAD' for writing: Is a "
                         "directory",
                         Buttons::Ok,
                         Icon::Error,
                         DefaultButton::First,
                         FailureTitle,
                         MessageKind::FailureReport};
    EXPECT_EQ(terminal.host.ShowMessage(report), Answer::Ok);
    EXPECT_EQ(terminal.err.str(), "Something went wrong!\nError #21 on Kuzo\ncannot open "
                                  "'/w/DATA\xE2\x90\x9B.WAD' for writing: Is a directory\n");
    EXPECT_EQ(terminal.out.str(), "");
    // Position 0 means that no character was taken; a stream that had failed would give -1.
    EXPECT_EQ(terminal.in.tellg(), 0) << "a notice reads no answer";
}

// A question is told by its kind, not by its title: a retitled overwrite question still takes the
// --overwrite answer.
TEST(CliTerminalHost, TheKindOfTheQuestionChoosesThePresetAnswer) {
    Message question = ExtractionOverwrite;
    question.title = "Replace?";
    // The second preset differs from the first, so choosing the edition's answer by mistake would
    // return Cancel and fail the test.
    Terminal terminal(false, "", {Answer::Yes, Answer::Cancel});
    EXPECT_EQ(terminal.host.ShowMessage(question), Answer::Yes);
    EXPECT_EQ(terminal.err.str(), "");
}

// The message also leaves out its kind, the last member, and so relies on that member's default.
TEST(CliTerminalHost, ANoticeWithoutTitleShowsTheProgramsTitle) {
    Terminal terminal(true, "");
    const Message notice{"Hello", Buttons::Ok, Icon::None, DefaultButton::First, ""};
    EXPECT_EQ(terminal.host.ShowMessage(notice), Answer::Ok);
    EXPECT_EQ(terminal.err.str(), "Kuzo\nHello\n");
}

// Standard output on a terminal, with a clock that moves on a second each time it is read.
struct ProgressTerminal {
    // Here standard input is no terminal but standard output is one, and the latter alone calls
    // for the line in place. The clock captures `this`, so the object must stay where it was made.
    explicit ProgressTerminal(LogShown shown = LogShown::Everything)
        : host({in, false, out, err, {}, true, [this] { return now += std::chrono::seconds(1); }},
               {}, shown) {}

    // The calls of a copy of four chunks of 10 MiB, as the engine makes them.
    void Copy() {
        for (std::uint64_t chunk = 1; chunk <= 4; ++chunk) {
            host.ReportProgress(chunk * 10 * MiB, 40 * MiB);
            // The last chunk leaves nothing to copy, so it has no such line; the first one says
            // 31457280 Bytes. On a terminal none of these lines is expected in the output, as the
            // line in place stands for them.
            if (chunk < 4) {
                host.LogProgress(std::to_string((4 - chunk) * 10 * MiB) + " Bytes left to copy");
            }
        }
    }

    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    // Declared before the host, whose clock changes it, so that it has its starting value before
    // the host could read it.
    std::chrono::steady_clock::time_point now{};
    TerminalHost host;
};

// 45 is the width of the longest line drawn, " 50%  20.0 of 40.0 MiB  10.0 MiB/s  0:02 left". The
// spaces cover it, and the second \r returns to the left edge.
const std::string Erased = "\r" + std::string(45, ' ') + "\r";

// One line drawn again in place, with the rate and the time left once there is a rate, and
// erased when the copy is done, so that the next line of the log starts at the left edge.
TEST(CliTerminalHost, OnATerminalShowsTheCopyAsOneLineInPlace) {
    ProgressTerminal terminal;
    terminal.host.LogLine("WAD header detected");
    terminal.Copy();
    terminal.host.LogLine("Batch files are created");
    // One report gives no rate yet. The second comes 10 MiB and one second later: 10.0 MiB/s, and
    // the 20 MiB left take 0:02. This needs a single clock reading for each report; two would make
    // it 5.0 MiB/s. The fourth report completes the copy and erases the line without drawing 100%.
    EXPECT_EQ(terminal.out.str(), "WAD header detected\n"
                                  "\r 25%  10.0 of 40.0 MiB"
                                  "\r 50%  20.0 of 40.0 MiB  10.0 MiB/s  0:02 left"
                                  "\r 75%  30.0 of 40.0 MiB  10.0 MiB/s  0:01 left" +
                                      Erased + "Batch files are created\n");
    EXPECT_EQ(terminal.err.str(), "");
}

// A box (the failure report), or a stop that ends the copy, finds the line erased first.
TEST(CliTerminalHost, TheProgressLineIsErasedBeforeABoxAndAtAStop) {
    ProgressTerminal terminal;
    terminal.host.ReportProgress(10 * MiB, 40 * MiB);
    terminal.host.ReportProgress(20 * MiB, 40 * MiB);
    // Taken before the message, so that the check below shows exactly what the message added to
    // standard output: the erasure and nothing else.
    const std::string drawn = terminal.out.str();
    terminal.host.ShowMessage({"Error #5 on Kuzo\r\ncannot write 'x': Input/output error",
                               Buttons::Ok, Icon::Error, DefaultButton::First, FailureTitle,
                               MessageKind::FailureReport});
    EXPECT_EQ(terminal.out.str(), drawn + Erased);
    EXPECT_TRUE(terminal.err.str().starts_with("Something went wrong!\n")) << terminal.err.str();

    // After a single report the line has no rate and is 22 columns wide, so 22 spaces erase it.
    // The second EndProgress finds no line and must write nothing.
    ProgressTerminal stopped;
    stopped.host.ReportProgress(10 * MiB, 40 * MiB);
    stopped.host.EndProgress();
    stopped.host.EndProgress();
    EXPECT_EQ(stopped.out.str(), "\r 25%  10.0 of 40.0 MiB\r" + std::string(22, ' ') + "\r");
}

// The quiet mode wins over the terminal: neither the line nor the characters that would erase it
// may reach the output.
TEST(CliTerminalHost, QuietShowsNoProgressOnATerminal) {
    ProgressTerminal terminal(LogShown::OnlyWhatNeedsTheUser);
    terminal.Copy();
    terminal.host.LogLine("End");
    terminal.host.ShowLastLine();
    EXPECT_EQ(terminal.out.str(), "End\n");
}

} // namespace
} // namespace kuzo::cli
