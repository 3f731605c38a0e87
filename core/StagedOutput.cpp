#include "core/StagedOutput.h"

namespace kuzo {

void StagedOutput::Begin(Folder& folder, const std::string& name, bool replace) {
    Discard();
    folder_ = &folder;
    name_ = name;
    replace_ = replace;
    // The file that this one will replace: its cached memory is of no more use.
    if (replace && folder.Look(name).kind == FileKind::Regular) {
        folder.ForgetCached(name);
    }
    staged_ = folder.CreateStaged(file_, folder.PathOf(name));
    file_.WriteOutWhileCopying();
}

void StagedOutput::Seal() {
    folder_->Seal(file_, staged_);
}

Move StagedOutput::Take() {
    uncarried_ = folder_->CarryAttributes(name_, file_);
    const Move moved = replace_ ? TakeReplacing() : TakeFree();
    if (moved == Move::Taken) {
        folder_->Conceal(file_);
    }
    return moved;
}

// Where the file system cannot take a name only while it is free in one step (FAT, exFAT and
// other FUSE file systems have neither the no-replace move nor hard links), Kuzo's processes take
// turns at looking and moving.
Move StagedOutput::TakeFree() {
    Move moved = folder_->RenameIfFree(staged_.hidden, name_);
    if (moved == Move::Unsupported) {
        moved = folder_->Link(staged_.hidden, name_, name_);
        if (moved == Move::Done) {
            folder_->Remove(staged_.hidden);
        }
    }
    if (moved == Move::Unsupported) {
        folder_->LockNames();
        if (folder_->Look(name_).kind != FileKind::Missing) {
            return Move::Taken;
        }
        folder_->RenameOver(staged_.hidden, name_, name_);
        moved = Move::Done;
    }
    if (moved == Move::Done) {
        staged_.hidden.clear();
        took_ = Took::Created;
    }
    return moved == Move::Done ? Move::Done : Move::Taken;
}

// The replaced file stays reachable until the output is settled: swapped under the staged name in
// one step where the file system can, else kept under a second name.
Move StagedOutput::TakeReplacing() {
    if (folder_->Look(name_).kind == FileKind::Missing && TakeFree() == Move::Done) {
        return Move::Done;
    }
    folder_->Hold(name_, replaced_);
    const Move exchanged = folder_->Exchange(staged_.hidden, name_);
    if (exchanged == Move::Done) {
        took_ = Took::Exchanged;
        return Move::Done;
    }
    // Held only while a swap may put the old file under the staged name. A file system through
    // FUSE that removes or replaces a name of an open file hides the file under a name of its own
    // instead, and with hard links that may be any of the file's names.
    replaced_.Close();
    if (exchanged == Move::Missing && TakeFree() == Move::Done) {
        return Move::Done;
    }
    backup_ = NewBackupName();
    // A second name keeps the old file under its own name too until the new one takes it, but only
    // a file of the user's own: in a folder with the sticky bit, a second name of another user's
    // file could not be removed again. Otherwise, and without hard links, the old file steps aside.
    try {
        linked_ =
            folder_->Look(name_).ownedByUser && folder_->Link(name_, backup_, name_) == Move::Done;
        if (!linked_) {
            folder_->RenameOver(name_, backup_, name_);
        }
    } catch (...) {
        backup_.clear();
        throw;
    }
    try {
        folder_->RenameOver(staged_.hidden, name_, name_);
    } catch (...) {
        // A link is removed: renamed onto a name of the same file it would stay.
        if (linked_) {
            folder_->Remove(backup_);
        } else {
            folder_->RenameOver(backup_, name_, name_);
        }
        backup_.clear();
        throw;
    }
    staged_.hidden.clear();
    took_ = Took::BackedUp;
    return Move::Done;
}

void StagedOutput::Restore() noexcept {
    try {
        switch (took_) {
        case Took::Created:
            StepBackToAHiddenName();
            break;
        case Took::Exchanged:
            // The staged name holds the replaced file: swapped back, it holds the new one again.
            folder_->Exchange(staged_.hidden, name_);
            break;
        case Took::BackedUp:
            StepBackToAHiddenName();
            folder_->RenameOver(backup_, name_, name_);
            backup_.clear();
            break;
        case Took::Nothing:
            break;
        }
    } catch (...) {
        // What could not be given back stays where it is, under its hidden name.
    }
    if (took_ != Took::Nothing) {
        folder_->Conceal(file_);
    }
    took_ = Took::Nothing;
}

// The new file leaves the name under a hidden one again, ready for another Take or a Discard; where
// it cannot, it goes, so that the name is free for what it led to before.
void StagedOutput::StepBackToAHiddenName() {
    const std::string hidden = NewHiddenName();
    try {
        folder_->RenameOver(name_, hidden, name_);
    } catch (...) {
        folder_->Remove(name_);
        return;
    }
    staged_.hidden = hidden;
}

void StagedOutput::Settle() noexcept {
    if (took_ == Took::Exchanged) {
        folder_->Remove(staged_.hidden);
        staged_.hidden.clear();
    }
    if (!backup_.empty()) {
        folder_->Remove(backup_);
        backup_.clear();
    }
    took_ = Took::Nothing;
    file_.Close();
    replaced_.Close();
    folder_ = nullptr;
}

void StagedOutput::Discard() noexcept {
    if (folder_ == nullptr) {
        return;
    }
    Restore();
    file_.Close();
    replaced_.Close();
    if (!staged_.hidden.empty()) {
        folder_->Remove(staged_.hidden);
        staged_.hidden.clear();
    }
    folder_ = nullptr;
}

} // namespace kuzo
