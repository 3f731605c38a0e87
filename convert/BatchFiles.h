// The unpack and pack scripts written beside an extracted WAD. They call the outside tools
// .\bin\Torvik.Quorl.Unpack.exe and .\bin\Torvik.Quorl.Pack.exe; Kuzo never runs them.
#pragma once

#include "convert/ConversionState.h"
#include "core/Host.h"

#include <string>
#include <vector>

namespace kuzo {

// The folder that the unpack tool fills and the pack tool reads: the name without ".WAD" (any
// letter case), else the name with ".EXT"; a name of 252 bytes or more loses its last four bytes,
// and the rest of a UTF-8 letter that they begin inside.
std::string FolderName(const std::string& FName);

// The two scripts' bytes, lines ended by CR LF. An ASCII name stands in the script's three lines,
// its percent signs doubled for cmd.exe, after a line that turns delayed expansion off when it
// holds a "!"; a name outside ASCII is read from the script's own file name,
// "<FName>.unpack.bat", since cmd.exe reads a script's lines in the console's code page.
std::string UnpackScript(const std::string& FName);
std::string PackScript(const std::string& FName);

// A script as it is to be written beside the WAD.
struct ScriptFile {
    std::string name;
    std::string bytes;

    bool operator==(const ScriptFile&) const = default;
};

// The two scripts of the WAD, <FName>.unpack.bat and <FName>.pack.bat, but one that the folder
// holds already with exactly these bytes, as a regular file of the user's own: that one is left as
// it is. Anything else under a script's name is an existing output like the WAD.
std::vector<ScriptFile> ScriptsToWrite(const Folder& folder, const std::string& FName);

// The names and sizes of the scripts, as the outputs' check needs them before anything is written.
std::vector<PlannedOutput> PlannedScripts(const std::vector<ScriptFile>& scripts);

// Writes the scripts aside among the outputs of the extraction, one after the other; they take
// their names with the WAD. Each replaces what stands under its name only when the user agreed to
// replace that name, else it takes its name only while the name is free.
void WriteBatchFiles(ConversionState& state, const std::vector<ScriptFile>& scripts,
                     const std::vector<std::string>& agreedToReplace);

inline constexpr char BatchFilesLine[] = "Batch files are created";

} // namespace kuzo
