// The raster row's interrupt routine drawing in bands: a colour changed on
// the IRQ2 line shows below that line only, and with raster effects off the
// whole screen is drawn at vblank in the last colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "drivers/neogeo/neogeo.h"
#include "drivers/neogeo/neogeo_machine.h"
#include "drivers/neogeo/neogeo_video.h"
#include "support/neogeo_video_rig.h"

namespace {

using vorn_test::NeoVideoRig;

int g_iloops = 0;
int fake_iloops() { return g_iloops; }
TimerRecord* no_irq(int, int, int) { return nullptr; }
void no_interrupt(int, int) {}
void no_spin(double) {}
uint16_t no_port(int) { return 0; }
int no_key(ControlCode) { return 0; }

constexpr uint16_t kRed = 0x0f00;
constexpr uint16_t kBlue = 0x000f;
constexpr int kIrq2Line = 120;  // raster line; screen line 98

// One frame of 262 interrupt calls; after the call on the IRQ2 line the
// "handler" writes the background colour (entry 4095).
void run_frame(NeoVideoRig& rig, uint16_t before, uint16_t after) {
  for (int line = 1; line <= 262; ++line) {
    if (line == 1) rig.palette_write(4095, before);
    g_iloops = 262 - line;
    neo_raster_irq_mode0();
    if (neo_irq2_pending) {
      rig.palette_write(4095, after);
      neo_irq2_pending = 0;
    }
  }
}

std::vector<uint32_t> column(NeoVideoRig& rig) {
  std::vector<uint32_t> c;
  for (int y = 16; y <= 239; ++y) c.push_back(vorn_test::bitmap_pixel(rig.bitmap(), 160, y));
  return c;
}

class NeoRaster : public ::testing::Test {
 protected:
  void SetUp() override {
    neo_hooks = {no_irq, no_interrupt, no_spin, no_port, fake_iloops, no_key};
    neo_irq2_control = 0x10 | 0x40;  // IRQ2 on, reloaded at each vblank
    neo_irq2_pos = (kIrq2Line * 384) - 3;
    irq2start = NEO_IRQ2_NEVER;
    neo_irq2_pending = 0;
    neo_vblank_pending = 0;
  }
  void TearDown() override {
    neo_hooks = neo_default_hooks;
    neo_irq2_control = 0;
    neo_irq2_pos = 0;
    neo_raster_mode = 1;
  }
};

TEST_F(NeoRaster, Irq2HandlerSplitsTheScreenAtItsLine) {
  NeoVideoRig rig(std::vector<uint8_t>(0x40000, 0), std::vector<uint8_t>(NEO_SPRITE_TILE_BYTES, 0), 32,
                  VIDEO_RGB_DIRECT);
  ASSERT_TRUE(rig.ok());
  rig.runtime.scrbitmap = rig.bitmap();

  // Raster effects off: one band at vblank, all in the colour set last.
  neo_raster_mode = 0;
  run_frame(rig, kRed, kBlue);  // this vblank sets irq2start
  ASSERT_EQ(irq2start, kIrq2Line);
  run_frame(rig, kRed, kBlue);
  const std::vector<uint32_t> off = column(rig);
  const uint32_t blue = off.front();
  for (uint32_t p : off) ASSERT_EQ(p, blue);

  // On: the band up to screen line 98 is drawn before the handler's change.
  neo_raster_mode = 1;
  run_frame(rig, kRed, kBlue);
  const std::vector<uint32_t> on = column(rig);
  const int split = kIrq2Line - 22 - 16;  // index of screen line 98
  const uint32_t red = on.front();
  EXPECT_NE(red, blue);
  for (int i = 0; i <= split; ++i) EXPECT_EQ(on[i], red) << "screen line " << i + 16;
  for (size_t i = split + 1; i < on.size(); ++i) EXPECT_EQ(on[i], blue) << "screen line " << i + 16;
}

}  // namespace
