// The Win32 archive window's find box: its text narrows the list, Esc clears then hides, Down and
// Enter reach the list, Ctrl+F and Alt+F reach the box and Tab the list after it, and the games
// copied are read back from the clipboard as a spreadsheet would take them.
#include <gtest/gtest.h>

#include <string>

#include "runtime/win32/wide_text.h"
#include "win32/controls.h"
#include "window_fixtures.h"

namespace varnholt {
namespace {

using testing::PumpUntil;
using testing::StartedProgram;

// Row numbers in the tests follow this order: Alpha is 0, B\xE9la 1 and =Alpha2 2. The last name
// begins with an equals sign to exercise the escaping in copies.
const std::vector<testing::NamedFile> kFiles = {
    {"ScoreArc.txt",
     testing::CrLfLines({" 612|3|Har|1|Alpha", " 950|7|Ord|8|B\xE9la", "1200|5|Ord|9|=Alpha2"})}};
constexpr char kHeader[] = "score\tlevel\thouse\trank\tplayer\tfirst_seen\r\n";

// Gives an empty string while another window holds the clipboard open, so a polling caller simply
// tries again. The handle stays the clipboard's own: the text is copied out before closing, and
// nothing is freed.
std::string ClipboardText() {
  std::string text;
  if (!::OpenClipboard(nullptr)) return text;
  if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    text = Windows1252Text(static_cast<const wchar_t*>(::GlobalLock(data)));
    ::GlobalUnlock(data);
  }
  ::CloseClipboard();
  return text;
}

int ListCount(const TForm2& form) {
  return static_cast<int>(::SendMessageW(form.ListBox1->hwnd, LVM_GETITEMCOUNT, 0, 0));
}

// The archive window shown and active, with the focus in its find box.
bool ShowTheArchiveWindow(StartedProgram& program) {
  program.Form2.Show();
  // Key presses go to the focused control, so the tests wait for the focus before they press
  // anything.
  return PumpUntil([&] { return ::GetFocus() == program.Form2.Find.hwnd; });
}

// Replaces the whole text, so a second call does not append. The tests check the list straight
// afterwards without pumping messages, so the filter has to be applied within this call.
void Type(const TForm2& form, const wchar_t* text) {
  ::SetWindowTextW(form.Find.hwnd, text);
}

TEST(Win32FindBox, TextNarrowsTheListAndKeepsTheSelectedGame) {
  StartedProgram program(kFiles);
  ASSERT_TRUE(ShowTheArchiveWindow(program));
  TForm2& form = program.Form2;
  form.ListBox1->SelectRow(2);
  // Matches Alpha and =Alpha2 whatever the letter case; B\xE9la drops out from between them, so
  // the selected row moves from 2 to 1.
  Type(form, L"alp");
  EXPECT_EQ(ListCount(form), 2);
  EXPECT_EQ(form.ListBox1->SelectedRow(), 1);  // =Alpha2 stays selected
  EXPECT_EQ(form.Label1.Text(), "2 of 3 games: Atr 0  Har 1 Ord 1");
  // A term that cannot be read matches no game, although "alp" alone matches two; the archive
  // itself keeps its three.
  Type(form, L"alp m:x");
  EXPECT_EQ(ListCount(form), 0);
  EXPECT_EQ(form.Label1.Text(), "Cannot read m:x. 0 of 3 games: Atr 0  Har 0 Ord 0");
  EXPECT_EQ(form.Archive().Count(), 3);
}

TEST(Win32FindBox, EscClearsThenHides) {
  StartedProgram program(kFiles);
  ASSERT_TRUE(ShowTheArchiveWindow(program));
  TForm2& form = program.Form2;
  Type(form, L"ord");
  // Waiting for the empty text separates the two presses: the second Esc hides the window only
  // because the box is already empty.
  ASSERT_TRUE(program.PressUntil(VK_ESCAPE, [&] { return WindowText(form.Find.hwnd).empty(); }));
  EXPECT_TRUE(::IsWindowVisible(form.hwnd()));
  EXPECT_EQ(ListCount(form), 3);
  EXPECT_EQ(form.Label1.Text(), "Atr 0  Har 1 Ord 2 Tot 3");
  EXPECT_TRUE(program.PressUntil(VK_ESCAPE, [&] { return !::IsWindowVisible(form.hwnd()); }));
}

TEST(Win32FindBox, DownAndEnterMoveIntoTheList) {
  // A new program for each key, so that the focus and selection left by Down cannot satisfy the
  // check for Enter.
  for (const WORD key : {WORD{VK_DOWN}, WORD{VK_RETURN}}) {
    StartedProgram program(kFiles);
    ASSERT_TRUE(ShowTheArchiveWindow(program));
    TForm2& form = program.Form2;
    Type(form, L"ord");
    EXPECT_TRUE(program.PressUntil(key, [&] { return ::GetFocus() == form.ListBox1->hwnd; }));
    EXPECT_EQ(form.ListBox1->SelectedRow(), 0);
  }
}

TEST(Win32FindBox, KeysReachTheBoxAndTabReachesTheListNext) {
  StartedProgram program(kFiles);
  ASSERT_TRUE(ShowTheArchiveWindow(program));
  TForm2& form = program.Form2;
  EXPECT_TRUE(program.PressUntil(VK_TAB, [&] { return ::GetFocus() == form.ListBox1->hwnd; }));
  // The Tab before left the focus in the list, so the shortcut really has to move it; the same is
  // set up again for Alt+F.
  EXPECT_TRUE(program.PressUntil(
      'F', [&] { return ::GetFocus() == form.Find.hwnd; }, VK_CONTROL));
  ::SetFocus(form.ListBox1->hwnd);
  EXPECT_TRUE(program.PressUntil(
      'F', [&] { return ::GetFocus() == form.Find.hwnd; }, VK_MENU));
}

TEST(Win32FindBox, CopiesGoToTheClipboardAsTabSeparatedLines) {
  StartedProgram program(kFiles);
  ASSERT_TRUE(ShowTheArchiveWindow(program));
  TForm2& form = program.Form2;
  Type(form, L"ord");
  ::SetFocus(form.ListBox1->hwnd);
  form.ListBox1->SelectRow(1);
  // The codes are written out as words, 9 as Chief Warlord, and the apostrophe keeps a spreadsheet
  // from taking the name as a formula. The last column is empty, which leaves a tab before the
  // line end.
  const std::string game = std::string(kHeader) + "1200\t5\tOrdos\tChief Warlord\t'=Alpha2\t\r\n";
  EXPECT_TRUE(program.PressUntil(
      'C', [&] { return ClipboardText() == game; }, VK_CONTROL));

  // Takes both games that pass the filter, not just the selected row 1, and leaves out Alpha. The
  // padding before 950 is gone in the copy.
  form.Command(form.ListMenu.CommandOf(0));
  EXPECT_EQ(ClipboardText(), std::string(kHeader) + "950\t7\tOrdos\tWarlord\tB\xE9la\t\r\n" +
                                 "1200\t5\tOrdos\tChief Warlord\t'=Alpha2\t\r\n");
}

}  // namespace
}  // namespace varnholt
