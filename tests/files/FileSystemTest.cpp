/*
 * Checks that GetFileSize gives the length of a regular file, reached directly or through a link,
 * and -1 for anything else.
 */
#include "files/FileSystem.h"

#include "tests/support/Platform.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

using test::TempDir;

TEST(GetFileSize, MeasuresRegularFilesOnly) {
    TempDir dir;
    test::WriteFile(dir.Path("empty"), test::Bytes{});
    test::WriteFile(dir.Path("three"), test::Bytes{1, 2, 3});
    // 4294967296 is 2^32, whose low 32 bits are zero: a size cut to 32 bits would come out as 0,
    // and that of "five" as 1 GiB.
    test::MakeSparseFile(dir.Path("huge"), 4294967296LL);
    test::MakeSparseFile(dir.Path("five"), 5LL << 30);

    EXPECT_EQ(GetFileSize(dir.Path("missing")), -1);
    EXPECT_EQ(GetFileSize(""), -1);
    EXPECT_EQ(GetFileSize(dir.Dir()), -1);
    EXPECT_EQ(GetFileSize(test::NullDevice), -1);
    // An empty file is 0, which callers can tell from the -1 of a missing one.
    EXPECT_EQ(GetFileSize(dir.Path("empty")), 0);
    EXPECT_EQ(GetFileSize(dir.Path("three")), 3);
    EXPECT_EQ(GetFileSize(dir.Path("huge")), 4294967296LL);
    EXPECT_EQ(GetFileSize(dir.Path("five")), 5LL << 30);
}

TEST(GetFileSize, MeasuresTheFileThatALinkLeadsTo) {
    KUZO_SKIP_WITHOUT(SymbolicLinks);
    TempDir dir;
    test::WriteFile(dir.Path("three"), test::Bytes{1, 2, 3});
    test::MakeSymbolicLink(dir.Path("three"), dir.Path("link"));
    EXPECT_EQ(GetFileSize(dir.Path("link")), 3);
}

} // namespace
} // namespace kuzo
