#include "ui/ProgramArguments.h"

#include "KuzoSettings.h"
#include "core/Text.h"

namespace kuzo::ui {

namespace {

constexpr char Usage[] = "Usage:\n"
                         "  kuzo [FILE]\n"
                         "  kuzo --help | -h\n"
                         "  kuzo --version\n";

std::string HelpText() {
    return std::string(Usage) +
           "\n"
           "Opens the window. A FILE given is converted at once, as if it had been chosen\n"
           "in the dialog of its mode: a name that ends in .obb (in any letter case) is\n"
           "extracted, any other file is built. Several files are refused, as a drop of\n"
           "several is.\n"
           "\n"
           "Options:\n"
           "  -h, --help  show this help\n"
           "  --version   show the version\n";
}

// The argument as one line of UTF-8 that a terminal shows and does not act on: a usage error quotes
// what was typed, whatever bytes it holds.
std::string Shown(const std::string& arg) {
    std::string text;
    for (const char32_t code : ShownLine(arg)) {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

} // namespace

ProgramStart ReadProgramArguments(const std::vector<std::string>& args) {
    OpenWindow window;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            window.files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            return PrintText{HelpText()};
        } else if (arg == "--version") {
            return PrintText{std::string("kuzo ") + settings::Version + "\n"};
        } else {
            return UsageError{"kuzo: unknown option '" + Shown(arg) + "'\n" + Usage};
        }
    }
    return window;
}

} // namespace kuzo::ui
