#include "convert/OutputFile.h"

#include "convert/Stopping.h"
#include "core/Failure.h"
#include "core/Paths.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

namespace kuzo {

namespace {

// A folder that the user names with or without its separator; messages join names to it.
std::string WithSeparator(const std::string& folder) {
    return folder.empty() || FileNameStart(folder) == folder.size() ? folder
                                                                    : folder + PathSeparator;
}

} // namespace

void OpenDestination(ConversionState& state) {
    if (state.OutputDir.empty()) {
        state.output.OpenSameAs(state.sourceFolder);
    } else {
        state.output.Open(WithSeparator(state.OutputDir));
    }
}

void PrepareOutputs(ConversionState& state, Host& host) {
    OpenDestination(state);
    for (const Folder::Removed& removed : state.output.RemoveUnfinished()) {
        host.LogLine("Removed an unfinished file of an earlier run: " + removed.name + ", " +
                     std::to_string(removed.size) + " bytes");
    }
}

std::vector<std::string> ExistingOutputs(const Folder& folder,
                                         const std::vector<PlannedOutput>& planned) {
    std::vector<std::string> existing;
    for (const PlannedOutput& output : planned) {
        const FileKind there = folder.Look(output.name).kind;
        if (there != FileKind::Missing && there != FileKind::Folder) {
            existing.push_back(output.name);
        }
    }
    return existing;
}

Overwrite ConfirmOverwrite(const std::vector<std::string>& existing, DefaultButton defaultButton,
                           Host& host) {
    if (existing.empty()) {
        return Overwrite::NothingThere;
    }
    host.LogLine("File already exist...");
    host.SetBusy(false);
    std::string names;
    for (const std::string& name : existing) {
        names += name + "\r\n";
    }
    const Answer answer = host.ShowMessage({names + "\r\nFile already exist, overwrite?",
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

bool IsTheSource(const ConversionState& state, const std::string& name) {
    if (!state.source.IsOpen()) {
        return false;
    }
    const Folder& folder = state.output.Destination();
    const std::optional<FileIdentity> read = state.source.Identity();
    if (read && read == folder.IdentityOf(name)) {
        return true;
    }
    const std::optional<FileIdentity> sourceFolder = state.sourceFolder.Identity();
    const std::string& source = state.source.Path();
    return sourceFolder && sourceFolder == folder.Identity() &&
           folder.MayBeOneFile(source.substr(FileNameStart(source)), name);
}

void CheckOutputs(const ConversionState& state, const std::vector<PlannedOutput>& planned) {
    const Folder& folder = state.output.Destination();
    for (const PlannedOutput& output : planned) {
        if (IsTheSource(state, output.name)) {
            throw Failure(EBUSY, "cannot write '" + folder.PathOf(output.name) +
                                     "': it is the source file '" + state.source.Path() +
                                     "', which is being read");
        }
    }
    state.output.CheckRoom(planned);
}

FileSlot& OpenFreshOutput(ConversionState& state, const std::string& name, bool replace) {
    return state.output.Begin(name, replace);
}

bool CommitOutputs(ConversionState& state, Host& host, DefaultButton defaultButton) {
    StopIfAsked(host);
    while (const std::optional<std::string> taken = state.output.Commit()) {
        const Overwrite decision = ConfirmOverwrite({*taken}, defaultButton, host);
        if (decision == Overwrite::Declined) {
            return false;
        }
        state.output.AllowReplace(*taken);
    }
    return true;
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
        host.LogProgress(std::to_string(remaining) + " Bytes left to copy");
    }
}

} // namespace kuzo
