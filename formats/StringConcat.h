// A string builder that grows its buffer in whole blocks of lngAllocSize characters, and only when
// an Add does not fit; an Add that fits writes in place.
#pragma once

#include <cstdint>
#include <string>

namespace kuzo {

class StringConcat {
public:
    std::int32_t lngAllocated = 0; // characters in the buffer
    std::int32_t lngUsed = 0;      // characters that hold the built string
    std::int32_t lngAllocSize = 1000;

    // Throws a Failure when a count would overflow its 32 bits.
    void Add(const std::string& strAddString);
    std::string GetStr() const;

private:
    std::string strBuffer;
};

} // namespace kuzo
