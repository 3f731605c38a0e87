// A neighbour who shares a folder with the user and changes it while a conversion runs: renames
// the source's folder away and puts a link to another folder in its place, swaps the source for a
// pipe, plants a link to the user's files. The conversion keeps to the folder and the file that
// it opened first.
#include "convert/Dispatch.h"
#include "convert/SignatureLines.h"
#include "formats/Edition.h"
#include "formats/ObbLayout.h"
#include "tests/support/ConversionTest.h"
#include "tests/support/Ended.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/Platform.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace kuzo {
namespace {

using test::Bytes;
using test::Listing;

const std::string wadName = "DATA_ANDROID.WAD";

class Neighbour : public test::ConversionTest {
protected:
    Neighbour() {
        test::MakeFolder(box);
        test::MakeFolder(elsewhere);
    }
    ~Neighbour() override {
        // The fixture's folder is removed whole; a link that stands for the box goes first.
        std::remove(box.c_str());
    }

    // One click whose dialog chose the file; a bare name is chosen in the box as the current
    // folder, as "cd box && kuzo-cli extract x.obb" does.
    Outcome Click(ConvMode mode, const std::string& file, bool bareName) {
        return RunConversionClick(state, host, mode, [&] {
            state.SelectSource(mode, bareName ? file : box + "/" + file);
            EXPECT_TRUE(test::ChangeDir(bareName ? box : dir.Dir()));
            return true;
        });
    }

    // The neighbour's move: the box goes elsewhere, a link to another folder takes its name.
    void SwapTheBox() {
        ASSERT_EQ(std::rename(box.c_str(), moved.c_str()), 0);
        test::MakeSymbolicLink(elsewhere, box);
    }

    const std::string box = dir.Path("box");
    const std::string moved = dir.Path("box.moved");
    const std::string elsewhere = dir.Path("elsewhere");
};

struct SwapRow {
    const char* name;
    ConvMode mode;
    bool bareName;
};

void PrintTo(const SwapRow& row, std::ostream* os) {
    *os << row.name;
}

class FolderSwappedForALink : public Neighbour, public ::testing::WithParamInterface<SwapRow> {};

// The swap comes right after the source was opened, before the outputs' folder is: the one moment
// that a neighbour who repeats the swap in a loop hits now and then.
TEST_P(FolderSwappedForALink, LeavesTheOutputsInTheFolderThatHeldTheSource) {
    const SwapRow& row = GetParam();
    std::vector<std::string> expected;
    std::string file;
    if (row.mode == ObbToWadMode) {
        test::ObbFields fields;
        fields.payload = test::WadBytes(64);
        file = "x.obb";
        test::WriteFile(box + "/" + file, test::MakeObb(fields));
        host.OnLine("Leading: 1", [&] { SwapTheBox(); });
        expected = {file, wadName, wadName + ".pack.bat", wadName + ".unpack.bat"};
    } else {
        file = wadName;
        test::WriteFile(box + "/" + file, test::WadBytes(64));
        host.OnLine(SignatureLine(true), [&] { SwapTheBox(); });
        expected = {wadName, FullEditionObbName()};
    }
    std::sort(expected.begin(), expected.end());

    EXPECT_EQ(Click(row.mode, file, row.bareName), Outcome::Completed);
    EXPECT_TRUE(test::Ended(host.Log()));
    EXPECT_EQ(Listing(moved), expected);
    EXPECT_TRUE(Listing(elsewhere).empty());
}

INSTANTIATE_TEST_SUITE_P(Conversions, FolderSwappedForALink,
                         ::testing::Values(SwapRow{"Extraction", ObbToWadMode, false},
                                           SwapRow{"ExtractionOfABareName", ObbToWadMode, true},
                                           SwapRow{"Build", WadToObbMode, false},
                                           SwapRow{"BuildOfABareName", WadToObbMode, true}),
                         test::RowName());

// The build reads its source once: what takes the WAD's name while the edition is asked, a pipe
// that would hold a second open for ever, is never opened, and the obb holds the WAD that was
// measured and tested.
TEST_F(Neighbour, ABuildCopiesTheWadItOpenedWhenAPipeTakesItsName) {
    const std::string wad = box + "/mydata.wad";
    const Bytes bytes = test::WadBytes(3000);
    test::WriteFile(wad, bytes);
    state.ChunkSize = 1000;
    host.QueueAnswer(Answer::Yes, [&] {
        test::RemoveFile(wad);
        test::MakeFifo(wad);
    });

    EXPECT_EQ(Click(WadToObbMode, "mydata.wad", false), Outcome::Completed);
    const Bytes obb = test::ReadFile(box + "/" + FullEditionObbName());
    const std::string header = ObbHeaderBytes(wadName, static_cast<std::uint32_t>(bytes.size()));
    ASSERT_EQ(obb.size(), header.size() + bytes.size());
    EXPECT_EQ(Bytes(obb.begin() + static_cast<std::ptrdiff_t>(header.size()), obb.end()), bytes);
}

struct LinkRow {
    const char* name;
    bool othersLink;
    Outcome outcome;
};

void PrintTo(const LinkRow& row, std::ostream* os) {
    *os << row.name;
}

class SourceLink : public Neighbour, public ::testing::WithParamInterface<LinkRow> {};

// A link that another user planted in a shared folder could lead to any file of the user's, which
// a build would copy into an obb that the neighbour can read; only the user's own are followed.
TEST_P(SourceLink, IsFollowedOnlyWhenTheUserMadeIt) {
    const LinkRow& row = GetParam();
    if (row.othersLink && ::geteuid() != 0) {
        GTEST_SKIP() << "giving a link to another user needs root";
    }
    test::WriteFile(elsewhere + "/secret", test::WadBytes(64));
    test::MakeSymbolicLink(elsewhere + "/secret", box + "/" + wadName);
    if (row.othersLink) {
        ASSERT_EQ(::lchown((box + "/" + wadName).c_str(), 65534, 65534), 0);
    }

    EXPECT_EQ(Click(WadToObbMode, wadName, false), row.outcome);
    if (row.othersLink) {
        const passwd* nobody = ::getpwuid(65534);
        ASSERT_NE(nobody, nullptr);
        EXPECT_EQ(host.Log(), (std::vector<std::string>{"'" + box + "/" + wadName +
                                                        "' is another user's link (" +
                                                        nobody->pw_name + "), not a file"}));
        EXPECT_EQ(Listing(box), std::vector<std::string>{wadName});
    } else {
        EXPECT_TRUE(test::Exists(box + "/" + FullEditionObbName()));
    }
}

INSTANTIATE_TEST_SUITE_P(Owners, SourceLink,
                         ::testing::Values(LinkRow{"TheUsersOwn", false, Outcome::Completed},
                                           LinkRow{"AnotherUsers", true, Outcome::Stopped}),
                         test::RowName());

// The conversion never leaves the folders that it opened, so a start folder that is renamed while
// it copies costs it nothing: it ends as it would have.
TEST_F(Neighbour, AStartFolderRenamedWhileItCopiesFailsNothing) {
    test::ObbFields fields;
    fields.payload = test::WadBytes(3000);
    test::WriteFile(box + "/x.obb", test::MakeObb(fields));
    state.ChunkSize = 1000;
    const std::string startMoved = dir.Path("start.moved");
    const std::string startDir = state.StartDir;
    host.OnLine("2000 Bytes left to copy",
                [&] { ASSERT_EQ(std::rename(startDir.c_str(), startMoved.c_str()), 0); });

    EXPECT_EQ(Click(ObbToWadMode, "x.obb", false), Outcome::Completed);
    EXPECT_TRUE(test::Ended(host.Log()));
    EXPECT_TRUE(host.Boxes().empty());
    ASSERT_EQ(std::rename(startMoved.c_str(), startDir.c_str()), 0);
}

} // namespace
} // namespace kuzo
