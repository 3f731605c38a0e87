#include "convert/BatchFiles.h"

#include "convert/OutputFolder.h"
#include "core/Failure.h"
#include "core/Text.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace kuzo {

namespace {

// The longest name that gets ".EXT" appended, so that FolderName stays a valid name.
constexpr std::size_t LongestExtendedName = 251;

// FolderName takes off the last four bytes of a name that ends in ".WAD" or is longer than this.
constexpr std::size_t CutBytes = 4;

// The characters of a name as Windows reads it (and names its files): as UTF-8 when all of it is
// UTF-8, else one character per byte, in the ANSI code page.
std::vector<ShownChar> CharactersOnWindows(std::string_view name) {
    std::vector<ShownChar> characters;
    for (std::string_view rest = name; !rest.empty();) {
        const ShownChar next = FirstShownChar(rest);
        if (next.bytes == 1 && static_cast<unsigned char>(rest.front()) >= 0x80) {
            characters.clear();
            for (const char byte : name) {
                characters.push_back({static_cast<unsigned char>(byte), 1});
            }
            return characters;
        }
        characters.push_back(next);
        rest.remove_prefix(next.bytes);
    }
    return characters;
}

// Where the folder's name ends: before the last four bytes, or before the character that they
// begin inside, so that a letter is never cut in half.
std::size_t FolderNameEnd(const std::string& FName) {
    const std::size_t cut = FName.size() - CutBytes;
    std::size_t end = 0;
    for (const ShownChar& c : CharactersOnWindows(FName)) {
        if (end + c.bytes > cut) {
            break;
        }
        end += c.bytes;
    }
    return end;
}

// How many UTF-16 units, the units in which cmd.exe counts, FolderName takes off the name.
std::size_t UnitsAfterFolderName(const std::string& FName) {
    const std::size_t folderEnd = FolderNameEnd(FName);
    std::size_t position = 0;
    std::size_t units = 0;
    for (const ShownChar& c : CharactersOnWindows(FName)) {
        if (position >= folderEnd) {
            units += c.code >= 0x10000 ? 2 : 1;
        }
        position += c.bytes;
    }
    return units;
}

bool IsAscii(const std::string& name) {
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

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

// Each line followed by CR LF, the last one too.
std::string ScriptLines(std::initializer_list<std::string> lines) {
    std::string script;
    for (const std::string& line : lines) {
        script += line + "\r\n";
    }
    return script;
}

// The folder's name in the script's own terms, from %WadName% by the rule of FolderName.
std::string FolderFromWadName(const std::string& FName) {
    if (FolderName(FName).size() > FName.size()) {
        return "%WadName%.EXT";
    }
    return "%WadName:~0,-" + std::to_string(UnitsAfterFolderName(FName)) + "%";
}

// The script of a name outside ASCII. cmd.exe decodes a script's lines in the console's OEM code
// page, which holds few of the world's letters (and Wine's cmd.exe keeps to it even after
// chcp 65001), but it knows the script's own name (%~n0) in UTF-16 in every code page. So the
// script takes the WAD's name from its own, "<FName>.unpack.bat", and derives the folder's name as
// FolderName does; its own lines stay ASCII. The names only ever stand inside quotes, with
// delayed expansion off, so that & ^ ! ( ) in them are plain text. cmd.exe does not expand what
// it has put in, so a % in them stays too (Wine's does expand it; the name then names no script
// of its folder, and the script says so instead of calling the tool with another name).
std::string SelfNamedScript(const std::string& FName, const std::string& ownSuffix,
                            const std::string& toolCall) {
    const std::string ownName = "%WadName%" + ownSuffix + ".bat";
    return ScriptLines(
        {"@echo off",
         "rem The WAD's name is this script's own name without " + ownSuffix +
             ".bat: cmd.exe reads",
         "rem these lines in the console's code page, which may lack letters of the name.",
         "setlocal DisableDelayedExpansion", "set \"WadName=%~n0\"",
         "set \"WadName=%WadName:~0,-" + std::to_string(ownSuffix.size()) + "%\"",
         "set \"FolderName=" + FolderFromWadName(FName) + "\"",
         "if exist \"%~dp0" + ownName + "\" (" + toolCall +
             ") else echo Cannot read the WAD's name from this script's name, which must be the "
             "WAD's name followed by " +
             ownSuffix + ".bat",
         "pause"});
}

// The script of an ASCII name, which holds the names themselves. Delayed expansion, which Windows
// can turn on for every cmd.exe, would read "!USERPROFILE!" in them as a variable, so the script
// of a name with a "!" turns it off first; every other one keeps its three lines.
std::string NamedScript(const std::string& FName, const std::string& toolCall) {
    if (FName.find('!') == std::string::npos) {
        return ScriptLines({"@echo off", toolCall, "pause"});
    }
    return ScriptLines({"@echo off", "setlocal DisableDelayedExpansion", toolCall, "pause"});
}

} // namespace

std::string FolderName(const std::string& FName) {
    const std::size_t n = FName.size();
    if (n > CutBytes &&
        (ToUpperAscii(FName.substr(n - CutBytes)) == ".WAD" || n > LongestExtendedName)) {
        return FName.substr(0, FolderNameEnd(FName));
    }
    return FName + ".EXT";
}

std::string UnpackScript(const std::string& FName) {
    if (!IsAscii(FName)) {
        return SelfNamedScript(FName, ".unpack",
                               ".\\bin\\Torvik.Quorl.Unpack.exe \"%WadName%\" \"%FolderName%\"");
    }
    return NamedScript(FName, ".\\bin\\Torvik.Quorl.Unpack.exe " + Quoted(FName) + " " +
                                  Quoted(FolderName(FName)));
}

std::string PackScript(const std::string& FName) {
    if (!IsAscii(FName)) {
        return SelfNamedScript(FName, ".pack",
                               ".\\bin\\Torvik.Quorl.Pack.exe \"%FolderName%\" \"%WadName%\" -c");
    }
    return NamedScript(FName, ".\\bin\\Torvik.Quorl.Pack.exe " + Quoted(FolderName(FName)) + " " +
                                  Quoted(FName) + " -c");
}

namespace {

// Whether the folder holds the script already, as the user's own regular file with exactly its
// bytes. One that cannot be read is no such script.
bool HoldsAlready(const Folder& folder, const ScriptFile& script) {
    FileSlot existing;
    const FileProbe there =
        folder.OpenToRead(script.name, existing, folder.PathOf(script.name), LinkAtName::Refused);
    if (there.kind != FileKind::Regular || there.othersFile ||
        there.size != static_cast<std::int64_t>(script.bytes.size())) {
        return false;
    }
    std::string bytes(script.bytes.size(), '\0');
    try {
        existing.ReadExactlyAt(
            0, std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
    } catch (const Failure&) {
        return false;
    }
    return bytes == script.bytes;
}

} // namespace

std::vector<ScriptFile> ScriptsToWrite(const Folder& folder, const std::string& FName) {
    std::vector<ScriptFile> scripts;
    for (ScriptFile script : {ScriptFile{FName + ".unpack.bat", UnpackScript(FName)},
                              ScriptFile{FName + ".pack.bat", PackScript(FName)}}) {
        if (!HoldsAlready(folder, script)) {
            scripts.push_back(std::move(script));
        }
    }
    return scripts;
}

std::vector<PlannedOutput> PlannedScripts(const std::vector<ScriptFile>& scripts) {
    std::vector<PlannedOutput> planned;
    for (const ScriptFile& script : scripts) {
        planned.push_back({script.name, script.bytes.size()});
    }
    return planned;
}

void WriteBatchFiles(ConversionState& state, const std::vector<ScriptFile>& scripts,
                     const std::vector<std::string>& agreedToReplace) {
    for (const ScriptFile& script : scripts) {
        // Never written into: what stands under the name stays whole until the new script takes
        // it.
        const bool replace = std::find(agreedToReplace.begin(), agreedToReplace.end(),
                                       script.name) != agreedToReplace.end();
        OpenFreshOutput(state, script.name, replace).WriteAll(script.bytes);
        state.Output.Expect(script.name, {ContentPiece::Held(script.bytes)});
    }
}

} // namespace kuzo
