// What a window toolkit provides to the window's behaviour: its controls, its boxes and dialog,
// and its event loop. The Qt window and the Win32 window each implement it, thinly; everything
// they decide is decided once, in WindowBehaviour.
#pragma once

#include "core/Host.h"
#include "ui/SourceDialog.h"

#include <functional>
#include <optional>
#include <string>

namespace kuzo::ui {

// Every call comes on the window's thread, except Post, which may come from any thread.
class WindowView {
public:
    virtual ~WindowView() = default;

    virtual void SetCaption(const std::string& text) = 0;
    // The list's lines are byte texts, as the engine logs them; the view decides how to show them.
    // A line is added without scrolling the list; a line wider than the list gets a horizontal
    // scroll bar.
    virtual void AddLogLine(const std::string& text) = 0;
    virtual void ClearLogLines() = 0;
    // Whether the list's last line is in view (true for an empty list), or comes into view with a
    // scroll that ShowLastLogLine has asked for.
    virtual bool LogShowsLastLine() = 0;
    // Scrolls the list so that its last line is in view. A view may scroll once for the lines that
    // its loop hands it together, after the last of them.
    virtual void ShowLastLogLine() = 0;
    // A modal box over the window; returns the button pressed, Cancel for a box closed otherwise.
    // It stays within the screen's available room and shows its whole text, which wraps between
    // words where it can and at any character where it must (a name has no space to wrap at).
    virtual Answer ShowBox(const Message& message) = 0;
    // A modal box with the message's title and text and an OK button that shows one log line
    // whole, however long, as wide as the screen allows, and its text can be selected.
    virtual void ShowLineBox(const Message& message) = 0;
    // Answers the box or dialog that is open, if one is, as its Esc would.
    virtual void CloseOpenBox() = 0;
    virtual void SetBusyPointer(bool busy) = 0;
    // The three buttons and the taking of dropped files; disabled while a conversion runs, so that
    // no click or drop waits for its end.
    virtual void EnableCommands(bool enabled) = 0;
    // The open-file dialog with these settings: the chosen file's full path, or nothing for a
    // cancel.
    virtual std::optional<std::string> ShowOpenDialog(const OpenFileDialog& settings) = 0;
    virtual void OpenLink(const std::string& address) = 0;
    virtual void CloseWindow() = 0;
    // Runs the task on the window's thread, after the tasks posted before it.
    virtual void Post(std::function<void()> task) = 0;
};

} // namespace kuzo::ui
