// The source of a conversion, opened once for the whole conversion: its folder first, then the file
// in that folder, so that the file read is the one in the folder that the outputs go next to,
// whatever another user renames meanwhile, and so that nothing but a regular file is ever read.
// Both are walked (files/PathWalk.h): a link on the way, or at the source's name, is followed only
// when the user, the system or the owner of its folder made it.
#pragma once

#include "convert/ConversionState.h"
#include "files/FileSystem.h"

namespace kuzo {

// Opens the folder and the file of the mode's selection in handle 1, and says what stands there:
// a regular file (open, at its first byte), or what stands there instead, or the system's reason
// why it could not be opened (then nothing is open); nothing at all when no file was chosen. A
// link that the walk refused, in the folder's path or at the name, is kind Link, with the line
// that names it and its owner as the reason.
FileProbe OpenSource(ConversionState& state, ConvMode mode);

} // namespace kuzo
