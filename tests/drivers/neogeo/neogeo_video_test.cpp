// Neo-Geo video: the video RAM port, the palette and its banks, the fix-bank
// switches, the video start and stop, and the machine state's start values.
#include "drivers/neogeo/neogeo_video.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/neogeo/neogeo.h"
#include "machine.h"
#include "region.h"
#include "support/log_capture.h"
#include "support/neogeo_video_rig.h"
#include "video/gfx.h"
#include "video/palette.h"

namespace {

using namespace vorn_test;

// The machine state as the program starts, before any test touches it.
struct MachineStart {
  // The member initialisers read the globals when the object is built, so its definition alone
  // takes the whole copy.
  uint8_t* work_ram = neo_work_ram;
  uint8_t irq2_control = neo_irq2_control;
  uint8_t anim_speed = neo_anim_speed;
  int32_t anim_counter[2] = {neo_anim_counter[0], neo_anim_counter[1]};
  int32_t anim_frame = neo_anim_frame;
  int32_t raster_mode = neo_raster_mode;
  int32_t last_drawn_line = neo_last_drawn_line;
};
// Built during static initialisation, before main starts a test. A rig sets neo_work_ram, so a
// value read inside a test would depend on which tests ran before it.
const MachineStart machine_start;

TEST(NeoMachineState, StartsAtTheProgramStartValues) {
  EXPECT_EQ(machine_start.work_ram, nullptr);
  EXPECT_EQ(machine_start.irq2_control, 0);
  EXPECT_EQ(machine_start.anim_speed, 4);
  EXPECT_EQ(machine_start.anim_counter[NEO_ANIM_VBLANK], 0);
  EXPECT_EQ(machine_start.anim_counter[NEO_ANIM_RASTER], 0);
  EXPECT_EQ(machine_start.anim_frame, 0);
  EXPECT_EQ(machine_start.raster_mode, 1);
  EXPECT_EQ(machine_start.last_drawn_line, 0);
}

// A tile takes 128 bytes, so tiles_region(3) gives 384 zero bytes. NeoTileCount checks the same
// ratio from the other side.
std::vector<uint8_t> tiles_region(int tiles) { return std::vector<uint8_t>(size_t(tiles) * 128, 0); }

// ---- video RAM port

enum class Port { Offset, Data, Modulo };
// Set mask bits keep the old bits: the result is (old & mask) | (data & ~mask).
struct PortWrite {
  Port port;
  uint16_t data;
  uint16_t mask;
};
struct WordAt {
  uint16_t addr;
  uint16_t value;
};
// The lists apply in order: before is poked into memory, writes go through the handlers, after is
// compared. addr and modulo are the register values expected at the end, and after may also name
// words that must stay untouched.
struct PortCase {
  const char* name;
  std::vector<WordAt> before;  // video RAM contents
  std::vector<PortWrite> writes;
  std::vector<WordAt> after;
  uint16_t addr;
  uint16_t modulo;
};
// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// bytes of the struct.
void PrintTo(const PortCase& c, std::ostream* o) { *o << c.name; }

class NeoVramPort : public ::testing::TestWithParam<PortCase> {};

// A data write stores at the address and then adds the modulo to it. With modulo 3 from 0x8200,
// two writes land at 0x8200 and 0x8203 and leave 0x8206. Cases that write no modulo count on the 1
// that video start sets.
TEST_P(NeoVramPort, Writes) {
  const PortCase& c = GetParam();
  NeoVideoRig rig({}, tiles_region(1));
  ASSERT_TRUE(rig.ok());
  // Poked directly, since a write through the port would move the address.
  for (const WordAt& w : c.before) neo_vram[w.addr] = w.value;
  for (const PortWrite& w : c.writes) {
    switch (w.port) {
      case Port::Offset: neo_vidram_offset_16_w(0, w.data, w.mask); break;
      case Port::Data: neo_vidram_data_16_w(0, w.data, w.mask); break;
      case Port::Modulo: neo_vidram_modulo_16_w(0, w.data, w.mask); break;
    }
  }
  for (const WordAt& w : c.after) EXPECT_EQ(neo_vram[w.addr], w.value) << "word 0x" << std::hex << w.addr;
  // The address keeps 16 bits: 0xfff0 + 0x20 is 0x10010 and wraps to 0x0010. In the byte case
  // 0x1234 takes the high byte of 0x56ff and becomes 0x5634.
  EXPECT_EQ(neo_vram_addr, c.addr);
  EXPECT_EQ(neo_vram_modulo, c.modulo);
  EXPECT_EQ(neo_vidram_modulo_16_r(0, 0), c.modulo);
}

// Masks: 0 a word write, 0x00ff a byte write of the high byte, 0xff00 of the low one.
INSTANTIATE_TEST_SUITE_P(
    Table, NeoVramPort,
    ::testing::Values(
        PortCase{"word_wraps_the_address",
                 {},
                 {{Port::Modulo, 0x20, 0}, {Port::Offset, 0xfff0, 0}, {Port::Data, 0x1234, 0}},
                 {{0xfff0, 0x1234}, {0x0010, 0}},
                 0x0010,
                 0x20},
        PortCase{"writes_run_on_by_the_modulo",
                 {},
                 {{Port::Modulo, 3, 0}, {Port::Offset, 0x8200, 0}, {Port::Data, 1, 0}, {Port::Data, 2, 0}},
                 {{0x8200, 1}, {0x8201, 0}, {0x8203, 2}},
                 0x8206,
                 3},
        PortCase{"high_byte_merges",
                 {{0x0100, 0x1234}},
                 {{Port::Offset, 0x0100, 0}, {Port::Data, 0xabcd, 0x00ff}},
                 {{0x0100, 0xab34}},
                 0x0101,
                 1},
        PortCase{"low_byte_merges",
                 {{0x0100, 0x1234}},
                 {{Port::Offset, 0x0100, 0}, {Port::Data, 0xabcd, 0xff00}},
                 {{0x0100, 0x12cd}},
                 0x0101,
                 1},
        PortCase{"address_and_modulo_merge_by_byte",
                 {},
                 {{Port::Offset, 0x1234, 0}, {Port::Offset, 0x56ff, 0x00ff}, {Port::Modulo, 0x00ee, 0xff00},
                  {Port::Modulo, 0x7700, 0x00ff}},
                 {},
                 0x5634,
                 0x77ee},
        PortCase{"modulo_zero_keeps_the_address",
                 {},
                 {{Port::Modulo, 0, 0}, {Port::Offset, 0x7000, 0}, {Port::Data, 5, 0}, {Port::Data, 6, 0}},
                 {{0x7000, 6}, {0x7001, 0}},
                 0x7000,
                 0}));

// 0x3c0000, 0x3c0002 and 0x3c000a all read the word at the address, offset 0
// of their one-word ranges, and leave the address alone.
TEST(NeoVramRead, ReadsTheWordAtTheAddress) {
  NeoVideoRig rig({}, tiles_region(1));
  ASSERT_TRUE(rig.ok());
  neo_vram[0x8400] = 0xbeef;
  // The neighbour differs on purpose: with the start modulo of 1, a read that moved the address
  // would return 0x1111 the next time.
  neo_vram[0x8401] = 0x1111;
  neo_vidram_offset_16_w(0, 0x8400, 0);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(neo_vidram_data_16_r(0, 0), 0xbeef);
    EXPECT_EQ(neo_vram_addr, 0x8400);
  }
}

// ---- palette

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};
// The casts to int are needed because a stream prints a uint8_t as a character.
std::ostream& operator<<(std::ostream& o, const Rgb& c) {
  return o << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}
Rgb colour(int n) {
  Rgb c{};
  palette_read_color(n, &c.r, &c.g, &c.b);
  return c;
}

struct PaletteCase {
  uint16_t word;
  Rgb rgb;
};

class NeoPaletteWord : public ::testing::TestWithParam<PaletteCase> {};

// Each gun: four bits and a low bit shared through bits 12-14, 5 bits
// widened to 8 by repeating the top bits.
TEST_P(NeoPaletteWord, GivesItsColour) {
  NeoVideoRig rig({}, tiles_region(1));
  ASSERT_TRUE(rig.ok());
  // A marker colour that no case expects. Without it the black case, 0x8000, could pass although
  // the write set nothing.
  palette_set_color(77, 1, 2, 3);
  rig.palette_write(77, GetParam().word);
  EXPECT_EQ(colour(77), GetParam().rgb);
  // The word is kept whole, bit 15 included, even though that bit has no effect on the colour.
  EXPECT_EQ(neo_paletteram_16_r(77, 0), GetParam().word);
}

// Worked for red: 0x0f00 has four bits 1111 and low bit 0, so 11110 = 30, widened to 30 * 8 + 30 /
// 4 = 247. 0x4000 sets just the low bit: 1 becomes 8. 0x0100 gives 2, which becomes 16. 0x7fff and
// 0xffff both give 31, which becomes 255.
INSTANTIATE_TEST_SUITE_P(Table, NeoPaletteWord,
                         ::testing::Values(PaletteCase{0x7fff, {255, 255, 255}}, PaletteCase{0x4000, {8, 0, 0}},
                                           PaletteCase{0x2000, {0, 8, 0}}, PaletteCase{0x1000, {0, 0, 8}},
                                           PaletteCase{0x0f00, {247, 0, 0}}, PaletteCase{0x00f0, {0, 247, 0}},
                                           PaletteCase{0x000f, {0, 0, 247}}, PaletteCase{0x0100, {16, 0, 0}},
                                           PaletteCase{0x8000, {0, 0, 0}}, PaletteCase{0xffff, {255, 255, 255}}));

// The handler compares the merged word with the stored one and sets a colour when they differ.
// Changing the colour directly in between makes a skipped update visible.
TEST(NeoPalette, ARepeatedWordSetsNoColour) {
  NeoVideoRig rig({}, tiles_region(1));
  ASSERT_TRUE(rig.ok());
  rig.palette_write(5, 0x7fff);
  // The extra parentheses keep the preprocessor from splitting the macro argument at the commas
  // inside the braces.
  ASSERT_EQ(colour(5), (Rgb{255, 255, 255}));
  palette_set_color(5, 1, 2, 3);  // behind the handler's back
  rig.palette_write(5, 0x7fff);
  EXPECT_EQ(colour(5), (Rgb{1, 2, 3}));
  neo_paletteram_16_w(5, 0x7fff, 0xff00);  // the same low byte
  EXPECT_EQ(colour(5), (Rgb{1, 2, 3}));
  // 0x7f00 has the three shared low bits set: red is 11111 = 255, while green and blue are 00001 =
  // 8.
  neo_paletteram_16_w(5, 0x0000, 0xff00);  // a new low byte: 0x7f00
  EXPECT_EQ(neo_paletteram_16_r(5, 0), 0x7f00);
  EXPECT_EQ(colour(5), (Rgb{255, 8, 8}));
  neo_paletteram_16_w(5, 0x0f00, 0x00ff);  // a new high byte: 0x0f00
  EXPECT_EQ(neo_paletteram_16_r(5, 0), 0x0f00);
  EXPECT_EQ(colour(5), (Rgb{247, 0, 0}));
}

// Each bank keeps its own words; reads, writes and the repeated-word check go to the bank selected
// at that moment. A switch marks the palette dirty, but selecting the current bank changes
// nothing.
TEST(NeoPalette, BanksSwitchOnlyToTheOtherBank) {
  NeoVideoRig rig({}, tiles_region(1));
  ASSERT_TRUE(rig.ok());
  rig.palette_write(9, 0x1234);
  neo_palette_bank0_16_w(0, 0xffff, 0);
  EXPECT_EQ(neo_palette_bank, 0);
  EXPECT_EQ(neo_palette_dirty, 0);

  // A full mask and zero data still switch: the access itself selects the bank, not the value
  // written.
  neo_palette_bank1_16_w(0, 0, 0xffff);
  EXPECT_EQ(neo_palette_bank, 1);
  EXPECT_EQ(neo_palette_dirty, 1);
  EXPECT_EQ(neo_paletteram_16_r(9, 0), 0);
  // The marker shows that the next write is compared with bank 1's word, 0, and not with bank 0's
  // 0x1234, which would have set a colour.
  palette_set_color(9, 1, 2, 3);
  rig.palette_write(9, 0);  // bank 1 holds 0 already
  EXPECT_EQ(colour(9), (Rgb{1, 2, 3}));
  rig.palette_write(9, 0x7fff);
  EXPECT_EQ(colour(9), (Rgb{255, 255, 255}));

  // Cleared by hand so that the next two checks can tell a real switch from a flag left over from
  // the first one.
  neo_palette_dirty = 0;
  neo_palette_bank1_16_w(0, 0, 0);
  EXPECT_EQ(neo_palette_dirty, 0);
  neo_palette_bank0_16_w(0, 0, 0);
  EXPECT_EQ(neo_palette_bank, 0);
  EXPECT_EQ(neo_palette_dirty, 1);
  // The words written to each bank survive switching away from it.
  EXPECT_EQ(neo_paletteram_16_r(9, 0), 0x1234);
  EXPECT_EQ(neo_palette_ram[1][9], 0x7fff);
}

// The board switch selects bank 1 and the game switch bank 0. Data and mask play no part, and
// repeating a switch leaves the bank as it is.
TEST(NeoFixBank, BoardAndGameSwitches) {
  NeoVideoRig rig({}, tiles_region(1));
  ASSERT_TRUE(rig.ok());
  EXPECT_EQ(neo_fix_bank, 0);
  neo_board_fix_16_w(0, 0, 0);
  EXPECT_EQ(neo_fix_bank, 1);
  neo_board_fix_16_w(0, 0xffff, 0xff00);
  EXPECT_EQ(neo_fix_bank, 1);
  neo_game_fix_16_w(0, 0xffff, 0x00ff);
  EXPECT_EQ(neo_fix_bank, 0);
  neo_game_fix_16_w(0, 0, 0);
  EXPECT_EQ(neo_fix_bank, 0);
}

// ---- video start and stop

TEST(NeoVideoStart, SetsTheStartValues) {
  NeoVideoRig rig({}, tiles_region(3));
  ASSERT_TRUE(rig.ok());
  neo_vram[0x1234] = 7;
  neo_palette_ram[1][5] = 9;
  neo_vram_addr = 0x55;
  neo_vram_modulo = 0x66;
  neo_palette_bank = 1;
  neo_palette_dirty = 1;
  neo_fix_bank = 1;
  // The graphics set outlives the stop, so this pointer is still good for the checks after the
  // restart.
  GfxSet* sprites = Machine->gfx[NEO_SPRITE_GFX];
  sprites->pen_usage[1] = 0x8001;
  // The stop also drops the work RAM. Video start fails without it, so restart() has to see that
  // it is there again.
  neo_video_stop();
  ASSERT_EQ(rig.restart(), 0);

  EXPECT_EQ(neo_vram_addr, 0);
  EXPECT_EQ(neo_vram_modulo, 1);
  EXPECT_EQ(neo_palette_bank, 0);
  EXPECT_EQ(neo_palette_dirty, 0);
  EXPECT_EQ(neo_fix_bank, 0);
  // ASSERT ends the test at the first wrong word instead of printing a failure for every word of
  // the video RAM.
  for (uint32_t i = 0; i < NEO_VRAM_WORDS; i++) ASSERT_EQ(neo_vram[i], 0) << i;
  for (int b = 0; b < 2; b++)
    for (int i = 0; i < NEO_PALETTE_COLORS; i++) ASSERT_EQ(neo_palette_ram[b][i], 0) << b << " " << i;
  EXPECT_EQ(neo_sprite_tile_count, 3u);
  // Set 2 keeps the 20 tiles it decoded but counts the sprite ROM's tiles.
  EXPECT_EQ(sprites->total_elements, 3u);
  for (int i = 0; i < 3; i++) EXPECT_EQ(sprites->pen_usage[i], 0u) << i;
  EXPECT_NE(neo_work_ram, nullptr);
}

// tiles is bytes / 128 rounded down, so 255 bytes still make one tile. bank_ok holds one flag for
// each tile bank.
struct TileCountCase {
  uint32_t bytes;
  uint32_t tiles;
  std::array<bool, 3> bank_ok;
};

class NeoTileCount : public ::testing::TestWithParam<TileCountCase> {};

TEST_P(NeoTileCount, FromTheSpriteRegion) {
  const TileCountCase& c = GetParam();
  NeoVideoRig rig({}, std::vector<uint8_t>(c.bytes, 0));
  ASSERT_TRUE(rig.ok());
  EXPECT_EQ(neo_sprite_tile_count, c.tiles);
  EXPECT_EQ(neo_tile_bank_ok, c.bank_ok);
}

// The flags turn true once the count exceeds 0x10000, 0x20000 and 0x40000 in turn. 0x800000 bytes
// are exactly 0x10000 tiles and leave the first flag false; one more tile, 0x80 bytes, sets it.
INSTANTIATE_TEST_SUITE_P(Table, NeoTileCount,
                         ::testing::Values(TileCountCase{128, 1, {false, false, false}},
                                           TileCountCase{255, 1, {false, false, false}},
                                           TileCountCase{0x800000, 0x10000, {false, false, false}},
                                           TileCountCase{0x800080, 0x10001, {true, false, false}},
                                           TileCountCase{0x1000000, 0x20000, {true, false, false}},
                                           TileCountCase{0x1000080, 0x20001, {true, true, false}},
                                           TileCountCase{0x2000000, 0x40000, {true, true, false}},
                                           TileCountCase{0x2000080, 0x40001, {true, true, true}}));

// Shared by the failed start and the stop, which must both leave these four pointers null.
void expect_all_released() {
  EXPECT_EQ(neo_vram, nullptr);
  EXPECT_EQ(neo_palette_ram[0], nullptr);
  EXPECT_EQ(neo_palette_ram[1], nullptr);
  EXPECT_EQ(neo_work_ram, nullptr);
}

// failing_allocation is 0 to let every allocation succeed, 1 for the pen usage, 2 and 3 for the
// palette banks, 4 for the video RAM. log is the message without its prefix and line end.
struct StartFailure {
  const char* name;
  std::vector<uint8_t> sprite_region;  // empty: no region 0x8a
  bool no_work_ram;
  int failing_allocation;
  const char* log;
};
void PrintTo(const StartFailure& c, std::ostream* o) { *o << c.name; }

class NeoVideoStartFails : public ::testing::TestWithParam<StartFailure> {};

// Stops the running video, sets up one fault and starts again by hand, since rig.restart() is kept
// for the start that must succeed.
TEST_P(NeoVideoStartFails, LogsAndReleases) {
  const StartFailure& c = GetParam();
  NeoVideoRig rig({}, tiles_region(4));
  ASSERT_TRUE(rig.ok());
  neo_video_stop();
  const uint32_t* old_usage = Machine->gfx[NEO_SPRITE_GFX]->pen_usage;
  // A region of 4 * 128 bytes is what the rig already holds, so it stays; other sizes replace it
  // or, when empty, leave no region at all.
  if (c.sprite_region.size() != 4 * 128) {
    mem_region_free(REGION_GFX2);
    if (!c.sprite_region.empty()) {
      ASSERT_EQ(mem_region_alloc(REGION_GFX2, uint32_t(c.sprite_region.size()), 0), 0);
    }
  }
  // The start takes over this block: when it fails it releases the work RAM too, which
  // expect_all_released() checks.
  if (!c.no_work_ram) neo_work_ram = new uint8_t[NEO_WORK_RAM_SIZE];
  neo_video_fail_allocation(c.failing_allocation);
  LogCapture log;
  EXPECT_EQ(neo_video_start(), 1);
  EXPECT_TRUE(log.contains(std::string("neo_video_start: ") + c.log + "\n")) << log.text();
  expect_all_released();
  // Up to the first allocation the old pen usage must still be in place. From the second on, the
  // new table has already been allocated, so nothing is claimed about the pointer.
  if (c.failing_allocation <= 1) {
    EXPECT_EQ(Machine->gfx[NEO_SPRITE_GFX]->pen_usage, old_usage);
  }
  // The hook is spent: the next start succeeds.
  if (c.failing_allocation != 0) {
    EXPECT_EQ(rig.restart(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NeoVideoStartFails,
    ::testing::Values(
        StartFailure{"no_sprite_region", {}, false, 0, "sprite region 0x8a missing or shorter than one tile"},
        StartFailure{"short_sprite_region", std::vector<uint8_t>(127), false, 0,
                     "sprite region 0x8a missing or shorter than one tile"},
        StartFailure{"no_work_ram", std::vector<uint8_t>(4 * 128), true, 0, "no 68000 work RAM"},
        StartFailure{"pen_usage", std::vector<uint8_t>(4 * 128), false, 1, "out of memory for the sprite pen usage"},
        StartFailure{"palette_bank_0", std::vector<uint8_t>(4 * 128), false, 2,
                     "out of memory for the palette banks or the video RAM"},
        StartFailure{"palette_bank_1", std::vector<uint8_t>(4 * 128), false, 3,
                     "out of memory for the palette banks or the video RAM"},
        StartFailure{"video_ram", std::vector<uint8_t>(4 * 128), false, 4,
                     "out of memory for the palette banks or the video RAM"}));

// A stopped video must tolerate late accesses: writes are dropped, reads give 0 and drawing
// returns.
TEST(NeoVideoStop, FreesTheVideoAndTheWorkRam) {
  NeoVideoRig rig({}, tiles_region(1));
  ASSERT_TRUE(rig.ok());
  neo_video_stop();
  expect_all_released();
  // Nothing to draw into or from any more.
  neo_vidram_data_16_w(0, 1, 0);
  rig.palette_write(0, 1);
  EXPECT_EQ(neo_vidram_data_16_r(0, 0), 0);
  EXPECT_EQ(neo_paletteram_16_r(0, 0), 0);
  // Nothing is compared here; the call passes by returning without touching the released memory.
  neo_draw_sprites(rig.bitmap(), rig.visible());
}

}  // namespace
