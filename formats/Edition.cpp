/*
 * Finds a game edition by the title of its WAD, judges a WAD's size against the edition's range
 * and gives default obb names. The title lookup relies on the names in the Editions table, so
 * these are checked at compile time.
 */
#include "formats/Edition.h"

#include "core/Text.h"
#include "formats/ExpansionName.h"

#include <string_view>

namespace kuzo {

namespace {

// Only a to z fail, so digits and spaces pass.
constexpr bool InCapitals(std::string_view name) {
    for (const char c : name) {
        if (c >= 'a' && c <= 'z') {
            return false;
        }
    }
    return true;
}

// Every name tells one edition, which KnownEdition finds by comparing it with the upper-cased
// title.
constexpr bool NamesTellOneEditionEach() {
    for (const GameEdition& row : Editions) {
        if (!InCapitals(row.wadName)) {
            return false;
        }
        // Rows are told apart by address, so that no row is compared with itself.
        for (const GameEdition& other : Editions) {
            if (&other != &row && std::string_view(other.wadName) == row.wadName) {
                return false;
            }
        }
    }
    return true;
}
static_assert(NamesTellOneEditionEach(), "each edition's WAD name is in capitals and its own");

} // namespace

// Gives a pointer into the table, not a copy, or null for an unknown title.
const GameEdition* KnownEdition(const std::string& wadTitle) {
    const std::string name = ToUpperAscii(wadTitle);
    for (const GameEdition& row : Editions) {
        if (name == row.wadName) {
            return &row;
        }
    }
    return nullptr;
}

std::string DefaultObbName(const GameEdition& edition) {
    return ExpansionFileName(std::nullopt, edition.packageId);
}

// Both bounds belong to the range: a size equal to smallestWad or biggestWad is Expected.
WadSize JudgeWadSize(const GameEdition& edition, std::int64_t size) {
    if (size < edition.smallestWad) {
        return WadSize::Smaller;
    }
    return size > edition.biggestWad ? WadSize::Bigger : WadSize::Expected;
}

std::string FullEditionObbName() {
    return DefaultObbName(*FindEdition(Edition::FullPromo));
}

std::string FreeEditionObbName() {
    return DefaultObbName(*FindEdition(Edition::Free));
}

} // namespace kuzo
