// The program's files are named by fixed names; on a file system whose names tell case apart, an
// existing file is found whatever the case of its name.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace varnholt {

// The entry of `folder` whose name equals `name` ignoring ASCII case: the exact spelling first,
// else the first match in byte order. Nothing when no entry matches.
std::optional<std::filesystem::path> FindFile(const std::filesystem::path& folder,
                                              std::string_view name);

// Where a save of `name` goes: the existing file that FindFile finds, else `name` as spelled.
std::filesystem::path PathForSaving(const std::filesystem::path& folder, std::string_view name);

}  // namespace varnholt
