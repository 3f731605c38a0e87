// Whose reparse points the walk follows on Windows, and how it names their owners: the parts of the
// walk that a test can try with security identifiers of its own making, since no other account
// can make a link for a test under Wine.
#pragma once

#include <string>

namespace kuzo {

// Whether a junction or a symbolic link that `owner` owns may be followed: the user's own (the
// process token's user), the Administrators' or SYSTEM's, and those of the owner of the folder
// that holds it (`folderOwner`, which may be null where that folder's owner cannot be read).
// Each argument is a SID (PSID); a null owner is nobody's to trust.
bool TrustedLinkOwner(void* owner, void* user, void* folderOwner);

// The account's name as the system knows it ("DESKTOP-1\mallory"), else the SID in its text form.
std::string AccountName(void* sid);

} // namespace kuzo
