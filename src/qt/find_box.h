// The archive window's find box: a line of text whose every change the window's filter takes.
// Esc clears a text that is not empty, and on an empty one goes to the window, which it hides;
// Down and Enter move into the list.
#pragma once

#include <QLineEdit>
#include <functional>

namespace varnholt {

class FindBox : public QLineEdit {
 public:
  // `on_change` gets each new text in Windows-1252; `to_list` moves the focus into the list.
  FindBox(QWidget* parent, std::function<void(std::string_view)> on_change,
          std::function<void()> to_list);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<void()> to_list_;
};

}  // namespace varnholt
