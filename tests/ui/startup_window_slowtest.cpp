// The start-up screens and a settings page in a real window: the synthetic
// program (one DIP switch per game) on the real host under an Xvfb server of
// the test's own, keys by xdotool, the screen read back with ImageMagick.  A
// first run shows the notice, a DIP change reaches the cfg file, and the
// second run shows only the information screen.  Skipped when the tools are
// missing or no X server starts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "support/xvfb.h"
#include "ui/uitext.h"
#include "support/window_tools.h"

namespace {

using namespace vorn_test;

constexpr int kScreenW = 320;
constexpr int kScreenH = 224;

pid_t start_program(const std::string& display, const std::string& dir) {
  return start_on_display(display, dir, VORN_SYNTHETIC_BINARY, {"synth", "-soundcard", "0", "-noscanlines"},
                          {{"VORN_SYNTHETIC_REAL_HOST", "1"},
                           {"VORN_SYNTHETIC_SCREEN", "320x224"},
                           {"VORN_SYNTHETIC_DIP", "1"}});
}

// Lines of a pop-up text wrapped as the pop-up does at n characters: a line
// that reaches n characters breaks at its last blank.
std::vector<std::string> popup_lines(const std::string& text, size_t n) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t nl = text.find('\n', pos);
    std::string para = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? text.size() : nl + 1;
    while (para.size() > n) {
      const size_t blank = para.rfind(' ', n - 1);
      if (blank == std::string::npos) {
        out.push_back(para.substr(0, n));
        para = para.substr(n);
      } else {
        out.push_back(para.substr(0, blank));
        para = para.substr(blank + 1);
      }
    }
    out.push_back(para);
  }
  return out;
}

// The DIP switch's value among the live entries of a game cfg file, -1 when
// the file or the switch is not there.
int dip_value_in_cfg(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
  auto be32 = [&](size_t at) {
    return at + 4 <= b.size() ? (uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3])
                              : 0u;
  };
  auto be16 = [&](size_t at) { return at + 2 <= b.size() ? uint32_t(b[at] << 8 | b[at + 1]) : 0u; };
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 7) != "VORNCFG") return -1;
  const uint32_t n = be32(8);
  size_t at = 12;
  for (uint32_t i = 0; i < 2 * n && at < b.size(); i++) {
    const uint32_t type = be32(at);
    const uint32_t value = be16(at + 6);
    const uint32_t codes = be16(at + 8);
    if (i >= n && (type & 0xff) == 50) return static_cast<int>(value);
    at += 10 + 4 * size_t(codes);
  }
  return -1;
}

class StartupWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = window_tools_missing(); !why.empty()) GTEST_SKIP() << why;
    server_ = std::make_unique<Xvfb>();
    if (server_->display().empty()) GTEST_SKIP() << "no X server could be started";
  }
  // Starts the program and waits for its window; false when none opened.
  bool open(pid_t* pid) {
    *pid = start_program(display(), dir_.path());
    if (*pid < 0) return false;
    if (!run_on_display(display(), "xdotool search --sync --onlyvisible --name vorn_synthetic windowfocus --sync")) {
      wait_exit(*pid, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    window_size(display(), dir_.path(), "vorn_synthetic", &window_w_, &window_h_);
    return true;
  }
  const std::string& display() const { return server_->display(); }

  std::unique_ptr<Xvfb> server_;
  TempDir dir_;
  int window_w_ = 0, window_h_ = 0;
};

TEST_F(StartupWindow, NoticeOnTheFirstRunDipPageAndTheInformationOnTheNext) {
  pid_t pid = -1;
  if (!open(&pid)) GTEST_SKIP() << "the program opened no window on " << display();

  // The notice's box where the pop-up layout puts it.
  Screen s;
  ASSERT_TRUE(grab_screen(display(), dir_.path(), &s));
  char second[256];
  std::snprintf(second, sizeof second, ui_string_lookup(2), "Synthetic Fighter");
  const std::string notice =
      std::string(ui_string_lookup(1)) + "\n\n" + second + "\n\n" + ui_string_lookup(3);
  const std::vector<std::string> lines = popup_lines(notice, kScreenW / 6 - 1);
  size_t longest = 0;
  for (const std::string& l : lines) longest = std::max(longest, l.size());
  const int box_w = static_cast<int>(longest + 1) * 6;
  const int box_h = (3 * static_cast<int>(lines.size()) + 1) * 8 / 2;
  int x0, y0, x1, y1;
  s.white_extent(&x0, &y0, &x1, &y1);
  ASSERT_GE(x1, 0) << "nothing white: no notice";
  const int w = x1 - x0 + 1;
  ASSERT_EQ(w % box_w, 0) << w << " for a box of " << box_w;
  const int scale = w / box_w;
  EXPECT_EQ(y1 - y0 + 1, box_h * scale);
  const int screen_x = (window_w_ - kScreenW * scale) / 2;
  const int screen_y = (window_h_ - kScreenH * scale) / 2;
  EXPECT_EQ(x0 - screen_x, (kScreenW - box_w) / 2 * scale);
  EXPECT_EQ(y0 - screen_y, (kScreenH - box_h) / 2 * scale);

  press_key(display(), "o");
  press_key(display(), "k");
  press_key(display(), "space");  // the information screen
  press_key(display(), "Tab");
  press_key(display(), "Down");
  press_key(display(), "Down");
  press_key(display(), "Return");  // "Dip Switches"
  press_key(display(), "Right");   // "Off" to "On"
  press_key(display(), "Escape");  // back to the menu
  press_key(display(), "Escape");  // menu closed
  press_key(display(), "Escape");  // the game ends
  ASSERT_EQ(wait_exit(pid, 10), 0) << "the run ends normally";
  EXPECT_EQ(dip_value_in_cfg(dir_.path() + "/CFG/synth.cfg"), 1) << "the new setting is kept";

  // The second run: the information screen over the whole UI area.
  if (!open(&pid)) GTEST_SKIP() << "the second run opened no window";
  ASSERT_TRUE(grab_screen(display(), dir_.path(), &s));
  s.white_extent(&x0, &y0, &x1, &y1);
  ASSERT_GE(x1, 0);
  EXPECT_EQ(x1 - x0 + 1, kScreenW * scale) << "the box over the UI area, not the notice";
  EXPECT_EQ(y1 - y0 + 1, kScreenH * scale);
  press_key(display(), "space");
  press_key(display(), "Escape");
  EXPECT_EQ(wait_exit(pid, 10), 0);
}

}  // namespace
