#include "files/KeptOldFile.h"

#include "core/Failure.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

namespace kuzo {

namespace {

// What records began with before they marked the files: the output's name and the new file's
// hidden name follow. A later run still settles those as it did then.
constexpr std::string_view NamesTag = "Kuzo: the old file of an output, kept under a second name\n";
// What records begin with now: the output's name and the marks of the old and the new file follow.
constexpr std::string_view MarksTag =
    "Kuzo: the old file of an output, kept under a second name, and what identifies both files\n";
// A name of at most 255 UTF-16 units, in UTF-8; a mark's three numbers and the spaces between.
constexpr std::size_t LongestName = 3 * 255;
constexpr std::size_t LongestMark = 20 + 1 + 16 + 1 + 20;
constexpr std::size_t LongestRecord = std::max(NamesTag.size() + 2 * LongestName + 2,
                                               MarksTag.size() + LongestName + 2 * LongestMark + 3);

struct Marks {
    FileMark old;   // by its bytes alone
    FileMark fresh; // by its number too, where the file system keeps it
};

struct Recorded {
    std::string output;
    std::string staged;         // the new file's hidden name, in the records of names alone
    std::optional<Marks> marks; // in the records of now
};

std::string MarkText(const FileMark& mark) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(mark.hash));
    return std::to_string(mark.size) + " " + hash + " " + std::to_string(mark.number);
}

std::optional<FileMark> ReadMark(std::string_view text) {
    FileMark mark;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    const auto number = [&](auto& value, int base) {
        const std::from_chars_result read = std::from_chars(at, end, value, base);
        at = read.ptr;
        return read.ec == std::errc();
    };
    const auto space = [&] { return at != end && *at++ == ' '; };
    if (!number(mark.size, 10) || !space() || !number(mark.hash, 16) || !space() ||
        !number(mark.number, 10) || at != end) {
        return std::nullopt;
    }
    return mark;
}

// A name of the folder itself that no record may lead elsewhere with: no separator, no stream of
// a Windows file, no Kuzo's hidden name.
bool IsOutputName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos &&
           !IsHiddenName(name) && !KeptNamesOf(name);
}

// The fields of a record after its tag, each ended by NUL; none when the last is not ended.
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (std::size_t end; (end = text.find('\0')) != std::string_view::npos;) {
        fields.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (!text.empty()) {
        fields.clear();
    }
    return fields;
}

std::optional<Recorded> ReadRecord(FileSlot& record) {
    std::string bytes(LongestRecord + 1, '\0');
    std::size_t got = 0;
    try {
        got = record.ReadAt(0, {reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()});
    } catch (const Failure&) {
        return std::nullopt;
    }
    std::string_view text(bytes.data(), got);
    const bool marked = text.starts_with(MarksTag);
    if (!marked && !text.starts_with(NamesTag)) {
        return std::nullopt;
    }
    text.remove_prefix(marked ? MarksTag.size() : NamesTag.size());
    const std::vector<std::string_view> fields = Fields(text);
    if (fields.size() != (marked ? 3u : 2u) || !IsOutputName(std::string(fields[0]))) {
        return std::nullopt;
    }
    Recorded recorded{std::string(fields[0]), {}, {}};
    if (!marked) {
        recorded.staged = fields[1];
        return IsHiddenName(recorded.staged) ? std::optional(recorded) : std::nullopt;
    }
    const std::optional<FileMark> old = ReadMark(fields[1]);
    const std::optional<FileMark> fresh = ReadMark(fields[2]);
    if (!old || !fresh) {
        return std::nullopt;
    }
    recorded.marks = Marks{*old, *fresh};
    return recorded;
}

bool SameBytes(const FileMark& found, const FileMark& recorded) {
    return found.size == recorded.size && found.hash == recorded.hash;
}

bool SameFile(const FileMark& found, const FileMark& recorded) {
    return SameBytes(found, recorded) && (recorded.number == 0 || found.number == recorded.number);
}

// Whether settling may act on a file: the user's own, or any file where owners say nothing of who
// made it. The folder is asked that once, when a file is not the user's.
class Owners {
public:
    explicit Owners(Folder& folder) : folder_(folder) {}

    bool MayActOn(const Node& node) {
        if (node.ownedByUser) {
            return true;
        }
        if (!asked_) {
            keepsOwners_ = folder_.KeepsOwners();
            asked_ = true;
        }
        return !keepsOwners_;
    }

private:
    Folder& folder_;
    // Two flags rather than an optional, which GCC 12 at -O3 takes for one read uninitialised.
    bool asked_ = false;
    bool keepsOwners_ = false;
};

// Whether the two names lead to one regular file.
bool OneFile(const Folder& folder, const Node& first, const std::string& firstName,
             const Node& second, const std::string& secondName) {
    if (first.kind != FileKind::Regular || second.kind != FileKind::Regular) {
        return false;
    }
    const std::optional<FileIdentity> a = folder.IdentityOf(firstName);
    return a && a == folder.IdentityOf(secondName);
}

// Where the output's name is free, the old file takes it back: whether the record is of no more
// use then; nothing where the name is not free, or was taken as the old file went for it.
std::optional<bool> GiveBackWhereFree(Folder& folder, const KeptNames& names,
                                      const Recorded& recorded, const std::string& keptAs,
                                      const BetweenTries& betweenTries, SettledFiles& settled) {
    if (folder.Look(recorded.output).kind != FileKind::Missing) {
        return std::nullopt;
    }
    try {
        if (folder.MoveToFreeName(names.old, recorded.output, betweenTries) == Move::Done) {
            settled.restored.push_back(recorded.output);
            return true;
        }
    } catch (const Failure& failure) {
        settled.problems.push_back(failure.Description() + keptAs);
        return false;
    }
    return std::nullopt;
}

// The kept copy goes, and the name keeps what it holds: its old file, which it has back then, or
// the new one.
bool RemoveKeptCopy(Folder& folder, const KeptNames& names, const Recorded& recorded,
                    const Node& old, bool oldFileThere, SettledFiles& settled) {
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

// Settles the old file of one record of names alone; true when the record is of no more use.
bool SettleNamed(Folder& folder, const KeptNames& names, const Recorded& recorded,
                 const BetweenTries& betweenTries, SettledFiles& settled) {
    const Node old = folder.Look(names.old);
    // Never stepped aside, or already removed: nothing is left but the record.
    if (old.kind == FileKind::Missing) {
        return true;
    }
    const std::string keptAs = "; its old file is kept as '" + folder.PathOf(names.old) + "'";
    if (const std::optional<bool> given =
            GiveBackWhereFree(folder, names, recorded, keptAs, betweenTries, settled)) {
        return *given;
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
    return RemoveKeptCopy(folder, names, recorded, old, oldFileThere, settled);
}

// Settles one record's old file by what the record says of the old and the new file; true when
// the record is of no more use, also when what it tells of is no longer as it was: that is said
// once, and the files are left as they are.
bool SettleMarked(Folder& folder, const KeptNames& names, const Recorded& recorded, Owners& owners,
                  const BetweenTries& betweenTries, SettledFiles& settled) {
    const Marks& marks = *recorded.marks;
    const Node old = folder.Look(names.old);
    // Never kept, or already removed: nothing is left but the record.
    if (old.kind == FileKind::Missing) {
        return true;
    }
    const std::string oldPath = folder.PathOf(names.old);
    const std::string output = folder.PathOf(recorded.output);
    if (!owners.MayActOn(old) || !SameBytes(folder.MarkOf(names.old), marks.old)) {
        settled.problems.push_back("'" + oldPath + "' is not the old file of '" + output +
                                   "' that a stopped run kept: it is left as it is");
        return true;
    }
    const std::string keptAs = "; its old file is kept as '" + oldPath + "'";
    if (const std::optional<bool> given =
            GiveBackWhereFree(folder, names, recorded, keptAs, betweenTries, settled)) {
        return *given;
    }
    const Node now = folder.Look(recorded.output);
    const bool mayAct = now.kind != FileKind::Missing && owners.MayActOn(now);
    const FileMark there = mayAct ? folder.MarkOf(recorded.output) : FileMark{};
    // The new file first: one that holds the old file's bytes is the same to the user.
    const bool newFileThere = mayAct && SameFile(there, marks.fresh);
    const bool oldFileThere = mayAct && !newFileThere && SameBytes(there, marks.old);
    if (!newFileThere && !oldFileThere) {
        settled.problems.push_back("another file has taken the name '" + output +
                                   "' since a run was stopped" + keptAs);
        return true;
    }
    return RemoveKeptCopy(folder, names, recorded, old, oldFileThere, settled);
}

} // namespace

void KeptOldFile::Record(Folder& folder, const std::string& output, const std::string& staged) {
    Drop();
    folder_ = &folder;
    output_ = output;
    const std::string shown = folder.PathOf(output);
    // The old file by its bytes alone, since it may be kept as a copy.
    FileMark old = folder.MarkOf(output);
    old.number = 0;
    const FileMark fresh = folder.MarkOf(staged);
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
        std::string bytes(MarksTag);
        for (const std::string& field : {output, MarkText(old), MarkText(fresh)}) {
            bytes += field;
            bytes += '\0';
        }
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
    Owners owners(folder);
    // Removed only once what they record is settled on the disk, so that no power cut leaves an
    // old file without its record.
    std::vector<std::pair<std::string, std::unique_ptr<FileSlot>>> spent;
    for (const std::string& name : folder.Names()) {
        const std::optional<KeptNames> names = KeptNamesOf(name);
        const Node node = names ? folder.Look(name) : Node{};
        if (!names || !owners.MayActOn(node)) {
            continue;
        }
        auto record = std::make_unique<FileSlot>();
        if (!folder.OpenUnheld(name, *record)) {
            continue;
        }
        const std::optional<Recorded> recorded = ReadRecord(*record);
        bool settledNow = false;
        if (!recorded) {
            // A record that is not whole was cut before its run kept anything.
            settledNow = folder.Look(names->old).kind == FileKind::Missing;
        } else if (!recorded->marks) {
            // Names alone say nothing of who made the files: the user's own only, as then.
            settledNow =
                node.ownedByUser && SettleNamed(folder, *names, *recorded, betweenTries, settled);
        } else {
            try {
                settledNow = SettleMarked(folder, *names, *recorded, owners, betweenTries, settled);
            } catch (const Failure& failure) {
                settled.problems.push_back(failure.Description());
            }
        }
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
