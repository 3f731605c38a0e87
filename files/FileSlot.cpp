// What a file slot does alike on every system, over the reads and writes of the system's own file.
#include "files/FileSlot.h"

#include "core/Failure.h"

#include <algorithm>
#include <cerrno>

namespace kuzo {

// The old file is closed before the new one is stored. The write-out state starts afresh, so
// WriteOutWhileCopying has to be called after the slot is opened, not before.
void FileSlot::Adopt(NativeFile file, const std::string& path) {
    Close();
    file_ = file;
    path_ = path;
    writeOut_ = false;
    sentTo_ = 0;
    waitedTo_ = 0;
}

void FileSlot::ReadExactly(std::span<std::uint8_t> bytes) {
    const std::size_t got = ReadSome(bytes);
    if (got != bytes.size()) {
        ThrowEndedEarly(path_, got, bytes.size());
    }
}

void FileSlot::ReadExactlyAt(std::uint64_t offset, std::span<std::uint8_t> bytes) {
    const std::size_t got = ReadAt(offset, bytes);
    if (got != bytes.size()) {
        ThrowEndedEarly(path_, got, bytes.size());
    }
}

// A short read is no error here: with 100 of 512 bytes got, bytes 100 to 511 become zero. A read
// that the system refuses still throws from ReadSome.
void FileSlot::ReadOrZero(std::span<std::uint8_t> bytes) {
    const std::size_t got = ReadSome(bytes);
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(got), bytes.end(), std::uint8_t{0});
}

void FileSlot::WriteAll(std::string_view bytes) {
    WriteAll(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Takes the path as an argument because CopyFrom names its source here, not the slot it runs on.
void FileSlot::ThrowEndedEarly(const std::string& path, std::size_t got, std::size_t wanted) {
    throw Failure(EIO, "cannot read '" + path + "': got " + std::to_string(got) + " of " +
                           std::to_string(wanted) + " bytes; the file changed while it was read");
}

} // namespace kuzo
