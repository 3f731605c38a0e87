/*
 * Runs FileSlot against real files in a temporary folder and against devices, checking what its
 * failures say, how a read past the end is refused or padded, and how CopyFrom moves bytes between
 * two open slots. A slot's position advances with its reads and copies, so the order of calls
 * within a test decides which bytes are expected. Error numbers and texts of the system come from
 * test::, while a short read is reported as EIO.
 */
#include "files/FileSlot.h"

#include "core/Failure.h"
#include "tests/support/Expectations.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/Platform.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

using test::Bytes;
using test::TempDir;

using test::ExpectFailure;

// Each failure names what failed, the path and the system's reason.
TEST(FileSlot, FailuresNameThePathAndTheReason) {
    TempDir dir;
    FileSlot slot;

    ExpectFailure([&] { slot.OpenForReading(dir.Path("missing")); }, test::MissingFile.number,
                  "cannot open '" + dir.Path("missing") +
                      "' for reading: " + test::MissingFile.text);
    ExpectFailure([&] { slot.OpenForWriting(dir.Dir()); }, test::FolderInTheWay.number,
                  "cannot open '" + dir.Dir() + "' for writing: " + test::FolderInTheWay.text);

    test::WriteFile(dir.Path("short"), test::Bytes{1, 2});
    slot.OpenForReading(dir.Path("short"));
    std::array<std::uint8_t, 5> five{};
    // Two bytes arrive before the end of the file, so the message must count 2 of the 5 that the
    // array asks for.
    ExpectFailure([&] { slot.ReadExactly(five); }, EIO,
                  "cannot read '" + dir.Path("short") +
                      "': got 2 of 5 bytes; the file changed while it was read");
}

TEST(FileSlot, AFullDeviceFailsTheWriteAndTheCopy) {
    KUZO_SKIP_WITHOUT(FullDevice);
    TempDir dir;
    test::WriteFile(dir.Path("src"), test::PatternBytes(10));
    const std::string failure =
        std::string("cannot write '") + test::FullDevice + "': " + test::NoSpace.text;
    FileSlot from;
    FileSlot to;
    to.OpenForWriting(test::FullDevice);
    ExpectFailure([&] { to.WriteAll(std::string("x")); }, test::NoSpace.number, failure);

    from.OpenForReading(dir.Path("src"));
    Bytes buffer(10);
    // The same text as for WriteAll: a copy that fails in writing names the destination, not the
    // source.
    ExpectFailure([&] { to.CopyFrom(from, buffer); }, test::NoSpace.number, failure);
}

TEST(FileSlot, ReadOrZeroFillsPastTheEnd) {
    TempDir dir;
    test::WriteFile(dir.Path("two"), test::Bytes{7, 8});
    FileSlot slot;
    slot.OpenForReading(dir.Path("two"));
    // Filled with ones so that the zeros expected past the end must have been written by the call.
    std::array<std::uint8_t, 4> bytes{1, 1, 1, 1};
    slot.ReadOrZero(bytes);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{7, 8, 0, 0}));
    // Now at the end, the read gets nothing, and the 7 and 8 left from the first call must be
    // cleared too.
    slot.ReadOrZero(bytes);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
}

TEST(FileSlot, ClosingIsIdempotent) {
    FileSlot slot;
    slot.Close();
    slot.OpenForReading(test::NullDevice);
    EXPECT_TRUE(slot.IsOpen());
    slot.Close();
    slot.Close();
    EXPECT_FALSE(slot.IsOpen());
}

// Between regular files the kernel moves the bytes; the destination need not start on a page.
TEST(FileSlotCopyFrom, MovesExactlyTheBytesAskedForFromPositionToPosition) {
    TempDir dir;
    // 40 bytes skipped, 3,000,000 copied and 1 left over make 3,000,041.
    const Bytes source = test::PatternBytes(3'000'041);
    test::WriteFile(dir.Path("src"), source);
    FileSlot from;
    FileSlot to;
    from.OpenForReading(dir.Path("src"));
    std::array<std::uint8_t, 40> skipped{};
    from.ReadExactly(skipped);
    to.OpenForWriting(dir.Path("dst"));
    to.WriteAll(std::string(40, 'h'));
    // The buffer's size is the number of bytes to copy, even where the bytes do not pass through
    // it.
    Bytes buffer(3'000'000);
    to.CopyFrom(from, buffer);
    std::array<std::uint8_t, 1> last{};
    // Reads the source's final byte only if the copy moved the source's position by exactly
    // 3,000,000.
    from.ReadExactly(last);
    to.Close();

    Bytes expected(40, 'h');
    expected.insert(expected.end(), source.begin() + 40, source.end() - 1);
    EXPECT_EQ(test::ReadFile(dir.Path("dst")), expected);
    EXPECT_EQ(last[0], source.back());
}

TEST(FileSlotCopyFrom, DevicesAndFailuresTakeTheBufferedPath) {
    TempDir dir;
    test::WriteFile(dir.Path("src"), test::PatternBytes(10));
    FileSlot from;
    FileSlot to;
    Bytes buffer(10);

    from.OpenForReading(dir.Path("src"));
    to.OpenForWriting(test::NullDevice);
    to.CopyFrom(from, buffer);
    // The bytes found in the buffer show that this copy went through it.
    EXPECT_EQ(buffer, test::PatternBytes(10));

    from.OpenForReading(dir.Path("src"));
    to.OpenForWriting(dir.Path("dst"));
    Bytes eleven(11);
    ExpectFailure([&] { to.CopyFrom(from, eleven); }, EIO,
                  "cannot read '" + dir.Path("src") +
                      "': got 10 of 11 bytes; the file changed while it was read");
    to.Close();
    // The ten bytes that were read before the failure must not reach the destination.
    EXPECT_TRUE(test::ReadFile(dir.Path("dst")).empty());
}

} // namespace
} // namespace kuzo
