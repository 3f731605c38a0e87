#include "convert/ObbToWad.h"

#include "convert/BatchFiles.h"
#include "convert/ObbHeaderCheck.h"
#include "convert/OutputFile.h"
#include "convert/SignatureLines.h"
#include "core/ConversionEnd.h"
#include "formats/WadSignature.h"

namespace kuzo {

namespace {

// What is known of the data's signature: set once before the copy, decided on the first chunk.
enum class WadTest : std::uint8_t { NotWad = 0, Wad = 1, Pending = 255 };

} // namespace

Outcome ObbToWad(ConversionState& state, Host& host) {
    const std::optional<ObbHeader> header = CheckObbHeader(state, host);
    if (!header) {
        return Outcome::Stopped;
    }
    const std::string& dir = state.SourceDir[ObbToWadMode];
    const std::string outputPath = dir + header->FName;

    const Overwrite decision =
        ConfirmOverwrite(outputPath, header->FName, DefaultButton::Second, host);
    if (decision == Overwrite::Declined) {
        state.source.Close();
        return Outcome::Declined;
    }
    OpenFreshOutput(state, outputPath, header->DataLen);

    WadTest WadFlag = WadTest::Pending;
    FirstChunkCheck testSignature;
    if (header->DataLen < MinWadLength) {
        WadFlag = WadTest::NotWad;
        host.LogLine(TooShortForWadLine);
    } else {
        testSignature = {WadSignatureBytes, [&](std::span<const std::uint8_t> head) {
                             const bool found = WadSignature(head);
                             WadFlag = found ? WadTest::Wad : WadTest::NotWad;
                             host.LogLine(SignatureLine(found));
                         }};
    }
    CopyChunks(state.source, state.output.File(), host, header->DataLen, state.chunkSize,
               testSignature);
    if (!CommitOutput(state, host, decision, header->FName, DefaultButton::Second)) {
        state.source.Close();
        return Outcome::Declined;
    }
    if (WadFlag == WadTest::Wad) {
        WriteBatchFiles(state, host, header->FName, dir);
    }
    CommonEnd(state, host, EndLine);
    return Outcome::Completed;
}

} // namespace kuzo
