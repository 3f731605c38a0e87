/*
 * Extracts the payload of an obb into a WAD file and, when the data carries a WAD signature,
 * writes batch scripts beside it. The header check leaves the source at the payload; the outputs
 * are then planned, confirmed and checked before the first one is opened. The copy reads on from
 * that position, and the outputs are committed only after everything is written.
 */
#include "convert/ObbToWad.h"

#include "convert/BatchFiles.h"
#include "convert/ChunkedCopy.h"
#include "convert/ConversionEnd.h"
#include "convert/ObbHeaderCheck.h"
#include "convert/OutputChecks.h"
#include "convert/OutputCommit.h"
#include "convert/OutputFolder.h"
#include "convert/OverwriteQuestion.h"
#include "convert/SignatureLines.h"
#include "formats/WadSignature.h"

#include <algorithm>
#include <array>

namespace kuzo {

namespace {

// What is known of the data's signature: set once before the copy, decided on the first chunk.
enum class WadTest : std::uint8_t { NotWad = 0, Wad = 1, Pending = 255 };

// Whether the data will get batch scripts, looked at before anything is written, so that the
// folder's room is checked for them too; the log's signature line still follows the first chunk.
bool DataLooksLikeWad(FileSlot& obb, const ObbHeader& header) {
    // The length test comes first, so data too short for a WAD is not read at all, and a short
    // read counts as no WAD. The peek must not disturb the source's read position, which the copy
    // relies on.
    std::array<std::uint8_t, WadSignatureBytes> head{};
    return header.DataLen >= MinWadLength && obb.ReadAt(header.HeaderLen, head) == head.size() &&
           WadSignature(head);
}

} // namespace

std::vector<PlannedOutput> PlannedObbToWadOutputs(const ObbHeader& header,
                                                  const std::vector<ScriptFile>& scripts) {
    std::vector<PlannedOutput> planned = {{header.FName, header.DataLen}};
    const std::vector<PlannedOutput> plannedScripts = PlannedScripts(scripts);
    planned.insert(planned.end(), plannedScripts.begin(), plannedScripts.end());
    return planned;
}

std::vector<ScriptFile> ObbToWadScripts(const Folder& folder, FileSlot& obb,
                                        const ObbHeader& header) {
    return DataLooksLikeWad(obb, header) ? ScriptsToWrite(folder, header.FName)
                                         : std::vector<ScriptFile>{};
}

Outcome ObbToWad(ConversionState& state, Host& host) {
    const std::optional<ObbHeader> header = CheckObbHeader(state, host);
    if (!header) {
        // The check has already logged the reason and closed the files.
        return Outcome::Stopped;
    }
    const std::string& FName = header->FName;
    PrepareOutputs(state, host);

    // Every output that would replace a file is asked about, the scripts too.
    const std::vector<ScriptFile> scripts =
        ObbToWadScripts(state.Output.Destination(), state.Source, *header);
    const std::vector<PlannedOutput> planned = PlannedObbToWadOutputs(*header, scripts);
    const std::vector<std::string> existing = ExistingOutputs(state.Output.Destination(), planned);
    if (ConfirmOverwrite(existing, DefaultButton::Second, host) == Overwrite::Declined) {
        state.CloseFiles();
        return Outcome::Declined;
    }
    CheckOutputs(state, planned, host);
    // The existing files may be scripts alone, so the WAD's own name is looked for among them.
    const bool replacesWad = std::find(existing.begin(), existing.end(), FName) != existing.end();
    FileSlot& wad = OpenFreshOutput(state, FName, replacesWad);
    // Records which source bytes the WAD must equal: a header of 40 and a data length of 960 mean
    // bytes 40 to 999. The source stays open until the commit.
    state.Output.Expect(
        FName, {ContentPiece::CopiedFrom(state.Source, header->HeaderLen, header->DataLen)});

    WadTest WadFlag = WadTest::Pending;
    FirstChunkCheck testSignature;
    if (header->DataLen < MinWadLength) {
        WadFlag = WadTest::NotWad;
        LogTooShortForWad(host);
    } else {
        // The lambda changes WadFlag by reference while CopyChunks runs. For shorter data it stays
        // unset, and the copy then skips the check.
        testSignature = {WadSignatureBytes, [&](std::span<const std::uint8_t> head) {
                             const bool found = WadSignature(head);
                             WadFlag = found ? WadTest::Wad : WadTest::NotWad;
                             LogSignature(found, host);
                         }};
    }
    // At the default chunk size, 25,000,000 bytes go in chunks of 10, 10 and 5 million, with the
    // signature judged after the first.
    CopyChunks(state.Source, wad, host, header->DataLen, state.ChunkSize, testSignature);
    if (WadFlag == WadTest::Wad) {
        WriteBatchFiles(state, scripts, existing);
    }
    if (!CommitOutputs(state, host, DefaultButton::Second)) {
        state.CloseFiles();
        return Outcome::Declined;
    }
    if (WadFlag == WadTest::Wad) {
        // Logged only after the commit, which can still be declined, so the line never announces
        // scripts that were discarded.
        host.LogLine(BatchFilesLine);
    }
    CommonEnd(state, host, EndLine);
    return Outcome::Completed;
}

} // namespace kuzo
