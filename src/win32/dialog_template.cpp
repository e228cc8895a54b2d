/*
 * Writes a dialog template as one run of 16-bit words: header, menu, class, title and font, then
 * the items. The order of the pushes is the format itself, so a field added, dropped or moved
 * shifts the meaning of everything after it.
 */
#include "win32/dialog_template.h"

namespace varnholt {
namespace {

constexpr WORD kFontPoints = 9;

// Low word first, as a DWORD lies in memory: 0x00010002 goes in as 2, then 1.
void Add(std::vector<WORD>& bytes, DWORD value) {
  bytes.push_back(LOWORD(value));
  bytes.push_back(HIWORD(value));
}

void Add(std::vector<WORD>& bytes, const std::wstring& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.push_back(0);
}

// Items must start on a DWORD boundary: after 33 words one zero is added, after 34 none.
void AlignToDword(std::vector<WORD>& bytes) {
  if (bytes.size() % 2 != 0) bytes.push_back(0);
}

void AddItem(std::vector<WORD>& bytes, const DialogItem& item) {
  AlignToDword(bytes);
  Add(bytes, WS_CHILD | WS_VISIBLE | item.style);
  Add(bytes, DWORD{0});  // extended style
  for (const short place : {item.x, item.y, item.width, item.height}) {
    bytes.push_back(static_cast<WORD>(place));
  }
  bytes.push_back(item.id);
  bytes.push_back(0xFFFF);  // a predefined class follows
  bytes.push_back(static_cast<WORD>(item.kind));
  Add(bytes, item.text);
  bytes.push_back(0);  // no creation data
}

}  // namespace

std::vector<WORD> DialogTemplate(const DialogArgs& args) {
  std::vector<WORD> bytes;
  Add(bytes, DWORD{DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU});
  Add(bytes, DWORD{0});  // extended style
  bytes.push_back(static_cast<WORD>(args.items.size()));
  for (const short place : {short{0}, short{0}, args.width, args.height}) {
    bytes.push_back(static_cast<WORD>(place));
  }
  bytes.push_back(0);  // no menu
  bytes.push_back(0);  // the dialog class
  Add(bytes, args.title);
  // DS_SETFONT in the style makes the dialog manager expect this size and the face name here.
  bytes.push_back(kFontPoints);
  Add(bytes, std::wstring(L"Segoe UI"));
  for (const DialogItem& item : args.items) AddItem(bytes, item);
  return bytes;
}

}  // namespace varnholt
