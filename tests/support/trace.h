// One ordered record of what happened during a test run: the headless host,
// the synthetic games and tests append to it.
#pragma once

#include <string>
#include <vector>

namespace vorn_test {

std::vector<std::string>& trace();
void trace_add(const std::string& what);
// Entries of the trace that start with prefix, in order.
std::vector<std::string> trace_matching(const std::string& prefix);

}  // namespace vorn_test
