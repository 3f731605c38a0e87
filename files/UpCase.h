// Letter case as exFAT sees it. Every exFAT volume carries an up-case table by which it compares
// names; mkfs.exfat and Windows write the one that Microsoft recommends for exFAT, which gives
// the small letters of the Basic Multilingual Plane their capitals, though not always as Unicode
// does: the dotless i and the micro sign have none there.
#pragma once

namespace kuzo {

// The character's capital by that table, or the character itself.
char32_t UpCase(char32_t code);

} // namespace kuzo
