// What a conversion says about a source that it cannot read, or that is not the kind of file that
// it converts.
#pragma once

#include "core/Host.h"
#include "files/FileSlot.h"
#include "files/FileSystem.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kuzo {

// For a source that could not be opened as a file: a missing name gets the conversion's own line
// (notFoundLine), something there that is no file (a folder, a pipe, a device) a line that says
// what it is, a link that the walk refused its line, which names the link and its owner; each
// followed by the host's note with the reason. Something there that could not be
// opened (no right to read it) is a Failure, reported like any failed step, with the system's
// reason.
void ReportUnusableSource(const std::string& path, const FileProbe& probe,
                          const std::string& notFoundLine, Host& host);

// For a source that the extraction's header check stopped: what the file is instead, and what to
// do, when its first or last bytes tell (a WAD, a zip archive, an obb that other tools made);
// nothing otherwise. The source is read where the lines need, its position left as it was.
std::optional<std::string> WhatTheSourceIs(FileSlot& source, std::int64_t size,
                                           const std::string& path, const Host& host);

} // namespace kuzo
