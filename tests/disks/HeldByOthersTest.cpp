// What another user holds, met by kuzo-cli: a lock on the folder of a card that both use, which a
// run takes where the file system cannot move a file onto a free name in one step (fusefat,
// exfat-fuse), and a write lease on their file at an output's name. kuzo-cli waits for neither
// beyond a few seconds, a stop ends it at once, and the folder stays as it was. Needs root, to
// make the user and the disks.
#include "formats/Edition.h"
#include "tests/cli/CliProcess.h"
#include "tests/disks/Disk.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/OtherUser.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kuzo {
namespace {

using test::Disk;
using test::DiskKind;
using Names = std::vector<std::string>;

const std::string WadName = FullWadName;

// A process of the other user, started with the test and ended with it, in a process group of its
// own so that what it starts goes too.
class UserProcess {
public:
    UserProcess(const test::OtherUser& user, const std::vector<std::string>& command) {
        std::vector<std::string> args = {"setpriv", "--reuid=" + std::to_string(user.Uid()),
                                         "--regid=" + std::to_string(user.Gid()), "--init-groups",
                                         "--"};
        args.insert(args.end(), command.begin(), command.end());
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setpgid(0, 0);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::setpgid(pid_, pid_);
    }
    UserProcess(const UserProcess&) = delete;
    UserProcess& operator=(const UserProcess&) = delete;
    ~UserProcess() {
        ::kill(-pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }

private:
    pid_t pid_ = -1;
};

// Whether some process holds the folder's lock: the test's own try fails.
bool LockHeld(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (fd >= 0) {
        ::close(fd);
    }
    return held;
}

// Until the process waits for the folder's lock, in flock or asleep between two tries of it, as
// /proc/PID/syscall shows the call that it is in; false when it does not within half a minute.
bool WaitForTheLock(std::intptr_t pid) {
    for (int i = 0; i < 3000; ++i) {
        std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
        long number = -1;
        if (call >> number &&
            (number == SYS_flock || number == SYS_nanosleep || number == SYS_clock_nanosleep)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

struct LockRow {
    const char* name;
    DiskKind disk;
    int signal; // sent while kuzo-cli waits; 0: none
};

void PrintTo(const LockRow& row, std::ostream* os) {
    *os << row.name;
}

class FolderLockedByAnotherUser : public ::testing::TestWithParam<LockRow> {};

// The other user holds the folder's lock with `flock -o DIR sleep 60`. A stop ends the run at once
// with the signal's status; without one, the run stops after a few seconds and says why. Either
// way kuzo-cli has ended while the lock is still held, and nothing of it is left.
TEST_P(FolderLockedByAnotherUser, StopsTheRunWithoutWaitingForIt) {
    const LockRow& row = GetParam();
    Disk disk(row.disk, {.forEveryUser = true});
    KUZO_SKIP_UNLESS_MOUNTED_DISK(disk);
    test::OtherUser other;
    KUZO_SKIP_UNLESS_MADE(other);
    test::WriteFile(disk.Path("game.obb"), test::ObbHolding(test::WadBytes(3000)));
    const UserProcess holder(other, {"flock", "-o", disk.Dir(), "sleep", "60"});
    for (int i = 0; i < 1000 && !LockHeld(disk.Dir()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(LockHeld(disk.Dir()));

    test::RunningCli run({.args = {"extract", "game.obb"}, .workingDir = disk.Dir()});
    if (row.signal != 0) {
        ASSERT_TRUE(WaitForTheLock(run.Child()));
        run.Signal(row.signal);
    }
    const test::CliResult result = run.Finish();

    if (row.signal != 0) {
        EXPECT_EQ(result.status, 128 + row.signal) << result.err;
        EXPECT_NE(result.err.find("Interrupted: "), std::string::npos) << result.err;
    } else {
        EXPECT_EQ(result.status, 3) << result.out;
        EXPECT_NE(
            result.err.find("': another process has kept the folder '.' locked for 5 seconds"),
            std::string::npos)
            << result.err;
    }
    EXPECT_TRUE(LockHeld(disk.Dir()));
    EXPECT_EQ(test::Listing(disk.Dir()), Names{"game.obb"});
}

INSTANTIATE_TEST_SUITE_P(Disks, FolderLockedByAnotherUser,
                         ::testing::Values(LockRow{"FatAndCtrlC", DiskKind::Fat, SIGINT},
                                           LockRow{"FatAndSigterm", DiskKind::Fat, SIGTERM},
                                           LockRow{"FatWithoutAStop", DiskKind::Fat, 0},
                                           LockRow{"ExFatAndCtrlC", DiskKind::ExFat, SIGINT},
                                           LockRow{"ExFatAndSigterm", DiskKind::ExFat, SIGTERM},
                                           LockRow{"ExFatWithoutAStop", DiskKind::ExFat, 0}),
                         test::RowName());

// Whether the process still holds its write lease, or the kernel still waits for it to give the
// lease up: /proc/locks lists it as a write lease, or as one being broken. Once the lease-break
// time is over, the kernel makes it a read lease (an open for reading broke it) or none.
bool WriteLeaseNotTakenAway(pid_t pid) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, state, type;
        pid_t holder = -1;
        if (fields >> number >> kind >> state >> type >> holder && kind == "LEASE" &&
            holder == pid && (state == "BREAKING" || type == "WRITE")) {
            return true;
        }
    }
    return false;
}

// A process of the test that becomes the user, takes a write lease on the file and keeps it,
// unmoved by the notice that another process wants the file: the kernel then lets that one wait
// for the lease-break time before it takes the lease away.
class WriteLease {
public:
    WriteLease(const test::OtherUser& user, const std::string& path) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::signal(SIGIO, SIG_IGN);
            const gid_t group = user.Gid();
            char taken = 0;
            if (::setgroups(1, &group) == 0 && ::setresgid(group, group, group) == 0 &&
                ::setresuid(user.Uid(), user.Uid(), user.Uid()) == 0) {
                const int fd = ::open(path.c_str(), O_RDONLY);
                taken = fd >= 0 && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0 ? 1 : 0;
            }
            if (::write(ready[1], &taken, 1) != 1) {
                ::_exit(1);
            }
            for (;;) {
                ::pause();
            }
        }
        ::close(ready[1]);
        char taken = 0;
        taken_ = pid_ > 0 && ::read(ready[0], &taken, 1) == 1 && taken == 1;
        ::close(ready[0]);
    }
    WriteLease(const WriteLease&) = delete;
    WriteLease& operator=(const WriteLease&) = delete;
    ~WriteLease() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

    bool Taken() const { return taken_; }
    pid_t Holder() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool taken_ = false;
};

// In a group's folder on ext4, the other user's WAD carries that user's write lease. The user's
// `extract --overwrite` replaces it without waiting for the lease-break time: when it ends, the
// kernel has not yet taken the write lease away, which it does once that time is over.
TEST(WriteLeaseOfAnotherUser, AtTheOutputsNameIsNotWaitedFor) {
    Disk disk(DiskKind::Ext4, {.forEveryUser = true});
    KUZO_SKIP_UNLESS_MOUNTED_DISK(disk);
    test::OtherUser user;
    KUZO_SKIP_UNLESS_MADE(user);
    test::OtherUser other{{&user}};
    KUZO_SKIP_UNLESS_MADE(other);
    int breakTime = 0;
    std::ifstream("/proc/sys/fs/lease-break-time") >> breakTime;
    if (breakTime < 10) {
        GTEST_SKIP() << "the lease-break time is " << breakTime << " s (fs.lease-break-time)";
    }
    const std::string dir = disk.Path("shared/");
    ASSERT_EQ(::mkdir(dir.c_str(), 02775), 0);
    ASSERT_EQ(::chown(dir.c_str(), 0, user.Gid()), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 02775), 0);
    const test::Bytes wad = test::WadBytes(5000);
    test::WriteFile(dir + "x.obb", test::ObbHolding(wad, WadName));
    test::WriteFile(dir + WadName, std::string("the other user's"));
    other.Own(dir + WadName, 0644);
    const WriteLease lease(other, dir + WadName);
    ASSERT_TRUE(lease.Taken());

    const test::UserRun run =
        user.Run({test::CliProgramPath(), "extract", "--overwrite", "x.obb"}, dir);

    EXPECT_EQ(run.status, 0) << run.said;
    EXPECT_EQ(test::ReadFile(dir + WadName), wad);
    EXPECT_TRUE(WriteLeaseNotTakenAway(lease.Holder()));
}

} // namespace
} // namespace kuzo
