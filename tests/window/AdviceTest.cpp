// The lines that advise a step name the window's own: its buttons, and no folder of its own for
// the outputs, since it writes next to the source only.
#include "core/Sizes.h"
#include "tests/support/MountedFolder.h"
#include "tests/window/BehaviourTest.h"

namespace kuzo::ui::test {

namespace {

TEST_F(BehaviourTest, WindowAdviceForAWadGivenToTheExtractionNamesItsButton) {
    kuzo::test::WriteFile(dir.Path("mod.obb"), WadBytes(4096));
    behaviour.OpenFiles({"mod.obb"}, FilesFrom::Arguments);
    WaitForTheConversion();
    EXPECT_EQ(view.lines, (std::vector<std::string>{
                              "Leading: 33690164", "Unexpected header. Exiting...",
                              "'mod.obb' is a WAD: use WAD->obb to build an obb from it"}));
}

TEST_F(BehaviourTest, WindowRoomLineNamesNoOtherFolder) {
    kuzo::test::MountedFolder disk(2 << 20);
    KUZO_SKIP_UNLESS_MOUNTED(disk);
    kuzo::test::WriteFile(disk.Path("game.obb"), ObbHolding(WadBytes(1'500'000)));
    const auto free = static_cast<std::uint64_t>(disk.FreeBytes());
    view.AnswerNextBox(Answer::Ok);
    behaviour.OpenFiles({disk.Path("game.obb")}, FilesFrom::Arguments);
    WaitForTheConversion();
    ASSERT_EQ(view.boxes.size(), 1U);
    // The WAD and its two scripts, each in whole blocks of 4096 bytes.
    EXPECT_TRUE(view.boxes[0].text.ends_with(
        "': 1511424 bytes (1.4 MiB) needed, " + std::to_string(free) + " (" + ReadableSize(free) +
        ") free: free up " + ReadableSize(1511424 - free, SizeRounding::Up)))
        << view.boxes[0].text;
}

} // namespace

} // namespace kuzo::ui::test
