#include "convert/BatchFiles.h"
#include "tests/support/ConversionTest.h"
#include "tests/support/Expectations.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace kuzo {
namespace {

using test::Bytes;
using test::Concat;
using test::HeaderLines;
using test::MakeObb;
using test::ObbFields;

const std::string wadName = "DATA_ANDROID.WAD";

class Extraction : public test::ConversionTest {
protected:
    // Writes an obb with the payload under the stored name, and extracts it.
    std::vector<std::string> ExtractPayload(const Bytes& payload,
                                            const std::string& name = wadName) {
        ObbFields fields;
        fields.name = name;
        fields.payload = payload;
        test::WriteFile(dir.Path("game.obb"), MakeObb(fields));
        outcome = Extract(dir.Path("game.obb"));
        return host.Log();
    }

    Outcome outcome = Outcome::NotStarted;

    bool ScriptsExist(const std::string& name = wadName) const {
        return test::Exists(dir.Path(name + ".unpack.bat")) &&
               test::Exists(dir.Path(name + ".pack.bat"));
    }

    Message ErrorBox(const std::string& text) const {
        return {text,
                Buttons::Ok,
                Icon::Error,
                DefaultButton::First,
                "Something went wrong!",
                MessageKind::FailureReport};
    }
};

struct ExtractionRow {
    const char* name;
    std::size_t dataLen;
    bool signature;
    std::vector<std::string> lines; // after the header's
    bool scripts;
};

void PrintTo(const ExtractionRow& row, std::ostream* os) {
    *os << row.name;
}

// Chunks of 1000 bytes: the chunk boundaries, not the chunk size, are what the rows show.
class ExtractionLog : public Extraction, public ::testing::WithParamInterface<ExtractionRow> {
protected:
    ExtractionLog() { state.chunkSize = 1000; }
};

TEST_P(ExtractionLog, WritesTheDataAndTheScriptsOfAWad) {
    const ExtractionRow& row = GetParam();
    const Bytes payload =
        row.signature ? test::WadBytes(row.dataLen) : test::PatternBytes(row.dataLen);
    const auto dataLen = static_cast<std::uint32_t>(row.dataLen);

    EXPECT_EQ(ExtractPayload(payload), Concat(HeaderLines(wadName, dataLen), row.lines));
    EXPECT_EQ(outcome, Outcome::Completed);
    EXPECT_EQ(test::ReadFile(dir.Path(wadName)), payload);
    EXPECT_EQ(ScriptsExist(), row.scripts);
    EXPECT_TRUE(FilesClosed());
    EXPECT_TRUE(StartDirRestored());
    EXPECT_EQ(host.BusyChanges(), (std::vector<bool>{true, false}));
}

INSTANTIATE_TEST_SUITE_P(
    Payloads, ExtractionLog,
    ::testing::Values(
        ExtractionRow{
            "TwoChunkWad",
            2000,
            true,
            {"WAD header detected", "1000 Bytes left to copy", "Batch files are created", "End"},
            true},
        ExtractionRow{"OneFullChunkWad",
                      1000,
                      true,
                      {"WAD header detected", "Batch files are created", "End"},
                      true},
        ExtractionRow{"SmallestWad",
                      32,
                      true,
                      {"WAD header detected", "Batch files are created", "End"},
                      true},
        ExtractionRow{"NotAWad",
                      1001,
                      false,
                      {"WAD HEADER NOT DETECTED!", "1 Bytes left to copy", "End"},
                      false},
        ExtractionRow{"SignedButTooShort", 31, true, {"Data is too short to be WAD", "End"}, false},
        ExtractionRow{"NoData", 0, false, {"Data is too short to be WAD", "End"}, false}),
    test::RowName());

TEST_F(Extraction, TakesOnlyTheDataBlockAndTestsItsOwnFirstBytes) {
    ObbFields fields;
    fields.payload = test::PatternBytes(40);
    fields.trailing = test::WadBytes(40);
    test::WriteFile(dir.Path("game.obb"), MakeObb(fields));
    Extract(dir.Path("game.obb"));
    EXPECT_EQ(test::ReadFile(dir.Path(wadName)), fields.payload);
    EXPECT_EQ(host.Log()[host.Log().size() - 2], "WAD HEADER NOT DETECTED!");
    EXPECT_FALSE(ScriptsExist());
}

TEST_F(Extraction, ScriptsAreNamedAfterTheCleanedName) {
    ExtractPayload(test::WadBytes(64), "100%:x.wad");
    EXPECT_EQ(test::ReadFile(dir.Path("100%_x.wad")), test::WadBytes(64));
    EXPECT_EQ(test::ReadText(dir.Path("100%_x.wad.unpack.bat")), UnpackScript("100%_x.wad"));
    EXPECT_EQ(test::ReadText(dir.Path("100%_x.wad.pack.bat")), PackScript("100%_x.wad"));
}

TEST_F(Extraction, ANonWadLeavesOlderScriptsAlone) {
    test::WriteFile(dir.Path(wadName + ".unpack.bat"), std::string("old"));
    ExtractPayload(test::PatternBytes(64));
    EXPECT_EQ(test::ReadText(dir.Path(wadName + ".unpack.bat")), "old");
}

TEST_F(Extraction, OverwriteYesReplacesALongerFileWhole) {
    test::WriteFile(dir.Path(wadName), Bytes(1000, 0xEE));
    host.QueueAnswer(Answer::Yes);
    const std::vector<std::string> log = ExtractPayload(test::WadBytes(100));
    EXPECT_EQ(log, Concat(HeaderLines(wadName, 100),
                          {"File already exist...", "Overwrite...", "WAD header detected",
                           "Batch files are created", "End"}));
    EXPECT_EQ(test::ReadFile(dir.Path(wadName)), test::WadBytes(100));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].defaultButton, DefaultButton::Second);
    EXPECT_EQ(host.Boxes()[0].text, wadName + "\r\n\r\nFile already exist, overwrite?");
}

TEST_F(Extraction, OverwriteNoKeepsTheFileAndEndsWithoutRestoring) {
    test::WriteFile(dir.Path(wadName), Bytes(1000, 0xEE));
    host.QueueAnswer(Answer::No);
    const std::vector<std::string> log = ExtractPayload(test::WadBytes(100));
    EXPECT_EQ(log, Concat(HeaderLines(wadName, 100), {"File already exist...", "Exiting..."}));
    EXPECT_EQ(outcome, Outcome::Declined);
    EXPECT_EQ(test::ReadFile(dir.Path(wadName)), Bytes(1000, 0xEE));
    EXPECT_TRUE(FilesClosed());
    EXPECT_FALSE(StartDirRestored());
    EXPECT_EQ(host.BusyChanges(), (std::vector<bool>{true, false}));
    EXPECT_FALSE(ScriptsExist());
}

TEST_F(Extraction, AFullDiskIsReportedOnceAndTheNextConversionRuns) {
    ASSERT_EQ(::symlink("/dev/full", dir.Path(wadName).c_str()), 0);
    host.QueueAnswer(Answer::Ok);
    const std::vector<std::string> log = ExtractPayload(test::WadBytes(100));

    EXPECT_EQ(log, HeaderLines(wadName, 100));
    EXPECT_EQ(outcome, Outcome::Failed);
    EXPECT_EQ(host.Boxes(),
              std::vector<Message>{ErrorBox("Error #28 on Kuzo\r\ncannot write '" +
                                            dir.Path(wadName) + "': No space left on device")});
    EXPECT_TRUE(FilesClosed());
    EXPECT_FALSE(StartDirRestored());
    EXPECT_EQ(host.BusyChanges(), (std::vector<bool>{true, false}));

    ASSERT_EQ(::unlink(dir.Path(wadName).c_str()), 0);
    host.Reset();
    Extract(dir.Path("game.obb"));
    EXPECT_EQ(host.Log().back(), "End");
    EXPECT_EQ(test::ReadFile(dir.Path(wadName)), test::WadBytes(100));
}

TEST_F(Extraction, AFolderInTheWayIsAFailure) {
    ASSERT_EQ(::mkdir(dir.Path(wadName).c_str(), 0755), 0);
    host.QueueAnswer(Answer::Ok);
    ExtractPayload(test::WadBytes(100));
    EXPECT_EQ(host.Boxes(),
              std::vector<Message>{ErrorBox("Error #21 on Kuzo\r\ncannot open '" +
                                            dir.Path(wadName) + "' for writing: Is a directory")});
    EXPECT_TRUE(FilesClosed());
}

TEST_F(Extraction, ASourceThatShrinksDuringTheCopyIsAFailureAndThePartStays) {
    state.chunkSize = 1000;
    const Bytes payload = test::WadBytes(2000);
    ObbFields fields;
    fields.payload = payload;
    test::WriteFile(dir.Path("game.obb"), MakeObb(fields));
    test::WriteFile(dir.Path(wadName), Bytes{});
    const std::int64_t cutAt = 40 + 1500;
    host.QueueAnswer(Answer::Yes,
                     [&] { ASSERT_EQ(::truncate(dir.Path("game.obb").c_str(), cutAt), 0); });
    host.QueueAnswer(Answer::Ok);
    Extract(dir.Path("game.obb"));

    EXPECT_EQ(host.Log(), Concat(HeaderLines(wadName, 2000),
                                 {"File already exist...", "Overwrite...", "WAD header detected",
                                  "1000 Bytes left to copy"}));
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.Boxes()[1], ErrorBox("Error #5 on Kuzo\r\ncannot read '" + dir.Path("game.obb") +
                                        "': got 500 of 1000 bytes; the file changed "
                                        "while it was read"));
    EXPECT_EQ(test::ReadFile(dir.Path(wadName)).size(), 1000u);
    EXPECT_TRUE(FilesClosed());
}

struct SameFileRow {
    const char* name;
    const char* how;
};

void PrintTo(const SameFileRow& row, std::ostream* os) {
    *os << row.name;
}

class ObbAsOutput : public Extraction, public ::testing::WithParamInterface<SameFileRow> {};

// The obb may be named like the WAD that it holds, through a link too: it is never emptied.
TEST_P(ObbAsOutput, IsNeverEmptied) {
    const std::string how = GetParam().how;
    ObbFields fields;
    fields.payload = test::WadBytes(64);
    const Bytes obb = MakeObb(fields);
    std::string source = dir.Path(wadName);
    if (how == "same name") {
        test::WriteFile(source, obb);
    } else {
        source = dir.Path("game.obb");
        test::WriteFile(source, obb);
        ASSERT_EQ(
            (how == "hard link" ? ::link : ::symlink)(source.c_str(), dir.Path(wadName).c_str()),
            0);
    }
    host.QueueAnswer(Answer::Yes);
    host.QueueAnswer(Answer::Ok);
    EXPECT_EQ(Extract(source), Outcome::Failed);
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.Boxes()[1].text, "Error #16 on Kuzo\r\ncannot write '" + dir.Path(wadName) +
                                        "': it is the source file '" + source +
                                        "', which is being read");
    EXPECT_EQ(test::ReadFile(source), obb);
    EXPECT_TRUE(FilesClosed());
}

INSTANTIATE_TEST_SUITE_P(Links, ObbAsOutput,
                         ::testing::Values(SameFileRow{"SameName", "same name"},
                                           SameFileRow{"HardLink", "hard link"},
                                           SameFileRow{"SymbolicLink", "symbolic link"}),
                         test::RowName());

TEST_F(Extraction, EarlyExitsTouchNothing) {
    EXPECT_EQ(Extract(dir.Path("missing.obb")), Outcome::Stopped);
    EXPECT_EQ(host.Calls(), (std::vector<test::HostCall>{
                                test::ClearCall(), test::LogCall("File not found. Exiting...")}));
    EXPECT_FALSE(StartDirRestored());
}

TEST_F(Extraction, EachConversionStartsWithAnEmptyLog) {
    ExtractPayload(test::PatternBytes(10));
    const std::size_t firstCalls = host.Calls().size();
    host.QueueAnswer(Answer::Yes);
    Extract(dir.Path("game.obb"));
    ASSERT_GT(host.Calls().size(), firstCalls);
    EXPECT_EQ(host.Calls()[firstCalls], test::ClearCall());
    EXPECT_EQ(host.Log(), Concat(HeaderLines(wadName, 10), {"File already exist...", "Overwrite...",
                                                            "Data is too short to be WAD", "End"}));
}

} // namespace
} // namespace kuzo
