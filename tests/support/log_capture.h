// Collects everything written to the diagnostic log while it lives.
#pragma once

#include <string>

namespace vorn_test {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::string& text() const;
  bool contains(const std::string& s) const { return text().find(s) != std::string::npos; }
  // Number of times s occurs in the log.
  int count(const std::string& s) const;
  void clear();
};

}  // namespace vorn_test
