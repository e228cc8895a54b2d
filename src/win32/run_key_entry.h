// "Start at log-in" on Windows: the value "Varnholt" under the user's Run key, which starts the
// program at each log-in, minimised and finding the game.
#pragma once

#include <filesystem>
#include <string>

#include "events/log_in_start.h"

namespace varnholt {

inline constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t kRunValue[] = L"Varnholt";

class RunKeyEntry : public LogInEntry {
 public:
  // `program`: the program file that the entry starts.
  explicit RunKeyEntry(std::filesystem::path program) : program_(std::move(program)) {}

  bool Exists() const override;
  void Write() override;
  void Remove() override;

  // The command line the entry holds.
  std::wstring CommandLine() const;

 private:
  std::filesystem::path program_;
};

}  // namespace varnholt
