/*
 * Writes a test's files, diverts error boxes into lists and starts the program's windows on the
 * folder. The files are on disk before the windows are constructed, and the recorder outlives the
 * windows.
 */
#include "window_fixtures.h"

#include <QTest>

#include "qt/error_box.h"

namespace varnholt::testing {

ErrorBoxRecorder::ErrorBoxRecorder() {
  SetErrorBoxHandler([this](const QString& title, const QString& text) {
    titles << title;
    texts << text;
  });
}

ErrorBoxRecorder::~ErrorBoxRecorder() {
  // The handler captures this recorder's address, so it must go before the lists do.
  SetErrorBoxHandler({});
}

namespace {

const TempFolder& Filled(const TempFolder& folder, const std::vector<NamedFile>& files) {
  for (const auto& [name, bytes] : files) folder.Write(name, bytes);
  return folder;
}

}  // namespace

// Members initialise in declaration order, so the recorder is in place before ProgramWindows is
// constructed.
StartedProgram::StartedProgram(const std::vector<NamedFile>& files)
    : windows(Filled(folder, files).path(), FixedTime()) {
  windows.Start();
}

bool StartedProgram::ShowAndWaitForTheFirstRead() {
  windows.Show();
  return QTest::qWaitFor([this] { return Form1.Memo1->Lines().size() == 21; });
}

QStringList ArchiveItems(const ArchiveList& archive) {
  QStringList items;
  for (int i = 0; i < archive.Count(); ++i) items << QString::fromLatin1(archive.Get(i));
  return items;
}

}  // namespace varnholt::testing
