// Both conversions with the read-back asked for: each output is read back from the disk before the
// outputs take their names, the log says so and the progress follows it, and a difference from
// the source (here a source that changed after the copy) or a stop leaves the folder as it was.
#include "formats/Edition.h"
#include "tests/support/ConversionTest.h"
#include "tests/support/Ended.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace kuzo {
namespace {

using test::Bytes;

const std::string WadName = FullWadName;
constexpr std::size_t WadSize = 30'000;
// Where the source's data is changed after the copy, counted from the data's start.
constexpr std::size_t ChangedByte = 12'345;

struct ReadBackRow {
    const char* name;
    bool build;
    std::vector<std::string> outputs; // in the order that they are read back
    std::uint64_t headerBytes;        // before the data, in the output that holds it
};

void PrintTo(const ReadBackRow& row, std::ostream* os) {
    *os << row.name;
}

const ReadBackRow Rows[] = {
    {"Extraction", false, {WadName, WadName + ".unpack.bat", WadName + ".pack.bat"}, 0},
    {"Build", true, {FullEditionObbName()}, 24 + WadName.size()},
};

class ReadBack : public test::ConversionTest, public ::testing::WithParamInterface<ReadBackRow> {
protected:
    // The source, and an old file under the name of the output that holds its data, which the
    // conversion is answered Yes to replace.
    ReadBack() {
        state.ReadBackOutputs = true;
        state.ChunkSize = 4'000;
        const Bytes wad = test::WadBytes(WadSize);
        test::WriteFile(Source(), GetParam().build ? wad : test::ObbHolding(wad, WadName));
        test::WriteFile(OldFile(), std::string("old file"));
        host.QueueAnswer(Answer::Yes);
    }

    // The source of the row's conversion.
    std::string Source() const { return dir.Path(GetParam().build ? WadName : "game.obb"); }
    std::uint64_t SourceDataStart() const { return GetParam().build ? 0 : 24 + WadName.size(); }
    std::string OldFile() const { return dir.Path(GetParam().outputs.front()); }

    Outcome Convert() { return GetParam().build ? Build(Source()) : Extract(Source()); }

    std::vector<std::string> ReadBackLines() const {
        std::vector<std::string> lines;
        for (const std::string& output : GetParam().outputs) {
            lines.push_back("Reading back '" + output + "' from the disk...");
        }
        return lines;
    }
};

TEST_P(ReadBack, ReadsEveryOutputBackBeforeNamingThem) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    host.onProgress = [&](std::uint64_t done, std::uint64_t total) {
        progress.emplace_back(done, total);
    };
    const std::string first = ReadBackLines().front();
    // While the outputs are read back, none has its name yet.
    const std::vector<std::string> before = test::Listing(dir.Dir());
    host.OnLine(first, [&] {
        std::vector<std::string> now = test::Listing(dir.Dir());
        std::erase_if(now, test::IsKuzoHidden);
        EXPECT_EQ(now, before);
        EXPECT_EQ(test::ReadText(OldFile()), "old file");
        progress.clear();
    });

    EXPECT_EQ(Convert(), Outcome::Completed);

    const std::vector<std::string> log = host.Log();
    const auto at = std::find(log.begin(), log.end(), first);
    ASSERT_NE(at, log.end());
    EXPECT_EQ(
        std::vector<std::string>(at, at + static_cast<std::ptrdiff_t>(ReadBackLines().size())),
        ReadBackLines());
    // After the copy's lines, before the lines that follow the naming.
    EXPECT_EQ(*(at - 1), GetParam().build ? "Copy done" : "2000 Bytes left to copy");
    EXPECT_TRUE(test::Ended(log));
    // The read-back's progress over every output's bytes, in stretches of half a chunk (on
    // Windows, of whole sectors).
    ASSERT_FALSE(progress.empty());
    const std::uint64_t total = progress.back().second;
    EXPECT_EQ(progress.back().first, total);
    EXPECT_GE(total, GetParam().headerBytes + WadSize);
    EXPECT_GE(progress.size(), total / 4'096);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    const Bytes wad = test::WadBytes(WadSize);
    EXPECT_EQ(test::ReadFile(dir.Path(GetParam().outputs.front())),
              GetParam().build ? test::ObbHolding(wad, WadName) : wad);
}

TEST_P(ReadBack, FindsASourceThatChangedSinceTheCopy) {
    const std::vector<std::string> before = test::Listing(dir.Dir());
    host.OnLine(ReadBackLines().front(), [&] {
        std::fstream source(Source(), std::ios::in | std::ios::out | std::ios::binary);
        source.seekp(static_cast<std::streamoff>(SourceDataStart() + ChangedByte));
        source.put('\x7f');
    });

    host.QueueAnswer(Answer::Ok); // the failure report
    EXPECT_EQ(Convert(), Outcome::Failed);

    const std::string path = dir.Path(GetParam().outputs.front());
    EXPECT_EQ(host.Boxes().back().text,
              "Error #" + std::to_string(EIO) + " on Kuzo\r\n'" + path +
                  "' read back from the disk differs from its source at byte " +
                  std::to_string(GetParam().headerBytes + ChangedByte));
    EXPECT_TRUE(test::NotEnded(host.Log()));
    EXPECT_EQ(test::Listing(dir.Dir()), before);
    EXPECT_EQ(test::ReadText(OldFile()), "old file");
    EXPECT_TRUE(FilesClosed());
}

TEST_P(ReadBack, StopsWhenTheUserAsks) {
    const std::vector<std::string> before = test::Listing(dir.Dir());
    host.OnLine(ReadBackLines().front(), [&] { host.stopRequested = true; });

    EXPECT_EQ(Convert(), Outcome::Interrupted);

    EXPECT_EQ(host.Log().back(), ReadBackLines().front());
    EXPECT_EQ(test::Listing(dir.Dir()), before);
    EXPECT_EQ(test::ReadText(OldFile()), "old file");
}

INSTANTIATE_TEST_SUITE_P(Conversions, ReadBack, ::testing::ValuesIn(Rows), test::RowName());

} // namespace
} // namespace kuzo
