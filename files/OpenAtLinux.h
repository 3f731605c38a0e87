// How the Linux side of the file layer opens a name relative to a folder: never handed on to a
// program that Kuzo starts (O_CLOEXEC), and opened again when a signal interrupts the open.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <sys/types.h>

namespace kuzo {

// A file that the layer creates (a staged file, a held one) is its owner's alone until it is
// final, unless the caller asks for another mode.
inline int OpenAtRetrying(int folder, const char* name, int flags, mode_t mode = 0600) {
    int fd;
    do {
        fd = ::openat(folder, name, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// An existing file opened for reading without waiting: a FIFO would wait for a writer, a device
// might act on its opening.
inline constexpr int ReadWithoutWaiting = O_RDONLY | O_NONBLOCK | O_NOCTTY;

} // namespace kuzo
