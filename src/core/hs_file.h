// Access to the game's own file "hs.dat". It is only ever opened as an existing file for
// reading and writing, never created, never replaced.
#pragma once

#include <chrono>
#include <filesystem>

#include "core/slots.h"
#include "runtime/file.h"

namespace varnholt {

// How long "hs.dat" must have gone unwritten before its bytes are taken: longer than the
// longest pause of a writer between the pieces of one write.
inline constexpr std::chrono::milliseconds kQuietPeriod{400};
// How long a read waits at most for the file to become quiet.
inline constexpr std::chrono::milliseconds kLongestQuietWait{3000};

// Opens "hs.dat" of the folder for reading and writing; others may only read it meanwhile. An
// invalid file when it is missing, read-only (IsReadOnly) or cannot be opened.
File OpenHsFile(const std::filesystem::path& folder);

// Reads the first 1100 bytes of the open file into `image` once the file is quiet: nothing has
// written it during the read nor for kQuietPeriod before it, judged by its modification time,
// or, where that time cannot be trusted, by watching it stay unchanged that long. A file that
// was written a while ago thus reads at once; a writer that pauses between the pieces of one
// write never has a torn image taken. Gives false when the file is not quiet within
// kLongestQuietWait. A file shorter than 1100 bytes raises "Read beyond end of file" with the
// bytes it has copied into `image`.
bool ReadHsImage(const File& file, HsImage& image);

}  // namespace varnholt
