#include "win32/controls.h"

#include "runtime/win32/wide_text.h"

namespace varnholt {
namespace {

constexpr UINT kProgramCodePage = 1252;

// The text box hands its right click to its window, whose menu serves every control.
LRESULT CALLBACK MemoProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto edit_procedure = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_CONTEXTMENU) {
    return ::SendMessageW(::GetParent(hwnd), message, reinterpret_cast<WPARAM>(hwnd), lparam);
  }
  return ::CallWindowProcW(edit_procedure, hwnd, message, wparam, lparam);
}

}  // namespace

std::string WindowText(HWND hwnd) {
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return NarrowText(text, kProgramCodePage);
}

Button::Button(const ControlArgs& args, std::function<void()> on_click)
    : hwnd(args.parent.CreateControl(L"BUTTON", args.text, WS_TABSTOP | BS_PUSHBUTTON, 0,
                                     args.place, args.font)) {
  ::SetWindowLongPtrW(hwnd, GWLP_ID, args.parent.AddCommand(std::move(on_click)));
}

Label::Label(const ControlArgs& args)
    : parent(args.parent),
      hwnd(args.parent.CreateControl(L"STATIC", args.text, SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0,
                                     args.place, args.font)) {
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
    : hwnd(args.parent.CreateControl(
          L"EDIT", args.text,
          WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
          WS_EX_CLIENTEDGE, args.place, args.font)) {
  ::SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);  // as much text as memory holds
  ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, ::GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
  ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MemoProcedure));
}

// The caret goes to the start of the new line: the box shows its last line from the left.
void Memo::Append(std::string_view line) {
  const int end = ::GetWindowTextLengthW(hwnd);
  const std::wstring text = (end == 0 ? L"" : L"\r\n") + WideText(line);
  ::SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(end), end);
  ::SendMessageW(hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  const int line_start = end + (end == 0 ? 0 : 2);
  ::SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(line_start), line_start);
  ::SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
}

void Memo::Clear() {
  ::SetWindowTextW(hwnd, L"");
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
