// The text controls that the window events write to: the main window's text box and the labels.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>
#include <functional>

#include "core/text_box.h"
#include "events/controls.h"

namespace varnholt {

// The main window's multi-line text box. The program clears it and appends lines to it; the
// user may type into it, and nothing reads what is typed. Tab moves the focus on.
class MemoBox : public QPlainTextEdit, public TextBox {
 public:
  explicit MemoBox(QWidget* parent);

  void Append(std::string_view line) override;
  void Clear() override;

  // Its lines, those held included.
  QStringList Lines() const;
  // Whether lines written wait to be shown: until then a paint does not show them.
  bool HoldsLines() const { return held_; }

 private:
  void ShowHeldLines();

  bool held_ = false;
  QStringList held_lines_;
};

// A label as wide as its text: a longer text is never cut at the design width.
class CaptionLabel : public QLabel, public Caption {
 public:
  CaptionLabel(std::string_view text, QWidget* parent);

  void SetText(std::string_view text) override;
  // The width the label takes with `text`.
  int WidthFor(std::string_view text) const;
  // What runs after each SetText, once the label has its new width; nothing until it is set.
  void OnTextSet(std::function<void()> on_text_set) { on_text_set_ = std::move(on_text_set); }

 private:
  std::function<void()> on_text_set_;
};

}  // namespace varnholt
