// A limit on the size of the files the process writes, for its lifetime:
// writes past it fail with EFBIG ("File too large") as on a full disk, and
// the signal that would end the process is ignored meanwhile.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>

namespace vorn_test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit saved_limit_ {};
  struct sigaction saved_action_ {};
};

}  // namespace vorn_test
