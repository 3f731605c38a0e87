#include "files/ConversionOutputs.h"

#include "core/Failure.h"
#include "core/Sizes.h"

namespace kuzo {

namespace {

std::uint64_t RoundedUp(std::uint64_t bytes, std::uint64_t unit) {
    return unit <= 1 ? bytes : (bytes + unit - 1) / unit * unit;
}

// "a, b or c"
std::string OneOf(const std::vector<std::string>& ways) {
    std::string text;
    for (std::size_t i = 0; i < ways.size(); ++i) {
        if (i > 0) {
            text += i + 1 == ways.size() ? " or " : ", ";
        }
        text += ways[i];
    }
    return text;
}

// The sizes of a shortfall, and the ways out: where the files that the outputs replace take the
// space that is missing, the user may remove them first, since they are kept until the new files
// are whole.
std::string Shortfall(std::uint64_t needed, std::uint64_t free,
                      const std::vector<std::string>& replaced, std::uint64_t kept,
                      const std::string& writeElsewhere) {
    std::string text = std::to_string(needed) + " bytes (" + ReadableSize(needed) + ") needed, " +
                       std::to_string(free) + " (" + ReadableSize(free) + ") free";
    std::vector<std::string> ways = {"free up " + ReadableSize(needed - free, SizeRounding::Up)};
    if (!replaced.empty() && free + kept >= needed) {
        if (replaced.size() == 1) {
            text += ", as the old '" + replaced.front() + "' stays until its new file is whole";
            ways.push_back("remove the old file first");
        } else {
            text += ", as the " + std::to_string(replaced.size()) +
                    " old files stay until their new files are whole";
            ways.push_back("remove the old files first");
        }
    }
    if (!writeElsewhere.empty()) {
        ways.push_back(writeElsewhere);
    }
    return text + ": " + OneOf(ways);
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
    sourceBits_.reset();
}

void ConversionOutputs::CheckRoom(const std::vector<PlannedOutput>& planned,
                                  const std::string& writeElsewhere) const {
    const FolderRoom room = folder_.Room();
    std::uint64_t needed = 0;
    // The files that the outputs replace keep their space until the outputs have their names.
    std::vector<std::string> replaced;
    std::uint64_t kept = 0;
    for (const PlannedOutput& output : planned) {
        const std::string path = folder_.PathOf(output.name);
        const Node there = folder_.Look(output.name);
        if (there.kind == FileKind::Folder) {
            throw Failure(Folder::FaultNumber(Fault::FolderInTheWay),
                          "cannot open '" + path +
                              "' for writing: " + Folder::FaultText(Fault::FolderInTheWay));
        }
        // A replacement that the system would refuse, found now rather than after the copy.
        if (!folder_.MayReplace(output.name)) {
            throw Failure(Folder::FaultNumber(Fault::NotPermitted),
                          "cannot write '" + path + "': " + Folder::FaultText(Fault::NotPermitted) +
                              " (another user's file in a folder with the sticky bit)");
        }
        if (const std::size_t length = folder_.NameLength(output.name); length > room.longestName) {
            throw Failure(Folder::FaultNumber(Fault::NameTooLong),
                          "cannot write '" + path + "': " + Folder::FaultText(Fault::NameTooLong) +
                              " (" + std::to_string(length) + " " + Folder::NameUnits +
                              ", the folder takes names of up to " +
                              std::to_string(room.longestName) + ")");
        }
        needed += RoundedUp(output.bytes, room.unit);
        if (there.kind == FileKind::Regular) {
            replaced.push_back(output.name);
            kept += RoundedUp(static_cast<std::uint64_t>(there.size), room.unit);
        }
    }
    const std::string where = folder_.Path().empty() ? "." : folder_.Path();
    if (room.freeBytes && *room.freeBytes < needed) {
        throw Failure(Folder::FaultNumber(Fault::NoSpace),
                      "not enough space in '" + where + "': " +
                          Shortfall(needed, *room.freeBytes, replaced, kept, writeElsewhere));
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
    outputs_.back()->Begin(folder_, name, replace, sourceBits_);
    return outputs_.back()->File();
}

void ConversionOutputs::Expect(const std::string& name, OutputContent content) {
    expected_[name] = std::move(content);
}

std::optional<std::string> ConversionOutputs::Commit(const BetweenTries& betweenTries,
                                                     const ReadBackRequest* readBack) {
    lateFailures_.clear();
    for (const auto& output : outputs_) {
        output->Seal();
    }
    if (readBack != nullptr) {
        ReadBackAll(*readBack);
    }
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
        StagedOutput& output = NamedAt(i);
        Move taken;
        try {
            taken = output.Take(i + 1 == outputs_.size(), betweenTries);
        } catch (...) {
            RestoreFirst(i);
            throw;
        }
        if (taken == Move::Taken) {
            RestoreFirst(i);
            return output.Name();
        }
    }
    try {
        folder_.Sync();
    } catch (const Failure& failure) {
        if (NamedAt(outputs_.size() - 1).CanGiveBack()) {
            RestoreFirst(outputs_.size());
            throw;
        }
        // The last output replaced its old file, which nothing kept: the others keep their names
        // too, so that the outputs stay one unit, and the failure says what the folder holds.
        SettleAll();
        throw Failure(failure.Number(),
                      failure.Description() +
                          "; the outputs have taken their names, and the files that they "
                          "replaced are gone",
                      failure.Source());
    } catch (...) {
        RestoreFirst(outputs_.size());
        throw;
    }
    SettleAll();
    return std::nullopt;
}

StagedOutput& ConversionOutputs::NamedAt(std::size_t i) {
    return *outputs_[(i + 1) % outputs_.size()];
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
    // Those that did not come to take their names were sealed with their final rights all the
    // same: they wait as their owner's alone too.
    for (std::size_t i = count; i < outputs_.size(); ++i) {
        NamedAt(i).Conceal();
    }
    for (std::size_t i = count; i-- > 0;) {
        NamedAt(i).Restore();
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
