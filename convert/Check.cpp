#include "convert/Check.h"

#include "convert/BatchFiles.h"
#include "convert/ConversionEnd.h"
#include "convert/EditionStep.h"
#include "convert/FailureReport.h"
#include "convert/ObbHeaderCheck.h"
#include "convert/ObbToWad.h"
#include "convert/OutputChecks.h"
#include "convert/OutputFolder.h"
#include "convert/OverwriteQuestion.h"
#include "convert/SignatureLines.h"
#include "convert/SourceFile.h"
#include "convert/WadToObb.h"
#include "core/Failure.h"
#include "formats/ObbLayout.h"
#include "formats/WadSignature.h"

#include <array>
#include <cerrno>
#include <functional>
#include <optional>

namespace kuzo {

namespace {

// The check's own last lines: what the conversion does ("Check: extracts without a warning",
// "Check: would ask to replace 'x.WAD', then extract as 'x_.WAD' with warnings"), or that it
// would stop.
struct LastLines {
    const char* does;  // "extracts"
    const char* doing; // "extract", after "would ask to replace ..., then"
    const char* stopped;
};

constexpr LastLines ObbLastLines{"extracts", "extract", "Check: would not extract"};
constexpr LastLines WadLastLines{"builds", "build", "Check: would not build"};

// What a passing conversion would do, beyond its warnings: the names of the outputs under which
// files stand, which it would ask to replace, and the WAD's name where the cleaning changes it.
struct Passing {
    std::vector<std::string> replaced;
    std::string cleanedName;
};

// "'a', 'b' and 'c'"
std::string Quoted(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += i + 1 == names.size() ? " and " : ", ";
        }
        text += "'" + names[i] + "'";
    }
    return text;
}

std::string Verdict(const LastLines& lines, bool warned, const Passing& passing) {
    std::string line = "Check: ";
    if (passing.replaced.empty()) {
        line += lines.does;
    } else {
        line += "would ask to replace " + Quoted(passing.replaced) + ", then " + lines.doing;
    }
    if (!passing.cleanedName.empty()) {
        line += " as '" + passing.cleanedName + "'";
    }
    return line + (warned ? " with warnings" : " without a warning");
}

constexpr char AsksForEditionLine[] = "Check: a build asks for the edition of this name";

CheckResult Stopped(Host& host, const LastLines& lines) {
    host.LogLine(lines.stopped);
    return CheckResult::WouldNotConvert;
}

// A source that passed: the last line through the conversions' common end, which closes the source,
// returns to StartDir and clears the busy pointer.
CheckResult Passed(ConversionState& state, Host& host, const LastLines& lines, bool warned,
                   const Passing& passing) {
    CommonEnd(state, host, Verdict(lines, warned, passing));
    return warned ? CheckResult::Warnings : CheckResult::Clean;
}

// The name as the obb stores it, before the cleaning; it follows Leading, EntryCount and FNameLen.
std::string StoredName(FileSlot& obb, const ObbHeader& header) {
    std::vector<std::uint8_t> raw(header.FNameLen);
    obb.ReadExactlyAt(ObbLeadingFieldsBytes + 4, raw);
    return {raw.begin(), raw.end()};
}

// The extraction's signature line for the data at the source's position; whether it is a WAD. The
// extraction tests the head of its first chunk, which is these bytes.
bool ReadDataSignature(FileSlot& source, std::uint32_t dataLen, Host& host) {
    if (dataLen < MinWadLength) {
        LogTooShortForWad(host);
        return false;
    }
    std::array<std::uint8_t, WadSignatureBytes> head{};
    source.ReadExactly(head);
    const bool found = WadSignature(head);
    LogSignature(found, host);
    return found;
}

// What would stop the conversion before it writes anything, said in a line; whether nothing
// would. The outputs' folder is looked at as the conversion would look: that its file system is
// not read-only, that it takes every output (names, no folder in the way, room), and that a new
// file can be made there, which is made and removed again as a conversion's unfinished output.
// plan gives the outputs once the folder is open.
bool OutputsWouldFit(ConversionState& state, Host& host,
                     const std::function<std::vector<PlannedOutput>()>& plan) {
    try {
        OpenDestination(state);
        const Folder& folder = state.Output.Destination();
        // A folder that the user named may lead elsewhere than its name says: where it went.
        if (state.OutputDir) {
            host.LogLine("Check: writes into '" + folder.FoundPath() + "'");
        }
        if (folder.Room().readOnly) {
            ThrowSystemFailure(EROFS, "cannot write in '" +
                                          (folder.Path().empty() ? "." : folder.Path()) + "'");
        }
        const std::vector<PlannedOutput> planned = plan();
        CheckOutputs(state, planned, host);
        state.Output.Begin(planned.front().name, false);
        state.Output.Discard();
        return true;
    } catch (const Failure& failure) {
        host.LogWarning("Check: " + failure.Description());
        return false;
    }
}

} // namespace

CheckResult CheckObb(ConversionState& state, Host& host) {
    const std::optional<ObbHeader> header = CheckObbHeader(state, host);
    if (!header) {
        return Stopped(host, ObbLastLines);
    }
    // The header check logs these two warnings and goes on; the values it read tell them again.
    const bool dataAfterBlock =
        state.Source.CurrentSize() - std::int64_t{header->HeaderLen} > header->DataLen;
    const bool oddEndMarker = header->EndMarker != ObbEndMarker;
    const bool isWad = ReadDataSignature(state.Source, header->DataLen, host);
    Passing passing;
    if (StoredName(state.Source, *header) != header->FName) {
        passing.cleanedName = header->FName;
    }
    if (!OutputsWouldFit(state, host, [&] {
            const std::vector<PlannedOutput> planned = PlannedObbToWadOutputs(
                *header, isWad ? ScriptsToWrite(state.Output.Destination(), header->FName)
                               : std::vector<ScriptFile>{});
            passing.replaced = ExistingOutputs(state.Output.Destination(), planned);
            return planned;
        })) {
        CommonEnd(state, host, ObbLastLines.stopped);
        return CheckResult::WouldNotConvert;
    }
    // The cleaning of a name logs warnings in the extraction.
    const bool warned = dataAfterBlock || oddEndMarker || !isWad || !passing.cleanedName.empty();
    return Passed(state, host, ObbLastLines, warned, passing);
}

CheckResult CheckWad(ConversionState& state, Host& host) {
    const std::string& path = state.SourcePath[WadToObbMode];
    const FileProbe probe = OpenSource(state, WadToObbMode);
    if (!WadSourceIsUsable(path, probe, host)) {
        state.CloseFiles();
        return Stopped(host, WadLastLines);
    }
    const std::int64_t size = probe.size;
    host.SetBusy(true);
    const bool isWad = ReadWadSignature(state.Source, size, host);
    const std::optional<EditionChoice> choice = EditionWithoutAsking(isWad, state, host);
    bool warned = true;
    if (!choice) {
        host.LogWarning(AsksForEditionLine);
    } else {
        // A non-standard obb is one that the game cannot use.
        const bool sizeWarning = ReportSizeWarning(choice->edition, size, host);
        warned = choice->edition == Edition::NonStandard || sizeWarning;
    }
    // A name that would bring the question is judged by the obb that its default answer would
    // give.
    const GameEdition& byDefault = EditionOfTheDefaultAnswer();
    const std::string obbName = choice ? choice->obbName : EditionObbName(byDefault, state);
    const std::string storedName = choice ? choice->wadName : byDefault.wadName;
    Passing passing;
    if (!OutputsWouldFit(state, host, [&] {
            const std::vector<PlannedOutput> planned = {
                {obbName, ObbFixedHeaderBytes + storedName.size() + std::uint64_t(size)}};
            passing.replaced = ExistingOutputs(state.Output.Destination(), planned);
            return planned;
        })) {
        CommonEnd(state, host, WadLastLines.stopped);
        return CheckResult::WouldNotConvert;
    }
    return Passed(state, host, WadLastLines, warned, passing);
}

CheckResult RunCheck(ConversionState& state, Host& host, ConvMode mode,
                     const std::function<void()>& chooseSource) {
    CheckResult result = CheckResult::Failed;
    const bool ranToItsEnd = RunReportingFailures(state, host, [&] {
        chooseSource();
        result = mode == ObbToWadMode ? CheckObb(state, host) : CheckWad(state, host);
    });
    return ranToItsEnd ? result : CheckResult::Failed;
}

} // namespace kuzo
