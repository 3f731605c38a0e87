// A power cut at each file system call of a conversion, on the kernel's own file systems: ext4, xfs
// and btrfs, as a desktop's disk has them. Each case runs on a disk of its own, made afresh
// (LoopImage): kuzo-cli is killed as it makes the Nth call of a kind (TracedCalls), the disk's
// image is copied at once as it stands, which is what a power cut at that moment leaves on the
// disk, and the copy is mounted as a disk is after a power cut (its journal or log replayed),
// judged by the rules of JudgedConversion (every output old or new, whole, with its rights; each
// one new where the run said "End") and converted again, which must end with "End" and leave
// nothing hidden.
//
// Why the image is read as it stands: the loop device writes what it is given into the image file,
// which lies in a tmpfs, so the file's pages are the device's only storage. They hold every write
// that the kernel issued to the disk and none of the file system's own dirty pages that it had
// not yet written back: what a power cut leaves on a disk that keeps what it acknowledged. (A loop
// device in direct-io mode would write to the same pages; an image on a real disk would hold the
// same bytes in its page cache, and its own flushes would only slow the test.) The copy must be
// of one moment, though: the kernel goes on writing back by itself (a journal's commit every few
// seconds), so LoopImage takes it again until the device's counts of finished and pending writes
// show that none reached it while it was read. What the kernel writes after the kill and before
// the copy, or a sync that another process makes meanwhile, is what a cut a moment later would
// leave: the killed process can add nothing to it.
//
// `make test` cuts at a sample of the calls, chosen by their place in the run: every
// SampleEvery-th, the last, and each call that names a file, syncs or sets rights together with
// the calls on either side of it. KUZO_EVERY_POWER_CUT=1 (`make test-power-cuts`) cuts at every
// call, with as many workers as the machine has cores.
#include "tests/disks/Disk.h"
#include "tests/faults/JudgedConversion.h"
#include "tests/faults/LoopImage.h"
#include "tests/faults/SideBySide.h"
#include "tests/faults/TracedCalls.h"
#include "tests/support/Expectations.h"
#include "tests/support/MountedFolder.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kuzo {
namespace {

using test::JudgedConversion;
using test::KernelFileSystem;
using test::LoopImage;
using test::TracedCall;

constexpr std::size_t SampleEvery = 10;
// The calls at which the disk's state changes most: names, syncs and rights.
const std::set<std::string> Moments = {"fsync",  "fdatasync", "renameat2", "renameat",
                                       "linkat", "unlinkat",  "fchmod",    "fchown"};

bool EveryCut() {
    const char* every = std::getenv("KUZO_EVERY_POWER_CUT");
    return every != nullptr && std::string(every) == "1";
}

std::vector<TracedCall> Sample(const std::vector<TracedCall>& calls) {
    std::vector<TracedCall> sample;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        bool kept = i % SampleEvery == 0 || i + 1 == calls.size();
        for (std::size_t near = i == 0 ? 0 : i - 1; near <= i + 1 && near < calls.size(); ++near) {
            kept = kept || Moments.contains(calls[near].call);
        }
        if (kept) {
            sample.push_back(calls[i]);
        }
    }
    return sample;
}

// Where a worker makes its disks: a tmpfs of its own, so that an image costs no writes to the
// machine's disk and holds what its loop device was given.
class Place {
public:
    Place() : memory_(1 << 30) {}
    bool Ready() const { return memory_.Mounted(); }
    const std::string& Why() const { return memory_.Why(); }
    std::string Image(const std::string& name) const { return memory_.Path(name); }
    std::string MountPoint() const { return memory_.Path("disk/"); }
    // A folder below the top, where ext4 keeps lost+found.
    std::string Folder() const { return memory_.Path("disk/w/"); }

private:
    test::MountedFolder memory_;
};

// The folder's files on the disk, as if they had long been there.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

struct CutRow {
    const char* name;
    test::ConversionRow conversion;
    KernelFileSystem disk;
};

void PrintTo(const CutRow& row, std::ostream* os) {
    *os << row.name;
}

// The power cut at one call on a fresh disk; empty when every rule holds, else what broke.
std::string CutAt(const CutRow& row, const JudgedConversion& conversion, const Place& place,
                  const std::string& strace, const TracedCall& at,
                  const test::FolderState& before) {
    const std::string copy = place.Image("cut.img");
    test::CliResult run;
    {
        const auto disk = LoopImage::Make(row.disk, place.Image("disk.img"), place.MountPoint());
        if (!disk->Mounted()) {
            return "no disk: " + disk->Why();
        }
        ::mkdir(place.Folder().c_str(), 0755);
        conversion.Prepare(place.Folder(), {});
        SyncFolder(place.Folder());
        run = test::RunCli({.args = conversion.Args(),
                            .workingDir = place.Folder(),
                            .under = test::FaultAt(strace, at, "signal=SIGKILL")});
        if (!disk->CopyAsItStands(copy)) {
            return disk->Why();
        }
    }
    ::unlink(place.Image("disk.img").c_str());
    std::string verdict;
    {
        const auto after = LoopImage::Mount(row.disk, copy, place.MountPoint());
        if (!after->Mounted()) {
            verdict = "the disk does not mount after the cut: " + after->Why();
        } else {
            test::FolderState held;
            verdict = conversion.Judge(place.Folder(), run, true, before, "", held);
        }
    }
    ::unlink(copy.c_str());
    return verdict;
}

class LoopPowerCut : public ::testing::TestWithParam<CutRow> {};

TEST_P(LoopPowerCut, AtEachCallLeavesEveryNameWholeWithItsRights) {
    const CutRow& row = GetParam();
    if (const std::string missing = LoopImage::Missing(row.disk); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    const std::string strace = test::FindProgram("strace");
    if (strace.empty()) {
        GTEST_SKIP() << "strace is missing (Debian package strace)";
    }
    const unsigned workers = EveryCut() ? std::max(1u, std::thread::hardware_concurrency()) : 4;
    std::vector<std::unique_ptr<Place>> places;
    for (unsigned worker = 0; worker < workers; ++worker) {
        places.push_back(std::make_unique<Place>());
        if (!places.back()->Ready()) {
            GTEST_SKIP() << places.back()->Why();
        }
    }
    const JudgedConversion conversion(row.conversion);

    // The clean run, on a disk of its own, traced with the stack of each call.
    test::FolderState before;
    std::vector<TracedCall> calls;
    {
        const Place& place = *places[0];
        const auto disk = LoopImage::Make(row.disk, place.Image("disk.img"), place.MountPoint());
        if (!disk->Mounted()) {
            GTEST_SKIP() << "this machine cannot make the disk: " << disk->Why();
        }
        ASSERT_EQ(::mkdir(place.Folder().c_str(), 0755), 0);
        conversion.Prepare(place.Folder(), {});
        before = conversion.Read(place.Folder());
        const test::TempDir traces;
        const test::CliResult clean =
            test::RunCli({.args = conversion.Args(),
                          .workingDir = place.Folder(),
                          .under = test::TraceWithStacks(strace, traces.Path("clean"))});
        test::FolderState held;
        ASSERT_EQ(conversion.Judge(place.Folder(), clean, false, before, "", held), "")
            << clean.err;
        calls = test::CallsOfMain(test::ReadText(traces.Path("clean")));
        ASSERT_FALSE(calls.empty())
            << "no call with main on its stack: is kuzo-cli built with symbols?";
    }
    ::unlink(places[0]->Image("disk.img").c_str());
    const std::vector<TracedCall> cases = EveryCut() ? calls : Sample(calls);

    const std::vector<std::string> broken = test::RunSideBySide<std::unique_ptr<Place>>(
        places, cases.size(), [&](const std::unique_ptr<Place>& place, std::size_t i) {
            const TracedCall& at = cases[i];
            const std::string verdict = CutAt(row, conversion, *place, strace, at, before);
            return verdict.empty()
                       ? verdict
                       : at.call + " #" + std::to_string(at.n) + " (" + at.line + "): " + verdict;
        });
    RecordProperty("cases", static_cast<int>(cases.size()));
    RecordProperty("calls", static_cast<int>(calls.size()));
    EXPECT_TRUE(broken.empty()) << test::Summary(broken, cases.size());
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, LoopPowerCut,
    ::testing::Values(
        CutRow{"ExtractionOnExt4", test::Extraction, KernelFileSystem::Ext4},
        CutRow{"ExtractionOverEarlierOnExt4", test::ExtractionOverEarlier, KernelFileSystem::Ext4},
        CutRow{"BuildOnExt4", test::Build, KernelFileSystem::Ext4},
        CutRow{"BuildOverEarlierOnExt4", test::BuildOverEarlier, KernelFileSystem::Ext4},
        CutRow{"ExtractionOnXfs", test::Extraction, KernelFileSystem::Xfs},
        CutRow{"ExtractionOverEarlierOnXfs", test::ExtractionOverEarlier, KernelFileSystem::Xfs},
        CutRow{"BuildOnXfs", test::Build, KernelFileSystem::Xfs},
        CutRow{"BuildOverEarlierOnXfs", test::BuildOverEarlier, KernelFileSystem::Xfs},
        CutRow{"ExtractionOnBtrfs", test::Extraction, KernelFileSystem::Btrfs},
        CutRow{"ExtractionOverEarlierOnBtrfs", test::ExtractionOverEarlier,
               KernelFileSystem::Btrfs},
        CutRow{"BuildOnBtrfs", test::Build, KernelFileSystem::Btrfs},
        CutRow{"BuildOverEarlierOnBtrfs", test::BuildOverEarlier, KernelFileSystem::Btrfs}),
    test::RowName());

} // namespace
} // namespace kuzo
