/*
 * Sets up a window test: files in a folder, a clock stopped at one moment and error boxes caught
 * in lists, with the program's windows created on top of them.
 */
#include "window_fixtures.h"

#include <QTest>

#include "windows/error_box.h"

namespace varnholt::testing {

ErrorBoxRecorder::ErrorBoxRecorder() {
  // The handler holds this recorder's address, so the destructor has to take it out again.
  SetErrorBoxHandler([this](const QString& title, const QString& text) {
    titles << title;
    texts << text;
  });
}

ErrorBoxRecorder::~ErrorBoxRecorder() {
  SetErrorBoxHandler({});
}

TimeSource FixedTime() {
  TimeFormat format;
  format.short_date = "%-m/%-d/%y";
  format.twelve_hour = true;
  format.leading_zero = false;
  return {[] { return LocalTime{2024, 12, 14, 17, 35, 2}; }, format};
}

GameFolder::GameFolder(const std::vector<NamedFile>& files) {
  for (const auto& [name, bytes] : files) Write(name, bytes);
}

// Members are built in their declared order, so the files and the recorder are ready before
// windows runs its loads.
StartedProgram::StartedProgram(const std::vector<NamedFile>& files)
    : folder(files), windows(folder.path(), FixedTime()) {}

bool StartedProgram::ShowAndWaitForTheFirstRead() {
  windows.Show();
  return QTest::qWaitFor([this] { return Form1.Memo1->Lines().size() == 21; });
}

std::string OneGameHsFile() {
  return ImageBytes(MakeImage({{5, 1, 4, 812, "Paul"}}));
}

QStringList ArchiveItems(const ArchiveList& archive) {
  QStringList items;
  for (int i = 0; i < archive.Count(); ++i) items << QString::fromLatin1(archive.Get(i));
  return items;
}

}  // namespace varnholt::testing
