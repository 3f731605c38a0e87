// What a folder of outputs does alike on every system, over the system's own calls.
#include "core/Folder.h"

#include "core/Text.h"
#include "core/UpCase.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace kuzo {

namespace {

constexpr char HiddenPrefix[] = ".kuzo-";
constexpr char HiddenSuffix[] = ".part";
constexpr char BackupSuffix[] = ".old";
constexpr std::size_t HiddenDigits = 8;

std::string RandomHiddenName(const char* suffix) {
    static std::mt19937 random{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, "%s%08x%s", HiddenPrefix, static_cast<unsigned>(random()),
                  suffix);
    return name;
}

bool IsLowerHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

std::u32string FoldedName(std::string_view bytes) {
    std::u32string folded;
    while (!bytes.empty()) {
        const ShownChar next = FirstShownChar(bytes);
        // A byte that is no UTF-8 stays itself; only ASCII letters among such bytes fold.
        folded += next.bytes == 1 && next.code >= 0x80 ? next.code | 0x110000 : UpCase(next.code);
        bytes.remove_prefix(next.bytes);
    }
    return folded;
}

} // namespace

std::string NewHiddenName() {
    return RandomHiddenName(HiddenSuffix);
}

std::string NewBackupName() {
    return RandomHiddenName(BackupSuffix);
}

bool IsHiddenName(const std::string& name) {
    const std::string_view prefix = HiddenPrefix;
    const std::string_view suffix = HiddenSuffix;
    if (name.size() != prefix.size() + HiddenDigits + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix)) {
        return false;
    }
    const auto digits = std::string_view(name).substr(prefix.size(), HiddenDigits);
    return std::all_of(digits.begin(), digits.end(), IsLowerHexDigit);
}

bool SameIgnoringCase(const std::string& first, const std::string& second) {
    return FoldedName(first) == FoldedName(second);
}

bool Folder::MayBeOneFile(const std::string& first, const std::string& second) const {
    const std::optional<FileIdentity> a = IdentityOf(first);
    const std::optional<FileIdentity> b = a ? IdentityOf(second) : std::nullopt;
    if (!b) {
        return false;
    }
    if (*a == *b) {
        return true;
    }
    if (first == second || !SameIgnoringCase(first, second)) {
        return false;
    }
    // Two files of names that differ in case alone stand side by side only on a file system that
    // tells the names apart, and there the folder lists both.
    const std::vector<std::string> names = Names();
    const auto listed = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    return !(listed(first) && listed(second));
}

} // namespace kuzo
