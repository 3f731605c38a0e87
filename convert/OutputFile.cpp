/*
 * Carries a conversion's outputs from the destination folder to their final names, with the folder
 * and the pending files held in state.output. The extraction shows the order: PrepareOutputs, the
 * look at existing names and the question, CheckOutputs, then opening, copying and committing.
 * Files are written aside until CommitOutputs, so a refusal or stop before it leaves the existing
 * files in place. Stop requests are honoured after a question, before each chunk and before the
 * commit.
 */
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
    // A folder that ends in a separator has no file name after it and stays as it is. An empty one
    // stays empty too, since a lone separator would name the root.
    return folder.empty() || FileNameStart(folder) == folder.size() ? folder
                                                                    : folder + PathSeparator;
}

// One line for all that was settled, and a warning for each file that could not be.
void LogSettled(const SettledFiles& settled, Host& host) {
    std::vector<std::string> parts;
    if (!settled.restored.empty()) {
        // Sorted in a copy, so the line does not depend on the order in which the files were
        // settled.
        std::vector<std::string> restored = settled.restored;
        std::sort(restored.begin(), restored.end());
        std::string names;
        for (const std::string& name : restored) {
            names += (names.empty() ? "" : ", ") + name;
        }
        parts.push_back(names + (settled.restored.size() == 1 ? " has its old file back"
                                                              : " have their old files back"));
    }
    if (settled.removed > 0) {
        parts.push_back(std::to_string(settled.removed) +
                        (settled.removed == 1 ? " old file removed, " : " old files removed, ") +
                        std::to_string(settled.removedBytes) + " bytes");
    }
    if (!parts.empty()) {
        // At most two parts exist, so front and back cover them, as in "a.wad has its old file
        // back; 2 old files removed, 300 bytes".
        host.LogLine("Settled what earlier runs left: " + parts.front() +
                     (parts.size() > 1 ? "; " + parts.back() : ""));
    }
    for (const std::string& problem : settled.problems) {
        host.LogWarning(problem);
    }
}

// One line however many files are removed: a folder may hold thousands.
void LogRemoved(const std::vector<Folder::Removed>& removed, Host& host) {
    if (removed.size() == 1) {
        host.LogLine("Removed an unfinished file of an earlier run: " + removed[0].name + ", " +
                     std::to_string(removed[0].size) + " bytes");
    } else if (removed.size() > 1) {
        std::int64_t bytes = 0;
        for (const Folder::Removed& file : removed) {
            bytes += file.size;
        }
        host.LogLine("Removed " + std::to_string(removed.size()) +
                     " unfinished files of earlier runs, " + std::to_string(bytes) + " bytes");
    }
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
    // The kept old files first: whether the new file of a killed run still waits under its hidden
    // name tells them apart, and the removal of unfinished files would remove it.
    LogSettled(state.output.SettleKeptOldFiles(), host);
    LogRemoved(state.output.RemoveUnfinished(), host);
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
    // Returns before the pointer or the log is touched, so a conversion with nothing to replace
    // simply goes on.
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
    // A stop asked for while the box was open takes effect before the answer is considered.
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
    // Two empty optionals compare equal, so the source's identity must hold a value before the
    // comparison means anything.
    if (read && read == folder.IdentityOf(name)) {
        return true;
    }
    const std::optional<FileIdentity> sourceFolder = state.sourceFolder.Identity();
    const std::string& source = state.source.Path();
    // Names are compared only when both folders are known to be the same one; the source's path is
    // first cut down to its bare file name.
    return sourceFolder && sourceFolder == folder.Identity() &&
           folder.MayBeOneFile(source.substr(FileNameStart(source)), name);
}

void CheckOutputs(const ConversionState& state, const std::vector<PlannedOutput>& planned) {
    const Folder& folder = state.output.Destination();
    // Every name is checked against the source before the room check, and the first clash throws.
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
    // Last point at which a stop prevents the outputs from taking their names.
    StopIfAsked(host);
    // Commit returns a name that was taken meanwhile, or nothing once it is done. Consent covers
    // that one name only, so the loop commits again and asks anew if another is reported.
    while (const std::optional<std::string> taken = state.output.Commit()) {
        const Overwrite decision = ConfirmOverwrite({*taken}, defaultButton, host);
        if (decision == Overwrite::Declined) {
            return false;
        }
        state.output.AllowReplace(*taken);
    }
    // These failures do not undo the commit: they are logged and the result is still true.
    for (const std::string& line : state.output.LateFailures()) {
        host.LogLateFailure(line);
    }
    return true;
}

void CopyChunks(FileSlot& from, FileSlot& to, Host& host, std::uint32_t count,
                std::uint32_t chunkSize, const FirstChunkCheck& check) {
    // With nothing to copy, the first-chunk check does not run and no progress is reported.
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
        // For 2500 bytes in chunks of 1000 the copies are 1000, 1000 and 500, leaving 1500, 500
        // and 0. An exact multiple such as 2000 ends after two chunks, without an empty third.
        // chunkSize must be above zero, or remaining would never shrink.
        if (remaining > chunkSize) {
            remaining -= chunkSize;
        } else {
            chunk = remaining;
            remaining = 0;
        }
        std::span bytes(buffer.get(), chunk);
        if (first && check.run) {
            // The head is read and written here, and CopyFrom handles the rest: a check of 4 bytes
            // on a chunk of 1000 leaves it 996. A chunk shorter than check.bytes gives a shorter
            // head.
            head.resize(std::min(chunk, check.bytes));
            from.ReadExactly(head);
            to.WriteAll(head);
            bytes = bytes.subspan(head.size());
        }
        to.CopyFrom(from, bytes);
        if (first && check.run) {
            // Runs before CopyChunks returns, so the extraction can decide on its scripts from the
            // result.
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
