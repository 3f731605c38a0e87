#include "convert/EditionStep.h"

namespace kuzo {

namespace {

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

// The edition of a known name, logged; the name is then the selection's name.
EditionChoice Known(Edition edition, Host& host) {
    if (edition == Edition::FullPromo) {
        host.LogLine("FULL / PROMO version WAD file name");
        return {edition, FullEditionObbName()};
    }
    host.LogLine("FREE version WAD file name");
    return {edition, FreeEditionObbName()};
}

// Nothing, with nothing logged, when the name is unknown and the question may not be asked.
std::optional<EditionChoice> ChooseForWad(ConversionState& state, Host& host, bool mayAsk) {
    for (;;) {
        if (const std::optional<Edition> known = KnownEdition(state.SourceTitle[WadToObbMode])) {
            return Known(*known, host);
        }
        if (!mayAsk) {
            return std::nullopt;
        }
        const Answer answer = host.ShowMessage(EditionQuestion());
        if (answer == Answer::Yes) {
            host.LogLine("Set to FULL / PROMO...");
            RenameSelection(state, FullWadName);
        } else if (answer == Answer::No) {
            host.LogLine("Set to FREE...");
            RenameSelection(state, FreeWadName);
        } else {
            return NonStandard(host, "Unrecognized WAD file name", UnrecognizedWadObbName);
        }
    }
}

std::optional<EditionChoice> ChooseEdition(bool isWad, ConversionState& state, Host& host,
                                           bool mayAsk) {
    const std::optional<EditionChoice> choice =
        isWad ? ChooseForWad(state, host, mayAsk) : NonStandard(host, "Non WAD", NonWadObbName);
    if (!choice) {
        return std::nullopt;
    }
    if (choice->edition == Edition::NonStandard) {
        host.LogLine("DO NOT USE IN GAME!");
    }
    host.LogLine(choice->obbName);
    return choice;
}

} // namespace

Message EditionQuestion() {
    return {"WAD file name doesn't match known versions of Tarnwhistle for Android.\r\n"
            "To use with game, plese select option which match version which you want to use.\r\n"
            "\r\n"
            "Set for FULL / PROMO version? [yes]\r\n"
            "Set for FREE version [no]\r\n"
            "Keep non standard (DO NOT USE IN GAME!) [cancel]",
            Buttons::YesNoCancel,
            Icon::Warning,
            DefaultButton::First,
            EditionQuestionTitle,
            MessageKind::EditionQuestion};
}

EditionChoice SelectEdition(bool isWad, ConversionState& state, Host& host) {
    // Asked, the user always ends on an edition.
    return *ChooseEdition(isWad, state, host, true);
}

std::optional<EditionChoice> EditionWithoutAsking(bool isWad, ConversionState& state, Host& host) {
    return ChooseEdition(isWad, state, host, false);
}

void ReportEditionEnd(Edition edition, std::int64_t size, Host& host) {
    if (edition == Edition::NonStandard) {
        host.LogLine("DO NOT USE IN GAME!");
        return;
    }
    host.LogLine("Rename the file to match your version!");
    ReportSizeWarning(edition, size, host);
}

bool ReportSizeWarning(Edition edition, std::int64_t size, Host& host) {
    if (edition == Edition::NonStandard) {
        return false;
    }
    switch (JudgeWadSize(size)) {
    case WadSize::Smaller:
        host.LogLine("WARNING: WAD file size smaller than expected");
        return true;
    case WadSize::Bigger:
        host.LogLine("WARNING: WAD size much bigger than expected");
        return true;
    case WadSize::Expected:
        break;
    }
    return false;
}

} // namespace kuzo
