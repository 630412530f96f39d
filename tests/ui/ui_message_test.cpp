// The on-screen message: cutting, replacement and the countdown from the
// running machine's frame rate.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "machine.h"
#include "ui/ui_message.h"

namespace {

class ui_Message : public testing::Test {
 protected:
  void SetUp() override {
    saved_drv_ = Machine->drv;
    Machine->drv = &desc_;
    std::memset(ui_message_text, 0, sizeof ui_message_text);
    ui_message_countdown = 0;
  }
  void TearDown() override { Machine->drv = saved_drv_; }

  MachineDesc desc_{};
  const MachineDesc* saved_drv_ = nullptr;
};

// A post: -1 seconds stands for ui_post_message, else ui_post_message_timed.
struct PostCase {
  const char* what;
  float fps;
  int seconds;
  std::string text;
  std::string shown;
  int countdown;
};

// The halves differ, so the cut to 79 must keep the start of the text: 50 a's and then 29 b's.
const std::string hundred = std::string(50, 'a') + std::string(50, 'b');

// The product is truncated, not rounded: 3 * 59.185606 is 177.56 and gives 177.
const PostCase post_cases[] = {
    {"two seconds at 60 fps", 60.0f, -1, "hello", "hello", 120},
    {"two seconds at 59.633331 fps are truncated", 59.633331f, -1, "x", "x", 119},
    {"one second at 60 fps", 60.0f, 1, "cheat", "cheat", 60},
    {"one second at 59.633331 fps", 59.633331f, 1, "cheat", "cheat", 59},
    {"three seconds at 59.185606 fps", 59.185606f, 3, "c", "c", 177},
    {"100 characters are cut to 79", 60.0f, -1, hundred, hundred.substr(0, 79), 120},
    {"79 characters fit", 60.0f, 1, hundred.substr(0, 79), hundred.substr(0, 79), 60},
    {"per cent signs passed as an argument stay", 60.0f, -1, "100% %s %d %n", "100% %s %d %n", 120},
    {"empty text", 60.0f, -1, "", "", 120},
};

TEST_F(ui_Message, PostTable) {
  for (const PostCase& c : post_cases) {
    SCOPED_TRACE(c.what);
    desc_.fps = c.fps;
    // A buffer without a NUL shows that the cut text is terminated; a write
    // past the 80 bytes is caught by the ASan build.
    std::memset(ui_message_text, '#', sizeof ui_message_text);
    // The text goes in as an argument of "%s", never as the format, so its own per cent signs are
    // plain characters.
    if (c.seconds < 0)
      ui_post_message("%s", c.text.c_str());
    else
      ui_post_message_timed(c.seconds, "%s", c.text.c_str());
    EXPECT_EQ(std::string(ui_message_text), c.shown);
    EXPECT_EQ(ui_message_countdown, c.countdown);
  }
}

TEST_F(ui_Message, FormatsArguments) {
  desc_.fps = 60.0f;
  ui_post_message("State %s %d", "saved", 3);
  EXPECT_STREQ(ui_message_text, "State saved 3");
  ui_post_message_timed(2, "%02x:%c", 10, 'z');
  EXPECT_STREQ(ui_message_text, "0a:z");
  EXPECT_EQ(ui_message_countdown, 120);
}

TEST_F(ui_Message, SecondPostReplacesFirstWithFullTime) {
  desc_.fps = 60.0f;
  ui_post_message("a much longer first message");
  ui_message_countdown -= 7;  // a few frames of the first one have passed
  ui_post_message_timed(1, "second");
  EXPECT_STREQ(ui_message_text, "second");
  // 60 is the new message's full second; nothing of the 113 frames left from the first is added.
  EXPECT_EQ(ui_message_countdown, 60);
  ui_post_message("third");
  EXPECT_STREQ(ui_message_text, "third");
  EXPECT_EQ(ui_message_countdown, 120);
}

TEST_F(ui_Message, WithoutRunningMachineTextIsKeptWithNoCountdown) {
  Machine->drv = nullptr;
  // A leftover count, so the 0 expected below can only come from the post itself.
  ui_message_countdown = 55;
  ui_post_message("front end %d", 1);
  EXPECT_STREQ(ui_message_text, "front end 1");
  EXPECT_EQ(ui_message_countdown, 0);
  ui_post_message_timed(1, "again");
  EXPECT_STREQ(ui_message_text, "again");
  EXPECT_EQ(ui_message_countdown, 0);
}

}  // namespace
