// What a folder of outputs does alike on every system, over the system's own calls.
#include "files/Folder.h"

#include "core/Failure.h"
#include "core/Text.h"
#include "files/UpCase.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <span>
#include <string_view>

namespace kuzo {

namespace {

constexpr char HiddenPrefix[] = ".kuzo-";
constexpr char HiddenSuffix[] = ".part";
constexpr char RecordSuffix[] = ".move";
constexpr char OldSuffix[] = ".old";
constexpr std::size_t HiddenDigits = 8;

std::string RandomDigits() {
    static std::mt19937 random{std::random_device{}()};
    char digits[HiddenDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
    return digits;
}

bool IsLowerHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// The digits of ".kuzo-<8 lower-case hex digits><suffix>"; nothing for any other name.
std::optional<std::string_view> HiddenDigitsOf(std::string_view name, std::string_view suffix) {
    const std::string_view prefix = HiddenPrefix;
    if (name.size() != prefix.size() + HiddenDigits + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix)) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(prefix.size(), HiddenDigits);
    if (!std::all_of(digits.begin(), digits.end(), IsLowerHexDigit)) {
        return std::nullopt;
    }
    return digits;
}

// FNV-1a, 64 bits: enough to tell a file from another that a neighbour put in its place.
std::uint64_t Hashed(std::uint64_t hash, std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        hash = (hash ^ byte) * 0x100000001b3;
    }
    return hash;
}

// The bytes of a file's ends that its mark covers: a look, not a read of the whole file.
constexpr std::size_t MarkedEnd = 4096;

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
    return HiddenPrefix + RandomDigits() + HiddenSuffix;
}

bool IsHiddenName(const std::string& name) {
    return HiddenDigitsOf(name, HiddenSuffix).has_value();
}

KeptNames NewKeptNames() {
    const std::string digits = RandomDigits();
    return {HiddenPrefix + digits + RecordSuffix, HiddenPrefix + digits + OldSuffix};
}

std::optional<KeptNames> KeptNamesOf(const std::string& record) {
    const std::optional<std::string_view> digits = HiddenDigitsOf(record, RecordSuffix);
    if (!digits) {
        return std::nullopt;
    }
    return KeptNames{record, HiddenPrefix + std::string(*digits) + OldSuffix};
}

bool SameIgnoringCase(const std::string& first, const std::string& second) {
    return FoldedName(first) == FoldedName(second);
}

FileMark Folder::MarkOf(const std::string& name) const {
    // Only a regular file is opened: a device might act on its opening.
    const Node node = Look(name);
    FileSlot file;
    const FileProbe probe = node.kind == FileKind::Regular
                                ? OpenToRead(name, file, PathOf(name), LinkAtName::Refused)
                                : FileProbe{};
    if (probe.kind != FileKind::Regular) {
        return {node.size, 0, 0};
    }
    const auto size = static_cast<std::uint64_t>(probe.size);
    std::vector<std::uint8_t> ends(static_cast<std::size_t>(std::min(size, 2 * MarkedEnd)));
    const std::size_t head = std::min(ends.size(), MarkedEnd);
    file.ReadExactlyAt(0, std::span(ends).first(head));
    file.ReadExactlyAt(size - (ends.size() - head), std::span(ends).subspan(head));
    FileMark mark{probe.size, Hashed(0xcbf29ce484222325, ends), 0};
    if (const std::optional<FileIdentity> identity = file.Identity();
        identity && KeepsFileNumbers()) {
        mark.number = identity->file;
    }
    return mark;
}

bool Folder::KeepsOwners() {
    const std::string name = NewHiddenName();
    FileSlot probe;
    try {
        if (CreateHeld(name, probe, PathOf(name)) != Move::Done) {
            return true;
        }
    } catch (const Failure&) {
        return true;
    }
    const bool own = Look(name).ownedByUser;
    RemoveHeld(name, probe);
    return own;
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

bool Folder::IsSameFolderAs(const Folder& other) {
    const std::optional<FileIdentity> identity = Identity();
    if (identity && identity == other.Identity()) {
        return true;
    }
    // A held file, which a later run removes should this one end before it does.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string marker = NewHiddenName();
        FileSlot held;
        try {
            if (CreateHeld(marker, held, PathOf(marker)) != Move::Done) {
                continue;
            }
        } catch (const Failure&) {
            return false;
        }
        const bool seen = other.Look(marker).kind != FileKind::Missing;
        RemoveHeld(marker, held);
        return seen;
    }
    return false;
}

Move Folder::MoveToFreeName(const std::string& from, const std::string& to,
                            const BetweenTries& betweenTries) {
    Move moved = RenameIfFree(from, to);
    if (moved == Move::Unsupported) {
        moved = Link(from, to, to);
        if (moved == Move::Done) {
            // Should it stay, the second name is a hidden one, which a later run removes.
            Remove(from);
        }
    }
    // Neither the no-replace move nor hard links (FAT, exFAT and other FUSE file systems): Kuzo's
    // processes take turns at looking and moving.
    if (moved == Move::Unsupported) {
        LockNames(to, betweenTries);
        if (Look(to).kind != FileKind::Missing) {
            return Move::Taken;
        }
        RenameOver(from, to, to);
        moved = Move::Done;
    }
    return moved == Move::Done ? Move::Done : Move::Taken;
}

std::vector<Folder::Removed> Folder::RemoveUnfinished() {
    std::vector<Removed> removed;
    for (const std::string& name : Names()) {
        FileSlot file;
        if (!IsHiddenName(name) || !OpenUnheld(name, file)) {
            continue;
        }
        const std::int64_t size = Look(name).size;
        if (RemoveHeld(name, file).empty()) {
            removed.push_back({name, size});
        }
    }
    return removed;
}

} // namespace kuzo
