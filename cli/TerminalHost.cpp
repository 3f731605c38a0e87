#include "cli/TerminalHost.h"

#include "KuzoSettings.h"
#include "cli/OptionTable.h"
#include "cli/ProgressLine.h"
#include "cli/TerminalText.h"
#include "core/Text.h"

#include <algorithm>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

namespace kuzo::cli {

namespace {

// The questions that options answer, by the answer that they set.
struct QuestionOption {
    MessageKind kind;
    std::optional<Answer> PresetAnswers::*answer;
};

constexpr QuestionOption QuestionOptions[] = {
    {MessageKind::OverwriteQuestion, &PresetAnswers::overwrite},
    {MessageKind::EditionQuestion, &PresetAnswers::edition},
};

const QuestionOption* OptionFor(MessageKind kind) {
    const auto* found = std::find_if(std::begin(QuestionOptions), std::end(QuestionOptions),
                                     [&](const QuestionOption& q) { return kind == q.kind; });
    // Null for a question that no option answers; ShowMessage then leaves out its hint.
    return found == std::end(QuestionOptions) ? nullptr : found;
}

// "--overwrite or --no-overwrite": the options that answer the question.
std::string OptionsAnswering(MessageKind kind) {
    std::vector<std::string> spelled;
    for (const Option& option : Options()) {
        if (option.answers == kind) {
            spelled.push_back(LongSpelling(option));
        }
    }
    return OneOf(spelled);
}

std::vector<Answer> Offered(Buttons buttons) {
    if (buttons == Buttons::YesNoCancel) {
        return {Answer::Yes, Answer::No, Answer::Cancel};
    }
    return {Answer::Yes, Answer::No};
}

// The buttons stand in the order Yes, No, Cancel.
Answer DefaultAnswer(const Message& message) {
    return message.defaultButton == DefaultButton::First ? Answer::Yes : Answer::No;
}

// The word of a button that a question offers: Yes, No or Cancel.
std::string WordFor(Answer answer) {
    switch (answer) {
    case Answer::Yes:
        return "yes";
    case Answer::No:
        return "no";
    default:
        return "cancel";
    }
}

std::string KeyFor(Answer answer) {
    // One letter is enough only while the words begin differently, as y, n and c do; ReadReply
    // takes the first match.
    return WordFor(answer).substr(0, 1);
}

// "No", as the note names the answer taken.
std::string NameOf(Answer answer) {
    const std::string word = WordFor(answer);
    return ToUpperAscii(word.substr(0, 1)) + word.substr(1);
}

// "[y/N] ": each answer by its first letter, the one that Enter takes in capitals.
std::string Prompt(const std::vector<Answer>& offered, Answer byDefault) {
    std::string keys;
    for (const Answer answer : offered) {
        if (!keys.empty()) {
            keys += '/';
        }
        // With all three offered and No as the default, the prompt is "[y/N/c] ".
        keys += answer == byDefault ? ToUpperAscii(KeyFor(answer)) : KeyFor(answer);
    }
    return "[" + keys + "] ";
}

// "y (yes), n (no) or c (cancel)"
std::string Choices(const std::vector<Answer>& offered) {
    std::string text;
    for (std::size_t i = 0; i < offered.size(); ++i) {
        if (i > 0) {
            text += i + 1 == offered.size() ? " or " : ", ";
        }
        text += KeyFor(offered[i]) + " (" + WordFor(offered[i]) + ")";
    }
    return text;
}

// A reply is an answer's word or its first letter, in any letter case; an empty one is Enter.
std::optional<Answer> ReadReply(std::string_view reply, const std::vector<Answer>& offered,
                                Answer byDefault) {
    // The carriage return counts as blank because getline leaves it on a line that ends in CR LF.
    const std::size_t first = reply.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return byDefault;
    }
    // For "  Yes " the first letter is at 2 and the last at 4, so 4 + 1 - 2 = 3 characters are
    // kept and compared as "YES".
    const std::string word =
        ToUpperAscii(reply.substr(first, reply.find_last_not_of(" \t\r") + 1 - first));
    for (const Answer answer : offered) {
        if (word == ToUpperAscii(WordFor(answer)) || word == ToUpperAscii(KeyFor(answer))) {
            return answer;
        }
    }
    // Also the result for an answer that is not offered, such as "c" to a yes or no question;
    // AskOnTerminal then asks again.
    return std::nullopt;
}

// The progress line is drawn again at most this often: a fast disk copies a chunk in a few
// milliseconds, faster than anyone reads.
constexpr std::chrono::milliseconds RedrawEvery{200};

} // namespace

TerminalHost::TerminalHost(TerminalStreams streams, PresetAnswers answers, LogShown shown)
    : streams_(streams), answers_(answers), quiet_(shown == LogShown::OnlyWhatNeedsTheUser) {}

void TerminalHost::LogLine(const std::string& text) {
    if (quiet_) {
        lastLeftOut_ = text;
    } else {
        Show(text);
    }
}

void TerminalHost::LogWarning(const std::string& text) {
    // The line held back is older than the warning, so showing it afterwards would put the log out
    // of order.
    lastLeftOut_.reset();
    Show(text);
}

void TerminalHost::LogStop(const std::string& text) {
    ShowLastLine();
    Show(text);
}

void TerminalHost::LogProgress(const std::string& text) {
    if (!quiet_ && !streams_.outIsTerminal) {
        Show(text);
    }
}

void TerminalHost::ReportProgress(std::uint64_t copied, std::uint64_t total) {
    if (quiet_ || !streams_.outIsTerminal) {
        return;
    }
    if (copied >= total) {
        EndProgress();
        progress_.reset();
        return;
    }
    const auto now = Now();
    if (!progress_) {
        progress_ = CopyProgress{now, copied, now, 0};
    } else if (now - progress_->drawn < RedrawEvery) {
        return;
    }
    std::optional<double> rate;
    const std::chrono::duration<double> elapsed = now - progress_->since;
    if (elapsed.count() > 0 && copied > progress_->copiedSince) {
        rate = static_cast<double>(copied - progress_->copiedSince) / elapsed.count();
    }
    progress_->drawn = now;
    DrawProgress(ProgressLine(copied, total, rate));
}

void TerminalHost::EndProgress() {
    if (progress_ && progress_->width > 0) {
        streams_.out << '\r' << std::string(progress_->width, ' ') << '\r' << std::flush;
        progress_->width = 0;
    }
}

void TerminalHost::DrawProgress(const std::string& line) {
    streams_.out << '\r' << line;
    if (line.size() < progress_->width) {
        streams_.out << std::string(progress_->width - line.size(), ' ');
    } else {
        progress_->width = line.size();
    }
    streams_.out << std::flush;
}

std::chrono::steady_clock::time_point TerminalHost::Now() const {
    return streams_.clock ? streams_.clock() : std::chrono::steady_clock::now();
}

std::string TerminalHost::Advise(Advice advice) const {
    switch (advice) {
    case Advice::BuildAnObb:
        return "use kuzo-cli build to build an obb from it";
    case Advice::WriteElsewhere:
        return "write elsewhere with -C DIR";
    }
    return Host::Advise(advice);
}

void TerminalHost::LogLateFailure(const std::string& text) {
    // Written to both streams, so that it is seen even where standard output goes to a file.
    LogWarning(text);
    streams_.err << "kuzo-cli: " << ForTerminal(text) << '\n' << std::flush;
}

void TerminalHost::ShowLastLine() {
    if (lastLeftOut_) {
        Show(*lastLeftOut_);
        // Emptied, so that a second call shows nothing.
        lastLeftOut_.reset();
    }
}

void TerminalHost::Show(const std::string& text) {
    EndProgress();
    streams_.out << ForTerminal(text) << '\n' << std::flush;
}

Answer TerminalHost::ShowMessage(const Message& message) {
    if (message.buttons == Buttons::Ok) {
        ShowBox(message);
        return Answer::Ok;
    }
    const QuestionOption* option = OptionFor(message.kind);
    if (option != nullptr && answers_.*(option->answer)) {
        return *(answers_.*(option->answer));
    }
    ShowBox(message);
    if (streams_.inIsTerminal) {
        return AskOnTerminal(message);
    }
    const Answer answer = EscapeAnswer(message.buttons);
    streams_.err << "kuzo-cli: standard input is not a terminal, so the answer is "
                 << NameOf(answer);
    if (option != nullptr) {
        streams_.err << " (" << OptionsAnswering(option->kind) << " answers this question)";
    }
    streams_.err << '\n' << std::flush;
    return answer;
}

void TerminalHost::SourceUnusable(const std::string& path, const std::string& reason) {
    EndProgress();
    streams_.err << "kuzo-cli: '" << ForTerminal(path) << "': " << ForTerminal(reason) << '\n'
                 << std::flush;
}

bool TerminalHost::StopRequested() {
    // Without a stopSignal to ask, no stop is ever requested.
    return streams_.stopSignal && streams_.stopSignal() != 0;
}

void TerminalHost::ShowBox(const Message& message) {
    EndProgress();
    streams_.err << ForTerminal(message.title.empty() ? settings::AppTitle : message.title) << '\n';
    for (const std::string& line : MessageLines(message.text)) {
        streams_.err << ForTerminal(line) << '\n';
    }
    streams_.err << std::flush;
}

Answer TerminalHost::AskOnTerminal(const Message& message) {
    const std::vector<Answer> offered = Offered(message.buttons);
    const Answer byDefault = DefaultAnswer(message);
    for (;;) {
        streams_.err << Prompt(offered, byDefault) << std::flush;
        std::string reply;
        // Fails at the end of the input or when a stop signal breaks off the wait. The stream then
        // stays failed, so asking again would not help.
        if (!std::getline(streams_.in, reply)) {
            // A stop needs no note about a missing answer; the line break only ends the prompt's
            // line.
            if (StopRequested()) {
                streams_.err << '\n' << std::flush;
                return EscapeAnswer(message.buttons);
            }
            const Answer answer = EscapeAnswer(message.buttons);
            streams_.err << "\nkuzo-cli: no answer was given, so the answer is " << NameOf(answer)
                         << '\n'
                         << std::flush;
            return answer;
        }
        if (const std::optional<Answer> answer = ReadReply(reply, offered, byDefault)) {
            return *answer;
        }
        // Needs no flush of its own, as the next prompt follows at once and flushes.
        streams_.err << "Please answer " << Choices(offered) << ".\n";
    }
}

} // namespace kuzo::cli
