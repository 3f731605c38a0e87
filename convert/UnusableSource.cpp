#include "convert/UnusableSource.h"

#include "core/Paths.h"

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

} // namespace

void ReportUnusableSource(const std::string& path, const FileProbe& probe, Host& host) {
    if (probe.kind == FileKind::Link) {
        host.LogLine(probe.error);
        // The note names the source already; where the link is the source's own name, the line's
        // naming of it is left out ("another user's link (mallory), not a file").
        const std::string itself = "'" + path + "' is ";
        host.SourceUnusable(path, probe.error.starts_with(itself)
                                      ? probe.error.substr(itself.size())
                                      : probe.error);
        return;
    }
    const char* what = WhatItIs(probe.kind);
    if (what == nullptr) {
        host.SourceUnusable(path, probe.error);
        return;
    }
    // Appended to a string that exists: GCC 12 warns, wrongly, of an overlapping copy in
    // "'" + std::string at -O3, which a release build makes an error.
    std::string line = "'";
    line += std::string_view(path).substr(FileNameStart(path));
    line += "' is ";
    line += what;
    host.LogLine(line);
    host.SourceUnusable(path, what);
}

} // namespace kuzo
