// The game editions: each expects its expansion file under its own name, and the WAD's file name
// tells which edition a build is for. Each edition is a row of the table `Editions`
// (formats/Editions.cmake); what differs between them is read from there.
#pragma once

#include "formats/EditionTable.h"

#include <cstdint>
#include <string>

namespace kuzo {

inline constexpr char NonWadObbName[] = "non_wad_custom_file.obb";
inline constexpr char UnrecognizedWadObbName[] = "wad_with_unrecognized_name.obb";

// The row of a game edition; none for NonStandard.
constexpr const GameEdition* FindEdition(Edition edition) {
    for (const GameEdition& row : Editions) {
        if (row.edition == edition) {
            return &row;
        }
    }
    return nullptr;
}

// The game edition whose WAD name the title is, in any letter case; none for any other title.
const GameEdition* KnownEdition(const std::string& wadTitle);

// "main.___.<package id>.obb": the name that a build gives an edition's obb when no version code
// and no package id were given for it.
std::string DefaultObbName(const GameEdition& edition);

// Where a WAD's size stands against the sizes of the edition's WAD.
enum class WadSize { Expected, Smaller, Bigger };
WadSize JudgeWadSize(const GameEdition& edition, std::int64_t size);

// The two editions that every build of Kuzo knows, by name, for whoever needs one of them in
// particular: the tests.
inline constexpr const char* FullWadName = FindEdition(Edition::FullPromo)->wadName;
inline constexpr const char* FreeWadName = FindEdition(Edition::Free)->wadName;
std::string FullEditionObbName();
std::string FreeEditionObbName();

} // namespace kuzo
