#include "convert/EditionStep.h"

#include "core/Failure.h"
#include "formats/ExpansionName.h"

#include <cerrno>

namespace kuzo {

namespace {

// The edition question's buttons each pick one edition; Cancel keeps the name non-standard.
constexpr int EditionsOffering(Answer answer) {
    int count = 0;
    for (const GameEdition& edition : Editions) {
        count += edition.offer && edition.offer->answer == answer ? 1 : 0;
    }
    return count;
}
static_assert(EditionsOffering(Answer::Yes) == 1 && EditionsOffering(Answer::No) == 1,
              "the edition question's Yes and No each pick one edition");

// The package id becomes part of the obb's name. A front end lets only package ids through; any
// other text could name another path, so it stops the build here too.
std::string PackageIdFor(const GameEdition& edition, const ConversionState& state) {
    if (state.PackageId.empty()) {
        return edition.packageId;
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
EditionChoice Known(const GameEdition& edition, const ConversionState& state, Host& host,
                    const std::string& wadName) {
    host.LogLine(std::string(edition.logWord) + " version WAD file name");
    return {edition.edition, EditionObbName(edition, state), wadName, !state.VersionCode};
}

// The edition that an answer to the question picks; none for Cancel or a box closed.
const GameEdition* EditionAnsweredBy(Answer answer) {
    for (const GameEdition& edition : Editions) {
        if (edition.offer && edition.offer->answer == answer) {
            return &edition;
        }
    }
    return nullptr;
}

// Nothing, with nothing logged, when the name is unknown and the question may not be asked.
std::optional<EditionChoice> ChooseForWad(const ConversionState& state, Host& host, bool mayAsk) {
    std::string wadName = state.SourceTitle[WadToObbMode];
    for (;;) {
        if (const GameEdition* known = KnownEdition(wadName)) {
            return Known(*known, state, host, wadName);
        }
        if (!mayAsk) {
            return std::nullopt;
        }
        const GameEdition* answered = EditionAnsweredBy(host.ShowMessage(EditionQuestion()));
        if (answered == nullptr) {
            return NonStandard(host, "Unrecognized WAD file name", UnrecognizedWadObbName, wadName);
        }
        host.LogLine("Set to " + std::string(answered->logWord) + "...");
        wadName = answered->wadName;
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

std::string EditionObbName(const GameEdition& edition, const ConversionState& state) {
    return ExpansionFileName(state.VersionCode, PackageIdFor(edition, state));
}

Message EditionQuestion() {
    std::string text =
        "WAD file name doesn't match known versions of Tarnwhistle for Android.\r\n"
        "To use with game, plese select option which match version which you want to use.\r\n"
        "\r\n";
    for (const Answer button : {Answer::Yes, Answer::No}) {
        text += std::string(EditionAnsweredBy(button)->offer->questionLine) + "\r\n";
    }
    text += "Keep non standard (DO NOT USE IN GAME!) [cancel]";
    return {text,
            Buttons::YesNoCancel,
            Icon::Warning,
            DefaultButton::First,
            EditionQuestionTitle,
            MessageKind::EditionQuestion};
}

const GameEdition& EditionOfTheDefaultAnswer() {
    // Yes, the first button.
    return *EditionAnsweredBy(Answer::Yes);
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
    const GameEdition* game = FindEdition(edition);
    if (game == nullptr) {
        return false;
    }
    switch (JudgeWadSize(*game, size)) {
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
