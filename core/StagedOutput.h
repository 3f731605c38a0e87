// An output written aside: a new file in the destination's folder that takes the output's name only
// once it is complete and closed without error. Until then whatever stands under that name stays
// untouched, byte for byte, and a discarded output leaves nothing behind.
#pragma once

#include "core/FileSlot.h"

#include <cstdint>
#include <string>

namespace kuzo {

class StagedOutput {
public:
    StagedOutput() = default;
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;
    ~StagedOutput() { Discard(); }

    // Starts a new file that will take the name of `target`. `bytes` is what will be written: a
    // file system with less free space fails at once, before anything is written.
    void Begin(const std::string& target, std::uint64_t bytes);
    // Where the bytes are written between Begin and Commit.
    FileSlot& File() { return file_; }
    bool IsOpen() const { return begun_; }
    // The name that the output takes, or that it would have taken; kept after a Discard.
    const std::string& Target() const { return target_; }

    // Gives the complete file the target's name. With replace, whatever stands there is replaced
    // (a regular file's permission bits, owner and group pass to the new file; a link or any other
    // node is replaced itself, never written through). Without, the name is taken only while it is
    // free: false means that something took it meanwhile, and the output stays ready for another
    // Commit or a Discard.
    bool Commit(bool replace);
    // Removes the unfinished file. Discarding nothing does nothing.
    void Discard() noexcept;

private:
    void GiveHiddenName();

    FileSlot file_;
    std::string target_;
    std::string hidden_; // a temporary name in the target's folder, once the file has one
    bool unnamed_ = false;
    bool begun_ = false;
};

} // namespace kuzo
