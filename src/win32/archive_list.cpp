#include "win32/archive_list.h"

#include "runtime/win32/wide_text.h"

namespace varnholt {
namespace {

constexpr int kTextIndent = 2;

}  // namespace

ArchiveListBox::ArchiveListBox(const ControlArgs& args, ArchiveList& archive)
    : hwnd(args.parent.CreateControl(L"LISTBOX", {},
                                     WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NODATA |
                                         LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT,
                                     WS_EX_CLIENTEDGE, args.place, args.font)),
      archive_(archive) {
  ::SendMessageW(hwnd, LB_SETCOUNT, static_cast<WPARAM>(archive_.Count()), 0);
  archive_.AddListener(this);
}

ArchiveListBox::~ArchiveListBox() {
  archive_.RemoveListener(this);
}

void ArchiveListBox::Draw(const DRAWITEMSTRUCT& item) const {
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const HDC dc = item.hDC;
  ::SetBkColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const int index = static_cast<int>(item.itemID);
  const std::wstring text =
      index >= 0 && index < archive_.Count() ? WideText(archive_.Get(index)) : std::wstring();
  ::ExtTextOutW(dc, item.rcItem.left + kTextIndent, item.rcItem.top, ETO_OPAQUE | ETO_CLIPPED,
                &item.rcItem, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  if ((item.itemState & ODS_FOCUS) != 0) ::DrawFocusRect(dc, &item.rcItem);
}

void ArchiveListBox::SetItemHeight(int height) const {
  ::SendMessageW(hwnd, LB_SETITEMHEIGHT, 0, height);
}

void ArchiveListBox::AfterInsert() {
  ::SendMessageW(hwnd, LB_INSERTSTRING, static_cast<WPARAM>(inserting_), 0);
}

// Many items go at once when the duplicates are deleted: the list is drawn once, afterwards.
void ArchiveListBox::BeforeRemove(int first, int last) {
  SetRedraw(false);
  for (int index = last; index >= first; --index) {
    ::SendMessageW(hwnd, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  }
}

void ArchiveListBox::AfterRemove() {
  SetRedraw(true);
}

void ArchiveListBox::BeforeReset() {
  SetRedraw(false);
}

void ArchiveListBox::AfterReset() {
  ::SendMessageW(hwnd, LB_SETCOUNT, static_cast<WPARAM>(archive_.Count()), 0);
  SetRedraw(true);
}

void ArchiveListBox::SetRedraw(bool redraw) const {
  ::SendMessageW(hwnd, WM_SETREDRAW, redraw, 0);
  if (redraw) ::InvalidateRect(hwnd, nullptr, TRUE);
}

}  // namespace varnholt
