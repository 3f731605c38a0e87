#include "files/ConversionOutputs.h"

#include "core/Failure.h"

namespace kuzo {

namespace {

std::uint64_t RoundedUp(std::uint64_t bytes, std::uint64_t unit) {
    return unit <= 1 ? bytes : (bytes + unit - 1) / unit * unit;
}

} // namespace

void ConversionOutputs::Open(const std::string& folderPath) {
    StartAfresh();
    folder_.Open(folderPath);
}

void ConversionOutputs::OpenSameAs(const Folder& folder) {
    StartAfresh();
    folder_.OpenSameAs(folder);
}

void ConversionOutputs::StartAfresh() noexcept {
    Discard();
    mainTarget_.clear();
    mainTargetExisted_ = false;
    lateFailures_.clear();
}

void ConversionOutputs::CheckRoom(const std::vector<PlannedOutput>& planned) const {
    const FolderRoom room = folder_.Room();
    std::uint64_t needed = 0;
    for (const PlannedOutput& output : planned) {
        const std::string path = folder_.PathOf(output.name);
        if (folder_.Look(output.name).kind == FileKind::Folder) {
            throw Failure(Folder::FaultNumber(Fault::FolderInTheWay),
                          "cannot open '" + path +
                              "' for writing: " + Folder::FaultText(Fault::FolderInTheWay));
        }
        if (const std::size_t length = folder_.NameLength(output.name); length > room.longestName) {
            throw Failure(Folder::FaultNumber(Fault::NameTooLong),
                          "cannot write '" + path + "': " + Folder::FaultText(Fault::NameTooLong) +
                              " (" + std::to_string(length) + " " + Folder::NameUnits +
                              ", the folder takes names of up to " +
                              std::to_string(room.longestName) + ")");
        }
        needed += RoundedUp(output.bytes, room.unit);
    }
    const std::string where = folder_.Path().empty() ? "." : folder_.Path();
    if (room.freeBytes && *room.freeBytes < needed) {
        throw Failure(Folder::FaultNumber(Fault::NoSpace),
                      "not enough space in '" + where + "': " + std::to_string(needed) +
                          " bytes needed, " + std::to_string(*room.freeBytes) + " free");
    }
    if (room.freeFiles && *room.freeFiles < planned.size()) {
        throw Failure(Folder::FaultNumber(Fault::NoSpace),
                      "no room for new files in '" + where +
                          "': " + std::to_string(planned.size()) + " needed, " +
                          std::to_string(*room.freeFiles) + " free");
    }
}

FileSlot& ConversionOutputs::Begin(const std::string& name, bool replace) {
    if (mainTarget_.empty()) {
        mainTarget_ = folder_.PathOf(name);
        mainTargetExisted_ = folder_.Look(name).kind != FileKind::Missing;
    }
    outputs_.push_back(std::make_unique<StagedOutput>());
    outputs_.back()->Begin(folder_, name, replace);
    return outputs_.back()->File();
}

void ConversionOutputs::Expect(const std::string& name, OutputContent content) {
    expected_[name] = std::move(content);
}

std::optional<std::string> ConversionOutputs::Commit(const ReadBackRequest* readBack) {
    lateFailures_.clear();
    for (const auto& output : outputs_) {
        output->Seal();
    }
    if (readBack != nullptr) {
        ReadBackAll(*readBack);
    }
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
        Move taken;
        try {
            taken = outputs_[i]->Take();
        } catch (...) {
            RestoreFirst(i);
            throw;
        }
        if (taken == Move::Taken) {
            RestoreFirst(i);
            return outputs_[i]->Name();
        }
    }
    try {
        folder_.Sync();
    } catch (...) {
        RestoreFirst(outputs_.size());
        throw;
    }
    SettleAll();
    return std::nullopt;
}

void ConversionOutputs::ReadBackAll(const ReadBackRequest& readBack) {
    std::uint64_t total = 0;
    for (const auto& output : outputs_) {
        total += SizeOf(expected_.at(output->Name()));
    }
    std::uint64_t before = 0;
    for (const auto& output : outputs_) {
        const OutputContent& content = expected_.at(output->Name());
        readBack.starting(output->Name());
        ReadBackAndCompare(output->File(), folder_.PathOf(output->Name()), content,
                           readBack.stretch,
                           [&](std::uint64_t done) { readBack.progress(before + done, total); });
        before += SizeOf(content);
    }
}

// The old files go once the new ones have their names on the disk; their records, where the file
// system needed them, only once the old files' removal is on the disk too, so that no power loss
// leaves an old file that no record tells a later run about.
void ConversionOutputs::SettleAll() noexcept {
    bool recorded = false;
    for (const auto& output : outputs_) {
        const std::vector<std::string>& uncarried = output->UncarriedAttributes();
        lateFailures_.insert(lateFailures_.end(), uncarried.begin(), uncarried.end());
        if (std::string why = output->RemoveOldFile(); !why.empty()) {
            lateFailures_.push_back(std::move(why));
        }
        recorded = recorded || output->HasRecord();
    }
    bool keepRecords = false;
    if (recorded) {
        try {
            folder_.Sync();
        } catch (const Failure& failure) {
            lateFailures_.push_back(failure.Description());
            keepRecords = true;
        }
    }
    for (const auto& output : outputs_) {
        if (std::string why = output->Settle(keepRecords); !why.empty()) {
            lateFailures_.push_back(std::move(why));
        }
    }
    outputs_.clear();
    expected_.clear();
    folder_.UnlockNames();
}

void ConversionOutputs::AllowReplace(const std::string& name) {
    for (const auto& output : outputs_) {
        if (output->Name() == name) {
            output->AllowReplace();
        }
    }
}

void ConversionOutputs::RestoreFirst(std::size_t count) noexcept {
    for (std::size_t i = count; i-- > 0;) {
        outputs_[i]->Restore();
    }
    folder_.UnlockNames();
}

void ConversionOutputs::Discard() noexcept {
    // The last first, so that a name given back leads to what it led to before any of them.
    while (!outputs_.empty()) {
        outputs_.back()->Discard();
        outputs_.pop_back();
    }
    expected_.clear();
    folder_.Close();
}

} // namespace kuzo
