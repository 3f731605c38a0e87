#include "convert/OutputFile.h"

#include "convert/Stopping.h"
#include "core/Failure.h"
#include "core/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

namespace kuzo {

Overwrite ConfirmOverwrite(const std::string& path, const std::string& shownName,
                           DefaultButton defaultButton, Host& host) {
    if (!NameIsTaken(path)) {
        return Overwrite::NothingThere;
    }
    host.LogLine("File already exist...");
    host.SetBusy(false);
    const Answer answer = host.ShowMessage({shownName + "\r\n\r\nFile already exist, overwrite?",
                                            Buttons::YesNo, Icon::Question, defaultButton,
                                            OverwriteTitle, MessageKind::OverwriteQuestion});
    StopIfAsked(host);
    // A box closed without an answer keeps the file as well.
    if (answer != Answer::Yes) {
        host.LogLine("Exiting...");
        return Overwrite::Declined;
    }
    host.LogLine("Overwrite...");
    host.SetBusy(true);
    return Overwrite::Agreed;
}

void OpenFreshOutput(ConversionState& state, const std::string& path, std::uint64_t bytes) {
    if (state.source.IsOpen() && state.source.IsFileAt(path)) {
        throw Failure(EBUSY, "cannot write '" + path + "': it is the source file '" +
                                 state.source.Path() + "', which is being read");
    }
    state.output.Begin(path, bytes);
}

bool CommitOutput(ConversionState& state, Host& host, Overwrite decision,
                  const std::string& shownName, DefaultButton defaultButton) {
    StopIfAsked(host);
    if (state.output.Commit(decision == Overwrite::Agreed)) {
        return true;
    }
    if (ConfirmOverwrite(state.output.Target(), shownName, defaultButton, host) ==
        Overwrite::Declined) {
        state.output.Discard();
        return false;
    }
    return state.output.Commit(true);
}

void CopyChunks(FileSlot& from, FileSlot& to, Host& host, std::uint32_t count,
                std::uint32_t chunkSize, const FirstChunkCheck& check) {
    if (count == 0) {
        return;
    }
    // Left uninitialised: its pages cost memory only where bytes pass through it, which is the
    // head that the check sees and whatever the kernel cannot copy.
    const std::size_t bufferSize = std::min(count, chunkSize);
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(bufferSize);
    std::uint32_t remaining = count;
    bool first = true;
    std::vector<std::uint8_t> head;
    for (;;) {
        StopIfAsked(host);
        std::size_t chunk = chunkSize;
        if (remaining > chunkSize) {
            remaining -= chunkSize;
        } else {
            chunk = remaining;
            remaining = 0;
        }
        std::span bytes(buffer.get(), chunk);
        if (first && check.run) {
            head.resize(std::min(chunk, check.bytes));
            from.ReadExactly(head);
            to.WriteAll(head);
            bytes = bytes.subspan(head.size());
        }
        to.CopyFrom(from, bytes);
        if (first && check.run) {
            check.run(head);
        }
        first = false;
        host.ReportProgress(count - remaining, count);
        if (remaining == 0) {
            return;
        }
        host.LogLine(std::to_string(remaining) + " Bytes left to copy");
    }
}

} // namespace kuzo
