// Work done as a user that file permissions bind: root reads and writes whatever a file's mode
// says, so tests of refused files run their work in a child process as the user "nobody".
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace varnholt::testing {

// Runs `work` in a child process as uid and gid 65534 when this process is root, else as this
// user, and gives the text it returned. Nothing when root's rights cannot be given up here; a
// child that fails (an exception, a crash) fails the calling test.
std::optional<std::string> RunWithoutRoot(const std::function<std::string()>& work);

}  // namespace varnholt::testing
