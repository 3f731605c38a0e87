#include "convert/ObbToWad.h"

#include "convert/BatchFiles.h"
#include "convert/OutputFile.h"
#include "core/ConversionEnd.h"
#include "formats/ObbHeaderReader.h"
#include "formats/WadSignature.h"

namespace kuzo {

namespace {

// What is known of the data's signature: set once before the copy, decided on the first chunk.
enum class WadTest : std::uint8_t { NotWad = 0, Wad = 1, Pending = 255 };

} // namespace

void ObbToWad(ConversionState& state, Host& host) {
    const std::optional<OpenedObb> obb = ReadObbHeader(state, host);
    if (!obb) {
        return;
    }
    const ObbHeader& header = obb->header;
    const std::string& dir = state.SourceDir[ObbToWadMode];
    const std::string outputPath = dir + header.FName;

    if (!ConfirmOverwrite(outputPath, header.FName, DefaultButton::Second, host)) {
        state.handle1.Close();
        return;
    }
    OpenFreshOutput(state, outputPath);

    WadTest WadFlag = WadTest::Pending;
    if (header.DataLen < MinWadLength) {
        WadFlag = WadTest::NotWad;
        host.LogLine(TooShortForWadLine);
    }
    if (header.DataLen != 0) {
        FirstChunkCheck testSignature;
        if (WadFlag == WadTest::Pending) {
            testSignature = [&](std::span<const std::uint8_t> firstChunk) {
                const bool found = WadSignature(firstChunk);
                WadFlag = found ? WadTest::Wad : WadTest::NotWad;
                host.LogLine(found ? WadDetectedLine : WadNotDetectedLine);
            };
        }
        CopyChunks(state, host, header.DataLen, testSignature);
    }
    if (WadFlag == WadTest::Wad) {
        state.handle2.Close();
        WriteBatchFiles(state, host, header.FName, dir);
    }
    CommonEnd(state, host, EndLine);
}

} // namespace kuzo
