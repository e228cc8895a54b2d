// The game folder used last, in the user's part of the registry: the value GameFolder of
// HKEY_CURRENT_USER\Software\Varnholt.
#pragma once

#include <string>

#include "events/game_folder.h"

namespace varnholt {

class RegistryMemory : public GameFolderMemory {
 public:
  // `key` below HKEY_CURRENT_USER.
  explicit RegistryMemory(std::wstring key = L"Software\\Varnholt") : key_(std::move(key)) {}

  std::optional<std::filesystem::path> Recall() const override;
  // The key is made only once a folder is remembered.
  void Remember(const std::filesystem::path& folder) override;

 private:
  std::wstring key_;
};

}  // namespace varnholt
