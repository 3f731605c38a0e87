// Files given to the program or dropped onto the window: one is converted as if it had been chosen
// in its mode's dialog, several are refused with a box, and none is taken during a conversion.
#include "tests/support/Ended.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/window/BehaviourTest.h"

#include <algorithm>

namespace kuzo::ui::test {

namespace {

// One case of the table. A row with convertedAs set needs at least one entry in files, since the
// test takes the first as the conversion's source; a row without it expects the folder to hold
// just these files afterwards.
struct FilesRow {
    const char* name;
    std::vector<std::string> files; // made in the test's folder, the start directory
    std::vector<std::string> given; // as given: relative to the start directory
    FilesFrom from;
    std::optional<ConvMode> convertedAs; // nothing: nothing converted
    std::string output;                  // of the conversion
    std::string box;                     // the box's text, if one is shown
};

// GoogleTest finds this by the argument's type and prints the row's name in its messages.
void PrintTo(const FilesRow& row, std::ostream* out) {
    *out << row.name;
}

class WindowFilesGiven : public BehaviourTest, public ::testing::WithParamInterface<FilesRow> {};

TEST_P(WindowFilesGiven, FollowOneRule) {
    const FilesRow& row = GetParam();
    for (const std::string& file : row.files) {
        // The content has to suit the mode that the name selects: GAME.OBB gets an obb holding a
        // WAD, c.WAD gets the WAD bytes themselves.
        const bool obb = file.ends_with(".obb") || file.ends_with(".OBB");
        kuzo::test::WriteFile(dir.Path(file), obb ? ObbHolding(WadBytes(64)) : WadBytes(64));
    }
    // A copy, taken before the files are opened, so that a refused row can show that the log
    // gained and lost no line.
    const std::vector<std::string> about = view.lines;
    // Queued beforehand, because the box is answered as it opens and one without a queued answer
    // fails the test.
    if (!row.box.empty()) {
        view.AnswerNextBox(Answer::Ok);
    }
    behaviour.OpenFiles(row.given, row.from);
    WaitForTheConversion();

    EXPECT_TRUE(dialogs.empty()) << "a file given needs no dialog";
    if (row.convertedAs) {
        const std::string path = dir.Path(row.files.front());
        EXPECT_TRUE(kuzo::test::Ended(view.lines));
        EXPECT_TRUE(kuzo::test::Exists(dir.Path(row.output))) << row.output;
        // As if chosen in the dialog: the next click of that button offers it.
        const ConversionState& state = behaviour.State();
        // The row gives a relative name such as game.obb, while the state must hold the full path
        // in the test's folder.
        EXPECT_EQ(state.SourcePath[*row.convertedAs], path);
        EXPECT_EQ(state.SourceTitle[*row.convertedAs], row.files.front());
        EXPECT_EQ(state.SourceDir[*row.convertedAs], dir.Dir());
        // The dialog is cancelled, so this click converts nothing and only records the file name
        // it was offered.
        ChooseNext(std::nullopt);
        behaviour.ClickConvert(*row.convertedAs);
        WaitForTheConversion();
        // Stops here on a wrong count, as the next line reads the first element. No dialog was
        // expected before the click, so this one belongs to it.
        ASSERT_EQ(dialogs.size(), 1U);
        EXPECT_EQ(dialogs[0].FileName, path);
    } else {
        EXPECT_EQ(view.lines, about);
        std::vector<std::string> listing = row.files;
        // Sorted so that the comparison does not depend on the order in which a row names its
        // files.
        std::sort(listing.begin(), listing.end());
        EXPECT_EQ(kuzo::test::Listing(dir.Dir()), listing) << "nothing was written";
    }
    // Checked for converted rows too, which must show no box; stopping on a mismatch also protects
    // the reads of the first box below.
    ASSERT_EQ(view.boxes.size(), row.box.empty() ? 0U : 1U);
    if (!row.box.empty()) {
        EXPECT_EQ(view.boxes[0].text, row.box);
        EXPECT_EQ(view.boxes[0].buttons, Buttons::Ok);
        EXPECT_EQ(view.boxes[0].icon, Icon::Warning);
    }
}

// The box's text follows both the source and the count: two files as arguments read "2 files were
// given", three dropped read "3 files were dropped". An empty list is no error and shows no box.
INSTANTIATE_TEST_SUITE_P(
    Rows, WindowFilesGiven,
    ::testing::Values(
        FilesRow{"OneObbIsExtracted",
                 {"game.obb"},
                 {"game.obb"},
                 FilesFrom::Arguments,
                 ObbToWadMode,
                 "DATA_ANDROID.WAD",
                 ""},
        FilesRow{"AnObbInCapitalsIsExtracted",
                 {"GAME.OBB"},
                 {"GAME.OBB"},
                 FilesFrom::Drop,
                 ObbToWadMode,
                 "DATA_ANDROID.WAD",
                 ""},
        FilesRow{"AnyOtherFileIsBuilt",
                 {"DATA_ANDROID.WAD"},
                 {"DATA_ANDROID.WAD"},
                 FilesFrom::Arguments,
                 WadToObbMode,
                 "main.___.com.tarnwhistle.android.obb",
                 ""},
        FilesRow{"SeveralGivenAreRefusedWithABox",
                 {"a.obb", "b.obb"},
                 {"a.obb", "b.obb"},
                 FilesFrom::Arguments,
                 std::nullopt,
                 "",
                 "Give one file at a time: 2 files were given, and none was converted."},
        FilesRow{"SeveralDroppedAreRefusedWithABox",
                 {"a.obb", "b.obb", "c.WAD"},
                 {"a.obb", "b.obb", "c.WAD"},
                 FilesFrom::Drop,
                 std::nullopt,
                 "",
                 "Drop one file at a time: 3 files were dropped, and none was converted."},
        FilesRow{"NoneConvertsNothing", {}, {}, FilesFrom::Arguments, std::nullopt, "", ""}),
    kuzo::test::RowName());

// The source lies outside the start directory, so the path must not be joined to it, and the
// output must appear beside the source.
TEST_F(BehaviourTest, WindowFilesGivenAsAbsolutePathsAreTakenAsTheyAre) {
    kuzo::test::TempDir elsewhere;
    kuzo::test::WriteFile(elsewhere.Path("game.obb"), ObbHolding(WadBytes(64)));
    behaviour.OpenFiles({elsewhere.Path("game.obb")}, FilesFrom::Arguments);
    WaitForTheConversion();
    EXPECT_EQ(behaviour.State().SourcePath[ObbToWadMode], elsewhere.Path("game.obb"));
    EXPECT_TRUE(kuzo::test::Exists(elsewhere.Path("DATA_ANDROID.WAD")));
}

// A drop that comes during a conversion is refused, whatever it holds, and the view takes no
// drop meanwhile.
TEST_F(BehaviourTest, WindowFilesDroppedDuringAConversionAreRefused) {
    const std::string first = BigObb("first.obb");
    // The stored name differs from the usual DATA_ANDROID.WAD, so an extraction of this file would
    // leave an output that the last check can tell apart.
    kuzo::test::WriteFile(dir.Path("second.obb"), ObbHolding(WadBytes(64), "SECOND.WAD"));
    // The conversion has to be held midway here; without that, the drops below would meet an idle
    // window and prove nothing.
    ASSERT_NE(HoldTheNextCopy([&] { behaviour.OpenFiles({first}, FilesFrom::Drop); }), nullptr);
    EXPECT_FALSE(view.commandsEnabled) << "the buttons and the drop are disabled";

    // One file would be converted by an idle window and two would bring up a box, so both kinds of
    // drop are tried while the copy is held.
    behaviour.OpenFiles({dir.Path("second.obb")}, FilesFrom::Drop);
    behaviour.OpenFiles({dir.Path("second.obb"), first}, FilesFrom::Drop);
    // The checks below need the conversion to be over, since the commands are enabled again only
    // then.
    ReleaseTheCopy();

    EXPECT_TRUE(view.boxes.empty());
    EXPECT_TRUE(view.commandsEnabled);
    // The refused drops must not replace the source that the running conversion recorded.
    EXPECT_EQ(behaviour.State().SourcePath[ObbToWadMode], first);
    EXPECT_FALSE(kuzo::test::Exists(dir.Path("SECOND.WAD")));
}

} // namespace

} // namespace kuzo::ui::test
