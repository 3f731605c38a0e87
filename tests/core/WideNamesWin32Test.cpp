// The one conversion between the engine's bytes and the UTF-16 of Windows, and the form in which
// the file calls take a path.
#include "core/WideNames.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace kuzo {
namespace {

// What Windows itself makes of the bytes in the ANSI code page.
std::wstring InAnsiCodePage(const std::string& bytes) {
    // Room for 64 units is ample for the short names tested here; a longer text would make the
    // conversion return 0.
    wchar_t wide[64];
    // With an explicit byte count no terminating zero is converted, so the length covers the text
    // alone.
    const int length =
        ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide, 64);
    return std::wstring(wide, static_cast<std::size_t>(length));
}

TEST(BytesToWide, ReadsValidUtf8AsUtf8AndWritesItBackTheSame) {
    // The last character lies beyond the 16-bit range: its four UTF-8 bytes encode 1F3AE, which
    // UTF-16 writes as the pair D83C DFAE.
    const std::string name = "\xD0\x96\xD1\x83\xD0\xBA \xF0\x9F\x8E\xAE.WAD";
    EXPECT_EQ(BytesToWide(name), L"\u0416\u0443\u043A \xD83C\xDFAE.WAD");
    EXPECT_EQ(WideToBytes(BytesToWide(name)), name);
    EXPECT_EQ(BytesToWide("DATA_ANDROID.WAD"), L"DATA_ANDROID.WAD");
}

TEST(BytesToWide, ReadsBytesThatAreNotUtf8InTheAnsiCodePage) {
    // Three ways to fail as UTF-8: a lead byte without its continuation, an overlong zero, and an
    // encoded surrogate.
    for (const std::string bytes : {"caf\xE9.WAD", "\xC0\x80.WAD", "\xED\xA0\x80.WAD"}) {
        EXPECT_EQ(BytesToWide(bytes), InAnsiCodePage(bytes)) << bytes;
    }
    // The literal result holds for this code page alone; elsewhere the comparison with the
    // system's own conversion has to do.
    if (::GetACP() == 1252) {
        EXPECT_EQ(BytesToWide("caf\xE9.WAD"), L"caf\u00E9.WAD");
    }
}

TEST(WideToBytes, WritesUtf8AndAnUnpairedSurrogateAsTheReplacementCharacter) {
    EXPECT_EQ(WideToBytes(L"caf\u00E9"), "caf\xC3\xA9");
    EXPECT_EQ(WideToBytes(std::wstring(L"a") + wchar_t(0xD800) + L"b"), "a\xEF\xBF\xBD"
                                                                        "b");
    EXPECT_EQ(WideToBytes(std::wstring(1, wchar_t(0xDC00))), "\xEF\xBF\xBD");
}

} // namespace
} // namespace kuzo
