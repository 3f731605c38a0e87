#include "convert/BatchFiles.h"

#include "convert/OutputFile.h"
#include "core/Text.h"

#include <utility>

namespace kuzo {

namespace {

// The longest name that gets ".EXT" appended, so that FolderName stays a valid name.
constexpr std::size_t LongestExtendedName = 251;

// cmd.exe reads "%%" in a batch script as one "%".
std::string Quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '%') {
            out += '%';
        }
    }
    return out + "\"";
}

std::string Script(const std::string& commandLine) {
    return "@echo off\r\n" + commandLine + "\r\npause\r\n";
}

} // namespace

std::string FolderName(const std::string& FName) {
    const std::size_t n = FName.size();
    if (n > 4 && (ToUpperAscii(FName.substr(n - 4)) == ".WAD" || n > LongestExtendedName)) {
        return FName.substr(0, n - 4);
    }
    return FName + ".EXT";
}

std::string UnpackScript(const std::string& FName) {
    return Script(".\\bin\\Torvik.Quorl.Unpack.exe " + Quoted(FName) + " " +
                  Quoted(FolderName(FName)));
}

std::string PackScript(const std::string& FName) {
    return Script(".\\bin\\Torvik.Quorl.Pack.exe " + Quoted(FolderName(FName)) + " " +
                  Quoted(FName) + " -c");
}

void WriteBatchFiles(ConversionState& state, Host& host, const std::string& FName,
                     const std::string& dir) {
    for (const auto& [suffix, script] : {std::pair{".unpack.bat", UnpackScript(FName)},
                                         std::pair{".pack.bat", PackScript(FName)}}) {
        OpenFreshOutput(state, dir + FName + suffix, script.size());
        state.output.File().WriteAll(script);
        // Replaced without a question, but never written into: the old script stays whole until
        // the new one is complete.
        state.output.Commit(true);
    }
    host.LogLine("Batch files are created");
}

} // namespace kuzo
