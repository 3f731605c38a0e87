// A user of this machine made for one test with useradd and removed after it, under a name that
// no other test process uses at the same time, and commands run as that user through setpriv:
// another user's files, folders shared with one, and what that user can do to the files Kuzo
// writes. Making users needs root; elsewhere the test is skipped with the reason.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace kuzo::test {

struct UserRun {
    int status = -1;  // the exit status, or 128 plus the number of the signal that ended it
    std::string said; // standard output and error together
};

class OtherUser {
public:
    // A user with a group of its own, and a member of the groups of `alsoIn` as well.
    explicit OtherUser(const std::vector<const OtherUser*>& alsoIn = {});
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;
    ~OtherUser();

    bool Made() const { return made_; }
    const std::string& Why() const { return why_; }
    const std::string& Name() const { return name_; }
    uid_t Uid() const { return uid_; }
    gid_t Gid() const { return gid_; }

    // Runs the program (found on PATH) as this user, with its groups, in the folder, with the
    // test's environment and umask.
    UserRun Run(const std::vector<std::string>& command, const std::string& folder = "/") const;
    // Whether this user may open the file for reading, or for appending.
    bool CanRead(const std::string& path) const;
    bool CanAppend(const std::string& path) const;
    // Gives the file or folder to this user, with the mode (set after the owner, which clears
    // set-uid and set-gid bits).
    void Own(const std::string& path, mode_t mode) const;

private:
    std::string name_;
    std::string why_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool made_ = false;
};

#define KUZO_SKIP_UNLESS_MADE(user)                                                                \
    if (!(user).Made()) {                                                                          \
        GTEST_SKIP() << (user).Why();                                                              \
    }

} // namespace kuzo::test
