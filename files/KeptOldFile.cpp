#include "files/KeptOldFile.h"

#include "core/Failure.h"

#include <memory>
#include <optional>
#include <string_view>

namespace kuzo {

namespace {

constexpr std::string_view RecordTag =
    "Kuzo: the old file of an output, kept under a second name\n";
// Two names of at most 255 UTF-16 units each, in UTF-8, and the tag.
constexpr std::size_t LongestRecord = 2 * 3 * 255 + 2 + RecordTag.size();

struct Recorded {
    std::string output;
    std::string staged;
};

// A name of the folder itself that no record may lead elsewhere with: no separator, no stream of
// a Windows file, no Kuzo's hidden name.
bool IsOutputName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos &&
           !IsHiddenName(name) && !KeptNamesOf(name);
}

std::optional<Recorded> ReadRecord(FileSlot& record) {
    std::string bytes(LongestRecord + 1, '\0');
    std::size_t got = 0;
    try {
        got = record.ReadAt(0, {reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()});
    } catch (const Failure&) {
        return std::nullopt;
    }
    const std::string_view text(bytes.data(), got);
    if (!text.starts_with(RecordTag) || !text.ends_with('\0')) {
        return std::nullopt;
    }
    const std::string_view names =
        text.substr(RecordTag.size(), text.size() - RecordTag.size() - 1);
    const std::size_t between = names.find('\0');
    if (between == std::string_view::npos) {
        return std::nullopt;
    }
    Recorded recorded{std::string(names.substr(0, between)),
                      std::string(names.substr(between + 1))};
    if (!IsOutputName(recorded.output) || !IsHiddenName(recorded.staged)) {
        return std::nullopt;
    }
    return recorded;
}

// Whether the two names lead to one regular file.
bool OneFile(const Folder& folder, const Node& first, const std::string& firstName,
             const Node& second, const std::string& secondName) {
    if (first.kind != FileKind::Regular || second.kind != FileKind::Regular) {
        return false;
    }
    const std::optional<FileIdentity> a = folder.IdentityOf(firstName);
    return a && a == folder.IdentityOf(secondName);
}

// Settles one record's old file; true when the record is of no more use.
bool SettleOne(Folder& folder, const KeptNames& names, const Recorded& recorded,
               const BetweenTries& betweenTries, SettledFiles& settled) {
    const Node old = folder.Look(names.old);
    // Never stepped aside, or already removed: nothing is left but the record.
    if (old.kind == FileKind::Missing) {
        return true;
    }
    const std::string keptAs = "; its old file is kept as '" + folder.PathOf(names.old) + "'";
    if (folder.Look(recorded.output).kind == FileKind::Missing) {
        try {
            if (folder.MoveToFreeName(names.old, recorded.output, betweenTries) == Move::Done) {
                settled.restored.push_back(recorded.output);
                return true;
            }
        } catch (const Failure& failure) {
            settled.problems.push_back(failure.Description() + keptAs);
            return false;
        }
    }
    const Node now = folder.Look(recorded.output);
    const bool oldFileThere = OneFile(folder, now, recorded.output, old, names.old);
    // The new file leaves its hidden name only to take the output's.
    const bool newFileThere = !oldFileThere && now.kind != FileKind::Missing &&
                              folder.Look(recorded.staged).kind == FileKind::Missing;
    if (!oldFileThere && !newFileThere) {
        settled.problems.push_back("another file has taken the name '" +
                                   folder.PathOf(recorded.output) + "' since a run was stopped" +
                                   keptAs);
        return false;
    }
    if (const std::string why = folder.Remove(names.old); !why.empty()) {
        settled.problems.push_back(OldCopyNotRemoved(folder, names.old, recorded.output, why));
        return false;
    }
    if (oldFileThere) {
        settled.restored.push_back(recorded.output);
    } else {
        ++settled.removed;
        settled.removedBytes += old.size;
    }
    return true;
}

} // namespace

void KeptOldFile::Record(Folder& folder, const std::string& output, const std::string& staged) {
    Drop();
    folder_ = &folder;
    output_ = output;
    const std::string shown = folder.PathOf(output);
    for (int attempt = 0; !IsRecorded(); ++attempt) {
        if (attempt == 100) {
            throw Failure(Folder::FaultNumber(Fault::NameTaken),
                          "cannot write '" + shown + "': " + Folder::FaultText(Fault::NameTaken));
        }
        names_ = NewKeptNames();
        // A second name that another program left is never taken over.
        if (folder.Look(names_.old).kind == FileKind::Missing) {
            folder.CreateHeld(names_.record, record_, shown);
        }
    }
    try {
        std::string bytes(RecordTag);
        bytes += output;
        bytes += '\0';
        bytes += staged;
        bytes += '\0';
        record_.WriteAll(bytes);
        record_.SyncData();
        folder.Sync();
    } catch (...) {
        Drop();
        throw;
    }
}

std::string KeptOldFile::Drop() noexcept {
    if (!IsRecorded()) {
        return {};
    }
    const std::string why = folder_->RemoveHeld(names_.record, record_);
    if (why.empty()) {
        return {};
    }
    return "cannot remove '" + folder_->PathOf(names_.record) +
           "', which recorded the old file of '" + folder_->PathOf(output_) + "': " + why;
}

std::string OldCopyNotRemoved(const Folder& folder, const std::string& old,
                              const std::string& output, const std::string& reason) {
    return "cannot remove '" + folder.PathOf(old) + "', the old file of '" + folder.PathOf(output) +
           "': " + reason;
}

SettledFiles SettleKeptOldFiles(Folder& folder, const BetweenTries& betweenTries) {
    SettledFiles settled;
    // Removed only once what they record is settled on the disk, so that no power cut leaves an
    // old file without its record.
    std::vector<std::pair<std::string, std::unique_ptr<FileSlot>>> spent;
    for (const std::string& name : folder.Names()) {
        const std::optional<KeptNames> names = KeptNamesOf(name);
        if (!names || !folder.Look(name).ownedByUser) {
            continue;
        }
        auto record = std::make_unique<FileSlot>();
        if (!folder.OpenUnheld(name, *record)) {
            continue;
        }
        const std::optional<Recorded> recorded = ReadRecord(*record);
        // A record that is not whole was cut before its run stepped anything aside.
        const bool settledNow = recorded
                                    ? SettleOne(folder, *names, *recorded, betweenTries, settled)
                                    : folder.Look(names->old).kind == FileKind::Missing;
        if (settledNow) {
            spent.emplace_back(name, std::move(record));
        }
    }
    folder.UnlockNames();
    if (spent.empty()) {
        return settled;
    }
    try {
        folder.Sync();
    } catch (const Failure& failure) {
        // The records stay, and a later run finds what they record settled.
        settled.problems.push_back(failure.Description());
        return settled;
    }
    for (auto& [name, record] : spent) {
        folder.RemoveHeld(name, *record);
    }
    return settled;
}

} // namespace kuzo
