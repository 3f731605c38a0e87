// The one walk of every path that comes from outside: a source named on the command line, chosen
// in the dialog or dropped onto the window, and the outputs' folder that kuzo-cli's -C names. It
// goes component by component, as systemd's chase() does with CHASE_SAFE, opening each without
// following it (O_NOFOLLOW; on Windows the reparse point itself), so that what is judged is what
// is walked. A link, at any component and at any depth of a chain, is followed only when the
// user, the system (root; on Windows the Administrators or SYSTEM) or the owner of the folder that
// holds it owns it: anyone else's could lead to any file of the user's, which a build would copy
// into an obb that its maker can read, or into which an extraction would write. Such a link is
// refused, with a line that names it and its owner. The walk hands back what it opened, never a
// path to open again.
#pragma once

#include "files/FileSlot.h"
#include "files/FileSystem.h"

#include <cstdint>
#include <string>

namespace kuzo {

// What the walk must open at the path's end.
enum class WalkEnd {
    Folder, // a folder, to list and to work in
    File,   // whatever stands there, opened for reading without waiting: a FIFO's open does not
            // wait for a writer, and a device is not made to act
};

struct Walked {
    NativeFile opened = NoNativeFile; // the end; none when the walk stopped on the way
    bool refused = false;             // it stopped at a link that it may not follow
    // The path as the walk found it, each link that it followed replaced by where it leads.
    std::string found;
    // Why it stopped: the system's number and words; for a refused link RefusedLinkNumber and the
    // line that names the link and its owner.
    std::int32_t error = 0;
    std::string why;
};

// Walks the path from the folder `from`, whose path for messages is fromShown (empty, or ending
// with its separator); NoNativeFile is the current folder, and an absolute path starts at its
// root. Messages name the path as it was given, joined to fromShown, and a link by the path under
// which the walk met it. Never throws for what it finds on the way.
Walked WalkPath(NativeFile from, const std::string& fromShown, const std::string& path,
                WalkEnd end);

// The line of a refused link: "'out' is another user's link (mallory), not a folder", or "…, not
// a file" where the walk wanted a file.
std::string RefusedLinkLine(const std::string& link, const std::string& owner, WalkEnd wanted);

// The number that a refused link's failure carries: what opening it without following it gives.
extern const std::int32_t RefusedLinkNumber;

} // namespace kuzo
