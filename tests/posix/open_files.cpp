/*
 * Counts the process's open descriptors from Linux's /proc.
 */
#include <filesystem>
#include <iterator>

#include "fixtures.h"

namespace varnholt::testing {

int OpenFileCount() {
  // Includes the iterator's own descriptor, so only differences between counts are exact.
  const std::filesystem::directory_iterator entries("/proc/self/fd");
  return static_cast<int>(std::distance(begin(entries), end(entries)));
}

}  // namespace varnholt::testing
