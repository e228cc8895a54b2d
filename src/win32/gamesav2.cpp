#include "win32/gamesav2.h"

#include "runtime/win32/wide_text.h"

namespace varnholt {

TForm2::TForm2(Session& session, ErrorGuard& guard, ActivationRule& activation)
    : Window({kArchiveWindowTitle, kArchiveWindowRect, kArchiveWindowClient}),
      Label1({*this, kSummaryRect, kSummaryAtCreation, FontKind::kForm}),
      events_(session, Label1, guard),
      activation_(activation) {
  activation_.Register(this, [this] { events_.FormActivate(); });
}

// The window shows first wide enough for the longest summary in the font it got.
void TForm2::FirstShowing() {
  ListBox1.emplace(
      ControlArgs{.parent = *this, .place = kListBox1Rect, .name = kArchiveWindowTitle}, Archive());
  ListBox1->SetItemHeight(Dpi());
  SetFiller(ListBox1->hwnd);
  SetClientWidth(ArchiveClientWidth(TextWidth(WideText(WidestSummary()), FontKind::kForm)));
}

TForm2::~TForm2() {
  activation_.Unregister(this);
}

void TForm2::Show() {
  ::ShowWindow(hwnd(), SW_SHOWNORMAL);
  ::SetForegroundWindow(hwnd());
}

void TForm2::DpiChanged() {
  if (!ListBox1) return;
  ListBox1->SetItemHeight(Dpi());
  ListBox1->FitColumn();
}

std::optional<LRESULT> TForm2::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SHOWWINDOW:  // before the window shows
      if (wparam != FALSE && !ListBox1) FirstShowing();
      return std::nullopt;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) activation_.ActiveWindowChanged(this);
      return std::nullopt;
    case WM_LBUTTONUP:  // on the window's own surface, outside the label and the list
      events_.FormClick();
      return 0;
    case WM_COMMAND:  // Esc, through the dialog manager, as in a dialog
      if (LOWORD(wparam) != IDCANCEL) return std::nullopt;
      ::SendMessageW(hwnd(), WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE:
      events_.FormCloseQuery();
      ::ShowWindow(hwnd(), SW_HIDE);
      return 0;
    case WM_NOTIFY: {
      const auto& notice = *reinterpret_cast<const NMHDR*>(lparam);
      if (ListBox1 && notice.hwndFrom == ListBox1->hwnd && notice.code == LVN_GETDISPINFOW) {
        ListBox1->GiveText(*reinterpret_cast<NMLVDISPINFOW*>(lparam));
      }
      return 0;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace varnholt
