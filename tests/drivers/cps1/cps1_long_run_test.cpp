// Six minutes of emulated time on the synthetic forgottn set: its 10 MHz
// 68000 passes 2^31 cycles after three and a half minutes.  The run ends
// cleanly (in the sanitizer build: without undefined behaviour), and the
// CPU's total-cycles count goes on past 2^31 without a jump.
#include <gtest/gtest.h>

#include <cstdint>

#include "cpuexec.h"
#include "cpuintrf.h"
#include "support/synthetic_sets.h"
#include "timer.h"

namespace {

TEST(cps1_LongRun, SixMinutesOfPlayRunClean) {
  vorn_test::SyntheticSetRun run("forgottn");
  if (!run.available()) GTEST_SKIP() << run.why();
  constexpr int kFrames = 21600;  // six minutes at 60 frames a second
  run.host.skip_frames(true);     // no picture is drawn: the CPUs, timers and sound are what counts
  int frames = 0;
  uint32_t last = 0;
  uint64_t counted = 0;  // the 68000's cycles, summed from the frame-to-frame steps
  double end_time = 0;
  run.host.on_frame([&] {
    cpu_push_active(0);
    const uint32_t total = static_cast<uint32_t>(cpu_gettotalcycles());
    cpu_pop_active();
    if (frames > 0) counted += total - last;
    last = total;
    end_time = timer_now();
    frames++;
  });
  ASSERT_EQ(run.run(kFrames), 0) << run.out();
  EXPECT_EQ(frames, kFrames);
  EXPECT_GT(end_time, 360.0);
  EXPECT_GT(counted, uint64_t{1} << 31) << "the count passed 2^31";
  EXPECT_NEAR(double(counted) / (end_time - 1.0 / 60), 10e6, 10e6 * 0.02) << "cycles per second";
}

}  // namespace
