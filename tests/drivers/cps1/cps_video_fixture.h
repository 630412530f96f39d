// A CPS video machine for tests: register block, gfx RAM, object RAM and
// output registers handed in through the memory maps' out-pointers, a game
// record whose short name picks the configuration row, the tile layers
// recorded, and gfx sets whose pixels, pen usage and colour table are plain
// arrays.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "driver.h"
#include "drivers/cps1/cps_config.h"
#include "drivers/cps1/cps_video.h"
#include "machine.h"
#include "support/cps_tilelayer_recorder.h"
#include "video/tilelayer.h"

namespace cpstest {

// A gfx set of n elements of element_modulo bytes, pen usage n + element.
struct FakeSet {
  FakeSet(uint32_t elements, int modulo, GfxSetFlags flags = GFXSET_PACKED)
      : pixels(size_t(elements) * size_t(modulo) + 1), usage(elements), colours(256 * 16) {
    for (uint32_t i = 0; i < elements; i++) usage[i] = 0x10000 + i;
    set.total_elements = elements;
    set.color_granularity = 16;
    set.colortable = colours.data();
    set.pen_usage = usage.data();
    set.pixels = pixels.data();
    set.element_modulo = modulo;
    set.flags = flags;
  }
  std::vector<uint8_t> pixels;
  std::vector<uint32_t> usage;
  std::vector<uint32_t> colours;
  GfxSet set{};
};

class CpsVideoTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_game_ = Machine->gamedrv;
    for (int i = 0; i < 3; i++) saved_gfx_[i] = Machine->gfx[i];
    game_.parent = &empty_game_record;
    game_.name = "ffight";
    Machine->gamedrv = &game_;
    cps_regs = regs.data();
    cps_regs_size = uint32_t(regs.size() * 2);
    cps_gfxram = gfxram.data();
    cps_gfxram_size = uint32_t(gfxram.size() * 2);
    cps_objram1 = objram1.data();
    cps_objram2 = objram2.data();
    cps2_output_regs = output.data();
    cps_version = 0;
    cps2_objram_bank = 0;
    Machine->gfx[0] = &set0.set;
    Machine->gfx[1] = &set1.set;
    Machine->gfx[2] = &set2.set;
  }
  void TearDown() override {
    cps_video_stop();
    cps_regs = cps_gfxram = cps_objram1 = cps_objram2 = cps2_output_regs = nullptr;
    cps_regs_size = cps_gfxram_size = 0;
    cps1_game_config = nullptr;
    Machine->gamedrv = saved_game_;
    for (int i = 0; i < 3; i++) Machine->gfx[i] = saved_gfx_[i];
    cps_version = 0;
  }

  // Starts the video of the named game (1 CPS1, else CPS2) and forgets the
  // start's tile-layer calls.
  void start(const char* name, int family = 1) {
    game_.name = name;
    ASSERT_EQ(family == 1 ? cps1_video_start() : cps2_video_start(), 0);
    rec.clear();
  }
  // Writes a tile map entry of scroll layer n (0 to 2) at its current base.
  void put_tile(int n, int t, uint16_t code, uint16_t attr) {
    const uint32_t base = (uint32_t(cps_regs[1 + n]) << 8) & 0x3c000;
    gfxram[(base / 2) + size_t(t) * 2] = code;
    gfxram[(base / 2) + size_t(t) * 2 + 1] = attr;
  }
  int layer(int n) const { return rec.layer_of(cps_layers[n]); }

  vorn_test::CpsTileLayerRecorder rec;
  std::vector<uint16_t> regs = std::vector<uint16_t>(CPS_REGS_WORDS);
  std::vector<uint16_t> gfxram = std::vector<uint16_t>(0x30000 / 2);
  std::vector<uint16_t> objram1 = std::vector<uint16_t>(CPS_OBJRAM_BYTES / 2);
  std::vector<uint16_t> objram2 = std::vector<uint16_t>(CPS_OBJRAM_BYTES / 2);
  std::vector<uint16_t> output = std::vector<uint16_t>(6);
  FakeSet set0{0x10000, 64}, set1{0x8000, 128}, set2{0x2000, 512};
  GameRecord game_{};

 private:
  const GameRecord* saved_game_ = nullptr;
  GfxSet* saved_gfx_[3] = {};
};

}  // namespace cpstest
