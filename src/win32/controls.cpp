#include "win32/controls.h"

#include <commctrl.h>

#include "runtime/win32/wide_text.h"

namespace varnholt {
namespace {

// A scroll bar is shown only while the text is larger than the box that way. The edit control
// keeps both scroll bars' ranges and would show an unneeded one greyed out.
bool FitScrollBar(HWND edit, int bar, DWORD style) {
  SCROLLINFO range{sizeof range, SIF_RANGE | SIF_PAGE};
  const bool needed = ::GetScrollInfo(edit, bar, &range) != FALSE && range.nPage > 0 &&
                      range.nMax - range.nMin >= static_cast<int>(range.nPage);
  const bool shown = (::GetWindowLongPtrW(edit, GWL_STYLE) & style) != 0;
  if (needed == shown) return false;
  ::ShowScrollBar(edit, bar, needed);
  return true;
}

// Showing or hiding one scroll bar changes the room for the text, and so maybe the need of the
// other one: fitted until nothing changes.
void FitScrollBars(HWND edit) {
  static bool fitting = false;  // the fitting's own changes of size come back here
  if (fitting) return;
  fitting = true;
  for (int pass = 0; pass < 3; ++pass) {
    const bool vertical = FitScrollBar(edit, SB_VERT, WS_VSCROLL);
    const bool horizontal = FitScrollBar(edit, SB_HORZ, WS_HSCROLL);
    if (!vertical && !horizontal) break;
  }
  fitting = false;
}

bool ChangesTheText(UINT message) {
  switch (message) {
    case WM_SETTEXT:
    case EM_REPLACESEL:
    case WM_CHAR:
    case WM_KEYDOWN:  // Delete
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case WM_SETFONT:
    case WM_SIZE:
      return true;
    default:
      return false;
  }
}

// Tab is the dialog manager's, as in the toolkit's text box, which moves the focus on; the text
// is not selected when the focus comes in.
LRESULT DialogCode(HWND hwnd, WPARAM wparam, LPARAM lparam) {
  LRESULT code = ::DefSubclassProc(hwnd, WM_GETDLGCODE, wparam, lparam) & ~DLGC_HASSETSEL;
  const auto* key = reinterpret_cast<const MSG*>(lparam);
  if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_TAB) {
    code &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
  }
  return code;
}

// Posted to the text box when lines are appended.
constexpr UINT kShowPendingLines = WM_APP + 1;
constexpr UINT_PTR kMemoSubclass = 1;

// The text box hands its right click to its window, whose menu serves every control. Any
// message finds the appended lines in the box.
LRESULT CALLBACK MemoProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                               DWORD_PTR memo) {
  reinterpret_cast<Memo*>(memo)->ShowPendingLines();
  if (message == kShowPendingLines) return 0;
  if (message == WM_CONTEXTMENU) {
    return ::SendMessageW(::GetParent(hwnd), message, reinterpret_cast<WPARAM>(hwnd), lparam);
  }
  if (message == WM_GETDLGCODE) return DialogCode(hwnd, wparam, lparam);
  const LRESULT result = ::DefSubclassProc(hwnd, message, wparam, lparam);
  if (ChangesTheText(message)) FitScrollBars(hwnd);
  return result;
}

// Holds a shown control's drawing while it lives, and then has all of it drawn again at the
// next paint, the frame with its scroll bars included: changes made meanwhile neither scroll
// nor draw what is on the screen, and many of them before a paint cost one drawing. The control
// is held as the system's own WM_SETREDRAW holds a window, by taking its visible style away: the
// edit control of Wine answers WM_SETREDRAW itself and keeps that style, and then lays out each
// line of a change as it goes (a read's 21 lines took 17 ms so).
class HeldDrawing {
 public:
  explicit HeldDrawing(HWND hwnd) : hwnd_(hwnd) {
    const LONG_PTR style = ::GetWindowLongPtrW(hwnd_, GWL_STYLE);
    held_ = (style & WS_VISIBLE) != 0;
    if (!held_) return;
    ::SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    ::SetWindowLongPtrW(hwnd_, GWL_STYLE, style & ~WS_VISIBLE);
  }
  HeldDrawing(const HeldDrawing&) = delete;
  HeldDrawing& operator=(const HeldDrawing&) = delete;
  ~HeldDrawing() {
    if (!held_) return;
    ::SetWindowLongPtrW(hwnd_, GWL_STYLE, ::GetWindowLongPtrW(hwnd_, GWL_STYLE) | WS_VISIBLE);
    ::SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  }

 private:
  HWND hwnd_;
  bool held_ = false;
};

}  // namespace

std::string WindowText(HWND hwnd) {
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return Windows1252Text(text);
}

Button::Button(const ControlArgs& args, std::function<void()> on_click)
    : hwnd(args.parent.CreateControl(
          L"BUTTON", args.text,
          WS_TABSTOP | (args.starts_group ? WS_GROUP : 0) | BS_PUSHBUTTON | BS_NOTIFY, 0,
          args.place, args.font)) {
  ::SetWindowLongPtrW(hwnd, GWLP_ID, args.parent.AddCommand(std::move(on_click)));
}

// A label ends the group of the controls before it.
Label::Label(const ControlArgs& args)
    : parent(args.parent),
      hwnd(args.parent.CreateControl(L"STATIC", args.text,
                                     WS_GROUP | SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0, args.place,
                                     args.font)) {
  parent.FitWidthToText(hwnd);
}

void Label::SetText(std::string_view text) {
  ::SetWindowTextW(hwnd, WideText(text).c_str());
  parent.FitWidthToText(hwnd);
}

std::string Label::Text() const {
  return WindowText(hwnd);
}

Memo::Memo(const ControlArgs& args)
    : hwnd(args.parent.CreateControl(L"EDIT", args.text,
                                     WS_TABSTOP | WS_GROUP | WS_VSCROLL | WS_HSCROLL |
                                         ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL |
                                         ES_AUTOHSCROLL,
                                     WS_EX_CLIENTEDGE, args.place, args.font)),
      name(hwnd, args.name) {
  ::SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);  // as much text as memory holds
  ::SetWindowSubclass(hwnd, MemoProcedure, kMemoSubclass, reinterpret_cast<DWORD_PTR>(this));
  FitScrollBars(hwnd);
}

// The control outlives the struct while its window is destroyed.
Memo::~Memo() {
  ::RemoveWindowSubclass(hwnd, MemoProcedure, kMemoSubclass);
}

void Memo::Append(std::string_view line) {
  if (pending_.empty()) ::PostMessageW(hwnd, kShowPendingLines, 0, 0);
  pending_ += L"\r\n" + WideText(line);
}

void Memo::Clear() {
  pending_.clear();
  ::SetWindowTextW(hwnd, L"");
}

// The caret goes to the start of the last line: the box shows its last line from the left. A
// line wider than the box scrolls it sideways to the line's end and back: that is not drawn.
void Memo::ShowPendingLines() {
  if (pending_.empty()) return;
  const std::wstring lines = std::move(pending_);
  pending_.clear();
  const HeldDrawing held(hwnd);
  const int end = ::GetWindowTextLengthW(hwnd);
  const wchar_t* text = lines.c_str() + (end == 0 ? 2 : 0);  // no CR LF before the first line
  ::SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(end), end);
  ::SendMessageW(hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
  const int last_line_start = end + static_cast<int>(lines.rfind(L"\r\n")) + (end == 0 ? 0 : 2);
  ::SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(last_line_start), last_line_start);
  ::SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
}

std::vector<std::string> Memo::Lines() const {
  std::vector<std::string> lines;
  if (::GetWindowTextLengthW(hwnd) == 0) return lines;
  const std::string text = WindowText(hwnd);
  for (size_t start = 0;;) {
    const size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return lines;
    start = end + 2;
  }
}

WindowTimer::WindowTimer(Window& window, UINT_PTR id, std::function<void()> on_tick)
    : window_(window), id_(id) {
  window_.OnTimer(id_, std::move(on_tick));
}

void WindowTimer::Start(int interval_ms) {
  ::SetTimer(window_.hwnd(), id_, static_cast<UINT>(interval_ms), nullptr);
}

void WindowTimer::Stop() {
  ::KillTimer(window_.hwnd(), id_);
}

WindowSteps::WindowSteps(Window& window, UINT message, UINT_PTR timer_id,
                         std::function<void()> on_step)
    : window_(window), message_(message), timer_id_(timer_id) {
  window_.OnTimer(timer_id_, [this, on_step = std::move(on_step)] {
    ::KillTimer(window_.hwnd(), timer_id_);
    on_step();
  });
}

void WindowSteps::Request() {
  if (HIWORD(::GetQueueStatus(QS_INPUT | QS_PAINT)) == 0) {
    ::PostMessageW(window_.hwnd(), message_, 0, 0);
  } else {
    ::SetTimer(window_.hwnd(), timer_id_, USER_TIMER_MINIMUM, nullptr);
  }
}

}  // namespace varnholt
