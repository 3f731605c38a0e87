#include "convert/OutputFile.h"

#include "core/Failure.h"
#include "core/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <vector>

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
    if (answer == Answer::No) {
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
    std::vector<std::uint8_t> buffer(std::min(count, CopyChunkSize));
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
        const std::span bytes(buffer.data(), chunk);
        state.handle1.ReadExactly(bytes);
        state.handle2.WriteAll(bytes);
        if (first && check) {
            check(bytes);
        }
        first = false;
        if (remaining == 0) {
            return;
        }
        host.LogLine(std::to_string(remaining) + " Bytes left to copy");
    }
}

} // namespace kuzo
