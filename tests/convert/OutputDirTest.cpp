// A destination of the user's choice: the outputs go to the folder named as OutputDir, with every
// guarantee that they have next to the source.
#include "convert/BatchFiles.h"
#include "core/Paths.h"
#include "formats/Edition.h"
#include "tests/support/ConversionTest.h"
#include "tests/support/Ended.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/MountedFolder.h"
#include "tests/support/Platform.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

using test::Listing;

const std::string wadName = "DATA_ANDROID.WAD";

class OutputDir : public test::ConversionTest {
protected:
    // The source in the fixture's folder, the outputs in `out`, named without a separator at its
    // end as a user types it.
    Outcome Convert(ConvMode mode, const std::string& sourceDir, const std::string& outputDir) {
        state.NameOutputDir(outputDir);
        if (mode == ObbToWadMode) {
            test::ObbFields fields;
            fields.payload = test::WadBytes(64);
            test::WriteFile(sourceDir + "game.obb", test::MakeObb(fields));
            return Extract(sourceDir + "game.obb");
        }
        test::WriteFile(sourceDir + wadName, test::WadBytes(64));
        return Build(sourceDir + wadName);
    }

    static std::vector<std::string> OutputsOf(ConvMode mode) {
        if (mode == ObbToWadMode) {
            return {wadName, wadName + ".pack.bat", wadName + ".unpack.bat"};
        }
        return {FullEditionObbName()};
    }

    test::TempDir out;
};

class OutputDirOfEachConversion : public OutputDir,
                                  public ::testing::WithParamInterface<ConvMode> {};

TEST_P(OutputDirOfEachConversion, TakesTheOutputsAndLeavesTheSourceFolderAlone) {
    const std::string named = out.Dir().substr(0, out.Dir().size() - 1);
    EXPECT_EQ(Convert(GetParam(), dir.Dir(), named), Outcome::Completed);
    EXPECT_EQ(Listing(out.Dir()), OutputsOf(GetParam()));
    EXPECT_EQ(Listing(dir.Dir()).size(), 1u);
    EXPECT_TRUE(test::Ended(host.Log()));
}

// A card whose lock is set can still be read: its obb extracts into a folder elsewhere.
TEST_P(OutputDirOfEachConversion, TakesTheOutputsOfASourceOnAReadOnlyDisk) {
    test::MountedFolder card(1 << 20);
    KUZO_SKIP_UNLESS_MOUNTED(card);
    test::ObbFields fields;
    fields.payload = test::WadBytes(64);
    test::WriteFile(card.Path("game.obb"), test::MakeObb(fields));
    test::WriteFile(card.Path(wadName), test::WadBytes(64));
    card.MakeReadOnly();
    state.NameOutputDir(out.Dir());
    const Outcome outcome =
        GetParam() == ObbToWadMode ? Extract(card.Path("game.obb")) : Build(card.Path(wadName));
    EXPECT_EQ(outcome, Outcome::Completed);
    EXPECT_EQ(Listing(out.Dir()), OutputsOf(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Conversions, OutputDirOfEachConversion,
                         ::testing::Values(ObbToWadMode, WadToObbMode), [](const auto& info) {
                             return info.param == ObbToWadMode ? "Extraction" : "Build";
                         });

// The destination holds the obb under the WAD's name, as a second name of the same file: writing
// the WAD there would replace the file being read, so nothing is written.
TEST_F(OutputDir, RefusesAnOutputThatIsTheSourceUnderAnotherName) {
    test::ObbFields fields;
    fields.payload = test::WadBytes(64);
    const test::Bytes obb = test::MakeObb(fields);
    test::WriteFile(dir.Path("game.obb"), obb);
    test::MakeHardLink(dir.Path("game.obb"), out.Path(wadName));
    state.NameOutputDir(out.Dir());
    host.QueueAnswer(Answer::Yes);
    host.QueueAnswer(Answer::Ok);

    EXPECT_EQ(Extract(dir.Path("game.obb")), Outcome::Failed);
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.Boxes()[1].text, "Error #16 on Kuzo\r\ncannot write '" + out.Path(wadName) +
                                        "': it is the source file '" + dir.Path("game.obb") +
                                        "', which is being read");
    EXPECT_EQ(test::ReadFile(dir.Path("game.obb")), obb);
    EXPECT_EQ(Listing(out.Dir()), std::vector<std::string>{wadName});
}

// The destination is the source's own folder by another path: the same folder, and the same
// refusal as next to the source.
TEST_F(OutputDir, SeesTheSourceFolderByAnotherPathAsTheSame) {
    KUZO_SKIP_WITHOUT(SymbolicLinks);
    const std::string wad = dir.Path(FullEditionObbName());
    test::WriteFile(wad, test::WadBytes(64));
    test::MakeSymbolicLink(dir.Dir(), out.Path("again"));
    state.NameOutputDir(out.Path("again"));
    host.QueueAnswer(Answer::Yes);

    EXPECT_EQ(Build(wad), Outcome::Stopped);
    EXPECT_EQ(host.Log().back(), "Output file is the source file. Exiting...");
    EXPECT_EQ(test::ReadFile(wad), test::WadBytes(64));
}

TEST_F(OutputDir, AMissingFolderIsAFailureThatNamesIt) {
    host.QueueAnswer(Answer::Ok);
    EXPECT_EQ(Convert(ObbToWadMode, dir.Dir(), out.Path("missing")), Outcome::Failed);
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].text, "Error #" + std::to_string(test::MissingFile.number) +
                                        " on Kuzo\r\ncannot open the folder '" +
                                        out.Path("missing") + PathSeparator +
                                        "': " + test::MissingFile.text);
    EXPECT_EQ(Listing(dir.Dir()), std::vector<std::string>{"game.obb"});
}

} // namespace
} // namespace kuzo
