/*
 * Keeps the buffer padded with spaces up to lngAllocated; Add writes over the padding and GetStr
 * cuts it off.
 */
#include "formats/StringConcat.h"

#include "core/Failure.h"

#include <cerrno>
#include <limits>

namespace kuzo {

void StringConcat::Add(const std::string& strAddString) {
    if (strAddString.empty()) {
        return;
    }
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    const auto len = static_cast<std::int64_t>(strAddString.size());
    // With blocks of 1000, 990 used and 1000 allocated, adding 30 falls short by 20, and 20 / 1000
    // + 1 is one block.
    if (lngUsed + len > lngAllocated) {
        // Whole blocks, and one more than the quotient of the shortfall.
        const std::int64_t grow =
            std::int64_t{lngAllocSize} * ((lngUsed + len - lngAllocated) / lngAllocSize + 1);
        // Tested before anything changes, so a throw leaves the built text and the counts as they
        // were.
        if (lngAllocated + grow > limit) {
            throw Failure(EOVERFLOW, "the name builder would grow past " + std::to_string(limit) +
                                         " characters");
        }
        strBuffer.append(static_cast<std::size_t>(grow), ' ');
        lngAllocated += static_cast<std::int32_t>(grow);
    }
    strBuffer.replace(static_cast<std::size_t>(lngUsed), strAddString.size(), strAddString);
    lngUsed += static_cast<std::int32_t>(len);
}

std::string StringConcat::GetStr() const {
    return strBuffer.substr(0, static_cast<std::size_t>(lngUsed));
}

} // namespace kuzo
