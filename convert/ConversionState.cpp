/*
 * Splits a chosen path where its file name starts, so that SourceDir followed by SourceTitle gives
 * SourcePath again: "a/b.obb" becomes "a/" and "b.obb".
 */
#include "convert/ConversionState.h"

#include "core/Paths.h"

namespace kuzo {

void ConversionState::SelectSource(ConvMode mode, const std::string& path) {
    const std::size_t titleStart = FileNameStart(path);
    SourcePath[mode] = path;
    SourceTitle[mode] = path.substr(titleStart);
    SourceDir[mode] = path.substr(0, titleStart);
}

void ConversionState::NameOutputDir(const std::string& path) {
    OutputDir = path.empty() ? nullptr : std::make_shared<NamedFolder>(path);
}

} // namespace kuzo
