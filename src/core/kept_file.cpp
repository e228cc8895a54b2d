/*
 * Tracks whether the run holds what the file holds, by comparing the file's stamp with the one
 * remembered from the last load or save. ReadyToSave belongs before a write and Saved after it, so
 * that the run's own write does not count as a change.
 */
#include "core/kept_file.h"

#include "runtime/file_names.h"
#include "runtime/io_error.h"
#include "runtime/text_file.h"

namespace varnholt {

bool KeptFile::Load(const std::filesystem::path& folder, const TakeIn& take_in) {
  // Reset first, so that an exception from the read or from take_in leaves the file to be loaded
  // again before a save.
  whole_ = false;
  stamp_.reset();
  LoadedText loaded = LoadTextFile(folder, name_);
  refused_ = !loaded.text && !loaded.missing;
  refused_error_ = loaded.error;
  if (!loaded.text) {
    whole_ = loaded.missing;
    return false;
  }
  take_in(std::move(*loaded.text));
  stamp_ = loaded.stamp;
  whole_ = true;
  return true;
}

bool KeptFile::ReadyToSave(const std::filesystem::path& folder, const TakeIn& take_in) {
  if (!whole_ || !Unchanged(folder)) Load(folder, take_in);
  // Load's result would not do here: it is false for a missing file too, which may be written.
  return whole_;
}

void KeptFile::Saved(const std::filesystem::path& folder) {
  const auto path = FindFile(folder, name_);
  const File file = path ? File::Open(*path, FileAccess::kRead) : File();
  // If the file cannot be reopened, the stamp stays empty and Unchanged fails while the file
  // exists, so the next save reads it again.
  stamp_.reset();
  if (file.valid()) stamp_ = file.Stamp();
  whole_ = true;
  refused_ = false;
}

bool KeptFile::Unchanged(const std::filesystem::path& folder) const {
  const auto path = FindFile(folder, name_);
  if (!path) return !stamp_;
  const File file = File::Open(*path, FileAccess::kRead);
  return file.valid() && stamp_ && file.Stamp() == *stamp_;
}

void KeptFile::RaiseIfRefused() const {
  if (refused_) throw InOutError::FromSystem(refused_error_);
}

void KeptFile::Tell(StandingNotes& notes, TextBox& memo) const {
  if (!refused_) {
    notes.End(shown_name_);
    return;
  }
  notes.Say(memo, shown_name_,
            std::string(shown_name_) +
                " is there but cannot be read, so it is not written over: close the program "
                "that holds it");
}

}  // namespace varnholt
