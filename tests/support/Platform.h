// What tests need of the system beyond ordinary files, made the way the platform makes it: folders,
// links, FIFOs, its devices, the current directory, and the words of its failures. What the
// platform cannot give a test at all is named by Lacking, so that the test is skipped with the
// reason instead of failing or passing without having run.
#pragma once

#include <cstdint>
#include <string>

namespace kuzo::test {

// Each maker throws when the system refuses, which fails the test that asked.
void MakeFolder(const std::string& path);
void MakeHardLink(const std::string& existing, const std::string& link);
void MakeSymbolicLink(const std::string& target, const std::string& link);
void MakeFifo(const std::string& path);
void ResizeFile(const std::string& path, std::int64_t size);
void RemoveFile(const std::string& path);
void RemoveFolder(const std::string& path);
bool ChangeDir(const std::string& path);
// Whether a regular file itself stands at the path, not a link to one.
bool IsRegularFile(const std::string& path);

// The device that reads as empty and takes every write: /dev/null, NUL.
extern const char NullDevice[];
// A device whose every write fails for want of space (/dev/full).
extern const char FullDevice[];

enum class Capability {
    SymbolicLinks,       // links that a test may create
    Fifos,               // named pipes at a path
    FullDevice,          // a device that is always full
    RemovableCurrentDir, // a current directory that can be removed while it is current
    Terminals,           // a pseudo-terminal as a program's standard input or output
    FileSizeLimits,      // a limit on the size of the files that a process writes
};

// Why the platform cannot give a test the capability; empty when it can.
std::string Lacking(Capability capability);

#define KUZO_SKIP_WITHOUT(capability)                                                              \
    if (const std::string why = ::kuzo::test::Lacking(::kuzo::test::Capability::capability);       \
        !why.empty()) {                                                                            \
        GTEST_SKIP() << why;                                                                       \
    }

// The number and the words with which the system reports a failure that tests provoke.
struct SystemError {
    std::int32_t number;
    std::string text;
};
// A file or folder that is missing.
extern const SystemError MissingFile;
// A folder where a file is opened for writing.
extern const SystemError FolderInTheWay;
// A device or disk without space for the write.
extern const SystemError NoSpace;
// A name longer than the folder takes.
extern const SystemError NameTooLong;

} // namespace kuzo::test
