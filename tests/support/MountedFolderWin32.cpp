#include "tests/support/MountedFolder.h"

namespace kuzo::test {

// Windows mounts no small file system for a test; a virtual disk would need administrator rights
// and a driver that Wine does not have.
MountedFolder::MountedFolder(std::int64_t, std::int64_t) : mountPoint_(holder_.Path("mnt\\")) {
    why_ = "Windows cannot mount a small file system of its own for a test";
}

MountedFolder::~MountedFolder() = default;

std::int64_t MountedFolder::FreeBytes() const {
    return -1;
}

// Never mounted, so there is nothing to mount again.
void MountedFolder::MakeReadOnly() {}

} // namespace kuzo::test
