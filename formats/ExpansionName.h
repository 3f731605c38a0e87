// The name under which Android hands a game its main expansion file,
// "main.<version code>.<package id>.obb", and the two values that make it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kuzo {

// Android's version codes are positive and fit 31 bits.
inline constexpr std::uint32_t MaxVersionCode = 2'147'483'647;

// A version code written in decimal digits; nothing for any other text or for a number outside 1
// to MaxVersionCode. Leading zeros are taken, since the number is the same.
std::optional<std::uint32_t> ParseVersionCode(std::string_view text);

// Whether the text is an Android application id: two or more segments joined by dots, each an
// ASCII letter followed by ASCII letters, digits or "_". Such an id holds no separator and no
// "..", so that a name made of it stays a name in its folder.
bool IsPackageId(std::string_view text);

// The version code in plain decimal digits, or "___" when it is not known yet: the user then
// fills it in by renaming the file.
std::string ExpansionFileName(std::optional<std::uint32_t> versionCode,
                              const std::string& packageId);

struct ExpansionFileParts {
    std::optional<std::uint32_t> versionCode; // nothing for "___"
    std::string packageId;
};

// What the name of a main expansion file holds, as ExpansionFileName makes it; nothing for any
// other name.
std::optional<ExpansionFileParts> ReadExpansionFileName(std::string_view name);

} // namespace kuzo
