// Runs a program as a child process in a given directory, with no standard
// input and no display, and collects its output and exit code.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
  std::string out;
  std::string err;
  int exit_code = -1;     // -1 when the process did not exit normally
  bool timed_out = false;
};

ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::string& directory, int timeout_seconds = 60);
