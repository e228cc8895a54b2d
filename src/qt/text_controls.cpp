#include "qt/text_controls.h"

#include <utility>

#include "qt/windows1252.h"

namespace varnholt {

MemoBox::MemoBox(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(true);
  setContextMenuPolicy(Qt::NoContextMenu);  // the window's menu serves the text box too
}

void MemoBox::Append(std::string_view line) {
  if (held_) {
    held_lines_ << FromWindows1252(line);
    return;
  }
  appendPlainText(FromWindows1252(line));
}

// The lines that follow a clearing (a read's) are held until the event that wrote them has
// ended, and then laid out at once: one layout of the box in place of one a line.
void MemoBox::Clear() {
  clear();
  held_lines_.clear();
  if (std::exchange(held_, true)) return;
  QMetaObject::invokeMethod(this, &MemoBox::ShowHeldLines, Qt::QueuedConnection);
}

void MemoBox::ShowHeldLines() {
  held_ = false;
  if (!held_lines_.isEmpty()) appendPlainText(held_lines_.join(QLatin1Char('\n')));
  held_lines_.clear();
}

QStringList MemoBox::Lines() const {
  QStringList lines;
  if (!document()->isEmpty()) lines = toPlainText().split(QLatin1Char('\n'));
  return lines + held_lines_;
}

CaptionLabel::CaptionLabel(std::string_view text, QWidget* parent)
    : QLabel(FromWindows1252(text), parent) {}

void CaptionLabel::SetText(std::string_view text) {
  setText(FromWindows1252(text));
  resize(sizeHint().width(), height());
  if (on_text_set_) on_text_set_();
}

int CaptionLabel::WidthFor(std::string_view text) const {
  QLabel sized(FromWindows1252(text));
  sized.setFont(font());
  return sized.sizeHint().width();
}

}  // namespace varnholt
