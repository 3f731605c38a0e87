/*
 * Converts names between byte strings and UTF-16, choosing one reading for a whole string, not per
 * character. A first pass checks the bytes through FirstShownChar; if they pass, a second pass
 * decodes them the same way, otherwise the ANSI code page reads all of them. The way back gives
 * UTF-8 in both cases, so a name read through the code page comes back as different bytes.
 */
#include "core/Text.h"
#include "core/WideNames.h"

#include <windows.h>

namespace kuzo {

namespace {

// Valid UTF-8 as the engine reads it everywhere (the window's display too): no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const ShownChar c = FirstShownChar(bytes);
        // FirstShownChar gives a byte that starts no well-formed sequence as one Latin-1
        // character, so a single byte from 0x80 up marks the text as invalid: C3 A9 takes two
        // bytes and passes, a lone E9 fails.
        if (static_cast<unsigned char>(bytes.front()) >= 0x80 && c.bytes == 1) {
            return false;
        }
        bytes.remove_prefix(c.bytes);
    }
    return true;
}

void AppendUtf16(std::wstring& out, char32_t code) {
    if (code < 0x10000) {
        out += static_cast<wchar_t>(code);
    } else {
        code -= 0x10000;
        // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give D83D and its lower ten,
        // 0x200, give DE00.
        out += static_cast<wchar_t>(0xD800 + (code >> 10));
        out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    }
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::wstring FromAnsiCodePage(std::string_view bytes) {
    const int size = static_cast<int>(bytes.size());
    // An empty text does not get here, since it passes as UTF-8; MultiByteToWideChar refuses a
    // size of 0.
    const int length = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), length);
    return wide;
}

} // namespace

std::wstring BytesToWide(std::string_view bytes) {
    if (!IsValidUtf8(bytes)) {
        return FromAnsiCodePage(bytes);
    }
    std::wstring wide;
    wide.reserve(bytes.size());
    while (!bytes.empty()) {
        const ShownChar c = FirstShownChar(bytes);
        AppendUtf16(wide, c.code);
        bytes.remove_prefix(c.bytes);
    }
    return wide;
}

std::wstring Utf16Of(std::u32string_view codes) {
    std::wstring wide;
    wide.reserve(codes.size());
    for (const char32_t code : codes) {
        AppendUtf16(wide, code);
    }
    return wide;
}

std::string WideToBytes(std::wstring_view wide) {
    std::string bytes;
    bytes.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char32_t unit = static_cast<char16_t>(wide[i]);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() &&
            static_cast<char16_t>(wide[i + 1]) >= 0xDC00 &&
            static_cast<char16_t>(wide[i + 1]) <= 0xDFFF) {
            // The ++i takes the low half too, so that the loop does not meet it again as an
            // unpaired one.
            AppendUtf8(bytes, 0x10000 + ((unit - 0xD800) << 10) +
                                  (static_cast<char16_t>(wide[++i]) - 0xDC00));
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(bytes, 0xFFFD);
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}

} // namespace kuzo
