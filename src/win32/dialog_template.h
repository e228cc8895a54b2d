// A dialog's template made in memory, for the platform's dialog manager: it gives the dialog
// its tab order (the order of the items), the default button, Esc for Cancel, the mnemonics of
// the labels, and the names that screen readers read (a label names the control after it).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace varnholt {

// The predefined window classes of the items, by their atoms.
enum class DialogItemKind : WORD { kButton = 0x0080, kStatic = 0x0082, kListBox = 0x0083 };

// A control of the dialog; its place in dialog units.
struct DialogItem {
  DialogItemKind kind;
  std::wstring text;
  WORD id;
  DWORD style;
  short x, y, width, height;
};

struct DialogArgs {
  std::wstring title;
  short width, height;  // dialog units
  std::vector<DialogItem> items;
};

// The template's bytes (DLGTEMPLATE and its DLGITEMTEMPLATE items), in the system's dialog font.
std::vector<WORD> DialogTemplate(const DialogArgs& args);

}  // namespace varnholt
