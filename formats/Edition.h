// The game editions: each expects its expansion file under its own name, and the WAD's file name
// tells which edition a build is for.
#pragma once

#include "core/ConversionState.h"
#include "core/Host.h"

#include <cstdint>
#include <string>

namespace kuzo {

enum class Edition { FullPromo, Free, NonStandard };

struct EditionChoice {
    Edition edition = Edition::NonStandard;
    std::string obbName;
};

inline constexpr char FullWadName[] = "DATA_ANDROID.WAD";
inline constexpr char FreeWadName[] = "DATA_ANDROID_FREE.WAD";
inline constexpr char NonWadObbName[] = "non_wad_custom_file.obb";
inline constexpr char UnrecognizedWadObbName[] = "wad_with_unrecognized_name.obb";
inline constexpr char EditionQuestionTitle[] = "Set WAD file name";

// "main.___.<package id>.obb": the Android name of a main expansion file with "___" standing for
// the version, which the user fills in.
std::string FullEditionObbName();
std::string FreeEditionObbName();

// The question asked for a WAD whose name is neither of the two known ones.
Message EditionQuestion();

// Chooses the edition of the mode-1 source from its name, asking when the name is unknown. Yes and
// No rename the selection (SourceTitle and SourcePath of mode 1) to the edition's WAD name; no file
// on disk changes its name.
EditionChoice SelectEdition(bool isWad, ConversionState& state, Host& host);

// The lines that close a build: the rename hint and a size warning, or the non-standard warning.
void ReportEditionEnd(Edition edition, std::int64_t size, Host& host);

} // namespace kuzo
