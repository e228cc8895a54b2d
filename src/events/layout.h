// The windows' design: places and sizes in pixels at 96 dots per inch, and the rule that fits
// the text box and the archive list to their windows.
#pragma once

#include <algorithm>

namespace varnholt {

struct Rect {
  int left;
  int top;
  int width;
  int height;
};

struct Size {
  int width;
  int height;
};

// The main window: outer size 434 by 475, a client area of 425 by 451 around its controls.
inline constexpr Rect kMainWindowRect{8, 1, 434, 475};
inline constexpr Size kMainWindowClient{425, 451};
inline constexpr Rect kReadButRect{8, 8, 113, 25};
inline constexpr Rect kScoresRect{128, 8, 75, 25};
inline constexpr Rect kMainLabelRect{208, 8, 209, 25};
inline constexpr Rect kMemo1Rect{8, 40, 409, 401};

// The archive window: outer size 184 by 475, a client area of 177 by 451.
inline constexpr Rect kArchiveWindowRect{437, 3, 184, 475};
inline constexpr Size kArchiveWindowClient{177, 451};
inline constexpr Rect kSummaryRect{8, 8, 161, 17};
// The find box on a line of its own below the summary, with its label before it; the list below.
inline constexpr Rect kFindLabelRect{8, 28, 28, 13};
inline constexpr Rect kFindRect{40, 25, 129, 21};
inline constexpr Rect kListBox1Rect{8, 50, 161, 391};

// The archive window's client width: the design's, or more where the summary, `summary_width`
// wide in the font the window got, needs more between the margins of 8 pixels.
inline int ArchiveClientWidth(int summary_width) {
  return std::max(kArchiveWindowClient.width, kSummaryRect.left + summary_width + 8);
}

// The character height of the windows' fonts.
inline constexpr int kCharacterHeight = 11;

// The size of a control whose top is fixed and that fills its window's client area with a
// margin of 8 pixels left and right and 10 below; no side is less than 0.
inline Size FillBelow(Size client, int top) {
  return {std::max(0, client.width - 16), std::max(0, client.height - top - 10)};
}

}  // namespace varnholt
