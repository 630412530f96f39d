// The CPS screen update through the tile-layer and front-end recorders:
// layer order and priority values, the CPS2 slot removal and masks, sprite
// lists, block pieces, positions and the flipped screen, and scroll rows.
#include <gtest/gtest.h>

#include <vector>

#include "common.h"
#include "cps_video_fixture.h"
#include "drivers/cps1/cps_screen.h"
#include "support/draw_recorder.h"
#include "video/drawgfx.h"

namespace {

using vorn_test::TileCall;

// Each test prepares sprite entries and registers, runs cps_video_update and compares the recorded
// tile-layer and sprite draws with an expected list. SetUp puts a 512 x 256 driver description
// under the update, and TearDown takes it out again with the draw hook and the flip state. The
// game must be started first: starting picks the configuration row that locates the layer control
// register, allocates the CPS1 sprite buffer and overwrites the register block. Slots, registers
// and sprites follow, then the update.
class CpsUpdate : public cpstest::CpsVideoTest {
 protected:
  void SetUp() override {
    CpsVideoTest::SetUp();
    saved_drv_ = Machine->drv;
    saved_visible_ = Machine->visible_area;
    desc_.screen_width = 512;
    desc_.screen_height = 256;
    desc_.visible_area = {64, 447, 16, 239};
    Machine->drv = &desc_;
  }
  void TearDown() override {
    drawgfx_hook = saved_hook_;
    // The flipped-screen test leaves the flip state on, which would move the draws of later tests.
    cocktail_flip_set(0);
    // desc_ dies with the fixture, so the global machine must not keep pointing at it.
    Machine->drv = saved_drv_;
    Machine->visible_area = saved_visible_;
    CpsVideoTest::TearDown();
  }
  MachineDesc desc_{};
  const MachineDesc* saved_drv_ = nullptr;
  ClipRect saved_visible_{};
  // Sprite draws go into the tile-layer call list as draws of layer -1 with
  // the element in a, so that one list shows the order of everything.
  void interleave() {
    // The hook is a lambda without captures and cannot see the fixture, so it reaches the recorder
    // through this static pointer.
    live_ = &rec;
    drawgfx_hook = [](const DrawgfxCall& c) {
      live_->record({TileCall::Draw, -1, int(c.code), 0});
      return true;
    };
  }
  // Layer numbers are made relative to scroll 1, so expected lists can say 0 to 2. Sprite entries
  // keep their -1.
  std::vector<TileCall> draws() const {
    std::vector<TileCall> out = rec.calls_of(TileCall::Draw);
    for (TileCall& c : out)
      if (c.layer >= 0) c.layer -= layer(0);
    return out;
  }
  // Writes straight into the buffer that cps_video_eof fills from gfx RAM, so an end of frame
  // after this call would overwrite the entry.
  void sprite1(int n, uint16_t x, uint16_t y, uint16_t code, uint16_t attr) {
    uint16_t* e = cps_sprite_buffer + n * 4;
    e[0] = x, e[1] = y, e[2] = code, e[3] = attr;
  }
  uint16_t* sprite2(int n, uint16_t w0, uint16_t w1, uint16_t code, uint16_t attr) {
    uint16_t* e = objram1.data() + n * 4;
    e[0] = w0, e[1] = w1, e[2] = code, e[3] = attr;
    return e;
  }
  void end1(int n) { sprite1(n, 0, 0, 0, 0xff00); }
  void end2(int n) { sprite2(n, 0, 0x8000, 0, 0); }
  void set_slots(int s0, int s1, int s2, int s3) {
    // layer_control is a byte offset and regs holds words, hence the halving. Slots 1, 0, 2, 3
    // give 0x40 + 0x800 + 0x3000 = 0x3840. The whole register is replaced, so the layer enable
    // bits become 0.
    regs[size_t(cps1_game_config->layer_control / 2)] = uint16_t((s0 << 6) | (s1 << 8) | (s2 << 10) | (s3 << 12));
  }

  DrawgfxHook saved_hook_ = drawgfx_hook;
  static inline vorn_test::CpsTileLayerRecorder* live_ = nullptr;
};

// Slot value 0 stands for the sprites and 1 to 3 for the scroll layers, drawn from the first slot
// to the last. The layer just before the sprites is drawn a second time with 0x40 and priority
// value 1; when the sprites come first, no layer is.
TEST_F(CpsUpdate, Cps1LayerOrderFollowsTheSlots) {
  start("ffight");
  interleave();
  sprite1(0, 0, 0, 0x0042, 0);
  end1(1);
  const TileCall sprites{TileCall::Draw, -1, 0x42, 0};
  const struct {
    int slots[4];
    std::vector<TileCall> want;
  } cases[] = {
      {{1, 0, 2, 3},
       {{TileCall::Draw, 0, 0x20, 0}, {TileCall::Draw, 0, 0x40, 1}, sprites, {TileCall::Draw, 1, 0x20, 0},
        {TileCall::Draw, 2, 0x20, 0}}},
      {{0, 1, 2, 3},
       {sprites, {TileCall::Draw, 0, 0x20, 0}, {TileCall::Draw, 1, 0x20, 0}, {TileCall::Draw, 2, 0x20, 0}}},
      {{3, 2, 1, 0},
       {{TileCall::Draw, 2, 0x20, 0}, {TileCall::Draw, 1, 0x20, 0}, {TileCall::Draw, 0, 0x20, 0},
        {TileCall::Draw, 0, 0x40, 1}, sprites}},
  };
  for (const auto& c : cases) {
    set_slots(c.slots[0], c.slots[1], c.slots[2], c.slots[3]);
    rec.clear();
    cps_video_update(nullptr);
    EXPECT_EQ(draws(), c.want) << c.slots[0] << c.slots[1] << c.slots[2] << c.slots[3];
  }
}

TEST_F(CpsUpdate, Cps2RemovesTheSpriteSlotAndMasksByPriority) {
  start("sfa", 2);
  set_slots(2, 0, 3, 1);
  cps2_layer_priority = 0x3150;  // scroll 1: 5, scroll 2: 1, scroll 3: 3
  // The sprite priority sits in the top three bits of word 0, so entry 7 gets 0xe000 and every x
  // stays 0.
  for (int i = 0; i < 8; i++) sprite2(i, uint16_t(i << 13), 0, uint16_t(0x100 + i), 0);
  end2(8);
  cps_video_eof();  // latches bank 0
  // The end of frame has just replaced the priorities with output[2], which is 0 here, so they are
  // set again.
  cps2_layer_priority = 0x3150;
  vorn_test::DrawRecorder draws_rec;
  cps_video_update(nullptr);
  const std::vector<TileCall> want = {
      {TileCall::Draw, 1, 0x20, 1}, {TileCall::Draw, 2, 0x20, 2}, {TileCall::Draw, 0, 0x20, 4}};
  EXPECT_EQ(draws(), want);
  const std::vector<DrawgfxCall> sprites = draws_rec.draws();
  ASSERT_EQ(sprites.size(), 8u);
  for (size_t k = 0; k < 8; k++) {
    const int priority = 7 - int(k);  // last entry first
    EXPECT_EQ(sprites[k].code, uint32_t(0x100 + priority));
    // The layers left after the sprite slot is removed draw with values 1, 2 and 4. 0xaa, 0xcc and
    // 0xf0 select the priority values in which that bit is set. A sprite is masked by each layer
    // whose priority is at least its own: priority 2 gets 0xcc | 0xf0 = 0xfc, priority 6 gets 0.
    const uint32_t mask = (priority <= 1 ? 0xaau : 0) | (priority <= 3 ? 0xccu : 0) | (priority <= 5 ? 0xf0u : 0);
    EXPECT_EQ(sprites[k].pri_mask, mask) << priority;
    EXPECT_EQ(sprites[k].entry, DrawgfxEntry::pdrawgfx);
  }
}

// The top two digits of the attribute are height - 1 and width - 1, so 0x11 is a 2 x 2 block.
// Codes step by 1 per column and 0x10 per row. A flip reorders the codes while the positions keep
// their order.
TEST_F(CpsUpdate, Cps1BlockPiecesByFlip) {
  const struct {
    uint16_t attr;
    std::vector<uint32_t> codes;
  } cases[] = {
      {0x1100, {0x100, 0x101, 0x110, 0x111}},
      {0x1120, {0x101, 0x100, 0x111, 0x110}},  // flip x
      {0x1140, {0x110, 0x111, 0x100, 0x101}},  // flip y
      {0x1160, {0x111, 0x110, 0x101, 0x100}},  // both
  };
  start("ffight");
  set_slots(0, 1, 2, 3);
  for (const auto& c : cases) {
    sprite1(0, 0x1f8, 0x20, 0x100, uint16_t(c.attr | 7));
    end1(1);
    vorn_test::DrawRecorder dr;
    cps_video_update(nullptr);
    const std::vector<DrawgfxCall> d = dr.draws();
    ASSERT_EQ(d.size(), 4u);
    // x wraps at 512: 0x1f8 + 16 = 0x208, which becomes 0x008.
    const int xs[4] = {0x1f8, 0x008, 0x1f8, 0x008}, ys[4] = {0x20, 0x20, 0x30, 0x30};
    for (size_t k = 0; k < 4; k++) {
      EXPECT_EQ(d[k].code, c.codes[k]) << std::hex << c.attr << " " << k;
      EXPECT_EQ(d[k].x, xs[k]);
      EXPECT_EQ(d[k].y, ys[k]);
      EXPECT_EQ(d[k].color, 7u);
      EXPECT_EQ(d[k].flip_x, (c.attr & 0x20) ? 1 : 0);
      EXPECT_EQ(d[k].flip_y, (c.attr & 0x40) ? 1 : 0);
      EXPECT_EQ(d[k].gfx, &set1.set);
      EXPECT_EQ(d[k].pen_mode, 2);
      EXPECT_EQ(d[k].pen_arg, 15u);
      // Bit 1 stands for priority value 1, the value written by the second draw of the layer under
      // the sprites.
      EXPECT_EQ(d[k].pri_mask, 2u);
    }
  }
}

// The element count is tested on the remapped code: forgottn adds 0x4000, so 0x3fff becomes 0x7fff
// and is drawn, while 0x4000 becomes 0x8000 and is skipped. ghouls and 3wonders add the same
// amount, but only from 0x1000 and 0x2a00 on.
TEST_F(CpsUpdate, Cps1ListEndsSpecialCasesAndTheElementCount) {
  const struct {
    const char* game;
    uint16_t code;
    int64_t drawn;  // -1: skipped
  } cases[] = {
      {"ffight", 0x7fff, 0x7fff},   {"ffight", 0x8000, -1},        // set 1 has 0x8000 elements
      {"forgottn", 0x0010, 0x4010}, {"forgottn", 0x3fff, 0x7fff},  {"forgottn", 0x4000, -1},
      {"ghouls", 0x0fff, 0x0fff},   {"ghouls", 0x1000, 0x5000},
      {"3wonders", 0x29ff, 0x29ff}, {"3wonders", 0x2a00, 0x6a00},
  };
  for (const auto& c : cases) {
    start(c.game);
    set_slots(0, 1, 2, 3);
    sprite1(0, 0, 0, c.code, 0);
    end1(1);
    vorn_test::DrawRecorder dr;
    cps_video_update(nullptr);
    const auto d = dr.draws();
    if (c.drawn < 0) {
      EXPECT_TRUE(d.empty()) << c.game << " " << c.code;
    } else {
      ASSERT_EQ(d.size(), 1u) << c.game;
      EXPECT_EQ(d[0].code, uint32_t(c.drawn)) << c.game;
    }
  }
  start("ffight");
  set_slots(0, 1, 2, 3);
  {
    // An end mark in entry 0 hides the valid sprite behind it.
    end1(0);
    sprite1(1, 0, 0, 5, 0);
    vorn_test::DrawRecorder dr;
    cps_video_update(nullptr);
    EXPECT_TRUE(dr.draws().empty());
  }
  {
    // Replacing entry 0 removes the end mark, so the walk stops at the end of the buffer: 0x400
    // words of four per entry make 256.
    sprite1(0, 0, 0, 5, 0);  // no terminator: every entry
    vorn_test::DrawRecorder dr;
    cps_video_update(nullptr);
    EXPECT_EQ(dr.draws().size(), 256u);
    EXPECT_EQ(cps1_sprite_count, 256);
  }
}

TEST_F(CpsUpdate, Cps2ListEndsWrapAndPositions) {
  start("sfa", 2);
  set_slots(1, 2, 3, 0);  // no sprite slot among the drawn ones
  output[4] = 0x10;       // x offset 0x30
  // Word 1 holds y in its low ten bits and code bits 16-17 in bits 13-14, so 0x6000 adds 0x30000
  // to the code.
  sprite2(0, 0x03f0, 0x6000 | 0x3f8, 0x010e, 0x0200);  // 3 x 1 block, code bits 16-17 set
  end2(1);
  {
    vorn_test::DrawRecorder dr;
    cps_video_update(nullptr);
    const auto d = dr.draws();
    ASSERT_EQ(d.size(), 3u);
    const uint32_t codes[3] = {0x3010e, 0x3010f, 0x30100};  // the columns wrap in their row of 16
    // 0x3f0 + 0x30 = 0x420 wraps at 1024 to 0x20, and the next two columns land at 0x30 and 0x40.
    const int xs[3] = {(0x3f0 + 0x30) & 0x3ff, (0x3f0 + 0x30 + 16) & 0x3ff, (0x3f0 + 0x30 + 32) & 0x3ff};
    for (size_t k = 0; k < 3; k++) {
      EXPECT_EQ(d[k].code, codes[k]);
      EXPECT_EQ(d[k].x, xs[k]);
      EXPECT_EQ(d[k].y, 0x3f8);
    }
  }
  // Either bit 15 of word 1 or a top attribute byte of 0xff ends a list. 0x00ff does not, and
  // neither do entries of four zero words, so the last case draws all 1024.
  const struct {
    uint16_t w1, attr;
    size_t drawn;
  } ends[] = {{0x8000, 0, 0}, {0, 0xff00, 0}, {0, 0xffff, 0}, {0, 0x00ff, 1024}};
  for (const auto& e : ends) {
    // Clears the end mark left in entry 1, which would otherwise cut the last case short.
    std::fill(objram1.begin(), objram1.end(), 0);
    sprite2(0, 0, e.w1, 1, e.attr);
    vorn_test::DrawRecorder dr;
    cps_video_update(nullptr);
    EXPECT_EQ(dr.draws().size(), e.drawn) << std::hex << e.w1 << " " << e.attr;
  }
}

TEST_F(CpsUpdate, FlippedScreenMovesPiecesAndInvertsFlips) {
  start("ffight");
  set_slots(0, 1, 2, 3);
  regs[CPS_REG_VIDEO_CONTROL] = 0x8000;
  sprite1(0, 0x20, 0x10, 0x100, 0x0120);  // 2 x 1, flip x
  end1(1);
  vorn_test::DrawRecorder dr;
  cps_video_update(nullptr);
  EXPECT_NE(flip_x_state, 0);
  const auto d = dr.draws();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].code, 0x101u);
  // A flipped 16-pixel piece moves to width - 16 - 1 - x, here 512 - 17 - 0x20 = 0x1cf. The
  // block's own flip still puts code 0x101 first.
  EXPECT_EQ(d[0].x, 0x1ef - 0x20);
  EXPECT_EQ(d[0].y, 0xef - 0x10);
  EXPECT_EQ(d[1].x, 0x1ef - 0x30);
  EXPECT_EQ(d[0].flip_x, 0);
  EXPECT_EQ(d[0].flip_y, 1);
}

TEST_F(CpsUpdate, RowScrollOnScroll2) {
  start("ffight");
  for (int i = 0; i < 0x400; i++) gfxram[0x10000 / 2 + size_t(i)] = uint16_t(i * 3);  // table at 0x10000
  regs[8] = 5;                                     // scroll 2 x
  regs[9] = 0x3c0;                                 // scroll 2 y
  regs[CPS_REG_ROWSCROLL_FIRST] = 0x3f0;
  regs[CPS_REG_VIDEO_CONTROL] = 1;
  cps_video_update(nullptr);
  const int l2 = layer(1);
  std::vector<TileCall> rows, want_rows = {{TileCall::ScrollRows, l2, 1024}};
  std::vector<TileCall> xs, want_xs;
  for (const TileCall& c : rec.calls()) {
    if (c.layer != l2) continue;
    if (c.kind == TileCall::ScrollRows) rows.push_back(c);
    if (c.kind == TileCall::ScrollX) xs.push_back(c);
  }
  for (int i = 0; i < 256; i++) want_xs.push_back({TileCall::ScrollX, l2, (i + 0x3c0) & 0x3ff, ((0x3f0 + i) & 0x3ff) * 3 + 5});
  EXPECT_EQ(rows, want_rows);
  EXPECT_EQ(xs, want_xs);

  // With bit 0 off the layer must go back to a single scroll row, or the 1024 rows of the previous
  // update would stay in force.
  regs[CPS_REG_VIDEO_CONTROL] = 0;
  rec.clear();
  cps_video_update(nullptr);
  const std::vector<TileCall> plain = {{TileCall::ScrollRows, l2, 1}, {TileCall::ScrollX, l2, 0, 5},
                                       {TileCall::ScrollY, l2, 0, 0x3c0}};
  std::vector<TileCall> got;
  for (const TileCall& c : rec.calls())
    if (c.layer == l2 && (c.kind == TileCall::ScrollRows || c.kind == TileCall::ScrollX || c.kind == TileCall::ScrollY))
      got.push_back(c);
  EXPECT_EQ(got, plain);
}

}  // namespace
