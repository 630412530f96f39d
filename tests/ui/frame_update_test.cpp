// The UI frame update, driven by key scripts: one entry of held keys per
// host frame, the modal loops (position prompt, pause) included.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cpuexec.h"
#include "osdepend.h"
#include "support/fake_clock.h"
#include "ui/profiler.h"
#include "ui/ui_draw.h"
#include "ui/ui_frame.h"
#include "ui/ui_key_fixture.h"
#include "ui/ui_message.h"
#include "ui/ui_setup_menu.h"
#include "ui/ui_sliders.h"
#include "video/gfx.h"

namespace {

// The last position request.
int state_request_action;
char state_request_slot;
// Keeps just the last call. The slot comes in as an int holding a character code and is narrowed,
// so that the tests can compare it with '3' or 'q'.
void record_request(int action, int slot) {
  state_request_action = action;
  state_request_slot = static_cast<char>(slot);
}
// The host's mute and dim as the UI leaves them.
int sound_on = 1;
int dimmed = 0;
void record_sound(int enable) { sound_on = enable; }
void record_dim(int paused) { dimmed = paused; }

using vorn_test::DrawRecorder;
using vorn_test::KeyScript;

// Swaps the UI's three hooks (state request, sound, dim) for the recorders above, so that a test
// can read what the UI asked for. The hooks and the message variables are globals, which is why
// SetUp clears them and TearDown puts the real functions back.
class FrameUpdateTest : public vorn_test::UiKeyTest {
 protected:
  void SetUp() override {
    UiKeyTest::SetUp();
    ui_message_text[0] = 0;
    ui_message_countdown = 0;
    state_request_action = 0;
    state_request_slot = 0;
    ui_request_state = record_request;
    ui_sound_enable = record_sound;
    ui_pause_dim = record_dim;
    sound_on = 1;
    dimmed = 0;
    ui_state_init();
    record();
  }
  void TearDown() override {
    ui_message_countdown = 0;
    ui_request_state = machine_request_state;
    ui_sound_enable = osd_sound_enable;
    ui_pause_dim = osd_pause_dim;
    UiKeyTest::TearDown();
  }
  // One emulated frame: the UI, then the host frame that ends it.
  int frame() {
    // A modal loop presents host frames of its own inside this call. Tests that count those frames
    // call ui_frame_update directly, so that the extra frame presented below does not enter the
    // count.
    const int r = ui_frame_update(nullptr);
    host_frame_present();
    return r;
  }
};

TEST_F(FrameUpdateTest, CancelWithTheMenuClosedEndsTheGame) {
  keys({{KEY_ESC}});
  EXPECT_EQ(frame(), 1);
}

TEST_F(FrameUpdateTest, CancelInsideTheMenuOnlyClosesIt) {
  keys({{KEY_TAB}, {}, {KEY_ESC}, {}});
  EXPECT_EQ(frame(), 0);
  EXPECT_NE(ui_setup_menu_state(), 0);
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(ui_setup_menu_state(), 0);
}

// One update covers the whole script: P opens the pause on the first entry, two presented frames
// step to the third, and Esc there makes the update return 1.
TEST_F(FrameUpdateTest, CancelWhilePausedEndsTheGame) {
  keys({{KEY_P}, {}, {KEY_ESC}});
  EXPECT_EQ(ui_frame_update(nullptr), 1);
  EXPECT_EQ(host_->frames(), 2) << "two paused frames shown";
}

TEST_F(FrameUpdateTest, ConfigMenuWhileTheSlidersShowSwapsThemInOneFrame) {
  keys({{KEY_TILDE}, {}, {KEY_TAB}, {}});
  frame();
  EXPECT_NE(ui_sliders_state(), 0);
  frame();
  EXPECT_EQ(frame(), 0);
  EXPECT_EQ(ui_sliders_state(), 0);
  EXPECT_NE(ui_setup_menu_state(), 0);
}

// The slider state is the 1-based number of the slider shown, with 0 for none. With two sliders,
// Up from state 1 therefore has to give 2, the count, and not 0, which would close them.
TEST_F(FrameUpdateTest, SlidersWrapUpwardsFromTheFirst) {
  ASSERT_EQ(ui_slider_count(), 2);  // no sound, no cheats: brightness, gamma
  keys({{KEY_TILDE}, {KEY_UP}, {}});
  frame();
  EXPECT_EQ(ui_sliders_state(), 1);
  frame();
  EXPECT_EQ(ui_sliders_state(), 2) << "up from the first shows the last";
}

TEST_F(FrameUpdateTest, SaveAndLoadInOneFrameAskForALoad) {
  // Keys of their own, so that both can be down at once.
  for (DefaultInputEntry& row : default_input_table) {
    if (row.type == static_cast<uint32_t>(IPT_UI_SAVE_STATE)) codeseq_set1(&row.seq, KEYCODE_S);
    if (row.type == static_cast<uint32_t>(IPT_UI_LOAD_STATE)) codeseq_set1(&row.seq, KEYCODE_L);
  }
  // The prompt runs inside a single update: both keys go down, the empty entry lets them go, then
  // 3 answers. Action 2 is the load; a save would have recorded 1.
  keys({{KEY_S, KEY_L}, {}, {KEY_3}, {}});
  EXPECT_EQ(ui_frame_update(nullptr), 0);
  EXPECT_EQ(state_request_action, 2);
  EXPECT_EQ(state_request_slot, '3');
  EXPECT_STREQ(ui_message_text, "Load from position 3");
}

struct PromptCase {
  const char* what;
  std::vector<std::vector<int>> frames;
  char slot;  // 0: cancelled
  const char* message;  // "": the prompt leaves it to the save, which says so once written
};

// The first entry of a case opens the prompt and the last one answers it. The one load case is
// cancelled, so a case with a slot is a save and has to record action 1.
TEST_F(FrameUpdateTest, PositionPromptTakesLettersAndDigitsOnly) {
  const PromptCase cases[] = {
      {"keypad 7", {{KEY_F7, KEY_LSHIFT}, {}, {KEY_7_PAD}}, '7', ""},
      {"main keyboard 7", {{KEY_F7, KEY_LSHIFT}, {}, {KEY_7}}, '7', ""},
      {"a letter", {{KEY_F7, KEY_LSHIFT}, {}, {KEY_Q}}, 'q', ""},
      {"shift, cursor and function keys wait",
       {{KEY_F7, KEY_LSHIFT}, {}, {KEY_RSHIFT}, {}, {KEY_LEFT}, {}, {KEY_F2}, {}, {KEY_B}},
       'b',
       ""},
      {"cancel", {{KEY_F7, KEY_LSHIFT}, {}, {KEY_ESC}}, 0, "Save cancelled"},
      {"load, cancelled", {{KEY_F7}, {}, {KEY_ESC}}, 0, "Load cancelled"},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.what);
    int loud_frames = 0;  // prompt frames shown with sound on or undimmed
    host_->on_frame(nullptr);
    state_request_action = 0;
    state_request_slot = 0;
    ui_message_text[0] = 0;
    // The host's frame count runs on from case to case, so a case is measured by the difference.
    const int before = host_->frames();
    keys(c.frames);
    // The state is sampled before the script steps on, while the frame belongs to the waiting
    // prompt. The condition groups as (sound on or not dimmed) ? 1 : 0, so either fault counts the
    // frame once.
    host_->on_frame([&] {
      loud_frames += sound_on != 0 || dimmed == 0 ? 1 : 0;
      script_->advance();
    });
    EXPECT_EQ(ui_frame_update(nullptr), 0);
    EXPECT_EQ(loud_frames, 0) << "muted and dim while the prompt waits";
    EXPECT_EQ(sound_on, 1);
    EXPECT_EQ(dimmed, 0);
    EXPECT_EQ(state_request_slot, c.slot);
    EXPECT_EQ(state_request_action, c.slot != 0 ? 1 : 0);
    EXPECT_STREQ(ui_message_text, c.message);
    // The opening entry is read before a frame is presented, hence the minus 1: the nine entries
    // of the shift and cursor case take eight frames.
    EXPECT_EQ(host_->frames() - before, static_cast<int>(c.frames.size()) - 1) << "one host frame a turn";
    lib_.release_all();
    // Polls the UI input types with nothing held, so that the F7 of the next case counts as a new
    // press and not as the old one still down.
    for (int t = IPT_UI_CONFIGURE; t <= static_cast<int>(IPT_UI_WATCH_VALUE); t++) ui_key_down_once(t);
    code_poll_any();
  }
}

// A quit closes the prompt like a cancel, and the update still returns 0. In the pause, tested
// next, the same flag makes it return 1.
TEST_F(FrameUpdateTest, QuitDuringThePromptCancelsIt) {
  keys({{KEY_F7, KEY_LSHIFT}, {}});  // the script ends: the quit flag rises
  EXPECT_EQ(ui_frame_update(nullptr), 0);
  EXPECT_EQ(state_request_action, 0);
  EXPECT_STREQ(ui_message_text, "Save cancelled");
}

TEST_F(FrameUpdateTest, QuitDuringThePauseEndsTheGame) {
  keys({{KEY_P}, {}});
  EXPECT_EQ(ui_frame_update(nullptr), 1);
}

TEST_F(FrameUpdateTest, PauseReleasedWithShiftRunsOneFrameAndPausesAgain) {
  // Pause; leave it with shift held; the next frame pauses at once.
  keys({{KEY_P}, {}, {KEY_P, KEY_LSHIFT}, {}, {}, {KEY_P}, {}});
  std::vector<std::pair<int, int>> during;  // sound and dim at each paused host frame
  host_->on_frame([&] {
    during.push_back({sound_on, dimmed});
    script_->advance();
  });
  // P opens the pause and two presented frames lead to the third entry, P with shift, which leaves
  // it. Nothing is presented between the two updates, so the second one starts with those keys
  // still held.
  EXPECT_EQ(ui_frame_update(nullptr), 0);
  EXPECT_EQ(host_->frames(), 2);
  EXPECT_EQ(sound_on, 0) << "still muted for the single frame";
  EXPECT_EQ(dimmed, 1);
  EXPECT_EQ(ui_frame_update(nullptr), 0) << "single step: straight back into the pause";
  EXPECT_EQ(host_->frames(), 5);
  // An entry is still left, so the pause was ended by the second P and not by the quit flag that
  // rises when the script runs out.
  EXPECT_FALSE(script_->done());
  EXPECT_EQ(during, (std::vector<std::pair<int, int>>(5, {0, 1}))) << "muted and dim throughout";
  EXPECT_EQ(sound_on, 1) << "released without shift";
  EXPECT_EQ(dimmed, 0);
}

TEST_F(FrameUpdateTest, MessagePostedWhilePausedStaysThenCountsDown) {
  keys({{KEY_P}, {}, {}, {}, {KEY_P}, {}});
  // Posted at the end of the pause's first frame.
  int shown = 0;
  int posted_countdown = 0;
  host_->on_frame([&] {
    if (shown++ == 0) {
      ui_post_message("Hello");
      posted_countdown = ui_message_countdown;
    }
    script_->advance();
  });
  ASSERT_EQ(ui_frame_update(nullptr), 0);
  // More than 2 leaves at least 2 after the frame counted here, so the loop below runs at least
  // once and can show that an ordinary countdown frame asks for no redraw.
  ASSERT_GT(posted_countdown, 2);
  EXPECT_EQ(ui_message_countdown, posted_countdown - 1) << "held through the pause, then one frame counted";
  int hello_glyphs = 0;
  // "Hello" holds one H, so counting that glyph counts how often the message was drawn.
  for (const DrawgfxCall& d : rec_->draws()) hello_glyphs += d.code == 'H' ? 1 : 0;
  EXPECT_EQ(hello_glyphs, 4) << "drawn in the 3 paused frames after the post and in the frame after the pause";

  host_->on_frame(nullptr);
  full_refresh_pending = 0;
  while (ui_message_countdown > 1) ui_frame_update(nullptr);
  // The loop stops at 1, so that the redraw can be pinned to the very frame in which the countdown
  // reaches 0.
  EXPECT_EQ(full_refresh_pending, 0);
  ui_frame_update(nullptr);
  EXPECT_EQ(ui_message_countdown, 0);
  EXPECT_EQ(full_refresh_pending, 1) << "the box is wiped";
}

TEST_F(FrameUpdateTest, ShowProfilerTogglesTheReportOffWithAFullRedraw) {
  vorn_test::FakeClock clock(1000000, 0);
  profiler_reset();
  auto report_lines = [this] {
    int n = 0;
    // rfind with position 0 matches at the start of the row only, so this is a test for rows that
    // begin with "User1".
    for (const auto& [y, text] : rec_->text_rows(Machine->uifontwidth)) n += text.rfind("User1", 0) == 0 ? 1 : 0;
    return n;
  };
  keys({{KEY_F11, KEY_LSHIFT}, {}, {}, {KEY_F11, KEY_LSHIFT}, {}});
  frame();
  profiler_section(PROFILER_USER1);
  EXPECT_EQ(profiler_depth(), 1) << "on: sections open";
  clock.advance(10);
  profiler_section(PROFILER_END);
  // The recorder gathers calls until it is cleared; clearing before a frame makes the count that
  // frame's own.
  rec_->clear();
  frame();
  EXPECT_EQ(report_lines(), 1) << "drawn in every frame while shown";
  rec_->clear();
  frame();
  EXPECT_EQ(report_lines(), 1);

  full_refresh_pending = 0;
  rec_->clear();
  frame();
  EXPECT_EQ(full_refresh_pending, 1) << "switched off";
  EXPECT_EQ(report_lines(), 0);
  profiler_section(PROFILER_USER1);
  EXPECT_EQ(profiler_depth(), 0) << "off: nothing opens";
  profiler_reset();
}

}  // namespace
