/*
 * Builds and takes apart names of the form "main.<version code>.<package id>.obb". The reader
 * strips the fixed start and end, splits the rest at its first dot and puts each half through the
 * same check that callers can use alone. The functions keep no state and work on the text only.
 */
#include "formats/ExpansionName.h"

#include <charconv>

namespace kuzo {

namespace {

// Plain ranges, unlike std::isalpha, do not hang on the locale, and a byte above 127 is simply no
// letter.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSegment(std::string_view segment) {
    if (segment.empty() || !IsAsciiLetter(segment.front())) {
        return false;
    }
    for (const char c : segment) {
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_') {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::uint32_t> ParseVersionCode(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    for (const char c : text) {
        if (!IsAsciiDigit(c)) {
            return std::nullopt;
        }
    }
    // Digits only: from_chars alone would stop at the first other character.
    std::uint32_t value = 0;
    // 4294967296 overflows and comes back as an error; 2147483648 fits the type but exceeds
    // MaxVersionCode.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || value == 0 || value > MaxVersionCode) {
        return std::nullopt;
    }
    return value;
}

bool IsPackageId(std::string_view text) {
    std::size_t segments = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        // In the last segment dot is npos, and substr cuts the huge count at the text's end. After
        // a trailing dot the segment is empty and fails.
        if (!IsSegment(text.substr(start, dot - start))) {
            return false;
        }
        ++segments;
        if (dot == std::string_view::npos) {
            return segments >= 2;
        }
        start = dot + 1;
    }
}

std::optional<ExpansionFileParts> ReadExpansionFileName(std::string_view name) {
    constexpr std::string_view start = "main.";
    constexpr std::string_view end = ".obb";
    if (!name.starts_with(start) || !name.ends_with(end)) {
        return std::nullopt;
    }
    // "main.obb" passes both tests by sharing its dot: the count wraps round, the middle is "obb",
    // and the missing dot below refuses it.
    const std::string_view middle =
        name.substr(start.size(), name.size() - start.size() - end.size());
    const std::size_t dot = middle.find('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view version = middle.substr(0, dot);
    const std::string_view packageId = middle.substr(dot + 1);
    const std::optional<std::uint32_t> code = ParseVersionCode(version);
    // The code is empty for "___" and for a bad number alike, so the text itself decides.
    if ((!code && version != "___") || !IsPackageId(packageId)) {
        return std::nullopt;
    }
    return ExpansionFileParts{code, std::string(packageId)};
}

std::string ExpansionFileName(std::optional<std::uint32_t> versionCode,
                              const std::string& packageId) {
    const std::string version = versionCode ? std::to_string(*versionCode) : "___";
    return "main." + version + "." + packageId + ".obb";
}

} // namespace kuzo
