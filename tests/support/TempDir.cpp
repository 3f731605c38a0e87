/*
 * Carries text to and from the byte-vector file functions unchanged, so zero bytes and line ends
 * survive.
 */
#include "tests/support/TempDir.h"

namespace kuzo::test {

void WriteFile(const std::string& path, const std::string& bytes) {
    WriteFile(path, Bytes(bytes.begin(), bytes.end()));
}

std::string ReadText(const std::string& path) {
    Bytes bytes = ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace kuzo::test
