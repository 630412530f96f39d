// Neo-Geo screen: the full draw against the picture composer (backdrop,
// sprites in list order, the fix layer of either bank over them), the
// palette reload after a bank switch, clipping, the screen updates with
// their bands and marker, and save states of the video.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "drivers/neogeo/neogeo.h"
#include "drivers/neogeo/neogeo_machine.h"
#include "drivers/neogeo/neogeo_video.h"
#include "machine.h"
#include "osdepend.h"
#include "state.h"
#include "support/draw_recorder.h"
#include "support/neogeo_tiles.h"
#include "support/neogeo_video_rig.h"
#include "support/state_items.h"
#include "video/gfx.h"
#include "video/palette.h"
#include "video/pixel.h"

namespace {

using namespace vorn_test;

constexpr ClipRect kVisible = {8, 311, 16, 239};
// Fill value for pixels that no draw has reached; touched_outside() counts whatever differs from
// it.
constexpr uint32_t kSentinel = 0x5a5a;
constexpr uint32_t kBoardFixStart = 0x20000;
constexpr int kBackdrop = 4095;

// The seed fixes the whole tile, so the tiles encoded into the ROM and those handed to the
// composer can be made by separate calls and still match. With holes, each pixel takes a second
// random number after its pen, and an odd one turns the pixel into pen 0.
NeoSpriteTile random_sprite_tile(int seed, bool holes) {
  std::mt19937 random(seed);
  return neo_sprite_tile([&](int, int) {
    const uint8_t pen = uint8_t(random() % 15 + 1);
    return (holes && (random() & 1)) ? uint8_t(0) : pen;
  });
}

// Sprite tile 0 is pen 0 only; odd tiles have holes.
std::vector<NeoSpriteTile> sprite_tiles() {
  std::vector<NeoSpriteTile> tiles(1);
  for (int n = 1; n < 16; n++) tiles.push_back(random_sprite_tile(300 + n, n & 1));
  return tiles;
}

// Fix tiles: 0 and 6 are pen 0 only, the others have holes of pen 0; the
// board's set differs from the game's.
std::vector<NeoFixTile> fix_tiles(int seed) {
  std::vector<NeoFixTile> tiles(1);
  for (int n = 1; n < 8; n++) {
    // A generator per tile keeps the tiles independent of each other. kGameFix uses seeds from 11
    // to 17 and kBoardFix from 21 to 27, so the two sets share no seed and a draw from the wrong
    // bank shows other pens.
    std::mt19937 random(seed + n);
    tiles.push_back(n == 6 ? NeoFixTile{} : neo_fix_tile([&](int x, int y) {
      return (x + y + n) % 3 == 0 ? uint8_t(0) : uint8_t(random() % 15 + 1);
    }));
  }
  return tiles;
}
const std::vector<NeoFixTile> kGameFix = fix_tiles(10);
const std::vector<NeoFixTile> kBoardFix = fix_tiles(20);

std::vector<uint8_t> fix_region() {
  std::vector<uint8_t> region(0x40000, 0);
  const auto game = neo_encode_s_rom(kGameFix);
  const auto board = neo_encode_s_rom(kBoardFix);
  std::copy(game.begin(), game.end(), region.begin());
  std::copy(board.begin(), board.end(), region.begin() + kBoardFixStart);
  return region;
}

struct FixPlace {
  int column, row, tile, colour;
};
// Colour goes in the top four bits and the tile number in the low twelve: tile 2 in colour 15
// gives 0xf002.
uint16_t fix_word(const FixPlace& f) { return uint16_t((f.colour << 12) | f.tile); }
void write_fix(NeoVideoRig& rig, const FixPlace& f) {
  // The map runs down the columns, 32 words to each: column 6, row 6 is word 6 * 32 + 6 = 198.
  rig.vram_write(uint16_t(NEO_VRAM_FIX_MAP + 32 * f.column + f.row), {fix_word(f)});
}

// One tile as the composer should place it, already worked out from the sprite registers. The
// columns and rows list the source pixels that survive shrinking, in order; the defaults keep the
// tile whole.
struct SpritePlace {
  int tile, colour, x, y;
  bool flipx = false, flipy = false;
  std::vector<int> columns = neo_all16();
  std::vector<int> rows = neo_all16();
};

const std::vector<int> kZy127First = {0, 1, 3, 5, 7, 9, 11, 13, 15};
const std::vector<int> kHalfWidth = {0, 2, 4, 6, 8, 10, 12, 14};
const uint16_t kFull = shrink(15, 255);

// A scene with every kind of sprite and fix tiles over them, some on the
// empty tiles 0 and 6.
const std::vector<Sprite> kSprites = {
    {1, kFull, yword(40, 2), xword(40), {{1, attr(3)}, {2, attr(4)}}},
    {2, shrink(7, 127), yword(48, 1), xword(50), {{3, attr(5)}}},
    {3, shrink(15, 0), yword(0, 0, true), 0, {{5, attr(6, FLIPX)}}},
    {4, kFull, yword(100, 1), xword(120), {{7, attr(7, FLIPX | FLIPY)}}},
    {5, kFull, yword(104, 1), xword(126), {{4, attr(8, FLIPY)}}},
    {6, kFull, yword(200, 1), xword(250), {{0, attr(9)}}},
};
const std::vector<SpritePlace> kSpritePlaces = {
    {.tile = 1, .colour = 3, .x = 40, .y = 40},
    {.tile = 2, .colour = 4, .x = 40, .y = 56},
    {.tile = 3, .colour = 5, .x = 50, .y = 48, .columns = kHalfWidth, .rows = kZy127First},
    {.tile = 5, .colour = 6, .x = 58, .y = 48, .flipx = true, .rows = kZy127First},
    {.tile = 7, .colour = 7, .x = 120, .y = 100, .flipx = true, .flipy = true},
    {.tile = 4, .colour = 8, .x = 126, .y = 104, .flipy = true},
};
// (1, 2) and (38, 29) are corner tiles of the visible area, at pixels (8, 16) and (304, 232).
// Others lie over sprites, so the fix layer has something to cover: (16, 13) starts at (128, 104),
// inside both sprite 4 and sprite 5.
const std::vector<FixPlace> kFix = {
    {6, 6, 1, 2}, {5, 7, 2, 15}, {1, 2, 3, 0}, {38, 29, 4, 9}, {15, 13, 5, 1}, {7, 6, 6, 3}, {16, 13, 7, 4},
};

// Builds the wanted picture for the clip alone, back to front. It reads the backdrop from
// Machine->pens at the call, so a rig must be alive and the palette must still be as it was for
// the draw.
NeoPicture expected_screen(const ClipRect& clip, int fix_bank) {
  NeoPicture picture(clip.min_x, clip.min_y, clip.max_x - clip.min_x + 1, clip.max_y - clip.min_y + 1,
                     Machine->pens[kBackdrop]);
  const auto tiles = sprite_tiles();
  for (const SpritePlace& p : kSpritePlaces)
    picture.place_sprite(tiles[p.tile], pens_of(p.colour), p.x, p.y, p.flipx, p.flipy, p.columns, p.rows);
  const auto& fix = fix_bank ? kBoardFix : kGameFix;
  for (const FixPlace& f : kFix) picture.place_fix(fix[f.tile], pens_of(f.colour), 8 * f.column, 8 * f.row);
  return picture;
}

class NeoScreen : public ::testing::Test {
 protected:
  explicit NeoScreen(int depth = 16, uint32_t attributes = 0)
      : rig(fix_region(), neo_sprite_region(neo_encode_c_rom(sprite_tiles())), depth, attributes) {
    select_pixel_access();
    // The band position and raster mode are globals that outlive the rig. Setting them here and in
    // the destructor makes the first band of each test start at the top of a frame, with no marker
    // lines.
    neo_last_drawn_line = 0;
    neo_raster_mode = 1;
  }
  ~NeoScreen() override {
    neo_last_drawn_line = 0;
    neo_raster_mode = 1;
  }

  void write_scene() {
    for (const Sprite& s : kSprites) write_sprite(rig, s);
    for (const FixPlace& f : kFix) write_fix(rig, f);
  }

  // Pixels of the bitmap outside clip, margins included, that are not kSentinel.
  std::string touched_outside(const ClipRect& clip) {
    // An empty string means nothing was touched, so a failing EXPECT_EQ prints the count and the
    // first place. A clip with max below min, such as {0, -1, 0, -1}, has no pixel inside it and
    // so checks the whole bitmap.
    HostBitmap* b = rig.bitmap();
    int n = 0;
    std::string first;
    for (int y = -BITMAP_MARGIN; y < b->height + BITMAP_MARGIN; y++)
      for (int x = -BITMAP_MARGIN; x < bitmap_row_pixels(b->width) - BITMAP_MARGIN; x++) {
        const bool inside = x >= clip.min_x && x <= clip.max_x && y >= clip.min_y && y <= clip.max_y;
        if (inside || bitmap_pixel(b, x, y) == kSentinel) continue;
        if (n++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    return n == 0 ? "" : std::to_string(n) + " pixels, first " + first;
  }

  NeoVideoRig rig;
};

// ---- the full draw

class NeoScreenFixBank : public NeoScreen, public ::testing::WithParamInterface<int> {};

TEST_P(NeoScreenFixBank, DrawsBackdropSpritesAndTheFixLayerOfTheChosenBank) {
  ASSERT_TRUE(rig.ok());
  rig.fill(kSentinel);
  write_scene();
  if (GetParam() == 1) neo_board_fix_16_w(0, 0, 0);
  neo_draw_screen(rig.bitmap(), kVisible);
  EXPECT_EQ(picture_mismatch(rig.bitmap(), expected_screen(kVisible, GetParam())), "");
  EXPECT_EQ(touched_outside(kVisible), "");
  neo_game_fix_16_w(0, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(Banks, NeoScreenFixBank, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "board_fix" : "game_fix"; });

TEST_F(NeoScreen, ClipDrawsOnlyInsideIt) {
  ASSERT_TRUE(rig.ok());
  // Lines 45 to 108 cut sprites and fix rows; the sprites lie well inside x.
  const ClipRect clips[] = {{8, 311, 45, 108}, {8, 311, 16, 16}, {60, 150, 50, 103}};
  write_scene();
  for (const ClipRect& clip : clips) {
    rig.fill(kSentinel);
    neo_draw_screen(rig.bitmap(), clip);
    EXPECT_EQ(picture_mismatch(rig.bitmap(), expected_screen(clip, 0)), "") << clip.min_y << "-" << clip.max_y;
    if (clip.min_x == 8) {
      EXPECT_EQ(touched_outside(clip), "") << clip.min_y << "-" << clip.max_y;
    }
  }
}

TEST_F(NeoScreen, FixLayerSkipsEmptyTilesAndDrawsOverTheClipWithPen0Transparent) {
  ASSERT_TRUE(rig.ok());
  write_scene();
  for (int bank = 0; bank < 2; bank++) {
    if (bank == 1) neo_board_fix_16_w(0, 0, 0);
    // Made anew for each bank, so the codes of one pass don't mix with the other's. Sprites don't
    // appear among its calls: the walk draws them without drawgfx, which leaves the fix tiles as
    // the whole list.
    DrawRecorder recorder;
    neo_draw_screen(rig.bitmap(), kVisible);
    std::vector<uint32_t> codes;
    for (const DrawgfxCall& c : recorder.draws()) {
      codes.push_back(c.code);
      EXPECT_EQ(c.gfx, Machine->gfx[bank]);
      EXPECT_EQ(c.pen_mode, PENMODE_KEYPEN);
      EXPECT_EQ(c.pen_arg, 0u);
      EXPECT_EQ(c.flip_x | c.flip_y, 0);
      ASSERT_TRUE(c.has_clip);
      EXPECT_EQ(c.clip.min_y, kVisible.min_y);
      EXPECT_EQ(c.clip.max_y, kVisible.max_y);
    }
    // Row by row: tile 3 at (1, 2), 1 at (6, 6), 2 at (5, 7), 5 and 7 in
    // columns 15 and 16 of row 13, 4 at (38, 29); tile 6 and the blank map
    // are empty.
    EXPECT_EQ(codes, (std::vector<uint32_t>{3, 1, 2, 5, 7, 4})) << "bank " << bank;
  }
  neo_game_fix_16_w(0, 0, 0);
}

TEST_F(NeoScreen, FixRowsBelowTheClipAreNotVisited) {
  ASSERT_TRUE(rig.ok());
  write_scene();
  DrawRecorder recorder;
  neo_draw_screen(rig.bitmap(), {8, 311, 50, 60});  // fix rows 6 and 7 only
  std::vector<uint32_t> codes;
  for (const DrawgfxCall& c : recorder.draws()) codes.push_back(c.code);
  EXPECT_EQ(codes, (std::vector<uint32_t>{1, 2}));
}

// ---- the palette reload after a bank switch

void expect_colours_of(const uint16_t* bank, const char* when) {
  int wrong = 0;
  for (int i = 0; i < NEO_PALETTE_COLORS; i++) {
    uint8_t r, g, b;
    palette_read_color(i, &r, &g, &b);
    const NeoRgb want = neo_palette_rgb(bank[i]);
    if (r != want.r || g != want.g || b != want.b) wrong++;
  }
  EXPECT_EQ(wrong, 0) << when;
}

TEST_F(NeoScreen, BankSwitchReloadsAllColoursAtTheNextDrawOnly) {
  ASSERT_TRUE(rig.ok());
  std::vector<uint16_t> bank0(NEO_PALETTE_COLORS), bank1(NEO_PALETTE_COLORS);
  for (int i = 0; i < NEO_PALETTE_COLORS; i++) {
    // The two formulas never agree: i * 7 + 1 = 0x7fff - i * 5 would need i = 2730.5. The words of
    // an entry therefore differ between the banks, and a colour that was not reloaded is counted.
    bank0[i] = uint16_t(i * 7 + 1);
    bank1[i] = uint16_t(0x7fff - i * 5);
    rig.palette_write(i, bank0[i]);
  }
  neo_palette_bank1_16_w(0, 0, 0);
  for (int i = 0; i < NEO_PALETTE_COLORS; i++) rig.palette_write(i, bank1[i]);
  expect_colours_of(bank1.data(), "bank 1 written");

  neo_palette_bank0_16_w(0, 0, 0);
  expect_colours_of(bank1.data(), "switched, not drawn yet");
  neo_draw_screen(rig.bitmap(), kVisible);
  expect_colours_of(bank0.data(), "first draw after the switch");

  // The reload is done: a colour set since stays at the next draw.
  palette_set_color(5, 1, 2, 3);
  // palette_set_color() goes round the palette RAM, where entry 5 still holds bank0[5] = 36. A
  // second reload would bring that back and lose 1, 2, 3.
  neo_draw_screen(rig.bitmap(), kVisible);
  uint8_t r, g, b;
  palette_read_color(5, &r, &g, &b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{1, 2, 3}));

  // Switching to the bank in use reloads nothing.
  neo_palette_bank0_16_w(0, 0, 0);
  neo_draw_screen(rig.bitmap(), kVisible);
  palette_read_color(5, &r, &g, &b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{1, 2, 3}));
}

// ---- screen updates

TEST_F(NeoScreen, StandardUpdateDrawsTheVisibleAreaAndTheNoneUpdateNothing) {
  ASSERT_TRUE(rig.ok());
  write_scene();
  rig.fill(kSentinel);
  neo_video_update_none(rig.bitmap(), 1);
  EXPECT_EQ(touched_outside({0, -1, 0, -1}), "");
  neo_video_update(rig.bitmap(), 0);
  EXPECT_EQ(picture_mismatch(rig.bitmap(), expected_screen(kVisible, 0)), "");
  EXPECT_EQ(touched_outside(kVisible), "");
}

// Raster rows: the pens are the colours, so each band keeps its own.
class NeoBands : public NeoScreen {
 protected:
  NeoBands() : NeoScreen(15, VIDEO_RGB_DIRECT) {}

  uint32_t backdrop_now() const { return Machine->pens[kBackdrop]; }
  // The backdrop colour of each visible line at x.
  std::vector<uint32_t> column_at(int x) {
    std::vector<uint32_t> v;
    for (int y = kVisible.min_y; y <= kVisible.max_y; y++) v.push_back(bitmap_pixel(rig.bitmap(), x, y));
    return v;
  }
  static std::vector<uint32_t> lines(std::initializer_list<std::pair<int, uint32_t>> runs) {
    std::vector<uint32_t> v;
    for (const auto& [count, pen] : runs) v.insert(v.end(), size_t(count), pen);
    return v;
  }
};

TEST_F(NeoBands, APaletteChangeBetweenBandsSplitsAtTheLine) {
  ASSERT_TRUE(rig.ok());
  rig.fill(kSentinel);
  rig.palette_write(kBackdrop, 0x0f00);
  const uint32_t red = backdrop_now();
  // A band goes from neo_last_drawn_line to the given line inclusive, clipped to the visible area:
  // 16 to 100 is 85 lines, and 101 to 239 the other 139.
  neo_video_update_lines(rig.bitmap(), 100);  // lines 16 to 100
  rig.palette_write(kBackdrop, 0x000f);
  const uint32_t blue = backdrop_now();
  ASSERT_NE(red, blue);
  neo_video_update_lines(rig.bitmap(), 261);  // the rest, up to 239
  EXPECT_EQ(column_at(200), lines({{85, red}, {139, blue}}));
  EXPECT_EQ(bitmap_pixel(rig.bitmap(), 200, kVisible.max_y + 1), kSentinel);
  EXPECT_EQ(bitmap_pixel(rig.bitmap(), kVisible.min_x - 1, 50), kSentinel);
  // The position is the line asked for plus one, not the last line drawn: 261 is past the visible
  // bottom and still gives 262.
  EXPECT_EQ(neo_last_drawn_line, 262);

  // A line above the last one starts a new frame at the visible top.
  rig.palette_write(kBackdrop, 0x00f0);
  const uint32_t green = backdrop_now();
  neo_video_update_lines(rig.bitmap(), 50);
  EXPECT_EQ(column_at(200), lines({{35, green}, {50, red}, {139, blue}}));
  EXPECT_EQ(neo_last_drawn_line, 51);
}

TEST_F(NeoBands, BandsAboveTheVisibleTopOrEmptyDrawNothing) {
  ASSERT_TRUE(rig.ok());
  rig.fill(kSentinel);
  neo_video_update_lines(rig.bitmap(), 10);
  EXPECT_EQ(neo_last_drawn_line, 11);
  neo_video_update_lines(rig.bitmap(), 15);
  EXPECT_EQ(touched_outside({0, -1, 0, -1}), "");
  neo_video_update_lines(rig.bitmap(), 16);  // the top line alone
  EXPECT_EQ(touched_outside({8, 311, 16, 16}), "");
  EXPECT_EQ(bitmap_pixel(rig.bitmap(), 8, 16), backdrop_now());
}

TEST_F(NeoBands, BandsDrawTheSpritesAsOneFullDraw) {
  ASSERT_TRUE(rig.ok());
  write_scene();
  rig.fill(kSentinel);
  // The bands cut the scene at awkward lines: 48 is a band of its own, the first line of the
  // shrunk sprites 2 and 3, so the next band begins one line inside them. The cut after 103 falls
  // just where sprite 5 starts.
  for (int line : {30, 47, 48, 60, 103, 150, 239}) neo_video_update_lines(rig.bitmap(), line);
  EXPECT_EQ(picture_mismatch(rig.bitmap(), expected_screen(kVisible, 0)), "");
}

TEST_F(NeoBands, Mode2MarksEachBandsLastLineWithTheUiFontColour) {
  ASSERT_TRUE(rig.ok());
  // The UI font's colour table, entry 1 being the marker's pen.
  uint32_t font_colours[2] = {0x1111, 0x7abc};
  GfxSet* font = Machine->gfx[0];
  uint32_t* saved_colours = font->colortable;
  // font_colours is a local array, so the font's own table must be back in place before the test
  // ends. The rig's first tile set serves as the UI font meanwhile.
  font->colortable = font_colours;
  Machine->uifont = font;
  rig.fill(kSentinel);
  const uint32_t back = backdrop_now();
  neo_video_update_lines(rig.bitmap(), 99);
  for (int x = kVisible.min_x; x <= kVisible.max_x; x++) ASSERT_EQ(bitmap_pixel(rig.bitmap(), x, 99), back) << x;

  neo_raster_mode = 2;
  neo_video_update_lines(rig.bitmap(), 10);  // a new frame
  neo_video_update_lines(rig.bitmap(), 99);
  neo_video_update_lines(rig.bitmap(), 239);
  Machine->uifont = nullptr;
  font->colortable = saved_colours;

  for (int y : {99, 239}) {
    std::vector<uint32_t> want, got;
    for (int x = kVisible.min_x; x <= kVisible.max_x; x++) {
      want.push_back((x & 8) ? 0x7abc : back);
      got.push_back(bitmap_pixel(rig.bitmap(), x, y));
    }
    EXPECT_EQ(got, want) << "line " << y;
  }
  // x = 8 is in a marked block, so backdrop here shows that neither the middle of a band nor the
  // lines next to 99 carry the marker.
  EXPECT_EQ(bitmap_pixel(rig.bitmap(), 8, 150), back);
  EXPECT_EQ(bitmap_pixel(rig.bitmap(), 8, 98), back);
  EXPECT_EQ(bitmap_pixel(rig.bitmap(), 8, 100), back);
}

// ---- save states

// What the screen shows: every visible pixel of a direct-colour draw and
// the 4096 game colours after it.
std::vector<uint32_t> snapshot(NeoVideoRig& rig) {
  // Drawing also carries out a palette reload that is still due, so a snapshot changes the state
  // of the video and has to come after the state is taken.
  neo_draw_screen(rig.bitmap(), kVisible);
  std::vector<uint32_t> s;
  for (int y = kVisible.min_y; y <= kVisible.max_y; y++)
    for (int x = kVisible.min_x; x <= kVisible.max_x; x++) s.push_back(bitmap_pixel(rig.bitmap(), x, y));
  for (int i = 0; i < NEO_PALETTE_COLORS; i++) {
    uint8_t r, g, b;
    palette_read_color(i, &r, &g, &b);
    s.push_back(uint32_t(r << 16 | g << 8 | b));
  }
  return s;
}

// The video control register: animation speed in the high byte, IRQ2 and
// animation control in the low one.
void neo_control_bytes(uint16_t data) {
  neo_anim_speed = uint8_t(data >> 8);
  neo_irq2_control = uint8_t(data & 0xff);
}

// A game's frames, as its program would write them; frame k leaves the
// port's address and modulo where frame k + 1 goes on writing.
using Frame = std::function<void(NeoVideoRig&)>;
std::vector<Frame> game_frames() {
  std::vector<Frame> f;
  f.push_back([](NeoVideoRig& rig) {
    for (int i = 0; i < 16 * 16; i++) rig.palette_write(i, uint16_t(i * 97 + 3));
    rig.palette_write(kBackdrop, 0x1234);
    for (const Sprite& s : kSprites) write_sprite(rig, s);
    for (const FixPlace& p : kFix) write_fix(rig, p);
    // An animated tile makes the picture depend on the animation frame, so a wrong frame after
    // loading shows.
    write_sprite(rig, {7, kFull, yword(150, 1), xword(200), {{8, attr(3, ANIM8)}}});
    neo_control_bytes(0x0200);
  });
  f.push_back([](NeoVideoRig& rig) {
    neo_palette_bank1_16_w(0, 0, 0);
    for (int i = 0; i < 16 * 16; i++) rig.palette_write(i, uint16_t(0x7fff - i * 31));
    rig.palette_write(kBackdrop, 0x4321);
    neo_board_fix_16_w(0, 0, 0);
    // The fix map's column 10 from row 4 on, 32 words apart.
    neo_vidram_offset_16_w(0, uint16_t(NEO_VRAM_FIX_MAP + 32 * 10 + 4), 0);
    // Each data write then moves the address on by 32, one column to the right in the same row:
    // the write below lands at column 10, row 4, and those of the later frames at columns 11 to
    // 15.
    neo_vidram_modulo_16_w(0, 32, 0);
    neo_vidram_data_16_w(0, 0x2001, 0);
  });
  f.push_back([](NeoVideoRig&) {
    neo_vidram_data_16_w(0, 0x3002, 0);
    neo_vidram_data_16_w(0, 0x4003, 0);
  });
  f.push_back([](NeoVideoRig& rig) {
    // First frame after the save. Its colours come from what bank 0 got in frame 0, so the loaded
    // state has to include the bank that was not in use.
    neo_palette_bank0_16_w(0, 0, 0);
    neo_vidram_data_16_w(0, 0x5004, 0);
    rig.palette_write(kBackdrop, 0x0abc);
  });
  f.push_back([](NeoVideoRig&) {
    neo_game_fix_16_w(0, 0, 0);
    neo_vidram_data_16_w(0, 0x6005, 0);
  });
  f.push_back([](NeoVideoRig&) {
    neo_palette_bank1_16_w(0, 0, 0);
    neo_vidram_data_16_w(0, 0x7007, 0);
    neo_control_bytes(0x0008);  // the animation stops
  });
  return f;
}

std::vector<uint8_t> sprite_region() { return neo_sprite_region(neo_encode_c_rom(sprite_tiles())); }

TEST(NeoVideoState, LoadedIntoAFreshMachineGoesOnAsTheSavedRun) {
  const auto frames = game_frames();
  // After frame 2 the board's fix tiles and palette bank 1 are in use and the port is part-way
  // along its row, so each of these has to come back from the state.
  constexpr size_t kSaveAfter = 2;
  neo_anim_frame = 0;
  neo_anim_counter[0] = neo_anim_counter[1] = 0;
  neo_control_bytes(0x0400);

  StateItems saved;
  std::vector<uint32_t> at_save;
  std::vector<std::vector<uint32_t>> run;  // after each frame past the save
  {
    NeoVideoRig rig(fix_region(), sprite_region(), 15, VIDEO_RGB_DIRECT);
    ASSERT_TRUE(rig.ok());
    for (size_t k = 0; k < frames.size(); k++) {
      frames[k](rig);
      neo_animation_step(NEO_ANIM_VBLANK);
      if (k == kSaveAfter) {
        // Taken before the snapshot, whose draw would carry out the reload due since frame 1's
        // bank switch.
        saved = state_items_take("neo_video", 0);
        at_save = snapshot(rig);
      } else if (k > kSaveAfter) {
        run.push_back(snapshot(rig));
      }
    }
  }
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved["neo_video"].size(), 11u);

  // A fresh machine, its animation, control bytes and colours elsewhere.
  NeoVideoRig fresh(fix_region(), sprite_region(), 15, VIDEO_RGB_DIRECT);
  ASSERT_TRUE(fresh.ok());
  neo_anim_frame = 5;
  neo_anim_counter[0] = neo_anim_counter[1] = 3;
  neo_control_bytes(0x0000);
  for (int i = 0; i < NEO_PALETTE_COLORS; i++) palette_set_color(i, 9, 9, 9);
  ASSERT_TRUE(state_items_put(saved, 0));
  for (const StateSaveFunc& f : state_save_registry().postload) f.func();

  EXPECT_TRUE(snapshot(fresh) == at_save) << "the loaded picture differs from the saved one";
  for (size_t k = kSaveAfter + 1; k < frames.size(); k++) {
    frames[k](fresh);
    neo_animation_step(NEO_ANIM_VBLANK);
    // run starts with the frame after the save, so k = 3 reads run[0].
    EXPECT_TRUE(snapshot(fresh) == run[k - kSaveAfter - 1]) << "frame " << k;
  }
  neo_control_bytes(0x0400);
  neo_anim_frame = 0;
  neo_anim_counter[0] = neo_anim_counter[1] = 0;
  neo_palette_bank0_16_w(0, 0, 0);
  neo_game_fix_16_w(0, 0, 0);
}

}  // namespace
