/*
 * Gives a test a disk of a chosen kind, mounted on a folder, and takes it down afterwards. The
 * constructor calls Make, which looks for the tools, makes and formats an image and leaves the
 * mounting to MountImage; the Faulty kind has no image and goes through StartFaultFs alone. A step
 * that fails leaves its reason in why_, and mounted_ stays false. The members daemon_, loop_,
 * fuseMount_ and answers_ record what is in use, and Remount and the destructor rely on them to
 * release things in the right order.
 */
#include "tests/disks/Disk.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kuzo::test {

namespace {

bool HasProgram(const std::string& name) {
    return !FindProgram(name).empty();
}

// Whether a file system other than the parent's is mounted at the folder, tried for ten seconds.
bool WaitForMount(const std::string& folder) {
    for (int i = 0; i < 1000; ++i) {
        struct stat inside {};
        struct stat parent {};
        // Until the mount is there, the folder and its parent lie on one file system and have the
        // same device number. A stat that fails counts as not mounted yet and is tried again.
        if (::stat(folder.c_str(), &inside) == 0 &&
            ::stat((folder + "/..").c_str(), &parent) == 0 && inside.st_dev != parent.st_dev) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void Unmount(const std::string& folder) {
    // The plain unmount is refused while something uses the disk; the lazy one then takes it out
    // of the tree at once and ends when the last use does. With nothing mounted both fail and
    // change nothing.
    if (::umount2(folder.c_str(), 0) != 0) {
        ::umount2(folder.c_str(), MNT_DETACH);
    }
}

// In a child that is about to run a FUSE driver, which must not hold the test's own streams.
void StreamsToNull() {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
}

struct Tool {
    const char* program;
    const char* package;
};

} // namespace

// Looks the program up in PATH, waits for its end and succeeds only on exit status 0. What it
// wrote to both output streams goes to said, on failure too, so that callers can quote it.
bool RunProgram(const std::vector<std::string>& command, std::string* said) {
    int pipe[2];
    // Both ends close by themselves at the exec; the copies that dup2 makes for the child's
    // streams stay open.
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe[1], STDOUT_FILENO);
        ::dup2(pipe[1], STDERR_FILENO);
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        std::vector<char*> argv;
        for (const std::string& arg : command) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        // Reached only if the exec failed. _Exit leaves out the exit handlers and buffered output
        // that the child copied from the test's process.
        std::_Exit(127);
    }
    ::close(pipe[1]);
    std::string words;
    char chunk[512];
    ssize_t got;
    // Read to the end before waiting: a child with more to say than the pipe holds would block,
    // and waitpid with it. The end comes only when no process has the write end open, which is why
    // the parent closes its own first.
    while ((got = ::read(pipe[0], chunk, sizeof chunk)) > 0) {
        words.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (said != nullptr) {
        *said = words;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string FindProgram(const std::string& name) {
    std::string path;
    // The name is passed as an argument, not pasted into the script, so the shell does not
    // interpret its characters.
    if (!RunProgram({"sh", "-c", "command -v \"$0\"", name}, &path)) {
        return "";
    }
    // With nothing but newlines, find_last_not_of gives npos, and npos + 1 is 0, so the whole text
    // goes.
    path.erase(path.find_last_not_of('\n') + 1);
    return path;
}

Disk::Disk(DiskKind kind, DiskOptions options) : kind_(kind), dir_(holder_.Path("disk/")) {
    ::mkdir(dir_.c_str(), 0755);
    if (::geteuid() != 0) {
        why_ = "mounting a disk of its own needs root";
        return;
    }
    mounted_ = Make(kind, options);
    // Make's own reason is more exact and is kept.
    if (!mounted_ && why_.empty()) {
        why_ = "the disk could not be mounted";
    }
}

bool Disk::Make(DiskKind kind, const DiskOptions& options) {
    std::vector<Tool> tools;
    switch (kind) {
    case DiskKind::Fat:
        tools = {{"mkfs.vfat", "dosfstools"}, {"fusefat", "fusefat"}};
        break;
    case DiskKind::ExFat:
        tools = {
            {"mkfs.exfat", "exfatprogs"}, {"mount.exfat-fuse", "exfat-fuse"}, {"losetup", "mount"}};
        break;
    case DiskKind::Ntfs:
        tools = {{"mkntfs", "ntfs-3g"}, {"ntfs-3g", "ntfs-3g"}};
        break;
    case DiskKind::Faulty:
        break;
    case DiskKind::Ext4:
    case DiskKind::FailingWrites:
        tools = {{"mkfs.ext4", "e2fsprogs"}, {"losetup", "mount"}};
        break;
    }
    // Checked before anything is made, so that a missing tool is reported by name and package.
    for (const Tool& tool : tools) {
        if (!HasProgram(tool.program)) {
            why_ = std::string(tool.program) + " is missing (Debian package " + tool.package + ")";
            return false;
        }
    }
    // Kept in a member because MountImage needs it again at each Remount.
    forEveryUser_ = options.forEveryUser;
    if (forEveryUser_) {
        ::chmod(holder_.Dir().c_str(), 0755);
    }
    std::string said;
    // Takes said by reference, and so quotes the program that ran last.
    const auto failed = [&](const std::string& what) {
        why_ = what + ": " + said;
        return false;
    };
    image_ = holder_.Path("disk.img");
    if (options.inMemory) {
        // One MiB more than the image: an image of 67108864 bytes gets a folder of 68157440.
        memory_ = std::make_unique<MountedFolder>(options.bytes + (1 << 20));
        if (!memory_->Mounted()) {
            why_ = memory_->Why();
            return false;
        }
        image_ = memory_->Path("disk.img");
    }
    if (kind == DiskKind::Faulty) {
        const std::string backing = holder_.Path("backing/");
        ::mkdir(backing.c_str(), 0755);
        return StartFaultFs(backing, dir_, options.faultOptions);
    }
    // The layers are ext4, a loop device, disk.img and the kuzo-faultfs mount that holds it. A
    // write refused at the bottom thus reaches ext4 as an error of its device.
    if (kind == DiskKind::FailingWrites) {
        const std::string backing = holder_.Path("backing/");
        fuseMount_ = holder_.Path("faulty/");
        ::mkdir(backing.c_str(), 0755);
        ::mkdir(fuseMount_.c_str(), 0755);
        int answers[2];
        if (::pipe2(answers, O_CLOEXEC) != 0) {
            why_ = "cannot make a pipe for kuzo-faultfs's answers";
            return false;
        }
        answers_ = answers[0];
        const bool started =
            StartFaultFs(backing, fuseMount_,
                         {"--fail-writes=disk.img", "--answer-to=" + std::to_string(answers[1])});
        ::close(answers[1]);
        // The parent's write end is closed by now, so the daemon's end shows as the end of the
        // pipe.
        if (!started) {
            return false;
        }
        image_ = fuseMount_ + "disk.img";
    }
    {
        const int fd = ::open(image_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // The length is set without writing data, so the image starts out as a hole that reads as
        // zeros.
        const bool sized = fd >= 0 && ::ftruncate(fd, options.bytes) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        if (!sized) {
            why_ = "cannot make the disk's image";
            return false;
        }
    }
    switch (kind) {
    case DiskKind::Fat:
        if (!RunProgram({"mkfs.vfat", "-F", "32", image_}, &said)) {
            return failed("mkfs.vfat failed");
        }
        // The same folder as the disk's, which the destructor checks so as not to unmount it
        // twice.
        fuseMount_ = dir_;
        return MountImage();
    case DiskKind::ExFat: {
        std::vector<std::string> make = {"mkfs.exfat"};
        if (!options.cluster.empty()) {
            make.insert(make.end(), {"-c", options.cluster});
        }
        make.push_back(image_);
        if (!RunProgram(make, &said)) {
            return failed("mkfs.exfat failed");
        }
        if (!RunProgram({"losetup", "--find", "--show", image_}, &loop_)) {
            return failed("losetup failed");
        }
        // losetup prints the device with a newline, as in "/dev/loop0\n", and the mount needs the
        // bare name.
        loop_.erase(loop_.find_last_not_of(" \n") + 1);
        return MountImage();
    }
    case DiskKind::Ntfs:
        if (!RunProgram({"mkntfs", "-F", "-q", "-f", image_}, &said)) {
            return failed("mkntfs failed");
        }
        return MountImage();
    case DiskKind::Ext4:
    case DiskKind::FailingWrites: {
        if (!RunProgram({"losetup", "--find", "--show", image_}, &loop_)) {
            return failed("losetup failed");
        }
        loop_.erase(loop_.find_last_not_of(" \n") + 1);
        std::vector<std::string> make = {"mkfs.ext4", "-q", "-F"};
        // Without a journal, a write that fails leaves the disk as it was before.
        if (kind == DiskKind::FailingWrites) {
            make.insert(make.end(), {"-O", "^has_journal"});
        }
        // A negative value leaves the share of blocks kept for root at the default of mkfs.ext4; 0
        // keeps none.
        if (options.reservedPercent >= 0) {
            make.insert(make.end(), {"-m", std::to_string(options.reservedPercent)});
        }
        make.push_back(loop_);
        if (!RunProgram(make, &said)) {
            return failed("mkfs.ext4 failed");
        }
        return MountImage();
    }
    case DiskKind::Faulty:
        break;
    }
    return false;
}

// Leaves the driver running as a child whose id is in daemon_. If the exec fails, this shows only
// as a mount that does not appear in time.
bool Disk::StartFaultFs(const std::string& backing, const std::string& mountPoint,
                        std::vector<std::string> options) {
    daemon_ = ::fork();
    if (daemon_ == 0) {
        StreamsToNull();
        // The end of the answers' pipe that it writes, across the exec.
        for (const std::string& option : options) {
            // The prefix has 12 characters, so "--answer-to=7" yields descriptor 7, which has the
            // same number in the child. Clearing its flags keeps it open for the driver.
            if (option.starts_with("--answer-to=")) {
                ::fcntl(std::stoi(option.substr(12)), F_SETFD, 0);
            }
        }
        std::vector<std::string> args = {KUZO_FAULTFS_PATH, backing, mountPoint};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    if (!WaitForMount(mountPoint)) {
        why_ = "kuzo-faultfs did not mount (is /dev/fuse there?)";
        return false;
    }
    return true;
}

// Uses only what Make left in the members, so that Remount can mount the same image again with its
// files.
bool Disk::MountImage() {
    std::string said;
    // For the FUSE drivers that take options after the image's name.
    const std::vector<std::string> forEveryUser =
        forEveryUser_ ? std::vector<std::string>{"-o", "allow_other"} : std::vector<std::string>{};
    switch (kind_) {
    case DiskKind::Fat:
        // With -f fusefat stays in the foreground, so this child is the driver itself and can be
        // waited for after an unmount.
        daemon_ = ::fork();
        if (daemon_ == 0) {
            StreamsToNull();
            ::execlp("fusefat", "fusefat", "-f", "-o", forEveryUser_ ? "rw+,allow_other" : "rw+",
                     image_.c_str(), dir_.c_str(), nullptr);
            std::_Exit(127);
        }
        if (!WaitForMount(dir_)) {
            why_ = "fusefat did not mount the disk";
            return false;
        }
        return true;
    case DiskKind::ExFat:
        // A driver that was just unmounted may hold its device for a moment.
        for (int i = 0; i < 50; ++i) {
            std::vector<std::string> mount = {"mount.exfat-fuse", loop_, dir_};
            mount.insert(mount.end(), forEveryUser.begin(), forEveryUser.end());
            if (RunProgram(mount, &said)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        why_ = "mount.exfat-fuse failed: " + said;
        return false;
    case DiskKind::Ntfs: {
        std::vector<std::string> mount = {"ntfs-3g", image_, dir_};
        mount.insert(mount.end(), forEveryUser.begin(), forEveryUser.end());
        if (!RunProgram(mount, &said)) {
            why_ = "ntfs-3g failed: " + said;
            return false;
        }
        return true;
    }
    case DiskKind::Ext4:
    case DiskKind::FailingWrites:
        // With errors=continue ext4 carries on after a failed write and does not turn read-only.
        if (!RunProgram({"mount", "-o", "errors=continue", loop_, dir_}, &said)) {
            why_ = "mount failed: " + said;
            return false;
        }
        return true;
    case DiskKind::Faulty:
        break;
    }
    return false;
}

void Disk::FailWrites(bool fail) {
    // The check on daemon_ matters: kill with -1 would signal every process that the caller may
    // signal.
    if (kind_ != DiskKind::FailingWrites || daemon_ <= 0) {
        return;
    }
    ::kill(daemon_, fail ? SIGUSR1 : SIGUSR2);
    // The signal is taken in when the daemon next runs, which on a busy machine may be after
    // kuzo-cli's first writes: the answer says that it has been. A daemon that is gone answers
    // with the end of the pipe.
    char answer = 0;
    // Repeats only when a signal interrupts the read. Each call takes its one answer, since one
    // left in the pipe would pass for the reply to the next signal.
    while (::read(answers_, &answer, 1) < 0 && errno == EINTR) {
    }
}

// Unmounts the disk and mounts it again, which shows what really reached it. The new fault options
// matter to the Faulty kind alone. For FailingWrites the daemon is left running, because it
// carries the image beneath the disk.
void Disk::Remount(const std::vector<std::string>& faultOptions) {
    Unmount(dir_);
    // A driver that runs in the foreground has written everything once it has ended.
    if (daemon_ > 0 && kind_ != DiskKind::FailingWrites) {
        int status = 0;
        ::waitpid(daemon_, &status, 0);
        // The process has been waited for; the destructor must not wait for that id again.
        daemon_ = -1;
    }
    mounted_ = kind_ == DiskKind::Faulty
                   ? StartFaultFs(holder_.Path("backing/"), dir_, faultOptions)
                   : MountImage();
}

Disk::~Disk() {
    if (answers_ >= 0) {
        ::close(answers_);
    }
    // The disk first, then what it lies on.
    Unmount(dir_);
    // A FUSE driver may hold its device for a moment after the unmount.
    for (int i = 0; !loop_.empty() && i < 50 && !RunProgram({"losetup", "-d", loop_}); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // For FailingWrites this mount holds the image, so it can go only after the loop device has
    // let go of it.
    if (!fuseMount_.empty() && fuseMount_ != dir_) {
        Unmount(fuseMount_);
    }
    // The driver ends once its mount is gone, so waiting any earlier would block.
    if (daemon_ > 0) {
        int status = 0;
        ::waitpid(daemon_, &status, 0);
    }
}

} // namespace kuzo::test
