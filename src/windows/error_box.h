// Errors that an event handler does not handle itself end that handler and are shown in the
// error box; the program then goes on with the next event.
#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace varnholt {

// Shows the error box: the text, a stop icon and an OK button, titled with the program's title.
void ShowErrorBox(const QString& text);

// The program's title: its file name up to the first full stop, first letter upper case, the
// rest lower case ("Varnholt").
QString ProgramTitle();

// Replaces the error box, e.g. by a recorder; an empty function restores the box.
using ErrorBoxHandler = std::function<void(const QString& title, const QString& text)>;
void SetErrorBoxHandler(ErrorBoxHandler handler);

// The error's text followed by a full stop.
QString ErrorBoxText(const std::exception& error);

// Runs one event handler's work; an error it raises is shown in the error box.
template <typename Work>
void Guarded(Work&& work) {
  try {
    work();
  } catch (const std::exception& error) {
    ShowErrorBox(ErrorBoxText(error));
  }
}

}  // namespace varnholt
