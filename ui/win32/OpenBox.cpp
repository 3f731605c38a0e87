/*
 * Walks the calling thread's top-level windows, with a Search on the stack carrying the owner into
 * the callback and the match out of it.
 */
#include "ui/win32/OpenBox.h"

namespace kuzo::ui::win32 {

HWND OpenBoxOver(HWND owner) {
    struct Search {
        HWND owner;
        HWND found = nullptr;
    } search{owner};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND each, LPARAM data) -> BOOL {
            auto* search = reinterpret_cast<Search*>(data);
            if (each != search->owner && ::GetWindow(each, GW_OWNER) == search->owner &&
                ::IsWindowVisible(each)) {
                search->found = each;
                // FALSE ends the enumeration, so the first match stays in found.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace kuzo::ui::win32
