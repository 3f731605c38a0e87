// The four conversions that the fault tests disturb (an extraction and a build, each into a folder
// that holds only its source and over the outputs of an earlier run), each run by kuzo-cli in a
// folder of its own, and the rules by which that folder is judged afterwards:
//
// - a run that ends with "End" leaves every output with its new bytes and nothing hidden;
// - a run that fails leaves the folder exactly as it was (names, bytes, permission bits) and
//   reports the system's reason;
// - a run that is cut short (killed, or the power cut) leaves every name with its old or its new
//   file whole, and every output with its new bytes if it had said "End" (a power cut may still
//   keep the hidden copies of the files that they replaced, whose removal had not reached the
//   disk); a clean run afterwards settles the folder: it ends with "End" and leaves nothing
//   hidden.
//
// Where the file system keeps permission bits, an old file keeps its own, and an output with its
// new bytes has its final ones: those of the file that it replaced, or a new file's, no more open
// than the source.
//
// Two cases end with every output new, may keep a hidden file past the run and leave it to the
// next one to settle, which the rerun then must: a run that says "End" but reports on standard
// error that a step after the naming failed (a kept old file that could not be removed); and, on
// a file system that can neither swap two names nor give a file a second name (FAT, exFAT), a run
// that fails to sync the folder after its last output replaced its old file in one rename, which
// nothing can undo. No name that held a file before a run is ever left without one.
#pragma once

#include "tests/cli/CliProcess.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kuzo::test {

// A file of the folder as the rules see it: whether it holds the bytes that its name held before
// the conversion, or those of the output of that name.
struct HeldFile {
    std::int64_t size = 0;
    unsigned mode = 0; // the permission bits of a regular file, else the whole st_mode
    bool old = false;
    bool fresh = false;

    bool operator==(const HeldFile&) const = default;
};

// What a folder holds: every name, hidden ones too, with its file.
using FolderState = std::map<std::string, HeldFile>;

struct ConversionRow {
    const char* name;
    bool build;       // the obb from a WAD, else the WAD from an obb
    bool overEarlier; // the outputs of an earlier run stand under the outputs' names
};

inline constexpr ConversionRow Extraction{"Extraction", false, false};
inline constexpr ConversionRow ExtractionOverEarlier{"ExtractionOverEarlier", false, true};
inline constexpr ConversionRow Build{"Build", true, false};
inline constexpr ConversionRow BuildOverEarlier{"BuildOverEarlier", true, true};

// The verdicts of the runs that broke a rule, for a test's failure: how many of how many, then one
// a line.
std::string Summary(const std::vector<std::string>& broken, std::size_t runs);

class JudgedConversion {
public:
    // A WAD of three copy chunks, the last one short.
    static constexpr std::size_t WadBytes = 21'000'000;

    // moves: whether the file system can swap two names or give a file a second name. wadBytes:
    // the WAD's size, smaller on a disk whose driver writes slowly.
    enum class Moves { SwapOrLink, RenameOnly };
    explicit JudgedConversion(const ConversionRow& row, Moves moves = Moves::SwapOrLink,
                              std::size_t wadBytes = WadBytes);

    // Each file compared with what it must or may hold, without keeping its bytes.
    FolderState Read(const std::string& folder) const;

    // Makes the folder hold what it holds before the conversion; `held` is what it holds now, of
    // which what already matches stays (the big source).
    void Prepare(const std::string& folder, const FolderState& held) const;
    const std::vector<std::string>& Args() const { return args_; }

    // Judges the folder after a run: `before` is what it held before, `interrupted` says that the
    // run was killed or the power was cut (a clean run then follows), `reason` gives the words of
    // the fault that a failure must report. Empty when every rule holds, else what the folder
    // held; `held` is what it holds in the end.
    std::string Judge(const std::string& folder, const CliResult& run, bool interrupted,
                      const FolderState& before, const std::string& reason,
                      FolderState& held) const;

private:
    // Each name and what it holds, for a verdict: "new", "old", or its length.
    static std::string Describe(const FolderState& held);
    // Every name that is neither an output nor hidden holds what it held before.
    std::string OthersAsBefore(const FolderState& held, const FolderState& before) const;

    // What is wrong with an output that must have its new bytes and its final permission bits
    // (no bits where the file system keeps none, FAT and exFAT, which `before` shows; the
    // owner's alone where `ownerAlone`, a right that could not be set); empty when nothing is.
    std::string NewFileProblem(const std::string& name, const HeldFile& file,
                               const FolderState& before, bool ownerAlone) const;

    std::map<std::string, Bytes> old_; // every file before the conversion, as Prepare makes it
    std::map<std::string, unsigned> modes_;
    std::map<std::string, Bytes> new_;           // every output's bytes after the conversion
    std::map<std::string, unsigned> finalModes_; // the permission bits of each new output
    std::string source_;

    Moves moves_;
    std::vector<std::string> args_;
    std::vector<std::string> rerunArgs_; // replaces what stands under the outputs' names
};

} // namespace kuzo::test
