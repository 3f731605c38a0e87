// Real files for tests: a fresh folder per test, removed with everything in it afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kuzo::test {

class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    // The folder with a trailing separator, as SourceDir holds it.
    const std::string& Dir() const { return dir_; }
    std::string Path(const std::string& name) const { return dir_ + name; }

private:
    std::string dir_;
};

using Bytes = std::vector<std::uint8_t>;

void WriteFile(const std::string& path, const Bytes& bytes);
void WriteFile(const std::string& path, const std::string& bytes);
Bytes ReadFile(const std::string& path);
std::string ReadText(const std::string& path);
// A file of the given length whose bytes are all holes: costs no disk.
void MakeSparseFile(const std::string& path, std::int64_t size, const Bytes& head = {});
bool Exists(const std::string& path);
std::string CurrentDir();

// The bytes of an obb with the given fields; nothing is checked, so hostile headers can be made.
struct ObbFields {
    std::uint32_t leading = 1;
    std::uint32_t entryCount = 1;
    std::string name = "DATA_ANDROID.WAD";
    std::int64_t nameLenOverride = -1;   // -1: the name's length
    std::int64_t headerLenOverride = -1; // -1: 24 + the name's length
    std::int64_t dataLenOverride = -1;   // -1: the payload's length
    std::uint32_t endMarker = 0xFFFFFFFF;
    Bytes payload;
    Bytes trailing; // bytes after the payload
};
Bytes MakeObb(const ObbFields& fields);
// A sound obb that holds the payload under the stored name, as the build writes it.
Bytes ObbHolding(const Bytes& payload, const std::string& storedName = "DATA_ANDROID.WAD");
// A WAD-like payload: the signature, then a counting pattern, `size` bytes in all.
Bytes WadBytes(std::size_t size);
// A counting pattern without the signature.
Bytes PatternBytes(std::size_t size, std::uint8_t seed = 7);

} // namespace kuzo::test
