#include "convert/ConversionEnd.h"

#include "files/FileSystem.h"

namespace kuzo {

void RestoreStartDir(const ConversionState& state) noexcept {
    ReturnToDirectory(state.StartDir);
}

void CommonEnd(ConversionState& state, Host& host, const std::string& finalLine) {
    host.LogLine(finalLine);
    state.CloseFiles();
    RestoreStartDir(state);
    host.SetBusy(false);
}

} // namespace kuzo
