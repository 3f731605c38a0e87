#include "formats/StoredName.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "formats/StringConcat.h"

#include <algorithm>
#include <string_view>

namespace kuzo {

namespace {

// Bytes that a file name cannot hold, anywhere in it, besides the control bytes.
bool IsReservedInNames(std::uint8_t b) {
    switch (b) {
    case '"':
    case '*':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '\\':
    case '|':
        return true;
    default:
        return false;
    }
}

// A leading dot would hide the WAD and its scripts on Linux; a trailing dot or a space at either
// end is dropped or mangled by Windows.
bool IsDisallowed(std::uint8_t b, std::size_t position, std::size_t length) {
    const bool first = position == 0;
    const bool last = position + 1 == length;
    return b < 32 || IsReservedInNames(b) || (b == '.' && (first || last)) ||
           (b == ' ' && (first || last));
}

// The characters that Windows' best-fit tables turn into \ / " : * ? < > | or % when a program
// reads the name in one of the ANSI code pages 1250 to 1258, 874, 932, 936, 949 and 950: a tool
// that takes its arguments that way would read "a<U+FF3C>..<U+FF3C>evil.WAD" as
// "a\..\evil.WAD". Each comment names the code pages where they are not all of the single-byte
// ones; the double-byte code pages hold the fullwidth forms as characters of their own.
constexpr char32_t BestFitLookAlikes[] = {
    // Into a backslash: the fullwidth one, set minus (1250, 1252, 1254), the yen sign (932) and the
    // won sign (949).
    0xFF3C, 0x2216, 0x00A5, 0x20A9,
    // Into a slash: the fullwidth one, division and fraction slash (1250, 1252, 1254), and the
    // acute accent (1253).
    0xFF0F, 0x2215, 0x2044, 0x00B4,
    // Into a double quote: the fullwidth one, the modifier letter double prime and the combining
    // double vertical line above (1250, 1252, 1254), the double prime quotation marks (1254).
    0xFF02, 0x02BA, 0x030E, 0x301D, 0x301E,
    // Into a colon: the fullwidth one, the Armenian full stop and ratio (1250, 1252, 1254).
    0xFF1A, 0x0589, 0x2236,
    // Into an asterisk, a question mark: the fullwidth ones, the asterisk operator (1250, 1252,
    // 1254).
    0xFF0A, 0x2217, 0xFF1F,
    // Into < and >: the fullwidth ones, the angle brackets (1250, 1252, 1254), the arrows (1251,
    // 1253), the black pointers (1250, 1251, 1253, 1254) and the male sign (1250, 1251, 1253,
    // 1254).
    0xFF1C, 0x2329, 0x3008, 0x2190, 0x25C4, 0xFF1E, 0x232A, 0x3009, 0x2192, 0x25BA, 0x2642,
    // Into a vertical bar: the fullwidth one, the broken bar (932, 936, 949, 950), the dental
    // click, divides and the light vertical bar (1250, 1252, 1254), the up down arrows (1250,
    // 1254).
    0xFF5C, 0x00A6, 0x01C0, 0x2223, 0x2758, 0x2195, 0x21A8,
    // Into a percent sign: the fullwidth one, the Arabic percent sign (1250, 1252, 1254).
    0xFF05, 0x066A};

// A character that no file manager shows, or one that becomes another elsewhere.
bool IsHiddenOrLookAlike(char32_t code) {
    return IsFormatCharacter(code) || IsLineSeparator(code) ||
           std::find(std::begin(BestFitLookAlikes), std::end(BestFitLookAlikes), code) !=
               std::end(BestFitLookAlikes);
}

// How many bytes from the position such a character takes, in UTF-8; 0 for none. Bytes that are
// no UTF-8 are read in the ANSI code page on Windows, where they stay themselves.
std::size_t HiddenOrLookAlikeBytes(const std::string& raw, std::size_t position) {
    const ShownChar next = FirstShownChar(std::string_view(raw).substr(position));
    return next.bytes > 1 && IsHiddenOrLookAlike(next.code) ? next.bytes : 0;
}

// The extensions by which Windows runs a file: PATHEXT's defaults (Windows 11 adds .CPL), the
// shell's own programs (.PIF, .SCF, .SCR), shortcuts, installers, HTML applications and
// PowerShell scripts.
constexpr std::string_view RunnableExtensions[] = {
    ".COM", ".EXE", ".BAT", ".CMD", ".VBS", ".VBE", ".JS",  ".JSE", ".WSF", ".WSH",
    ".MSC", ".CPL", ".LNK", ".SCR", ".PIF", ".SCF", ".MSI", ".HTA", ".PS1"};

// Where the dot of the name's last extension stands when Windows would run the file by it, in
// any letter case; npos otherwise.
std::size_t RunnableExtensionDot(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return dot;
    }
    const std::string extension = ToUpperAscii(std::string_view(name).substr(dot));
    const bool runnable = std::find(std::begin(RunnableExtensions), std::end(RunnableExtensions),
                                    extension) != std::end(RunnableExtensions);
    return runnable ? dot : std::string::npos;
}

// The device's name as Windows reads it out of the file name: what stands before the first dot,
// without the spaces that end it.
std::string DeviceOf(const std::string& name) {
    std::string device = name.substr(0, name.find('.'));
    device.erase(device.find_last_not_of(' ') + 1);
    return ToUpperAscii(device);
}

// The name with "_" for each byte to replace.
std::string WithReplaced(const std::string& raw, const std::vector<bool>& replace) {
    StringConcat cleanBuilder;
    cleanBuilder.lngAllocSize = static_cast<std::int32_t>(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        cleanBuilder.Add(replace[i] ? std::string("_") : std::string(1, raw[i]));
    }
    return cleanBuilder.GetStr();
}

} // namespace

CleanedName CleanStoredName(const std::string& raw) {
    std::vector<bool> replace(raw.size());
    std::size_t characterEnd = 0; // where the hidden or look-alike character that covers i ends
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (i >= characterEnd) {
            characterEnd = i + HiddenOrLookAlikeBytes(raw, i);
        }
        replace[i] =
            i < characterEnd || IsDisallowed(static_cast<std::uint8_t>(raw[i]), i, raw.size());
    }
    CleanedName cleaned;
    // An extension that Windows runs would put a program beside the obb; without its dot the name
    // keeps its length and its look. Judged on the cleaned bytes, as Windows would see them.
    if (const std::size_t dot = RunnableExtensionDot(WithReplaced(raw, replace));
        dot != std::string::npos) {
        cleaned.runnableExtension = raw.substr(dot);
        replace[dot] = true;
    }
    // A name that the system takes for a device (NUL on Windows) would send the WAD there; with
    // its first byte replaced it is an ordinary name of the same length.
    if (const std::string name = WithReplaced(raw, replace); IsReservedDeviceName(name)) {
        cleaned.reservedDevice = DeviceOf(name);
        replace[0] = true;
    }
    cleaned.name = WithReplaced(raw, replace);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (replace[i]) {
            cleaned.replaced.push_back(static_cast<std::uint8_t>(raw[i]));
        }
    }
    return cleaned;
}

} // namespace kuzo
