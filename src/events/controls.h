// What the window events reach of the windows besides the text box: small interfaces that each
// front end implements over its toolkit's controls.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace varnholt {

// A label's text, in Windows-1252 as all the windows' texts.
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

// The system's notification of changes in a folder. Once it watches a folder, the front end
// hands each change of an entry that IsHsFileName names (made, written, renamed to it) to
// MainWindow::HsChanged, and the end of a watch (the folder gone) to MainWindow::WatchLost. It
// wakes nothing while nothing changes.
class FolderWatchDevice {
 public:
  // Starts watching `folder`: an empty text when it does, else why it cannot, one of the texts
  // below or the system's reason.
  virtual std::string Watch(const std::filesystem::path& folder) = 0;

 protected:
  ~FolderWatchDevice() = default;
};

// Why a folder is not watched.
inline constexpr std::string_view kWatchNetworkShare =
    "its folder is on a network share, whose changes the system does not report";
inline constexpr std::string_view kWatchLimit = "the system's limit of watched folders is reached";
inline constexpr std::string_view kWatchFolderGone = "its folder is gone";

// Work done in short steps between the toolkit's events, so that no step holds the windows for
// long: once asked, the toolkit calls the step's handler after the events that wait, input and
// painting among them.
class StepDevice {
 public:
  virtual void Request() = 0;

 protected:
  ~StepDevice() = default;
};

// The error box: the text (Windows-1252), an OK button and a stop icon. Returns once the user has
// closed it; meanwhile the toolkit goes on handling events, timer ticks among them.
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
