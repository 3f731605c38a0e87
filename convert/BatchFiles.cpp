#include "convert/BatchFiles.h"

#include "convert/OutputFile.h"
#include "core/Text.h"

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

namespace {

struct ScriptFile {
    std::string name;
    std::string bytes;
};

std::vector<ScriptFile> ScriptFiles(const std::string& FName) {
    return {{FName + ".unpack.bat", UnpackScript(FName)}, {FName + ".pack.bat", PackScript(FName)}};
}

} // namespace

std::vector<PlannedOutput> PlannedBatchFiles(const std::string& FName) {
    std::vector<PlannedOutput> planned;
    for (const ScriptFile& script : ScriptFiles(FName)) {
        planned.push_back({script.name, script.bytes.size()});
    }
    return planned;
}

void WriteBatchFiles(ConversionState& state, const std::string& FName) {
    for (const ScriptFile& script : ScriptFiles(FName)) {
        // Replaced without a question, but never written into: the old script stays whole until
        // the new one takes its name.
        OpenFreshOutput(state, script.name, true).WriteAll(script.bytes);
    }
}

} // namespace kuzo
