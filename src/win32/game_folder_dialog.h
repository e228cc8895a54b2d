// The dialog that asks for the game folder: a sentence that says what to choose, the folders
// found, a button that browses for another folder, OK and Cancel. A chosen folder without
// "hs.dat" is taken only once the player confirms it.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "events/game_folder.h"

namespace varnholt {

inline constexpr wchar_t kGameFolderDialogTitle[] = L"Game folder";

struct GameFolderDialogArgs {
  FoundFolders found;
  std::filesystem::path current;  // listed and chosen to begin with; empty at a start
  VirtualStore store;             // where the game may keep its "hs.dat" instead
  HWND owner = nullptr;
};

class GameFolderDialog {
 public:
  // The ids of its controls.
  static constexpr WORD kSentence = 100;
  static constexpr WORD kListLabel = 101;
  static constexpr WORD kFolders = 102;
  static constexpr WORD kBrowse = 103;

  explicit GameFolderDialog(GameFolderDialogArgs args) : args_(std::move(args)) {}

  // Shows the dialog until the player closes it: the folder chosen, or nothing.
  std::optional<std::filesystem::path> Run();

 private:
  static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void Init(HWND hwnd);
  void Command(WORD id, WORD notification);
  void AddFolder(const std::filesystem::path& folder);
  void ShowChoice() const;
  std::optional<std::filesystem::path> Selected() const;
  void Accept();
  void Browse();

  GameFolderDialogArgs args_;
  HWND hwnd_ = nullptr;
  std::vector<std::filesystem::path> listed_;  // the list's items, in its order
  std::optional<std::filesystem::path> chosen_;
};

// The shell's dialog for choosing a folder, titled `title`, starting in `start` (when not empty).
std::optional<std::filesystem::path> PickFolder(HWND owner, const std::filesystem::path& start,
                                                const wchar_t* title);

// The chooser of the program: the dialog, owned by the active window.
class DialogGameFolderChooser : public GameFolderChooser {
 public:
  explicit DialogGameFolderChooser(VirtualStore store) : store_(std::move(store)) {}
  std::optional<std::filesystem::path> Choose(const FoundFolders& found,
                                              const std::filesystem::path& current) override;
  void TellHeld(const RunningCopy& copy) override;

 private:
  VirtualStore store_;
};

}  // namespace varnholt
