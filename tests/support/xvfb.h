// An Xvfb server of a test's own, on a display number it picks itself
// (-displayfd), 640 x 480 at 24 bits, stopped with the object.  display()
// is empty when the server did not start.
//
//   vorn_test::Xvfb server;
//   if (server.display().empty()) GTEST_SKIP() << "no X server could be started";
//   setenv("DISPLAY", server.display().c_str(), 1);
#pragma once

#include <sys/types.h>

#include <string>

namespace vorn_test {

class Xvfb {
 public:
  Xvfb();
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace vorn_test
