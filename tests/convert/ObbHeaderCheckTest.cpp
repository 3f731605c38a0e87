/*
 * Checks how the header of an obb is read and judged: CheckObbHeader gets the selected source and
 * either returns the header's fields or stops with lines that say why. The cases are mostly rows
 * of tables: a container is built in memory with a field or two bent, written as in.obb and sent
 * through Check, after which the log, the busy changes, the current folder and the result are
 * compared. Further tables hold sources that are no containers and stored names that need
 * cleaning. Check must run first, as it selects the source that the later comparisons rest on.
 */
#include "convert/ObbHeaderCheck.h"

#include "tests/support/ConversionTest.h"
#include "tests/support/Expectations.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/Platform.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>

namespace kuzo {
namespace {

using test::Bytes;
using test::Concat;
using test::HeaderLines;
using test::MakeObb;
using test::ObbFields;

// How a check ends, told by what it leaves behind. Early: the host was never set busy and the
// current folder stays where the test put it. CommonEnd: busy went on and off again, and the start
// folder is back. Passes: a header is returned and the host is still busy, as the conversion goes
// on from there.
enum class Exit { Early, CommonEnd, Passes };

struct HeaderRow {
    const char* name;
    Bytes file;
    // The whole log and not a part of it: a line too many fails the row as a missing one does.
    std::vector<std::string> lines;
    Exit exit;
};

// googletest picks this overload by the type of its argument and shows the row's name in a
// failure, where it would otherwise dump the bytes of the struct.
void PrintTo(const HeaderRow& row, std::ostream* os) {
    *os << row.name;
}

// Starts from a sound container and lets the caller bend it. The filler 0xAA is not zero, so a
// read at the first payload byte can be told from a read past the end, which gives zero.
ObbFields With(auto change) {
    ObbFields fields;
    fields.payload = Bytes(40, 0xAA);
    change(fields);
    return fields;
}

// Works on its own copy, so the container passed in is not changed. HeaderPastTheEnd keeps 25 of
// 77 bytes: a header of 37 for a name of 13, and 40 of payload.
Bytes Cut(Bytes bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

// An archive that starts with a file's entry, as an Android package does.
Bytes ZipBytes() {
    Bytes zip = test::PatternBytes(64);
    // Read as a little-endian number these four bytes are 0x04034B50, the 67324752 that the row
    // AZipArchive expects as its leading field.
    const Bytes mark{'P', 'K', 3, 4};
    std::copy(mark.begin(), mark.end(), zip.begin());
    return zip;
}

// What the log holds once the first two fields are found good; rows that stop later add their own
// lines to it.
const std::vector<std::string> firstTwo = {"Leading: 1",
                                           "(probably) Entry count: 1 (only one is supported)"};

// A header takes 24 bytes and the name: 12 before the name (leading, entry count, name length) and
// 12 after it (header length, data length, end marker). The numbers in the rows follow from that:
// a name of one byte gives a header of 25 and, with the usual payload of 40, a file of 65. The
// lines of a row that fails end at the stop, so they also pin down the order in which the fields
// are tested.
std::vector<HeaderRow> Rows() {
    const std::vector<std::string> upToName = Concat(firstTwo, {"FName len: 1", "FName: A"});
    return {
        {"Sound", MakeObb(With([](ObbFields&) {})), HeaderLines("DATA_ANDROID.WAD", 40),
         Exit::Passes},
        {"LongestName", MakeObb(With([](ObbFields& f) { f.name = std::string(255, 'n'); })),
         HeaderLines(std::string(255, 'n'), 40), Exit::Passes},
        {"SmallestContainer", MakeObb(With([](ObbFields& f) {
             // 24 + 1 = 25 bytes in all is the least that is accepted; the row TwentyFourBytes has
             // one byte less and stops early.
             f.name = "A";
             f.payload = {};
         })),
         HeaderLines("A", 0), Exit::Passes},
        {"LeadingNotOne",
         MakeObb(With([](ObbFields& f) { f.leading = 2; })),
         {"Leading: 2", "Unexpected header. Exiting..."},
         Exit::CommonEnd},
        {"TwoEntries",
         MakeObb(With([](ObbFields& f) { f.entryCount = 2; })),
         {"Leading: 1", "(probably) Entry count: 2 (only one is supported)",
          "Archive is not supported", "If you are sure it's Tarnwhistle Android obb archive,",
          "please report on BXQ Board. Exiting..."},
         Exit::CommonEnd},
        {"NameTooLong", MakeObb(With([](ObbFields& f) { f.nameLenOverride = 256; })),
         Concat(firstTwo, {"FName len: 256", "Wad file name length too long. Exiting..."}),
         Exit::CommonEnd},
        {"NameLengthZero", MakeObb(With([](ObbFields& f) { f.nameLenOverride = 0; })),
         Concat(firstTwo, {"FName len: 0", "Wad file name length is null. Exiting..."}),
         Exit::CommonEnd},
        {"HeaderLenOneMore", MakeObb(With([](ObbFields& f) {
             // The field has to be the name's length and 24, so 25 here. One more is refused
             // although the file is long enough to hold such a header.
             f.name = "A";
             f.headerLenOverride = 26;
         })),
         Concat(upToName, {"Header len: 26", "Can't determine header end. Exiting..."}),
         Exit::CommonEnd},
        {"DataPastTheEnd", MakeObb(With([](ObbFields& f) {
             // The file has 25 + 40 = 65 bytes and the fields claim 25 + 41 = 66, the smallest
             // excess there is.
             f.name = "A";
             f.dataLenOverride = 41;
         })),
         Concat(upToName,
                {"Header len: 25", "Data len: 41", "Data size exceeded file size. Exiting..."}),
         Exit::CommonEnd},
        {"DataLenAllBits", MakeObb(With([](ObbFields& f) {
             // In 32 bits 25 + 4294967295 wraps to 24, which is less than the file's 65 bytes: a
             // check that added that way would let this header pass.
             f.name = "A";
             f.dataLenOverride = 0xFFFFFFFF;
         })),
         Concat(upToName, {"Header len: 25", "Data len: 4294967295",
                           "Data size exceeded file size. Exiting..."}),
         Exit::CommonEnd},
        // The file ends right after the name: the fields after it read as zeros.
        {"HeaderPastTheEnd",
         Cut(MakeObb(With([](ObbFields& f) { f.name = std::string(13, 'N'); })), 25),
         Concat(firstTwo, {"FName len: 13", "FName: NNNNNNNNNNNNN", "Header len: 0",
                           "Can't determine header end. Exiting..."}),
         Exit::CommonEnd},
        {"DataAfterTheBlock", MakeObb(With([](ObbFields& f) {
             // The two extra bytes cost a warning and not the conversion, and the warning comes
             // before the line with the end marker.
             f.name = "A";
             f.trailing = {1, 2};
         })),
         Concat(upToName, {"Header len: 25", "Data len: 40",
                           "Warning: There is data after data block, will be lost", "FF FF FF FF"}),
         Exit::Passes},
        {"EndMarkerZero", MakeObb(With([](ObbFields& f) {
             // The marker's bytes are logged first and the warning follows. A wrong marker does
             // not stop the check.
             f.name = "A";
             f.endMarker = 0;
         })),
         Concat(upToName, {"Header len: 25", "Data len: 40", "00 00 00 00",
                           "Warning: unexpected value at end of header"}),
         Exit::Passes},
        // A file of another kind: after the stop, what it is and what to do.
        {"AWad",
         test::WadBytes(64),
         {"Leading: 33690164", "Unexpected header. Exiting...",
          "'in.obb' is a WAD: build an obb from it"},
         Exit::CommonEnd},
        {"AZipArchive",
         ZipBytes(),
         {"Leading: 67324752", "Unexpected header. Exiting...",
          "'in.obb' is an Android package or zip archive, not an obb"},
         Exit::CommonEnd},
        {"AnObbOfAndroidsObbTools",
         test::AndroidObbImage("com.example.game", 5),
         {"Leading: 1838169323", "Unexpected header. Exiting...",
          "'in.obb' is an obb that other tools made (a FAT image for com.example.game, version "
          "5), not one that holds a WAD"},
         Exit::CommonEnd},
        // The footer's package is shown only where it is a package's name.
        {"AnObbOfAndroidsObbToolsWithAnOddName",
         test::AndroidObbImage("\x1b]0;x\x07", 5),
         {"Leading: 1838169323", "Unexpected header. Exiting...",
          "'in.obb' is an obb that other tools made (a FAT image), not one that holds a WAD"},
         Exit::CommonEnd},
        {"TwentyFourBytes", Bytes(24, 1), {"File is too small. Exiting..."}, Exit::Early},
        {"Empty", Bytes{}, {"File is empty, nothing to do. Exiting..."}, Exit::Early},
    };
}

class HeaderCheck : public test::ConversionTest {
protected:
    // Leaves the start folder for the test's own, so that a check which goes back (CommonEnd) can
    // be told from one which does not (Early, Passes).
    std::optional<ObbHeader> Check(const std::string& path) {
        state.SelectSource(ObbToWadMode, path);
        EXPECT_TRUE(test::ChangeDir(dir.Dir()));
        return CheckObbHeader(state, host);
    }
};

class HeaderRows : public HeaderCheck, public ::testing::WithParamInterface<HeaderRow> {};

// After either kind of stop the files must be closed. After a pass the source has to stay open, as
// the conversion reads the payload from it, so that case reads on instead of asking for closed
// files.
TEST_P(HeaderRows, LogsEveryFieldAndStopsAtTheFirstFault) {
    const HeaderRow& row = GetParam();
    test::WriteFile(dir.Path("in.obb"), row.file);
    const std::optional<ObbHeader> obb = Check(dir.Path("in.obb"));

    EXPECT_EQ(host.Log(), row.lines);
    switch (row.exit) {
    case Exit::Early:
        EXPECT_TRUE(host.BusyChanges().empty());
        // Check moved to the test's folder, and a stop this early does not move back.
        EXPECT_FALSE(StartDirRestored());
        EXPECT_TRUE(FilesClosed());
        EXPECT_FALSE(obb);
        break;
    case Exit::CommonEnd:
        EXPECT_EQ(host.BusyChanges(), (std::vector<bool>{true, false}));
        EXPECT_TRUE(StartDirRestored());
        EXPECT_TRUE(FilesClosed());
        EXPECT_FALSE(obb);
        break;
    case Exit::Passes: {
        // An assertion and not an expectation, as obb is dereferenced below.
        ASSERT_TRUE(obb);
        // There is no false yet: whoever called the check ends the busy state once the work is
        // done.
        EXPECT_EQ(host.BusyChanges(), std::vector<bool>{true});
        EXPECT_FALSE(StartDirRestored());
        // The source stands at the first payload byte.
        std::array<std::uint8_t, 1> next{};
        state.Source.ReadOrZero(next);
        // SmallestContainer has nothing after its header, so its read gets the zero that stands in
        // for a missing byte. The other rows get With's filler.
        EXPECT_EQ(next[0], obb->DataLen == 0 ? 0 : 0xAA);
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, HeaderRows, ::testing::ValuesIn(Rows()), test::RowName());

// A source that cannot be a container: its path is in the folder of the test, or a device's.
struct SourceRow {
    const char* name;
    std::string file; // empty: no path at all
    std::vector<std::string> lines;
    std::string note; // the reason that the host is told, when it is told one
    // What the platform must offer for this row; where that is lacking the row is skipped and does
    // not fail.
    std::optional<test::Capability> needs{};
};

void PrintTo(const SourceRow& row, std::ostream* os) {
    *os << row.name;
}

class UnusableSources : public HeaderCheck, public ::testing::WithParamInterface<SourceRow> {};

// Something other than a file is named for what it is, and a pipe is never opened: a read of it
// would wait for a writer that never comes.
TEST_P(UnusableSources, StopBeforeAnythingIsOpened) {
    const SourceRow& row = GetParam();
    if (row.needs) {
        if (const std::string why = test::Lacking(*row.needs); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }
    // One byte more than the limit of 4294967295. The file is sparse, so its 4 GiB need not be
    // stored. It is made for each row, though only TooBig selects it.
    test::MakeSparseFile(dir.Path("huge.obb"), 4294967296LL);
    // An empty optional is not equal to a capability, so the rows without needs pass by here. The
    // row with the pipe arrives only where pipes can be made, as the skip stands above.
    if (row.needs == test::Capability::Fifos) {
        test::MakeFifo(dir.Path("pipe.obb"));
    }
    // Three kinds of path: an empty one stays empty, "/dev/full" is taken as it is, and "pipe.obb"
    // or "." is put under the test's folder.
    const std::string path = row.file.empty()            ? ""
                             : row.file.starts_with("/") ? row.file
                                                         : dir.Path(row.file);
    EXPECT_FALSE(Check(path));
    EXPECT_EQ(host.Log(), row.lines);
    // The host is told a reason where the path itself is at fault. NoneChosen and TooBig speak
    // through the log alone.
    if (row.note.empty()) {
        EXPECT_TRUE(host.sourceNotes.empty());
    } else {
        EXPECT_EQ(host.sourceNotes,
                  (std::vector<std::pair<std::string, std::string>>{{path, row.note}}));
    }
    // These stops come before the host is set busy, like the Early ones of the containers.
    EXPECT_TRUE(host.BusyChanges().empty());
    EXPECT_TRUE(FilesClosed());
}

// The log quotes the last part of the path, so "/dev/full" shows as 'full', while the note to the
// host carries the whole path. The text for the missing file is taken from the platform's helper,
// as systems word it differently.
INSTANTIATE_TEST_SUITE_P(
    Sources, UnusableSources,
    ::testing::Values(
        SourceRow{"NoneChosen", "", {"Select input file first!"}, ""},
        SourceRow{"Missing", "missing.obb", {"File not found. Exiting..."}, test::MissingFile.text},
        SourceRow{"AFolder", ".", {"'.' is a folder, not a file"}, "a folder, not a file"},
        SourceRow{"AFifo",
                  "pipe.obb",
                  {"'pipe.obb' is a named pipe, not a file"},
                  "a named pipe, not a file",
                  test::Capability::Fifos},
        SourceRow{"ADevice",
                  "/dev/full",
                  {"'full' is a device, not a file"},
                  "a device, not a file",
                  test::Capability::FullDevice},
        SourceRow{"TooBig",
                  "huge.obb",
                  {"File is too big. Expected max 4294967295 Bytes, got 4294967296", "Exiting..."},
                  ""}),
    test::RowName());

// A link that leads to itself is the user's own, and is followed until the walk gives up: a name
// that stands there but cannot be opened, which fails as a step with the system's reason.
TEST_F(HeaderCheck, ALinkToItselfFailsAsAStep) {
    KUZO_SKIP_WITHOUT(SymbolicLinks);
    // A relative target is looked up from the folder that holds the link, so this one leads back
    // to itself wherever the test's folder lies.
    test::MakeSymbolicLink("loop.obb", dir.Path("loop.obb"));
    test::ExpectFailure([&] { Check(dir.Path("loop.obb")); }, ELOOP,
                        "cannot open '" + dir.Path("loop.obb") +
                            "' for reading: " + std::strerror(ELOOP));
    // The failure carries its own text, so unlike the stops above it adds no line to the log.
    EXPECT_TRUE(host.Log().empty());
}

TEST_F(HeaderCheck, KeepsTheFieldsAndTheCleanedName) {
    // The colon becomes one underscore, so the name keeps its 9 bytes and the header length is 9 +
    // 24 = 33.
    test::WriteFile(dir.Path("in.obb"), MakeObb(With([](ObbFields& f) { f.name = "da:ta.wad"; })));
    const std::optional<ObbHeader> obb = Check(dir.Path("in.obb"));
    ASSERT_TRUE(obb);
    EXPECT_EQ(obb->FName, "da_ta.wad");
    EXPECT_EQ(obb->FNameLen, 9u);
    EXPECT_EQ(obb->HeaderLen, 33u);
    EXPECT_EQ(obb->DataLen, 40u);
    EXPECT_EQ(obb->EndMarker, 0xFFFFFFFFu);
}

struct CleaningRow {
    const char* name;
    // The name as the container holds it, byte for byte; its size counts bytes and not characters.
    std::string stored;
    std::vector<std::string> lines; // after "FName len: ", up to the cleaned name
};

void PrintTo(const CleaningRow& row, std::ostream* os) {
    *os << row.name;
}

class CleaningLines : public HeaderCheck, public ::testing::WithParamInterface<CleaningRow> {};

// The lines of the cleaning come between the name's length and the cleaned name.
TEST_P(CleaningLines, LogEachReplacedByteThenTheStoredAndTheCleanedName) {
    const CleaningRow& row = GetParam();
    test::WriteFile(dir.Path("in.obb"), MakeObb(With([&](ObbFields& f) { f.name = row.stored; })));
    Check(dir.Path("in.obb"));
    const std::vector<std::string> log = host.Log();
    // For " a:" this gives "FName len: 3", the row's own lines and "Header len: 27". The header
    // length after the name shows that the cleaning did not stop the check.
    const std::vector<std::string> expected =
        Concat(Concat(firstTwo, {"FName len: " + std::to_string(row.stored.size())}),
               Concat(row.lines, {"Header len: " + std::to_string(row.stored.size() + 24)}));
    // Guards the range below, which would run past the end of a shorter log.
    ASSERT_GE(log.size(), expected.size());
    // Compares the start of the log alone; the lines after the header length do not depend on the
    // cleaning and belong to HeaderRows.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + expected.size()), expected);
}

// Two lines for each byte, with its value from 0 to 255: a character of three bytes in UTF-8, such
// as E2 80 8B, is replaced byte by byte and gives six lines.
std::vector<std::string> Replaced(std::vector<int> bytes) {
    std::vector<std::string> lines;
    for (const int b : bytes) {
        lines.push_back("Non allowed character (" + std::to_string(b) + ") in file name");
        lines.push_back("Replaced with underscore...");
    }
    return lines;
}

// A dot is replaced at the start of a name and before an extension that Windows runs, but the one
// in "x.WAD" stays. In "FName from file:  a:" the second space is the name's own. Some literals
// are split because b is a hex digit: written together, "\xAEb" would be read as one escape.
INSTANTIATE_TEST_SUITE_P(
    Names, CleaningLines,
    ::testing::Values(
        CleaningRow{"SpaceAndColon",
                    " a:", Concat(Replaced({32, 58}), {"FName from file:  a:", "FName: _a_"})},
        // Each byte of the override is replaced, so the name keeps its length.
        CleaningRow{"LeadingDotAndOverride",
                    ".a\xE2\x80\xAE"
                    "b",
                    Concat(Replaced({46, 226, 128, 174}), {"FName from file: .a\xE2\x80\xAE"
                                                           "b",
                                                           "FName: _a___b"})},
        // The raw name keeps the zero-width space; a front end shows it as a tag.
        CleaningRow{"ZeroWidthSpace", "\xE2\x80\x8Bx.WAD",
                    Concat(Replaced({226, 128, 139}),
                           {"FName from file: \xE2\x80\x8Bx.WAD", "FName: ___x.WAD"})},
        // Why the dot goes comes first, then the dot among the other bytes, in the name's order.
        CleaningRow{
            "LookAlikeAndRunnableExtension",
            "a\xEF\xBC\xBC"
            "b.BaT",
            Concat(Concat({"Runs as a program on Windows: .BaT"}, Replaced({239, 188, 188, 46})),
                   {"FName from file: a\xEF\xBC\xBC"
                    "b.BaT",
                    "FName: a___b_BaT"})}),
    test::RowName());

} // namespace
} // namespace kuzo
