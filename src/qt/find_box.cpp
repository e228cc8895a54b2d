/*
 * A line edit that hands on each new text in Windows-1252 and handles a few keys itself, leaving
 * the others to the base class.
 */
#include "qt/find_box.h"

#include <QKeyEvent>

#include "events/archive_filter.h"
#include "events/archive_window.h"
#include "qt/windows1252.h"

namespace varnholt {

FindBox::FindBox(QWidget* parent, std::function<void(std::string_view)> on_change,
                 std::function<void()> to_list)
    : QLineEdit(parent), to_list_(std::move(to_list)) {
  setAccessibleName(FromWindows1252(kFindName));
  setAccessibleDescription(FromWindows1252(kFindDescription));
  connect(this, &QLineEdit::textChanged, [on_change = std::move(on_change)](const QString& text) {
    on_change(Utf16ToWindows1252(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()))));
  });
}

void FindBox::keyPressEvent(QKeyEvent* event) {
  // Enter on the keypad carries KeypadModifier, so that one is masked out. With Shift, Ctrl or Alt
  // held the switch gets 0 and the key goes to the line edit.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  switch (plain ? event->key() : 0) {
    case Qt::Key_Escape:
      if (text().isEmpty()) return event->ignore();  // the window's: a close request
      // Clearing emits textChanged, so on_change gets the empty text as well.
      return clear();
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return to_list_();
    default:
      return QLineEdit::keyPressEvent(event);
  }
}

}  // namespace varnholt
