#include "files/StagedOutput.h"

#include <algorithm>
#include <span>

namespace kuzo {

void StagedOutput::Begin(Folder& folder, const std::string& name, bool replace,
                         std::optional<std::uint32_t> sourceBits) {
    Discard();
    folder_ = &folder;
    name_ = name;
    replace_ = replace;
    sourceBits_ = sourceBits;
    // The file that this one will replace: its cached memory is of no more use.
    if (replace && folder.Look(name).kind == FileKind::Regular) {
        folder.ForgetCached(name);
    }
    staged_ = folder.CreateStaged(file_, folder.PathOf(name));
    file_.WriteOutWhileCopying();
}

// The rights first, so that the sync puts them on the disk with the bytes.
void StagedOutput::Seal() {
    uncarried_ = folder_->CarryAttributes(name_, file_, sourceBits_);
    folder_->Seal(file_, staged_);
}

Move StagedOutput::Take(bool namedLast, const BetweenTries& betweenTries) {
    const Move moved = replace_ ? TakeReplacing(namedLast, betweenTries) : TakeFree(betweenTries);
    if (moved == Move::Taken) {
        folder_->Conceal(file_);
    }
    return moved;
}

Move StagedOutput::TakeFree(const BetweenTries& betweenTries) {
    if (folder_->MoveToFreeName(staged_.hidden, name_, betweenTries) != Move::Done) {
        return Move::Taken;
    }
    staged_.hidden.clear();
    took_ = Took::Created;
    return Move::Done;
}

// The replaced file stays reachable until the output is settled: swapped under the staged name in
// one step where the file system can, else kept under a second name, with a record of it, but for
// the output named last on a file system without hard links.
Move StagedOutput::TakeReplacing(bool namedLast, const BetweenTries& betweenTries) {
    if (folder_->Look(name_).kind == FileKind::Missing && TakeFree(betweenTries) == Move::Done) {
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
    if (exchanged == Move::Missing && TakeFree(betweenTries) == Move::Done) {
        return Move::Done;
    }
    const bool kept = StepAside(namedLast);
    try {
        folder_->RenameOver(staged_.hidden, name_, name_);
    } catch (...) {
        if (kept) {
            UndoStepAside();
        } else {
            kept_.Drop();
        }
        throw;
    }
    staged_.hidden.clear();
    took_ = kept ? Took::BackedUp : Took::Replaced;
    return Move::Done;
}

// A second name keeps the old file under its own name too until the new one takes it: a hard link,
// but only of a file of the user's own (in a folder with the sticky bit, a second name of another
// user's file could not be removed again); else a copy, for every output but the one named last.
// Only what cannot be copied (a file that the user cannot read, a link or any other node) steps
// aside, which leaves its name empty for a moment. False when nothing is kept: the output named
// last then replaces the old file, which no rename can undo.
bool StagedOutput::StepAside(bool namedLast) {
    const Node old = folder_->Look(name_);
    if (namedLast && !old.ownedByUser) {
        return false;
    }
    kept_.Record(*folder_, name_, staged_.hidden);
    try {
        oldKeptItsName_ =
            old.ownedByUser && folder_->Link(name_, kept_.Name(), name_) == Move::Done;
        if (!oldKeptItsName_ && namedLast) {
            // No second name comes; the record goes as the others do, once the names are on the
            // disk, and a failure to remove it is said there.
            oldFileRemoved_ = true;
            return false;
        }
        if (!oldKeptItsName_) {
            oldKeptItsName_ = old.kind == FileKind::Regular && CopyAside();
        }
        if (!oldKeptItsName_) {
            folder_->RenameOver(name_, kept_.Name(), name_);
        }
    } catch (...) {
        kept_.Drop();
        throw;
    }
    return true;
}

// The old file's bytes, and what rights of its own would pass to a new file, under its second
// name: written aside and on the disk before they take it. False when the old file cannot be read.
bool StagedOutput::CopyAside() {
    FileSlot old;
    const std::string path = folder_->PathOf(name_);
    const FileProbe probe = folder_->OpenToRead(name_, old, path, LinkAtName::Refused);
    if (probe.kind != FileKind::Regular) {
        return false;
    }
    constexpr std::int64_t Chunk = 1 << 20;
    FileSlot copy;
    StagedName hidden = folder_->CreateStaged(copy, path);
    try {
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min(probe.size, Chunk)));
        for (std::int64_t left = probe.size; left > 0; left -= Chunk) {
            copy.CopyFrom(old,
                          std::span(buffer).first(static_cast<std::size_t>(std::min(left, Chunk))));
        }
        // The old file's own rights, as they were: the copy is the old file, kept.
        folder_->CarryAttributes(name_, copy, std::nullopt);
        folder_->Seal(copy, hidden);
        folder_->RenameOver(hidden.hidden, kept_.Name(), name_);
    } catch (...) {
        copy.Close();
        if (!hidden.hidden.empty()) {
            folder_->Remove(hidden.hidden);
        }
        throw;
    }
    return true;
}

// The new file did not take the name: the old file has it alone again, and its record goes. What
// cannot be given back stays recorded, for a later run to settle.
void StagedOutput::UndoStepAside() noexcept {
    try {
        if (oldKeptItsName_) {
            if (!folder_->Remove(kept_.Name()).empty()) {
                return;
            }
        } else {
            folder_->RenameOver(kept_.Name(), name_, name_);
        }
    } catch (...) {
        return;
    }
    kept_.Drop();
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
            folder_->RenameOver(kept_.Name(), name_, name_);
            kept_.Drop();
            break;
        case Took::Replaced:
            // Nothing kept the old file: the name stays with the new one, as it is.
            return;
        case Took::Nothing:
            break;
        }
    } catch (...) {
        // What could not be given back stays where it is, under its hidden name; an old file
        // stays recorded.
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

std::string StagedOutput::RemoveOldFile() noexcept {
    // After a swap the staged name holds the old file; else its second name does, if any.
    std::string old;
    if (took_ == Took::Exchanged) {
        old = staged_.hidden;
    } else if (took_ == Took::BackedUp) {
        old = kept_.Name();
    }
    if (old.empty()) {
        return {};
    }
    if (const std::string why = folder_->Remove(old); !why.empty()) {
        return OldCopyNotRemoved(*folder_, old, name_, why);
    }
    oldFileRemoved_ = true;
    return {};
}

std::string StagedOutput::Settle(bool keepRecord) noexcept {
    std::string why;
    if (oldFileRemoved_ && !keepRecord) {
        why = kept_.Drop();
    }
    kept_.Leave();
    oldFileRemoved_ = false;
    took_ = Took::Nothing;
    // Under the staged name an old file that could not be removed may wait for a later run.
    staged_.hidden.clear();
    file_.Close();
    replaced_.Close();
    folder_ = nullptr;
    return why;
}

void StagedOutput::Discard() noexcept {
    if (folder_ == nullptr) {
        return;
    }
    Restore();
    kept_.Leave();
    if (!staged_.hidden.empty()) {
        // A sealed file has its final rights, and on Windows a read-only file cannot be removed.
        folder_->Conceal(file_);
    }
    file_.Close();
    replaced_.Close();
    if (!staged_.hidden.empty()) {
        folder_->Remove(staged_.hidden);
        staged_.hidden.clear();
    }
    folder_ = nullptr;
}

} // namespace kuzo
