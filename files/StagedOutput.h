// One output written aside: a staged file of the destination folder that takes the output's name
// only once it is complete and on the disk. Until then whatever stands under that name stays
// untouched, byte for byte, and a discarded output leaves nothing behind. A name once taken can be
// given back to what it named before, until the output is settled: so the outputs of one
// conversion take their names together or not at all (ConversionOutputs). Once, though, it
// cannot: where the file system can neither swap two names nor give a file a second name (FAT,
// exFAT), the output named last replaces the file at its name in one rename and keeps none of it,
// so that no name ever stands empty (see Take).
//
// Its life, in this order, so that nothing is readable before it is final and every right of it
// is on the disk before it has its name:
//   1. Begin: a staged file, its owner's alone (0600 on Linux), while the bytes are copied in.
//   2. Seal, once the bytes are complete: its final rights (a new file's, or those of the file
//      under the name; Folder::CarryAttributes), then one sync of the bytes and the rights
//      together (fsync, not fdatasync), then a hidden name where it has none.
//   3. Take: the output's name. Where the name was taken meanwhile, or the name is given back
//      (Restore), the staged file is its owner's alone again until the next Seal.
// The folder's sync, after every output took its name, puts the names on the disk.
#pragma once

#include "files/FileSlot.h"
#include "files/Folder.h"
#include "files/KeptOldFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kuzo {

class StagedOutput {
public:
    StagedOutput() = default;
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;
    ~StagedOutput() { Discard(); }

    // Starts the output `name` of the folder. With replace, whatever stands under the name when
    // the output takes it is replaced (a regular file's attributes pass to the new file; a link or
    // any other node is replaced itself, never written through); without, only a free name is
    // taken. `sourceBits`: the permission bits of the file that it is made from, which limit the
    // rights of the group and others on it (see Folder::CarryAttributes).
    void Begin(Folder& folder, const std::string& name, bool replace,
               std::optional<std::uint32_t> sourceBits);
    // Where the bytes are written until the output is sealed.
    FileSlot& File() { return file_; }
    const std::string& Name() const { return name_; }
    void AllowReplace() { replace_ = true; }

    // The output's final rights, then its bytes and rights on the disk: a write that the disk
    // refused fails here.
    void Seal();
    // Gives the sealed output its name: Done, or Taken when it may not replace and something took
    // the name meanwhile, which then changed nothing. What it replaces stays reachable, for a
    // Restore, under a second name where the file system cannot swap the two in one step: a link,
    // else a copy, so that the name never stands empty; namedLast says that no output of the
    // conversion takes its name after this one, which then keeps no copy (it is the big one, the
    // WAD or the obb, which a copy would cost as much time and room again) but replaces the old
    // file in one rename: CanGiveBack is then false. betweenTries: see Folder::LockNames.
    Move Take(bool namedLast = true, const BetweenTries& betweenTries = {});
    // Whether a Restore gives the name back to what it named before the Take.
    bool CanGiveBack() const { return took_ != Took::Replaced; }
    // What the last Seal could not carry onto the new file (see Folder::CarryAttributes).
    const std::vector<std::string>& UncarriedAttributes() const { return uncarried_; }
    // Gives the name back to what it named before the Take (unless CanGiveBack is false); the
    // output is then ready for another Take, as before it.
    void Restore() noexcept;
    // A sealed output that waits for its name again: its owner's alone until the next Seal.
    void Conceal() noexcept { folder_->Conceal(file_); }
    // Once every output of the conversion took its name and the names are on the disk: removes
    // the replaced file's second name, which a Restore would have needed. Empty, or the line that
    // says what could not be removed; a later run in the folder removes it then.
    std::string RemoveOldFile() noexcept;
    // Whether a record tells a later run about the old file (see KeptOldFile).
    bool HasRecord() const { return kept_.IsRecorded(); }
    // Lets go of the output: its record goes once the old file is gone, unless `keepRecord`.
    // Empty, or the line that says why the record could not be removed.
    std::string Settle(bool keepRecord) noexcept;
    // Removes the unfinished file, giving the name back first if it was taken. Discarding nothing
    // does nothing.
    void Discard() noexcept;

private:
    // Replaced: over an old file that nothing keeps.
    enum class Took { Nothing, Created, Exchanged, BackedUp, Replaced };

    // The ways of taking the name, tried in this order as the file system allows.
    Move TakeFree(const BetweenTries& betweenTries);
    Move TakeReplacing(bool namedLast, const BetweenTries& betweenTries);
    bool StepAside(bool namedLast);
    bool CopyAside();
    void UndoStepAside() noexcept;
    void StepBackToAHiddenName();

    Folder* folder_ = nullptr;
    FileSlot file_;
    FileSlot replaced_; // the replaced file, locked while a Restore may still need it
    std::string name_;
    StagedName staged_;
    KeptOldFile kept_; // the replaced file under a second name, where the Take made one
    // The second name is a link or a copy, and the old file kept its own until the Take.
    bool oldKeptItsName_ = false;
    // No old file is left under a second name: its record may go once the names are on the disk.
    bool oldFileRemoved_ = false;
    std::vector<std::string> uncarried_;
    std::optional<std::uint32_t> sourceBits_;
    bool replace_ = false;
    Took took_ = Took::Nothing;
};

} // namespace kuzo
