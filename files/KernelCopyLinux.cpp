#include "core/Failure.h"
#include "files/KernelCopy.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kuzo {

namespace {

// The pipe through which splice moves a chunk inside the kernel. Each step moves at most what the
// pipe holds, so it is made as large as an unprivileged process may: with the default 64 KiB (as
// copy_file_range uses inside) a 1 GiB copy took a third more CPU time than cp, with 1 MiB as much.
class SplicePipe {
public:
    static constexpr int WantedSize = 1 << 20;

    SplicePipe() {
        if (::pipe2(ends_, O_CLOEXEC) != 0) {
            ends_[0] = ends_[1] = -1;
            return;
        }
        // A smaller pipe is slower, not wrong.
        int size = ::fcntl(ends_[1], F_SETPIPE_SZ, WantedSize);
        if (size < 0) {
            size = ::fcntl(ends_[1], F_GETPIPE_SZ);
        }
        capacity_ = size > 0 ? static_cast<std::size_t>(size) : 0;
    }
    SplicePipe(const SplicePipe&) = delete;
    SplicePipe& operator=(const SplicePipe&) = delete;
    ~SplicePipe() {
        if (ends_[0] >= 0) {
            ::close(ends_[0]);
            ::close(ends_[1]);
        }
    }

    // A pipe of one page leaves no room for a step.
    bool IsUsable() const { return capacity_ >= 2 * PageBytes; }
    int ReadEnd() const { return ends_[0]; }
    int WriteEnd() const { return ends_[1]; }

    // The bytes of one step that starts at the destination's position: they end on a page
    // boundary, so that every page of the destination is written whole, once; and they leave a
    // page of the pipe free for a source that starts inside a page.
    std::size_t StepBytes(off_t destination) const {
        return capacity_ - PageBytes - static_cast<std::size_t>(destination) % PageBytes;
    }

private:
    static constexpr std::size_t PageBytes = 4096;

    int ends_[2];
    std::size_t capacity_ = 0;
};

} // namespace

ssize_t SystemSplice(int from, int to, std::size_t count) {
    ssize_t moved;
    do {
        moved = ::splice(from, nullptr, to, nullptr, count, 0);
    } while (moved < 0 && errno == EINTR);
    return moved;
}

std::size_t SpliceBetween(int from, int to, std::size_t count, const std::string& sourcePath,
                          SpliceCall splice) {
    std::size_t moved = 0;
    const SplicePipe pipe;
    const off_t start = ::lseek(to, 0, SEEK_CUR);
    while (pipe.IsUsable() && start >= 0 && moved < count) {
        const std::size_t step =
            std::min(count - moved, pipe.StepBytes(start + static_cast<off_t>(moved)));
        const ssize_t taken = splice(from, pipe.WriteEnd(), step);
        if (taken <= 0) {
            break;
        }
        moved += static_cast<std::size_t>(taken);
        auto inPipe = static_cast<std::size_t>(taken);
        while (inPipe > 0) {
            const ssize_t put = splice(pipe.ReadEnd(), to, inPipe);
            if (put <= 0) {
                break;
            }
            inPipe -= static_cast<std::size_t>(put);
        }
        if (inPipe > 0) {
            // The destination took no more. The bytes left in the pipe are read again from the
            // source by the buffered copy, whose write then reports why they were refused.
            if (::lseek(from, -static_cast<off_t>(inPipe), SEEK_CUR) < 0) {
                const int error = errno;
                ThrowSystemFailure(error, "cannot read '" + sourcePath + "'");
            }
            moved -= inPipe;
            break;
        }
    }
    return moved;
}

} // namespace kuzo
