/*
 * Settles a WAD's edition and the obb's name, and words the warnings that close a build. The two
 * public ways of choosing share ChooseEdition and differ only in whether the question may be
 * asked. A recognised name, or an answer that supplies one, leads to Known; other sources become
 * non-standard. The resulting EditionChoice is later handed to ReportEditionEnd, which relies on
 * its edition and version flag.
 */
#include "convert/EditionStep.h"

#include "core/Failure.h"
#include "formats/ExpansionName.h"

#include <cerrno>

namespace kuzo {

namespace {

// The package id becomes part of the obb's name. A front end lets only package ids through; any
// other text could name another path, so it stops the build here too.
std::string PackageIdFor(Edition edition, const ConversionState& state) {
    // No package id given means the edition's own id is used, without the check below.
    if (state.PackageId.empty()) {
        return EditionPackageId(edition);
    }
    if (!IsPackageId(state.PackageId)) {
        throw Failure(EINVAL, "cannot name the obb for '" + state.PackageId +
                                  "': it is not an Android package id");
    }
    return state.PackageId;
}

EditionChoice NonStandard(Host& host, const char* line, const char* obbName,
                          const std::string& wadName) {
    host.LogWarning(line);
    return {Edition::NonStandard, obbName, wadName};
}

// The edition of a known name, logged, with the obb's name.
EditionChoice Known(Edition edition, const ConversionState& state, Host& host,
                    const std::string& wadName) {
    host.LogLine(edition == Edition::FullPromo ? "FULL / PROMO version WAD file name"
                                               : "FREE version WAD file name");
    // A missing version code sets versionToFillIn, which makes ReportEditionEnd give the rename
    // hint.
    return {edition, EditionObbName(edition, state), wadName, !state.VersionCode};
}

// Nothing, with nothing logged, when the name is unknown and the question may not be asked.
std::optional<EditionChoice> ChooseForWad(const ConversionState& state, Host& host, bool mayAsk) {
    // Works on a copy: an answer replaces this name while the selection in the state stays as it
    // was.
    std::string wadName = state.SourceTitle[WadToObbMode];
    // Yes and No only swap the name and go round again, so an answered edition takes the same path
    // through Known as a file that already had the right name. This relies on KnownEdition
    // recognising both replacement names; otherwise the question would come back.
    for (;;) {
        if (const std::optional<Edition> known = KnownEdition(wadName)) {
            return Known(*known, state, host, wadName);
        }
        if (!mayAsk) {
            return std::nullopt;
        }
        const Answer answer = host.ShowMessage(EditionQuestion());
        if (answer == Answer::Yes) {
            host.LogLine("Set to FULL / PROMO...");
            wadName = FullWadName;
        } else if (answer == Answer::No) {
            host.LogLine("Set to FREE...");
            wadName = FreeWadName;
        } else {
            // Cancel and any answer but Yes or No end here, keeping the WAD's name as it stands.
            return NonStandard(host, "Unrecognized WAD file name", UnrecognizedWadObbName, wadName);
        }
    }
}

std::optional<EditionChoice> ChooseEdition(bool isWad, const ConversionState& state, Host& host,
                                           bool mayAsk) {
    const std::string& title = state.SourceTitle[WadToObbMode];
    // A source that is not a WAD is never asked about, so mayAsk has no effect on it and the
    // result always holds a choice.
    const std::optional<EditionChoice> choice =
        isWad ? ChooseForWad(state, host, mayAsk)
              : NonStandard(host, "Non WAD", NonWadObbName, title);
    // Leaves before the lines below, which keeps the log untouched for a name that would need the
    // question.
    if (!choice) {
        return std::nullopt;
    }
    if (choice->edition == Edition::NonStandard) {
        host.LogWarning("DO NOT USE IN GAME!");
    }
    host.LogLine(choice->obbName);
    return choice;
}

} // namespace

std::string EditionObbName(Edition edition, const ConversionState& state) {
    return ExpansionFileName(state.VersionCode, PackageIdFor(edition, state));
}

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

EditionChoice SelectEdition(bool isWad, const ConversionState& state, Host& host) {
    // Asked, the user always ends on an edition.
    return *ChooseEdition(isWad, state, host, true);
}

std::optional<EditionChoice> EditionWithoutAsking(bool isWad, const ConversionState& state,
                                                  Host& host) {
    return ChooseEdition(isWad, state, host, false);
}

void ReportEditionEnd(const EditionChoice& choice, std::int64_t size, Host& host) {
    // Returns early because neither the rename hint nor the size judgement applies to a
    // non-standard obb.
    if (choice.edition == Edition::NonStandard) {
        host.LogWarning("DO NOT USE IN GAME!");
        return;
    }
    if (choice.versionToFillIn) {
        host.LogWarning("Rename the file to match your version!");
    }
    // Independent of the rename hint: a build without a version code and with an unexpected size
    // gets both warnings.
    ReportSizeWarning(choice.edition, size, host);
}

bool ReportSizeWarning(Edition edition, std::int64_t size, Host& host) {
    if (edition == Edition::NonStandard) {
        return false;
    }
    switch (JudgeWadSize(size)) {
    case WadSize::Smaller:
        host.LogWarning("WARNING: WAD file size smaller than expected");
        return true;
    case WadSize::Bigger:
        host.LogWarning("WARNING: WAD size much bigger than expected");
        return true;
    case WadSize::Expected:
        break;
    }
    return false;
}

} // namespace kuzo
