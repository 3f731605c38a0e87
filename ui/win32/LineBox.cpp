/*
 * Fills a Box from a message and shows it, leaving wrapWidth at 0 so that a long line may use the
 * work area's width; the returned id is dropped, as OK is the only answer.
 */
#include "ui/win32/LineBox.h"

#include "KuzoSettings.h"
#include "core/WideNames.h"
#include "ui/win32/Box.h"
#include "ui/win32/DisplayText.h"

namespace kuzo::ui::win32 {

void ShowLineBox(HWND owner, const Message& message, UINT dpi) {
    Box box;
    box.title =
        message.title.empty() ? BytesToWide(settings::AppTitle) : DisplayLine(message.title);
    box.text = DisplayMessage(message.text);
    box.buttons = {{IDOK, L"OK"}};
    box.defaultButton = IDOK;
    box.escapeButton = IDOK;
    box.textTakesTheFocus = true;
    ShowBox(owner, box, dpi);
}

} // namespace kuzo::ui::win32
