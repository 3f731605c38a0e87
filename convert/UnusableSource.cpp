#include "convert/UnusableSource.h"

#include "core/Failure.h"
#include "core/Paths.h"
#include "formats/ExpansionName.h"
#include "formats/ForeignFile.h"

#include <array>
#include <string_view>
#include <vector>

namespace kuzo {

namespace {

const char* WhatItIs(FileKind kind) {
    switch (kind) {
    case FileKind::Folder:
        return "a folder, not a file";
    case FileKind::Pipe:
        return "a named pipe, not a file";
    case FileKind::Device:
        return "a device, not a file";
    case FileKind::Other:
        return "neither a file nor a folder";
    case FileKind::Link: // the walk's own line names the link that it refused, and its owner
    case FileKind::Missing:
    case FileKind::Regular:
        break;
    }
    return nullptr;
}

// "'x.WAD' is " for the file of the path.
std::string TheFileIs(const std::string& path) {
    // Appended to a string that exists: GCC 12 warns, wrongly, of an overlapping copy in
    // "'" + std::string at -O3, which a release build makes an error.
    std::string line = "'";
    line += std::string_view(path).substr(FileNameStart(path));
    line += "' is ";
    return line;
}

// The footer of an obb that Android's obb tools made, at the file's end.
std::optional<ObbFooter> FooterOf(FileSlot& source, std::int64_t size) {
    if (size < std::int64_t{ObbFooterTagBytes}) {
        return std::nullopt;
    }
    const std::uint64_t tagAt = static_cast<std::uint64_t>(size) - ObbFooterTagBytes;
    std::array<std::uint8_t, ObbFooterTagBytes> tag{};
    if (source.ReadAt(tagAt, tag) != tag.size()) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> length = ObbFooterLength(tag, size);
    if (!length) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> footer(*length);
    if (source.ReadAt(tagAt - *length, footer) != footer.size()) {
        return std::nullopt;
    }
    return ReadObbFooter(footer);
}

} // namespace

void ReportUnusableSource(const std::string& path, const FileProbe& probe,
                          const std::string& notFoundLine, Host& host) {
    if (probe.kind == FileKind::Link) {
        host.LogStop(probe.error);
        // The note names the source already; where the link is the source's own name, the line's
        // naming of it is left out ("another user's link (mallory), not a file").
        const std::string itself = "'" + path + "' is ";
        host.SourceUnusable(path, probe.error.starts_with(itself)
                                      ? probe.error.substr(itself.size())
                                      : probe.error);
        return;
    }
    const char* what = WhatItIs(probe.kind);
    if (what != nullptr) {
        host.LogStop(TheFileIs(path) + what);
        host.SourceUnusable(path, what);
        return;
    }
    if (!IsNoSuchFile(probe.errorNumber)) {
        throw Failure::OfSystemCall(probe.errorNumber, "cannot open '" + path + "' for reading",
                                    probe.error);
    }
    host.LogStop(notFoundLine);
    host.SourceUnusable(path, probe.error);
}

std::optional<std::string> WhatTheSourceIs(FileSlot& source, std::int64_t size,
                                           const std::string& path, const Host& host) {
    std::array<std::uint8_t, ForeignHeadBytes> head{};
    const std::size_t got = source.ReadAt(0, head);
    switch (KindOfHead(std::span(head).first(got), size)) {
    case ForeignKind::Wad:
        return TheFileIs(path) + "a WAD: " + host.Advise(Advice::BuildAnObb);
    case ForeignKind::ZipArchive:
        return TheFileIs(path) + "an Android package or zip archive, not an obb";
    case ForeignKind::Unknown:
        break;
    }
    if (const std::optional<ObbFooter> footer = FooterOf(source, size)) {
        // The package is named only where it is one: the footer's bytes are anybody's.
        const std::string made = IsPackageId(footer->packageName)
                                     ? "a FAT image for " + footer->packageName + ", version " +
                                           std::to_string(footer->versionCode)
                                     : std::string("a FAT image");
        return TheFileIs(path) + "an obb that other tools made (" + made +
               "), not one that holds a WAD";
    }
    return std::nullopt;
}

} // namespace kuzo
