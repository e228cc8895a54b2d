/*
 * An edit control subclassed so that a few plain keys do more than edit. The dialog manager first
 * asks through WM_GETDLGCODE whether the box wants a key; a wanted one then arrives as WM_KEYDOWN
 * and either clears the text or calls to_list. Changes of the text reach on_change through the
 * command registered with the parent window.
 */
#include "win32/find_box.h"

#include <commctrl.h>

namespace varnholt {
namespace {

constexpr UINT_PTR kFindSubclass = 1;

// The high bit of GetKeyState means the key is down. With Ctrl, Alt or Shift held, these keys keep
// their usual handling.
bool IsPlainKey(WPARAM key) {
  return (::GetKeyState(VK_CONTROL) & 0x8000) == 0 && (::GetKeyState(VK_MENU) & 0x8000) == 0 &&
         (::GetKeyState(VK_SHIFT) & 0x8000) == 0 &&
         (key == VK_ESCAPE || key == VK_RETURN || key == VK_DOWN);
}

// The keys the box takes from the dialog manager: Enter, Down, and Esc while there is text.
bool WantsKey(HWND hwnd, const MSG* key) {
  // The dialog manager also asks without a message, and then lparam is null.
  if (key == nullptr || key->message != WM_KEYDOWN || !IsPlainKey(key->wParam)) return false;
  return key->wParam != VK_ESCAPE || ::GetWindowTextLengthW(hwnd) > 0;
}

LRESULT CALLBACK FindProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                               DWORD_PTR box) {
  switch (message) {
    case WM_GETDLGCODE:
      // Without DLGC_WANTMESSAGE the dialog manager would act on Enter and Esc itself, and
      // WM_KEYDOWN would not come here.
      return ::DefSubclassProc(hwnd, message, wparam, lparam) |
             (WantsKey(hwnd, reinterpret_cast<const MSG*>(lparam)) ? DLGC_WANTMESSAGE : 0);
    case WM_KEYDOWN:
      if (!IsPlainKey(wparam)) break;
      if (wparam == VK_ESCAPE) {
        ::SetWindowTextW(hwnd, L"");
      } else {
        reinterpret_cast<FindBox*>(box)->to_list();
      }
      return 0;
    case WM_CHAR:  // the edit control's beep at Esc and Enter
      if (wparam == L'\x1B' || wparam == L'\r') return 0;
      break;
    default:
      break;
  }
  return ::DefSubclassProc(hwnd, message, wparam, lparam);
}

}  // namespace

// Both the command and the subclass keep `this`, so the struct must stay at its address.
FindBox::FindBox(const ControlArgs& args, std::function<void(std::string_view)> on_change,
                 std::function<void()> on_to_list)
    : hwnd(args.parent.CreateControl(L"EDIT", {}, WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL,
                                     WS_EX_CLIENTEDGE, args.place, args.font)),
      name(hwnd, args.name),
      to_list(std::move(on_to_list)) {
  ::SetWindowLongPtrW(hwnd, GWLP_ID,
                      args.parent.AddCommand([this, on_change] { on_change(WindowText(hwnd)); }));
  ::SetWindowSubclass(hwnd, FindProcedure, kFindSubclass, reinterpret_cast<DWORD_PTR>(this));
}

// The control outlives the struct while its window is destroyed.
FindBox::~FindBox() {
  ::RemoveWindowSubclass(hwnd, FindProcedure, kFindSubclass);
}

}  // namespace varnholt
