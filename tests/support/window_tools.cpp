#include "support/window_tools.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace vorn_test {

std::string window_tools_missing() {
  for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/import", "/usr/bin/convert"})
    if (access(tool, X_OK) != 0)
      return std::string(tool) + " is not installed (scripts/deps.sh installs Xvfb, xdotool and ImageMagick)";
  return "";
}

pid_t start_on_display(const std::string& display, const std::string& dir, const std::string& program,
                       const std::vector<std::string>& args,
                       const std::vector<std::pair<std::string, std::string>>& env) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  setenv("DISPLAY", display.c_str(), 1);
  for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
  if (chdir(dir.c_str()) != 0) _exit(126);
  if (std::freopen("/dev/null", "r", stdin) == nullptr || std::freopen("/dev/null", "w", stdout) == nullptr)
    _exit(126);
  execv(program.c_str(), argv.data());
  _exit(127);
}

bool run_on_display(const std::string& display, const std::string& command) {
  const bool redirected = command.find('>') != std::string::npos;
  const std::string quiet = redirected ? " 2>/dev/null" : " >/dev/null 2>&1";
  return std::system(("DISPLAY=" + display + " " + command + quiet).c_str()) == 0;
}

void press_key(const std::string& display, const char* key) {
  run_on_display(display, std::string("xdotool keydown ") + key);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  run_on_display(display, std::string("xdotool keyup ") + key);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

int wait_exit(pid_t pid, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

}  // namespace vorn_test
