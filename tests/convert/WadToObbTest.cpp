/*
 * Builds obb files from WADs and other sources in a temporary folder and checks the log, the bytes
 * written and the state left behind. A test puts a source into the folder, queues the answers to
 * the questions it expects, runs Build and then reads the host's record and the output. The
 * answers have to be queued before Build, because the questions come up while it runs. The cases
 * go from the header's layout through refused, declined and failing sources to a round trip, which
 * also runs Extract and builds again from what that gave.
 */
#include "formats/Edition.h"
#include "tests/support/ConversionTest.h"
#include "tests/support/Ended.h"
#include "tests/support/Expectations.h"
#include "tests/support/Platform.h"

#include <gtest/gtest.h>
#include <optional>

namespace kuzo {
namespace {

using test::Bytes;
using test::Concat;

const std::string fullObb = FullEditionObbName();
const std::string freeObb = FreeEditionObbName();
// The line that ends the build of a game's obb, with nothing of the game beside the WAD.
const std::string fullPlace = "On the device it goes into Android/obb/" +
                              std::string(FindEdition(Edition::FullPromo)->packageId) + "/";
const std::string freePlace = "On the device it goes into Android/obb/" +
                              std::string(FindEdition(Edition::Free)->packageId) + "/";

using BuildTest = test::ConversionTest;

TEST_F(BuildTest, HeaderOfAKnownFullEditionWad) {
    // Only the first 64 bytes are given, enough for the WAD to be detected; the file is sparse so
    // that 65,000,000 bytes need not be written out for the test.
    test::MakeSparseFile(dir.Path("Data_Android.wad"), 65'000'000, test::WadBytes(64));
    Build(dir.Path("Data_Android.wad"));

    // The copy goes in steps of 10,000,000 bytes here: six lines count down from 55,000,000 to
    // 5,000,000, and the last, shorter step is reported as "Copy done". At this size there is no
    // warning about a small WAD, unlike in the tests with 32 and 100 bytes.
    EXPECT_EQ(host.Log(),
              (std::vector<std::string>{
                  "WAD header detected", "FULL / PROMO version WAD file name", fullObb,
                  "->DATA_ANDROID.WAD<-", "65000000 Bytes to copy", "55000000 Bytes left to copy",
                  "45000000 Bytes left to copy", "35000000 Bytes left to copy",
                  "25000000 Bytes left to copy", "15000000 Bytes left to copy",
                  "5000000 Bytes left to copy", "Copy done",
                  "Rename the file to match your version!", fullPlace, "End"}));
    const Bytes obb = test::ReadFile(dir.Path(fullObb));
    // The header is 12 bytes, the stored name's 16 and 12 more, 40 in all, so the obb has
    // 65,000,000 + 40 bytes.
    ASSERT_EQ(obb.size(), 65'000'040u);
    const Bytes header(obb.begin(), obb.begin() + 40);
    // Numbers are stored with the low byte first. 0x10 is the length of the name, 16.
    Bytes expected{0x01, 0, 0, 0, 0x01, 0, 0, 0, 0x10, 0, 0, 0};
    const std::string name = "DATA_ANDROID.WAD";
    expected.insert(expected.end(), name.begin(), name.end());
    // After the name come the header's length, 0x28 = 40, and the data's size, 0x03DFD240 =
    // 65,000,000.
    expected.insert(expected.end(),
                    {0x28, 0, 0, 0, 0x40, 0xD2, 0xDF, 0x03, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(header, expected);
    EXPECT_EQ(Bytes(obb.begin() + 40, obb.begin() + 104), test::WadBytes(64));
    EXPECT_TRUE(FilesClosed());
    EXPECT_TRUE(StartDirRestored());
    EXPECT_EQ(host.BusyChanges(), (std::vector<bool>{true, false}));
}

struct SmallRow {
    const char* name;
    std::string title;
    Bytes data;
    std::vector<std::string> lines;
    std::string obbName;
    // The name written into the header: the title with its ASCII letters in upper case. It is kept
    // apart from obbName, which names the output file.
    std::string storedName;
};

void PrintTo(const SmallRow& row, std::ostream* os) {
    *os << row.name;
}

class SmallSources : public BuildTest, public ::testing::WithParamInterface<SmallRow> {};

TEST_P(SmallSources, WritesHeaderAndData) {
    const SmallRow& row = GetParam();
    test::WriteFile(dir.Path(row.title), row.data);
    Build(dir.Path(row.title));
    EXPECT_EQ(host.Log(), row.lines);
    // Comparing the whole file covers the header, the data and the absence of extra bytes at the
    // end.
    EXPECT_EQ(test::ReadFile(dir.Path(row.obbName)), test::ObbHolding(row.data, row.storedName));
    EXPECT_TRUE(FilesClosed());
    EXPECT_TRUE(StartDirRestored());
}

const std::vector<std::string> nonWadEnd = {"DO NOT USE IN GAME!", "End"};

// The rows stand on both sides of the shortest WAD: 31 signed bytes are too short even under a
// known name and become a non-WAD obb, while 32 are detected. An empty source still gives an obb,
// a header without data, and its log goes from "0 Bytes to copy" to the end without "Copy done".
INSTANTIATE_TEST_SUITE_P(
    Sources, SmallSources,
    ::testing::Values(
        SmallRow{"Empty",
                 "empty.wad",
                 {},
                 {"Data is too short to be WAD", "Non WAD", "DO NOT USE IN GAME!",
                  "non_wad_custom_file.obb", "->EMPTY.WAD<-", "0 Bytes to copy",
                  "DO NOT USE IN GAME!", "End"},
                 "non_wad_custom_file.obb",
                 "EMPTY.WAD"},
        SmallRow{"SignedButShort",
                 "data_android.wad",
                 test::WadBytes(31),
                 {"Data is too short to be WAD", "Non WAD", "DO NOT USE IN GAME!",
                  "non_wad_custom_file.obb", "->DATA_ANDROID.WAD<-", "31 Bytes to copy",
                  "Copy done", "DO NOT USE IN GAME!", "End"},
                 "non_wad_custom_file.obb",
                 "DATA_ANDROID.WAD"},
        SmallRow{"SmallestFreeWad",
                 "data_android_free.wad",
                 test::WadBytes(32),
                 {"WAD header detected", "FREE version WAD file name", FreeEditionObbName(),
                  "->DATA_ANDROID_FREE.WAD<-", "32 Bytes to copy", "Copy done",
                  "Rename the file to match your version!",
                  "WARNING: WAD file size smaller than expected", freePlace, "End"},
                 FreeEditionObbName(),
                 "DATA_ANDROID_FREE.WAD"},
        SmallRow{"NotAWad",
                 "notes.txt",
                 test::PatternBytes(32),
                 {"WAD HEADER NOT DETECTED!", "Non WAD", "DO NOT USE IN GAME!",
                  "non_wad_custom_file.obb", "->NOTES.TXT<-", "32 Bytes to copy", "Copy done",
                  "DO NOT USE IN GAME!", "End"},
                 "non_wad_custom_file.obb",
                 "NOTES.TXT"},
        // Only ASCII letters change case; the other bytes of the name are stored as they are.
        SmallRow{"NameBytesKept",
                 "\xc3\xa9t\xc3\xa9.wad",
                 test::PatternBytes(40),
                 {"WAD HEADER NOT DETECTED!", "Non WAD", "DO NOT USE IN GAME!",
                  "non_wad_custom_file.obb", "->\xc3\xa9T\xc3\xa9.WAD<-", "40 Bytes to copy",
                  "Copy done", "DO NOT USE IN GAME!", "End"},
                 "non_wad_custom_file.obb",
                 "\xc3\xa9T\xc3\xa9.WAD"}),
    test::RowName());

TEST_F(BuildTest, AnAnsweredEditionChangesOnlyTheStoredNameAndCopiesTheChosenFile) {
    const Bytes data = test::WadBytes(100);
    test::WriteFile(dir.Path("mydata.wad"), data);
    // The title is not a known one, so the build asks for the edition; No stands for FREE.
    host.QueueAnswer(Answer::No);
    Build(dir.Path("mydata.wad"));

    EXPECT_EQ(host.Log(), (std::vector<std::string>{
                              "WAD header detected", "Set to FREE...", "FREE version WAD file name",
                              freeObb, "->DATA_ANDROID_FREE.WAD<-", "100 Bytes to copy",
                              "Copy done", "Rename the file to match your version!",
                              "WARNING: WAD file size smaller than expected", freePlace, "End"}));
    const Bytes obb = test::ReadFile(dir.Path(freeObb));
    EXPECT_EQ(obb, test::ObbHolding(data, "DATA_ANDROID_FREE.WAD"));
    // The name's 21 bytes follow the first 12, so the header's length is at offset 33. Its value
    // is 24 + 21 = 45.
    EXPECT_EQ(obb[12 + 21], 45); // HeaderLen
    // The answer must not leak into the chosen source: path and title still name mydata.wad, and
    // no file appears under the stored name.
    EXPECT_EQ(state.SourcePath[WadToObbMode], dir.Path("mydata.wad"));
    EXPECT_EQ(state.SourceTitle[WadToObbMode], "mydata.wad");
    EXPECT_FALSE(test::Exists(dir.Path("DATA_ANDROID_FREE.WAD")));
}

struct PlaceRow {
    const char* name;
    std::vector<std::string> beside; // obbs in the WAD's folder
    std::optional<std::uint32_t> versionCode;
    // When empty, the package of the edition that the build recognized is expected in the line.
    std::string packageId;
    std::string line; // before "End"
};

void PrintTo(const PlaceRow& row, std::ostream* os) {
    *os << row.name;
}

class DevicePlace : public BuildTest, public ::testing::WithParamInterface<PlaceRow> {};

// The build ends by saying where the obb goes on the device, and, where the obb that the WAD came
// from lies beside it, the name that the new one must have there; the obb beside stays untouched.
TEST_P(DevicePlace, IsSaidAfterTheBuildWithTheNameOfTheObbBeside) {
    const PlaceRow& row = GetParam();
    for (const std::string& name : row.beside) {
        test::WriteFile(dir.Path(name), std::string("the game's"));
    }
    test::WriteFile(dir.Path("DATA_ANDROID.WAD"), test::WadBytes(64));
    // Both settings have to be in the state before Build runs, as the line about the device is
    // made during it.
    state.VersionCode = row.versionCode;
    state.PackageId = row.packageId;
    ASSERT_EQ(Build(dir.Path("DATA_ANDROID.WAD")), Outcome::Completed);
    const std::vector<std::string> log = host.Log();
    // Stops the test before the index below, since size() - 2 would wrap around on a shorter log.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], row.line);
    for (const std::string& name : row.beside) {
        EXPECT_EQ(test::ReadText(dir.Path(name)), "the game's") << name;
    }
}

const std::string fullPackage = std::string(FindEdition(Edition::FullPromo)->packageId);
// Built from fullPackage, which has to stay defined above it: objects of one source file are
// initialized in the order of their definitions.
const std::string fullObb123 = "main.123." + fullPackage + ".obb";

// With two obbs of the package, the higher version wins by number and not by text: 123 beats 99,
// although "99" sorts after "123". An obb of another package, or a name that goes on after ".obb",
// gives no hint. A given version code also leaves the hint out, and a given package replaces the
// edition's both in the folder and in the search, so main.7 is chosen there although main.123 of
// the full edition lies beside it.
INSTANTIATE_TEST_SUITE_P(
    Builds, DevicePlace,
    ::testing::Values(
        PlaceRow{"NothingBeside", {}, std::nullopt, "", fullPlace},
        PlaceRow{"TheGamesObbBeside",
                 {fullObb123},
                 std::nullopt,
                 "",
                 fullPlace + ". Rename it to " + fullObb123 + ", as '" + fullObb123 +
                     "' beside it is named"},
        PlaceRow{"TheNewestOfTwo",
                 {"main.99." + fullPackage + ".obb", fullObb123},
                 std::nullopt,
                 "",
                 fullPlace + ". Rename it to " + fullObb123 + ", as '" + fullObb123 +
                     "' beside it is named"},
        PlaceRow{"AnotherPackagesObbBeside",
                 {"main.123.com.example.other.obb", "main.123." + fullPackage + ".obb.bak"},
                 std::nullopt,
                 "",
                 fullPlace},
        // The name is the game's already.
        PlaceRow{"AVersionCodeGiven", {"main.122." + fullPackage + ".obb"}, 123, "", fullPlace},
        PlaceRow{"APackageGiven",
                 {fullObb123, "main.7.com.example.game.obb"},
                 std::nullopt,
                 "com.example.game",
                 "On the device it goes into Android/obb/com.example.game/. Rename it to "
                 "main.7.com.example.game.obb, as 'main.7.com.example.game.obb' beside it is "
                 "named"}),
    test::RowName());

// No game reads a non-standard obb: it gets no place on the device.
TEST_F(BuildTest, ANonStandardObbGetsNoPlaceOnTheDevice) {
    test::WriteFile(dir.Path("notes.txt"), test::PatternBytes(64));
    // The game's obb lies beside the source to show that it does not bring the place or the rename
    // hint into the log.
    test::WriteFile(dir.Path(fullObb123), std::string("the game's"));
    Build(dir.Path("notes.txt"));
    const std::vector<std::string> log = host.Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "DO NOT USE IN GAME!");
}

TEST_F(BuildTest, SourceChecks) {
    // One byte more than the largest size allowed.
    test::MakeSparseFile(dir.Path("huge.wad"), 4'294'967'017LL);
    Build(dir.Path("huge.wad"));
    EXPECT_EQ(host.Log(), std::vector<std::string>{
                              "File too big! Expected max 4294967016 Bytes, got 4294967017"});
    Build(dir.Path("missing.wad"));
    EXPECT_EQ(host.Log(), std::vector<std::string>{"File not found!"});
    test::MakeFolder(dir.Path("folder.wad"));
    Build(dir.Path("folder.wad"));
    EXPECT_EQ(host.Log(), std::vector<std::string>{"'folder.wad' is a folder, not a file"});
    // The notes gather over the three builds, while each log above holds the lines of its own
    // build alone. The file that is too big leaves no note.
    EXPECT_EQ(host.sourceNotes, (std::vector<std::pair<std::string, std::string>>{
                                    {dir.Path("missing.wad"), test::MissingFile.text},
                                    {dir.Path("folder.wad"), "a folder, not a file"}}));
    Build("");
    EXPECT_EQ(host.Log(), std::vector<std::string>{"Select input file first!"});
    // These sources are refused before the busy state starts and before any output is made.
    EXPECT_TRUE(host.BusyChanges().empty());
    EXPECT_FALSE(StartDirRestored());
    EXPECT_FALSE(test::Exists(dir.Path("non_wad_custom_file.obb")));
}

TEST_F(BuildTest, TheLargestSourcePassesTheSizeTest) {
    // Exactly the largest size allowed, one byte less than the source refused in SourceChecks.
    test::MakeSparseFile(dir.Path("big.bin"), 4'294'967'016LL);
    // The old obb brings up the question, and answering it No ends the build before almost 4 GiB
    // are copied.
    test::WriteFile(dir.Path("non_wad_custom_file.obb"), std::string("old"));
    host.QueueAnswer(Answer::No);
    Build(dir.Path("big.bin"));
    EXPECT_EQ(host.Log(), (std::vector<std::string>{
                              "WAD HEADER NOT DETECTED!", "Non WAD", "DO NOT USE IN GAME!",
                              "non_wad_custom_file.obb", "File already exist...", "Exiting..."}));
    EXPECT_EQ(host.Boxes()[0].defaultButton, DefaultButton::First);
    EXPECT_EQ(test::ReadText(dir.Path("non_wad_custom_file.obb")), "old");
    EXPECT_EQ(host.BusyChanges(), (std::vector<bool>{true, false}));
    // As with the refused sources, a build that ends at the question does not get as far as the
    // step this looks for; the completed builds above do.
    EXPECT_FALSE(StartDirRestored());
    EXPECT_TRUE(FilesClosed());
}

TEST_F(BuildTest, OverwriteYesLeavesNoTail) {
    // The new obb has 24 + 5 + 3 = 32 bytes against the old file's 500, so any of the old bytes
    // left after the new ones would make the comparison fail.
    test::WriteFile(dir.Path("non_wad_custom_file.obb"), Bytes(500, 0xEE));
    test::WriteFile(dir.Path("a.bin"), Bytes{1, 2, 3});
    host.QueueAnswer(Answer::Yes);
    Build(dir.Path("a.bin"));
    EXPECT_EQ(test::ReadFile(dir.Path("non_wad_custom_file.obb")),
              test::ObbHolding(Bytes{1, 2, 3}, "A.BIN"));
    EXPECT_TRUE(test::Ended(host.Log()));
}

struct SameFileRow {
    const char* name;
    // Compared as text in the test: anything other than "same name" and "hard link" is taken as a
    // symbolic link.
    const char* how;
};

void PrintTo(const SameFileRow& row, std::ostream* os) {
    *os << row.name;
}

class BuildSourceAsOutput : public BuildTest, public ::testing::WithParamInterface<SameFileRow> {};

// A source that already bears its own obb name, also through a link, is never emptied.
TEST_P(BuildSourceAsOutput, IsRefusedBeforeTheQuestion) {
    const std::string how = GetParam().how;
    const Bytes data = test::PatternBytes(50);
    const std::string obbPath = dir.Path("non_wad_custom_file.obb");
    std::string source = obbPath;
    // With the same name the source itself stands at the output's path. In the other rows the
    // source is x.bin and the output's name is a link to it, so the two paths differ and comparing
    // them as text would not find the clash.
    if (how != "same name") {
        source = dir.Path("x.bin");
        test::WriteFile(source, data);
        if (how == "hard link") {
            test::MakeHardLink(source, obbPath);
        } else {
            KUZO_SKIP_WITHOUT(SymbolicLinks);
            test::MakeSymbolicLink(source, obbPath);
        }
    } else {
        test::WriteFile(source, data);
    }
    EXPECT_EQ(Build(source), Outcome::Stopped);
    EXPECT_EQ(host.Log(),
              (std::vector<std::string>{"WAD HEADER NOT DETECTED!", "Non WAD",
                                        "DO NOT USE IN GAME!", "non_wad_custom_file.obb",
                                        "Output file is the source file. Exiting..."}));
    // The source must keep its bytes: opening it as the output would empty the very file to be
    // copied.
    EXPECT_EQ(test::ReadFile(source), data);
    EXPECT_EQ(host.BusyChanges(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(host.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Links, BuildSourceAsOutput,
                         ::testing::Values(SameFileRow{"SameName", "same name"},
                                           SameFileRow{"HardLink", "hard link"},
                                           SameFileRow{"SymbolicLink", "symbolic link"}),
                         test::RowName());

struct ChangeRow {
    const char* name;
    std::int64_t newSize;
    // A function, because the message holds the source's path, which is known only once the test
    // has its temporary folder.
    std::string (*description)(const std::string& source);
};

void PrintTo(const ChangeRow& row, std::ostream* os) {
    *os << row.name;
}

class ChangingSource : public BuildTest, public ::testing::WithParamInterface<ChangeRow> {};

TEST_P(ChangingSource, IsAFailure) {
    const ChangeRow& row = GetParam();
    test::WriteFile(dir.Path("a.bin"), test::PatternBytes(50));
    // Its only use is to bring up the question, which gives the test a moment to act in the middle
    // of the build.
    test::WriteFile(dir.Path("non_wad_custom_file.obb"), Bytes{});
    // The size is changed along with the answer, after the build has taken it as 50 bytes and
    // before the copy has read them.
    host.QueueAnswer(Answer::Yes, [&] { test::ResizeFile(dir.Path("a.bin"), row.newSize); });
    // Closes the failure report, the second of the two boxes.
    host.QueueAnswer(Answer::Ok);
    EXPECT_EQ(Build(dir.Path("a.bin")), Outcome::Failed);
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.Boxes()[1].kind, MessageKind::FailureReport);
    EXPECT_NE(host.Log().back(), "Copy done");
    EXPECT_EQ(host.Boxes()[1].text, "Error #5 on Kuzo\r\n" + row.description(dir.Path("a.bin")));
    EXPECT_TRUE(FilesClosed());
}

// A source that shrinks is noticed by a short read, 20 of 50 bytes. One that grows still yields
// all 50, so only a look at its size finds the change.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ChangingSource,
    ::testing::Values(
        ChangeRow{"Shrinks", 20,
                  [](const std::string& source) {
                      return "cannot read '" + source +
                             "': got 20 of 50 bytes; the file changed while it was read";
                  }},
        ChangeRow{"Grows", 80,
                  [](const std::string& source) {
                      return "'" + source + "' changed its size from 50 bytes while it was copied";
                  }}),
    test::RowName());

struct RoundTripRow {
    const char* name;
    std::string title;
    Bytes data;
    // The answer to the first build's question about the edition; empty where the source is one
    // that brings no question.
    std::optional<Answer> edition;
    std::optional<Answer> rebuildEdition; // the stored name may still be unknown
    std::string obbName;
    std::string storedName;
};

void PrintTo(const RoundTripRow& row, std::ostream* os) {
    *os << row.name;
}

class RoundTrip : public BuildTest, public ::testing::WithParamInterface<RoundTripRow> {
protected:
    // Small enough for the largest source here to need several chunks: 2001 bytes are copied as
    // 1000, 1000 and 1.
    RoundTrip() { state.ChunkSize = 1000; }
};

// Every obb that the build writes passes the extraction without a warning and gives the WAD back;
// the WAD built again gives the same obb.
TEST_P(RoundTrip, GivesTheSameBytesBothWays) {
    const RoundTripRow& row = GetParam();
    // A second folder keeps the extracted WAD and the rebuilt obb away from the first source and
    // the first obb.
    test::TempDir obbs;
    test::WriteFile(dir.Path(row.title), row.data);
    if (row.edition) {
        host.QueueAnswer(*row.edition);
    }
    ASSERT_EQ(Build(dir.Path(row.title)), Outcome::Completed);
    const Bytes firstObb = test::ReadFile(dir.Path(row.obbName));
    // The obb is moved under a neutral name, so the extraction has to take the WAD's name from the
    // header. Its bytes were read before, for the comparison at the end.
    ASSERT_EQ(::rename(dir.Path(row.obbName).c_str(), obbs.Path("x.obb").c_str()), 0);

    host.Reset();
    EXPECT_EQ(Extract(obbs.Path("x.obb")), Outcome::Completed);
    for (const std::string& line : host.Log()) {
        EXPECT_EQ(line.find("Warning"), std::string::npos) << line;
    }
    EXPECT_EQ(test::ReadFile(obbs.Path(row.storedName)), row.data);

    host.Reset();
    // A name set by the question is known the next time, so "mydata.wad", stored as
    // DATA_ANDROID.WAD, needs no second answer. OTHER.WAD is still unknown and is asked about
    // again.
    if (row.rebuildEdition) {
        host.QueueAnswer(*row.rebuildEdition);
    }
    EXPECT_EQ(Build(obbs.Path(row.storedName)), Outcome::Completed);
    // The second build starts from the stored name instead of the first title. That name is in
    // upper case already, so the header comes out the same.
    EXPECT_EQ(test::ReadFile(obbs.Path(row.obbName)), firstObb);
}

// The rows cover data with and without a remainder chunk, names that are known, answered, kept or
// not ASCII, titles without an extension, and an empty source.
INSTANTIATE_TEST_SUITE_P(
    Sources, RoundTrip,
    ::testing::Values(
        RoundTripRow{"ThreeChunkWad",
                     "DATA_ANDROID.WAD",
                     test::WadBytes(2001),
                     {},
                     {},
                     fullObb,
                     "DATA_ANDROID.WAD"},
        RoundTripRow{"RenamedByTheQuestion",
                     "mydata.wad",
                     test::WadBytes(300),
                     Answer::Yes,
                     {},
                     fullObb,
                     "DATA_ANDROID.WAD"},
        RoundTripRow{"KeptNonStandard", "other.wad", test::WadBytes(300), Answer::Cancel,
                     Answer::Cancel, "wad_with_unrecognized_name.obb", "OTHER.WAD"},
        // A name that is not ASCII survives both ways byte for byte.
        RoundTripRow{"NameNotAscii",
                     "\xc3\xa9t\xc3\xa9.wad",
                     test::PatternBytes(7),
                     {},
                     {},
                     "non_wad_custom_file.obb",
                     "\xc3\xa9T\xc3\xa9.WAD"},
        RoundTripRow{
            "NotAWad", "notes", test::PatternBytes(5), {}, {}, "non_wad_custom_file.obb", "NOTES"},
        RoundTripRow{"Empty", "empty", {}, {}, {}, "non_wad_custom_file.obb", "EMPTY"}),
    test::RowName());

} // namespace
} // namespace kuzo
