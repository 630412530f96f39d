/*
 * Checks code sequences, the expressions of codes, "or" and "not" that say which keys trigger an
 * input. The first tests evaluate, copy, compare and print sequences. The recorder tests drive
 * codeseq_record_poll() with a hand-set clock: it returns -1 while recording, 0 when it is
 * finished and 1 when it is cancelled. The last tests go through the default input table, where a
 * UI type is looked up and its sequence is read as newly pressed or repeating.
 */
#include <string>

#include "input_fixture.h"

using namespace vorn_test;

namespace {

using InputSequenceTest = InputTest;

const ControlCode J1_LEFT = joycode(0, JOYCODE_LEFT);

// Codes between two "or" markers form a group in which every code must match; "not" inverts the
// code after it, and one matching group is enough. A group without a real code, such as an empty
// sequence or a bare "not", does not count as down.
TEST_F(InputSequenceTest, DownFollowsAndOrNot) {
  struct Case {
    const char* what;
    ControlSequence seq;
    std::vector<int> held;
    bool down;
  } cases[] = {
      {"LEFT or J1 Left, LEFT", make_seq({KEYCODE_LEFT, CODE_OR, J1_LEFT}), {KEY_LEFT}, true},
      {"LEFT or J1 Left, nothing", make_seq({KEYCODE_LEFT, CODE_OR, J1_LEFT}), {}, false},
      {"F11 not LCTRL not LSHIFT, F11",
       make_seq({KEYCODE_F11, CODE_NOT, KEYCODE_LCONTROL, CODE_NOT, KEYCODE_LSHIFT}), {KEY_F11}, true},
      {"F11 not LCTRL not LSHIFT, F11 LCTRL",
       make_seq({KEYCODE_F11, CODE_NOT, KEYCODE_LCONTROL, CODE_NOT, KEYCODE_LSHIFT}), {KEY_F11, KEY_LCONTROL}, false},
      {"F11 not LCTRL not LSHIFT, F11 LSHIFT",
       make_seq({KEYCODE_F11, CODE_NOT, KEYCODE_LCONTROL, CODE_NOT, KEYCODE_LSHIFT}), {KEY_F11, KEY_LSHIFT}, false},
      {"F11 LSHIFT, F11", make_seq({KEYCODE_F11, KEYCODE_LSHIFT}), {KEY_F11}, false},
      {"F11 LSHIFT, both", make_seq({KEYCODE_F11, KEYCODE_LSHIFT}), {KEY_F11, KEY_LSHIFT}, true},
      {"empty", make_seq({}), {KEY_A}, false},
      {"bare not", make_seq({CODE_NOT}), {}, false},
      {"not A, nothing held", make_seq({CODE_NOT, KEYCODE_A}), {}, true},
      {"A B or C, C", make_seq({KEYCODE_A, KEYCODE_B, CODE_OR, KEYCODE_C}), {KEY_C}, true},
      {"A B or C, A", make_seq({KEYCODE_A, KEYCODE_B, CODE_OR, KEYCODE_C}), {KEY_A}, false},
      {"or only", make_seq({CODE_OR}), {}, false},
      {"a marker counts as up", make_seq({CODE_DEFAULT}), {KEY_A}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case lists its complete set of held keys, so keys from the case before must go first.
    lib_.release_all();
    for (int k : c.held) hold(k);
    EXPECT_EQ(codeseq_down(&c.seq) != 0, c.down);
  }
}

TEST_F(InputSequenceTest, AKeyHeldWhenRecordingStartsActsOnlyAfterRelease) {
  const ControlSequence a = make_seq({KEYCODE_A});
  hold(KEY_A);
  EXPECT_NE(codeseq_down(&a), 0);
  // Starting a recording marks the codes that are down as already used. Otherwise the key that
  // opened the recording would be recorded as its first code.
  codeseq_record_begin();
  EXPECT_EQ(codeseq_down(&a), 0);
  EXPECT_EQ(code_poll_any(), CODE_NONE);
  release(KEY_A);
  // This read with A up lifts the mark; the next press then counts again.
  EXPECT_EQ(codeseq_down(&a), 0);
  hold(KEY_A);
  EXPECT_NE(codeseq_down(&a), 0);
}

TEST_F(InputSequenceTest, SetCopyCompare) {
  ControlSequence a, b;
  codeseq_set3(&a, KEYCODE_A, CODE_OR, KEYCODE_B);
  // The setters fill the rest of the array with CODE_NONE, so a longer sequence leaves no tail
  // behind when it is replaced by a shorter one.
  EXPECT_EQ(a.code[3], CODE_NONE);
  EXPECT_EQ(a.code[15], CODE_NONE);
  codeseq_copy(&b, &a);
  EXPECT_EQ(codeseq_compare(&a, &b), 0);
  codeseq_set2(&b, KEYCODE_A, CODE_OR);
  EXPECT_EQ(codeseq_compare(&a, &b), -1);
  codeseq_set1(&b, KEYCODE_A);
  EXPECT_EQ(b.code[1], CODE_NONE);
}

// The size includes the terminating zero. One extra byte behind the buffer holds a '#' to catch a
// write past the end.
std::string text(const ControlSequence& seq, size_t size) {
  std::vector<char> buffer(size + 1, '#');
  codeseq_text(&seq, buffer.data(), size);
  EXPECT_EQ(buffer[size], '#') << "wrote past the buffer";
  return std::string(buffer.data());
}

TEST_F(InputSequenceTest, Text) {
  EXPECT_EQ(text(make_seq({KEYCODE_F11, CODE_NOT, KEYCODE_LCONTROL}), 64), "F11 not LCTRL");
  EXPECT_EQ(text(make_seq({KEYCODE_UP, CODE_OR, joycode(0, JOYCODE_UP)}), 64), "UP or J1 Stick Y -");
  EXPECT_EQ(text(make_seq({}), 4), "");
  // "None" needs five bytes with its terminator, which is why size 4 above gives an empty string.
  EXPECT_EQ(text(make_seq({}), 5), "None");
  // A name that does not fit is left out whole, while the separator before it stays. In the next
  // case LCTRL is too long for 4 bytes, but the space and A still go in, giving " A".
  EXPECT_EQ(text(make_seq({KEYCODE_F11, KEYCODE_LCONTROL}), 6), "F11 ");
  EXPECT_EQ(text(make_seq({KEYCODE_LCONTROL, KEYCODE_A}), 4), " A");
  EXPECT_EQ(text(make_seq({KEYCODE_A}), 1), "");
}

// The recorder's clock is replaced by the static `now`, so the timeout of 60 units passes when a
// test says so. The clock is a lambda without captures, which can read `now` only because it is
// static.
class InputRecordTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    now = 1000;
    codeseq_record_set_clock([] { return now; });
    codeseq_clear(&seq);
  }
  void TearDown() override {
    codeseq_record_set_clock(nullptr);
    InputTest::TearDown();
  }

  // One poll with the key pressed, one with it released.
  int tap(int library_key, int first = 1) {
    hold(library_key);
    int r = codeseq_record_poll(&seq, first);
    // The recording can end on the press itself, as with ESC; polling again after that would feed
    // a recording that is already over.
    if (r != -1) return r;
    release(library_key);
    return codeseq_record_poll(&seq, first);
  }
  // Starts a recording; the first poll, with nothing held, clears the
  // pressed memories that the start set.
  void begin() {
    codeseq_record_begin();
    EXPECT_EQ(codeseq_record_poll(&seq, 1), -1);
  }
  // Polls until the recording ends after the timeout.
  int finish(int first = 1) {
    now += 61;
    return codeseq_record_poll(&seq, first);
  }

  static inline uint32_t now;
  ControlSequence seq;
};

TEST_F(InputRecordTest, KeysOfOneRecordingFormOneGroup) {
  begin();
  EXPECT_EQ(tap(KEY_A), -1);
  EXPECT_EQ(tap(KEY_B), -1);
  now += 60;  // not yet more than 60 units
  EXPECT_EQ(codeseq_record_poll(&seq, 1), -1);
  EXPECT_EQ(finish(), 0);
  EXPECT_TRUE(same(seq, make_seq({KEYCODE_A, KEYCODE_B})));
}

TEST_F(InputRecordTest, RepeatedPressesBecomeNot) {
  begin();
  tap(KEY_B);
  tap(KEY_A);
  // Pressing the last recorded code again puts a "not" in front of it: B, A, A gives "B not A".
  tap(KEY_A);
  EXPECT_EQ(finish(), 0);
  EXPECT_TRUE(same(seq, make_seq({KEYCODE_B, CODE_NOT, KEYCODE_A})));

  // A group needs a code without "not" in front of it: "not A" alone and
  // "not not A" are refused.
  for (int presses : {2, 3}) {
    // The old Q shows what a refused recording does: it ends with 0 like a good one but leaves the
    // sequence empty.
    seq = make_seq({KEYCODE_Q});
    begin();
    for (int i = 0; i < presses; i++) tap(KEY_A);
    EXPECT_EQ(finish(), 0);
    EXPECT_TRUE(same(seq, make_seq({}))) << presses;
  }
}

TEST_F(InputRecordTest, SixteenCodesEndTheRecordingAtOnce) {
  begin();
  const int keys[] = {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H,
                      KEY_I, KEY_J, KEY_K, KEY_L, KEY_M, KEY_N, KEY_O, KEY_P};
  for (int k : keys) {
    hold(k);
    EXPECT_EQ(codeseq_record_poll(&seq, 1), -1);
    release(k);
  }
  // The sixteenth code was taken with -1; the next poll ends the recording although the clock has
  // not moved.
  EXPECT_EQ(codeseq_record_poll(&seq, 1), 0);
  for (int i = 0; i < SEQ_MAX; i++) EXPECT_EQ(seq.code[i], KEYCODE_A + static_cast<ControlCode>(i));
}

TEST_F(InputRecordTest, AddingToASequenceKeepsItWhileItFits) {
  const int keys[] = {KEY_X, KEY_Y, KEY_Z};
  // The old codes, an "or" and three new ones need 12 + 1 + 3 = 16 places, which just fits. With
  // 13 kept codes it would be 17, so the old ones are dropped and only the new group remains.
  for (int kept : {12, 13}) {
    SCOPED_TRACE(kept);
    codeseq_clear(&seq);
    for (int i = 0; i < kept; i++) seq.code[i] = KEYCODE_0 + static_cast<ControlCode>(i % 10);
    const ControlSequence before = seq;
    codeseq_record_begin();
    // begin() is not used here because it polls with first = 1, which replaces the sequence; 0
    // asks for the new group to be added.
    EXPECT_EQ(codeseq_record_poll(&seq, 0), -1);
    for (int k : keys) tap(k, 0);
    EXPECT_EQ(finish(0), 0);
    if (kept == 12) {
      for (int i = 0; i < 12; i++) EXPECT_EQ(seq.code[i], before.code[i]);
      EXPECT_EQ(seq.code[12], CODE_OR);
      EXPECT_EQ(seq.code[13], KEYCODE_X);
      EXPECT_EQ(seq.code[15], KEYCODE_Z);
    } else {
      EXPECT_TRUE(same(seq, make_seq({KEYCODE_X, KEYCODE_Y, KEYCODE_Z})));
    }
  }
}

TEST_F(InputRecordTest, FirstRecordingReplacesAndCancelLeavesTheSequence) {
  seq = make_seq({KEYCODE_Q});
  begin();
  tap(KEY_W, 1);
  EXPECT_EQ(finish(1), 0);
  EXPECT_TRUE(same(seq, make_seq({KEYCODE_W})));

  begin();
  tap(KEY_E);
  // ESC cancels with result 1. E was already recorded but had not reached the sequence, so W
  // survives.
  hold(KEY_ESC);
  EXPECT_EQ(codeseq_record_poll(&seq, 1), 1);
  EXPECT_TRUE(same(seq, make_seq({KEYCODE_W})));
}

TEST_F(InputRecordTest, NothingPressedKeepsRecording) {
  begin();
  now += 500;
  EXPECT_EQ(codeseq_record_poll(&seq, 1), -1);
}

using InputUiKeyTest = InputTest;

TEST_F(InputUiKeyTest, DownOnceByTypeUsesTheDefaultTable) {
  EXPECT_EQ(ui_key_down_once(IPT_UI_SELECT), 0);
  hold(KEY_ENTER);
  EXPECT_NE(ui_key_down_once(IPT_UI_SELECT), 0);
  EXPECT_EQ(ui_key_down_once(IPT_UI_SELECT), 0);
  release(KEY_ENTER);
  EXPECT_EQ(ui_key_down_once(IPT_UI_SELECT), 0);
  lib_.button(0, 0, true);  // J1 B1 is the other half of UI Select
  EXPECT_NE(ui_key_down_once(IPT_UI_SELECT), 0);
  // Types that are not in the table read as up instead of failing.
  EXPECT_EQ(ui_key_down_once(-1), 0);
  EXPECT_EQ(ui_key_down_once(85), 0);
  // A user change in the table is what counts.
  codeseq_set1(&default_input_table[0].seq, KEYCODE_M);
  ASSERT_EQ(default_input_table[0].type, static_cast<uint32_t>(IPT_UI_CONFIGURE));
  hold(KEY_M);
  EXPECT_NE(ui_key_down_once(IPT_UI_CONFIGURE), 0);
}

TEST_F(InputUiKeyTest, RepeatByTypeCountsFrames) {
  hold(KEY_UP);
  std::vector<int> hits;
  for (int i = 0; i < 50; i++)
    if (ui_key_down_repeat(IPT_UI_UP, 8)) hits.push_back(i);
  // The waits match those of code_down_repeat() at the same speed: 25 calls, then 9.
  EXPECT_EQ(hits, (std::vector<int>{0, 25, 34, 43}));
  release(KEY_UP);
  // The call with the key up clears the count, so the next press reports at once instead of
  // waiting for a repeat.
  EXPECT_EQ(ui_key_down_repeat(IPT_UI_UP, 8), 0);
  hold(KEY_UP);
  EXPECT_NE(ui_key_down_repeat(IPT_UI_UP, 8), 0);
}

}  // namespace
