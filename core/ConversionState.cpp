#include "core/ConversionState.h"

namespace kuzo {

void ConversionState::SelectSource(ConvMode mode, const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t titleStart = slash == std::string::npos ? 0 : slash + 1;
    SourcePath[mode] = path;
    SourceTitle[mode] = path.substr(titleStart);
    SourceDir[mode] = path.substr(0, titleStart);
}

} // namespace kuzo
