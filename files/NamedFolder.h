// A folder that the user named for the outputs (kuzo-cli's -C DIR), walked and opened once, at
// the first conversion that needs it, and kept from then on: every conversion that shares it
// writes into that one folder, whatever its name leads to by then, so that nobody who swaps the
// folder for a link between two files of one run can send the second elsewhere.
#pragma once

#include "core/Failure.h"
#include "files/Folder.h"

#include <optional>
#include <string>

namespace kuzo {

class NamedFolder {
public:
    explicit NamedFolder(std::string path) : path_(std::move(path)) {}
    NamedFolder(const NamedFolder&) = delete;
    NamedFolder& operator=(const NamedFolder&) = delete;

    // The folder as the user named it.
    const std::string& Path() const { return path_; }
    // The folder, walked and opened at the first call. A Failure names it and says why it cannot
    // be opened, or names the link that the walk refused; the same Failure at every later call.
    Folder& Opened();

private:
    std::string path_;
    Folder folder_;
    std::optional<Failure> failure_;
};

} // namespace kuzo
