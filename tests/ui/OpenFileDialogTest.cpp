// The open-file dialog: its results and cancel, without a toolkit, and the real QFileDialog that
// shows its settings.
#include "core/Failure.h"
#include "tests/support/Expectations.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ModalScript.h"
#include "ui/qt/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QWidget>
#include <gtest/gtest.h>

namespace kuzo::ui::test {

namespace {

using kuzo::test::TempDir;

// Filled by position in Answer, so the fields must keep that order. The two mode defaults differ
// from what an open dialog should show, so they cannot pass for right values.
struct ShownFileDialog {
    QString title;
    QStringList nameFilters;
    QString selectedNameFilter;
    QString directory;
    QStringList selectedFiles;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptSave;
};

class GuiOpenFileDialog : public ::testing::Test {
protected:
    GuiOpenFileDialog() {
        kuzo::test::WriteFile(dir.Path("game.obb"), std::string("obb"));
        dialog.Flags = OpenFileDialog::OFN_FILEMUSTEXIST | OpenFileDialog::OFN_PATHMUSTEXIST |
                       OpenFileDialog::OFN_HIDEREADONLY;
        dialog.DialogTitle = "Select Source File";
        dialog.Filter = "Tarnwhistle Android obb (*.obb)|*.obb|Any file (*.*)|*.*";
        // A rejected dialog then ends ShowOpen with a Failure, which the folder test expects,
        // rather than with an empty result.
        dialog.CancelError = true;
    }

    // Notes what the real dialog shows, then accepts or rejects it.
    ModalScript::Action Answer(bool accept) {
        return [this, accept](QDialog& shown) {
            auto& fileDialog = dynamic_cast<QFileDialog&>(shown);
            // Copied while the dialog is still open, because the tests read these values after
            // ShowOpen has returned.
            seen.push_back({fileDialog.windowTitle(), fileDialog.nameFilters(),
                            fileDialog.selectedNameFilter(), fileDialog.directory().absolutePath(),
                            fileDialog.selectedFiles(), fileDialog.fileMode(),
                            fileDialog.acceptMode()});
            accept ? shown.accept() : shown.reject();
        };
    }

    void ShowOpen() {
        dialog.ShowOpen(
            [this](const OpenFileDialog& settings) { return ShowQtFileDialog(&parent, settings); });
    }

    // Puts the path through QDir, as Answer does for the dialog's directory, so that the two
    // strings can be compared for equality.
    std::string Folder() const {
        return QDir(QString::fromStdString(dir.Dir())).absolutePath().toStdString();
    }

    TempDir dir;
    QWidget parent;
    OpenFileDialog dialog;
    std::vector<ShownFileDialog> seen;
    ModalScript modals;
};

TEST_F(GuiOpenFileDialog, ShowsItsSettingsAndReturnsTheChosenFile) {
    // The preset name stands for the user's choice: Answer accepts the dialog without picking
    // anything, so the result is the file already filled in.
    dialog.FileName = dir.Path("game.obb");
    modals.Then(Answer(true));
    ShowOpen();

    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].title, "Select Source File");
    // Each pair becomes its description followed by its pattern in brackets, so a description that
    // already names the pattern shows it twice. The pattern *.* turns into *: "Any file (*.*)|*.*"
    // gives "Any file (*.*) (*)".
    EXPECT_EQ(seen[0].nameFilters,
              (QStringList{"Tarnwhistle Android obb (*.obb) (*.obb)", "Any file (*.*) (*)"}));
    // Qt shows the description alone, as the Windows dialog did.
    EXPECT_EQ(seen[0].selectedNameFilter, "Tarnwhistle Android obb (*.obb)");
    EXPECT_EQ(seen[0].directory.toStdString(), Folder());
    EXPECT_EQ(seen[0].fileMode, QFileDialog::ExistingFile);
    EXPECT_EQ(seen[0].acceptMode, QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.FileName, Folder() + "/game.obb");
    EXPECT_EQ(dialog.FileTitle, "game.obb");
}

TEST_F(GuiOpenFileDialog, AFolderWithAPatternOpensTheFolderWithNoNameFilledIn) {
    // The last part is a pattern and not a file, so just the folder before it may reach the
    // dialog.
    dialog.FileName = Folder() + "/*.obb";
    modals.Then(Answer(false));
    EXPECT_THROW(ShowOpen(), Failure);
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].directory.toStdString(), Folder());
    EXPECT_TRUE(seen[0].selectedFiles.isEmpty());
}

TEST(OpenFileDialog, CancelIsTheCancelFailureOrAnEmptyResult) {
    OpenFileDialog dialog;
    dialog.FileName = "/games/game.obb";
    dialog.CancelError = true;
    // An empty optional is how a presenter reports Cancel, so no window is needed.
    const auto cancel = [](const OpenFileDialog&) { return std::optional<std::string>(); };
    kuzo::test::ExpectFailure([&] { dialog.ShowOpen(cancel); }, 32755,
                              "the choice of a source file was cancelled");
    dialog.CancelError = false;
    // Without CancelError the same cancel returns normally and clears the name set above, so a
    // caller can tell it by the empty FileName.
    dialog.ShowOpen(cancel);
    EXPECT_TRUE(dialog.FileName.empty());
    EXPECT_TRUE(dialog.FileTitle.empty());
}

struct FilterIndexRow {
    const char* name;
    int FilterIndex;
    // Zero-based position in FilterPairs, unlike FilterIndex, which counts from one.
    std::size_t pair;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the row's namespace;
// failures then show the name instead of raw bytes.
void PrintTo(const FilterIndexRow& row, std::ostream* out) {
    *out << row.name;
}

class FilterIndex : public ::testing::TestWithParam<FilterIndexRow> {};

TEST_P(FilterIndex, CountsThePairsFromOneAndTakesZeroAsTheFirst) {
    OpenFileDialog dialog;
    dialog.Filter = "Tarnwhistle Android wad (*.WAD)|*.WAD|Any file (*.*)|*.*";
    dialog.FilterIndex = GetParam().FilterIndex;
    EXPECT_EQ(dialog.FilterPairs(),
              (std::vector<std::pair<std::string, std::string>>{
                  {"Tarnwhistle Android wad (*.WAD)", "*.WAD"}, {"Any file (*.*)", "*.*"}}));
    EXPECT_EQ(dialog.SelectedPair(), GetParam().pair);
}

INSTANTIATE_TEST_SUITE_P(Indexes, FilterIndex,
                         ::testing::Values(FilterIndexRow{"Zero", 0, 0},
                                           FilterIndexRow{"One", 1, 0},
                                           FilterIndexRow{"Two", 2, 1}),
                         kuzo::test::RowName());

} // namespace

} // namespace kuzo::ui::test
