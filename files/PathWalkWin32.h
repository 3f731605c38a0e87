// The walk (PathWalk.h) from a folder that the caller holds open and already names in the form
// of the Win32 file calls: a folder's handle does not always tell its path (Wine names none
// longer than MAX_PATH), and a held folder cannot be moved away, so its path still leads to it.
#pragma once

#include "files/PathWalk.h"

#include <string>

namespace kuzo {

// fromSystem names `from` as the Win32 calls take it, ending with its separator ("\\?\C:\x\").
Walked WalkPathFrom(NativeFile from, const std::wstring& fromSystem, const std::string& fromShown,
                    const std::string& path, WalkEnd end);

} // namespace kuzo
