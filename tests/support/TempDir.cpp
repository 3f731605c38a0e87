#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace kuzo::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kuzo-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    dir_ = pattern + "/";
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

void WriteFile(const std::string& path, const std::string& bytes) {
    WriteFile(path, Bytes(bytes.begin(), bytes.end()));
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::string& path) {
    Bytes bytes = ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

void MakeSparseFile(const std::string& path, std::int64_t size, const Bytes& head) {
    WriteFile(path, head);
    if (truncate(path.c_str(), size) != 0) {
        throw std::runtime_error("cannot size " + path);
    }
}

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

std::string CurrentDir() {
    return std::filesystem::current_path().string();
}

namespace {

void PutField(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

} // namespace

Bytes MakeObb(const ObbFields& f) {
    Bytes out;
    const auto nameLen =
        static_cast<std::uint32_t>(f.nameLenOverride >= 0 ? f.nameLenOverride : f.name.size());
    PutField(out, f.leading);
    PutField(out, f.entryCount);
    PutField(out, nameLen);
    out.insert(out.end(), f.name.begin(), f.name.end());
    PutField(out, static_cast<std::uint32_t>(f.headerLenOverride >= 0 ? f.headerLenOverride
                                                                      : 24 + f.name.size()));
    PutField(out, static_cast<std::uint32_t>(f.dataLenOverride >= 0 ? f.dataLenOverride
                                                                    : f.payload.size()));
    PutField(out, f.endMarker);
    out.insert(out.end(), f.payload.begin(), f.payload.end());
    out.insert(out.end(), f.trailing.begin(), f.trailing.end());
    return out;
}

Bytes ObbHolding(const Bytes& payload, const std::string& storedName) {
    ObbFields fields;
    fields.name = storedName;
    fields.payload = payload;
    return MakeObb(fields);
}

Bytes PatternBytes(std::size_t size, std::uint8_t seed) {
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = static_cast<std::uint8_t>(seed + i * 31 + (i >> 8));
    }
    return out;
}

Bytes WadBytes(std::size_t size) {
    Bytes out = PatternBytes(size);
    const Bytes signature{0x34, 0x12, 0x02, 0x02, 0x42, 0x02};
    std::copy_n(signature.begin(), std::min(size, signature.size()), out.begin());
    return out;
}

} // namespace kuzo::test
