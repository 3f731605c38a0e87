#include "core/FileSystem.h"

#include "core/Failure.h"
#include "core/FileSlot.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace kuzo {
namespace {

using test::TempDir;

TEST(GetFileSize, MeasuresRegularFilesOnly) {
    TempDir dir;
    test::WriteFile(dir.Path("empty"), test::Bytes{});
    test::WriteFile(dir.Path("three"), test::Bytes{1, 2, 3});
    test::MakeSparseFile(dir.Path("huge"), 4294967296LL);
    ASSERT_EQ(::symlink(dir.Path("three").c_str(), dir.Path("link").c_str()), 0);

    EXPECT_EQ(GetFileSize(dir.Path("missing")), -1);
    EXPECT_EQ(GetFileSize(""), -1);
    EXPECT_EQ(GetFileSize(dir.Dir()), -1);
    EXPECT_EQ(GetFileSize("/dev/null"), -1);
    EXPECT_EQ(GetFileSize(dir.Path("empty")), 0);
    EXPECT_EQ(GetFileSize(dir.Path("three")), 3);
    EXPECT_EQ(GetFileSize(dir.Path("link")), 3);
    EXPECT_EQ(GetFileSize(dir.Path("huge")), 4294967296LL);
}

TEST(IsSameFile, SeesThroughHardAndSymbolicLinks) {
    TempDir dir;
    test::WriteFile(dir.Path("a"), test::Bytes{1});
    test::WriteFile(dir.Path("b"), test::Bytes{1});
    ASSERT_EQ(::link(dir.Path("a").c_str(), dir.Path("hard").c_str()), 0);
    ASSERT_EQ(::symlink(dir.Path("a").c_str(), dir.Path("soft").c_str()), 0);

    EXPECT_TRUE(IsSameFile(dir.Path("a"), dir.Path("a")));
    EXPECT_TRUE(IsSameFile(dir.Path("a"), dir.Path("hard")));
    EXPECT_TRUE(IsSameFile(dir.Path("soft"), dir.Path("a")));
    EXPECT_FALSE(IsSameFile(dir.Path("a"), dir.Path("b")));
    EXPECT_FALSE(IsSameFile(dir.Path("a"), dir.Path("missing")));
}

// Each failure names what failed, the path and the system's reason.
TEST(FileSlot, FailuresNameThePathAndTheReason) {
    TempDir dir;
    FileSlot slot;
    const auto failure = [&](auto&& step) -> Failure {
        try {
            step();
        } catch (const Failure& f) {
            return f;
        }
        ADD_FAILURE() << "no failure";
        return Failure(0, "");
    };

    Failure missing = failure([&] { slot.OpenForReading(dir.Path("missing")); });
    EXPECT_EQ(missing.Number(), ENOENT);
    EXPECT_EQ(missing.Description(),
              "cannot open '" + dir.Path("missing") + "' for reading: No such file or directory");
    EXPECT_EQ(missing.Source(), "Kuzo");

    Failure folder = failure([&] { slot.OpenForWriting(dir.Dir()); });
    EXPECT_EQ(folder.Description(), "cannot open '" + dir.Dir() + "' for writing: Is a directory");

    slot.OpenForWriting("/dev/full");
    Failure full = failure([&] { slot.WriteAll(std::string("x")); });
    EXPECT_EQ(full.Number(), ENOSPC);
    EXPECT_EQ(full.Description(), "cannot write '/dev/full': No space left on device");

    test::WriteFile(dir.Path("short"), test::Bytes{1, 2});
    slot.OpenForReading(dir.Path("short"));
    std::array<std::uint8_t, 5> five{};
    Failure shortRead = failure([&] { slot.ReadExactly(five); });
    EXPECT_EQ(shortRead.Description(), "cannot read '" + dir.Path("short") +
                                           "': got 2 of 5 bytes; the file changed while it was "
                                           "read");
}

TEST(FileSlot, ReadOrZeroFillsPastTheEnd) {
    TempDir dir;
    test::WriteFile(dir.Path("two"), test::Bytes{7, 8});
    FileSlot slot;
    slot.OpenForReading(dir.Path("two"));
    std::array<std::uint8_t, 4> bytes{1, 1, 1, 1};
    slot.ReadOrZero(bytes);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{7, 8, 0, 0}));
    slot.ReadOrZero(bytes);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
}

TEST(FileSlot, ClosingIsIdempotent) {
    FileSlot slot;
    slot.Close();
    slot.OpenForReading("/dev/null");
    EXPECT_TRUE(slot.IsOpen());
    slot.Close();
    slot.Close();
    EXPECT_FALSE(slot.IsOpen());
}

} // namespace
} // namespace kuzo
