/*
 * Builds the texts that kuzo-cli prints about itself as plain strings, leaving the printing to the
 * caller. The command and option tables drive the synopsis and the help, so a new table entry
 * shows up in both without a change here. The synopsis filters the options by command, joins
 * alternatives in one bracket and wraps the result; the help puts that synopsis first and then
 * lays labels and descriptions out in columns measured from the tables.
 */
#include "cli/Usage.h"

#include "KuzoSettings.h"
#include "cli/OptionTable.h"

#include <algorithm>

namespace kuzo::cli {

namespace {

// The synopsis is filled to this width; --help's descriptions are broken where the table breaks
// them.
constexpr std::size_t UsageWidth = 80;

std::string Padded(std::string text, std::size_t width) {
    // The max keeps a text longer than width whole, since resize alone would cut it.
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

// The option as the synopsis shows it, in brackets with the options that it is a choice with.
std::string SynopsisPiece(const Option& option) {
    if (option.shortName.empty()) {
        return LongSpelling(option);
    }
    return option.valueName.empty() ? option.shortName : option.shortName + " " + option.valueName;
}

std::vector<std::string> SynopsisItems(const CommandInfo& command) {
    std::vector<std::string> items;
    for (const Option& option : Options()) {
        if ((option.takenBy & command.set) == 0) {
            continue;
        }
        // An alternative joins the last item kept for this command, so it must follow its partner
        // in the table: "[-a]" becomes "[-a | -b]". With no item yet it gets brackets of its own.
        if (option.orPrevious && !items.empty()) {
            items.back().insert(items.back().size() - 1, " | " + SynopsisPiece(option));
        } else {
            // Appended to a string that exists: GCC 12 takes "[" + a string for an overlapping
            // copy at -O3.
            std::string item = "[";
            item += SynopsisPiece(option);
            item += ']';
            items.push_back(std::move(item));
        }
    }
    // Added after the loop, because the insertion above relies on the last item ending in "]".
    items.push_back("FILE...");
    return items;
}

// "-C DIR, --output-dir=DIR", "--edition=full|free|keep", "-h, --help".
std::string HelpLabel(const Option& option) {
    std::string label;
    // Without a short name SynopsisPiece gives the long spelling, which would then stand here
    // twice.
    if (!option.shortName.empty()) {
        label = SynopsisPiece(option) + ", ";
    }
    return label + LongSpelling(option);
}

// The text at the column, each of its lines after the first indented to it.
std::string Described(const std::string& label, std::size_t column, const std::string& text) {
    // A label as long as the column leaves no gap before the text, so callers add the gap to the
    // column.
    std::string lines = Padded(label, column);
    for (const char c : text) {
        lines += c;
        if (c == '\n') {
            lines += std::string(column, ' ');
        }
    }
    return lines + "\n";
}

std::size_t LongestCommandName() {
    std::size_t longest = 0;
    for (const CommandInfo& command : Commands()) {
        longest = std::max(longest, std::char_traits<char>::length(command.name));
    }
    return longest;
}

} // namespace

std::string UsageText() {
    std::string text = "Usage:\n";
    for (const CommandInfo& command : Commands()) {
        const std::string start = "  kuzo-cli " + Padded(command.name, LongestCommandName()) + " ";
        std::string line = start;
        for (const std::string& item : SynopsisItems(command)) {
            // A line longer than start already holds an item, so an item too wide for any line is
            // still placed and no empty line comes out. The 1 is the space between: after 70
            // characters an item of 9 fits exactly, one of 10 wraps.
            if (line.size() > start.size() && line.size() + 1 + item.size() > UsageWidth) {
                text += line + "\n";
                line = std::string(start.size(), ' ');
            } else if (line.size() > start.size()) {
                line += ' ';
            }
            line += item;
        }
        text += line + "\n";
    }
    // --help and --version stand alone, by the long name first.
    for (const Option& option : Options()) {
        if (option.takenBy == NoCommand) {
            text += "  kuzo-cli " + option.name +
                    (option.shortName.empty() ? "" : " | " + option.shortName) + "\n";
        }
    }
    return text;
}

std::string HelpText() {
    std::string text = UsageText() + "\n";
    for (const CommandInfo& command : Commands()) {
        text += Described(command.name, LongestCommandName() + 2, command.help);
    }
    text += "Several FILEs are taken in turn, each under a line \"== FILE\".\n"
            "A question that no option answers is asked on the terminal.\n"
            "\n"
            "Options:\n";
    std::size_t column = 0;
    for (const Option& option : Options()) {
        // Two of the 4 are the indent put before the label below, two the least gap: a longest
        // label of 20 gives column 24.
        column = std::max(column, HelpLabel(option).size() + 4);
    }
    for (const Option& option : Options()) {
        text += Described("  " + HelpLabel(option), column, option.help);
    }
    text += Described("  --", column,
                      "take every argument after it as a FILE, also one\nthat begins with -");
    return text + "\n"
                  "Exit status (with several FILEs, the worst of theirs):\n"
                  "  0        the conversion ended with \"End\", every FILE checked would convert\n"
                  "           without a warning, or help or the version was shown\n"
                  "  1        it stopped at a check or at a declined question, or a FILE checked\n"
                  "           would warn, stop or fail\n"
                  "  2        usage error; nothing was converted\n"
                  "  3        a step failed; the report is on standard error\n"
                  "  128 + N  signal N stopped it (130 for Ctrl-C, 143 for SIGTERM)\n";
}

std::string VersionText() {
    return std::string("kuzo-cli ") + settings::Version + "\n";
}

} // namespace kuzo::cli
