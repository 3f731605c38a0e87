#include "files/KernelCopy.h"
#include "tests/support/ObbFiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kuzo {
namespace {

using test::Bytes;

// A destination that takes only so many bytes and then refuses, as a full disk does.
int refusingDestination = -1;
std::size_t bytesItTakes = 0;

ssize_t SpliceIntoAFillingDisk(int from, int to, std::size_t count) {
    if (to != refusingDestination) {
        return SystemSplice(from, to, count);
    }
    if (bytesItTakes == 0) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t moved = SystemSplice(from, to, std::min(count, bytesItTakes));
    bytesItTakes -= static_cast<std::size_t>(std::max<ssize_t>(moved, 0));
    return moved;
}

// The bytes that went into the pipe but not into the destination go back to the source, so that
// the buffered copy after it starts right where the destination stopped.
TEST(SpliceBetween, GivesBackTheBytesThatTheDestinationRefused) {
    test::TempDir dir;
    const Bytes source = test::PatternBytes(3'000'000);
    test::WriteFile(dir.Path("src"), source);
    const int from = ::open(dir.Path("src").c_str(), O_RDONLY | O_CLOEXEC);
    const int to = ::open(dir.Path("dst").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(from, 0);
    ASSERT_GE(to, 0);
    refusingDestination = to;
    bytesItTakes = 100'000;

    const std::size_t moved =
        SpliceBetween(from, to, source.size(), dir.Path("src"), SpliceIntoAFillingDisk);

    EXPECT_EQ(moved, 100'000u);
    EXPECT_EQ(::lseek(from, 0, SEEK_CUR), 100'000);
    EXPECT_EQ(::lseek(to, 0, SEEK_CUR), 100'000);
    ::close(from);
    ::close(to);
    EXPECT_EQ(test::ReadFile(dir.Path("dst")), Bytes(source.begin(), source.begin() + 100'000));
}

} // namespace
} // namespace kuzo
