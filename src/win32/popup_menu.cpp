/*
 * Builds a popup menu from a list of items and shows it at a point of the screen. An item with an
 * action is registered as a command of the window, and its id goes into the menu, so that a choice
 * reaches the action through the window's WM_COMMAND. The marks are asked for anew when the menu
 * is made, after a choice and at each opening.
 */
#include "win32/popup_menu.h"

#include "runtime/win32/wide_text.h"

namespace varnholt {

PopupMenu::PopupMenu(Window& window, std::vector<MenuItem> items)
    : window_(window), items_(std::move(items)), menu_(::CreatePopupMenu()) {
  // The commands keep references to the elements of `items_` and to this object, so the vector
  // must not change and the menu must not move afterwards.
  for (const MenuItem& item : items_) {
    const int id = item.on_choose ? window_.AddCommand([this, &item] {
      item.on_choose();
      ShowMarks();
    })
                                  : 0;
    ids_.push_back(id);
    MENUITEMINFOW description{};
    description.cbSize = sizeof description;
    const std::wstring caption = WideText(item.caption);
    if (item.kind == MenuItemKind::kSeparator) {
      description.fMask = MIIM_FTYPE;
      description.fType = MFT_SEPARATOR;
    } else {
      description.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
      description.fType = item.kind == MenuItemKind::kRadio ? MFT_RADIOCHECK : MFT_STRING;
      description.wID = static_cast<UINT>(id);
      description.dwTypeData = const_cast<wchar_t*>(caption.c_str());
    }
    ::InsertMenuItemW(menu_, ::GetMenuItemCount(menu_), TRUE, &description);
  }
  ShowMarks();
}

PopupMenu::~PopupMenu() {
  ::DestroyMenu(menu_);
}

// The marks as things are now, also where something else changed them meanwhile.
void PopupMenu::Open(POINT screen) const {
  ShowMarks();
  ::SetForegroundWindow(window_.hwnd());  // else the menu stays open when the user clicks away
  ::TrackPopupMenu(menu_, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, window_.hwnd(),
                   nullptr);
}

void PopupMenu::ShowMarks() const {
  // Each item, separators included, was inserted at the end in turn, so its index is its position
  // in the menu.
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i].is_marked) continue;
    ::CheckMenuItem(menu_, static_cast<UINT>(i),
                    MF_BYPOSITION | (items_[i].is_marked() ? MF_CHECKED : MF_UNCHECKED));
  }
}

POINT KeyboardMenuPoint(HWND window) {
  const HWND focus = ::GetFocus();
  if (focus == nullptr || !::IsChild(window, focus)) {
    POINT corner{0, 0};
    ::ClientToScreen(window, &corner);
    return corner;
  }
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  // The caret's rectangle is in the coordinates of the window that owns it. A focused control
  // without a caret, such as a list, gets the menu at its lower left corner instead.
  if (::GetGUIThreadInfo(::GetCurrentThreadId(), &thread) && thread.hwndCaret == focus) {
    POINT below_caret{thread.rcCaret.left, thread.rcCaret.bottom};
    ::ClientToScreen(focus, &below_caret);
    return below_caret;
  }
  RECT control{};
  ::GetWindowRect(focus, &control);
  return {control.left, control.bottom};
}

}  // namespace varnholt
