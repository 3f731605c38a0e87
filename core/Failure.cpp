/*
 * Turns an errno value into a thrown Failure worded by strerror.
 */
#include "core/Failure.h"

#include <cstring>

namespace kuzo {

void ThrowSystemFailure(int error, const std::string& what) {
    throw Failure::OfSystemCall(error, what, std::strerror(error));
}

} // namespace kuzo
