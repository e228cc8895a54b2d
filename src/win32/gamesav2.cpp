#include "win32/gamesav2.h"

namespace varnholt {
namespace {

constexpr int kItemHeight = 15;

}  // namespace

TForm2::TForm2(std::filesystem::path folder, ErrorGuard& guard, ActivationRule& activation)
    : Window({kArchiveWindowTitle, kArchiveWindowRect, kArchiveWindowClient}),
      Label1({*this, kSummaryRect, kSummaryAtCreation, FontKind::kForm}),
      events_(std::move(folder), Label1, guard),
      ListBox1({*this, kListBox1Rect}, events_.Archive().lines),
      activation_(activation) {
  ListBox1.SetItemHeight(Scale(kItemHeight));
  SetFiller(ListBox1.hwnd);
  activation_.Register(this, [this] { events_.FormActivate(); });
}

TForm2::~TForm2() {
  activation_.Unregister(this);
}

void TForm2::Show() {
  ::ShowWindow(hwnd(), SW_SHOWNORMAL);
  ::SetForegroundWindow(hwnd());
}

std::optional<LRESULT> TForm2::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) activation_.ActiveWindowChanged(this);
      return std::nullopt;
    case WM_SETFOCUS:  // to the first control of the tab order
      ::SetFocus(ListBox1.hwnd);
      return 0;
    case WM_LBUTTONUP:  // on the window's own surface, outside the label and the list
      events_.FormClick();
      return 0;
    case WM_CLOSE:
      events_.FormCloseQuery();
      ::ShowWindow(hwnd(), SW_HIDE);
      return 0;
    case WM_DRAWITEM:
      ListBox1.Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
      return TRUE;
    case WM_DPICHANGED:
      ListBox1.SetItemHeight(::MulDiv(kItemHeight, HIWORD(wparam), kDesignDpi));
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace varnholt
