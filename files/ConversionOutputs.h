// Every output of one conversion: the WAD and its two batch scripts, or the obb. They are written
// aside in one folder, checked together before anything is written, put on the disk before any of
// them takes its name (and, on request, read back from the disk and compared with what each must
// hold), and named together: a failure at any point leaves the folder as it was, old files whole
// and nothing new, and "End" means on the disk. One failure alone leaves the new outputs instead:
// where the file system can neither swap two names nor give a file a second name (FAT, exFAT),
// the first output begun (the WAD, the obb) takes its name last, replacing its old file in one
// rename that nothing can undo, so that no name stands empty at any moment; a failure to put the
// folder's names on the disk after that rename keeps every output under its name.
//
// A Commit, in this order: each output sealed (its final rights, then its bytes and rights synced
// together; see StagedOutput), then, on request, each read back from the disk, then each takes its
// name, then the folder is synced, so that the names are on the disk too; only then do the old
// files go. No output is more open than the file that it is made from (NoMoreOpenThan).
#pragma once

#include "files/Folder.h"
#include "files/KeptOldFile.h"
#include "files/ReadBack.h"
#include "files/StagedOutput.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kuzo {

struct PlannedOutput {
    std::string name;
    std::uint64_t bytes = 0;

    bool operator==(const PlannedOutput&) const = default;
};

class ConversionOutputs {
public:
    ConversionOutputs() = default;
    ConversionOutputs(const ConversionOutputs&) = delete;
    ConversionOutputs& operator=(const ConversionOutputs&) = delete;
    ~ConversionOutputs() { Discard(); }

    // Opens the folder that the outputs go to; a Failure names it when it cannot be opened.
    void Open(const std::string& folderPath);
    // Opens the folder that `folder` has open, whatever its path names by now.
    void OpenSameAs(const Folder& folder);
    bool IsOpen() const { return folder_.IsOpen(); }
    const Folder& Destination() const { return folder_; }
    // What earlier runs that were killed, or cut by a power loss, left in the folder: their kept
    // old files settled, then their unfinished files removed, each reported. betweenTries: see
    // Folder::LockNames.
    SettledFiles SettleKeptOldFiles(const BetweenTries& betweenTries = {}) {
        return kuzo::SettleKeptOldFiles(folder_, betweenTries);
    }
    std::vector<Folder::Removed> RemoveUnfinished() { return folder_.RemoveUnfinished(); }

    // Fails, before anything is written, unless the folder takes every planned output: a name
    // within the file system's limit, no folder under it, and nothing that the system would not
    // let the user replace (Folder::MayReplace); space for all of them, each rounded
    // up to the file system's block or cluster; a file for each, where the file system counts
    // files. A shortfall names the ways out: the space to free, the files that the outputs
    // replace where those take the missing space (they are kept until the new ones are whole),
    // and writeElsewhere, the front end's words for another folder, where it has any.
    void CheckRoom(const std::vector<PlannedOutput>& planned,
                   const std::string& writeElsewhere = {}) const;

    // The outputs begun from now on are made from `source`: the group and others get no right on
    // them that they lack on it, as a copy by cp gets none (where the system keeps permission
    // bits). Until the folder is opened again.
    void NoMoreOpenThan(const FileSlot& source) { sourceBits_ = source.PermissionBits(); }
    // Starts an output of the folder; with replace it may replace what stands under its name.
    FileSlot& Begin(const std::string& name, bool replace);
    // Whether any output is being written.
    bool IsWriting() const { return !outputs_.empty(); }
    // What the output `name` must hold, for a read-back.
    void Expect(const std::string& name, OutputContent content);

    // Puts every output on the disk and gives each its name, the first begun last, then puts the
    // names on the disk. When an output that may not replace finds its name taken, every name is
    // given back and that name is returned: nothing changed, and the outputs wait for another
    // Commit or a Discard. A failure gives every name back, but for the one above.
    // betweenTries runs while the folder's lock is waited for (see Folder::LockNames); what it
    // throws gives every name back, as a failure does. With a read-back, every output is read
    // back from the disk and compared with what it must hold before any takes its name; a
    // difference fails the Commit, and nothing is named.
    std::optional<std::string> Commit(const BetweenTries& betweenTries = {},
                                      const ReadBackRequest* readBack = nullptr);
    // What failed in the last Commit after the outputs took their names, or in giving them their
    // rights: a line each, naming the file and the reason. The conversion is done all the same.
    const std::vector<std::string>& LateFailures() const { return lateFailures_; }
    void AllowReplace(const std::string& name);

    // Removes every unfinished output and closes the folder. Discarding nothing does nothing.
    void Discard() noexcept;

    // The path of the first output begun, kept after a Discard: what a stop left alone, and
    // whether something stood under its name when it began.
    const std::string& MainTarget() const { return mainTarget_; }
    bool MainTargetExisted() const { return mainTargetExisted_; }

private:
    // Nothing of an earlier conversion's outputs is left.
    void StartAfresh() noexcept;
    // The output that takes its name i-th: the first begun takes it last.
    StagedOutput& NamedAt(std::size_t i);
    // Gives back the names that the first `count` outputs took, the last taken first.
    void RestoreFirst(std::size_t count) noexcept;
    void SettleAll() noexcept;
    // Between the outputs' seal and their names.
    void ReadBackAll(const ReadBackRequest& readBack);

    Folder folder_;
    std::vector<std::unique_ptr<StagedOutput>> outputs_;
    std::map<std::string, OutputContent> expected_; // by the output's name
    std::vector<std::string> lateFailures_;
    std::optional<std::uint32_t> sourceBits_;
    std::string mainTarget_;
    bool mainTargetExisted_ = false;
};

} // namespace kuzo
