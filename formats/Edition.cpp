/*
 * Ties a WAD's file name to an edition and an edition to its package id and default obb name, and
 * sorts a WAD's size into three ranges. It works on values alone and opens no file.
 */
#include "formats/Edition.h"

#include "KuzoSettings.h"
#include "core/Text.h"
#include "formats/ExpansionName.h"

namespace kuzo {

namespace {

constexpr std::int64_t SmallestExpectedWad = 65'000'000;
constexpr std::int64_t BiggestExpectedWad = 1'000'000'000;

} // namespace

std::string EditionPackageId(Edition edition) {
    // Each edition other than FullPromo, NonStandard included, gets the free id.
    return edition == Edition::FullPromo ? settings::FullPackageId : settings::FreePackageId;
}

std::string FullEditionObbName() {
    return ExpansionFileName(std::nullopt, EditionPackageId(Edition::FullPromo));
}
std::string FreeEditionObbName() {
    return ExpansionFileName(std::nullopt, EditionPackageId(Edition::Free));
}

std::optional<Edition> KnownEdition(const std::string& wadTitle) {
    const std::string name = ToUpperAscii(wadTitle);
    if (name == FullWadName) {
        return Edition::FullPromo;
    }
    if (name == FreeWadName) {
        return Edition::Free;
    }
    return std::nullopt;
}

WadSize JudgeWadSize(std::int64_t size) {
    if (size < SmallestExpectedWad) {
        return WadSize::Smaller;
    }
    // Both limits are inclusive: a WAD of exactly 65'000'000 or 1'000'000'000 bytes is Expected.
    return size > BiggestExpectedWad ? WadSize::Bigger : WadSize::Expected;
}

} // namespace kuzo
