// The display in a real window: under a private Xvfb server the probe
// program opens the chosen mode and blits a test picture; ImageMagick's
// import takes a screenshot of the window, which must hold the picture at
// the placement's scale, with or without scan lines.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/frontend_process.h"
#include "support/temp_dir.h"

namespace {

// Runs the probe program on a private X server and compares a screenshot of its window with the
// expected picture, pixel by pixel. The fixture starts the server and reads the display number it
// chose from a pipe; the test then starts the probe on that display and waits for its ready line,
// which carries the placement used to compute the expected colours. Screenshots are repeated until
// one matches or the attempts run out. Teardown stops the probe before the server it is connected
// to. Where the tools or the server are unavailable the cases are skipped, not failed.
constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kImport = "/usr/bin/import";

struct Child {
  pid_t pid = -1;
  int in = -1;   // its standard input (write end), or -1
  int out = -1;  // its standard output or display-number pipe (read end)
};

// Starts a program with extra environment entries.  With display_fd the
// child's fd 3 is the pipe to read (Xvfb's -displayfd), else its stdout.
Child spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, bool display_fd) {
  Child c;
  int in_pipe[2] = {-1, -1}, out_pipe[2] = {-1, -1};
  if (pipe(out_pipe) != 0) return c;
  if (!display_fd && pipe(in_pipe) != 0) {
    close(out_pipe[0]);
    close(out_pipe[1]);
    return c;
  }
  // execv wants writable strings, so the arguments are copied. argv points into these copies,
  // which must stay unchanged until the exec.
  std::vector<std::string> text = args;
  std::vector<char*> argv;
  for (std::string& a : text) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(display_fd ? null : in_pipe[0], 0);
    if (display_fd) {
      dup2(null, 1);
      // Descriptor 3 has to agree with the number passed after -displayfd in SetUp().
      dup2(out_pipe[1], 3);
    } else {
      dup2(out_pipe[1], 1);
    }
    dup2(null, 2);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    execv(argv[0], argv.data());
    // Reached only if the exec failed. _exit leaves out the exit handlers and stream buffers
    // inherited from the test process, which must not run or be flushed twice.
    _exit(127);
  }
  // The parent drops its copy of the write end; while it held one, reading would never meet end of
  // file after the child's death.
  close(out_pipe[1]);
  if (!display_fd) close(in_pipe[0]);
  if (pid < 0) {
    close(out_pipe[0]);
    if (!display_fd) close(in_pipe[1]);
    return c;
  }
  c.pid = pid;
  c.out = out_pipe[0];
  c.in = display_fd ? -1 : in_pipe[1];
  return c;
}

// One line from fd, "" on timeout or end of file.
std::string read_line(int fd, int timeout_ms) {
  std::string line;
  // One deadline covers the whole line, so a child that sends single characters slowly cannot
  // extend the wait.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    const int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
    // A negative timeout would make poll wait forever, hence the floor of zero.
    if (poll(&p, 1, left > 0 ? left : 0) <= 0) break;
    char ch;
    // Reading one byte at a time leaves whatever follows the newline in the pipe for a later call.
    if (read(fd, &ch, 1) != 1) break;
    if (ch == '\n') return line;
    line += ch;
  }
  return "";
}

// Ends a child this test started and reaps it: closing its input ends the
// probe; a server gets the signal at once.
void stop(Child& c, bool signal_now) {
  if (c.in >= 0) close(c.in);
  // The check matters: kill with a pid of -1 would signal every process the user may signal.
  if (c.pid > 0) {
    if (signal_now) kill(c.pid, SIGTERM);
    // Polls for about two seconds in steps of 20 ms. A child that is still running after about one
    // second gets SIGTERM, and one that outlasts the loop is killed and waited for without a
    // limit.
    for (int i = 0; i < 100; i++) {
      if (waitpid(c.pid, nullptr, WNOHANG) == c.pid) {
        // Marks the child as reaped, so that the kill below cannot hit a process that has since
        // been given the same number.
        c.pid = -1;
        break;
      }
      if (i == 50) kill(c.pid, SIGTERM);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (c.pid > 0) {
      kill(c.pid, SIGKILL);
      waitpid(c.pid, nullptr, 0);
    }
  }
  if (c.out >= 0) close(c.out);
  // Resets pid and descriptors, which makes a second stop harmless: SetUp() may already have
  // stopped the server when TearDown() runs.
  c = Child{};
}

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  // Three bytes a pixel, row after row, with no bounds check; callers stay within width and
  // height.
  const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// A binary PPM with 8-bit samples.
bool read_ppm(const std::string& path, Image* image) {
  std::ifstream f(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  if (!(f >> magic) || magic != "P6") return false;
  // Reads one header number, first passing over white space and comment lines starting with #,
  // which the format allows between the fields.
  auto number = [&](int* v) {
    f >> std::ws;
    while (f.peek() == '#') {
      std::string comment;
      std::getline(f, comment);
      f >> std::ws;
    }
    return static_cast<bool>(f >> *v);
  };
  if (!number(&image->width) || !number(&image->height) || !number(&maxval) || maxval != 255) return false;
  // Exactly one white space character separates the header from the pixels. Skipping more could
  // swallow pixel bytes that happen to look like blanks.
  f.get();
  image->rgb.resize(static_cast<size_t>(image->width) * image->height * 3);
  f.read(reinterpret_cast<char*>(image->rgb.data()), static_cast<std::streamsize>(image->rgb.size()));
  return f.gcount() == static_cast<std::streamsize>(image->rgb.size());
}

// Must keep the order of the probe's own table, since a band number is used as the index into
// both.
constexpr uint8_t kColours[8][3] = {{0, 0, 0},     {255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                    {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {255, 255, 255}};

struct WindowCase {
  int screen_w, screen_h, depth, game_w, game_h, scanlines;
  int want_scale;
};

// GoogleTest finds this by its name and argument type and uses it to describe a failing case,
// instead of dumping the bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* os) {
  *os << c.screen_w << "x" << c.screen_h << " " << c.depth << "-bit, game " << c.game_w << "x" << c.game_h
      << (c.scanlines ? " with scan lines" : "");
}

class Window : public testing::TestWithParam<WindowCase> {
 protected:
  void SetUp() override {
    if (access(kXvfb, X_OK) != 0 || access(kImport, X_OK) != 0) {
      GTEST_SKIP() << "Xvfb or ImageMagick's import is not installed (scripts/deps.sh installs them)";
    }
    xvfb = spawn({kXvfb, "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {}, true);
    display = xvfb.pid > 0 ? read_line(xvfb.out, 15000) : "";
    if (display.empty()) {
      // Ends a server that started but gave no number in time, before the case is skipped.
      stop(xvfb, true);
      GTEST_SKIP() << "no X server could be started";
    }
  }
  void TearDown() override {
    stop(probe, false);
    stop(xvfb, true);
  }
  Child xvfb, probe;
  std::string display;
};

TEST_P(Window, ScreenshotHoldsTheTestPicture) {
  const WindowCase& c = GetParam();
  vorn_test::TempDir dir;
  const std::string display_env = "DISPLAY=:" + display;
  probe = spawn({VORN_DISPLAY_PROBE, std::to_string(c.screen_w), std::to_string(c.screen_h), std::to_string(c.depth),
                 std::to_string(c.game_w), std::to_string(c.game_h), std::to_string(c.scanlines)},
                {display_env, "ASAN_OPTIONS=detect_leaks=0"}, false);
  ASSERT_GT(probe.pid, 0);
  const std::string ready = read_line(probe.out, 30000);
  ASSERT_EQ(ready.rfind("ready ", 0), 0u) << "probe said: " << ready;
  std::istringstream fields(ready.substr(6));
  int xoffset = 0, yoffset = 0, xscale = 0, yscale = 0, depth = 0;
  fields >> xoffset >> yoffset >> xscale >> yscale >> depth;
  EXPECT_EQ(xscale, c.want_scale);
  EXPECT_EQ(yscale, c.want_scale);
  EXPECT_EQ(depth, c.depth);

  // The window can take a moment to show what was blitted.
  Image shot;
  // Starts non-empty so that the loop runs at least once; an empty string means that the
  // screenshot matched.
  std::string difference = "no screenshot";
  for (int attempt = 0; attempt < 20 && !difference.empty(); attempt++) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const std::string path = dir.path() + "/shot.ppm";
    // The 8-bit depth makes the samples end at 255, the only maximum read_ppm() accepts.
    const ProcessResult r = run_process(kImport, {"-display", ":" + display, "-window", "vorn display probe", "-depth", "8",
                                                  path},
                                        dir.path(), 30);
    if (r.exit_code != 0 || !read_ppm(path, &shot)) {
      difference = "import failed: " + r.err;
      continue;
    }
    if (shot.width != c.screen_w || shot.height != c.screen_h) {
      difference = "window is " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
      continue;
    }
    difference.clear();
    for (int y = 0; y < shot.height && difference.empty(); y++) {
      for (int x = 0; x < shot.width; x++) {
        // Black is expected wherever no game pixel shows: in the border around the picture and on
        // scan lines.
        const uint8_t* want = kColours[0];
        const int gx = (x - xoffset) / xscale, gy = (y - yoffset) / yscale;
        // Comparing with the offsets is necessary because division rounds towards zero: at scale 2
        // the pixel just left of the picture gives -1 / 2 = 0, which looks like game column 0.
        const bool inside = x >= xoffset && y >= yoffset && gx < c.game_w && gy < c.game_h;
        // The last screen row of a scaled game line stays dark, at scale 2 every second one. At
        // scale 1 the option has no effect, as the 256x224 case checks.
        const bool scan_line = c.scanlines && yscale > 1 && (y - yoffset) % yscale == yscale - 1;
        // For a 320x240 game, pixel 200,130 gives 200 * 4 / 320 = 2 across and 130 * 2 / 240 = 1
        // down, so band 2 + 4 = 6, magenta.
        if (inside && !scan_line) want = kColours[gx * 4 / c.game_w + 4 * (gy * 2 / c.game_h)];
        const uint8_t* got = shot.at(x, y);
        if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) {
          difference = "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(got[0]) + " " +
                       std::to_string(got[1]) + " " + std::to_string(got[2]);
          break;
        }
      }
    }
  }
  EXPECT_EQ(difference, "");
}

INSTANTIATE_TEST_SUITE_P(ScalesAndScanLines, Window,
                         testing::Values(WindowCase{320, 240, 16, 320, 240, 0, 1},
                                         WindowCase{320, 240, 32, 256, 224, 1, 1},
                                         WindowCase{640, 480, 16, 320, 240, 0, 2},
                                         WindowCase{640, 480, 16, 320, 240, 1, 2},
                                         WindowCase{640, 480, 32, 304, 224, 1, 2}),
                         [](const testing::TestParamInfo<WindowCase>& info) {
                           // Test names must be unique and hold only letters, digits and
                           // underscores. Two cases differ in scan lines alone, so the suffix is
                           // what keeps them apart.
                           const WindowCase& c = info.param;
                           return std::to_string(c.screen_w) + "x" + std::to_string(c.screen_h) + "_" +
                                  std::to_string(c.depth) + "bit_game" + std::to_string(c.game_w) + "x" +
                                  std::to_string(c.game_h) + (c.scanlines ? "_scanlines" : "");
                         });

}  // namespace
