// The main window's multi-line text box. The program clears it and appends lines to it; the
// user may type into it, and nothing reads what is typed.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

#include "core/text_box.h"

namespace varnholt {

class MemoBox : public QPlainTextEdit, public TextBox {
 public:
  explicit MemoBox(QWidget* parent);

  void Append(std::string_view line) override;
  void Clear() override;

  QStringList Lines() const;
};

}  // namespace varnholt
