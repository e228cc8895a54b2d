#include "win32/window.h"

#include <algorithm>

#include "runtime/win32/wide_text.h"

namespace varnholt {
namespace {

constexpr wchar_t kWindowClass[] = L"VarnholtWindow";
constexpr int kProgramIcon = 1;  // the icon's id in the program's resources
constexpr int kFirstCommand = 100;

void RegisterWindowClass(WNDPROC procedure) {
  static const ATOM window_class = [procedure] {
    WNDCLASSEXW description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = procedure;
    description.hInstance = ::GetModuleHandleW(nullptr);
    description.hIcon = ::LoadIconW(description.hInstance, MAKEINTRESOURCEW(kProgramIcon));
    description.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    description.lpszClassName = kWindowClass;
    return ::RegisterClassExW(&description);
  }();
  (void)window_class;
}

}  // namespace

// The window's messages reach its handler only once the constructor has set hwnd_.
Window::Window(const WindowArgs& args) {
  RegisterWindowClass(Procedure);
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  const HWND hwnd = ::CreateWindowExW(0, kWindowClass, WideText(args.title).c_str(), style, 0, 0, 0,
                                      0, nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
  const int dpi = static_cast<int>(::GetDpiForWindow(hwnd));
  const auto scale = [dpi](int design) { return ::MulDiv(design, dpi, kDesignDpi); };
  fonts_.SetDpi(dpi);
  RECT outer{0, 0, scale(args.client.width), scale(args.client.height)};
  ::AdjustWindowRectExForDpi(&outer, style, FALSE, 0, static_cast<UINT>(dpi));
  ::SetWindowPos(hwnd, nullptr, scale(args.place.left), scale(args.place.top),
                 outer.right - outer.left, outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
  hwnd_ = hwnd;
}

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
  controls_.push_back({control, place, font});
  ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font(font)), FALSE);
  Layout();
  return control;
}

int Window::AddCommand(std::function<void()> on_command) {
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
  return {::MulDiv(client.right, kDesignDpi, dpi), ::MulDiv(client.bottom, kDesignDpi, dpi)};
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* window = reinterpret_cast<Window*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (window == nullptr || window->hwnd_ == nullptr) {
    return ::DefWindowProcW(hwnd, message, wparam, lparam);
  }
  return window->Dispatch(message, wparam, lparam);
}

LRESULT Window::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
  if (const std::optional<LRESULT> handled = Handle(message, wparam, lparam)) return *handled;
  switch (message) {
    case WM_COMMAND:
      Command(LOWORD(wparam));
      return 0;
    case WM_TIMER:
      if (const auto timer = timers_.find(wparam); timer != timers_.end()) timer->second();
      return 0;
    case WM_SIZE:
      Layout();
      return 0;
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      fonts_.SetDpi(HIWORD(wparam));
      for (const Placed& placed : controls_) {
        ::SendMessageW(placed.control, WM_SETFONT, reinterpret_cast<WPARAM>(Font(placed.font)),
                       TRUE);
      }
      ::SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      Layout();
      return 0;
    }
    default:
      return ::DefWindowProcW(hwnd_, message, wparam, lparam);
  }
}

void Window::FitWidthToText(HWND control) {
  const auto placed = std::ranges::find(controls_, control, &Placed::control);
  if (placed == controls_.end()) return;
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  const HDC screen = ::GetDC(control);
  const HGDIOBJ before = ::SelectObject(screen, Font(placed->font));
  SIZE extent{};
  ::GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &extent);
  ::SelectObject(screen, before);
  ::ReleaseDC(control, screen);
  placed->place.width = ::MulDiv(extent.cx, kDesignDpi, Dpi()) + 1;
  Layout();
}

void Window::Layout() {
  for (const Placed& placed : controls_) {
    Rect place = placed.place;
    if (placed.control == filler_) {
      const Size fill = FillBelow(DesignClient(), place.top);
      place.width = fill.width;
      place.height = fill.height;
    }
    ::SetWindowPos(placed.control, nullptr, Scale(place.left), Scale(place.top), Scale(place.width),
                   Scale(place.height), SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace varnholt
