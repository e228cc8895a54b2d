/*
 * Asks the player for the game folder in a modal dialog built in memory, and wraps the shell's
 * folder picker that the Browse button opens. Run builds the template and waits; Procedure hands
 * the messages to Init and Command, which work on the list box and on `listed_`. The two must keep
 * the same order, since the index of the selected item is what finds its path. Only Accept sets
 * `chosen_`, so closing the dialog in another way leaves the result empty.
 */
#include "win32/game_folder_dialog.h"

// windows.h before the other headers of the platform, which rest on it.
#include <windows.h>

#include <shobjidl.h>
#include <wrl/client.h>

#include <algorithm>
#include <string>

#include "core/virtual_store.h"
#include "runtime/win32/wide_text.h"
#include "win32/device_context.h"
#include "win32/dialog_template.h"
#include "win32/second_start.h"

namespace varnholt {
namespace {

// The layout in Design keeps a margin of 7 units: Cancel ends at 243 + 50 = 293 of 300, the
// buttons at 133 + 14 = 147 of 154.
constexpr short kWidth = 300;
constexpr short kHeight = 154;

DialogArgs Design(const std::wstring& heading) {
  using enum DialogItemKind;
  // SS_NOPREFIX shows an ampersand as it is. The heading goes without it: an ampersand there would
  // mark an access key that leads to the next control, the list.
  const DWORD label = SS_LEFT | SS_NOPREFIX;
  // LBS_NOTIFY makes the list send the LBN_SELCHANGE and LBN_DBLCLK that Command waits for.
  // LBS_SORT must stay out, as it would part the items' order from that of `listed_`.
  const DWORD list = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_BORDER;
  return {kGameFolderDialogTitle,
          kWidth,
          kHeight,
          {{kStatic,
            L"Choose the folder that holds hs.dat, the game's high-score file. Varnholt reads "
            L"it there and keeps its own files beside it.",
            GameFolderDialog::kSentence, label, 7, 7, 286, 18},
           {kStatic, heading, GameFolderDialog::kListLabel, SS_LEFT, 7, 31, 286, 18},
           {kListBox, L"", GameFolderDialog::kFolders, list | WS_TABSTOP, 7, 51, 286, 74},
           {kButton, L"&Browse\u2026", GameFolderDialog::kBrowse, BS_PUSHBUTTON | WS_TABSTOP, 7,
            133, 60, 14},
           {kButton, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 189, 133, 50, 14},
           {kButton, L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 243, 133, 50, 14}}};
}

// The width of a list item's text in the list's font, for its horizontal scroll bar.
int TextWidth(HWND list, const std::wstring& text) {
  return TextExtent(list, FontOf(list), text).cx;
}

}  // namespace

// Needs COM initialized on the calling thread. A cancelled dialog and a failed call both give
// nothing, so the caller cannot tell them apart.
std::optional<std::filesystem::path> PickFolder(HWND owner, const std::filesystem::path& start,
                                                const wchar_t* title) {
  Microsoft::WRL::ComPtr<IFileOpenDialog> dialog;
  if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(dialog.GetAddressOf())))) {
    return std::nullopt;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  // The dialog's default options are kept and added to. FOS_FORCEFILESYSTEM admits only items that
  // have a path in the file system, which SIGDN_FILESYSPATH asks for below.
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  dialog->SetTitle(title);
  Microsoft::WRL::ComPtr<IShellItem> start_item;
  // A start folder that the shell cannot resolve, such as a deleted one, is passed over and the
  // dialog opens where the shell likes.
  if (!start.empty() && SUCCEEDED(::SHCreateItemFromParsingName(
                            start.c_str(), nullptr, IID_PPV_ARGS(start_item.GetAddressOf())))) {
    dialog->SetFolder(start_item.Get());
  }
  Microsoft::WRL::ComPtr<IShellItem> result;
  // Show reports a cancel as a failure, so GetResult runs only after a choice.
  if (FAILED(dialog->Show(owner)) || FAILED(dialog->GetResult(result.GetAddressOf()))) {
    return std::nullopt;
  }
  PWSTR path = nullptr;
  if (FAILED(result->GetDisplayName(SIGDN_FILESYSPATH, &path))) return std::nullopt;
  // Copied first, because the shell's string is ours to free.
  std::filesystem::path folder = path;
  ::CoTaskMemFree(path);
  return folder;
}

std::optional<std::filesystem::path> GameFolderDialog::Run() {
  const std::vector<WORD> design =
      DialogTemplate(Design(WideText(FoundFoldersHeading(args_.found))));
  ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr),
                            reinterpret_cast<const DLGTEMPLATE*>(design.data()), args_.owner,
                            Procedure, reinterpret_cast<LPARAM>(this));
  // The call above returns once EndDialog was called. Its own result is not needed: `chosen_` is
  // also empty when the dialog could not be made.
  return chosen_;
}

INT_PTR CALLBACK GameFolderDialog::Procedure(HWND hwnd, UINT message, WPARAM wparam,
                                             LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    ::SetWindowLongPtrW(hwnd, DWLP_USER, lparam);
    reinterpret_cast<GameFolderDialog*>(lparam)->Init(hwnd);
    return TRUE;  // the focus goes to the first control of the tab order: the list
  }
  auto* dialog = reinterpret_cast<GameFolderDialog*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
  // Some messages, such as WM_SETFONT, come before WM_INITDIALOG, while DWLP_USER is still 0.
  // FALSE leaves them to the dialog manager.
  if (dialog == nullptr || message != WM_COMMAND) return FALSE;
  dialog->Command(LOWORD(wparam), HIWORD(wparam));
  return TRUE;
}

void GameFolderDialog::Init(HWND hwnd) {
  // Set before anything else, since AddFolder and ShowChoice find the controls through it.
  hwnd_ = hwnd;
  for (const auto& folder : args_.found.folders) AddFolder(folder);
  // Added last because AddFolder selects what it is given: the current folder ends up chosen, also
  // when it was among those found.
  if (!args_.current.empty()) AddFolder(args_.current);
  const HWND list = ::GetDlgItem(hwnd_, kFolders);
  // Without a current folder the loop leaves the last one found selected. With A and B found, the
  // choice goes back from B to A.
  if (args_.current.empty() && !listed_.empty()) ::SendMessageW(list, LB_SETCURSEL, 0, 0);
  // Still needed when no folder was added, to disable OK.
  ShowChoice();
}

void GameFolderDialog::Command(WORD id, WORD notification) {
  switch (id) {
    case IDOK:
      Accept();
      return;
    // The dialog manager sends this for Esc and the close box too.
    case IDCANCEL:
      ::EndDialog(hwnd_, IDCANCEL);
      return;
    case kBrowse:
      Browse();
      return;
    case kFolders:
      if (notification == LBN_SELCHANGE) ShowChoice();
      if (notification == LBN_DBLCLK) Accept();
      return;
    default:
      return;
  }
}

void GameFolderDialog::AddFolder(const std::filesystem::path& folder) {
  const HWND list = ::GetDlgItem(hwnd_, kFolders);
  // A folder listed already gets no second item and is only selected.
  auto listed = std::ranges::find(listed_, folder);
  if (listed == listed_.end()) {
    ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    listed = listed_.insert(listed_.end(), folder);
    // A list box does not work out its horizontal scroll range itself. The extent only grows: a
    // text 300 wide sets 308, and a later one of 200 leaves it at that.
    const auto widest = static_cast<int>(::SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0));
    const int width = TextWidth(list, folder.native()) + 8;
    if (width > widest) ::SendMessageW(list, LB_SETHORIZONTALEXTENT, width, 0);
  }
  ::SendMessageW(list, LB_SETCURSEL, listed - listed_.begin(), 0);
  // LB_SETCURSEL sends no LBN_SELCHANGE, so OK is brought up to date here.
  ShowChoice();
}

// OK is enabled while a folder is chosen.
void GameFolderDialog::ShowChoice() const {
  ::EnableWindow(::GetDlgItem(hwnd_, IDOK), Selected().has_value());
}

std::optional<std::filesystem::path> GameFolderDialog::Selected() const {
  const auto index = ::SendDlgItemMessageW(hwnd_, kFolders, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL gives LB_ERR, which is -1, when nothing is selected.
  if (index < 0 || static_cast<size_t>(index) >= listed_.size()) return std::nullopt;
  return listed_[static_cast<size_t>(index)];
}

void GameFolderDialog::Accept() {
  const auto folder = Selected();
  // A double click comes here without passing the OK button, so its disabled state is not enough.
  if (!folder) return;
  if (!HoldsHsFile(*folder, args_.store)) {
    const std::wstring warning =
        folder->native() +
        L" holds no hs.dat.\n\nVarnholt would keep its files there and show no high scores until "
        L"the game writes hs.dat there. Use this folder all the same?";
    // No is the default button, so a hasty Enter returns to the open dialog with nothing chosen.
    if (::MessageBoxW(hwnd_, warning.c_str(), kGameFolderDialogTitle,
                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
      return;
    }
  }
  chosen_ = folder;
  ::EndDialog(hwnd_, IDOK);
}

void GameFolderDialog::Browse() {
  // With nothing selected and no current folder the start is empty, which PickFolder allows. The
  // folder picked is only listed and selected; OK must still confirm it.
  if (const auto folder = PickFolder(hwnd_, Selected().value_or(args_.current),
                                     L"Choose the folder that holds hs.dat")) {
    AddFolder(*folder);
  }
}

std::optional<std::filesystem::path> DialogGameFolderChooser::Choose(
    const FoundFolders& found, const std::filesystem::path& current) {
  // GetActiveWindow gives null when this thread has no active window; the dialog then has no
  // owner.
  return GameFolderDialog({found, current, store_, ::GetActiveWindow()}).Run();
}

void DialogGameFolderChooser::TellHeld(const RunningCopy& copy) {
  MeetRunningCopy(copy, kNotSwitchedAfter);
}

}  // namespace varnholt
