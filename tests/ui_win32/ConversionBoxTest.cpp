// The boxes of real conversions in the window, each kind as MessageBoxW shows it, and what the
// answer does to the files: the overwrite question of each conversion, the edition question, and
// the failure report.
#include "tests/support/Expectations.h"
#include "tests/support/Platform.h"
#include "tests/ui_win32/WindowTest.h"

namespace kuzo::ui::win32::test {

namespace {

// Enter in place of a button: the box's default answers.
constexpr int Enter = 0;

// One box in a row's script: the first four fields are checked against what ReadBox saw, and press
// says how the test answers it.
struct ExpectedBox {
    std::wstring title;
    std::vector<int> buttons;
    LPCWSTR icon;
    int defaultButton;
    int press; // a button, or Enter
};

// One conversion with the boxes it must show, in order. The output's name serves twice: what
// stands there before is put at that name, and the result is read from it.
struct BoxRow {
    const char* name;
    ControlId button;
    std::string sourceName;
    Bytes source;
    // What stands at the output's name before, if anything: a file with these bytes, or a folder.
    std::string existing;
    // Wins over existing, which is then ignored. With false, an empty existing means that the test
    // puts nothing at the name, so a row cannot ask for an empty file.
    bool existingIsFolder;
    std::vector<ExpectedBox> boxes;
    std::string outputName;
    std::optional<Bytes> output; // nothing: the output's name holds what stood there before
};

void PrintTo(const BoxRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiWin32ConversionBox : public WindowTest, public ::testing::WithParamInterface<BoxRow> {};

TEST_P(GuiWin32ConversionBox, ShowsTheBoxOfItsKindAndTheAnswerDecides) {
    const BoxRow& row = GetParam();
    WriteFile(dir.Path(row.sourceName), row.source);
    if (row.existingIsFolder) {
        kuzo::test::MakeFolder(dir.Path(row.outputName));
    } else if (!row.existing.empty()) {
        WriteFile(dir.Path(row.outputName), row.existing);
    }
    // The queued actions hold a reference to this vector and append to it when their box opens, so
    // it has to outlive the click.
    std::vector<SeenBox> seen;
    for (const ExpectedBox& box : row.boxes) {
        // No standard button has the id 0, so Enter cannot be taken for one; IDOK, the lowest, is
        // 1.
        boxes.Then(box.press == Enter ? PressEnterInBox(seen) : PressInBox(seen, box.press));
    }
    ChooseNext(dir.Path(row.sourceName));
    Click(row.button);

    // Stops the test on a different count, because the loop reads row.boxes at the indexes of
    // seen.
    ASSERT_EQ(seen.size(), row.boxes.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].title, row.boxes[i].title) << "box " << i;
        EXPECT_EQ(seen[i].buttons, row.boxes[i].buttons) << "box " << i;
        // With a null instance LoadIconW gives the shared system icon, the same handle at each
        // call, so the handles can be compared.
        EXPECT_EQ(seen[i].icon, ::LoadIconW(nullptr, row.boxes[i].icon)) << "box " << i;
        EXPECT_EQ(seen[i].defaultButton, row.boxes[i].defaultButton) << "box " << i;
    }
    // Three outcomes: new bytes where the row names them, a folder that has not become a regular
    // file, or else the earlier text unchanged.
    if (row.output) {
        EXPECT_EQ(ReadFile(dir.Path(row.outputName)), *row.output);
    } else if (row.existingIsFolder) {
        EXPECT_FALSE(kuzo::test::IsRegularFile(dir.Path(row.outputName)));
    } else {
        EXPECT_EQ(kuzo::test::ReadText(dir.Path(row.outputName)), row.existing);
    }
    // Whatever the answer, the next dialog offers the file that was chosen: the edition's answer
    // changes only the name that the obb stores.
    ChooseNext(std::nullopt);
    // This dialog is cancelled, so the row needs no further queued box; only the settings that the
    // dialog was given matter.
    Click(row.button);
    EXPECT_EQ(dialogs.back().FileName, dir.Path(row.sourceName));
}

// In the order in which ReadBox looks for the ids, since the vectors are compared element by
// element. These two stand above the boxes because such constants are initialised from top to
// bottom and the boxes copy them.
const std::vector<int> YesNo{IDYES, IDNO};
const std::vector<int> YesNoCancel{IDYES, IDNO, IDCANCEL};
// The two overwrite questions differ in their default: Enter answers No for a wad and keeps the
// old file, and Yes for an obb and replaces it.
const ExpectedBox WadOverwrite{L"Overwrite", YesNo, IDI_QUESTION, IDNO, Enter};
const ExpectedBox ObbOverwrite{L"Overwrite", YesNo, IDI_QUESTION, IDYES, Enter};

// Takes the box by value, so the shared constant keeps its own press and only the row's copy
// changes.
ExpectedBox Pressing(ExpectedBox box, int press) {
    box.press = press;
    return box;
}

const ExpectedBox Edition{L"Set WAD file name", YesNoCancel, IDI_EXCLAMATION, IDYES, Enter};
const ExpectedBox Failure{L"Something went wrong!", {IDOK}, IDI_HAND, IDOK, IDOK};

INSTANTIATE_TEST_SUITE_P(Boxes, GuiWin32ConversionBox,
                         ::testing::Values(BoxRow{"WadOverwriteYes",
                                                  IdObbToWad,
                                                  "game.obb",
                                                  ObbHolding(WadBytes(100)),
                                                  "older",
                                                  false,
                                                  {Pressing(WadOverwrite, IDYES)},
                                                  "DATA_ANDROID.WAD",
                                                  WadBytes(100)},
                                           BoxRow{"WadOverwriteEnterKeepsTheFile",
                                                  IdObbToWad,
                                                  "game.obb",
                                                  ObbHolding(WadBytes(100)),
                                                  "older",
                                                  false,
                                                  {WadOverwrite},
                                                  "DATA_ANDROID.WAD",
                                                  std::nullopt},
                                           BoxRow{"ObbOverwriteEnterReplaces",
                                                  IdWadToObb,
                                                  "DATA_ANDROID.WAD",
                                                  WadBytes(100),
                                                  "older",
                                                  false,
                                                  {ObbOverwrite},
                                                  "main.___.com.tarnwhistle.android.obb",
                                                  ObbHolding(WadBytes(100))},
                                           BoxRow{"EditionYesIsTheFullEdition",
                                                  IdWadToObb,
                                                  "mydata.wad",
                                                  WadBytes(100),
                                                  "",
                                                  false,
                                                  {Edition},
                                                  "main.___.com.tarnwhistle.android.obb",
                                                  ObbHolding(WadBytes(100))},
                                           BoxRow{
                                               "EditionNoIsTheFreeEdition",
                                               IdWadToObb,
                                               "mydata.wad",
                                               WadBytes(100),
                                               "",
                                               false,
                                               {Pressing(Edition, IDNO)},
                                               "main.___.com.tarnwhistle.androidfree.obb",
                                               ObbHolding(WadBytes(100), "DATA_ANDROID_FREE.WAD")},
                                           BoxRow{"EditionCancelKeepsTheName",
                                                  IdWadToObb,
                                                  "mydata.wad",
                                                  WadBytes(100),
                                                  "",
                                                  false,
                                                  {Pressing(Edition, IDCANCEL)},
                                                  "wad_with_unrecognized_name.obb",
                                                  ObbHolding(WadBytes(100), "MYDATA.WAD")},
                                           BoxRow{"FailureReportWhenAFolderCannotBeReplaced",
                                                  IdObbToWad,
                                                  "game.obb",
                                                  ObbHolding(WadBytes(100)),
                                                  "",
                                                  true,
                                                  {Failure},
                                                  "DATA_ANDROID.WAD",
                                                  std::nullopt}),
                         kuzo::test::RowName());

// Once the failure's box is closed, the log keeps its text, on one line, as its last line.
TEST_F(WindowTest, GuiWin32AFailureLeavesItsReportAsTheLogsLastLine) {
    WriteFile(dir.Path("game.obb"), ObbHolding(WadBytes(100)));
    // The output cannot replace a folder, which makes the conversion fail with its report.
    kuzo::test::MakeFolder(dir.Path("DATA_ANDROID.WAD"));
    std::vector<SeenBox> seen;
    boxes.Then(PressInBox(seen, IDOK));
    ChooseNext(dir.Path("game.obb"));
    Click(IdObbToWad);

    ASSERT_EQ(seen.size(), 1U);
    ASSERT_EQ(seen[0].title, L"Something went wrong!");
    // The box breaks its text where the log has a colon and a space: "A\r\nB" there is "A: B"
    // here. Without a line break the test stops, as replace throws when given npos.
    std::wstring line = seen[0].text;
    const std::size_t lineBreak = line.find(L"\r\n");
    ASSERT_NE(lineBreak, std::wstring::npos);
    line.replace(lineBreak, 2, L": ");
    const std::vector<std::wstring> log = LogLines();
    // The size is unsigned, so log.size() - 2 would wrap round for a log of one line.
    ASSERT_GE(log.size(), 2U);
    EXPECT_EQ(log.back(), line);
    EXPECT_EQ(log[log.size() - 2], L"FF FF FF FF") << "the header's lines come before it";
}

} // namespace

} // namespace kuzo::ui::win32::test
