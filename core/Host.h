// The operations through which a conversion reports to its front end: the window, the terminal, or
// a test's recording host. Nothing in the engine reaches a user any other way.
#pragma once

#include <cstdint>
#include <string>

namespace kuzo {

enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Icon { None, Error, Question, Warning };
enum class DefaultButton { First, Second };
enum class Answer { Ok, Yes, No, Cancel };

// What a box answers when it is closed without a button (Esc, its close button, the window closing
// over it) or when nobody may be asked at all: the answer that changes least. Cancel for
// Yes/No/Cancel, No for Yes/No, OK for a notice.
constexpr Answer EscapeAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    case Buttons::Ok:
        break;
    }
    return Answer::Ok;
}

// What a box is for, so that a front end can answer or show it without reading its words.
enum class MessageKind { Notice, OverwriteQuestion, EditionQuestion, FailureReport };

// A step that a line of the log advises, which each front end names in its own words: the window
// by its buttons, kuzo-cli by its commands and options.
enum class Advice {
    BuildAnObb,     // the build, for a WAD given to the extraction
    WriteElsewhere, // outputs written to another folder, for a folder without room
};

// A modal question or notice. An empty title stands for the program's title. Lines of the text are
// separated by CR LF.
struct Message {
    std::string text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    DefaultButton defaultButton = DefaultButton::First;
    std::string title;
    MessageKind kind = MessageKind::Notice;

    bool operator==(const Message&) const = default;
};

class Host {
public:
    virtual ~Host() = default;

    // Texts are byte strings: stored names keep the file system's bytes, and the host decides how
    // to show them.
    virtual void LogLine(const std::string& text) = 0;
    // A line that warns about the data or the outputs ("WAD HEADER NOT DETECTED!"): a front end
    // that shows only what needs the user (a quiet terminal) still shows it.
    virtual void LogWarning(const std::string& text) { LogLine(text); }
    // A line that says why the conversion stops, or would stop ("Unexpected header. Exiting...",
    // "Exiting..." after a declined question), or what the source is instead: a quiet front end
    // shows it, with the line of the value that came right before it.
    virtual void LogStop(const std::string& text) { LogLine(text); }
    // A line of the copy's progress ("… Bytes left to copy"), which a quiet front end leaves out.
    virtual void LogProgress(const std::string& text) { LogLine(text); }
    // A step that failed after every output had its name (a kept old file that could not be
    // removed): the conversion still ends as completed, and a front end that keeps errors apart
    // from the log (standard error) shows the line there too.
    virtual void LogLateFailure(const std::string& text) { LogWarning(text); }
    virtual void ClearLog() = 0;
    // A box closed without a button answers Cancel.
    virtual Answer ShowMessage(const Message& message) = 0;
    virtual void SetBusy(bool busy) = 0;
    // Whether the user asked to stop the running conversion (Ctrl-C, Esc, closing the window); the
    // conversion looks between its steps and then stops, keeping every file as it was.
    virtual bool StopRequested() { return false; }
    // How far the copy of the data has come, after each chunk: copied of total bytes.
    virtual void ReportProgress(std::uint64_t /*copied*/, std::uint64_t /*total*/) {}
    // The words of an advised step, in the front end's own terms ("use kuzo-cli build to build an
    // obb from it"); empty where the front end offers no such step.
    virtual std::string Advise(Advice advice) const {
        switch (advice) {
        case Advice::BuildAnObb:
            return "build an obb from it";
        case Advice::WriteElsewhere:
            return "write the outputs to another folder";
        }
        return {};
    }
    // The conversion's source could not be used as a file, after the log has said so: the reason
    // is the system's ("No such file or directory") or what stands there ("a folder, not a file").
    // For a front end whose user looks for errors apart from the log (standard error).
    virtual void SourceUnusable(const std::string& /*path*/, const std::string& /*reason*/) {}
};

} // namespace kuzo
