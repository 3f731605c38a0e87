#include "ui/win32/frmKuzo.h"

#include "KuzoSettings.h"
#include "core/WideNames.h"
#include "ui/WindowLayout.h"
#include "ui/win32/CaptionLayout.h"
#include "ui/win32/DisplayText.h"
#include "ui/win32/Dpi.h"
#include "ui/win32/DrawnWidth.h"
#include "ui/win32/FileDialog.h"
#include "ui/win32/LineBox.h"
#include "ui/win32/MessageBox.h"
#include "ui/win32/OpenBox.h"
#include "ui/win32/OpenLink.h"
#include "ui/win32/Resources.h"

#include <algorithm>
#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

namespace kuzo::ui::win32 {

namespace {

constexpr wchar_t WindowClass[] = L"KuzoMainWindow";
// The private message that runs the oldest posted task.
constexpr UINT WM_KUZO_TASK = WM_APP + 1;
// Not in the headers for Windows 7, which never sends it.
constexpr UINT WM_DPICHANGED_MESSAGE = 0x02E0;

// A fixed single border, the system menu, minimize and close; no maximize.
constexpr DWORD WindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

std::string ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return WideToBytes(path.substr(0, path.find_last_of(L"\\/")));
}

// The manifest asks for the common controls 6, whose buttons and list boxes exist once comctl32
// is loaded and has registered them.
void LoadCommonControls() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES;
    ::InitCommonControlsEx(&controls);
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC windowProc) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpszClassName = WindowClass;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(IDI_KUZO));
    windowClass.lpfnWndProc = windowProc;
    // The class is the same for every window of the process: registered by the first.
    ::RegisterClassExW(&windowClass);
}

bool IsEscape(UINT message, WPARAM key) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return key == VK_ESCAPE;
    case WM_CHAR:
        return key == 27;
    default:
        return false;
    }
}

// Takes Esc from whoever has it: its key down closes the window, and the rest of the key goes, so
// that no control sees it.
bool TakeEscape(HWND window, UINT message, WPARAM key) {
    if (!IsEscape(message, key)) {
        return false;
    }
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        ::SendMessageW(window, WM_CLOSE, 0, 0);
    }
    return true;
}

// Each control's own procedure comes after this one, so that an Esc sent straight to a control,
// past the message loop, still goes to the window first.
LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR) {
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(control, &ControlProc, 0);
    } else if (TakeEscape(::GetParent(control), message, wParam)) {
        return 0;
    }
    return ::DefSubclassProc(control, message, wParam, lParam);
}

HWND MakeControl(HWND parent, const wchar_t* windowClass, const wchar_t* caption, DWORD style,
                 DWORD exStyle, ControlId id) {
    const HWND control = ::CreateWindowExW(
        exStyle, windowClass, caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 0, 0,
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    ::SetWindowSubclass(control, &ControlProc, 0, 0);
    return control;
}

// A push button that is never the window's default: Enter does not press it, Space does.
HWND MakeButton(HWND parent, const wchar_t* caption, ControlId id) {
    return MakeControl(parent, L"BUTTON", caption, BS_PUSHBUTTON, 0, id);
}

void SetIcons(HWND window, HINSTANCE instance) {
    for (const auto& [which, metric] :
         {std::pair{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}}) {
        const int size = ::GetSystemMetrics(metric);
        const auto icon = static_cast<HICON>(
            ::LoadImageW(instance, MAKEINTRESOURCEW(IDI_KUZO), IMAGE_ICON, size, size, LR_SHARED));
        ::SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
    }
}

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

frmKuzo::frmKuzo(HINSTANCE instance)
    : presenter_(
          [this](const OpenFileDialog& settings) { return ShowWin32FileDialog(hwnd_, settings); }),
      openLink_(win32::OpenLink),
      behaviour_(std::make_unique<WindowBehaviour>(*this, ProgramFolder())) {
    LoadCommonControls();
    RegisterWindowClass(instance, &WindowProc);
    const std::wstring title = BytesToWide(settings::AppTitle);
    // The window procedure takes this object from the creation's parameter and sets hwnd_.
    ::CreateWindowExW(0, WindowClass, title.c_str(), WindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
    if (hwnd_ == nullptr) {
        return;
    }
    SetIcons(hwnd_, instance);

    // Created in the tab order: obb->WAD, WAD->obb, About, the log.
    cmdSelectFile[ObbToWadMode] = MakeButton(hwnd_, L"&obb->WAD...", IdObbToWad);
    cmdSelectFile[WadToObbMode] = MakeButton(hwnd_, L"&WAD->obb...", IdWadToObb);
    cmdHelp = MakeButton(hwnd_, L"&About", IdHelp);
    // Screen readers name a list by the label that stands before it; this one is never shown, so
    // that the window looks as it did. The list's own text names it where a reader asks it.
    ::CreateWindowExW(0, L"STATIC", L"Log", WS_CHILD | SS_LEFT, 0, 0, 0, 0, hwnd_,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdLogLabel)), instance, nullptr);
    // One selectable line at a time, in the order added, a vertical scroll bar when the lines do
    // not fit and one across when a line is wider than the list (SetLogExtent). The list keeps its
    // height instead of shrinking to whole lines.
    lstLog = MakeControl(hwnd_, L"LISTBOX", L"Log",
                         LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_BORDER,
                         WS_EX_CLIENTEDGE, IdLog);
    ::DragAcceptFiles(hwnd_, TRUE);

    LayOut(WindowDpi(hwnd_));
    // Centred on the work area of the screen that it opens on.
    RECT window{};
    ::GetWindowRect(hwnd_, &window);
    const RECT area = WorkArea();
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    ::SetWindowPos(hwnd_, nullptr, area.left + (area.right - area.left - width) / 2,
                   area.top + (area.bottom - area.top - height) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

frmKuzo::~frmKuzo() {
    behaviour_.reset();
    if (hwnd_ != nullptr) {
        ::DestroyWindow(hwnd_);
    }
    if (font_ != nullptr) {
        ::DeleteObject(font_);
    }
}

void frmKuzo::LayOut(UINT dpi) {
    const HFONT font = MessageFont(dpi);
    for (HWND control :
         {cmdSelectFile[ObbToWadMode], cmdSelectFile[WadToObbMode], cmdHelp, lstLog}) {
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    if (font_ != nullptr) {
        ::DeleteObject(font_);
    }
    font_ = font;
    dpi_ = dpi;
    std::array<std::wstring, 3> captions;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        captions[i] = WindowText(Buttons()[i]);
    }
    // The frame as the system draws it at this moment, whatever dpi its title bar follows.
    RECT outer{};
    RECT client{};
    ::GetWindowRect(hwnd_, &outer);
    ::GetClientRect(hwnd_, &client);
    const SIZE frame{(outer.right - outer.left) - client.right,
                     (outer.bottom - outer.top) - client.bottom};
    const RECT area = WorkArea();
    const LayoutSize room{(area.right - area.left) - frame.cx, (area.bottom - area.top) - frame.cy};
    const WindowLayout layout = LayOutWindow(CaptionRoom(captions, font_, dpi),
                                             static_cast<int>(dpi), MeasureFont(font_, dpi), room);
    const auto place = [](HWND control, const LayoutRect& at) {
        ::SetWindowPos(control, nullptr, at.left, at.top, at.width, at.height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    };
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        place(Buttons()[i], layout.buttons[i]);
    }
    place(lstLog, layout.log);
    // A window that grew past the work area's edge comes back within it.
    const int width = layout.client.width + frame.cx;
    const int height = layout.client.height + frame.cy;
    const int left = std::max(area.left, std::min(outer.left, area.right - width));
    const int top = std::max(area.top, std::min(outer.top, area.bottom - height));
    ::SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // The lines' widths in the new font: drawn only for those whose advance could make them the
    // widest, the widest advances first.
    std::vector<std::pair<int, std::wstring>> advances;
    for (const std::string& line : lines_) {
        std::wstring shown = DisplayLine(line);
        const int advance = AdvanceWidth(font_, shown);
        advances.emplace_back(advance, std::move(shown));
    }
    std::sort(advances.begin(), advances.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    int widest = 0;
    for (const auto& [advance, shown] : advances) {
        if (advance <= widest) {
            break;
        }
        widest = std::max(widest, DrawnWidth(font_, shown));
    }
    SetLogExtent(widest);
}

RECT frmKuzo::WorkArea() const {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
}

void frmKuzo::Form_Load() {
    behaviour_->Load();
}

void frmKuzo::Show(int showCommand) {
    ::ShowWindow(hwnd_, showCommand);
    ::UpdateWindow(hwnd_);
    ::SetFocus(cmdSelectFile[ObbToWadMode]);
}

void frmKuzo::OpenFiles(const std::vector<std::string>& paths) {
    behaviour_->OpenFiles(paths, FilesFrom::Arguments);
}

bool frmKuzo::PreTranslateMessage(MSG& msg) {
    if (hwnd_ == nullptr || (msg.hwnd != hwnd_ && !::IsChild(hwnd_, msg.hwnd))) {
        return false;
    }
    // Before the dialog manager, which would take Esc for a Cancel button.
    if (TakeEscape(hwnd_, msg.message, msg.wParam)) {
        return true;
    }
    // Before the dialog manager too, which sends Enter to the window's default button, and no
    // button is the default.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
        if (msg.hwnd == lstLog) {
            behaviour_->DoubleClickLine(SelectedLine());
            return true;
        }
        for (HWND button : Buttons()) {
            if (msg.hwnd == button) {
                ::SendMessageW(button, BM_CLICK, 0, 0);
                return true;
            }
        }
    }
    return ::IsDialogMessageW(hwnd_, &msg) != FALSE;
}

void frmKuzo::SetCaption(const std::string& text) {
    ::SetWindowTextW(hwnd_, DisplayLine(text).c_str());
}

void frmKuzo::AddLogLine(const std::string& text) {
    if (runningTasks_ > 0) {
        HoldLogPainting();
    }
    lines_.push_back(text);
    const std::wstring shown = DisplayLine(text);
    // Added at the end without scrolling: the lines in view stay the same.
    ::SendMessageW(lstLog, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    // Only a line whose advance is wider than the widest drawn one may be wider where it is drawn.
    if (AdvanceWidth(font_, shown) > widestLine_) {
        SetLogExtent(std::max(widestLine_, DrawnWidth(font_, shown)));
    }
}

void frmKuzo::ClearLogLines() {
    ::SendMessageW(lstLog, LB_RESETCONTENT, 0, 0);
    lines_.clear();
    SetLogExtent(0);
}

bool frmKuzo::LogShowsLastLine() {
    const LRESULT count = ::SendMessageW(lstLog, LB_GETCOUNT, 0, 0);
    if (count <= 0 || scrollPending_) {
        return true;
    }
    // The place of a line out of view lies above or below the list's client area.
    RECT last{};
    ::SendMessageW(lstLog, LB_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&last));
    RECT client{};
    ::GetClientRect(lstLog, &client);
    return last.top >= 0 && last.bottom <= client.bottom;
}

void frmKuzo::ShowLastLogLine() {
    if (logPaintingHeld_) {
        scrollPending_ = true;
    } else {
        ScrollToLastLine();
    }
}

void frmKuzo::ScrollToLastLine() {
    // The list scrolls the line as far up as its range lets it: the last line comes to the bottom.
    const LRESULT count = ::SendMessageW(lstLog, LB_GETCOUNT, 0, 0);
    if (count > 0) {
        ::SendMessageW(lstLog, LB_SETTOPINDEX, count - 1, 0);
    }
}

void frmKuzo::HoldLogPainting() {
    if (!logPaintingHeld_) {
        logPaintingHeld_ = true;
        ::SendMessageW(lstLog, WM_SETREDRAW, FALSE, 0);
    }
}

void frmKuzo::PaintLog() {
    if (!logPaintingHeld_) {
        return;
    }
    logPaintingHeld_ = false;
    if (scrollPending_) {
        scrollPending_ = false;
        ScrollToLastLine();
    }
    ::SendMessageW(lstLog, WM_SETREDRAW, TRUE, 0);
    // Painted now, not when the window's queue next empties: while a conversion logs faster than
    // the window takes its lines, as it does under Wine, the queue never empties, WM_PAINT never
    // comes, and each scroll moves lines that were never painted.
    ::InvalidateRect(lstLog, nullptr, TRUE);
    ::UpdateWindow(lstLog);
}

std::string frmKuzo::SelectedLine() const {
    const LRESULT selected = ::SendMessageW(lstLog, LB_GETCURSEL, 0, 0);
    const bool any = selected >= 0 && static_cast<std::size_t>(selected) < lines_.size();
    return any ? lines_[static_cast<std::size_t>(selected)] : std::string();
}

void frmKuzo::SetLogExtent(int widestLine) {
    widestLine_ = widestLine;
    // The list shows its scroll bar across only while the range is wider than the list; a line is
    // drawn a pixel in from each side.
    const int range = widestLine > 0 ? widestLine + Scaled(2, static_cast<int>(dpi_)) : 0;
    ::SendMessageW(lstLog, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(range), 0);
}

Answer frmKuzo::ShowBox(const Message& message) {
    // The log behind the box shows the lines that came before it.
    PaintLog();
    openBox_ = message.buttons;
    const Answer answer = ShowMessageBox(hwnd_, message, dpi_);
    openBox_.reset();
    return answer;
}

void frmKuzo::ShowLineBox(const Message& message) {
    PaintLog();
    openBox_ = message.buttons;
    win32::ShowLineBox(hwnd_, message, dpi_);
    openBox_.reset();
}

void frmKuzo::CloseOpenBox() {
    const HWND box = OpenBoxOver(hwnd_);
    if (box == nullptr) {
        return;
    }
    // A message box answers as its Esc would; the open-file dialog is cancelled.
    const int id = openBox_ ? ButtonIdOf(EscapeAnswer(*openBox_)) : IDCANCEL;
    if (const HWND button = ::GetDlgItem(box, id)) {
        ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(button));
    }
}

void frmKuzo::SetBusyPointer(bool busy) {
    busy_ = busy;
    // The pointer changes at once when it is over the window, not only when it next moves.
    POINT at{};
    ::GetCursorPos(&at);
    const HWND under = ::WindowFromPoint(at);
    if (under == hwnd_ || ::IsChild(hwnd_, under)) {
        ::SetCursor(::LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
    }
}

void frmKuzo::EnableCommands(bool enabled) {
    const HWND focus = ::GetFocus();
    if (!enabled) {
        // A disabled button cannot keep the focus; the log, which may still be scrolled, takes it.
        focusBeforeDisable_ = nullptr;
        for (HWND button : Buttons()) {
            if (button == focus) {
                focusBeforeDisable_ = button;
                ::SetFocus(lstLog);
            }
        }
    }
    for (HWND button : Buttons()) {
        ::EnableWindow(button, enabled);
    }
    // Nothing can be dropped during a conversion, and the pointer shows it.
    ::DragAcceptFiles(hwnd_, enabled);
    if (enabled && focusBeforeDisable_ != nullptr) {
        if (focus == lstLog || focus == nullptr) {
            ::SetFocus(focusBeforeDisable_);
        }
        focusBeforeDisable_ = nullptr;
    }
}

std::optional<std::string> frmKuzo::ShowOpenDialog(const OpenFileDialog& settings) {
    PaintLog();
    return presenter_(settings);
}

void frmKuzo::OpenLink(const std::string& address) {
    openLink_(BytesToWide(address));
}

void frmKuzo::CloseWindow() {
    ::DestroyWindow(hwnd_);
}

void frmKuzo::Post(std::function<void()> task) {
    bool first = false;
    {
        const std::lock_guard lock(tasksMutex_);
        first = tasks_.empty();
        tasks_.push_back(std::move(task));
    }
    // One message for the tasks that wait, and one paint of the log after them: a paint for each
    // line takes Wine longer than a conversion takes to log the next.
    if (first) {
        ::PostMessageW(hwnd_, WM_KUZO_TASK, 0, 0);
    }
}

void frmKuzo::RunPostedTasks() {
    // The tasks that wait now, the oldest first; those posted meanwhile wait for the next message,
    // so that the keys and clicks of the user come between.
    std::size_t waiting = 0;
    {
        const std::lock_guard lock(tasksMutex_);
        waiting = tasks_.size();
    }
    ++runningTasks_;
    for (; waiting > 0; --waiting) {
        std::function<void()> task;
        {
            const std::lock_guard lock(tasksMutex_);
            // A box of a task runs the window's messages, and with them the next tasks.
            if (tasks_.empty()) {
                break;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
    --runningTasks_;
    if (hwnd_ == nullptr) {
        return;
    }
    PaintLog();
    bool more = false;
    {
        const std::lock_guard lock(tasksMutex_);
        more = !tasks_.empty();
    }
    if (more) {
        ::PostMessageW(hwnd_, WM_KUZO_TASK, 0, 0);
    }
}

LRESULT CALLBACK frmKuzo::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<frmKuzo*>(
            reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->hwnd_ = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* window = reinterpret_cast<frmKuzo*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (window == nullptr) {
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        window->hwnd_ = nullptr;
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return window->OnMessage(message, wParam, lParam);
}

LRESULT frmKuzo::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_KUZO_TASK:
        RunPostedTasks();
        return 0;
    case WM_SETCURSOR:
        if (busy_ && LOWORD(lParam) == HTCLIENT) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    case WM_DROPFILES:
        OnDropFiles(wParam);
        return 0;
    case WM_CONTEXTMENU:
        // The fixed layout has no room for another control; the log's context menu has.
        if (reinterpret_cast<HWND>(wParam) == lstLog) {
            ShowLogMenu(lParam);
            return 0;
        }
        break;
    case WM_ACTIVATE:
        // The focus comes back to the control that had it when the window is activated again.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (const HWND focus = ::GetFocus(); ::IsChild(hwnd_, focus)) {
                focusBeforeDeactivate_ = focus;
            }
        } else if (focusBeforeDeactivate_ != nullptr && ::IsWindowEnabled(focusBeforeDeactivate_)) {
            ::SetFocus(focusBeforeDeactivate_);
            return 0;
        }
        break;
    case WM_DPICHANGED_MESSAGE: {
        LayOut(HIWORD(wParam));
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        ::SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SETTINGCHANGE:
        // A new message font in the desktop's settings: the window takes it, and its sizes.
        if (wParam == SPI_SETNONCLIENTMETRICS) {
            LayOut(dpi_);
        }
        break;
    case WM_CLOSE:
        if (behaviour_->RequestClose()) {
            ::DestroyWindow(hwnd_);
        }
        return 0;
    case WM_DESTROY:
        // Closing the only window ends the program.
        ::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

void frmKuzo::OnCommand(int id, int notification) {
    switch (id) {
    case IdObbToWad:
    case IdWadToObb:
        if (notification == BN_CLICKED) {
            behaviour_->ClickConvert(id == IdObbToWad ? ObbToWadMode : WadToObbMode);
        }
        break;
    case IdHelp:
        if (notification == BN_CLICKED) {
            behaviour_->ClickAbout();
        }
        break;
    case IdLog:
        if (notification == LBN_DBLCLK) {
            behaviour_->DoubleClickLine(SelectedLine());
        }
        break;
    default:
        break;
    }
}

void frmKuzo::ShowLogMenu(LPARAM at) {
    POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (point.x == -1 && point.y == -1) {
        RECT log{};
        ::GetWindowRect(lstLog, &log);
        point = {log.left, log.top};
    }
    const HMENU menu = ::CreatePopupMenu();
    const UINT state = (behaviour_->ReadsBack() ? MF_CHECKED : MF_UNCHECKED) |
                       (behaviour_->Converting() ? MF_GRAYED : MF_ENABLED);
    ::AppendMenuW(menu, MF_STRING | state, IdReadBack, BytesToWide(ReadBackMenuItem).c_str());
    const int chosen = static_cast<int>(::TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x, point.y, 0, hwnd_, nullptr));
    ::DestroyMenu(menu);
    if (chosen == IdReadBack) {
        behaviour_->SetReadsBack(!behaviour_->ReadsBack());
    }
}

void frmKuzo::OnDropFiles(WPARAM dropHandle) {
    const auto drop = reinterpret_cast<HDROP>(dropHandle);
    std::vector<std::string> paths;
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring path(::DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        path.resize(::DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
        paths.push_back(WideToBytes(path));
    }
    // Finished before any box of the drop, so that the dropping program is not kept waiting.
    ::DragFinish(drop);
    behaviour_->OpenFiles(paths, FilesFrom::Drop);
}

int RunMessageLoop(frmKuzo& window) {
    MSG msg{};
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!window.PreTranslateMessage(msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return static_cast<int>(msg.wParam);
}

} // namespace kuzo::ui::win32
