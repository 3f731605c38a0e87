#include "convert/OutputFile.h"

#include "core/Failure.h"
#include "core/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <memory>

namespace kuzo {

bool ConfirmOverwrite(const std::string& path, const std::string& shownName,
                      DefaultButton defaultButton, Host& host) {
    if (GetFileSize(path) <= -1) {
        return true;
    }
    host.LogLine("File already exist...");
    host.SetBusy(false);
    const Answer answer =
        host.ShowMessage({shownName + "\r\n\r\nFile already exist, overwrite?", Buttons::YesNo,
                          Icon::Question, defaultButton, OverwriteTitle});
    // A box closed without an answer keeps the file as well.
    if (answer != Answer::Yes) {
        host.LogLine("Exiting...");
        return false;
    }
    host.LogLine("Overwrite...");
    host.SetBusy(true);
    return true;
}

void OpenFreshOutput(ConversionState& state, const std::string& path) {
    state.handle2.OpenForWriting(path);
    if (state.handle1.IsOpen() && state.handle2.IsSameFileAs(state.handle1)) {
        const std::string source = state.handle1.Path();
        state.handle2.Close();
        throw Failure(EBUSY, "cannot write '" + path + "': it is the source file '" + source +
                                 "', which is being read");
    }
    state.handle2.Truncate();
}

void CopyChunks(ConversionState& state, Host& host, std::uint32_t count,
                const FirstChunkCheck& check) {
    if (count == 0) {
        return;
    }
    // Left uninitialised: its pages cost memory only where a chunk passes through it, which is the
    // checked first chunk and whatever the kernel cannot copy.
    const std::size_t bufferSize = std::min(count, CopyChunkSize);
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(bufferSize);
    std::uint32_t remaining = count;
    bool first = true;
    for (;;) {
        std::size_t chunk = CopyChunkSize;
        if (remaining > CopyChunkSize) {
            remaining -= CopyChunkSize;
        } else {
            chunk = remaining;
            remaining = 0;
        }
        const std::span bytes(buffer.get(), chunk);
        if (first && check) {
            state.handle1.ReadExactly(bytes);
            state.handle2.WriteAll(bytes);
            check(bytes);
        } else {
            state.handle2.CopyFrom(state.handle1, bytes);
        }
        first = false;
        if (remaining == 0) {
            return;
        }
        host.LogLine(std::to_string(remaining) + " Bytes left to copy");
    }
}

} // namespace kuzo
