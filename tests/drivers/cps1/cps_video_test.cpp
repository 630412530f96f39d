// The CPS video hardware seen through its tile-layer calls: video start,
// the register block and EEPROM port, gfx RAM dirty marking, the register
// snapshot with its layer enables and message, the tile callbacks, the
// object RAM banks and the end of frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cps_video_fixture.h"
#include "support/log_capture.h"
#include "state.h"
#include "support/palette_host.h"
#include "video/palette.h"
#include "ui/ui_message.h"

namespace {

using cpstest::CpsVideoTest;
using vorn_test::TileCall;

// The tests write the register block, gfx RAM and object RAM through plain arrays, call the video
// functions and read the results from the recorder, cps_snapshot and tile_desc. Video start comes
// first: it picks the configuration row, writes default registers and creates three tile layers.
// Register values a test needs are therefore set after it, except for the priority masks, which
// start itself reads. Scroll bases and enables take effect at cps_register_snapshot, which
// cps_video_eof also runs, while gfx RAM writes mark tiles at once.
TEST_F(CpsVideoTest, StartWritesDefaultsAndCreatesTheLayers) {
  // The fill patterns are nonzero, so a word that start cleared can be told from one it left
  // alone.
  std::fill(regs.begin(), regs.end(), 0x1234);
  std::fill(gfxram.begin(), gfxram.end(), 0x5678);
  std::fill(objram1.begin(), objram1.end(), 0x9abc);
  game_.name = "ffight";
  ASSERT_EQ(cps1_video_start(), 0);
  EXPECT_EQ(cps_version, 1);
  EXPECT_STREQ(cps1_game_config->name, "ffight");

  // In register order these are the sprite base, the three scroll bases, the row scroll base and
  // the palette base. A base is the value shifted left by 8 and cut to the gfx RAM range: 0x9040
  // gives 0x904000, then 0x4000.
  const uint16_t defaults[6] = {0x9200, 0x9000, 0x9040, 0x9080, 0x9100, 0x90c0};
  for (int i = 0; i < CPS_REGS_WORDS; i++) EXPECT_EQ(regs[size_t(i)], i < 6 ? defaults[i] : 0) << i;
  EXPECT_TRUE(std::all_of(gfxram.begin(), gfxram.end(), [](uint16_t w) { return w == 0; }));
  EXPECT_EQ(objram1[0], 0x9abc);  // CPS1 leaves the object RAM alone

  ASSERT_EQ(rec.created().size(), 3u);
  const TileDescFn descs[3] = {cps_scroll1_tile_info, cps_scroll2_tile_info, cps_scroll3_tile_info};
  const TileMemoryMapFn maps[3] = {cps_scroll1_map, cps_scroll2_map, cps_scroll3_map};
  for (int n = 0; n < 3; n++) {
    const vorn_test::CreatedLayer& c = rec.created()[size_t(n)];
    EXPECT_EQ(c.desc, descs[n]);
    EXPECT_EQ(c.map, maps[n]);
    EXPECT_EQ(c.type, TILELAYER_SPLIT);
    // Tiles are 8, 16 and 32 pixels wide for scroll 1, 2 and 3.
    EXPECT_EQ(c.tile_width, 8 << n);
    EXPECT_EQ(c.tile_height, 8 << n);
    EXPECT_EQ(c.columns, 64);
    EXPECT_EQ(c.rows, 64);
    // The first snapshot finds new bases; the second marks nothing more.
    EXPECT_EQ(rec.marked_all(layer(n)), 1) << n;
  }
  // Default bases: tile maps at 0, 0x4000, 0x8000; sprites 0x20000,
  // row scroll 0x10000, palette 0xc000.
  EXPECT_EQ(cps_snapshot.scroll_base[0], 0x0u);
  EXPECT_EQ(cps_snapshot.scroll_base[1], 0x4000u);
  EXPECT_EQ(cps_snapshot.scroll_base[2], 0x8000u);
  EXPECT_EQ(cps_snapshot.sprite_base, 0x20000u);
  EXPECT_EQ(cps_snapshot.rowscroll_base, 0x10000u);
  EXPECT_EQ(cps_snapshot.palette_base, 0xc000u);
  // Entry 0 belongs to the sprites; scroll layer n takes entry n + 1, as the tile callbacks'
  // colours confirm.
  EXPECT_EQ(cps_palette_bases[0], 0);
  EXPECT_EQ(cps_palette_bases[1], 32);
  EXPECT_EQ(cps_palette_bases[2], 64);
  EXPECT_EQ(cps_palette_bases[3], 96);
  ASSERT_NE(cps_palette_shadow, nullptr);
  ASSERT_NE(cps_sprite_buffer, nullptr);
  EXPECT_TRUE(std::all_of(cps_palette_shadow, cps_palette_shadow + 0x1000, [](uint16_t w) { return w == 0; }));
  // In packed form 0xff is pen 15 twice, and 512 bytes cover the largest tile, 32 x 32 at two
  // pixels per byte.
  EXPECT_TRUE(std::all_of(cps_blank_tile, cps_blank_tile + 512, [](uint8_t b) { return b == 0xff; }));
}

TEST_F(CpsVideoTest, StartTurnsAllColoursBlack) {
  vorn_test::PaletteHostFake host;
  MachineDesc desc{};
  desc.total_colors = 4096;
  const MachineDesc* saved = Machine->drv;
  const int saved_depth = Machine->color_depth;
  // desc is local and this fixture does not save the driver or the colour depth, so both are put
  // back by hand at the end.
  Machine->drv = &desc;
  Machine->color_depth = 16;
  ASSERT_EQ(palette_open(), 0);
  ASSERT_EQ(palette_build_pens(), 0);
  for (int i : {0, 1, 2047, 4095}) palette_set_color(i, 10, 20, 30);
  game_.name = "ffight";
  ASSERT_EQ(cps1_video_start(), 0);
  for (int i : {0, 1, 2047, 4095}) {
    // Starting from 1 makes a read that stores nothing fail, since the sum would be 3.
    uint8_t r = 1, g = 1, b = 1;
    palette_read_color(i, &r, &g, &b);
    EXPECT_EQ(r + g + b, 0) << i;
  }
  palette_close();
  state_save_registry_clear();
  Machine->drv = saved;
  Machine->color_depth = saved_depth;
}

TEST_F(CpsVideoTest, SplitMasksComeFromThePriorityRegistersBeforeTheyAreCleared) {
  const struct {
    const char* name;
    uint32_t front[4];
  } cases[] = {
      // ffight: priority masks at bytes 0x66, 0x70, 0x68, 0x72.
      {"ffight", {0xff0f, 0xfffe, 0x0000, 0xffff}},
      // mercs has none: every group is wholly transparent in front.
      {"mercs", {0xffff, 0xffff, 0xffff, 0xffff}},
  };
  for (const auto& c : cases) {
    // Start clears the registers, so the masks must be written again for each game.
    std::fill(regs.begin(), regs.end(), 0);
    regs[0x66 / 2] = 0x00f0;
    regs[0x70 / 2] = 0x0001;
    regs[0x68 / 2] = 0xffff;
    game_.name = c.name;
    rec.clear();
    // Called directly because start() would clear the recorded mask calls.
    ASSERT_EQ(cps1_video_start(), 0);
    const std::vector<TileCall> masks = rec.calls_of(TileCall::SplitMasks);
    // Four split groups on each of three layers.
    ASSERT_EQ(masks.size(), 12u);
    for (const TileCall& m : masks) {
      // The front mask is the complement of the priority register: 0x00f0 gives 0xff0f. A register
      // left at 0 gives 0xffff, the same as a game without priority registers.
      EXPECT_EQ(m.front, c.front[m.a]) << c.name << " group " << m.a;
      // Behind the sprites only pen 15 is transparent, whatever the register holds.
      EXPECT_EQ(m.back, 0x8000u);
    }
    // Counting exact matches shows that each layer and group pair is set once, which the total of
    // 12 alone would not.
    for (int g = 0; g < 4; g++)
      for (int n = 0; n < 3; n++)
        EXPECT_EQ(std::count(masks.begin(), masks.end(), TileCall{TileCall::SplitMasks, layer(n), g, 0, c.front[g], 0x8000}),
                  1);
  }
}

TEST_F(CpsVideoTest, Cps2StartKeepsVersion99AndClearsTheObjectRam) {
  std::fill(objram1.begin(), objram1.end(), 1);
  std::fill(objram2.begin(), objram2.end(), 2);
  game_.name = "sfa";
  ASSERT_EQ(cps2_video_start(), 0);
  EXPECT_EQ(cps_version, 2);
  // sfa has no row of its own here and falls to the shared cps2 row.
  EXPECT_STREQ(cps1_game_config->name, "cps2");
  EXPECT_TRUE(std::all_of(objram1.begin(), objram1.end(), [](uint16_t w) { return w == 0; }));
  EXPECT_TRUE(std::all_of(objram2.begin(), objram2.end(), [](uint16_t w) { return w == 0; }));
  // CPS2 start sets the version to 2 only when it is not already a CPS2 one; 99 must survive. CPS1
  // start below replaces it with 1 regardless.
  cps_version = 99;
  ASSERT_EQ(cps2_video_start(), 0);
  EXPECT_EQ(cps_version, 99);
  ASSERT_EQ(cps1_video_start(), 0);
  EXPECT_EQ(cps_version, 1);
}

TEST_F(CpsVideoTest, StartFailsWhenALayerCannotBeCreated) {
  // Failing at 0, 1 and 2 covers a start that gives up with none, one or two layers already made.
  for (int n = 0; n < 3; n++) {
    vorn_test::CpsTileLayerRecorder failing;
    failing.fail_create(n);
    EXPECT_EQ(cps1_video_start(), 1) << n;
  }
}

TEST_F(CpsVideoTest, RegisterWritesHonourTheMask) {
  start("ffight");
  // Set mask bits keep the old contents: new = (old & mask) | (data & ~mask). The cases run on one
  // register and build on each other, so their order matters: 0xabcd, then 0xab34, then 0x5634,
  // and the full mask leaves that as it is.
  const struct {
    uint16_t mask, data, want;
  } cases[] = {
      {0x0000, 0xabcd, 0xabcd},
      {0xff00, 0x1234, 0xab34},  // odd address: the low byte only
      {0x00ff, 0x5678, 0x5634},  // even address: the high byte only
      {0xffff, 0x0000, 0x5634},
  };
  for (const auto& c : cases) {
    cpsb_register_w(0x30, c.data, c.mask);
    EXPECT_EQ(regs[0x30], c.want);
    EXPECT_EQ(cpsb_register_r(0x30, 0), c.want);
  }
  // Without the EEPROM special case word 0x3d is a plain register.
  cpsb_register_w(CPS_REG_EEPROM_PORT, 0x00c1, 0);
  // ffight's row lacks the special case, so the word stores and reads back like its neighbours.
  EXPECT_EQ(regs[CPS_REG_EEPROM_PORT], 0x00c1);
  EXPECT_EQ(cpsb_register_r(CPS_REG_EEPROM_PORT, 0), 0x00c1);
}

// Records the EEPROM lines in the order they are driven.
std::vector<std::string> eeprom_log;
int eeprom_out = 0;
// The lambdas have no captures, so the log and the output bit have to be globals.
const CpsEepromLines recording_lines = {
    [](int s) { eeprom_log.push_back("di" + std::to_string(s)); },
    [](int s) { eeprom_log.push_back("rst" + std::to_string(s)); },
    [](int s) { eeprom_log.push_back("clk" + std::to_string(s)); },
    [] { return eeprom_out; },
};

class CpsEepromPort : public CpsVideoTest {
 protected:
  void SetUp() override {
    CpsVideoTest::SetUp();
    // Installed before any start, so no test of this class drives the real EEPROM lines.
    cps_eeprom_lines = recording_lines;
    eeprom_log.clear();
  }
  void TearDown() override {
    cps_eeprom_lines = cps_eeprom_real_lines;
    CpsVideoTest::TearDown();
  }
};

TEST_F(CpsEepromPort, SpecialCase5RoutesWord3dToTheEeprom) {
  start("pang3");
  // A marker value: writes must leave it in place and reads must not return it.
  regs[CPS_REG_EEPROM_PORT] = 0x7777;
  // Bit 0 is the data line, bit 6 the clock and bit 7 the reset, inverted. 0x00c1 therefore drives
  // data 1, reset 0, clock 1, in that order, so data is in place before the clock changes.
  const struct {
    uint16_t data, mask;
    std::vector<std::string> lines;
  } writes[] = {
      {0x00c1, 0x0000, {"di1", "rst0", "clk1"}},
      {0x0000, 0xff00, {"di0", "rst1", "clk0"}},  // bit 7 low holds reset
      {0x0041, 0x0000, {"di1", "rst1", "clk1"}},
      {0x00ff, 0x00ff, {}},  // the high byte alone drives nothing
  };
  for (const auto& w : writes) {
    eeprom_log.clear();
    cpsb_register_w(CPS_REG_EEPROM_PORT, w.data, w.mask);
    EXPECT_EQ(eeprom_log, w.lines) << std::hex << w.data;
  }
  EXPECT_EQ(regs[CPS_REG_EEPROM_PORT], 0x7777);  // the block is not changed
  // The read gives the EEPROM's output line as bit 0, through the register handler and through the
  // separate port handler alike.
  for (int bit : {0, 1}) {
    eeprom_out = bit;
    EXPECT_EQ(cpsb_register_r(CPS_REG_EEPROM_PORT, 0), bit);
    EXPECT_EQ(cps1_eeprom_port_r(0, 0), bit);
  }
  // Other words stay registers.
  cpsb_register_w(0x3c, 0x1111, 0);
  EXPECT_EQ(regs[0x3c], 0x1111);
  // The log was emptied before the last write case, which drives nothing, so this covers the reads
  // and the write to the neighbouring word as well.
  EXPECT_TRUE(eeprom_log.empty());
}

TEST_F(CpsVideoTest, GfxRamWritesMarkTilesOfTheLayersOnThatPage) {
  start("ffight");
  // Scroll 1 at page 0, scroll 2 at 0x4000, scroll 3 at 0x8000 (words).
  const struct {
    const char* what;
    uint16_t bases[3];
    uint32_t offset;  // word
    std::vector<int> layers;
  } cases[] = {
      {"scroll 2 page only", {0x9000, 0x9040, 0x9080}, 0x2000 + 0x123, {1}},
      {"scroll 1 page", {0x9000, 0x9040, 0x9080}, 0x0002, {0}},
      {"scroll 3 last word of its page", {0x9000, 0x9040, 0x9080}, 0x4000 + 0x1fff, {2}},
      {"a page no layer uses", {0x9000, 0x9040, 0x9080}, 0x6000, {}},
      {"two layers on one page", {0x9040, 0x9040, 0x9080}, 0x2010, {0, 1}},
      {"a page past the gfx ram takes no write", {0x93c0, 0x9000, 0x9000}, 0x17ffe, {}},
  };
  // Start left the RAM at 0 and the value grows with each case, so every write changes its word;
  // an unchanged word would mark nothing.
  uint16_t value = 1;
  for (const auto& c : cases) {
    for (int n = 0; n < 3; n++) regs[size_t(1 + n)] = c.bases[n];
    rec.clear();
    cps_gfxram_w(c.offset, value++, 0);  // the live registers decide, no snapshot taken
    std::vector<int> hit;
    for (const TileCall& m : rec.calls_of(TileCall::MarkTile)) {
      // A page shared by two layers marks both, in layer order.
      hit.push_back(m.layer - layer(0));
      EXPECT_EQ(m.a, int((c.offset >> 1) & 0xfff)) << c.what;
    }
    EXPECT_EQ(hit, c.layers) << c.what;
    EXPECT_EQ(gfxram[c.offset], value - 1);
  }
}

TEST_F(CpsVideoTest, GfxRamWriteThatChangesNothingMarksNothing) {
  start("ffight");
  // Set directly in the array, so that preparing the word marks no tile.
  gfxram[0x2004] = 0xab12;
  const struct {
    // In turn: the same word, the same low byte, the same high byte, and a full mask that lets no
    // bit through.
    uint16_t data, mask;
  } same[] = {{0xab12, 0}, {0x0012, 0xff00}, {0xab00, 0x00ff}, {0x1234, 0xffff}};
  for (const auto& s : same) {
    cps_gfxram_w(0x2004, s.data, s.mask);
    EXPECT_EQ(gfxram[0x2004], 0xab12);
  }
  EXPECT_TRUE(rec.calls().empty());
  cps_gfxram_w(0x2004, 0x0034, 0xff00);  // mask 0xff00 writes the low byte
  EXPECT_EQ(gfxram[0x2004], 0xab34);
  // Word 0x2004 lies on scroll 2's default page, and 0x2004 / 2 modulo 4096 is tile 2.
  EXPECT_EQ(rec.marked_tiles(layer(1)), std::vector<int>{2});
}

TEST_F(CpsVideoTest, ABaseChangeMarksTheLayerAtTheNextSnapshot) {
  start("ffight");
  cpsb_register_w(CPS_REG_SCROLL1_BASE, 0x9100, 0);
  // The register write only stores the value; the comparison with the old base happens in the
  // snapshot.
  EXPECT_EQ(rec.marked_all(layer(0)), 0);
  cps_register_snapshot();
  EXPECT_EQ(rec.marked_all(layer(0)), 1);
  EXPECT_EQ(rec.marked_all(layer(1)), 0);
  EXPECT_EQ(rec.marked_all(layer(2)), 0);
  EXPECT_EQ(cps_snapshot.scroll_base[0], 0x10000u);
  cps_register_snapshot();
  // The count stays at 1 because the second snapshot finds the base it already has.
  EXPECT_EQ(rec.marked_all(layer(0)), 1);
  // Bits outside the page select do not move the base.
  cpsb_register_w(CPS_REG_SCROLL1_BASE + 1, 0x907f, 0);
  // 0x907f shifted is 0x907f00, and the page select bits still give 0x4000, scroll 2's default.
  cps_register_snapshot();
  EXPECT_EQ(rec.marked_all(layer(1)), 0);
}

TEST_F(CpsVideoTest, SnapshotCopiesScrollValuesAndTableBases) {
  start("ffight");
  // The ten scroll registers are consecutive words, and the second star layer's pair comes before
  // the first's.
  for (int i = 0; i < 10; i++) regs[size_t(CPS_REG_SCROLL1_X + i)] = uint16_t(0x100 + i);
  regs[CPS_REG_SPRITE_BASE] = 0x91ff;  // 2 KB steps: the low bits are dropped
  regs[CPS_REG_ROWSCROLL_BASE] = 0x9108;
  regs[CPS_REG_PALETTE_BASE] = 0x90c7;
  cps_register_snapshot();
  const int got[10] = {cps_snapshot.scroll1x, cps_snapshot.scroll1y, cps_snapshot.scroll2x, cps_snapshot.scroll2y,
                       cps_snapshot.scroll3x, cps_snapshot.scroll3y, cps_snapshot.starsb_x, cps_snapshot.starsb_y,
                       cps_snapshot.starsa_x, cps_snapshot.starsa_y};
  for (int i = 0; i < 10; i++) EXPECT_EQ(got[i], 0x100 + i) << i;
  // 0x91ff shifted is 0x91ff00; dropping everything below 2 KB leaves 0x1f800.
  EXPECT_EQ(cps_snapshot.sprite_base, 0x1f800u);
  EXPECT_EQ(cps_snapshot.rowscroll_base, 0x10800u);
  EXPECT_EQ(cps_snapshot.palette_base, 0xc000u);
}

TEST_F(CpsVideoTest, LayerControlEnablesLayersAndStars) {
  // An enable is the control value masked with the game's own bits, not reduced to 0 or 1. For
  // ffight 0x0e & 0x0c gives 0x0c to both scroll 2 and scroll 3. On 1941 the stars take 0x14, so
  // 0x10 still turns them on.
  const struct {
    const char* game;
    uint16_t ctl;
    int enables[3];
    int stars_a, stars_b;
  } cases[] = {
      {"ffight", 0x0e, {0x02, 0x0c, 0x0c}, 0, 0},  // layer control at byte 0x6e
      {"ffight", 0x04, {0x00, 0x04, 0x04}, 0, 0},
      {"1941", 0x3e, {0x02, 0x08, 0x20}, 0x14, 0x14},
      {"1941", 0x10, {0x00, 0x00, 0x00}, 0x10, 0x10},
      {"sf2ue", 0x1a, {0x10, 0x0a, 0x0a}, 0, 0},  // layer control at byte 0xdc
  };
  for (const auto& c : cases) {
    start(c.game);
    regs[size_t(cps1_game_config->layer_control / 2)] = c.ctl;
    cps_register_snapshot();
    for (int n = 0; n < 3; n++) EXPECT_EQ(rec.enable_of(layer(n)), c.enables[n]) << c.game << " " << n;
    EXPECT_EQ(cps_snapshot.starsa_enable, c.stars_a) << c.game;
    EXPECT_EQ(cps_snapshot.starsb_enable, c.stars_b) << c.game;
  }
}

TEST_F(CpsVideoTest, UnknownLayerBitsPostTheMessage) {
  // ffight's masks cover 0x0e. Any other bit among 1 to 5, 14 and 15 posts the message, which
  // prints the whole register value, including bits that did not cause it.
  const struct {
    uint16_t ctl;
    const char* text;  // null: no message
  } cases[] = {
      {0x000e, nullptr},       // ffight's own bits
      {0x0001, nullptr},       // bit 0 is not looked at
      {0x3f00, nullptr},       // neither are bits 6 to 13
      {0x0010, "layer 10 contact VORNDEV"},
      {0x800f, "layer 800f contact VORNDEV"},
      {0x4031, "layer 4031 contact VORNDEV"},
  };
  for (const auto& c : cases) {
    start("ffight");
    // Emptied so that a message from an earlier case cannot pass for a new one.
    std::memset(ui_message_text, 0, sizeof ui_message_text);
    regs[0x6e / 2] = c.ctl;
    cps_register_snapshot();
    EXPECT_STREQ(ui_message_text, c.text ? c.text : "") << std::hex << c.ctl;
  }
}

TEST_F(CpsVideoTest, MapFunctionsCoverEachTileMapOnce) {
  const TileMemoryMapFn maps[3] = {cps_scroll1_map, cps_scroll2_map, cps_scroll3_map};
  for (int n = 0; n < 3; n++) {
    // Hitting each of the 4096 entries once means that no two cells share a tile and no map entry
    // goes unused.
    std::vector<int> seen(4096, 0);
    for (int c = 0; c < 64; c++)
      for (int r = 0; r < 64; r++) {
        const int t = maps[n](c, r, 64, 64);
        ASSERT_GE(t, 0);
        ASSERT_LT(t, 4096);
        seen[size_t(t)]++;
      }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int s) { return s == 1; })) << n;
  }
  // The low row bits count inside a column of 32, 16 or 8 tiles, and the high row bits are shifted
  // up by 6. For scroll 1, row 0x21 is 1 within the column plus 0x20 << 6 = 0x800.
  EXPECT_EQ(cps_scroll1_map(1, 0x21, 64, 64), 0x20 + 1 + 0x800);
  EXPECT_EQ(cps_scroll2_map(2, 0x11, 64, 64), 0x400 + 0x20 + 1);
  EXPECT_EQ(cps_scroll3_map(3, 0x09, 64, 64), 0x200 + 0x18 + 1);
}

// One tile callback case: the game, the layer (0 to 2), the code in the map,
// and the element drawn (-1: the blank tile).
struct TileCase {
  const char* game;
  int layer;
  uint16_t code;
  // Wide enough for every 32-bit element number while -1 stays free for the blank tile.
  int64_t element;
};

// Expected elements are reduced modulo the fixture's sets of 0x10000, 0x8000 and 0x2000 elements.
// strider's scroll 1 code 0x8100 plus its bank of 0x8000 is 0x10100, which wraps to 0x0100. The
// range rows sit on both sides of each limit, so a limit that is off by one shows up.
const TileCase tile_cases[] = {
    {"ffight", 0, 0x1234, 0x1234},
    {"ffight", 0, 0x0020, -1},                    // scroll 1 code 0x20 is blank
    {"knights", 0, 0xf020, 0x8820},               // drawn as 0x8820
    {"knights", 0, 0x8820, 0x8820},
    {"ffight", 0, 0xf020, 0xf020},
    {"strider", 0, 0x0100, 0x8100},               // bank 1 of scroll 1
    {"strider", 0, 0x8100, 0x0100},               // modulo the element count
    {"sf2", 0, 0x0010, 0x10010 % 0x10000},        // bank 2
    // Scroll 2: the range on the raw code, then the bank.
    {"ffight", 1, 0x0000, -1},
    {"ffight", 1, 0x0001, 0x0001},
    {"ffight", 1, 0xffff, 0xffff % 0x8000},
    {"msword", 1, 0x27ff, -1},
    {"msword", 1, 0x2800, 0x2800},
    {"msword", 1, 0x37ff, 0x37ff},                // scroll2_last is drawn
    {"msword", 1, 0x3800, -1},                    // one more is blank
    {"mercs", 1, 0x05ff, -1},
    {"mercs", 1, 0x0600, 0x0600},
    {"mercs", 1, 0x1dff, 0x1dff},
    {"mercs", 1, 0x1e00, -1},                     // the mercs hole
    {"mercs", 1, 0x53ff, -1},
    {"mercs", 1, 0x5400, 0x5400 % 0x8000},
    {"mercs", 1, 0x5bff, 0x5bff % 0x8000},
    {"mercs", 1, 0x5c00, -1},
    {"willow", 1, 0x0100, 0x4100},                // bank 1 of scroll 2
    // Scroll 3: the special cases, then the range on the remapped code.
    {"ffight", 2, 0x0000, -1},
    {"ffight", 2, 0x0001, 0x0001},
    {"1941", 2, 0x03ff, -1},
    {"1941", 2, 0x0400, 0x0400},
    {"1941", 2, 0x07ff, 0x07ff},
    {"1941", 2, 0x0800, -1},
    {"3wonders", 2, 0x0dff, 0x1dff},
    {"3wonders", 2, 0x0e00, 0x0e00},
    {"xmcota", 2, 0x57ff, (0x4000 + 0x57ff) % 0x2000},
    {"xmcota", 2, 0x5800, (0x4000 + 0x1800) % 0x2000},
    {"ssf2t", 2, 0x55ff, 0x95ff % 0x2000},
    {"ssf2t", 2, 0x5600, 0x5600 % 0x2000},
    {"mercs", 2, 0x06ff, -1},
    {"mercs", 2, 0x1800, -1},
    {"strider", 2, 0x0005, 0x1005},               // bank 1 of scroll 3
};

class CpsTileInfo : public CpsVideoTest, public testing::WithParamInterface<TileCase> {};

// Puts one entry in the layer's map, runs that layer's callback and compares the whole
// description. Colour, flips and split group are checked for blank tiles too, because they come
// from the attribute and not from the code.
TEST_P(CpsTileInfo, CodeBankRangeAndBlanking) {
  const TileCase& c = GetParam();
  start(c.game, 1);
  const cpstest::FakeSet* sets[3] = {&set0, &set1, &set2};
  const GfxSet& set = sets[c.layer]->set;
  const TileDescFn descs[3] = {cps_scroll1_tile_info, cps_scroll2_tile_info, cps_scroll3_tile_info};
  // The colour is in the low five bits, flip x in bit 5, flip y in bit 6 and the group in bits
  // 7-8: 0x100 >> 7 = 2.
  const uint16_t attr = 0x0163;  // colour 3, flip x, flip y, split group 2
  put_tile(c.layer, 77, c.code, attr);
  // tile_desc is global, so fields left by an earlier callback could otherwise satisfy the checks.
  std::memset(&tile_desc, 0, sizeof tile_desc);
  descs[c.layer](77);
  // Each layer has 32 colours after the sprites' 32. Colour 3 on scroll 1 is 35, which starts at
  // colour table entry 560.
  const uint32_t colour = 3 + uint32_t(32 * (c.layer + 1));
  EXPECT_EQ(tile_desc.palette, set.colortable + colour * 16);
  EXPECT_EQ(tile_desc.flags, TILE_FLIPX | TILE_FLIPY | tile_split_group(2) | TILE_PACKED);
  // An 8 x 8 tile at two pixels per byte needs 32 bytes, but the set's elements take 64, so scroll
  // 1 has to step over the rest of each line.
  EXPECT_EQ(tile_desc.row_skip, c.layer == 0 ? 8 : 0);
  if (c.element < 0) {
    EXPECT_EQ(tile_desc.pen_data, cps_blank_tile);
    // Bit 15 alone: the blank tile uses nothing but pen 15.
    EXPECT_EQ(tile_desc.pen_usage, 0x8000u);
  } else {
    EXPECT_EQ(tile_desc.tile_code, uint32_t(c.element));
    EXPECT_EQ(tile_desc.pen_data, set.pixels + size_t(c.element) * size_t(set.element_modulo));
    // The fake set numbers its usage words from 0x10000, so a usage taken from the wrong element
    // is noticed.
    EXPECT_EQ(tile_desc.pen_usage, 0x10000u + uint32_t(c.element));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CpsTileInfo, testing::ValuesIn(tile_cases));

TEST_F(CpsVideoTest, TileFlagsFollowTheSet) {
  start("ffight");
  put_tile(1, 5, 0x0100, 0x001f);
  set1.set.flags = GFXSET_COLS;  // unpacked, untransposed on a swapped screen
  // A set may come without pen usage; the callback then reports 0 and must not read through the
  // null pointer.
  set1.set.pen_usage = nullptr;
  cps_scroll2_tile_info(5);
  EXPECT_EQ(tile_desc.flags, TILE_TRANSPOSED);
  EXPECT_EQ(tile_desc.pen_usage, 0u);
  // 0x1f is the highest colour an attribute can hold: 31 + 64 = 95, the last one before scroll 3's
  // range.
  EXPECT_EQ(tile_desc.palette, set1.set.colortable + (0x1f + 64) * 16);
}

TEST_F(CpsVideoTest, SetsWithoutElementsGiveTheBlankTile) {
  start("ffight");
  // An element count of 0 cannot serve as a modulus, so the callback has to choose the blank tile
  // before reducing the code. Both codes used here would be drawn with a full set.
  set0.set.total_elements = 0;
  set2.set.total_elements = 0;
  put_tile(0, 1, 0x1234, 0);
  put_tile(2, 1, 0x0100, 0);
  cps_scroll1_tile_info(1);
  EXPECT_EQ(tile_desc.pen_data, cps_blank_tile);
  EXPECT_EQ(tile_desc.pen_usage, 0x8000u);
  cps_scroll3_tile_info(1);
  EXPECT_EQ(tile_desc.pen_data, cps_blank_tile);
  EXPECT_EQ(tile_desc.pen_usage, 0x8000u);
}

TEST_F(CpsVideoTest, AGfxRomShorterThanOneElementDrawsBlankTiles) {
  // 48 bytes: less than one 8 x 8 element (64 bytes) of set 0.
  std::vector<uint8_t> rom(48, 0x5a);
  GfxSet* sets[3] = {};
  for (int i = 0; i < 3; i++) {
    // A copy, because the total is changed and the shared decode list must stay as it is.
    GfxSetLayout l = *cps_gfx_decode_list[i].layout;
    // 48 bytes are 384 bits, fewer than the 512 of the smallest element, so the division gives 0
    // for each set.
    l.total = uint32_t(rom.size() * 8 / l.element_increment);
    sets[i] = gfxset_decode(rom.data(), &l, rom.size());
    ASSERT_NE(sets[i], nullptr);
    EXPECT_EQ(sets[i]->total_elements, 0u);
    Machine->gfx[i] = sets[i];
  }
  start("ffight");
  const TileDescFn descs[3] = {cps_scroll1_tile_info, cps_scroll2_tile_info, cps_scroll3_tile_info};
  for (int n = 0; n < 3; n++) {
    put_tile(n, 9, 0x0101, 0x0001);
    descs[n](9);
    EXPECT_EQ(tile_desc.pen_data, cps_blank_tile) << n;
    EXPECT_EQ(tile_desc.pen_usage, 0x8000u) << n;
  }
  // Released only after the last callback, since the machine's set pointers lead to them until
  // then.
  for (GfxSet* s : sets) gfxset_free(s);
}

TEST_F(CpsVideoTest, ObjectRamBanks) {
  start("sfa", 2);
  // Only bit 0 of the data counts, and only if the mask lets the low byte through: 0x00ff blocks
  // the 1, and 0x0100 has bit 0 clear.
  const struct {
    uint16_t data, mask;
    int bank;
  } selects[] = {{1, 0, 1}, {0, 0xff00, 0}, {1, 0x00ff, 0}, {0xff, 0xff00, 1}, {0x0100, 0, 0}};
  for (const auto& s : selects) {
    cps2_objram_bank_w(0, s.data, s.mask);
    EXPECT_EQ(cps2_objram_bank, s.bank) << std::hex << s.data << " " << s.mask;
  }
  // Bank 0: objram1 takes the current bank, objram2 the other.
  cps2_objram1_w(3, 0x1111, 0);
  cps2_objram2_w(3, 0x2222, 0);
  EXPECT_EQ(objram1[3], 0x1111);
  EXPECT_EQ(objram2[3], 0x2222);
  EXPECT_EQ(cps2_objram2_r(3, 0), 0x2222);
  // Selecting bank 1 swaps the two ranges, so the word written to objram1 above is now read
  // through the second one.
  cps2_objram_bank_w(0, 1, 0);
  cps2_objram1_w(4, 0x3333, 0);
  cps2_objram2_w(4, 0x4444, 0);
  EXPECT_EQ(objram2[4], 0x3333);
  EXPECT_EQ(objram1[4], 0x4444);
  EXPECT_EQ(cps2_objram2_r(3, 0), 0x1111);
  cps2_objram1_w(4, 0x00ab, 0xff00);
  // Mask 0xff00 keeps the high byte 0x33 and replaces the low one, in the swapped bank as well.
  EXPECT_EQ(objram2[4], 0x33ab);
  // The second bank's range repeats every 8 KB.
  for (uint32_t mirror = 1; mirror < 4; mirror++) {
    // 8 KB are 0x1000 words, so each of these offsets reaches word 5. Bank 1 is still selected,
    // which makes objram1 the target.
    cps2_objram2_w(mirror * 0x1000 + 5, uint16_t(mirror), 0);
    EXPECT_EQ(objram1[5], mirror);
    EXPECT_EQ(cps2_objram2_r(mirror * 0x1000 + 5, 0), mirror);
  }
}

TEST_F(CpsVideoTest, EndOfFrameLatchesCps2State) {
  start("sfa", 2);
  output[2] = 0x1234;
  cps2_objram_bank_w(0, 1, 0);
  // Selecting a bank changes where the CPU ranges lead; the latched bank follows at the end of
  // frame.
  EXPECT_EQ(cps2_objram_bank_latched, 0);
  cps_video_eof();
  EXPECT_EQ(cps2_layer_priority, 0x1234);
  EXPECT_EQ(cps2_objram_bank_latched, 1);
  // Both inputs change here, yet the latched values hold until the second end of frame.
  output[2] = 0;
  cps2_objram_bank_w(0, 0, 0);
  EXPECT_EQ(cps2_layer_priority, 0x1234);  // until the next end of frame
  cps_video_eof();
  EXPECT_EQ(cps2_layer_priority, 0);
  EXPECT_EQ(cps2_objram_bank_latched, 0);
}

TEST_F(CpsVideoTest, EndOfFrameCopiesTheCps1SpriteList) {
  start("ffight");
  for (int i = 0; i < 0x400; i++) gfxram[0x9000 + size_t(i)] = uint16_t(i * 3 + 1);
  // 0x9120 shifted is byte 0x12000, which is word 0x9000, where the list was written.
  regs[CPS_REG_SPRITE_BASE] = 0x9120;  // byte 0x12000
  cps_video_eof();
  // The copy is 0x400 words: 256 sprites of four words.
  for (int i = 0; i < 0x400; i++) ASSERT_EQ(cps_sprite_buffer[i], uint16_t(i * 3 + 1)) << i;
  // The copy is taken at the end of frame, not as the list changes.
  gfxram[0x9000] = 0xdead;
  EXPECT_EQ(cps_sprite_buffer[0], 1);
  // A snapshot at the end of frame also takes the new bases.
  regs[CPS_REG_SCROLL1_BASE] = 0x9080;
  cps_video_eof();
  EXPECT_EQ(rec.marked_all(layer(0)), 1);
}

TEST_F(CpsVideoTest, HighestBasesReadZeroBeyondTheGfxRam) {
  start("ffight");
  // A nonzero fill, so that an address wrapped back into the RAM would show up as set flip bits or
  // sprite words.
  std::fill(gfxram.begin(), gfxram.end(), 0x4321);
  for (int r = 0; r < 6; r++) regs[size_t(r)] = 0xffff;
  cps_register_snapshot();
  // The highest page starts at 0x3c000, but gfx RAM ends at 0x30000, so every tile entry there
  // lies outside and reads as 0.
  EXPECT_EQ(cps_snapshot.scroll_base[0], 0x3c000u);
  EXPECT_EQ(cps_snapshot.sprite_base, 0x3f800u);
  // The argument is a byte address: 0x2fffe is the last word present and 0x30000 the first one
  // past it.
  EXPECT_EQ(cps_gfxram_word(0x2fffe), 0x4321);
  EXPECT_EQ(cps_gfxram_word(0x30000), 0);
  EXPECT_EQ(cps_gfxram_word(0x3ffff), 0);
  const TileDescFn descs[3] = {cps_scroll1_tile_info, cps_scroll2_tile_info, cps_scroll3_tile_info};
  for (TileDescFn d : descs)
    for (int t = 0; t < 4096; t++) {
      d(t);
      ASSERT_EQ(tile_desc.flags & ~uint32_t(TILE_PACKED), 0u);  // attribute 0
    }
  // Map code 0 on scroll 1 is drawn, element 0.
  EXPECT_EQ(tile_desc.tile_code, 0u);
  cps_video_eof();
  // The sprite base 0x3f800 is outside too, so the copy must fill the buffer with zeros and not
  // leave old entries.
  for (int i = 0; i < 0x400; i++) ASSERT_EQ(cps_sprite_buffer[i], 0) << i;
  // Every register at its highest value reads its own word.
  for (int r = 0; r < CPS_REGS_WORDS; r++) regs[size_t(r)] = 0xffff;
  // No result is compared here; both calls just have to finish with the layer control and row
  // scroll registers at 0xffff as well.
  cps_register_snapshot();
  cps_video_eof();
}

TEST_F(CpsVideoTest, TileMapAtAPartlyPresentPage) {
  // A gfx RAM that ends inside a tile map: the part past it reads as 0.
  cps_gfxram_size = 0x4000 + 0x100;
  // The shortened size is set before start, so clearing the RAM already works with it.
  start("ffight");
  regs[CPS_REG_SCROLL1_BASE + 1] = 0x9040;
  gfxram[0x2000 + 2 * 0x3f] = 0x0100;     // tile 0x3f: inside
  gfxram[0x2000 + 2 * 0x40] = 0x0200;     // tile 0x40: beyond the size given
  cps_register_snapshot();
  // Tile 0x3f is at byte 0x4000 + 0xfc, the last entry before the end at 0x4100; tile 0x40 begins
  // exactly there. The array really holds 0x0200 at that place, so a result of 0 shows that the
  // given size decides.
  cps_scroll2_tile_info(0x3f);
  EXPECT_EQ(tile_desc.tile_code, 0x100u);
  cps_scroll2_tile_info(0x40);
  EXPECT_EQ(tile_desc.tile_code, 0u);
}

TEST_F(CpsVideoTest, StopFreesTheBuffersOnce) {
  start("ffight");
  cps_video_stop();
  EXPECT_EQ(cps_palette_shadow, nullptr);
  EXPECT_EQ(cps_sprite_buffer, nullptr);
  // The pointers are null by now, so a repeated stop has nothing left to free. TearDown depends on
  // this, because it stops the video once more.
  cps_video_stop();
}

}  // namespace
