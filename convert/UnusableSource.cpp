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
    case FileKind::Missing:
    case FileKind::Regular:
    case FileKind::Link: // never: the source is looked at through its links
        break;
    }
    return nullptr;
}

} // namespace

void ReportUnusableSource(const std::string& path, const FileProbe& probe, Host& host) {
    const char* what = WhatItIs(probe.kind);
    if (what == nullptr) {
        host.SourceUnusable(path, probe.error);
        return;
    }
    host.LogLine("'" + path.substr(FileNameStart(path)) + "' is " + what);
    host.SourceUnusable(path, what);
}

} // namespace kuzo
