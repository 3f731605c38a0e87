// The game editions: each expects its expansion file under its own name, and the WAD's file name
// tells which edition a build is for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kuzo {

enum class Edition { FullPromo, Free, NonStandard };

inline constexpr char FullWadName[] = "DATA_ANDROID.WAD";
inline constexpr char FreeWadName[] = "DATA_ANDROID_FREE.WAD";
inline constexpr char NonWadObbName[] = "non_wad_custom_file.obb";
inline constexpr char UnrecognizedWadObbName[] = "wad_with_unrecognized_name.obb";

// The package id of a known edition's game, as Kuzo was built.
std::string EditionPackageId(Edition edition);

// "main.___.<package id>.obb" of each known edition: the name that a build gives its obb when no
// version code and no package id were given for it.
std::string FullEditionObbName();
std::string FreeEditionObbName();

// The edition that a WAD's file name names, in any letter case; nothing for any other name.
std::optional<Edition> KnownEdition(const std::string& wadTitle);

// The sizes of a game's WAD; an edition's build warns outside them.
enum class WadSize { Expected, Smaller, Bigger };
WadSize JudgeWadSize(std::int64_t size);

} // namespace kuzo
