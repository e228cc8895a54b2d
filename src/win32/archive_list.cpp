#include "win32/archive_list.h"

#include <algorithm>

#include "runtime/windows1252.h"
#include "win32/device_context.h"
#include "win32/list_accessible.h"

namespace varnholt {
namespace {

constexpr int kItemHeight = 15;  // at 96 dots per inch
// The list view makes each row one pixel higher than the images of its items; an image list of
// blank images sets the rows' height.
constexpr int kRowBorder = 1;
// The room the list view leaves beside an item's text, in design pixels.
constexpr int kTextMargins = 12;
// Posted to the list when its drawing is held.
constexpr UINT kDrawHeldChanges = WM_APP + 1;
constexpr UINT_PTR kListSubclass = 1;

}  // namespace

ArchiveListView::ArchiveListView(const ControlArgs& args, FilteredArchive& shown,
                                 ArchiveList& archive)
    : hwnd(args.parent.CreateControl(WC_LISTVIEWW, {},
                                     WS_TABSTOP | WS_GROUP | LVS_REPORT | LVS_OWNERDATA |
                                         LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                                     WS_EX_CLIENTEDGE, args.place, args.font)),
      name_(args.name),
      shown_(shown),
      longest_line_(archive) {
  ListView_SetExtendedListViewStyle(hwnd, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  ListView_InsertColumn(hwnd, 0, &column);
  ::SetWindowSubclass(hwnd, ListProcedure, kListSubclass, reinterpret_cast<DWORD_PTR>(this));
  shown_.AddListener(this);
  SetCount();
}

ArchiveListView::~ArchiveListView() {
  shown_.RemoveListener(this);
  ::RemoveWindowSubclass(hwnd, ListProcedure, kListSubclass);
}

LRESULT CALLBACK ArchiveListView::ListProcedure(HWND hwnd, UINT message, WPARAM wparam,
                                                LPARAM lparam, UINT_PTR, DWORD_PTR list) {
  auto& view = *reinterpret_cast<ArchiveListView*>(list);
  if (message == WM_GETOBJECT) {
    const LRESULT answer = AnswerListObjectRequest(hwnd, wparam, lparam, view.name_);
    return answer != 0 ? answer : ::DefSubclassProc(hwnd, message, wparam, lparam);
  }
  if (message != kDrawHeldChanges) return ::DefSubclassProc(hwnd, message, wparam, lparam);
  view.drawing_held_ = false;
  // The longest line may have heard of the change after the list: the filter's view, which the
  // list follows, listens to the archive from before the list was made.
  if (view.longest_line_.Length() != view.fitted_length_) view.FitColumn();
  ::SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

// The text goes straight into the control's buffer: no text is made for it.
void ArchiveListView::GiveText(NMLVDISPINFOW& request) const {
  LVITEMW& item = request.item;
  if ((item.mask & LVIF_TEXT) == 0 || item.cchTextMax <= 0) return;
  const std::string_view line =
      item.iItem >= 0 && item.iItem < shown_.Count() ? shown_.Get(item.iItem) : "";
  const size_t length = std::min(line.size(), static_cast<size_t>(item.cchTextMax - 1));
  for (size_t i = 0; i < length; ++i) {
    item.pszText[i] = static_cast<wchar_t>(FromWindows1252(static_cast<unsigned char>(line[i])));
  }
  item.pszText[length] = L'\0';
}

void ArchiveListView::SetItemHeight(int dpi) {
  const HIMAGELIST rows =
      ::ImageList_Create(1, Scaled(kItemHeight, dpi) - kRowBorder, ILC_COLOR, 0, 1);
  if (const HIMAGELIST before = ListView_SetImageList(hwnd, rows, LVSIL_SMALL)) {
    ::ImageList_Destroy(before);
  }
}

// The list's font is of fixed pitch: the longest line is the widest. The column keeps its width
// while the list is resized: a new width makes the list view lay out and draw every row again.
void ArchiveListView::FitColumn() const {
  const SIZE character = TextExtent(hwnd, FontOf(hwnd), L"0");
  fitted_length_ = longest_line_.Length();
  const int width = static_cast<int>(fitted_length_) * character.cx +
                    Scaled(kTextMargins, static_cast<int>(::GetDpiForWindow(hwnd)));
  if (width != ListView_GetColumnWidth(hwnd, 0)) ListView_SetColumnWidth(hwnd, 0, width);
}

int ArchiveListView::SelectedRow() const {
  return ListView_GetNextItem(hwnd, -1, LVNI_SELECTED);
}

void ArchiveListView::SelectRow(int row) const {
  const UINT marks = LVIS_SELECTED | LVIS_FOCUSED;
  ListView_SetItemState(hwnd, row, marks, marks);
  ListView_EnsureVisible(hwnd, row, FALSE);
}

void ArchiveListView::AfterInsert() {
  HoldDrawing();
  SetCount();
  MoveMarks(inserting_, inserting_ - 1, 1);
}

void ArchiveListView::BeforeRemove(int first, int last) {
  HoldDrawing();
  MoveMarks(first, last, first - last - 1);
}

void ArchiveListView::AfterRemove() {
  SetCount();
}

void ArchiveListView::BeforeReset() {
  HoldDrawing();
  MoveMarks(0, ArchiveList::kMaxCount, 0);
}

void ArchiveListView::AfterReset() {
  SetCount();
}

// The rows after a change show other lines than before: all rows in view are drawn again, and
// only they (the list view would mark each of its items for drawing). The column is fitted again
// when the longest line is another length.
void ArchiveListView::SetCount() const {
  ListView_SetItemCountEx(hwnd, shown_.Count(), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
  ::InvalidateRect(hwnd, nullptr, FALSE);
  if (longest_line_.Length() != fitted_length_) FitColumn();
}

void ArchiveListView::HoldDrawing() {
  if (drawing_held_) return;
  drawing_held_ = true;
  ::SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
  ::PostMessageW(hwnd, kDrawHeldChanges, 0, 0);
}

void ArchiveListView::MoveMarks(int first, int last, int shift) const {
  for (const UINT mark : {LVIS_SELECTED, LVIS_FOCUSED}) {
    const int index = ListView_GetNextItem(hwnd, -1, mark);  // LVNI_ and LVIS_ agree
    if (index < first) continue;
    ListView_SetItemState(hwnd, index, 0, mark);
    if (index > last) ListView_SetItemState(hwnd, index + shift, mark, mark);
  }
}

}  // namespace varnholt
