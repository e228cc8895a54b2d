// The error box on the toolkit's message box.
#pragma once

#include <QString>
#include <functional>

#include "events/controls.h"

namespace varnholt {

class QtErrorBox : public ErrorBox {
 public:
  // A message box with a stop icon and an OK button, titled with the program's title.
  void Show(std::string_view text) override;
};

// Replaces every error box, e.g. by a recorder; an empty function restores the box.
using ErrorBoxHandler = std::function<void(const QString& title, const QString& text)>;
void SetErrorBoxHandler(ErrorBoxHandler handler);

}  // namespace varnholt
