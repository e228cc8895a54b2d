/*
 * Shows the boxes for taking in scores, each modal to the window active at the call. The preview
 * is built in memory as a dialog template, and its answer travels from the button's id through
 * EndDialog to ConfirmTakeIn.
 */
#include "win32/take_in_boxes.h"

#include <string>
#include <vector>

#include "runtime/win32/wide_text.h"
#include "win32/dialog_template.h"
#include "win32/game_folder_dialog.h"

namespace varnholt {
namespace {

DialogArgs PreviewDesign(std::string_view text) {
  using enum DialogItemKind;
  // The buttons end at 243 + 50 = 293 of 300, the same margin of 7 as the text (7 + 286).
  // SS_NOPREFIX shows an "&" in the text as it is.
  return {WideText(kTakeInScoresTitle),
          300,
          82,
          {{kStatic, WideText(text), Win32TakeInBoxes::kPreviewText, SS_LEFT | SS_NOPREFIX, 7, 7,
            286, 48},
           {kButton, WideText(kTakeInButton), IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 189, 61, 50, 14},
           {kButton, L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 243, 61, 50, 14}}};
}

INT_PTR CALLBACK PreviewProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  const WORD id = LOWORD(wparam);
  // Esc and the close box also arrive as IDCANCEL.
  if (id == IDOK || id == IDCANCEL) ::EndDialog(hwnd, id);
  return TRUE;
}

}  // namespace

std::optional<std::filesystem::path> Win32TakeInBoxes::ChooseScores() {
  return PickFolder(::GetActiveWindow(), {}, WideText(kTakeInScoresTitle).c_str());
}

bool Win32TakeInBoxes::ConfirmTakeIn(std::string_view text) {
  const std::vector<WORD> design = DialogTemplate(PreviewDesign(text));
  // Just IDOK confirms: Cancel, or a dialog that could not be made (0 or -1), gives false.
  return ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr),
                                   reinterpret_cast<const DLGTEMPLATE*>(design.data()),
                                   ::GetActiveWindow(), PreviewProcedure, 0) == IDOK;
}

void Win32TakeInBoxes::TellNotTakenIn(std::string_view text) {
  ::MessageBoxW(::GetActiveWindow(), WideText(text).c_str(), WideText(kTakeInScoresTitle).c_str(),
                MB_OK | MB_ICONINFORMATION | MB_APPLMODAL);
}

}  // namespace varnholt
