#include "convert/BatchFiles.h"

#include "convert/OutputCommit.h"
#include "tests/support/Expectations.h"
#include "tests/support/Platform.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

namespace kuzo {
namespace {

struct FolderRow {
    const char* name;
    std::string FName;
    std::string folder;
};

void PrintTo(const FolderRow& row, std::ostream* os) {
    *os << row.name;
}

class FolderNameTest : public ::testing::TestWithParam<FolderRow> {};

// Three rules meet here: .WAD in any case is taken off, another name gets .EXT, and a name of 252
// bytes or more without .WAD loses its last four bytes, since four more would pass 255.
TEST_P(FolderNameTest, StripsDotWadOrAppendsDotExt) {
    EXPECT_EQ(FolderName(GetParam().FName), GetParam().folder);
}

// With a four-byte extension this makes 251 bytes, the longest name that .EXT can still extend, to
// exactly 255. One byte more and the name is shortened instead.
const std::string stem247(247, 'n');

// 255 bytes that are not UTF-8 as a whole, with a UTF-8 letter (the euro sign) among them.
std::string NotUtf8Around() {
    return "\xFF" + std::string(249, 'A') + "\xE2\x82\xAC" + "AB";
}

INSTANTIATE_TEST_SUITE_P(
    Names, FolderNameTest,
    ::testing::Values(
        FolderRow{"KnownName", "DATA_ANDROID.WAD", "DATA_ANDROID"},
        FolderRow{"LowerCase", "data_android.wad", "data_android"},
        FolderRow{"MixedCase", "X.wAd", "X"}, FolderRow{"OnlyDotWad", ".WAD", ".WAD.EXT"},
        FolderRow{"Short", "ABC", "ABC.EXT"},
        FolderRow{"OtherExtension", "DATA_ANDROID.BIN", "DATA_ANDROID.BIN.EXT"},
        FolderRow{"Longest251Extended", stem247 + ".BIN", stem247 + ".BIN.EXT"},
        FolderRow{"From252Shortened", stem247 + "n.BIN", stem247 + "n"},
        FolderRow{"Longest255", std::string(255, 'x'), std::string(251, 'x')},
        FolderRow{"NonAsciiStem", "\xD0\x96\xD1\x83\xD0\xBA.WAD", "\xD0\x96\xD1\x83\xD0\xBA"},
        // The last four bytes begin inside the first "é": all of it goes.
        FolderRow{"From252KeepsLettersWhole", stem247 + "\xC3\xA9\xC3\xA9x", stem247},
        // Not UTF-8, so read in the ANSI code page: a letter is a byte.
        FolderRow{"From252InTheAnsiCodePage", stem247 + "\xE9\xE9\xE9\xE9x", stem247 + "\xE9"},
        // Not UTF-8 as a whole, so even the bytes of a UTF-8 letter in it are letters each.
        FolderRow{"From252NotUtf8AroundAUtf8Letter", NotUtf8Around(),
                  "\xFF" + std::string(249, 'A') + "\xE2"}),
    test::RowName());

TEST(BatchFiles, ScriptsByteForByte) {
    // The unpack tool takes the WAD first and the folder second; the pack script below passes them
    // the other way round. The final pause keeps the console window open when the script is
    // started by a double click.
    EXPECT_EQ(UnpackScript("DATA_ANDROID.WAD"),
              "@echo off\r\n"
              ".\\bin\\Torvik.Quorl.Unpack.exe \"DATA_ANDROID.WAD\" \"DATA_ANDROID\"\r\n"
              "pause\r\n");
    EXPECT_EQ(PackScript("DATA_ANDROID.WAD"),
              "@echo off\r\n"
              ".\\bin\\Torvik.Quorl.Pack.exe \"DATA_ANDROID\" \"DATA_ANDROID.WAD\" -c\r\n"
              "pause\r\n");
}

TEST(BatchFiles, PercentSignsAreDoubledAndOtherAsciiKept) {
    // In a batch file %% stands for one percent sign. The folder's name needs the doubling as much
    // as the WAD's.
    EXPECT_EQ(UnpackScript("100%.WAD"),
              "@echo off\r\n.\\bin\\Torvik.Quorl.Unpack.exe \"100%%.WAD\" \"100%%\"\r\npause\r\n");
    // Left single, %a% would be read as a variable and vanish from the name. Without .WAD at its
    // end the name also gets .EXT for the folder.
    EXPECT_EQ(
        PackScript("%a%b"),
        "@echo off\r\n.\\bin\\Torvik.Quorl.Pack.exe \"%%a%%b.EXT\" \"%%a%%b\" -c\r\npause\r\n");
    // Between quotes cmd.exe takes these characters literally, so they need no caret. The byte
    // 0x7F is still ASCII, which keeps the name in the script's text.
    EXPECT_EQ(UnpackScript("a&b^(1);,=\x7f.wad"),
              "@echo off\r\n.\\bin\\Torvik.Quorl.Unpack.exe "
              "\"a&b^(1);,=\x7f.wad\" \"a&b^(1);,=\x7f\"\r\npause\r\n");
}

// Delayed expansion, which the registry can turn on for every cmd.exe, would hand the tools
// "C:\users\name.WAD" for "!USERPROFILE!.WAD" and drop the carets before a "!": the scripts of
// such a name turn it off before their tool's line.
TEST(BatchFiles, AnAsciiNameWithAnExclamationMarkTurnsDelayedExpansionOff) {
    // The setlocal line appears because of the "!"; the ASCII names in the tests above do without
    // it.
    EXPECT_EQ(UnpackScript("!USERPROFILE!.WAD"),
              "@echo off\r\nsetlocal DisableDelayedExpansion\r\n"
              ".\\bin\\Torvik.Quorl.Unpack.exe \"!USERPROFILE!.WAD\" \"!USERPROFILE!\"\r\n"
              "pause\r\n");
    // Percent signs are doubled here as well: turning delayed expansion off does not stop the
    // ordinary expansion of %.
    EXPECT_EQ(PackScript("a&b^!(1)%\x7f.wad"),
              "@echo off\r\nsetlocal DisableDelayedExpansion\r\n"
              ".\\bin\\Torvik.Quorl.Pack.exe \"a&b^!(1)%%\x7f\" \"a&b^!(1)%%\x7f.wad\" -c\r\n"
              "pause\r\n");
}

// For a name outside ASCII the script reads the WAD's name from its own file name, since cmd.exe
// decodes the script's lines in the console's code page; its bytes are ASCII whatever the name.
TEST(BatchFiles, ANameOutsideAsciiIsReadFromTheScriptsOwnName) {
    const std::string beetle = "\xD0\x96\xD1\x83\xD0\xBA.WAD"; // Жук.WAD
    // For "Жук.WAD.unpack.bat", %~n0 drops .bat, ~0,-7 takes off ".unpack" and leaves "Жук.WAD",
    // and ~0,-4 leaves the folder "Жук". The "if exist" line then builds the script's name again
    // from the result: if the script was renamed, that file is not found and the message appears
    // instead of a tool run on a wrong name.
    EXPECT_EQ(UnpackScript(beetle),
              "@echo off\r\n"
              "rem The WAD's name is this script's own name without .unpack.bat: cmd.exe reads\r\n"
              "rem these lines in the console's code page, which may lack letters of the name.\r\n"
              "setlocal DisableDelayedExpansion\r\n"
              "set \"WadName=%~n0\"\r\n"
              "set \"WadName=%WadName:~0,-7%\"\r\n"
              "set \"FolderName=%WadName:~0,-4%\"\r\n"
              "if exist \"%~dp0%WadName%.unpack.bat\" (.\\bin\\Torvik.Quorl.Unpack.exe "
              "\"%WadName%\" \"%FolderName%\") else echo Cannot read the WAD's name from this "
              "script's name, which must be the WAD's name followed by .unpack.bat\r\n"
              "pause\r\n");
    // Here five characters come off, the length of ".pack", and the tool gets the folder before
    // the WAD.
    EXPECT_EQ(PackScript(beetle),
              "@echo off\r\n"
              "rem The WAD's name is this script's own name without .pack.bat: cmd.exe reads\r\n"
              "rem these lines in the console's code page, which may lack letters of the name.\r\n"
              "setlocal DisableDelayedExpansion\r\n"
              "set \"WadName=%~n0\"\r\n"
              "set \"WadName=%WadName:~0,-5%\"\r\n"
              "set \"FolderName=%WadName:~0,-4%\"\r\n"
              "if exist \"%~dp0%WadName%.pack.bat\" (.\\bin\\Torvik.Quorl.Pack.exe "
              "\"%FolderName%\" \"%WadName%\" -c) else echo Cannot read the WAD's name from this "
              "script's name, which must be the WAD's name followed by .pack.bat\r\n"
              "pause\r\n");
}

struct SelfNamedRow {
    const char* name;
    std::string FName;
    std::string folderLine; // how the script derives the folder from the WAD's name
};

void PrintTo(const SelfNamedRow& row, std::ostream* os) {
    *os << row.name;
}

class SelfNamedScripts : public ::testing::TestWithParam<SelfNamedRow> {};

// cmd.exe counts in UTF-16 units: the script takes off as many as FolderName takes bytes off.
TEST_P(SelfNamedScripts, DeriveTheFolderAsFolderNameDoesAndHoldOnlyAscii) {
    const SelfNamedRow& row = GetParam();
    // Both scripts must arrive at the same folder, or packing would look for another one than
    // unpacking made.
    for (const std::string& script : {UnpackScript(row.FName), PackScript(row.FName)}) {
        // The line breaks on both sides make the search match a whole line, not a piece of a
        // longer one.
        EXPECT_NE(script.find("\r\n" + row.folderLine + "\r\n"), std::string::npos) << script;
        // Where char is signed, bytes from 0x80 up are negative and would pass the comparison
        // without the cast.
        EXPECT_TRUE(std::all_of(script.begin(), script.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80;
        })) << script;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, SelfNamedScripts,
    ::testing::Values(
        SelfNamedRow{"DotWad", "caf\xC3\xA9.wad", "set \"FolderName=%WadName:~0,-4%\""},
        SelfNamedRow{"OtherExtension", "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF.bin",
                     "set \"FolderName=%WadName%.EXT\""},
        // Four bytes that are two letters of Cyrillic are two units.
        SelfNamedRow{"From252Cyrillic", std::string(248, 'n') + "\xD0\x96\xD0\x96",
                     "set \"FolderName=%WadName:~0,-2%\""},
        SelfNamedRow{"From252BeyondTheBasicPlane", stem247 + "x\xF0\x9F\x98\x80",
                     "set \"FolderName=%WadName:~0,-2%\""},
        SelfNamedRow{"From252CutInsideALetter", stem247 + "\xC3\xA9\xC3\xA9x",
                     "set \"FolderName=%WadName:~0,-3%\""},
        SelfNamedRow{"From252InTheAnsiCodePage", stem247 + "\xE9\xE9\xE9\xE9x",
                     "set \"FolderName=%WadName:~0,-4%\""},
        // Four bytes are four letters in the ANSI code page, a euro sign's too.
        SelfNamedRow{"From252NotUtf8AroundAUtf8Letter", NotUtf8Around(),
                     "set \"FolderName=%WadName:~0,-4%\""},
        // The first byte outside ASCII, which no OEM code page shows as itself.
        SelfNamedRow{"ByteEighty", "A\x80.WAD", "set \"FolderName=%WadName:~0,-4%\""}),
    test::RowName());

struct ExistingScriptRow {
    const char* name;
    // What the system must be able to do for this row; nullopt for a row that runs everywhere.
    std::optional<test::Capability> needs;
    // Puts something under the unpack script's name, given the bytes that the script will have.
    void (*make)(const test::TempDir& dir, const std::string& bytes);
    bool written; // whether the unpack script is written anew
};

void PrintTo(const ExistingScriptRow& row, std::ostream* os) {
    *os << row.name;
}

class ExistingScript : public ::testing::TestWithParam<ExistingScriptRow> {};

// A script that the folder holds already, as it would be written, is left as it is: no question
// and no new file. Anything else under its name is an output to write.
TEST_P(ExistingScript, IsLeftAsItIsOnlyWhenItHoldsTheScriptsBytes) {
    // Lacking returns the reason why the system cannot make such a node, or an empty string if it
    // can. The row is then reported as skipped, not as failed.
    if (GetParam().needs) {
        if (const std::string why = test::Lacking(*GetParam().needs); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }
    test::TempDir dir;
    const std::string unpack = "DATA_ANDROID.WAD.unpack.bat";
    const std::string pack = "DATA_ANDROID.WAD.pack.bat";
    // The node has to be in place before ScriptsToWrite looks at the folder.
    GetParam().make(dir, UnpackScript("DATA_ANDROID.WAD"));
    Folder folder;
    folder.Open(dir.Dir());
    std::vector<ScriptFile> expected;
    if (GetParam().written) {
        expected.push_back({unpack, UnpackScript("DATA_ANDROID.WAD")});
    }
    // Expected in each row, since the rows occupy only the unpack script's name. It comes second
    // because the comparison also covers the order.
    expected.push_back({pack, PackScript("DATA_ANDROID.WAD")});
    EXPECT_EQ(ScriptsToWrite(folder, "DATA_ANDROID.WAD"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, ExistingScript,
    ::testing::Values(ExistingScriptRow{"Nothing", std::nullopt,
                                        [](const test::TempDir&, const std::string&) {}, true},
                      ExistingScriptRow{"SameBytes", std::nullopt,
                                        [](const test::TempDir& dir, const std::string& bytes) {
                                            test::WriteFile(dir.Path("DATA_ANDROID.WAD.unpack.bat"),
                                                            bytes);
                                        },
                                        false},
                      ExistingScriptRow{"EditedByTheUser", std::nullopt,
                                        [](const test::TempDir& dir, const std::string& bytes) {
                                            // The file begins with the right bytes and only goes
                                            // on after them, so comparing just the script's length
                                            // would wrongly accept it.
                                            test::WriteFile(dir.Path("DATA_ANDROID.WAD.unpack.bat"),
                                                            bytes + "rem mine\r\n");
                                        },
                                        true},
                      ExistingScriptRow{"LinkToTheSameBytes", test::Capability::SymbolicLinks,
                                        [](const test::TempDir& dir, const std::string& bytes) {
                                            test::WriteFile(dir.Path("elsewhere.bat"), bytes);
                                            // Reading through the link would find the right bytes,
                                            // but the name itself holds no script of its own, so
                                            // it counts as something to replace.
                                            test::MakeSymbolicLink(
                                                dir.Path("elsewhere.bat"),
                                                dir.Path("DATA_ANDROID.WAD.unpack.bat"));
                                        },
                                        true},
                      ExistingScriptRow{"Fifo", test::Capability::Fifos,
                                        [](const test::TempDir& dir, const std::string&) {
                                            // Opening a FIFO for reading normally waits for a
                                            // writer, and there is none here: a check that simply
                                            // read the file would hang the test.
                                            test::MakeFifo(dir.Path("DATA_ANDROID.WAD.unpack.bat"));
                                        },
                                        true}),
    test::RowName());

TEST(BatchFiles, AreWrittenAsideAndReplaceOnlyWhatTheUserAgreedTo) {
    test::TempDir dir;
    test::WriteFile(dir.Path("DATA_ANDROID.WAD.unpack.bat"), std::string(500, 'o'));
    test::RecordingHost host;
    ConversionState state;
    state.Output.Open(dir.Dir());
    const std::vector<ScriptFile> scripts =
        ScriptsToWrite(state.Output.Destination(), "DATA_ANDROID.WAD");
    WriteBatchFiles(state, scripts, {"DATA_ANDROID.WAD.unpack.bat"});
    EXPECT_EQ(test::ReadText(dir.Path("DATA_ANDROID.WAD.unpack.bat")), std::string(500, 'o'));
    // The pack script that appears meanwhile was not agreed to: the commit asks about it.
    test::WriteFile(dir.Path("DATA_ANDROID.WAD.pack.bat"), std::string("theirs"));
    host.QueueAnswer(Answer::Yes);
    ASSERT_TRUE(CommitOutputs(state, host, DefaultButton::Second));

    EXPECT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes().front().text,
              "DATA_ANDROID.WAD.pack.bat\r\n\r\nFile already exist, overwrite?");
    EXPECT_FALSE(state.Output.IsWriting());
    EXPECT_EQ(test::ReadText(dir.Path("DATA_ANDROID.WAD.unpack.bat")),
              UnpackScript("DATA_ANDROID.WAD"));
    EXPECT_EQ(test::ReadText(dir.Path("DATA_ANDROID.WAD.pack.bat")),
              PackScript("DATA_ANDROID.WAD"));
    EXPECT_EQ(PlannedScripts(scripts),
              (std::vector<PlannedOutput>{
                  {"DATA_ANDROID.WAD.unpack.bat", UnpackScript("DATA_ANDROID.WAD").size()},
                  {"DATA_ANDROID.WAD.pack.bat", PackScript("DATA_ANDROID.WAD").size()}}));
}

} // namespace
} // namespace kuzo
