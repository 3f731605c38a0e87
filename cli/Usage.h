// What kuzo-cli prints about itself.
#pragma once

#include <string>

namespace kuzo::cli {

// The synopsis, shown after a usage error.
std::string UsageText();
// The synopsis and one line per option, for --help.
std::string HelpText();
// "kuzo-cli" and the version, for --version.
std::string VersionText();

} // namespace kuzo::cli
