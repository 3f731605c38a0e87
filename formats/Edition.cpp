#include "formats/Edition.h"

#include "KuzoSettings.h"
#include "core/Text.h"

namespace kuzo {

namespace {

std::string ExpansionFileName(const std::string& packageId) {
    return "main.___." + packageId + ".obb";
}

// Renames the mode-1 selection to an edition's WAD name, so that the build stores that name and
// the next dialog offers it.
void RenameSelection(ConversionState& state, const std::string& wadName) {
    state.SourceTitle[WadToObbMode] = wadName;
    state.SourcePath[WadToObbMode] = state.SourceDir[WadToObbMode] + wadName;
}

EditionChoice NonStandard(Host& host, const char* line, const char* obbName) {
    host.LogLine(line);
    return {Edition::NonStandard, obbName};
}

} // namespace

std::string FullEditionObbName() {
    return ExpansionFileName(settings::FullPackageId);
}
std::string FreeEditionObbName() {
    return ExpansionFileName(settings::FreePackageId);
}

Message EditionQuestion() {
    return {"WAD file name doesn't match known versions of Tarnwhistle for Android.\r\n"
            "To use with game, plese select option which match version which you want to use.\r\n"
            "\r\n"
            "Set for FULL / PROMO version? [yes]\r\n"
            "Set for FREE version [no]\r\n"
            "Keep non standard (DO NOT USE IN GAME!) [cancel]",
            Buttons::YesNoCancel, Icon::Warning, DefaultButton::First, EditionQuestionTitle};
}

EditionChoice SelectEdition(bool isWad, ConversionState& state, Host& host) {
    EditionChoice choice;
    if (!isWad) {
        choice = NonStandard(host, "Non WAD", NonWadObbName);
    } else {
        for (;;) {
            const std::string name = ToUpperAscii(state.SourceTitle[WadToObbMode]);
            if (name == FullWadName) {
                host.LogLine("FULL / PROMO version WAD file name");
                choice = {Edition::FullPromo, FullEditionObbName()};
                break;
            }
            if (name == FreeWadName) {
                host.LogLine("FREE version WAD file name");
                choice = {Edition::Free, FreeEditionObbName()};
                break;
            }
            const Answer answer = host.ShowMessage(EditionQuestion());
            if (answer == Answer::Yes) {
                host.LogLine("Set to FULL / PROMO...");
                RenameSelection(state, FullWadName);
            } else if (answer == Answer::No) {
                host.LogLine("Set to FREE...");
                RenameSelection(state, FreeWadName);
            } else {
                choice = NonStandard(host, "Unrecognized WAD file name", UnrecognizedWadObbName);
                break;
            }
        }
    }
    if (choice.edition == Edition::NonStandard) {
        host.LogLine("DO NOT USE IN GAME!");
    }
    host.LogLine(choice.obbName);
    return choice;
}

void ReportEditionEnd(Edition edition, std::int64_t size, Host& host) {
    if (edition == Edition::NonStandard) {
        host.LogLine("DO NOT USE IN GAME!");
        return;
    }
    host.LogLine("Rename the file to match your version!");
    if (size < 65'000'000) {
        host.LogLine("WARNING: WAD file size smaller than expected");
    } else if (size > 1'000'000'000) {
        host.LogLine("WARNING: WAD size much bigger than expected");
    }
}

} // namespace kuzo
