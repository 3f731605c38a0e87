/*
 * Takes the obb chosen for extraction from its path to a checked header. The file's size is judged
 * first; then the fields are read in the order in which they are stored, since each read moves the
 * reader on to the next one. Header numbers are logged before they are judged, so the log shows
 * the value that stopped the run. Wrong structure or impossible lengths stop it, while trailing
 * data and an odd end marker only bring a warning.
 */
#include "convert/ObbHeaderCheck.h"

#include "convert/ConversionEnd.h"
#include "convert/SourceFile.h"
#include "convert/UnusableSource.h"
#include "core/FieldCodec.h"
#include "formats/StoredName.h"

namespace kuzo {

namespace {

// Fails the checks that come before anything is read; logs why and returns false.
bool SourceIsUsable(const std::string& path, const FileProbe& probe, Host& host) {
    const std::int64_t size = probe.size;
    if (path.empty()) {
        host.LogStop("Select input file first!");
    } else if (size == -1) {
        // The probe's -1 has to be tested before the lower limit, or a source that could not be
        // used would be reported as too small.
        ReportUnusableSource(path, probe, "File not found. Exiting...", host);
    } else if (size == 0) {
        host.LogStop("File is empty, nothing to do. Exiting...");
    } else if (size > ObbMaxSize) {
        host.LogStop("File is too big. Expected max " + std::to_string(ObbMaxSize) +
                     " Bytes, got " + std::to_string(size));
        host.LogStop("Exiting...");
    } else if (size < ObbMinSize) {
        host.LogStop("File is too small. Exiting...");
    } else {
        return true;
    }
    return false;
}

// Logs why a device's name or an extension was changed and each replaced byte, then the stored
// name when it changed, then the cleaned name.
std::string LogCleanedName(const std::string& raw, Host& host) {
    const CleanedName cleaned = CleanStoredName(raw);
    if (!cleaned.reservedDevice.empty()) {
        host.LogWarning("Reserved name on Windows: " + cleaned.reservedDevice);
    }
    if (!cleaned.runnableExtension.empty()) {
        host.LogLine("Runs as a program on Windows: " + cleaned.runnableExtension);
    }
    for (const std::uint8_t b : cleaned.replaced) {
        host.LogWarning("Non allowed character (" + std::to_string(b) + ") in file name");
        host.LogWarning("Replaced with underscore...");
    }
    if (cleaned.name != raw) {
        host.LogLine("FName from file: " + raw);
    }
    host.LogLine("FName: " + cleaned.name);
    return cleaned.name;
}

} // namespace

std::optional<ObbHeader> CheckObbHeader(ConversionState& state, Host& host) {
    const std::string& path = state.SourcePath[ObbToWadMode];
    const FileProbe probe = OpenSource(state, ObbToWadMode);
    if (!SourceIsUsable(path, probe, host)) {
        // The pointer turns busy only after these checks, so this way out does not go through
        // StopEnd.
        state.CloseFiles();
        return std::nullopt;
    }
    const std::int64_t size = probe.size;

    host.SetBusy(true);
    ObbFieldReader fields(state.Source);
    ObbHeader h;
    // After the stop's line, what the file is instead, while it is still open.
    const auto stop = [&](const std::string& finalLine) {
        // The argument is evaluated before the call, so the source is examined before StopEnd
        // closes it. The nullopt lets each check below end with a plain return of stop.
        StopEnd(state, host, finalLine, WhatTheSourceIs(state.Source, size, path, host));
        return std::nullopt;
    };

    h.Leading = fields.NextField().value;
    host.LogLine("Leading: " + std::to_string(h.Leading));
    if (h.Leading != ObbLeading) {
        return stop("Unexpected header. Exiting...");
    }

    h.EntryCount = fields.NextField().value;
    host.LogLine("(probably) Entry count: " + std::to_string(h.EntryCount) +
                 " (only one is supported)");
    if (h.EntryCount != ObbEntryCount) {
        host.LogStop("Archive is not supported");
        host.LogStop("If you are sure it's Tarnwhistle Android obb archive,");
        return stop("please report on BXQ Board. Exiting...");
    }

    h.FNameLen = fields.NextField().value;
    host.LogLine("FName len: " + std::to_string(h.FNameLen));
    // Both limits are checked before the name is read, so a damaged length never decides how much
    // NextName reads.
    if (h.FNameLen > ObbMaxNameLength) {
        return stop("Wad file name length too long. Exiting...");
    }
    if (h.FNameLen == 0) {
        return stop("Wad file name length is null. Exiting...");
    }
    h.FName = LogCleanedName(fields.NextName(h.FNameLen), host);

    h.HeaderLen = fields.NextField().value;
    host.LogLine("Header len: " + std::to_string(h.HeaderLen));
    // The subtraction is done in signed 64 bits: a header length of 10 with a name of 20 bytes
    // gives -10 and stops, where unsigned arithmetic would wrap to a huge number.
    if (std::int64_t{h.HeaderLen} - static_cast<std::int64_t>(h.FName.size()) !=
        ObbFixedHeaderBytes) {
        return stop("Can't determine header end. Exiting...");
    }

    h.DataLen = fields.NextField().value;
    host.LogLine("Data len: " + std::to_string(h.DataLen));
    // With a file of 1000 bytes and a header of 40, 960 bytes remain: a data length of 960 passes,
    // 970 stops, and 900 warns that the last 60 bytes are not extracted. A header longer than the
    // file leaves a negative remainder, which stops too.
    const std::int64_t afterHeader = size - h.HeaderLen;
    if (afterHeader < h.DataLen) {
        return stop("Data size exceeded file size. Exiting...");
    }
    if (afterHeader > h.DataLen) {
        host.LogWarning("Warning: There is data after data block, will be lost");
    }

    // This read is needed even though a wrong marker only warns: it moves the source to the first
    // payload byte, where the copy starts.
    const ObbField endMarker = fields.NextField();
    const auto& b = endMarker.bytes;
    host.LogLine(HexDump(b[0], b[1], b[2], b[3]));
    h.EndMarker = endMarker.value;
    if (h.EndMarker != ObbEndMarker) {
        host.LogWarning("Warning: unexpected value at end of header");
    }
    return h;
}

} // namespace kuzo
