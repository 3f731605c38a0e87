#include "files/PageCache.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// cachestat(2) came with Linux 6.5, after the C library's headers of some systems that build Kuzo.
#ifndef __NR_cachestat
#define __NR_cachestat 451 // on every architecture but alpha
#endif

namespace kuzo {

namespace {

struct CachestatRange {
    std::uint64_t offset;
    std::uint64_t length; // 0: up to the end of the file
};

struct Cachestat {
    std::uint64_t cached;
    std::uint64_t dirty;
    std::uint64_t writeback;
    std::uint64_t evicted;
    std::uint64_t recentlyEvicted;
};

} // namespace

std::optional<CachedPages> CachedPagesOf(int fd) noexcept {
    CachestatRange whole{0, 0};
    Cachestat counts{};
    if (::syscall(__NR_cachestat, fd, &whole, &counts, 0) != 0) {
        return std::nullopt;
    }
    return CachedPages{counts.cached, counts.dirty};
}

void ForgetCachedPages(int folder, const std::string& name) noexcept {
    // A path-only descriptor opens nothing, so that a FIFO or a device is only looked at; a
    // regular file is then opened through it, the very file that was looked at. Without waiting:
    // a file that another process holds a lease on would keep the open waiting until that process
    // lets go, or for the system's lease-break time; so it fails at once instead, and the hint is
    // left out.
    const int node = ::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (node < 0) {
        return;
    }
    struct stat info {};
    if (::fstat(node, &info) == 0 && S_ISREG(info.st_mode)) {
        char reopened[32];
        std::snprintf(reopened, sizeof reopened, "/proc/self/fd/%d", node);
        const int fd = ::open(reopened, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            const std::optional<CachedPages> pages = CachedPagesOf(fd);
            if (pages && pages->dirty == 0) {
                ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            }
            ::close(fd);
        }
    }
    ::close(node);
}

} // namespace kuzo
