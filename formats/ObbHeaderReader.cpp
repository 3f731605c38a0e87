/*
 * Takes an obb from its size check to its last header field, reading handle 1 strictly in file
 * order and stopping at the first value that rules the file out. The path is checked before the
 * file is opened and the pointer made busy; from then on a refusal passes through CommonEnd with
 * its last log line. The stored name is cleaned on the way, before the header's length is compared
 * with it.
 */
#include "formats/ObbHeaderReader.h"

#include "core/ConversionEnd.h"
#include "core/FieldCodec.h"
#include "core/FileSystem.h"
#include "formats/StringConcat.h"

#include <array>

namespace kuzo {

namespace {

// Bytes that a file name cannot hold, anywhere in it, besides the control bytes.
bool IsReservedInNames(std::uint8_t b) {
    switch (b) {
    case '"':
    case '*':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '\\':
    case '|':
        return true;
    default:
        return false;
    }
}

bool IsDisallowed(std::uint8_t b, std::size_t position, std::size_t length) {
    const bool first = position == 0;
    const bool last = position + 1 == length;
    // A leading dot is kept, so ".WAD" passes, but the name "." is replaced because its only byte
    // is also the last.
    return b < 32 || IsReservedInNames(b) || (b == '.' && last) || (b == ' ' && (first || last));
}

// Fails the checks that come before anything is opened; logs why and returns false.
bool SourceIsUsable(const std::string& path, std::int64_t size, Host& host) {
    // The order picks the message: -1 and 0 are also below ObbMinSize and would otherwise be
    // reported as too small.
    if (path.empty()) {
        host.LogLine("Select input file first!");
    } else if (size == -1) {
        host.LogLine("File not found. Exiting...");
    } else if (size == 0) {
        host.LogLine("File is empty, nothing to do. Exiting...");
    } else if (size > ObbMaxSize) {
        host.LogLine("File is too big. Expected max " + std::to_string(ObbMaxSize) +
                     " Bytes, got " + std::to_string(size));
        host.LogLine("Exiting...");
    } else if (size < ObbMinSize) {
        host.LogLine("File is too small. Exiting...");
    } else {
        return true;
    }
    return false;
}

// Holds no position of its own: each Next moves the slot on by four bytes, so the calls have to
// follow the layout.
class FieldReader {
public:
    FieldReader(FileSlot& source, Host& host) : source_(source), host_(host) {}

    std::uint32_t Next(bool showHex = false) {
        std::array<std::uint8_t, 4> b{};
        source_.ReadOrZero(b);
        return ConvToVal(b[0], b[1], b[2], b[3], showHex, host_);
    }

private:
    FileSlot& source_;
    Host& host_;
};

} // namespace

// Each bad byte becomes exactly one "_", as "a:b.WAD" becomes "a_b.WAD". ReadObbHeader relies on
// the unchanged length when it checks HeaderLen.
std::string CleanStoredName(const std::string& raw, Host& host) {
    StringConcat rawBuilder;
    StringConcat cleanBuilder;
    // For a 12-byte name the first Add allocates 12 characters and the others fit. An empty name
    // sets a block size of zero, but then the loop makes no Add that would divide by it.
    rawBuilder.lngAllocSize = static_cast<std::int32_t>(raw.size());
    cleanBuilder.lngAllocSize = static_cast<std::int32_t>(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(raw[i]);
        rawBuilder.Add(std::string(1, raw[i]));
        if (IsDisallowed(b, i, raw.size())) {
            host.LogLine("Non allowed character (" + std::to_string(b) + ") in file name");
            host.LogLine("Replaced with underscore...");
            cleanBuilder.Add("_");
        } else {
            cleanBuilder.Add(std::string(1, raw[i]));
        }
    }
    const std::string clean = cleanBuilder.GetStr();
    if (rawBuilder.GetStr() != clean) {
        host.LogLine("FName from file: " + rawBuilder.GetStr());
    }
    host.LogLine("FName: " + clean);
    return clean;
}

std::optional<OpenedObb> ReadObbHeader(ConversionState& state, Host& host) {
    const std::string& path = state.SourcePath[ObbToWadMode];
    OpenedObb obb;
    obb.size = GetFileSize(path);
    if (!SourceIsUsable(path, obb.size, host)) {
        return std::nullopt;
    }

    host.SetBusy(true);
    state.handle1.OpenForReading(path);
    FieldReader field(state.handle1, host);
    ObbHeader& h = obb.header;
    // The returned nullopt converts to the empty result, so a failed check can end the run and
    // leave in one statement.
    const auto stop = [&](const std::string& finalLine) {
        CommonEnd(state, host, finalLine);
        return std::nullopt;
    };

    h.Leading = field.Next();
    host.LogLine("Leading: " + std::to_string(h.Leading));
    if (h.Leading != ObbLeading) {
        return stop("Unexpected header. Exiting...");
    }

    h.EntryCount = field.Next();
    host.LogLine("(probably) Entry count: " + std::to_string(h.EntryCount) +
                 " (only one is supported)");
    if (h.EntryCount != ObbEntryCount) {
        host.LogLine("Archive is not supported");
        host.LogLine("If you are sure it's Tarnwhistle Android obb archive,");
        return stop("please report on BXQ Board. Exiting...");
    }

    h.FNameLen = field.Next();
    host.LogLine("FName len: " + std::to_string(h.FNameLen));
    // Tested before the string is made, so that a damaged length cannot ask for gigabytes of
    // memory.
    if (h.FNameLen > ObbMaxNameLength) {
        return stop("Wad file name length too long. Exiting...");
    }
    if (h.FNameLen == 0) {
        return stop("Wad file name length is null. Exiting...");
    }

    std::string raw(h.FNameLen, '\0');
    state.handle1.ReadOrZero(std::span(reinterpret_cast<std::uint8_t*>(raw.data()), raw.size()));
    h.FName = CleanStoredName(raw, host);

    h.HeaderLen = field.Next();
    host.LogLine("Header len: " + std::to_string(h.HeaderLen));
    // Signed 64-bit arithmetic lets a HeaderLen below the name's length go negative instead of
    // wrapping. A 12-byte name needs 36, since 36 - 12 = 24.
    if (std::int64_t{h.HeaderLen} - static_cast<std::int64_t>(h.FName.size()) !=
        ObbFixedHeaderBytes) {
        return stop("Can't determine header end. Exiting...");
    }

    h.DataLen = field.Next();
    host.LogLine("Data len: " + std::to_string(h.DataLen));
    // HeaderLen already counts the end marker, which is read later. With 1036 bytes and a
    // HeaderLen of 36, 1000 remain: a DataLen of 1001 is refused, 999 only warns. A file shorter
    // than its header gives a negative number, which is below every DataLen.
    const std::int64_t afterHeader = obb.size - h.HeaderLen;
    if (afterHeader < h.DataLen) {
        return stop("Data size exceeded file size. Exiting...");
    }
    if (afterHeader > h.DataLen) {
        host.LogLine("Warning: There is data after data block, will be lost");
    }

    // A wrong marker is only logged, but the read is needed in any case: it moves handle 1 past
    // the header.
    h.EndMarker = field.Next(true);
    if (h.EndMarker != ObbEndMarker) {
        host.LogLine("Warning: unexpected value at end of header");
    }
    return obb;
}

} // namespace kuzo
