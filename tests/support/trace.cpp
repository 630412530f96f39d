/*
 * Keeps one process-wide list of strings in a function-local static, built on first use, that
 * callers append to and filter by prefix.
 */
#include "support/trace.h"

namespace vorn_test {

std::vector<std::string>& trace() {
  static std::vector<std::string> entries;
  return entries;
}

void trace_add(const std::string& what) { trace().push_back(what); }

std::vector<std::string> trace_matching(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& e : trace())
    if (e.compare(0, prefix.size(), prefix) == 0) out.push_back(e);
  return out;
}

}  // namespace vorn_test
