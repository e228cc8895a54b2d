// What the window events reach of the windows besides the text box: small interfaces that each
// front end implements over its toolkit's controls.
#pragma once

#include <filesystem>
#include <string_view>

namespace varnholt {

// A label's text.
class Caption {
 public:
  virtual void SetText(std::string_view text) = 0;

 protected:
  ~Caption() = default;
};

// A toolkit timer: once started it ticks every interval until stopped; starting it again
// counts a full interval anew.
class TimerDevice {
 public:
  virtual void Start(int interval_ms) = 0;
  virtual void Stop() = 0;

 protected:
  ~TimerDevice() = default;
};

// Work done in short steps between the toolkit's events, so that no step holds the windows for
// long: once asked, the toolkit calls the step's handler after the events that wait, input and
// painting among them.
class StepDevice {
 public:
  virtual void Request() = 0;

 protected:
  ~StepDevice() = default;
};

// The error box: the text, an OK button and a stop icon. Returns once the user has closed it;
// meanwhile the toolkit goes on handling events, timer ticks among them.
class ErrorBox {
 public:
  virtual void Show(std::string_view text) = 0;

 protected:
  ~ErrorBox() = default;
};

// The user's default web browser.
class Browser {
 public:
  // Opens the file, given by its absolute path, in the browser and returns at once.
  virtual void Open(const std::filesystem::path& file) = 0;

 protected:
  ~Browser() = default;
};

}  // namespace varnholt
