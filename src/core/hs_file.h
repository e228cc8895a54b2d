// Access to the game's own file "hs.dat". It is only ever opened as an existing file for
// reading and writing, never created, never replaced.
#pragma once

#include <filesystem>
#include <optional>

#include "core/slots.h"
#include "runtime/posix_file.h"

namespace varnholt {

// Opens "hs.dat" of the folder for reading and writing. An invalid file when it is missing,
// read-only (IsReadOnly) or cannot be opened.
PosixFile OpenHsFile(const std::filesystem::path& folder);

// Reads the first 1100 bytes of the open file into `image` once two reads in a row agree, so
// that a slot the game is writing at that moment is never taken; gives false when three reads
// never agree. A file shorter than 1100 bytes raises "Read beyond end of file" with the bytes
// it has copied into `image`.
bool ReadHsImage(const PosixFile& file, HsImage& image);

}  // namespace varnholt
