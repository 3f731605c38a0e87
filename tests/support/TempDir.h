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

} // namespace kuzo::test
