// The dialog that asks for the game folder: a sentence that says what to choose, the folders
// found, a button that browses for another folder, OK and Cancel. A chosen folder without
// "hs.dat" is taken only once the player confirms it.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "events/game_folder.h"

namespace varnholt {

inline constexpr char kGameFolderDialogTitle[] = "Game folder";

class GameFolderDialog : public QDialog {
 public:
  // Lists the folders found and `current` (when not empty), which is chosen to begin with.
  GameFolderDialog(const FoundFolders& found, const std::filesystem::path& current,
                   QWidget* parent = nullptr);

  // The folder chosen in the list; empty when none is.
  std::filesystem::path Chosen() const;

  QLabel* const Sentence;
  QLabel* const ListLabel;
  QListWidget* const Folders;
  QPushButton* const Browse;
  QDialogButtonBox* const Buttons;

  // Takes a folder without "hs.dat" only when the player confirms it.
  void accept() override;

 private:
  void AddFolder(const std::filesystem::path& folder);
  void BrowseClick();
};

// The chooser of the program: the dialog, over the active window.
class DialogGameFolderChooser : public GameFolderChooser {
 public:
  std::optional<std::filesystem::path> Choose(const FoundFolders& found,
                                              const std::filesystem::path& current) override;
  void TellHeld(const RunningCopy& copy) override;
};

}  // namespace varnholt
