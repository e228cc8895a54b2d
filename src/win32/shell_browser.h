// The desktop's default web browser, through the shell.
#pragma once

#include <shellapi.h>
#include <windows.h>

#include "events/controls.h"

namespace varnholt {

class ShellBrowser : public Browser {
 public:
  void Open(const std::filesystem::path& file) override {
    ::ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
};

}  // namespace varnholt
