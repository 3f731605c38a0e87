// What a folder of outputs tells of its names: which two may be one file, and which names differ in
// letter case alone.
#include "files/Folder.h"

#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/Platform.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <optional>

namespace kuzo {
namespace {

using test::TempDir;

struct OneFileRow {
    const char* name;
    std::string second; // a name in a folder that holds "a", "b", a hard link and a symbolic link
    bool oneFile;
};

void PrintTo(const OneFileRow& row, std::ostream* os) {
    *os << row.name;
}

class MayBeOneFile : public ::testing::TestWithParam<OneFileRow> {};

TEST_P(MayBeOneFile, SeesThroughLinksAndTellsFilesApart) {
    TempDir dir;
    test::WriteFile(dir.Path("a"), test::Bytes{1});
    test::WriteFile(dir.Path("b"), test::Bytes{1});
    test::MakeHardLink(dir.Path("a"), dir.Path("hard"));
    const bool links = test::Lacking(test::Capability::SymbolicLinks).empty();
    if (links) {
        test::MakeSymbolicLink(dir.Path("a"), dir.Path("soft"));
    }
    if (GetParam().second == "soft" && !links) {
        GTEST_SKIP() << test::Lacking(test::Capability::SymbolicLinks);
    }
    Folder folder;
    folder.Open(dir.Dir());
    EXPECT_EQ(folder.MayBeOneFile("a", GetParam().second), GetParam().oneFile);
    EXPECT_EQ(folder.MayBeOneFile(GetParam().second, "a"), GetParam().oneFile);
}

// Where the file system tells letter case apart, "a" and "A" are two files that the folder lists
// side by side; where it does not (Windows), writing "A" wrote "a", and they are one.
TEST(MayBeOneFile, TwoSpellingsAreOneFileUnlessTheFolderListsBoth) {
    TempDir dir;
    test::WriteFile(dir.Path("a"), test::Bytes{1});
    test::WriteFile(dir.Path("A"), test::Bytes{2});
    const std::vector<std::string> listed = test::Listing(dir.Dir());
    Folder folder;
    folder.Open(dir.Dir());
    EXPECT_EQ(folder.MayBeOneFile("a", "A"), listed.size() == 1);
}

INSTANTIATE_TEST_SUITE_P(Names, MayBeOneFile,
                         ::testing::Values(OneFileRow{"TheSameName", "a", true},
                                           OneFileRow{"AHardLink", "hard", true},
                                           OneFileRow{"ASymbolicLink", "soft", true},
                                           OneFileRow{"AnotherFile", "b", false},
                                           OneFileRow{"AMissingName", "missing", false}),
                         test::RowName());

struct CaseRow {
    const char* name;
    std::string first;
    std::string second;
    bool same;
};

void PrintTo(const CaseRow& row, std::ostream* os) {
    *os << row.name;
}

class IgnoringCase : public ::testing::TestWithParam<CaseRow> {};

TEST_P(IgnoringCase, FoldsTheLettersOfTheCommonAlphabets) {
    EXPECT_EQ(SameIgnoringCase(GetParam().first, GetParam().second), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(
    Names, IgnoringCase,
    ::testing::Values(
        CaseRow{"Ascii", "x.obb", "X.OBB", true},
        CaseRow{"Latin1", "caf\xC3\xA9.obb", "CAF\xC3\x89.OBB", true},
        CaseRow{"LatinExtendedA",
                "\xC5\x82\xC3\xB3"
                "d\xC5\xBA",
                "\xC5\x81\xC3\x93"
                "D\xC5\xB9",
                true},
        CaseRow{"Greek", "\xCE\xB1\xCE\xB2", "\xCE\x91\xCE\x92", true},
        CaseRow{"Cyrillic", "\xD0\xB6\xD1\x83\xD0\xBA\xD1\x91", "\xD0\x96\xD0\xA3\xD0\x9A\xD0\x81",
                true},
        // The last capital of the alphabet: "я.obb" storing "Я.OBB" is its own
        // source on exFAT.
        CaseRow{"CyrillicYa", "\xD1\x8F.obb", "\xD0\xAF.OBB", true},
        CaseRow{"YWithDiaeresisAcrossBlocks", "\xC3\xBF", "\xC5\xB8", true},
        CaseRow{"GreekWithTonosAndFinalSigma",
                "\xCE\xAC\xCE\xAD\xCE\xAE\xCE\xAF\xCF\x8C\xCF\x8D\xCF\x8E\xCF\x82",
                "\xCE\x86\xCE\x88\xCE\x89\xCE\x8A\xCE\x8C\xCE\x8E\xCE\x8F\xCE\xA3", true},
        CaseRow{"CyrillicOfUkrainianAndKazakh",
                "\xD2\x91\xD2\x9B\xD2\xA3\xD3\xA9\xD2\xB1\xD2\xAF\xD2\xBB\xD3\x99",
                "\xD2\x90\xD2\x9A\xD2\xA2\xD3\xA8\xD2\xB0\xD2\xAE\xD2\xBA\xD3\x98", true},
        CaseRow{"Vietnamese", "\xE1\xBA\xA1\xE1\xBA\xBF\xC6\xB0\xC6\xA1",
                "\xE1\xBA\xA0\xE1\xBA\xBE\xC6\xAF\xC6\xA0", true},
        CaseRow{"Armenian", "\xD5\xA1\xD5\xA2", "\xD4\xB1\xD4\xB2", true},
        CaseRow{"Fullwidth", "\xEF\xBD\x81\xEF\xBD\x9A", "\xEF\xBC\xA1\xEF\xBC\xBA", true},
        // exFAT gives the dotless i no capital and takes the micro sign for no Greek
        // letter.
        CaseRow{"DotlessIIsNoI", "\xC4\xB1", "I", false},
        CaseRow{"DottedCapitalIIsNoDotlessI", "\xC4\xB0", "\xC4\xB1", false},
        CaseRow{"MicroSignIsNoMu", "\xC2\xB5", "\xCE\x9C", false},
        CaseRow{"OtherLetters", "x.obb", "y.obb", false},
        CaseRow{"BytesThatAreNoUtf8StayThemselves", "\xE9", "\xC9", false},
        CaseRow{"ASignIsNoLetter", "\xC3\x97", "\xC3\xB7", false}),
    test::RowName());

struct NodeRow {
    const char* name;
    std::optional<test::Capability> needs;
    void (*make)(const std::string& path);
    FileKind kind;
};

void PrintTo(const NodeRow& row, std::ostream* os) {
    *os << row.name;
}

class Look : public ::testing::TestWithParam<NodeRow> {};

// What stands under a name, never what a link leads to: an output replaces the link itself.
TEST_P(Look, SeesTheNameItselfNotWhatItLeadsTo) {
    if (GetParam().needs) {
        if (const std::string why = test::Lacking(*GetParam().needs); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }
    TempDir dir;
    if (GetParam().make != nullptr) {
        GetParam().make(dir.Path("x"));
    }
    Folder folder;
    folder.Open(dir.Dir());
    EXPECT_EQ(folder.Look("x").kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, Look,
    ::testing::Values(
        NodeRow{"Missing", std::nullopt, nullptr, FileKind::Missing},
        NodeRow{"AFile", std::nullopt,
                [](const std::string& path) { test::WriteFile(path, test::Bytes{}); },
                FileKind::Regular},
        NodeRow{"AFolder", std::nullopt, [](const std::string& path) { test::MakeFolder(path); },
                FileKind::Folder},
        NodeRow{"ALinkThatLeadsNowhere", test::Capability::SymbolicLinks,
                [](const std::string& path) { test::MakeSymbolicLink("/nonexistent/kuzo", path); },
                FileKind::Link},
        NodeRow{"AFifo", test::Capability::Fifos,
                [](const std::string& path) { test::MakeFifo(path); }, FileKind::Pipe}),
    test::RowName());

struct WalkedRow {
    const char* name;
    std::string named; // in a folder that holds the folders a and b
    std::string found; // the folder opened, in that folder; empty: none, for a missing one
    bool relative;     // named from that folder as the current one
};

void PrintTo(const WalkedRow& row, std::ostream* os) {
    *os << row.name;
}

class OpenedFolder : public ::testing::TestWithParam<WalkedRow> {};

// The walk takes each name of the path in turn, "." and ".." among them, from the current folder
// for a relative path; what it opened is said as a whole path.
TEST_P(OpenedFolder, IsWhereThePathLeadsNamedAsAWholePath) {
    const WalkedRow& row = GetParam();
    TempDir dir;
    test::MakeFolder(dir.Path("a"));
    test::MakeFolder(dir.Path("b"));
    const std::string start = test::CurrentDir();
    if (row.relative) {
        ASSERT_TRUE(test::ChangeDir(dir.Dir()));
    }
    const std::string named = row.relative ? row.named : dir.Path(row.named);
    Folder folder;
    const Walked walked = folder.OpenWalked(named);
    ASSERT_TRUE(test::ChangeDir(start));
    if (row.found.empty()) {
        EXPECT_FALSE(folder.IsOpen());
        EXPECT_EQ(walked.error, test::MissingFile.number);
        EXPECT_EQ(walked.why, test::MissingFile.text);
        return;
    }
    ASSERT_TRUE(folder.IsOpen()) << walked.why;
    EXPECT_EQ(folder.FoundPath(), dir.Path(row.found));
    EXPECT_EQ(folder.Path(), named);
}

INSTANTIATE_TEST_SUITE_P(Paths, OpenedFolder,
                         ::testing::Values(WalkedRow{"AFolder", "a", "a", false},
                                           WalkedRow{"UpAndDownAgain", "a/../b", "b", false},
                                           WalkedRow{"WithDots", "./a/./", "a", false},
                                           WalkedRow{"Relative", "a/../b", "b", true},
                                           WalkedRow{"AMissingOne", "a/missing/x", "", false}),
                         test::RowName());

TEST(HiddenNames, AreShortAndKnownAgain) {
    const std::string hidden = NewHiddenName();
    EXPECT_TRUE(IsHiddenName(hidden)) << hidden;
    EXPECT_EQ(hidden.size(), 19u);
    const KeptNames kept = NewKeptNames();
    EXPECT_FALSE(IsHiddenName(kept.old));
    EXPECT_FALSE(IsHiddenName(kept.record));
    // A record's name leads to its old file's, and to nothing else.
    ASSERT_TRUE(KeptNamesOf(kept.record));
    EXPECT_EQ(KeptNamesOf(kept.record)->old, kept.old);
    EXPECT_EQ(kept.old.substr(0, 14), kept.record.substr(0, 14));
    EXPECT_FALSE(KeptNamesOf(kept.old));
    EXPECT_FALSE(KeptNamesOf(hidden));
    EXPECT_FALSE(IsHiddenName(".kuzo-0BADF00D.part"));
    EXPECT_FALSE(IsHiddenName("x.kuzo-0badf00d.part"));
}

} // namespace
} // namespace kuzo
