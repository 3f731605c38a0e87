#include "tests/faults/JudgedConversion.h"

#include "convert/BatchFiles.h"
#include "formats/Edition.h"
#include "tests/support/Ended.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kuzo::test {

namespace {

std::string LastLine(const std::string& text) {
    const std::size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) {
        return "";
    }
    const std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start + 1));
}

const Bytes* Find(const std::map<std::string, Bytes>& files, const std::string& name) {
    const auto found = files.find(name);
    return found == files.end() ? nullptr : &found->second;
}

// Reads the file piece by piece and tells which of the two candidates it holds, so that a judge
// of thousands of folders never copies tens of megabytes into memory of its own.
void Compare(const std::string& path, const Bytes* old, const Bytes* fresh, HeldFile& file) {
    file.old = old != nullptr && old->size() == static_cast<std::size_t>(file.size);
    file.fresh = fresh != nullptr && fresh->size() == static_cast<std::size_t>(file.size);
    const int fd = file.old || file.fresh ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) {
        file.old = file.fresh = false;
        return;
    }
    constexpr std::size_t Piece = 1 << 20;
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(Piece);
    std::size_t done = 0;
    while (file.old || file.fresh) {
        const ssize_t got = ::read(fd, buffer.get(), Piece);
        if (got <= 0) {
            // The file ended where its length said, or could not be read.
            file.old = file.old && got == 0 && done == old->size();
            file.fresh = file.fresh && got == 0 && done == fresh->size();
            break;
        }
        const auto count = static_cast<std::size_t>(got);
        file.old = file.old && done + count <= old->size() &&
                   std::memcmp(buffer.get(), old->data() + done, count) == 0;
        file.fresh = file.fresh && done + count <= fresh->size() &&
                     std::memcmp(buffer.get(), fresh->data() + done, count) == 0;
        done += count;
    }
    ::close(fd);
}

std::string Octal(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode);
    return text;
}

// What open(2) with 0666 gives a new file of this process, and of kuzo-cli, which it starts.
unsigned NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::string Summary(const std::vector<std::string>& broken, std::size_t runs) {
    std::string said =
        std::to_string(broken.size()) + " of " + std::to_string(runs) + " runs broke a rule:";
    for (const std::string& verdict : broken) {
        said += "\n" + verdict;
    }
    return said;
}

JudgedConversion::JudgedConversion(const ConversionRow& row, Moves moves, std::size_t wadBytes)
    : moves_(moves) {
    const Bytes wad = test::WadBytes(wadBytes);
    const std::string source = row.build ? FullWadName : "game.obb";
    if (row.build) {
        old_[source] = wad;
        new_[FullEditionObbName()] = ObbHolding(wad);
    } else {
        old_[source] = ObbHolding(wad);
        const std::string name = FullWadName;
        new_[name] = wad;
        const std::string unpack = UnpackScript(name);
        const std::string pack = PackScript(name);
        new_[name + ".unpack.bat"] = Bytes(unpack.begin(), unpack.end());
        new_[name + ".pack.bat"] = Bytes(pack.begin(), pack.end());
    }
    source_ = source;
    modes_[source] = 0644;
    // The group and others get no more on an output than on its source.
    const unsigned limit = (modes_[source] & 077) | 0700;
    // Old outputs with permission bits of their own, which a failure must leave as they were and
    // which the new files take on.
    unsigned mode = 0640;
    for (const auto& [name, bytes] : new_) {
        finalModes_[name] = NewFileMode() & limit;
        if (row.overEarlier) {
            const std::string text = "old " + name + "\n";
            old_[name] = Bytes(text.begin(), text.end());
            modes_[name] = mode;
            finalModes_[name] = mode & limit;
            mode += 040;
        }
    }
    args_ = {row.build ? "build" : "extract", source};
    rerunArgs_ = {args_[0], "--overwrite", source};
    if (row.overEarlier) {
        args_ = rerunArgs_;
    }
}

FolderState JudgedConversion::Read(const std::string& folder) const {
    // A FUSE driver keeps a file that is removed while open under a name of its own until it is
    // closed, which it hears of a moment after the process that held it has ended.
    std::vector<std::string> names = Listing(folder);
    for (int i = 0; i < 1000 && std::any_of(names.begin(), names.end(),
                                            [](const std::string& name) {
                                                return name.starts_with(".fuse_hidden");
                                            });
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        names = Listing(folder);
    }
    FolderState held;
    for (const std::string& name : names) {
        struct stat info {};
        if (::lstat((folder + name).c_str(), &info) != 0) {
            continue;
        }
        // Anything but a regular file shows as its kind, and holds nothing.
        HeldFile& file = held[name];
        file.size = info.st_size;
        file.mode = info.st_mode;
        if (S_ISREG(info.st_mode)) {
            file.mode = info.st_mode & 07777;
            Compare(folder + name, Find(old_, name), Find(new_, name), file);
        }
    }
    return held;
}

void JudgedConversion::Prepare(const std::string& folder, const FolderState& held) const {
    for (const auto& [name, file] : held) {
        if (!file.old) {
            ::unlink((folder + name).c_str());
        }
    }
    for (const auto& [name, bytes] : old_) {
        if (const auto there = held.find(name); there == held.end() || !there->second.old) {
            WriteFile(folder + name, bytes);
        }
        // Where the file system keeps permission bits; FAT and exFAT show the same for all.
        ::chmod((folder + name).c_str(), modes_.at(name));
    }
}

std::string JudgedConversion::NewFileProblem(const std::string& name, const HeldFile& file,
                                             const FolderState& before, bool ownerAlone) const {
    if (!file.fresh) {
        return name + " lacks its new bytes";
    }
    // A file system without permission bits shows the same for every file, whatever was set. A
    // right that could not be set, which the run reported, leaves the file to its owner alone.
    const bool modesKept = before.at(source_).mode == modes_.at(source_);
    const unsigned final = finalModes_.at(name);
    if (modesKept && file.mode != final && !(ownerAlone && (file.mode & 077) == 0)) {
        return name + " has its new bytes with mode " + Octal(file.mode) + ", not " +
               Octal(finalModes_.at(name));
    }
    return "";
}

std::string JudgedConversion::Describe(const FolderState& held) {
    std::string said;
    for (const auto& [name, file] : held) {
        const std::string what = file.fresh ? "new"
                                 : file.old ? "old"
                                            : std::to_string(file.size) + " bytes";
        said += (said.empty() ? "" : ", ") + name + ": " + what;
    }
    return "{" + said + "}";
}

std::string JudgedConversion::OthersAsBefore(const FolderState& held,
                                             const FolderState& before) const {
    for (const auto& [name, file] : held) {
        if (!new_.contains(name) && !IsKuzoHidden(name) && !before.contains(name)) {
            return "a name that was not there: " + name;
        }
    }
    for (const auto& [name, file] : before) {
        if (new_.contains(name)) {
            continue;
        }
        const auto now = held.find(name);
        if (now == held.end() || now->second != file) {
            return name + " changed";
        }
    }
    return "";
}

std::string JudgedConversion::Judge(const std::string& folder, const CliResult& run,
                                    bool interrupted, const FolderState& before,
                                    const std::string& reason, FolderState& held) const {
    held = Read(folder);
    const std::string status = "exit " + std::to_string(run.status);
    // "End" says that every output is on the disk with its new bytes.
    // kuzo-cli says on standard error, beside the log, that a step after the naming failed; or,
    // where the file system only renames, that the folder's sync failed once every output had
    // taken its name, the last one over its old file, which nothing kept.
    const bool lateFailure =
        (run.status == 0 && run.err.find("kuzo-cli: ") != std::string::npos) ||
        (moves_ == Moves::RenameOnly && run.status == 3 &&
         run.err.find("; the outputs have taken their names") != std::string::npos);
    const auto completed = [&](bool hiddenAllowed) -> std::string {
        for (const auto& [name, bytes] : new_) {
            const auto there = held.find(name);
            if (there == held.end()) {
                return name + " lacks its new bytes";
            }
            if (std::string problem = NewFileProblem(name, there->second, before, lateFailure);
                !problem.empty()) {
                return problem;
            }
        }
        for (const auto& [name, file] : held) {
            if (IsKuzoHidden(name) && !hiddenAllowed) {
                return "a hidden file is left";
            }
        }
        return OthersAsBefore(held, before);
    };
    if (!interrupted && !(lateFailure && completed(true).empty())) {
        std::string problem;
        if (run.status == 0) {
            problem = completed(false);
        } else if (run.status >= 128) {
            problem = "ended by signal " + std::to_string(run.status - 128);
        } else if (held != before) {
            problem = "the folder changed";
        } else if (run.err.find(reason) == std::string::npos &&
                   run.out.find(reason) == std::string::npos) {
            problem = "the reason '" + reason + "' is not reported: " + LastLine(run.err);
        }
        return problem.empty() ? "" : status + ": " + problem + " " + Describe(held);
    }
    // Unless "End" was said, a folder that is exactly as it was needs no rerun to settle it: that
    // rerun is a clean run.
    const bool saidEnd = run.out.ends_with("End\n");
    if (run.status != 0 && !saidEnd && held == before) {
        return "";
    }
    // Cut short: hidden files may hold anything, every other name its old file as it was or its
    // new one, never no file. Once the run said "End", every output holds its new file: the power
    // may have taken only the removal of what it replaced.
    std::string problem =
        run.status == 0 || saidEnd ? completed(true) : OthersAsBefore(held, before);
    for (const auto& [name, bytes] : new_) {
        const auto there = held.find(name);
        if (there == held.end() ? before.contains(name)
                                : !there->second.fresh && !there->second.old) {
            problem = name + " holds neither its old nor its new file";
        } else if (there != held.end() && there->second.old && !there->second.fresh &&
                   there->second != before.at(name)) {
            problem = name + " holds its old bytes with mode " + Octal(there->second.mode) +
                      ", not " + Octal(before.at(name).mode);
        } else if (there != held.end() && there->second.fresh) {
            if (std::string wrong = NewFileProblem(name, there->second, before, lateFailure);
                !wrong.empty()) {
                problem = wrong;
            }
        }
    }
    const std::string cutShort =
        status + (interrupted ? ", cut short " : ", a late failure ") + Describe(held);
    if (!problem.empty()) {
        return cutShort + ": " + problem;
    }
    const CliResult rerun = RunCli({.args = rerunArgs_, .workingDir = folder});
    held = Read(folder);
    if (rerun.status != 0 || !Ended(rerun.out)) {
        return cutShort + "; the rerun: exit " + std::to_string(rerun.status) + ", " +
               LastLine(rerun.err) + " " + Describe(held);
    }
    problem = completed(false);
    return problem.empty() ? "" : cutShort + "; after the rerun: " + problem + " " + Describe(held);
}

} // namespace kuzo::test
