/*
 * Wires the two windows' events to recording controls in a temporary folder, and runs requested
 * journal steps in place of an event loop.
 */
#include "event_fixtures.h"

namespace varnholt::testing {

TimeSource FixedTime() {
  return {[] { return LocalTime{2024, 12, 14, 17, 35, 2, 60}; }, TwelveHourUs()};
}

HeadlessWindows::HeadlessWindows(const std::filesystem::path& folder)
    : session(folder, FixedTime()),
      form2(session, summary, guard),
      form1(session, {memo, label, timer1, timer2, browser, steps, quiet_timer, folder_watch},
            guard) {}

ProgramEvents::ProgramEvents(const std::vector<NamedFile>& files)
    : HeadlessWindows(GameFolderOfTheTest::folder.path()) {
  for (const auto& [name, bytes] : files) folder.Write(name, bytes);
}

int ProgramEvents::SettleJournal() {
  form1.CompleteJournal();
  // The 1 counts CompleteJournal itself, so three requested steps after it give 4.
  return 1 + RunJournalSteps();
}

int ProgramEvents::RunJournalSteps() {
  constexpr int kMostSteps = 100000;
  int count = 0;
  for (; steps.requested && count < kMostSteps; ++count) {
    // Cleared before the step, so that a request made during it survives and keeps the loop going.
    steps.requested = false;
    form1.JournalStep();
  }
  return count;
}

std::string OneGameHsFile() {
  return ImageBytes(MakeImage({{5, 1, 4, 812, "Paul"}}));
}

}  // namespace varnholt::testing
