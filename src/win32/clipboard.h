// The system's clipboard, for the texts the windows copy.
#pragma once

#include <windows.h>

#include <string_view>

namespace varnholt {

// Puts the text (Windows-1252) on the clipboard as Unicode text, for `owner`; an empty text, or a
// clipboard another program holds, leaves it as it was.
void CopyToClipboard(HWND owner, std::string_view text);

}  // namespace varnholt
