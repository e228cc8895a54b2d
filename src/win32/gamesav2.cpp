/*
 * Joins the archive window's controls to `events_`, which filters the lines and answers clicks,
 * copying and closing. Window messages come through Handle and the window's own keys through
 * TakeKey, while typed text goes through FindChange to the filter. ListBox1 is empty until the
 * first WM_SHOWWINDOW, so code that uses it must allow for that.
 */
#include "win32/gamesav2.h"

#include <windowsx.h>

#include "runtime/win32/wide_text.h"
#include "win32/clipboard.h"

namespace varnholt {

// `events_` is made after the controls because it takes Label1. The controls' callbacks use
// `events_`, so none of them may run before construction is over.
TForm2::TForm2(Session& session, ErrorGuard& guard, ActivationRule& activation)
    : Window({kArchiveWindowTitle, kArchiveWindowRect, kArchiveWindowClient}),
      Label1({*this, kSummaryRect, kSummaryAtCreation, FontKind::kForm}),
      FindLabel(CreateControl(L"STATIC", kFindLabel, WS_GROUP | SS_LEFT, 0, kFindLabelRect,
                              FontKind::kForm)),
      Find(
          {.parent = *this, .place = kFindRect, .font = FontKind::kForm, .name = kFindName},
          [this](std::string_view text) { FindChange(text); }, [this] { FindToList(); }),
      ListMenu(*this, {{MenuItemKind::kPlain, kCopyShownItem,
                        [this] { CopyToClipboard(hwnd(), events_.CopyShown("\r\n")); }}}),
      events_(session, Label1, guard),
      activation_(activation) {
  activation_.Register(this, [this] { events_.FormActivate(); });
}

// The window shows first wide enough for the longest summary in the font it got.
void TForm2::FirstShowing() {
  ListBox1.emplace(
      ControlArgs{.parent = *this, .place = kListBox1Rect, .name = kArchiveWindowTitle},
      events_.Shown(), Archive());
  ListBox1->SetItemHeight(Dpi());
  SetFiller(ListBox1->hwnd);
  SetClientWidth(ArchiveClientWidth(TextWidth(WideText(WidestSummary()), FontKind::kForm)));
}

TForm2::~TForm2() {
  ListBox1.reset();  // before the events, whose filter's view it listens to
  // The callback registered in the constructor holds this window's address and must not outlive
  // it.
  activation_.Unregister(this);
}

void TForm2::Show() {
  ::ShowWindow(hwnd(), SW_SHOWNORMAL);
  ::SetForegroundWindow(hwnd());
}

bool TForm2::TakeKey(const MSG& message) const {
  // The high bit of GetKeyState's result tells that the key is down. For WM_KEYDOWN, `wParam` is a
  // virtual key code, which for a letter is its capital, with or without Shift.
  if (message.message != WM_KEYDOWN || (::GetKeyState(VK_CONTROL) & 0x8000) == 0) return false;
  if (message.wParam == 'F') {
    ::SetFocus(Find.hwnd);
    ::SendMessageW(Find.hwnd, EM_SETSEL, 0, -1);
    return true;
  }
  // Elsewhere Ctrl+C is left alone, so that the find box can copy its own text.
  if (message.wParam != 'C' || !ListBox1 || message.hwnd != ListBox1->hwnd) return false;
  CopyToClipboard(hwnd(), events_.CopyRow(ListBox1->SelectedRow(), "\r\n"));
  return true;
}

void TForm2::FindChange(std::string_view text) {
  const int selected = ListBox1 ? ListBox1->SelectedRow() : -1;
  const int line = selected >= 0 ? events_.Shown().LineOf(selected) : -1;
  events_.FindChange(text);
  const int row = line >= 0 ? events_.Shown().RowOf(line) : -1;
  // A row found here means that a row was selected before, so the list exists.
  if (row >= 0) ListBox1->SelectRow(row);
}

void TForm2::FindToList() {
  if (!ListBox1) return;
  ::SetFocus(ListBox1->hwnd);
  // With no game shown the focus moves all the same, and nothing is selected.
  if (ListBox1->SelectedRow() < 0 && events_.Shown().Count() > 0) ListBox1->SelectRow(0);
}

void TForm2::DpiChanged() {
  // Before the first showing there is nothing to adapt: FirstShowing takes the dots per inch of
  // its own time.
  if (!ListBox1) return;
  ListBox1->SetItemHeight(Dpi());
  ListBox1->FitColumn();
}

std::optional<LRESULT> TForm2::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SHOWWINDOW:  // before the window shows
      // WM_SHOWWINDOW also comes with FALSE when the window hides. Later showings keep the list
      // already made.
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
      // Runs while the window is still visible. The 0 returned ends the message, whose default
      // handling would destroy the window.
      events_.FormCloseQuery();
      ::ShowWindow(hwnd(), SW_HIDE);
      return 0;
    // When `lparam` is not 0, `wparam` is the control to focus; otherwise a `wparam` other than 0
    // asks for the previous tab stop and 0 for the next.
    case WM_NEXTDLGCTL:  // the dialog manager's, for a label's access key: the control after it
      ::SetFocus(lparam != 0 ? reinterpret_cast<HWND>(wparam)
                             : ::GetNextDlgTabItem(hwnd(), ::GetFocus(), wparam != 0));
      return 0;
    case WM_CONTEXTMENU: {  // from the list: at the pointer, or from the keyboard below the game
      const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      // The keyboard gives -1 for both coordinates. The macros above keep the sign, which screens
      // left of or above the main one need as well.
      ListMenu.Open(point.x == -1 && point.y == -1 ? KeyboardMenuPoint(hwnd()) : point);
      return 0;
    }
    case WM_NOTIFY: {
      const auto& notice = *reinterpret_cast<const NMHDR*>(lparam);
      // Only this sender and code make `lparam` an NMLVDISPINFOW, so both are checked before the
      // cast.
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
