// The open-file dialog layer over the real QFileDialog: the settings it shows, the results of a
// choice, and a cancel.
#include "ui/OpenFileDialog.h"

#include "core/Failure.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ModalScript.h"

#include <QDir>
#include <QFileDialog>
#include <QWidget>
#include <gtest/gtest.h>

namespace kuzo::ui::test {

namespace {

using kuzo::test::TempDir;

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
    GuiOpenFileDialog() : dialog(&parent) {
        kuzo::test::WriteFile(dir.Path("game.obb"), std::string("obb"));
        dialog.Flags = OpenFileDialog::OFN_FILEMUSTEXIST | OpenFileDialog::OFN_PATHMUSTEXIST |
                       OpenFileDialog::OFN_HIDEREADONLY;
        dialog.DialogTitle = "Select Source File";
        dialog.Filter = "Tarnwhistle Android obb (*.obb)|*.obb|Any file (*.*)|*.*";
        dialog.CancelError = true;
    }

    // Notes what the real dialog shows, then accepts or rejects it.
    ModalScript::Action Answer(bool accept) {
        return [this, accept](QDialog& shown) {
            auto& fileDialog = dynamic_cast<QFileDialog&>(shown);
            seen.push_back({fileDialog.windowTitle(), fileDialog.nameFilters(),
                            fileDialog.selectedNameFilter(), fileDialog.directory().absolutePath(),
                            fileDialog.selectedFiles(), fileDialog.fileMode(),
                            fileDialog.acceptMode()});
            accept ? shown.accept() : shown.reject();
        };
    }

    QString Folder() const { return QDir(QString::fromStdString(dir.Dir())).absolutePath(); }

    TempDir dir;
    QWidget parent;
    OpenFileDialog dialog;
    std::vector<ShownFileDialog> seen;
    ModalScript modals;
};

TEST_F(GuiOpenFileDialog, ShowsItsSettingsAndReturnsTheChosenFile) {
    dialog.FileName = QString::fromStdString(dir.Path("game.obb"));
    modals.Then(Answer(true));
    dialog.ShowOpen();

    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].title, "Select Source File");
    EXPECT_EQ(seen[0].nameFilters,
              (QStringList{"Tarnwhistle Android obb (*.obb) (*.obb)", "Any file (*.*) (*)"}));
    // Qt shows the description alone, as the Windows dialog did.
    EXPECT_EQ(seen[0].selectedNameFilter, "Tarnwhistle Android obb (*.obb)");
    EXPECT_EQ(seen[0].directory, Folder());
    EXPECT_EQ(seen[0].fileMode, QFileDialog::ExistingFile);
    EXPECT_EQ(seen[0].acceptMode, QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.FileName, Folder() + "/game.obb");
    EXPECT_EQ(dialog.FileTitle, "game.obb");
}

TEST_F(GuiOpenFileDialog, AFolderWithAPatternOpensTheFolderWithNoNameFilledIn) {
    dialog.FileName = Folder() + "/*.obb";
    modals.Then(Answer(false));
    EXPECT_THROW(dialog.ShowOpen(), Failure);
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].directory, Folder());
    EXPECT_TRUE(seen[0].selectedFiles.isEmpty());
}

TEST_F(GuiOpenFileDialog, CancelIsTheCancelFailureOrAnEmptyResult) {
    dialog.FileName = QString::fromStdString(dir.Path("game.obb"));
    modals.Then(Answer(false));
    try {
        dialog.ShowOpen();
        ADD_FAILURE() << "a cancel with CancelError set returned normally";
    } catch (const Failure& cancel) {
        EXPECT_EQ(cancel.Number(), 32755);
    }
    dialog.CancelError = false;
    modals.Then(Answer(false));
    dialog.ShowOpen();
    EXPECT_TRUE(dialog.FileName.isEmpty());
    EXPECT_TRUE(dialog.FileTitle.isEmpty());
}

struct FilterIndexRow {
    int FilterIndex;
    qsizetype pair;
};

void PrintTo(const FilterIndexRow& row, std::ostream* out) {
    *out << row.FilterIndex;
}

class GuiFilterIndex : public ::testing::TestWithParam<FilterIndexRow> {};

TEST_P(GuiFilterIndex, CountsThePairsFromOneAndTakesZeroAsTheFirst) {
    OpenFileDialog dialog(nullptr);
    dialog.Filter = "Tarnwhistle Android wad (*.WAD)|*.WAD|Any file (*.*)|*.*";
    dialog.FilterIndex = GetParam().FilterIndex;
    EXPECT_EQ(dialog.SelectedNameFilter(), dialog.NameFilters().at(GetParam().pair));
}

INSTANTIATE_TEST_SUITE_P(Indexes, GuiFilterIndex,
                         ::testing::Values(FilterIndexRow{0, 0}, FilterIndexRow{1, 0},
                                           FilterIndexRow{2, 1}));

} // namespace

} // namespace kuzo::ui::test
