// kuzo-cli-docs KIND TEMPLATE OUTPUT: writes kuzo-cli's man page (KIND man) or bash completion
// (KIND completion) from its template, each marker @NAME@ replaced by the part that kuzo-cli's
// option table makes. The build runs it; nothing installs it.
#include "cli/DocParts.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

namespace {

// Every part stands in the template, so that none is left out unseen.
std::string Filled(const std::string& text, const kuzo::cli::DocParts& parts) {
    std::string filled;
    std::set<std::string> unused;
    for (const auto& [name, part] : parts) {
        unused.insert(name);
    }
    std::size_t at = 0;
    for (std::size_t marker; (marker = text.find('@', at)) != std::string::npos;) {
        std::size_t end = marker + 1;
        while (end < text.size() && ((text[end] >= 'A' && text[end] <= 'Z') || text[end] == '_')) {
            ++end;
        }
        filled += text.substr(at, marker - at);
        if (end == marker + 1 || end == text.size() || text[end] != '@') {
            // Not a marker: "@" as the text has it.
            filled += '@';
            at = marker + 1;
            continue;
        }
        const std::string name = text.substr(marker + 1, end - marker - 1);
        const auto part = parts.find(name);
        if (part == parts.end()) {
            throw std::invalid_argument("no part for the marker @" + name + "@");
        }
        filled += part->second;
        unused.erase(name);
        at = end + 1;
    }
    if (!unused.empty()) {
        throw std::invalid_argument("no marker @" + *unused.begin() + "@ for its part");
    }
    return filled + text.substr(at);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::string(argv[1]) != "man" && std::string(argv[1]) != "completion")) {
        std::cerr << "usage: kuzo-cli-docs man|completion TEMPLATE OUTPUT\n";
        return 2;
    }
    const std::string templatePath = argv[2];
    const std::string outputPath = argv[3];
    std::ifstream in(templatePath, std::ios::binary);
    if (!in) {
        std::cerr << "kuzo-cli-docs: cannot open '" << templatePath << "': " << std::strerror(errno)
                  << "\n";
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string filled;
    try {
        filled = Filled(text, std::string(argv[1]) == "man" ? kuzo::cli::ManPageParts()
                                                            : kuzo::cli::CompletionParts());
    } catch (const std::exception& e) {
        std::cerr << "kuzo-cli-docs: " << templatePath << ": " << e.what() << "\n";
        return 1;
    }
    std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
    out << filled;
    out.close();
    if (!out) {
        std::cerr << "kuzo-cli-docs: cannot write '" << outputPath << "'\n";
        return 1;
    }
    return 0;
}
