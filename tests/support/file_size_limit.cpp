/*
 * Lowers only the soft limit, which can be raised again without privilege, and ignores SIGXFSZ
 * first and restores it last, so the signal's old action never meets the lowered limit.
 */
#include "support/file_size_limit.h"

namespace vorn_test {

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
  getrlimit(RLIMIT_FSIZE, &saved_limit_);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &saved_action_);
  struct rlimit small = saved_limit_;
  small.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &saved_limit_);
  sigaction(SIGXFSZ, &saved_action_, nullptr);
}

}  // namespace vorn_test
