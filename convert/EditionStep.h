// The edition step of a build: the edition of the WAD from its name, asked of the user when the
// name is unknown, and the lines that close a build.
#pragma once

#include "convert/ConversionState.h"
#include "core/Host.h"
#include "formats/Edition.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kuzo {

struct EditionChoice {
    Edition edition = Edition::NonStandard;
    std::string obbName;
    // The WAD's name as the obb stores it (before upper-casing): the chosen file's name, or the
    // edition's WAD name that the question's answer set.
    std::string wadName;
    // Whether the obb's name still holds "___" for the version, which the user must fill in.
    bool versionToFillIn = false;
};

inline constexpr char EditionQuestionTitle[] = "Set WAD file name";

// The question asked for a WAD whose name is no edition's: a line for each edition that it offers,
// in the order of its buttons.
Message EditionQuestion();

// The edition that the question's default answer picks.
const GameEdition& EditionOfTheDefaultAnswer();

// Chooses the edition of the mode-1 source from its name, asking when the name is unknown. Yes and
// No give the edition's WAD name as the name to store; the selection stays the file that the user
// chose, so that the next dialog offers it, and no file on disk changes its name. A known edition's
// obb takes the state's version code and package id where they are given, whatever the edition:
// the package id names the game that reads the obb.
EditionChoice SelectEdition(bool isWad, const ConversionState& state, Host& host);

// The obb's name for a game's edition, with the version code and the package id that the state
// holds for this build.
std::string EditionObbName(const GameEdition& edition, const ConversionState& state);

// The same choice and lines without the question: nothing, and nothing logged, for a WAD whose name
// would lead to it.
std::optional<EditionChoice> EditionWithoutAsking(bool isWad, const ConversionState& state,
                                                  Host& host);

// The lines that close a build: the rename hint while the name lacks the version, and a size
// warning; or the non-standard warning.
void ReportEditionEnd(const EditionChoice& choice, std::int64_t size, Host& host);

// The size warning of that end alone, which only a known edition gets; true when it warned.
bool ReportSizeWarning(Edition edition, std::int64_t size, Host& host);

} // namespace kuzo
