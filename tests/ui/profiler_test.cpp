// The profiler with a fake cycle source: section nesting, the report's
// lines and shares, and the report period.
#include "ui/profiler.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "machine.h"
#include "support/draw_recorder.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/synthetic_games.h"
#include "ui/ui_draw.h"
#include "video/gfx.h"

namespace {

using vorn_test::DrawRecorder;
using vorn_test::FakeClock;
using vorn_test::LogCapture;

// Fixture that runs the real profiler on a fake clock. A test charges ticks to marks through
// charge(), or opens and closes sections by hand, then calls report(), which draws through a
// recorder and hands the rows back as text. Sections nest on a stack inside the profiler, so an
// end closes the innermost open one.
class ProfilerTest : public testing::Test {
 protected:
  // The orientation is entered before the recorder is made and left after it is gone, so that the
  // recorder's drawing hooks stay in place. Profiling is turned on last, once the machine, the
  // size and the font it draws with are set.
  void SetUp() override {
    profiler_reset();
    game_.machine.fps = 60;
    Machine->drv = &game_.machine;
    Machine->gamedrv = &game_.game;
    Machine->uiwidth = 320;
    Machine->uiheight = 224;
    font_ = ui_font_create();
    ASSERT_NE(font_, nullptr);
    Machine->uifont = font_;
    ui_orientation_enter();
    rec_ = std::make_unique<DrawRecorder>();
    profiler_enable();
  }
  // Undoes SetUp in reverse. The machine's font pointer is cleared before the font is freed, so it
  // does not dangle.
  void TearDown() override {
    rec_.reset();
    ui_orientation_leave();
    Machine->uifont = nullptr;
    gfxset_free(font_);
    Machine->drv = nullptr;
    Machine->gamedrv = nullptr;
    profiler_reset();
  }
  // A section of the given length in clock ticks.
  void charge(int mark, uint64_t ticks) {
    // The clock moves between the opening and the end, so exactly these ticks go to the mark.
    profiler_section(mark);
    clock_.advance(ticks);
    profiler_section(PROFILER_END);
  }
  // The lines of one report, top to bottom; each starts at x 0 on its row.
  std::vector<std::string> report() {
    // Rows of an earlier report would mix with the new ones without this. The draw is more than a
    // read: a report with busy time also moves the profiler on to its next period, so call it once
    // per period.
    rec_->clear();
    profiler_draw_report(nullptr);
    std::vector<std::string> lines;
    int n = 0;
    for (const auto& [y, text] : rec_->text_rows(Machine->uifontwidth)) {
      // Row n must lie n font heights below the top, so a gap between lines fails here and not in
      // the text comparison.
      EXPECT_EQ(y, Machine->uiymin + n * Machine->uifontheight) << text;
      lines.push_back(text);
      n++;
    }
    return lines;
  }

  vorn_test::SyntheticGame game_{"prof"};
  FakeClock clock_{1000000, 0};
  GfxSet* font_ = nullptr;
  std::unique_ptr<DrawRecorder> rec_;
};

TEST_F(ProfilerTest, MarkNamesArePaddedToSevenCharacters) {
  const std::map<int, std::string> some = {{0, "CPU 1  "},       {7, "CPU 8  "},      {8, "Mem rd "},
                                           {10, "Video  "},      {11, "drawgfx"},     {15, "tmupdat"},
                                           {19, "Callbck"},      {22, "Extra  "},     {26, "User4  "},
                                           {27, "Profilr"},      {28, "Idle   "}};
  // The report puts two four-character percent columns straight after the name, as in "User1
  // 100%100%", so a name of another width would shift them.
  for (int m = 0; m < PROFILER_TOTAL; m++) EXPECT_EQ(std::string(profiler_mark_name(m)).size(), 7u) << m;
  for (const auto& [m, name] : some) EXPECT_STREQ(profiler_mark_name(m), name.c_str());
}

TEST_F(ProfilerTest, EndingWithNoneOpenLogsTheUnderflowAndChangesNothing) {
  LogCapture log;
  profiler_section(PROFILER_END);
  EXPECT_TRUE(log.contains("Profiler error: FILO buffer underflow\n"));
  EXPECT_EQ(profiler_depth(), 0);
  EXPECT_TRUE(report().empty()) << "nothing was charged";
  // An empty report does not use up a period.
  EXPECT_EQ(profiler_slot(), 0);

  // A normal section after the failed end shows that the stack is still usable. The next end finds
  // nothing open again, which makes the second underflow message.
  charge(PROFILER_USER1, 4);
  profiler_section(PROFILER_END);
  EXPECT_EQ(log.count("underflow"), 2);
  EXPECT_EQ(report(), (std::vector<std::string>{"User1  100%100%", "CPU switches   0"}));
}

TEST_F(ProfilerTest, AnEleventhNestedSectionLogsTheOverflowAndIsNotOpened) {
  LogCapture log;
  // Ten sections are opened and left open, one tick apart, to fill the stack.
  for (int m = 0; m < 10; m++) {
    profiler_section(PROFILER_USER1 - 10 + m);  // marks 13 to 22
    clock_.advance(1);
  }
  EXPECT_FALSE(log.contains("overflow"));
  profiler_section(PROFILER_USER1);
  EXPECT_TRUE(log.contains("Profiler error: FILO buffer overflow\n"));
  EXPECT_EQ(profiler_depth(), 10);
  // This tick passes after the refused opening, so it must not turn up under User1.
  clock_.advance(1);
  for (int i = 0; i < 10; i++) profiler_section(PROFILER_END);
  EXPECT_FALSE(log.contains("underflow")) << "ten ends close the ten sections";
  // rfind with position 0 tests only the start of the line: it gives 0 when the line begins with
  // User1.
  for (const std::string& line : report()) EXPECT_NE(line.rfind("User1", 0), 0u) << line;
}

// The tick before and the tick after the inner section both go to the outer one: 2 of 6 ticks are
// 33%, and the inner 4 of 6 are 67%.
TEST_F(ProfilerTest, AnInnerSectionStopsTheOuterOnesTime) {
  profiler_section(PROFILER_USER1);
  clock_.advance(1);
  profiler_section(PROFILER_USER2);
  clock_.advance(4);
  profiler_section(PROFILER_END);
  clock_.advance(1);
  profiler_section(PROFILER_END);
  // Outer 1 + 1 ticks, inner 4.
  EXPECT_EQ(report(), (std::vector<std::string>{"User1   33% 33%", "User2   67% 67%", "CPU switches   0"}));
}

// The first column is the share of all time, the second the share of the time without idle, so an
// idle line has one column. With 1 tick of User1 and 3 idle, User1 gets 1/4 = 25% and 1/1 = 100%.
// Halves round up: 1/8 = 12.5% becomes 13% and 7/8 = 87.5% becomes 88%, so a column may add up to
// 101%.
TEST_F(ProfilerTest, SharesAreRoundedToTheNearestPercent) {
  struct Case {
    uint64_t user1, user2, idle;
    std::vector<std::string> want;
  } cases[] = {
      {1, 2, 0, {"User1   33% 33%", "User2   67% 67%"}},
      {1, 7, 0, {"User1   13% 13%", "User2   88% 88%"}},
      {1, 0, 1, {"User1   50%100%", "Idle    50%"}},
      {1, 0, 3, {"User1   25%100%", "Idle    75%"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want[0]);
    // Sums run over several periods, so the ticks of the previous case would count in this one
    // without the reset.
    profiler_reset();
    profiler_enable();
    // A zero means that the mark is not opened at all and gets no line.
    if (c.user1) charge(PROFILER_USER1, c.user1);
    if (c.user2) charge(PROFILER_USER2, c.user2);
    if (c.idle) charge(PROFILER_IDLE, c.idle);
    std::vector<std::string> want = c.want;
    want.push_back("CPU switches   0");
    EXPECT_EQ(report(), want);
  }
}

TEST_F(ProfilerTest, CpuSwitchesAreTheAverageOverSixPeriods) {
  // The opening of a CPU mark is what counts, whatever its length. The 13 openings go round the
  // eight CPU marks, and 13 / 6 is cut to 2.
  for (int i = 0; i < 13; i++) charge(PROFILER_CPU1 + i % 8, 1);
  EXPECT_EQ(report().back(), "CPU switches   2") << "13 in one of six periods";
  for (int period = 1; period < 6; period++) {
    // The same CPU twelve times in a row still counts as twelve switches.
    for (int i = 0; i < 12; i++) charge(PROFILER_CPU1 + 1, 1);
    // The last period is left open here, because the report in the check below closes it. A report
    // here too would push period 0 out of the sum.
    if (period < 5) report();
  }
  EXPECT_EQ(report().back(), "CPU switches  12") << "(13 + 5 x 12) / 6, 73 / 6";
}

TEST_F(ProfilerTest, AMarkNoLongerChargedStaysAtZeroForASecondsWorthOfFrames) {
  // The fraction is dropped, which gives a short hold time that the twelve frames can run past.
  game_.machine.fps = 4.5f;  // 4 frames
  std::vector<std::string> user2_lines;
  for (int frame = 0; frame < 12; frame++) {
    charge(PROFILER_USER1, 1);
    if (frame == 0) charge(PROFILER_USER2, 1);
    // Stays empty when the report has no User2 line, which is how the later checks see that the
    // mark is gone.
    std::string user2;
    for (const std::string& line : report())
      if (line.rfind("User2", 0) == 0) user2 = line;
    user2_lines.push_back(user2);
  }
  // Charged in period 0 and summed over six periods; then at 0 % for the
  // rest of the 4 frames counted from its last charged report.
  for (int frame = 0; frame < 6; frame++) EXPECT_NE(user2_lines[frame].find('%'), std::string::npos) << frame;
  EXPECT_EQ(user2_lines[6], "User2    0%  0%");
  EXPECT_EQ(user2_lines[7], "User2    0%  0%");
  EXPECT_EQ(user2_lines[8], "User2    0%  0%");
  // The last report with User2 time in its sum is frame 5, and 5 + 4 = 9 is the first frame
  // without the line.
  EXPECT_EQ(user2_lines[9], "");
  EXPECT_EQ(user2_lines[11], "");
}

TEST_F(ProfilerTest, WithNoSectionOpenedNothingIsDrawnAndThePeriodStays) {
  for (int i = 0; i < 3; i++) {
    EXPECT_TRUE(report().empty());
    EXPECT_EQ(profiler_slot(), 0);
  }
  // Only idle time: no busy time, so no report either.
  charge(PROFILER_IDLE, 5);
  EXPECT_TRUE(report().empty());
  EXPECT_EQ(profiler_slot(), 0);
  // Busy time is what makes a report. It draws now and the slot goes from 0 to 1.
  charge(PROFILER_USER1, 5);
  EXPECT_FALSE(report().empty());
  EXPECT_EQ(profiler_slot(), 1);
}

// While the profiler is off, an opening is not put on the stack and a report is empty, but the
// ticks charged before stay and are shown once it is on again.
TEST_F(ProfilerTest, OffItDrawsAndTimesNothingAndItsHistorySurvives) {
  charge(PROFILER_USER1, 3);
  profiler_disable();
  profiler_section(PROFILER_USER2);
  EXPECT_EQ(profiler_depth(), 0);
  EXPECT_TRUE(report().empty());
  // The read count is taken just before the end call, so any clock read by that call would show as
  // a difference.
  const uint64_t reads = clock_.reads();
  profiler_section(PROFILER_END);
  EXPECT_EQ(clock_.reads(), reads) << "no counter read while off";
  profiler_enable();
  EXPECT_EQ(report(), (std::vector<std::string>{"User1  100%100%", "CPU switches   0"}));
}

}  // namespace
