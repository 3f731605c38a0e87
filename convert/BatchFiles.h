// The unpack and pack scripts written beside an extracted WAD. They call the outside tools
// .\bin\Torvik.Quorl.Unpack.exe and .\bin\Torvik.Quorl.Pack.exe; Kuzo never runs them.
#pragma once

#include "core/ConversionState.h"
#include "core/Host.h"

#include <string>

namespace kuzo {

// The folder that the unpack tool fills and the pack tool reads: the name without ".WAD" (any
// letter case), else the name with ".EXT"; a name of 252 bytes or more loses its last four bytes,
// and the rest of a UTF-8 letter that they begin inside.
std::string FolderName(const std::string& FName);

// The two scripts' bytes, lines ended by CR LF. An ASCII name stands in the script's three lines,
// its percent signs doubled for cmd.exe; a name outside ASCII is read from the script's own file
// name, "<FName>.unpack.bat", since cmd.exe reads a script's lines in the console's code page.
std::string UnpackScript(const std::string& FName);
std::string PackScript(const std::string& FName);

// Writes <dir><FName>.unpack.bat and <dir><FName>.pack.bat, one after the other, replacing older
// scripts without asking.
void WriteBatchFiles(ConversionState& state, Host& host, const std::string& FName,
                     const std::string& dir);

} // namespace kuzo
