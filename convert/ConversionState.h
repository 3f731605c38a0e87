// The state that the conversions share: the last source chosen for each mode, the start directory
// and the files of a running conversion, its source and its outputs. A front end owns one for its
// lifetime.
#pragma once

#include "files/ConversionOutputs.h"
#include "files/FileSlot.h"
#include "files/Folder.h"
#include "files/NamedFolder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kuzo {

// The index of the clicked conversion button, and of the per-mode entries of the selection: only
// ever through these names.
enum ConvMode : int { ObbToWadMode = 0, WadToObbMode = 1 };
inline constexpr std::size_t ConvModeCount = 2;

// The bytes that the copy moves per chunk, with a progress line after each chunk but the last.
inline constexpr std::uint32_t CopyChunkSize = 10'000'000;

struct ConversionState {
    std::string StartDir;
    // Indexed by ConvMode. SourceDir ends with the path separator.
    std::array<std::string, ConvModeCount> SourceDir;
    std::array<std::string, ConvModeCount> SourceTitle;
    std::array<std::string, ConvModeCount> SourcePath;
    // The folder that the outputs go to when the user named one (kuzo-cli's -C), walked and opened
    // at its first use; none for the source's own folder. The conversions of one run of kuzo-cli
    // share it, and so write into the one folder that it opened.
    std::shared_ptr<NamedFolder> OutputDir;
    // What names a build's obb, when the user gave it: Android's version code of the game, for the
    // "___" of the name, and the package id of the game that reads the obb, for its edition's own.
    std::optional<std::uint32_t> VersionCode;
    std::string PackageId;
    // Whether each output is read back from the disk and compared with its source before the
    // outputs take their names: a second read of every byte, which finds a disk that gives back
    // other bytes than it took.
    bool ReadBackOutputs = false;

    // The source's folder, opened once for the conversion: the source is opened in it, and the
    // outputs that go next to the source go to it, whatever its path names meanwhile.
    Folder SourceFolder;
    FileSlot Source;          // handle 1: the file that the running conversion reads
    ConversionOutputs Output; // handle 2: what it writes, the WAD and its scripts or the obb

    // Tests lower it to cross chunk boundaries with small files.
    std::uint32_t ChunkSize = CopyChunkSize;

    // Stores a chosen file as the selection of a mode, as the open-file dialog hands it over.
    void SelectSource(ConvMode mode, const std::string& path);
    // Names the folder of the outputs, a folder of its own to this state; an empty path names the
    // source's own folder.
    void NameOutputDir(const std::string& path);
    // Every end of a conversion, whatever its way: the source closed, the unfinished outputs
    // discarded. Closing closed files does nothing.
    void CloseFiles() noexcept {
        Source.Close();
        SourceFolder.Close();
        Output.Discard();
    }
};

} // namespace kuzo
