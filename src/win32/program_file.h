// The path of the program's own file, whatever its length.
#pragma once

#include <filesystem>
#include <optional>

namespace varnholt {

// Nothing when the system cannot give it: never a path cut short.
std::optional<std::filesystem::path> ProgramFile();

}  // namespace varnholt
