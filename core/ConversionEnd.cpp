#include "core/ConversionEnd.h"

#include "core/Failure.h"

#include <cerrno>
#include <unistd.h>

namespace kuzo {

void RestoreStartDir(const ConversionState& state) {
    if (::chdir(state.StartDir.c_str()) != 0) {
        const int error = errno;
        ThrowSystemFailure(error, "cannot return to the start directory '" + state.StartDir + "'");
    }
}

void CommonEnd(ConversionState& state, Host& host, const std::string& finalLine) {
    host.LogLine(finalLine);
    state.source.Close();
    state.output.Close();
    RestoreStartDir(state);
    host.SetBusy(false);
}

} // namespace kuzo
