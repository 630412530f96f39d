/*
 * Gathers log text through a hook into one string shared by all LogCapture objects, so captures
 * must not overlap.
 */
#include "support/log_capture.h"

#include "osdepend.h"

namespace vorn_test {

namespace {
std::string captured;
void hook(const char* text) { captured += text; }
}  // namespace

LogCapture::LogCapture() {
  captured.clear();
  errorlog_set_hook(hook);
}

LogCapture::~LogCapture() { errorlog_set_hook(nullptr); }

const std::string& LogCapture::text() const { return captured; }

int LogCapture::count(const std::string& s) const {
  int n = 0;
  // The search resumes behind each match: "aa" counts once in "aaa".
  for (size_t pos = captured.find(s); pos != std::string::npos; pos = captured.find(s, pos + s.size())) n++;
  return n;
}

void LogCapture::clear() { captured.clear(); }

}  // namespace vorn_test
