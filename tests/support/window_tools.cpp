/*
 * Runs programs and shell tools against an X display named by a string and reads back what that
 * display shows. start_on_display forks a child whose pid the caller passes to wait_exit, which
 * reaps it. Key presses, screenshots and window sizes go through run_on_display, where a shell
 * parses the strings unquoted, so folders and window names must hold no blanks or shell
 * characters.
 */
#include "support/window_tools.h"

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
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
  // argv points into the caller's strings, lists the program itself first and ends with the null
  // pointer execv requires.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  // The parent leaves here, also with -1 when fork failed.
  if (pid != 0) return pid;
  setenv("DISPLAY", display.c_str(), 1);
  for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
  // Failures in the child end in _exit, so the copy of the test process runs no exit handlers and
  // flushes no inherited buffers. wait_exit then sees 126 for a failed setup and 127 for a failed
  // execv.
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
  // SIGKILL cannot be caught, so the blocking waitpid after it returns and leaves no zombie.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

void Screen::white_extent(int* x0, int* y0, int* x1, int* y1) const {
  *x0 = width, *y0 = height, *x1 = -1, *y1 = -1;
  // The box starts inverted, so the first white pixel sets all four edges: a single one at (5, 7)
  // gives 5, 7, 5, 7.
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++)
      if (white(x, y)) {
        *x0 = std::min(*x0, x);
        *y0 = std::min(*y0, y);
        *x1 = std::max(*x1, x);
        *y1 = std::max(*y1, y);
      }
}

bool grab_screen(const std::string& display, const std::string& dir, Screen* s) {
  const std::string png = dir + "/shot.png";
  const std::string raw = dir + "/shot.rgb";
  if (!run_on_display(display, "import -window root " + png)) return false;
  if (!run_on_display(display, "convert " + png + " -depth 8 rgb:" + raw)) return false;
  s->width = 640;
  s->height = 480;
  std::ifstream in(raw, std::ios::binary);
  s->rgb.assign(std::istreambuf_iterator<char>(in), {});
  // A full picture is 640 * 480 * 3 = 921600 bytes; a short or missing file fails here, before
  // white() would index past the end of rgb.
  return s->rgb.size() == 640u * 480 * 3;
}

void window_size(const std::string& display, const std::string& dir, const std::string& name, int* w, int* h) {
  const std::string geometry = dir + "/geometry";
  run_on_display(display, "xdotool search --onlyvisible --name " + name + " getwindowgeometry --shell > " + geometry);
  *w = *h = 0;
  std::ifstream g(geometry);
  for (std::string line; std::getline(g, line);) {
    if (line.rfind("WIDTH=", 0) == 0) *w = std::atoi(line.c_str() + 6);
    if (line.rfind("HEIGHT=", 0) == 0) *h = std::atoi(line.c_str() + 7);
  }
}

}  // namespace vorn_test
