// Extractions on Windows: names that Windows reserves or reads in its ANSI code page, both
// separators, and paths longer than the old limit of 260 characters.
#include "convert/BatchFiles.h"
#include "core/WideNames.h"
#include "files/Win32Path.h"
#include "tests/support/ConversionTest.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/Platform.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <windows.h>

namespace kuzo {
namespace {

using test::Bytes;

// The names in the folder as Windows holds them, in UTF-16.
std::vector<std::wstring> WideListing(const std::string& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((Win32Path(folder) + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(name);
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

class WindowsExtraction : public test::ConversionTest {
protected:
    Outcome ExtractStored(const std::string& storedName, const Bytes& payload) {
        test::WriteFile(dir.Path("game.obb"), test::ObbHolding(payload, storedName));
        return Extract(dir.Path("game.obb"));
    }
};

// NUL would swallow the WAD; its first letter replaced, it is a file like any other. The log
// says why before it reports the letter, which is allowed in any other name.
TEST_F(WindowsExtraction, AStoredDeviceNameBecomesAnOrdinaryFile) {
    const Bytes wad = test::WadBytes(64);
    EXPECT_EQ(ExtractStored("NUL", wad), Outcome::Completed);
    EXPECT_EQ(test::ReadFile(dir.Path("_UL")), wad);
    EXPECT_EQ(test::Listing(dir.Dir()),
              (std::vector<std::string>{"_UL", "_UL.pack.bat", "_UL.unpack.bat", "game.obb"}));
    const std::vector<std::string> log = host.Log();
    const std::vector<std::string> cleaning{"FName len: 3",
                                            "Reserved name on Windows: NUL",
                                            "Non allowed character (78) in file name",
                                            "Replaced with underscore...",
                                            "FName from file: NUL",
                                            "FName: _UL"};
    const auto first = std::find(log.begin(), log.end(), cleaning.front());
    ASSERT_NE(first, log.end());
    EXPECT_EQ(std::vector<std::string>(
                  first, first + std::min<std::ptrdiff_t>(log.end() - first, cleaning.size())),
              cleaning);
}

struct AnsiRow {
    const char* name;
    std::string stored; // not valid UTF-8
};

void PrintTo(const AnsiRow& row, std::ostream* os) {
    *os << row.name;
}

class StoredInTheAnsiCodePage : public WindowsExtraction,
                                public ::testing::WithParamInterface<AnsiRow> {};

// An obb written by an older Windows tool stores its name in the ANSI code page: the WAD gets the
// name that the tool meant, and the batch scripts, which read the WAD's name from their own, call
// the tools with that name too.
TEST_P(StoredInTheAnsiCodePage, NamesTheWadAsWindowsReadsTheBytes) {
    const std::string& stored = GetParam().stored;
    const Bytes wad = test::WadBytes(64);
    EXPECT_EQ(ExtractStored(stored, wad), Outcome::Completed);

    wchar_t wide[64];
    const int length =
        ::MultiByteToWideChar(CP_ACP, 0, stored.data(), static_cast<int>(stored.size()), wide, 64);
    const std::wstring expected(wide, static_cast<std::size_t>(length));
    std::vector<std::wstring> names{expected, expected + L".pack.bat", expected + L".unpack.bat",
                                    L"game.obb"};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(WideListing(dir.Dir()), names);
    EXPECT_EQ(test::ReadFile(dir.Path(stored)), wad);
    EXPECT_EQ(test::ReadText(dir.Path(stored + ".unpack.bat")), UnpackScript(stored));
}

INSTANTIATE_TEST_SUITE_P(Names, StoredInTheAnsiCodePage,
                         ::testing::Values(AnsiRow{"Latin", "caf\xE9.WAD"},
                                           AnsiRow{"OverlongForm", "\xC0\xAF.WAD"},
                                           AnsiRow{"LoneContinuation", "x\x80y.WAD"}),
                         test::RowName());

TEST_F(WindowsExtraction, TakesAPathWithSlashes) {
    std::string path = dir.Path("game.obb");
    std::replace(path.begin(), path.end(), '\\', '/');
    test::WriteFile(dir.Path("game.obb"), test::ObbHolding(test::WadBytes(64)));
    EXPECT_EQ(Extract(path), Outcome::Completed);
    EXPECT_EQ(test::ReadFile(dir.Path("DATA_ANDROID.WAD")), test::WadBytes(64));
    EXPECT_TRUE(StartDirRestored());
}

// A stored name of 255 bytes, the longest that the header holds, in a folder whose path is long
// already: together far beyond 260 characters.
TEST_F(WindowsExtraction, ALongNameInADeepFolderIsWritten) {
    std::string deep = dir.Dir();
    for (int level = 0; level < 4; ++level) {
        deep += std::string(60, static_cast<char>('a' + level)) + "\\";
        test::MakeFolder(deep);
    }
    const std::string stored = std::string(251, 'n') + ".WAD";
    const Bytes data = test::PatternBytes(100);
    test::WriteFile(deep + "game.obb", test::ObbHolding(data, stored));
    EXPECT_EQ(Extract(deep + "game.obb"), Outcome::Completed);
    EXPECT_GT((deep + stored).size(), 500u);
    EXPECT_EQ(test::ReadFile(deep + stored), data);
    EXPECT_EQ(test::Listing(deep), (std::vector<std::string>{"game.obb", stored}));
}

} // namespace
} // namespace kuzo
