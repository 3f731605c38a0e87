// What a box answers when it is closed without a button (Esc, its close button, the window closing
// over it) or when nobody may be asked any more: the answer that changes least.
#pragma once

#include "core/Host.h"

namespace kuzo::ui {

// Cancel for Yes/No/Cancel, No for Yes/No, OK for a notice.
Answer EscapeAnswer(Buttons buttons);

} // namespace kuzo::ui
