// The options that Qt 6 reads from a program's arguments, so that kuzo hands them to Qt and reads
// neither an option nor its value as a FILE.
#pragma once

#include "ui/ProgramArguments.h"

#include <span>

namespace kuzo::ui {

std::span<const ToolkitOption> QtOptions();

} // namespace kuzo::ui
