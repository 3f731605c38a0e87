#include "cli/DocParts.h"
#include "cli/OptionTable.h"

#include <vector>

namespace kuzo::cli {

namespace {

// Text that roff shows as it is: a minus sign rather than a hyphen, and a backslash.
std::string Roff(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        shown += c == '-' ? "\\-" : c == '\\' ? "\\e" : std::string(1, c);
    }
    return shown;
}

// The long name with its value, as the arguments of an alternating font macro whose odd
// arguments are bold: --edition=full | free | keep, --version-code=\fIN\fR.
std::string LongArguments(const Option& option) {
    std::string arguments = Roff(option.name);
    if (!option.values.empty()) {
        for (std::size_t i = 0; i < option.values.size(); ++i) {
            arguments += (i == 0 ? "=" : " | ") + Roff(option.values[i]);
        }
    } else if (!option.valueName.empty()) {
        arguments += "=\\fI" + option.valueName + "\\fR";
    }
    return arguments;
}

std::string SynopsisArguments(const Option& option) {
    if (option.shortName.empty()) {
        return LongArguments(option);
    }
    return option.valueName.empty() ? Roff(option.shortName)
                                    : Roff(option.shortName) + " \\fI" + option.valueName + "\\fR";
}

// [-q], [-C DIR], [--overwrite | --no-overwrite]: the options of a command, each choice in its
// brackets.
std::string CommandSynopsis(const CommandInfo& command) {
    std::vector<std::vector<const Option*>> choices;
    for (const Option& option : Options()) {
        if ((option.takenBy & command.set) == 0) {
            continue;
        }
        if (option.orPrevious && !choices.empty()) {
            choices.back().push_back(&option);
        } else {
            choices.push_back({&option});
        }
    }
    std::string roff = ".B kuzo-cli " + std::string(command.name) + "\n";
    for (const std::vector<const Option*>& choice : choices) {
        const Option& first = *choice.front();
        if (choice.size() == 1 && !first.shortName.empty() && !first.valueName.empty()) {
            roff += ".RB [ " + Roff(first.shortName) + "\n.IR " + first.valueName + " ]\n";
            continue;
        }
        roff += ".RB [";
        for (std::size_t i = 0; i < choice.size(); ++i) {
            roff += (i == 0 ? " " : " \" | \" ") + SynopsisArguments(*choice[i]);
        }
        roff += " ]\n";
    }
    return roff + ".IR FILE ...\n";
}

// The option's tag in the list: -q, --quiet; -C DIR, --output-dir=DIR; --version-code=N.
std::string Tag(const Option& option) {
    if (option.shortName.empty()) {
        if (!option.values.empty()) {
            return ".BR " + LongArguments(option);
        }
        return option.valueName.empty() ? ".B " + Roff(option.name)
                                        : ".BI " + Roff(option.name) + "= " + option.valueName;
    }
    if (!option.valueName.empty()) {
        return ".BI " + Roff(option.shortName) + " \" " + option.valueName + "\" \"\\fR, \\fP\" " +
               Roff(option.name) + "= " + option.valueName;
    }
    return ".BR " + Roff(option.shortName) + " \", \" " + LongArguments(option);
}

} // namespace

DocParts ManPageParts() {
    std::vector<std::string> lines;
    for (const CommandInfo& command : Commands()) {
        lines.push_back(CommandSynopsis(command));
    }
    // --help and --version stand alone, by the long name first.
    for (const Option& option : Options()) {
        if (option.takenBy != NoCommand) {
            continue;
        }
        lines.push_back(option.shortName.empty() ? ".B kuzo-cli " + Roff(option.name) + "\n"
                                                 : ".B kuzo-cli\n.BR " + Roff(option.name) +
                                                       " \" | \" " + Roff(option.shortName) + "\n");
    }
    std::string synopsis;
    for (const std::string& entry : lines) {
        synopsis += (synopsis.empty() ? "" : ".br\n") + entry;
    }
    synopsis.pop_back();

    std::string options;
    for (const Option& option : Options()) {
        options += (options.empty() ? "" : "\n") + std::string(".TP\n") + Tag(option) + "\n" +
                   option.manPage;
    }
    // The completion's path is the install's, which only the install knows: the marker stays for
    // it (cmake/InstallManPage.cmake).
    return {{"SYNOPSIS", synopsis},
            {"OPTIONS", options},
            {"BASH_COMPLETION_FILE", "@BASH_COMPLETION_FILE@"}};
}

} // namespace kuzo::cli
