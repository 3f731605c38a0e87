/*
 * Covers the step that puts finished outputs under their names. Both tests write through
 * OpenFreshOutput, whose last argument tells whether a replacement was agreed beforehand, then
 * call CommitOutputs and read the name back. With the agreement nothing is asked; without it, a
 * file that has turned up under the name brings the overwrite question.
 */
#include "convert/OutputCommit.h"

#include "convert/OutputFolder.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

using test::Bytes;
using test::RecordingHost;
using test::TempDir;

TEST(CommitOutputs, ReplacesALongerFileWholeOnceTheUserAgreed) {
    TempDir dir;
    ConversionState state;
    RecordingHost host;
    test::WriteFile(dir.Path("old"), Bytes(100, 1));
    state.Output.Open(dir.Dir());
    OpenFreshOutput(state, "old", true).WriteAll(std::string("abc"));
    // Until the commit, a reader of the name still gets the 100 old bytes.
    EXPECT_EQ(test::ReadFile(dir.Path("old")), Bytes(100, 1));
    EXPECT_TRUE(CommitOutputs(state, host, DefaultButton::Second));
    // Written over the old file in place, the three new bytes would be followed by 97 old ones.
    EXPECT_EQ(test::ReadText(dir.Path("old")), "abc");
    EXPECT_TRUE(host.Calls().empty());
}

struct LateRow {
    const char* name;
    Answer answer;
    std::string finally; // what stands under the name afterwards
};

void PrintTo(const LateRow& row, std::ostream* os) {
    *os << row.name;
}

class FileThatAppearedMeanwhile : public ::testing::TestWithParam<LateRow> {};

// Nothing stood under the name when the conversion looked; another program put a file there
// before the output was complete. The question comes now, and the answer decides.
TEST_P(FileThatAppearedMeanwhile, IsAskedAboutAtTheCommit) {
    TempDir dir;
    ConversionState state;
    RecordingHost host;
    state.Output.Open(dir.Dir());
    OpenFreshOutput(state, "x.wad", false).WriteAll(std::string("mine"));
    test::WriteFile(dir.Path("x.wad"), std::string("theirs"));
    host.QueueAnswer(GetParam().answer);

    const bool committed = CommitOutputs(state, host, DefaultButton::Second);

    EXPECT_EQ(committed, GetParam().answer == Answer::Yes);
    EXPECT_EQ(host.Log().front(), "File already exist...");
    EXPECT_EQ(host.Boxes(),
              std::vector<Message>{test::OverwriteBox("x.wad", DefaultButton::Second)});
    EXPECT_EQ(test::ReadText(dir.Path("x.wad")), GetParam().finally);
    // The listing waits until the state has closed its files: after No, the declined output must
    // be gone too, so both rows end with x.wad alone.
    state.CloseFiles();
    EXPECT_EQ(test::Listing(dir.Dir()), std::vector<std::string>{"x.wad"});
}

INSTANTIATE_TEST_SUITE_P(Answers, FileThatAppearedMeanwhile,
                         ::testing::Values(LateRow{"Yes", Answer::Yes, "mine"},
                                           LateRow{"No", Answer::No, "theirs"}),
                         test::RowName());

} // namespace
} // namespace kuzo
