// What a conversion says about a source that is not a file it can read, after the line of its own
// that says the file was not found.
#pragma once

#include "core/Host.h"
#include "files/FileSystem.h"

#include <string>

namespace kuzo {

// For something that stands there but is no file (a folder, a pipe, a device), a log line that
// says what it is, and for a link that the walk refused its line, which names the link and its
// owner; then the host's note with the reason, for every kind.
void ReportUnusableSource(const std::string& path, const FileProbe& probe, Host& host);

} // namespace kuzo
