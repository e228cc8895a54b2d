#include "windows/memo_box.h"

#include "windows/windows1252.h"

namespace varnholt {

MemoBox::MemoBox(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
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

}  // namespace varnholt
