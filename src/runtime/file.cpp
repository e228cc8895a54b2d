/*
 * Moves a handle from one File to another, leaving the source without one, so that one owner
 * closes it.
 */
#include "runtime/file.h"

#include <utility>

namespace varnholt {

File::File(File&& other) noexcept
    : handle_(other.Release()),
      error_(other.error_),
      missing_(other.missing_),
      link_(other.link_) {}

File& File::operator=(File&& other) noexcept {
  // Without this test a self-move would close the handle and then keep its stale number.
  if (this != &other) {
    if (valid()) CloseQuietly(handle_);
    error_ = other.error_;
    missing_ = other.missing_;
    link_ = other.link_;
    handle_ = other.Release();
  }
  return *this;
}

File::~File() {
  if (valid()) CloseQuietly(handle_);
}

intptr_t File::Release() noexcept {
  return std::exchange(handle_, kNoHandle);
}

}  // namespace varnholt
