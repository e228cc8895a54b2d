/*
 * Turns raw Win32 messages into calls on a Window object. Procedure finds the object through the
 * window's user data and passes the message to Dispatch, which asks the derived class's Handle
 * first and falls back to the shared handling of commands, timers, focus, size and scale. The
 * places in controls_ stay in design pixels and are scaled when Place positions a control, so a
 * change of size or scale just runs Layout again.
 */
#include "win32/window.h"

#include <algorithm>

#include "runtime/win32/wide_text.h"

namespace varnholt {
namespace {

constexpr wchar_t kWindowClass[] = L"VarnholtWindow";
constexpr int kProgramIcon = 1;  // the icon's id in the program's resources
// Ids start above those the dialog manager sends itself: Enter without a default button gives IDOK
// (1) and Esc gives IDCANCEL (2), and Command finds no entry for either.
constexpr int kFirstCommand = 100;
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Tab and the arrow keys reach the controls through the dialog manager.
constexpr DWORD kExtendedStyle = WS_EX_CONTROLPARENT;

void RegisterWindowClass(WNDPROC procedure) {
  // The static makes the registration run once, at the first call.
  static const ATOM window_class = [procedure] {
    WNDCLASSEXW description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = procedure;
    description.hInstance = ::GetModuleHandleW(nullptr);
    description.hIcon = ::LoadIconW(description.hInstance, MAKEINTRESOURCEW(kProgramIcon));
    description.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    // A system colour stands in for a brush as its index plus one.
    description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    description.lpszClassName = kWindowClass;
    return ::RegisterClassExW(&description);
  }();
  (void)window_class;
}

// The outer size of a window whose client area has the design size `client`.
SIZE OuterSize(Size client, int dpi) {
  // The call grows the rectangle outwards, so left and top turn negative: a 200 by 100 client with
  // 8-pixel borders and a 31-pixel caption becomes -8, -31, 208, 108, thus 216 by 139.
  RECT outer{0, 0, Scaled(client.width, dpi), Scaled(client.height, dpi)};
  ::AdjustWindowRectExForDpi(&outer, kStyle, FALSE, kExtendedStyle, static_cast<UINT>(dpi));
  return {outer.right - outer.left, outer.bottom - outer.top};
}

void SetButtonType(HWND button, LONG_PTR type) {
  // The low word holds the button's own styles. Only the type bits change, so BS_NOTIFY stays set
  // and the button goes on reporting its focus.
  const LONG_PTR style = ::GetWindowLongPtrW(button, GWL_STYLE) & 0xFFFF;
  ::SendMessageW(button, BM_SETSTYLE, static_cast<WPARAM>((style & ~BS_TYPEMASK) | type), TRUE);
}

}  // namespace

// The window's messages reach its handler only once the constructor has set hwnd_.
Window::Window(const WindowArgs& args) {
  RegisterWindowClass(Procedure);
  // Made with no size at first, because its dots per inch can be asked only once it exists.
  const HWND hwnd =
      ::CreateWindowExW(kExtendedStyle, kWindowClass, WideText(args.title).c_str(), kStyle, 0, 0, 0,
                        0, nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
  const int dpi = static_cast<int>(::GetDpiForWindow(hwnd));
  fonts_.SetDpi(dpi);
  const SIZE outer = OuterSize(args.client, dpi);
  ::SetWindowPos(hwnd, nullptr, Scaled(args.place.left, dpi), Scaled(args.place.top, dpi), outer.cx,
                 outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // Set last: while the window is created and sized, the derived part does not exist yet, and
  // Dispatch would call the pure virtual Handle.
  hwnd_ = hwnd;
}

// The derived part is already gone here, so the pointer is cleared first; the messages that
// DestroyWindow sends then go to the default procedure.
Window::~Window() {
  ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  ::DestroyWindow(hwnd_);
}

int Window::Dpi() const {
  return static_cast<int>(::GetDpiForWindow(hwnd_));
}

HWND Window::CreateControl(const wchar_t* window_class, std::string_view text, DWORD style,
                           DWORD extended_style, const Rect& place, FontKind font) {
  const HWND control = ::CreateWindowExW(extended_style, window_class, WideText(text).c_str(),
                                         WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, hwnd_, nullptr,
                                         ::GetModuleHandleW(nullptr), nullptr);
  // Recorded before it is placed, so that Place handles the first placing like the later ones.
  controls_.push_back({control, place, font});
  ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font(font)), FALSE);
  Place(controls_.back());  // the others keep their places
  return control;
}

int Window::AddCommand(std::function<void()> on_command) {
  // Nothing is removed from commands_, so its size gives a fresh id: 100, then 101.
  const int id = kFirstCommand + static_cast<int>(commands_.size());
  commands_[id] = std::move(on_command);
  return id;
}

void Window::Command(int id) {
  if (const auto command = commands_.find(id); command != commands_.end()) {
    const auto run = command->second;  // the command may add commands
    run();
  }
}

Size Window::DesignClient() const {
  RECT client{};
  ::GetClientRect(hwnd_, &client);
  const int dpi = Dpi();
  // At one and a half times the design dots per inch, 300 client pixels give 200.
  return {::MulDiv(client.right, kDesignDpi, dpi), ::MulDiv(client.bottom, kDesignDpi, dpi)};
}

void Window::SetClientWidth(int design_width) {
  const SIZE outer = OuterSize({design_width, DesignClient().height}, Dpi());
  ::SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::SetOwner(HWND owner) {
  ::SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* window = reinterpret_cast<Window*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // The pointer is null before WM_NCCREATE and after the destructor cleared it; hwnd_ is null
  // while the constructor runs.
  if (window == nullptr || window->hwnd_ == nullptr) {
    return ::DefWindowProcW(hwnd, message, wparam, lparam);
  }
  return window->Dispatch(message, wparam, lparam);
}

LRESULT Window::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
  // Any value returned, even 0, ends the message here, so a handler that takes WM_SIZE replaces
  // the Layout call below.
  if (const std::optional<LRESULT> handled = Handle(message, wparam, lparam)) return *handled;
  switch (message) {
    case WM_COMMAND:
      Notified(wparam, lparam);
      return 0;
    case DM_GETDEFID:  // asked by the dialog manager when Enter is pressed
      return default_button_ == nullptr ? 0
                                        : MAKELRESULT(::GetDlgCtrlID(default_button_), DC_HASDEFID);
    case WM_ACTIVATE:
      // IsChild keeps the last remembered control when the focus is on the window itself or
      // elsewhere.
      if (LOWORD(wparam) == WA_INACTIVE && ::IsChild(hwnd_, ::GetFocus())) {
        last_focus_ = ::GetFocus();
      }
      // On activation the default procedure gives the window the focus, which leads to WM_SETFOCUS
      // below.
      return ::DefWindowProcW(hwnd_, message, wparam, lparam);
    case WM_SETFOCUS:  // to the control that had it, else to the first of the tab order
      ::SetFocus(::IsWindow(last_focus_) ? last_focus_
                                         : ::GetNextDlgTabItem(hwnd_, nullptr, FALSE));
      return 0;
    case WM_TIMER:
      if (const auto timer = timers_.find(wparam); timer != timers_.end()) timer->second();
      return 0;
    case WM_SIZE:
      Layout();
      return 0;
    case WM_DPICHANGED:
      ChangeDpi(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      return 0;
    default:
      return ::DefWindowProcW(hwnd_, message, wparam, lparam);
  }
}

// A push button with the focus is the default one, as in a dialog: it shows so, and Enter
// presses it. Buttons tell of their focus (BS_NOTIFY).
void Window::Notified(WPARAM wparam, LPARAM lparam) {
  switch (HIWORD(wparam)) {
    case BN_SETFOCUS:
      SetDefaultButton(reinterpret_cast<HWND>(lparam));
      return;
    // Between two buttons the loss comes first, so the default mark is cleared and then set on the
    // new one.
    case BN_KILLFOCUS:
      SetDefaultButton(nullptr);
      return;
    case BN_CLICKED:  // and a menu item chosen
    case 1:           // an accelerator
    case EN_CHANGE:   // a text box's text changed
      Command(LOWORD(wparam));
      return;
    default:
      return;
  }
}

void Window::SetDefaultButton(HWND button) {
  if (default_button_ != nullptr) SetButtonType(default_button_, BS_PUSHBUTTON);
  default_button_ = button;
  if (default_button_ != nullptr) SetButtonType(default_button_, BS_DEFPUSHBUTTON);
}

void Window::ChangeDpi(int dpi, const RECT& suggested) {
  fonts_.SetDpi(dpi);
  for (const Placed& placed : controls_) {
    ::SendMessageW(placed.control, WM_SETFONT, reinterpret_cast<WPARAM>(Font(placed.font)), TRUE);
  }
  ::SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // Needed even if the suggested size equals the present one, when no WM_SIZE arrives.
  Layout();
  DpiChanged();
}

int Window::TextWidth(std::wstring_view text, FontKind font) const {
  // MulDiv may round down, so one is added to keep the text from being cut. At one and a half
  // times the design scale, 101 pixels give 67, too narrow at 100.5; 68 gives 102.
  return ::MulDiv(TextExtent(hwnd_, Font(font), text).cx, kDesignDpi, Dpi()) + 1;
}

void Window::FitWidthToText(HWND control) {
  const auto placed = std::ranges::find(controls_, control, &Placed::control);
  if (placed == controls_.end()) return;
  // One more for the terminating null that GetWindowTextW writes; the resize then drops it.
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  // Stored as well as applied, so that a later Layout keeps the fitted width.
  placed->place.width = TextWidth(text, placed->font);
  Place(*placed);
}

// An earlier filler keeps its size until the next Layout puts it back at its own stored place.
void Window::SetFiller(HWND control) {
  filler_ = control;
  const auto placed = std::ranges::find(controls_, control, &Placed::control);
  if (placed != controls_.end()) Place(*placed);
}

void Window::Layout() {
  for (const Placed& placed : controls_) Place(placed);
}

void Window::Place(const Placed& placed) {
  // A copy, so the filler's recorded size survives while the window's size decides the one used.
  Rect place = placed.place;
  if (placed.control == filler_) {
    const Size fill = FillBelow(DesignClient(), place.top);
    place.width = fill.width;
    place.height = fill.height;
  }
  ::SetWindowPos(placed.control, nullptr, Scale(place.left), Scale(place.top), Scale(place.width),
                 Scale(place.height), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace varnholt
