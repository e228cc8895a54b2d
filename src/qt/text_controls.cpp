#include "qt/text_controls.h"

#include "qt/windows1252.h"

namespace varnholt {

MemoBox::MemoBox(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(true);
  setContextMenuPolicy(Qt::NoContextMenu);  // the window's menu serves the text box too
}

void MemoBox::Append(std::string_view line) {
  appendPlainText(FromWindows1252(line));
}

void MemoBox::Clear() {
  clear();
}

QStringList MemoBox::Lines() const {
  if (document()->isEmpty()) return {};
  return toPlainText().split(QLatin1Char('\n'));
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
