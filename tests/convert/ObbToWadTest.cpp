/*
 * Runs whole extractions of an obb into a WAD and its two batch scripts, and compares the outcome,
 * the log, the message boxes and the files left in the folder. A test lays out the folder, queues
 * the answers to the boxes it expects and hooks what should happen at a certain log line or
 * progress report; then it starts the extraction, which uses these up as it runs. The failure
 * cases share one rule: what stood at an output's name is still whole afterwards, and no
 * half-written file stays. Small mounted disks serve the cases where space runs out.
 */
#include "convert/BatchFiles.h"
#include "core/Sizes.h"
#include "files/FileSystem.h"
#include "files/Folder.h"
#include "tests/support/ConversionTest.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/MountedFolder.h"
#include "tests/support/Platform.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

using test::Bytes;
using test::Concat;
using test::HeaderLines;
using test::MakeObb;
using test::ObbFields;

// The name that ObbFields gives a container by itself, so tests that set no name look for their
// output here.
const std::string wadName = "DATA_ANDROID.WAD";

class Extraction : public test::ConversionTest {
protected:
    // Writes an obb with the payload under the stored name, and extracts it.
    std::vector<std::string> ExtractPayload(const Bytes& payload,
                                            const std::string& name = wadName) {
        // The obb goes into the same folder that the outputs are written to, so game.obb turns up
        // in each listing of it.
        ObbFields fields;
        fields.name = name;
        fields.payload = payload;
        test::WriteFile(dir.Path("game.obb"), MakeObb(fields));
        // Kept in a member, as the return value is the log.
        outcome = Extract(dir.Path("game.obb"));
        return host.Log();
    }

    // Set by ExtractPayload alone. A test that calls Extract itself has to take the outcome from
    // the return value.
    Outcome outcome = Outcome::NotStarted;

    // True when both scripts are there; false does not tell which one is missing.
    bool ScriptsExist(const std::string& name = wadName) const {
        return test::Exists(dir.Path(name + ".unpack.bat")) &&
               test::Exists(dir.Path(name + ".pack.bat"));
    }

    // Boxes are compared as whole messages, so the icon, the buttons, the title and the kind must
    // match too. Only the text differs from failure to failure.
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
    // Picks the payload: with the signature at its start, or a pattern without it.
    bool signature;
    std::vector<std::string> lines; // after the header's
    // Not the same as signature: SignedButTooShort has the signature and still gets no scripts.
    bool scripts;
};

void PrintTo(const ExtractionRow& row, std::ostream* os) {
    *os << row.name;
}

// Chunks of 1000 bytes: the chunk boundaries, not the chunk size, are what the rows show.
class ExtractionLog : public Extraction, public ::testing::WithParamInterface<ExtractionRow> {
protected:
    // Set here so that it holds before the test's body starts the extraction.
    ExtractionLog() { state.ChunkSize = 1000; }
};

TEST_P(ExtractionLog, WritesTheDataAndTheScriptsOfAWad) {
    const ExtractionRow& row = GetParam();
    // Both kinds are written out whole. The signature decides about the scripts and a line in the
    // log, not about whether the data is extracted.
    const Bytes payload =
        row.signature ? test::WadBytes(row.dataLen) : test::PatternBytes(row.dataLen);
    const auto dataLen = static_cast<std::uint32_t>(row.dataLen);

    EXPECT_EQ(ExtractPayload(payload), Concat(HeaderLines(wadName, dataLen), row.lines));
    EXPECT_EQ(outcome, Outcome::Completed);
    EXPECT_EQ(test::ReadFile(dir.Path(wadName)), payload);
    EXPECT_EQ(ScriptsExist(), row.scripts);
    EXPECT_TRUE(FilesClosed());
    EXPECT_TRUE(StartDirRestored());
    // Busy goes on once and off once, with no question in between, as the folder holds no WAD at
    // first.
    EXPECT_EQ(host.BusyChanges(), (std::vector<bool>{true, false}));
}

// A line about the bytes left follows a chunk only when something remains: 2000 bytes give one
// line after the first chunk, 1001 give "1 Bytes left to copy", and exactly 1000 give none. 32
// bytes are the least that count as a WAD; with 31 the signature is not even reported, and data of
// length 0 ends as normally as the rest.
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

struct LongNameRow {
    const char* name;
    std::size_t length; // of the stored name, which the header takes up to 255
    bool signature;
    // Not decided by the length alone: a name of 255 extracts when the data is no WAD, since no
    // scripts have to be named.
    bool extracts; // false: stopped before anything is written, as the scripts' names do not fit
};

void PrintTo(const LongNameRow& row, std::ostream* os) {
    *os << row.name;
}

class LongStoredName : public Extraction, public ::testing::WithParamInterface<LongNameRow> {};

// The scripts' names are the stored name and ".unpack.bat": from 245 bytes on they pass the 255
// that a folder takes. Then nothing is written at all, and the failure names the script that cannot
// be named; a WAD without scripts of such a name extracts as any other.
TEST_P(LongStoredName, ExtractsWhenEveryOutputCanBeNamed) {
    const LongNameRow& row = GetParam();
    // ".WAD" takes 4 of the bytes, so a length of 244 is made of 240 times n and the extension.
    const std::string name = std::string(row.length - 4, 'n') + ".WAD";
    const Bytes payload = row.signature ? test::WadBytes(100) : test::PatternBytes(100);
    if (!row.extracts) {
        // For the box that reports the failure. The rows that extract show no box, so nothing is
        // queued for them.
        host.QueueAnswer(Answer::Ok);
    }
    ExtractPayload(payload, name);

    EXPECT_EQ(outcome, row.extracts ? Outcome::Completed : Outcome::Failed);
    if (row.extracts) {
        EXPECT_EQ(test::ReadFile(dir.Path(name)), payload);
        // The longest name that still gets its scripts has 244 bytes: ".unpack.bat" adds 11, which
        // makes exactly 255.
        EXPECT_EQ(ScriptsExist(name), row.signature);
        return;
    }
    const std::string unpack = name + ".unpack.bat";
    // The size in the message is that of the script's name, not of the WAD's: 245 + 11 = 256 for
    // the one row and 255 + 11 = 266 for the other. The number and the text of the error come from
    // the platform's helper.
    EXPECT_EQ(host.Boxes().back(),
              ErrorBox("Error #" + std::to_string(test::NameTooLong.number) + " on Kuzo\r\n" +
                       "cannot write '" + dir.Path(unpack) + "': " + test::NameTooLong.text + " (" +
                       std::to_string(unpack.size()) + " " + Folder::NameUnits +
                       ", the folder takes names of up to 255)"));
    // The WAD's own name would have fitted, yet it is not there: the names of all outputs are
    // tested before the first one is written.
    EXPECT_EQ(test::Listing(dir.Dir()), std::vector<std::string>{"game.obb"});
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongStoredName,
                         ::testing::Values(LongNameRow{"LongestWithScripts", 244, true, true},
                                           LongNameRow{"ScriptsTooLong", 245, true, false},
                                           LongNameRow{"LongestName", 255, true, false},
                                           LongNameRow{"LongestNameOfNoWad", 255, false, true}),
                         test::RowName());

TEST_F(Extraction, TakesOnlyTheDataBlockAndTestsItsOwnFirstBytes) {
    ObbFields fields;
    fields.payload = test::PatternBytes(40);
    // The signature stands in the data after the block, where it must not count. Were the test of
    // the first bytes to look there, or the copy to run on, the checks below would fail.
    fields.trailing = test::WadBytes(40);
    test::WriteFile(dir.Path("game.obb"), MakeObb(fields));
    Extract(dir.Path("game.obb"));
    EXPECT_EQ(test::ReadFile(dir.Path(wadName)), fields.payload);
    // The last line is "End", so the verdict on the signature is the one before it; 40 bytes leave
    // no line about a remaining chunk.
    EXPECT_EQ(host.Log()[host.Log().size() - 2], "WAD HEADER NOT DETECTED!");
    EXPECT_FALSE(ScriptsExist());
}

TEST_F(Extraction, ScriptsAreNamedAfterTheCleanedName) {
    // The colon is replaced and the percent sign stays. In a batch file a percent sign has a
    // meaning of its own, so the texts of the scripts are compared too, against those made for the
    // cleaned name.
    ExtractPayload(test::WadBytes(64), "100%:x.wad");
    EXPECT_EQ(test::ReadFile(dir.Path("100%_x.wad")), test::WadBytes(64));
    EXPECT_EQ(test::ReadText(dir.Path("100%_x.wad.unpack.bat")), UnpackScript("100%_x.wad"));
    EXPECT_EQ(test::ReadText(dir.Path("100%_x.wad.pack.bat")), PackScript("100%_x.wad"));
}

TEST_F(Extraction, ANonWadLeavesOlderScriptsAlone) {
    test::WriteFile(dir.Path(wadName + ".unpack.bat"), std::string("old"));
    // No answer is queued: without the signature no script is due, so the old one is not in the
    // way and nothing is asked.
    ExtractPayload(test::PatternBytes(64));
    EXPECT_EQ(test::ReadText(dir.Path(wadName + ".unpack.bat")), "old");
}

struct ScriptsThereRow {
    const char* name;
    bool edited;   // the unpack script holds the user's own lines instead of Kuzo's
    Answer answer; // to the question, when there is one
    // False for the scripts that hold just what would be written. The answer of such a row is
    // never queued.
    bool asked;
};

void PrintTo(const ScriptsThereRow& row, std::ostream* os) {
    *os << row.name;
}

class ScriptsThere : public Extraction, public ::testing::WithParamInterface<ScriptsThereRow> {};

// Scripts of an earlier extraction, the WAD gone: a script as Kuzo wrote it is left as it is, and
// one that the user edited is an existing file like any other, which the question names; No keeps
// everything as it was, and writes nothing.
TEST_P(ScriptsThere, AreAskedAboutOnlyWhenTheyDiffer) {
    const ScriptsThereRow& row = GetParam();
    const std::string unpack = wadName + ".unpack.bat";
    const std::string pack = wadName + ".pack.bat";
    // Kuzo's own text with one line more: a difference at the very end is enough to count as
    // edited.
    const std::string edited = UnpackScript(wadName) + "rem mine\r\n";
    test::WriteFile(dir.Path(unpack), row.edited ? edited : UnpackScript(wadName));
    test::WriteFile(dir.Path(pack), PackScript(wadName));
    // Tells whether a name still stands for the same file. Comparing the text would not do, as a
    // script that was written anew with the same lines reads the same. The folder is opened afresh
    // for each call.
    const auto identity = [&](const std::string& name) {
        Folder folder;
        folder.Open(dir.Dir());
        return folder.IdentityOf(name);
    };
    const std::optional<FileIdentity> packBefore = identity(pack);
    // An answer is queued just for the rows that ask, so the row of untouched scripts gets through
    // without one.
    if (row.asked) {
        host.QueueAnswer(row.answer);
    }

    const std::vector<std::string> log = ExtractPayload(test::WadBytes(100));

    // Both are false when nothing is asked, and then the outcome is Completed and the script is
    // Kuzo's text, which it was before.
    const bool replaced = row.asked && row.answer == Answer::Yes;
    const bool declined = row.asked && row.answer != Answer::Yes;
    EXPECT_EQ(outcome, declined ? Outcome::Declined : Outcome::Completed);
    if (row.asked) {
        ASSERT_EQ(host.Boxes().size(), 1u);
        // The WAD is gone, so the question names the script that differs, and not the pack script,
        // which is as it should be.
        EXPECT_EQ(host.Boxes()[0].text, unpack + "\r\n\r\nFile already exist, overwrite?");
    }
    // The user's line survives in one case alone: the script was edited and the answer was No.
    EXPECT_EQ(test::ReadText(dir.Path(unpack)),
              row.edited && !replaced ? edited : UnpackScript(wadName));
    // No to a script stops the WAD as well: the question comes before any output is in place.
    EXPECT_EQ(test::Exists(dir.Path(wadName)), !declined);
    // The pack script, as Kuzo would write it, is the very file that stood there.
    EXPECT_EQ(identity(pack), packBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptsThere,
    ::testing::Values(ScriptsThereRow{"AsKuzoWroteThem", false, Answer::Ok, false},
                      ScriptsThereRow{"EditedAndReplaced", true, Answer::Yes, true},
                      ScriptsThereRow{"EditedAndKept", true, Answer::No, true}),
    test::RowName());

TEST_F(Extraction, OverwriteYesReplacesALongerFileWhole) {
    // Ten times as long as the new WAD. Writing over it without cutting it would leave 900 bytes
    // of 0xEE behind the new data.
    test::WriteFile(dir.Path(wadName), Bytes(1000, 0xEE));
    host.QueueAnswer(Answer::Yes);
    const std::vector<std::string> log = ExtractPayload(test::WadBytes(100));
    // The question is settled before the first chunk is looked at: its lines stand ahead of "WAD
    // header detected".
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
    // Here a No differs from a run that completes: the busy state is ended and the files are
    // closed, but the current folder is not set back.
    EXPECT_FALSE(StartDirRestored());
    EXPECT_EQ(host.BusyChanges(), (std::vector<bool>{true, false}));
    EXPECT_FALSE(ScriptsExist());
}

// A disk that cannot hold the WAD is refused before anything is written; the old WAD stays.
TEST_F(Extraction, TooLittleSpaceIsReportedOnceAndTheNextConversionRuns) {
    // 2 MiB hold the obb, which takes 367 blocks, but leave far less than a second file of that
    // size needs.
    test::MountedFolder disk(2 << 20);
    KUZO_SKIP_UNLESS_MOUNTED(disk);
    test::WriteFile(disk.Path("game.obb"), test::ObbHolding(test::WadBytes(1'500'000)));
    test::WriteFile(disk.Path(wadName), std::string("old"));
    const std::int64_t free = disk.FreeBytes();
    // Yes to the question about the old WAD, then Ok to the report of the failure. The order of
    // the queue is the order of the boxes.
    host.QueueAnswer(Answer::Yes);
    host.QueueAnswer(Answer::Ok);

    EXPECT_EQ(Extract(disk.Path("game.obb")), Outcome::Failed);
    // The WAD and its two scripts, each in whole blocks of 4096 bytes. The old WAD's one block
    // is not what is missing, so removing it is no way out.
    const auto missing = static_cast<std::uint64_t>(1511424 - free);
    EXPECT_EQ(host.Boxes().back(),
              ErrorBox("Error #28 on Kuzo\r\nnot enough space in '" + disk.Dir() +
                       "': 1511424 bytes (1.4 MiB) needed, " + std::to_string(free) + " (" +
                       ReadableSize(static_cast<std::uint64_t>(free)) + ") free: free up " +
                       ReadableSize(missing, SizeRounding::Up) +
                       " or write the outputs to another folder"));
    // The log breaks off after "Overwrite...": the space is tested once the user has agreed and
    // before the first chunk is read.
    EXPECT_EQ(host.Log(),
              Concat(HeaderLines(wadName, 1'500'000), {"File already exist...", "Overwrite..."}));
    EXPECT_EQ(test::ReadText(disk.Path(wadName)), "old");
    EXPECT_EQ(test::Listing(disk.Dir()),
              (std::vector<std::string>{"DATA_ANDROID.WAD", "game.obb"}));
    EXPECT_TRUE(FilesClosed());
    EXPECT_EQ(host.BusyChanges(), (std::vector<bool>{true, false, true, false}));

    // The second run uses the same state and host, so anything that the failure left open or set
    // would show here. With the old WAD gone it needs no answer.
    test::RemoveFile(disk.Path(wadName));
    test::WriteFile(disk.Path("game.obb"), test::ObbHolding(test::WadBytes(100)));
    host.Reset();
    EXPECT_EQ(Extract(disk.Path("game.obb")), Outcome::Completed);
    EXPECT_EQ(test::ReadFile(disk.Path(wadName)), test::WadBytes(100));
}

// The old WAD keeps its space until the new one is whole: where that is the space that is missing,
// the message says so, and that removing it first is a way out.
TEST_F(Extraction, TooLittleSpaceBecauseOfTheReplacedFileNamesItAndTheWaysOut) {
    // The obb and the old WAD take 1,503,232 bytes each, so of 4,194,304 at most 1,187,840 are
    // free: too few by themselves, but enough with the old WAD's space added.
    test::MountedFolder disk(4 << 20);
    KUZO_SKIP_UNLESS_MOUNTED(disk);
    test::WriteFile(disk.Path("game.obb"), test::ObbHolding(test::WadBytes(1'500'000)));
    test::WriteFile(disk.Path(wadName), Bytes(1'500'000, 0xEE));
    const std::int64_t free = disk.FreeBytes();
    // These two hold the premise of the test: the space is short now, and would not be if the old
    // WAD were gone. On a disk that does not meet them the message would be a different one.
    ASSERT_LT(free, 1511424);
    ASSERT_GE(free + 1'503'232, 1511424);
    host.QueueAnswer(Answer::Yes);
    host.QueueAnswer(Answer::Ok);

    EXPECT_EQ(Extract(disk.Path("game.obb")), Outcome::Failed);
    EXPECT_EQ(host.Boxes().back(),
              ErrorBox("Error #28 on Kuzo\r\nnot enough space in '" + disk.Dir() +
                       "': 1511424 bytes (1.4 MiB) needed, " + std::to_string(free) + " (" +
                       ReadableSize(static_cast<std::uint64_t>(free)) +
                       ") free, as the old 'DATA_ANDROID.WAD' stays until its new file is whole: "
                       "free up " +
                       ReadableSize(static_cast<std::uint64_t>(1511424 - free), SizeRounding::Up) +
                       ", remove the old file first or write the outputs to another folder"));
    // The user said Yes, and still the old WAD is there whole, as no new one came to replace it.
    EXPECT_EQ(test::ReadFile(disk.Path(wadName)), Bytes(1'500'000, 0xEE));
}

// The disk fills up while the WAD is copied: the report comes once, the old WAD is whole, and the
// unfinished WAD gives its space back.
TEST_F(Extraction, ADiskThatFillsDuringTheCopyKeepsTheOldFileAndGetsItsSpaceBack) {
    test::MountedFolder disk(2 << 20);
    KUZO_SKIP_UNLESS_MOUNTED(disk);
    // Five chunks, so the copy still has writing to do when the disk fills up.
    state.ChunkSize = 100'000;
    test::WriteFile(disk.Path("game.obb"), test::ObbHolding(test::WadBytes(500'000)));
    test::WriteFile(disk.Path(wadName), std::string("old"));
    // Taken after the old WAD and the obb are written, so that it can be compared with the space
    // at the end.
    const std::int64_t freeBefore = disk.FreeBytes();
    host.QueueAnswer(Answer::Yes);
    host.QueueAnswer(Answer::Ok);
    // The line is logged after the space was tested and found enough, so the failure comes from
    // the copy and not from that test. The filler takes whatever is free at that moment.
    host.OnLine("WAD header detected", [&] {
        test::WriteFile(disk.Path("filler"), Bytes(static_cast<std::size_t>(disk.FreeBytes()), 1));
    });

    EXPECT_EQ(Extract(disk.Path("game.obb")), Outcome::Failed);
    ASSERT_EQ(host.Boxes().size(), 2u);
    // Compares the start alone, as the rest of the text is the reason for the failed write.
    EXPECT_TRUE(host.Boxes()[1].text.starts_with("Error #28 on Kuzo\r\ncannot write '" +
                                                 disk.Path(wadName) + "'"))
        << host.Boxes()[1].text;
    EXPECT_EQ(test::ReadText(disk.Path(wadName)), "old");
    EXPECT_EQ(test::Listing(disk.Dir()),
              (std::vector<std::string>{"DATA_ANDROID.WAD", "filler", "game.obb"}));
    // With the filler gone, the free space equals the earlier figure only if the unfinished WAD
    // gave back its blocks. The listing alone would not show a file that has no name but still
    // takes space.
    test::RemoveFile(disk.Path("filler"));
    EXPECT_EQ(disk.FreeBytes(), freeBefore);
}

TEST_F(Extraction, AFolderInTheWayIsAFailure) {
    test::MakeFolder(dir.Path(wadName));
    // One answer for one box: a folder is not something to overwrite, so there is no question and
    // the failure is reported at once.
    host.QueueAnswer(Answer::Ok);
    ExtractPayload(test::WadBytes(100));
    EXPECT_EQ(host.Boxes(), std::vector<Message>{
                                ErrorBox("Error #" + std::to_string(test::FolderInTheWay.number) +
                                         " on Kuzo\r\ncannot open '" + dir.Path(wadName) +
                                         "' for writing: " + test::FolderInTheWay.text)});
    EXPECT_TRUE(FilesClosed());
}

TEST_F(Extraction, ASourceThatShrinksDuringTheCopyIsAFailureAndTheOldFileStays) {
    state.ChunkSize = 1000;
    const Bytes payload = test::WadBytes(2000);
    test::WriteFile(dir.Path("game.obb"), test::ObbHolding(payload));
    test::WriteFile(dir.Path(wadName), std::string("old"));
    // The header is 16 + 24 = 40 bytes, so 1500 bytes of payload remain. The first chunk of 1000
    // is read whole and the second gets 500, as the message says.
    const std::int64_t cutAt = 40 + 1500;
    // The file is cut while the question is open, after the header was checked against the full
    // size. Cut any earlier, the obb would be refused for its data length instead.
    host.QueueAnswer(Answer::Yes, [&] { test::ResizeFile(dir.Path("game.obb"), cutAt); });
    host.QueueAnswer(Answer::Ok);
    Extract(dir.Path("game.obb"));

    EXPECT_EQ(host.Log(), Concat(HeaderLines(wadName, 2000),
                                 {"File already exist...", "Overwrite...", "WAD header detected",
                                  "1000 Bytes left to copy"}));
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.Boxes()[1], ErrorBox("Error #5 on Kuzo\r\ncannot read '" + dir.Path("game.obb") +
                                        "': got 500 of 1000 bytes; the file changed "
                                        "while it was read"));
    EXPECT_EQ(test::ReadText(dir.Path(wadName)), "old");
    // The 1000 bytes that were already copied are gone too, under whatever name they were written.
    EXPECT_EQ(test::Listing(dir.Dir()), (std::vector<std::string>{wadName, "game.obb"}));
    EXPECT_TRUE(FilesClosed());
}

struct NodeRow {
    const char* name;
    test::Capability needs;
    // A plain function pointer, which the lambdas of the rows convert to because they capture
    // nothing. The second argument is the path of a file in another folder, and the pipe has no
    // use for it.
    void (*make)(const std::string& path, const std::string& elsewhere);
};

void PrintTo(const NodeRow& row, std::ostream* os) {
    *os << row.name;
}

class NodeAtTheWadsName : public Extraction, public ::testing::WithParamInterface<NodeRow> {
protected:
    NodeAtTheWadsName() {
        test::WriteFile(elsewhere.Path("target"), std::string("elsewhere"));
        // The body skips a row that the platform cannot serve, but the constructor runs before it
        // and so has to ask as well.
        if (test::Lacking(GetParam().needs).empty()) {
            GetParam().make(dir.Path(wadName), elsewhere.Path("target"));
        }
    }

    // A folder of its own, so that anything written through a link shows in a listing apart from
    // the outputs.
    test::TempDir elsewhere;
};

// A link or a pipe at the WAD's name is asked about like a file. Declined, it stays as it was;
// agreed, it is replaced by the WAD itself: nothing is written through it and no pipe is opened.
TEST_P(NodeAtTheWadsName, IsAskedAboutAndNeverWrittenThrough) {
    if (const std::string why = test::Lacking(GetParam().needs); !why.empty()) {
        GTEST_SKIP() << why;
    }
    host.QueueAnswer(Answer::No);
    ExtractPayload(test::WadBytes(100));
    EXPECT_EQ(outcome, Outcome::Declined);
    EXPECT_EQ(test::Listing(dir.Dir()), (std::vector<std::string>{wadName, "game.obb"}));

    // The second run meets the same node, which the No has left in place, and reads the obb that
    // the first run was given.
    host.Reset();
    host.QueueAnswer(Answer::Yes);
    EXPECT_EQ(Extract(dir.Path("game.obb")), Outcome::Completed);
    // The name now stands for a file itself. A link that was written through would still be a link
    // here.
    EXPECT_TRUE(test::IsRegularFile(dir.Path(wadName)));
    EXPECT_EQ(test::ReadFile(dir.Path(wadName)), test::WadBytes(100));
    EXPECT_EQ(test::ReadText(elsewhere.Path("target")), "elsewhere");
    // This is the check for the dangling link: a write through it would have created
    // target.missing beside the target.
    EXPECT_EQ(test::Listing(elsewhere.Dir()), std::vector<std::string>{"target"});
}

// The links differ in what a write through them would do: the first would change a file that
// exists, the second would create one. Opening the pipe to write would wait for a reader.
INSTANTIATE_TEST_SUITE_P(
    Nodes, NodeAtTheWadsName,
    ::testing::Values(NodeRow{"SymbolicLink", test::Capability::SymbolicLinks,
                              [](const std::string& path, const std::string& target) {
                                  test::MakeSymbolicLink(target, path);
                              }},
                      NodeRow{"DanglingLink", test::Capability::SymbolicLinks,
                              [](const std::string& path, const std::string& target) {
                                  test::MakeSymbolicLink(target + ".missing", path);
                              }},
                      NodeRow{"Fifo", test::Capability::Fifos,
                              [](const std::string& path, const std::string&) {
                                  test::MakeFifo(path);
                              }}),
    test::RowName());

// No WAD stood there at first; another program wrote one while the copy ran. The question comes
// before the new WAD takes the name, and No keeps the other program's file.
TEST_F(Extraction, AWadThatAppearsDuringTheCopyIsAskedAboutBeforeItIsReplaced) {
    // This line is logged once the copy has begun, when the name had already been found free, so
    // the other program's file is noticed only as the finished WAD is to take its place.
    host.OnLine("WAD header detected",
                [&] { test::WriteFile(dir.Path(wadName), std::string("theirs")); });
    host.QueueAnswer(Answer::No);
    const std::vector<std::string> log = ExtractPayload(test::WadBytes(100));
    EXPECT_EQ(outcome, Outcome::Declined);
    // The same two lines as for a WAD that stood there from the start, but here they come after
    // the signature was seen.
    EXPECT_EQ(log, Concat(HeaderLines(wadName, 100),
                          {"WAD header detected", "File already exist...", "Exiting..."}));
    EXPECT_EQ(test::ReadText(dir.Path(wadName)), "theirs");
    EXPECT_EQ(test::Listing(dir.Dir()), (std::vector<std::string>{wadName, "game.obb"}));
    // The scripts wait for the WAD: when it is declined this late, they are not left behind
    // without it.
    EXPECT_FALSE(ScriptsExist());
    EXPECT_TRUE(FilesClosed());
}

// A stop asked for during the copy: the old WAD stays, nothing of the new one is left.
struct StopRow {
    const char* name;
    std::size_t dataLen;
    std::uint64_t stopAfter; // bytes copied when the user asks to stop
};

void PrintTo(const StopRow& row, std::ostream* os) {
    *os << row.name;
}

class StopDuringTheCopy : public Extraction, public ::testing::WithParamInterface<StopRow> {};

// A stop asked for while a chunk is copied, the last or the only one too, is seen before the WAD
// takes its name: the old WAD stays, and the outcome says that the user stopped it.
TEST_P(StopDuringTheCopy, KeepsTheOldWad) {
    state.ChunkSize = 1000;
    test::WriteFile(dir.Path(wadName), std::string("old"));
    host.QueueAnswer(Answer::Yes);
    // The flag is set anew at each report, so it is true from the report that matches until the
    // next one. The stop has to be noticed within that time, and after the last chunk there is no
    // further report to remind of it.
    host.onProgress = [&](std::uint64_t copied, std::uint64_t) {
        host.stopRequested = copied == GetParam().stopAfter;
    };
    ExtractPayload(test::WadBytes(GetParam().dataLen));
    EXPECT_EQ(outcome, Outcome::Interrupted);
    EXPECT_EQ(test::ReadText(dir.Path(wadName)), "old");
    EXPECT_EQ(test::Listing(dir.Dir()), (std::vector<std::string>{wadName, "game.obb"}));
    EXPECT_TRUE(FilesClosed());
    EXPECT_EQ(host.BusyChanges().back(), false);
    EXPECT_TRUE(host.Boxes().size() == 1u) << "the question only, no failure report";
}

// With chunks of 1000, 2500 bytes are reported at 1000, 2000 and 2500. A stop at 2500, or at 100
// of 100, comes when the data is already complete, and the old WAD must stay even so.
INSTANTIATE_TEST_SUITE_P(Chunks, StopDuringTheCopy,
                         ::testing::Values(StopRow{"BetweenChunks", 2000, 1000},
                                           StopRow{"DuringTheLastChunk", 2500, 2500},
                                           StopRow{"DuringTheOnlyChunk", 100, 100}),
                         test::RowName());

struct SameFileRow {
    const char* name;
    // Compared as text in the body; what is neither "same name" nor "hard link" is made as a
    // symbolic link.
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
    // For "same name" the obb itself stands where the WAD should go; the other rows put it at
    // game.obb and make the WAD's name lead there.
    std::string source = dir.Path(wadName);
    if (how == "same name") {
        test::WriteFile(source, obb);
    } else {
        source = dir.Path("game.obb");
        test::WriteFile(source, obb);
        if (how == "hard link") {
            // A hard link is a second name of the same file, with nothing in either path to show
            // it, so comparing paths would not find it.
            test::MakeHardLink(source, dir.Path(wadName));
        } else {
            KUZO_SKIP_WITHOUT(SymbolicLinks);
            test::MakeSymbolicLink(source, dir.Path(wadName));
        }
    }
    // The user agrees to the overwriting, and the extraction still fails: a Yes does not cover the
    // file that is being read.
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
    // These are all the calls that the host gets, which rules out a question, a box and a busy
    // change at once.
    EXPECT_EQ(host.Calls(), (std::vector<test::HostCall>{
                                test::ClearCall(), test::LogCall("File not found. Exiting...")}));
    EXPECT_FALSE(StartDirRestored());
}

TEST_F(Extraction, EachConversionStartsWithAnEmptyLog) {
    ExtractPayload(test::PatternBytes(10));
    // The list of calls runs on over both extractions, so this count is the index of the second
    // one's first call.
    const std::size_t firstCalls = host.Calls().size();
    // The first run wrote the WAD, so the second asks about it. Ten bytes are below the 32 of a
    // WAD, hence there are no scripts to ask about.
    host.QueueAnswer(Answer::Yes);
    Extract(dir.Path("game.obb"));
    // Ends the test when the second run made no call, as the index below would then lie past the
    // end.
    ASSERT_GT(host.Calls().size(), firstCalls);
    EXPECT_EQ(host.Calls()[firstCalls], test::ClearCall());
    // The lines of the first run are gone from the log, though its calls are still in the list.
    EXPECT_EQ(host.Log(), Concat(HeaderLines(wadName, 10), {"File already exist...", "Overwrite...",
                                                            "Data is too short to be WAD", "End"}));
}

} // namespace
} // namespace kuzo
