// A display that is named but cannot be reached (a DISPLAY whose server is gone) shows only once
// Qt tries to connect, and Qt then ends the program with an abort. While Qt starts, its fatal
// message becomes the one line and the exit status of a missing display instead.
#pragma once

namespace kuzo::ui {

class UnreachableDisplay {
public:
    // From here until Reached, a fatal message of Qt's ends the program with the line.
    UnreachableDisplay();
    UnreachableDisplay(const UnreachableDisplay&) = delete;
    UnreachableDisplay& operator=(const UnreachableDisplay&) = delete;
    ~UnreachableDisplay() { Reached(); }

    // Qt has its display: its messages go their usual way again, the platform's messages that were
    // held back meanwhile too.
    void Reached();
};

} // namespace kuzo::ui
