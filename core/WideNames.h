// Names between the engine's bytes and the UTF-16 of Windows. Every Win32 part of Kuzo converts
// through these, so that one byte string names one file wherever it is used.
#pragma once

#include <string>
#include <string_view>

namespace kuzo {

// Bytes that are valid UTF-8 are read as UTF-8; any others in the system's ANSI code page, so that
// a name stored by an older Windows tool still names the file that the tool meant.
std::wstring BytesToWide(std::string_view bytes);

// Characters in UTF-16, a surrogate pair for each beyond U+FFFF: the one way from code points to
// what Windows shows.
std::wstring Utf16Of(std::u32string_view codes);

// Always UTF-8, so that a name read from Windows is stored the same as on Linux. An unpaired
// surrogate, which a valid UTF-16 text never holds, becomes U+FFFD.
std::string WideToBytes(std::wstring_view wide);

} // namespace kuzo
