// How the window shows the engine's byte texts. A stored name keeps the file system's bytes, which
// need not be UTF-8 and may hold control bytes; on screen every log entry stays one line.
#pragma once

#include <QString>
#include <string_view>

namespace kuzo::ui {

// Valid UTF-8 sequences as their characters, any other byte as its Latin-1 character, every
// control byte as its Unicode control picture, and the C1 controls and the format characters
// (bidirectional controls, U+200B, U+FEFF, ...) as "<U+202E>", so that nothing in the text starts
// a new line, reorders what follows it or hides in it.
QString DisplayLine(std::string_view bytes);

// A message box text: each CR LF pair breaks the line, everything else is shown as DisplayLine.
QString DisplayMessage(std::string_view bytes);

} // namespace kuzo::ui
