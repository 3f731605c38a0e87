#include "convert/WadToObb.h"

#include "convert/OutputFile.h"
#include "core/ConversionEnd.h"
#include "core/Failure.h"
#include "core/FieldCodec.h"
#include "core/FileSystem.h"
#include "core/Text.h"
#include "formats/Edition.h"
#include "formats/ObbLayout.h"
#include "formats/WadSignature.h"

#include <array>
#include <cerrno>

namespace kuzo {

namespace {

// Fails the checks that come before anything is opened; logs why and returns false.
bool SourceIsUsable(const std::string& path, std::int64_t size, Host& host) {
    if (path.empty()) {
        host.LogLine("Select input file first!");
    } else if (size == -1) {
        host.LogLine("File not found!");
    } else if (size > MaxWadSize) {
        host.LogLine("File too big! Expected max " + std::to_string(MaxWadSize) + " Bytes, got " +
                     std::to_string(size));
    } else {
        return true;
    }
    return false;
}

bool ReadSignature(ConversionState& state, const std::string& path, std::int64_t size, Host& host) {
    if (size < MinWadLength) {
        host.LogLine(TooShortForWadLine);
        return false;
    }
    std::array<std::uint8_t, 6> head{};
    state.handle1.OpenForReading(path);
    state.handle1.ReadExactly(head);
    state.handle1.Close();
    const bool found = WadSignature(head);
    host.LogLine(found ? WadDetectedLine : WadNotDetectedLine);
    return found;
}

void WriteField(ConversionState& state, std::uint32_t value) {
    ConvToBin(value, state.BinBytes);
    state.handle2.WriteAll(state.BinBytes);
}

void WriteHeader(ConversionState& state, Host& host, std::uint32_t dataLen) {
    const std::string storedName = ToUpperAscii(state.SourceTitle[WadToObbMode]);
    const auto nameLen = static_cast<std::uint32_t>(storedName.size());
    WriteField(state, ObbLeading);
    WriteField(state, ObbEntryCount);
    host.LogLine("->" + storedName + "<-");
    WriteField(state, nameLen);
    state.handle2.WriteAll(storedName);
    WriteField(state, nameLen + ObbFixedHeaderBytes);
    WriteField(state, dataLen);
    WriteField(state, ObbEndMarker);
}

// A source that grew while it was copied would leave its tail out of the obb.
void CheckSizeUnchanged(const FileSlot& source, std::int64_t size) {
    if (source.CurrentSize() != size) {
        throw Failure(EIO, "'" + source.Path() + "' changed its size from " + std::to_string(size) +
                               " bytes while it was copied");
    }
}

} // namespace

void WadToObb(ConversionState& state, Host& host) {
    // Kept apart: the edition step may rename the selection, but the data is the chosen file's.
    const std::string sourcePath = state.SourcePath[WadToObbMode];
    const std::int64_t size = GetFileSize(sourcePath);
    if (!SourceIsUsable(sourcePath, size, host)) {
        return;
    }
    host.SetBusy(true);
    const bool isWad = ReadSignature(state, sourcePath, size, host);
    const EditionChoice choice = SelectEdition(isWad, state, host);

    const std::string outputPath = state.SourceDir[WadToObbMode] + choice.obbName;
    if (IsSameFile(outputPath, sourcePath)) {
        host.LogLine("Output file is the source file. Exiting...");
        host.SetBusy(false);
        return;
    }
    if (!ConfirmOverwrite(outputPath, choice.obbName, DefaultButton::First, host)) {
        return;
    }
    OpenFreshOutput(state, outputPath);
    const auto dataLen = static_cast<std::uint32_t>(size);
    WriteHeader(state, host, dataLen);

    host.LogLine(std::to_string(size) + " Bytes to copy");
    if (size != 0) {
        state.handle1.OpenForReading(sourcePath);
        CopyChunks(state, host, dataLen);
        CheckSizeUnchanged(state.handle1, size);
        state.handle1.Close();
        host.LogLine("Copy done");
    }
    state.handle2.Close();
    ReportEditionEnd(choice.edition, size, host);
    host.LogLine(EndLine);
    RestoreStartDir(state);
    host.SetBusy(false);
}

} // namespace kuzo
