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
    const Answer answer = host.ShowMessage({shownName + "\r\n\r\nFile already exist, overwrite?",
                                            Buttons::YesNo, Icon::Question, defaultButton,
                                            OverwriteTitle, MessageKind::OverwriteQuestion});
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
    state.output.OpenForWriting(path);
    if (state.source.IsOpen() && state.output.IsSameFileAs(state.source)) {
        const std::string source = state.source.Path();
        state.output.Close();
        throw Failure(EBUSY, "cannot write '" + path + "': it is the source file '" + source +
                                 "', which is being read");
    }
    state.output.Truncate();
}

void CopyChunks(ConversionState& state, Host& host, std::uint32_t count,
                const FirstChunkCheck& check) {
    if (count == 0) {
        return;
    }
    // Left uninitialised: its pages cost memory only where a chunk passes through it, which is the
    // checked first chunk and whatever the kernel cannot copy.
    const std::uint32_t chunkSize = state.chunkSize;
    const std::size_t bufferSize = std::min(count, chunkSize);
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(bufferSize);
    std::uint32_t remaining = count;
    bool first = true;
    for (;;) {
        std::size_t chunk = chunkSize;
        if (remaining > chunkSize) {
            remaining -= chunkSize;
        } else {
            chunk = remaining;
            remaining = 0;
        }
        const std::span bytes(buffer.get(), chunk);
        if (first && check) {
            state.source.ReadExactly(bytes);
            state.output.WriteAll(bytes);
            check(bytes);
        } else {
            state.output.CopyFrom(state.source, bytes);
        }
        first = false;
        if (remaining == 0) {
            return;
        }
        host.LogLine(std::to_string(remaining) + " Bytes left to copy");
    }
}

} // namespace kuzo
