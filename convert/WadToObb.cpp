/*
 * Builds an obb from a WAD: the source is opened, measured and tested, the edition chosen and the
 * folder prepared, then header and data go to an output that stays aside until CommitOutputs names
 * it. The state carries the open source, the output folder and the chunk size from step to step. A
 * check or a declined question closes the files and returns its outcome, while failures and a
 * user's stop leave as exceptions.
 */
#include "convert/WadToObb.h"

#include "convert/ChunkedCopy.h"
#include "convert/ConversionEnd.h"
#include "convert/DevicePlace.h"
#include "convert/EditionStep.h"
#include "convert/OutputChecks.h"
#include "convert/OutputCommit.h"
#include "convert/OutputFolder.h"
#include "convert/OverwriteQuestion.h"
#include "convert/SignatureLines.h"
#include "convert/SourceFile.h"
#include "convert/UnusableSource.h"
#include "core/Failure.h"
#include "core/Text.h"
#include "formats/ObbLayout.h"
#include "formats/WadSignature.h"

#include <array>
#include <cerrno>
#include <string_view>

namespace kuzo {

// The empty path is tested first, because OpenSource then returns a default probe that says
// nothing about a file. A size of exactly MaxWadSize is still accepted.
bool WadSourceIsUsable(const std::string& path, const FileProbe& probe, Host& host) {
    const std::int64_t size = probe.size;
    if (path.empty()) {
        host.LogStop("Select input file first!");
    } else if (size == -1) {
        ReportUnusableSource(path, probe, "File not found!", host);
    } else if (size > MaxWadSize) {
        host.LogStop("File too big! Expected max " + std::to_string(MaxWadSize) + " Bytes, got " +
                     std::to_string(size));
    } else {
        return true;
    }
    return false;
}

// False does not stop the conversion: the result only goes on to SelectEdition.
bool ReadWadSignature(FileSlot& source, std::int64_t size, Host& host) {
    if (size < MinWadLength) {
        LogTooShortForWad(host);
        return false;
    }
    std::array<std::uint8_t, WadSignatureBytes> head{};
    source.ReadExactlyAt(0, head);
    const bool found = WadSignature(head);
    LogSignature(found, host);
    return found;
}

namespace {

// The stored name is logged between the fields before it and the rest of the header.
void WriteHeader(FileSlot& obb, Host& host, const std::string& storedName,
                 const std::string& header) {
    const std::string_view bytes(header);
    obb.WriteAll(bytes.substr(0, ObbLeadingFieldsBytes));
    host.LogLine("->" + storedName + "<-");
    obb.WriteAll(bytes.substr(ObbLeadingFieldsBytes));
}

// A source that grew while it was copied would leave its tail out of the obb.
void CheckSizeUnchanged(const FileSlot& source, std::int64_t size) {
    if (source.CurrentSize() != size) {
        throw Failure(EIO, "'" + source.Path() + "' changed its size from " + std::to_string(size) +
                               " bytes while it was copied");
    }
}

} // namespace

Outcome WadToObb(ConversionState& state, Host& host) {
    const std::string& sourcePath = state.SourcePath[WadToObbMode];
    const FileProbe probe = OpenSource(state, WadToObbMode);
    if (!WadSourceIsUsable(sourcePath, probe, host)) {
        state.CloseFiles();
        return Outcome::Stopped;
    }
    const std::int64_t size = probe.size;
    host.SetBusy(true);
    // The source stays open from here to the copy: what is copied is the file that was measured
    // and tested, whatever takes its name meanwhile.
    const bool isWad = ReadWadSignature(state.Source, size, host);
    const EditionChoice choice = SelectEdition(isWad, state, host);

    // Opens the destination, which IsTheSource, ExistingOutputs and CheckOutputs then look into,
    // so it must precede them.
    PrepareOutputs(state, host);
    if (IsTheSource(state, choice.obbName)) {
        host.LogStop("Output file is the source file. Exiting...");
        state.CloseFiles();
        host.SetBusy(false);
        return Outcome::Stopped;
    }
    // The narrowing relies on WadSourceIsUsable having turned away sizes above MaxWadSize.
    const auto dataLen = static_cast<std::uint32_t>(size);
    const std::string storedName = ToUpperAscii(choice.wadName);
    // The full obb size, for the room check: an 8-letter stored name and 1000 bytes of data give
    // ObbFixedHeaderBytes + 1008.
    const std::vector<PlannedOutput> planned = {
        {choice.obbName, ObbFixedHeaderBytes + storedName.size() + dataLen}};
    const std::vector<std::string> existing = ExistingOutputs(state.Output.Destination(), planned);
    // ConfirmOverwrite has already set the pointer back to normal when it returns Declined, so
    // this branch does not.
    if (ConfirmOverwrite(existing, DefaultButton::First, host) == Overwrite::Declined) {
        state.CloseFiles();
        return Outcome::Declined;
    }
    CheckOutputs(state, planned, host);
    // Replacing is allowed only if the user just agreed to it; a file that takes a free name later
    // makes CommitOutputs ask.
    FileSlot& obb = OpenFreshOutput(state, choice.obbName, !existing.empty());
    const std::string header = ObbHeaderBytes(storedName, dataLen);
    WriteHeader(obb, host, storedName, header);
    state.Output.Expect(choice.obbName, {ContentPiece::Held(header),
                                         ContentPiece::CopiedFrom(state.Source, 0, dataLen)});

    host.LogLine(std::to_string(size) + " Bytes to copy");
    // An empty source yields an obb of the header alone.
    if (size != 0) {
        CopyChunks(state.Source, obb, host, dataLen, state.ChunkSize);
        // Needs the source still open, so it comes before the Close below.
        CheckSizeUnchanged(state.Source, size);
        // A read-back compares the obb with the very file that was copied.
        if (!state.ReadBackOutputs) {
            state.Source.Close();
        }
        host.LogLine("Copy done");
    }
    if (!CommitOutputs(state, host, DefaultButton::First)) {
        state.CloseFiles();
        return Outcome::Declined;
    }
    ReportEditionEnd(choice, size, host);
    ReportDevicePlace(choice, state, host);
    CommonEnd(state, host, EndLine);
    return Outcome::Completed;
}

} // namespace kuzo
