// The parts of kuzo-cli's man page and bash completion that its option table makes, for
// kuzo-cli-docs to write into their templates (share/man, share/bash-completion) at build time.
// Each part stands for a marker @NAME@ of its template.
#pragma once

#include <map>
#include <string>

namespace kuzo::cli {

using DocParts = std::map<std::string, std::string>;

// SYNOPSIS and OPTIONS, in roff; BASH_COMPLETION_FILE, its marker again, which the install fills.
DocParts ManPageParts();

// VALUES, the branches of a case over the options that take a value; FIRST_WORDS, the words
// offered for the first argument; COMMON_OPTIONS, those offered after every command;
// COMMAND_OPTIONS and COMMAND_FILES, the branches of a case over the commands.
DocParts CompletionParts();

} // namespace kuzo::cli
