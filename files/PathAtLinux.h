// A path as the *at calls of Linux take it: a folder descriptor and a rest short enough for the
// system. A path longer than PATH_MAX (a working folder many levels deep) still names its file,
// as it does for cp, which works relative to such a folder.
#pragma once

#include <string>

namespace kuzo {

class PathAt {
public:
    // Never throws: a folder on the way that cannot be opened leaves Error() set, with which the
    // call that uses the path would have failed.
    explicit PathAt(const std::string& path);
    PathAt(const PathAt&) = delete;
    PathAt& operator=(const PathAt&) = delete;
    ~PathAt();

    // AT_FDCWD for a path that the system takes as it is.
    int Folder() const { return folder_; }
    const char* Rest() const { return rest_.c_str(); }
    // 0, or the errno of the folder on the way that could not be opened.
    int Error() const { return error_; }

private:
    int folder_;
    std::string rest_;
    int error_ = 0;
};

} // namespace kuzo
