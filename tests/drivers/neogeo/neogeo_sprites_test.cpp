// Neo-Geo sprites: the sprite list walk with its chains, shrinks, wraps,
// animation and tile banks, the sprite tile drawer at every depth, and the
// bounds of both, drawn from C ROMs made by the test ground and compared
// with its picture composer.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "drivers/neogeo/neogeo.h"
#include "drivers/neogeo/neogeo_video.h"
#include "machine.h"
#include "osdepend.h"
#include "region.h"
#include "support/neogeo_tiles.h"
#include "support/neogeo_video_rig.h"
#include "video/gfx.h"
#include "video/palette.h"

namespace {

using namespace vorn_test;

// Far above any pen the sprites can give here: on the 16-bit screen a pixel is 16 * colour + pen,
// so even colour 255 ends at 4095.
constexpr uint32_t kBackground = 0xffff;
constexpr ClipRect kVisible = {8, 311, 16, 239};
constexpr ClipRect kWhole = {0, 319, 0, 255};

// Tile 0 has pen 0 only, tile 2 has holes of pen 0, the others none.
NeoSpriteTile known_tile(int n) {
  if (n == 0) return {};
  // Seeded by the tile number, so known_tiles() gives the same tiles whatever the count, and one
  // call can feed the ROM while another feeds the composer.
  std::mt19937 random(100 + n);
  return neo_sprite_tile([&](int, int) {
    const uint8_t pen = uint8_t(random() % 15 + 1);
    return (n == 2 && (random() & 1)) ? uint8_t(0) : pen;
  });
}

std::vector<NeoSpriteTile> known_tiles(int count) {
  std::vector<NeoSpriteTile> tiles;
  for (int n = 0; n < count; n++) tiles.push_back(known_tile(n));
  return tiles;
}

struct Place {
  int tile;
  int colour;
  int x;
  int y;
  bool flipx = false;
  bool flipy = false;
  std::vector<int> columns = neo_all16();
  std::vector<int> rows = neo_all16();
};

// The whole bitmap, margins included.
NeoPicture expected_picture(const std::vector<NeoSpriteTile>& tiles, const std::vector<Place>& places,
                            const ClipRect& clip, uint32_t background = kBackground) {
  // The picture takes in the margins, so a stray pixel anywhere in the bitmap is a mismatch.
  // set_clip() limits lines alone: at the sides, tiles are expected to run on into the margins.
  NeoPicture picture(-BITMAP_MARGIN, -BITMAP_MARGIN, bitmap_row_pixels(320), 256 + 2 * BITMAP_MARGIN, background);
  picture.set_clip(clip.min_y, clip.max_y);
  for (const Place& p : places)
    picture.place_sprite(tiles[p.tile], pens_of(p.colour), p.x, p.y, p.flipx, p.flipy, p.columns, p.rows);
  return picture;
}

// Source lines of a tile of vertical shrink 127: the first tile of a sprite,
// from a fresh accumulator, and every later one.
const std::vector<int> kZy127First = {0, 1, 3, 5, 7, 9, 11, 13, 15};
const std::vector<int> kZy127Later = {1, 3, 5, 7, 9, 11, 13, 15};

// One row of the table: the sprites to write, the tiles that should show for them in drawing
// order, and the clip, animation frame and number of draws. An empty expect means an untouched
// background.
struct SpriteCase {
  std::string name;
  std::vector<Sprite> sprites;
  std::vector<Place> expect;
  ClipRect clip = kVisible;
  int anim_frame = 0;
  int draws = 1;
};
void PrintTo(const SpriteCase& c, std::ostream* o) { *o << c.name; }

// A column of `height` tiles, codes 1, 3, 4, ... and colour 6.
std::vector<std::pair<uint16_t, uint16_t>> column(int height) {
  std::vector<std::pair<uint16_t, uint16_t>> tiles;
  // Even tiles take code 1 and odd ones 3 + t % 13, so t = 1 gives 4 and t = 13 gives 3. Odd codes
  // stay in 3 to 15, clear of the blank tile 0 and the holed tile 2. The colours go round 6, 7, 8,
  // which helps a tile in the wrong place show even where the code repeats.
  for (int t = 0; t < height; t++) tiles.push_back({uint16_t(t % 2 ? 3 + t % 13 : 1), attr(6 + t % 3)});
  return tiles;
}
// Has to stay the same formula as in column(), which writes the codes this one predicts.
int column_tile(int t) { return t % 2 ? 3 + t % 13 : 1; }

// Tiles of a column at the given lines.
std::vector<Place> column_places(int x, int height, const std::function<int(int)>& y_of) {
  std::vector<Place> places;
  for (int t = 0; t < height; t++) places.push_back({.tile = column_tile(t), .colour = 6 + t % 3, .x = x, .y = y_of(t)});
  return places;
}

std::vector<SpriteCase> sprite_cases() {
  std::vector<SpriteCase> cases;
  const uint16_t full = shrink(15, 255);
  auto one = [&](int sx, int sy, uint16_t a) { return Sprite{1, full, yword(sy, 1), xword(sx), {{1, a}}}; };

  cases.push_back({"one_full_tile", {one(100, 50, attr(3))}, {{.tile = 1, .colour = 3, .x = 100, .y = 50}}});
  cases.push_back({"column_of_two",
                   {{1, full, yword(50, 2), xword(100), {{1, attr(3)}, {3, attr(4)}}}},
                   {{.tile = 1, .colour = 3, .x = 100, .y = 50}, {.tile = 3, .colour = 4, .x = 100, .y = 66}}});
  cases.push_back({"flip_x", {one(100, 50, attr(3, FLIPX))}, {{.tile = 1, .colour = 3, .x = 100, .y = 50, .flipx = true}}});
  cases.push_back({"flip_y", {one(100, 50, attr(3, FLIPY))}, {{.tile = 1, .colour = 3, .x = 100, .y = 50, .flipy = true}}});
  cases.push_back({"flip_both",
                   {one(100, 50, attr(3, FLIPX | FLIPY))},
                   {{.tile = 1, .colour = 3, .x = 100, .y = 50, .flipx = true, .flipy = true}}});
  // Sprite 2 comes later in the list and so lies on top; where tile 2 has pen 0, tile 1 of sprite
  // 1 stays visible.
  cases.push_back({"holes_show_what_is_below",
                   {one(100, 50, attr(3)), {2, full, yword(54, 1), xword(104), {{2, attr(4)}}}},
                   {{.tile = 1, .colour = 3, .x = 100, .y = 50}, {.tile = 2, .colour = 4, .x = 104, .y = 54}}});
  // Column 319 is the last of the bitmap, so one pixel column shows and the other 15 go to x 320
  // to 334 in the margin. One step further right, in the next case, the tile is dropped whole.
  cases.push_back({"sx_319_into_the_right_margin",
                   {one(319, 100, attr(3))},
                   {{.tile = 1, .colour = 3, .x = 319, .y = 100}}});
  cases.push_back({"sx_320_not_drawn", {one(320, 100, attr(3))}, {}});
  // The tile covers x -15 to 0, so just its last column lies on the bitmap. At -16 nothing would
  // be left of it there, and it is skipped.
  cases.push_back({"sx_minus_15_into_the_left_margin",
                   {one(-15, 100, attr(3))},
                   {{.tile = 1, .colour = 3, .x = -15, .y = 100}}});
  cases.push_back({"sx_minus_16_not_drawn", {one(-16, 100, attr(3))}, {}});
  cases.push_back({"top_clipped_full_tile", {one(100, 10, attr(3))}, {{.tile = 1, .colour = 3, .x = 100, .y = 10}}});
  cases.push_back({"top_clipped_flipped_tile",
                   {one(100, 10, attr(3, FLIPY))},
                   {{.tile = 1, .colour = 3, .x = 100, .y = 10, .flipy = true}}});
  cases.push_back({"bottom_clipped_tile", {one(100, 230, attr(3))}, {{.tile = 1, .colour = 3, .x = 100, .y = 230}}});
  // Height 1 at shrink 127 counts as 2 tiles; the second is tile 0, pen 0 only.
  cases.push_back({"zy_127_draws_nine_lines",
                   {{1, shrink(15, 127), yword(50, 1), xword(100), {{1, attr(3)}}}},
                   {{.tile = 1, .colour = 3, .x = 100, .y = 50, .rows = kZy127First}}});
  cases.push_back({"zy_127_flipped",
                   {{1, shrink(15, 127), yword(50, 1), xword(100), {{1, attr(3, FLIPY)}}}},
                   {{.tile = 1, .colour = 3, .x = 100, .y = 50, .flipy = true, .rows = kZy127First}}});
  // Widths add up along the chain: 8 columns at x 40 put sprite 2 at 48, and its 16 put sprite 3
  // at 64. The x, y, height and vertical shrink in the chained sprites' own registers hold other
  // values and must be ignored.
  cases.push_back({"chain_takes_its_own_x_shrink",
                   {{1, shrink(7, 255), yword(50, 1), xword(40), {{1, attr(3)}}},
                    {2, shrink(15, 0x10), yword(120, 5, true), xword(200), {{3, attr(4)}}},
                    {3, shrink(3, 0), yword(0, 0, true), 0, {{4, attr(5, FLIPX)}}}},
                   {{.tile = 1, .colour = 3, .x = 40, .y = 50, .columns = neo_marked("1010101010101010")},
                    {.tile = 3, .colour = 4, .x = 48, .y = 50},
                    {.tile = 4, .colour = 5, .x = 64, .y = 50, .flipx = true, .columns = neo_marked("0010100010001000")}}});
  cases.push_back({"chain_takes_the_vertical_shrink_of_its_head",
                   {{1, shrink(15, 127), yword(50, 1), xword(40), {{1, attr(3)}}},
                    {2, shrink(15, 255), yword(120, 1, true), 0, {{3, attr(4)}}}},
                   {{.tile = 1, .colour = 3, .x = 40, .y = 50, .rows = kZy127First},
                    {.tile = 3, .colour = 4, .x = 56, .y = 50, .rows = kZy127First}}});
  // Sprite 2 has height 1 of its own, but a chained sprite goes by its head's. Sprite 3 isn't
  // chained, so it starts afresh and draws.
  cases.push_back({"height_0_hides_its_chain",
                   {{1, full, yword(50, 0), xword(100), {{1, attr(3)}}},
                    {2, full, yword(50, 1, true), 0, {{3, attr(4)}}},
                    {3, full, yword(80, 1), xword(200), {{4, attr(5)}}}},
                   {{.tile = 4, .colour = 5, .x = 200, .y = 80}}});
  // A head past x 319 is not drawn but sets the x step; its chain wraps at 0x1f0.
  cases.push_back({"chain_wraps_its_x",
                   {{1, full, yword(50, 1), xword(480), {{1, attr(3)}}},
                    {2, full, yword(0, 0, true), 0, {{3, attr(4)}}},
                    {3, full, yword(0, 0, true), 0, {{4, attr(5)}}}},
                   {{.tile = 4, .colour = 5, .x = 0, .y = 50}}});

  // Full mode 0: a tile at 273 or below goes up by 512 lines.
  cases.push_back({"full_mode_0_wrap",
                   {{1, full, yword(272, 20), xword(100), column(20)}},
                   column_places(100, 20, [](int t) { return t == 0 ? 272 : 272 + 16 * t - 512; })});
  // Full mode 1 at full height: the strip runs round 512 lines, up at 248.
  cases.push_back({"full_mode_1_wrap",
                   {{1, full, yword(200, 0x20), xword(100), column(32)}},
                   column_places(100, 32, [](int t) { return t < 3 ? 200 + 16 * t : 200 + 16 * t - 512; })});
  // Full mode 2: the head's y first goes below 0 and back by 512.
  cases.push_back({"full_mode_2_wrap",
                   {{1, full, yword(412, 0x21), xword(100), column(32)}},
                   column_places(100, 32, [](int t) { return -100 + 16 * t - (t >= 22 ? 512 : 0); })});
  {
    // Full mode 1 shrunk: tile 16 goes up by 2 x zy + 2 = 256 lines.
    SpriteCase c{"full_mode_1_shrunk_wrap", {{1, shrink(15, 127), yword(15, 0x20), xword(100), column(32)}}, {}, kWhole};
    int y = 15;
    for (int t = 0; t < 32; t++) {
      if (t == 16) y -= 256;
      c.expect.push_back({.tile = column_tile(t), .colour = 6 + t % 3, .x = 100, .y = y,
                          .rows = t == 0 ? kZy127First : kZy127Later});
      y += t == 0 ? 9 : 8;
    }
    cases.push_back(c);
  }
  // A band of 8 lines below the top keeps the head's y as the register
  // gives it: 300, so tile 17 of shrink 127 lands on line 181.
  cases.push_back({"band_keeps_the_raw_y",
                   {{1, shrink(15, 127), yword(300, 0x20), xword(100), column(32)}},
                   {{.tile = column_tile(17), .colour = 6 + 17 % 3, .x = 100, .y = 181, .rows = kZy127Later}},
                   {8, 311, 181, 188}});
  // A band at the visible area's top takes it as 300 - 512: nothing shows.
  cases.push_back({"top_band_moves_the_raw_y",
                   {{1, shrink(15, 127), yword(300, 0x20), xword(100), column(32)}},
                   {},
                   {8, 311, 16, 20}});

  // A shrunk tile cut by the clip's top shows the lines of the whole draw
  // there, so that bands together give one full draw.
  cases.push_back({"shrunk_tile_cut_at_the_top",
                   {{1, shrink(15, 127), yword(50, 2), xword(100), {{1, attr(3)}, {3, attr(4)}}},
                    {2, shrink(15, 127), yword(50, 1), xword(140), {{4, attr(5, FLIPY)}}}},
                   {{.tile = 1, .colour = 3, .x = 100, .y = 50, .rows = kZy127First},
                    {.tile = 3, .colour = 4, .x = 100, .y = 59, .rows = kZy127Later},
                    {.tile = 4, .colour = 5, .x = 140, .y = 50, .flipy = true, .rows = kZy127First}},
                   {8, 311, 53, 62}});
  // Frame 5 counts as 1 within four. The tile stays in its own group of four codes: 8 shows 9, and
  // 6 shows 7.
  cases.push_back({"animation_over_4",
                   {{1, full, yword(50, 2), xword(100), {{8, attr(3, ANIM4)}, {6, attr(4, ANIM4)}}}},
                   {{.tile = 9, .colour = 3, .x = 100, .y = 50}, {.tile = 7, .colour = 4, .x = 100, .y = 66}},
                   kVisible,
                   5});
  // The same within groups of eight: 8 goes on to 13, and 12 comes round to 9 rather than leaving
  // the group 8 to 15.
  cases.push_back({"animation_over_8",
                   {{1, full, yword(50, 2), xword(100), {{8, attr(3, ANIM8)}, {12, attr(4, ANIM8)}}}},
                   {{.tile = 13, .colour = 3, .x = 100, .y = 50}, {.tile = 9, .colour = 4, .x = 100, .y = 66}},
                   kVisible,
                   5});
  // Frame 13 tells the two apart: over 8 it counts as 5 and gives tile 13, while over 4 it would
  // count as 1 and give 9.
  cases.push_back({"animation_over_8_wins",
                   {{1, full, yword(50, 1), xword(100), {{8, attr(3, ANIM4 | ANIM8)}}}},
                   {{.tile = 13, .colour = 3, .x = 100, .y = 50}},
                   kVisible,
                   13});
  // Codes are taken modulo the 16 tiles of the ROM: 17 shows 1, and 0xffff shows 15.
  cases.push_back({"code_past_the_rom_wraps",
                   {{1, full, yword(50, 2), xword(100), {{17, attr(3)}, {0xffff, attr(4)}}}},
                   {{.tile = 1, .colour = 3, .x = 100, .y = 50}, {.tile = 15, .colour = 4, .x = 100, .y = 66}}});
  cases.push_back({"tile_bank_bits_ignored_on_a_small_rom",
                   {one(100, 50, attr(3, 0x70))},
                   {{.tile = 1, .colour = 3, .x = 100, .y = 50}}});
  cases.push_back({"pen_0_tile_draws_nothing", {{1, full, yword(50, 1), xword(100), {{0, attr(3)}}}}, {}});
  // Decoding a tile twice would scramble it.
  cases.push_back({"tile_decoded_once",
                   {{1, full, yword(50, 2), xword(100), {{1, attr(3)}, {1, attr(4)}}}},
                   {{.tile = 1, .colour = 3, .x = 100, .y = 50}, {.tile = 1, .colour = 4, .x = 100, .y = 66}},
                   kVisible,
                   0,
                   2});
  return cases;
}

class NeoSpriteWalkTable : public ::testing::TestWithParam<SpriteCase> {};

TEST_P(NeoSpriteWalkTable, DrawsThePicture) {
  const SpriteCase& c = GetParam();
  const auto tiles = known_tiles(16);
  NeoVideoRig rig({}, neo_sprite_region(neo_encode_c_rom(tiles)));
  ASSERT_TRUE(rig.ok());
  rig.fill(kBackground);
  for (const Sprite& s : c.sprites) write_sprite(rig, s);
  neo_anim_frame = c.anim_frame;
  for (int i = 0; i < c.draws; i++) neo_draw_sprites(rig.bitmap(), c.clip);
  neo_anim_frame = 0;
  EXPECT_EQ(picture_mismatch(rig.bitmap(), expected_picture(tiles, c.expect, c.clip)), "");
}

INSTANTIATE_TEST_SUITE_P(Table, NeoSpriteWalkTable, ::testing::ValuesIn(sprite_cases()),
                         [](const auto& info) { return info.param.name; });

class NeoShrinkRow : public ::testing::TestWithParam<std::tuple<int, bool>> {};

// Each row draws the pixels it marks, and the next chained sprite starts
// right after them.
TEST_P(NeoShrinkRow, DrawsExactlyTheMarkedPixels) {
  const auto [z, flip] = GetParam();
  const auto tiles = known_tiles(4);
  NeoVideoRig rig({}, neo_sprite_region(neo_encode_c_rom(tiles)));
  ASSERT_TRUE(rig.ok());
  rig.fill(kBackground);
  write_sprite(rig, {1, shrink(z, 255), yword(50, 1), xword(100), {{1, attr(3, flip ? FLIPX : 0)}}});
  // The chained sprite is there to show the step: the first one is z + 1 pixels wide, so at z = 4
  // this one starts at x 105. Its own vertical shrink 0 is ignored in favour of the head's 255.
  write_sprite(rig, {2, shrink(15, 0), yword(0, 0, true), 0, {{3, attr(4)}}});
  neo_draw_sprites(rig.bitmap(), kVisible);
  const std::vector<int> columns = neo_marked(neo_shrink_rows[z]);
  ASSERT_EQ(columns.size(), size_t(z + 1));
  EXPECT_EQ(picture_mismatch(rig.bitmap(),
                             expected_picture(tiles,
                                              {{.tile = 1, .colour = 3, .x = 100, .y = 50, .flipx = flip,
                                                .columns = columns},
                                               {.tile = 3, .colour = 4, .x = 100 + z + 1, .y = 50}},
                                              kVisible)),
            "");
}

INSTANTIATE_TEST_SUITE_P(Rows, NeoShrinkRow, ::testing::Combine(::testing::Range(0, 16), ::testing::Bool()));

TEST(NeoSpriteWalk, HeightZeroKeepsTheXStep) {
  NeoVideoRig rig({}, neo_sprite_region(neo_encode_c_rom(known_tiles(4))));
  ASSERT_TRUE(rig.ok());
  write_sprite(rig, {0, shrink(3, 255), yword(50, 1), xword(40), {{1, attr(3)}}});
  write_sprite(rig, {1, shrink(9, 255), yword(50, 0), xword(100), {{1, attr(3)}}});
  write_sprite(rig, {2, shrink(15, 255), yword(50, 1, true), 0, {{1, attr(3)}}});
  NeoSpriteWalk walk;
  // The walk carries x, height and step from one sprite to the next, so the test runs it a sprite
  // at a time, in list order, and looks at it in between.
  neo_sprite_walk_step(walk, 0, rig.bitmap(), kVisible);
  EXPECT_EQ(walk.x_step, 4);
  neo_sprite_walk_step(walk, 1, rig.bitmap(), kVisible);
  EXPECT_EQ(walk.sx, 100);
  EXPECT_EQ(walk.height, 0);
  // Sprite 1 has shrink 9, which would make a step of 10, but with height 0 the walk doesn't take
  // it; the 4 of sprite 0 stays.
  EXPECT_EQ(walk.x_step, 4);
  neo_sprite_walk_step(walk, 2, rig.bitmap(), kVisible);
  // Hidden by its head, sprite 2 still moves x on: 100 + 4 = 104. Its shrink 15 isn't taken as a
  // step either.
  EXPECT_EQ(walk.sx, 104);
  EXPECT_EQ(walk.x_step, 4);
}

// Tiles are decoded when first drawn, not before; a tile of pen 0 only is
// marked decoded all the same.
TEST(NeoSpriteTiles, DecodedOnFirstUse) {
  NeoVideoRig rig({}, neo_sprite_region(neo_encode_c_rom(known_tiles(4))));
  ASSERT_TRUE(rig.ok());
  const uint32_t* usage = Machine->gfx[NEO_SPRITE_GFX]->pen_usage;
  write_sprite(rig, {1, shrink(15, 255), yword(50, 2), xword(100), {{0, attr(3)}, {3, attr(3)}}});
  neo_draw_sprites(rig.bitmap(), kVisible);
  // pen_usage has a bit for each pen a tile uses, and 0 stands for a tile not yet decoded. The
  // blank tile therefore needs bit 0, for its pen 0, to count as decoded.
  EXPECT_EQ(usage[0], 1u);
  EXPECT_EQ(usage[1], 0u);
  EXPECT_EQ(usage[2], 0u);
  EXPECT_EQ(usage[3] & 1u, 0u);
  EXPECT_NE(usage[3], 0u);
}

struct BankCase {
  const char* name;
  uint32_t tiles;
  int bits;        // attribute bits 4-6
  uint32_t shown;  // the tile drawn for tile word 1
};
void PrintTo(const BankCase& c, std::ostream* o) { *o << c.name; }

class NeoTileBank : public ::testing::TestWithParam<BankCase> {};

// The bank bits add to the tile word only where the ROM has that many tiles.
TEST_P(NeoTileBank, AddsOnlyWhereTheRomReaches) {
  const BankCase& c = GetParam();
  const auto tiles = known_tiles(8);
  // The marker tile lies at the one number that should be reached, in a region of zeros otherwise.
  // Any other number picks a tile without the marker's pixels, so a wrong bank sum can't match.
  const std::vector<uint8_t> marker = neo_sprite_region(neo_encode_c_rom({tiles[7]}));
  std::vector<uint8_t> region(size_t(c.tiles) * 128, 0);
  std::copy(marker.begin(), marker.end(), region.begin() + size_t(c.shown) * 128);
  NeoVideoRig rig({}, region);
  ASSERT_TRUE(rig.ok());
  rig.fill(kBackground);
  write_sprite(rig, {1, shrink(15, 255), yword(50, 1), xword(100), {{1, attr(3, c.bits)}}});
  neo_draw_sprites(rig.bitmap(), kVisible);
  EXPECT_EQ(picture_mismatch(rig.bitmap(), expected_picture(tiles, {{.tile = 7, .colour = 3, .x = 100, .y = 50}}, kVisible)),
            "");
}

// The three bits add 0x10000, 0x20000 and 0x40000. With 0x10002 tiles the first alone fits, so
// 0x70 gives 0x10001. With 0x40002 all three are added, 1 + 0x70000 = 0x70001, and the sum is then
// taken modulo the tile count: 0x70001 - 0x40002 = 0x2ffff.
INSTANTIATE_TEST_SUITE_P(Table, NeoTileBank,
                         ::testing::Values(BankCase{"none_below_0x10000", 0xfff0, 0x70, 1},
                                           BankCase{"first_only", 0x10002, 0x70, 0x10001},
                                           BankCase{"first_of_three", 0x40002, 0x10, 0x10001},
                                           BankCase{"second_of_three", 0x40002, 0x20, 0x20001},
                                           BankCase{"third_of_three", 0x40002, 0x40, 0x40001},
                                           BankCase{"all_three_wrap", 0x40002, 0x70, 0x2ffff}));

// A tile whose lines carry their number: pen (line >> 2) + 1 in column 0,
// (line & 3) + 1 in column 1.
NeoSpriteTile line_tile() {
  return neo_sprite_tile([](int x, int y) { return uint8_t(x == 0 ? (y >> 2) + 1 : x == 1 ? (y & 3) + 1 : 1); });
}

// Clipping the top of a shrunk tile starts it at line clip - y with the step
// table from its start: over every vertical shrink and clip line the lines
// shown stay in order inside the tile.
TEST(NeoSpriteClip, TopClippedShrunkTilesStayInsideTheTile) {
  const NeoSpriteTile tile = line_tile();
  NeoVideoRig rig({}, neo_sprite_region(neo_encode_c_rom({tile, tile})));
  ASSERT_TRUE(rig.ok());
  HostBitmap* bitmap = rig.bitmap();
  for (int flip = 0; flip < 2; flip++) {
    for (int zy = 0; zy <= 255; zy++) {
      std::vector<std::pair<uint16_t, uint16_t>> list;
      // Each tile gets its own colour, t + 1, from which the loop below reads back the tile a
      // pixel came from. 32 are given though the height is 2, since a shrunk sprite goes through
      // more tiles.
      for (int t = 0; t < 32; t++) list.push_back({1, attr(t + 1, flip ? FLIPY : 0)});
      write_sprite(rig, {0, shrink(15, zy), yword(40, 2), xword(100), list});
      for (int top = 40; top <= 80; top++) {
        // Clearing column 100 is enough: column 101 is read just where 100 was drawn, and the
        // tile's lines are written to both.
        for (int y = 0; y < 256; y++) static_cast<uint16_t*>(bitmap->line[y])[100] = kBackground;
        NeoSpriteWalk walk;
        neo_sprite_walk_step(walk, 0, bitmap, {8, 311, top, 239});
        int last_tile = -1, last_line = -1;
        for (int y = top; y < 256; y++) {
          const uint32_t p = bitmap_pixel(bitmap, 100, y);
          if (p == kBackground) continue;
          const int t = int(p / 16) - 1;
          const int line = int(((p & 15) - 1) << 2 | ((bitmap_pixel(bitmap, 101, y) & 15) - 1));
          ASSERT_GE(t, 0);
          ASSERT_LE(line, 15);
          if (t == last_tile) {
            ASSERT_TRUE(flip ? line < last_line : line > last_line)
                << "zy " << zy << " clip top " << top << " tile " << t << " line " << line << " after "
                << last_line;
          }
          last_tile = t;
          last_line = line;
        }
      }
    }
  }
}

struct DepthCase {
  int depth;
  uint32_t attributes;
};

class NeoSpriteDepth : public ::testing::TestWithParam<DepthCase> {};

// Pens go into the rows at the screen's depth: 16 bits on 15- and 16-bit
// screens, whole 32-bit pens on 32-bit ones.
TEST_P(NeoSpriteDepth, StoresPensAtTheBitmapDepth) {
  const auto tiles = known_tiles(4);
  NeoVideoRig rig({}, neo_sprite_region(neo_encode_c_rom(tiles)), GetParam().depth, GetParam().attributes);
  ASSERT_TRUE(rig.ok());
  // The word's red is full, 31 of 31, which becomes 255, and green and blue run against each
  // other, so the 16 pens differ. At 32 bits such a pen doesn't fit in 16, which the check on
  // Machine->pens confirms before the picture is compared.
  for (int p = 0; p < 16; p++) rig.palette_write(3 * 16 + p, uint16_t(0x4f00 | (p << 4) | (15 - p)));
  // At 32 bits the pattern fills all four bytes of a pixel, so a 16-bit store would leave half of
  // it showing.
  const uint32_t background = GetParam().depth == 32 ? 0x5a5a5a5a : 0x5a5a;
  rig.fill(background);
  write_sprite(rig, {1, shrink(15, 255), yword(50, 1), xword(100), {{1, attr(3)}}});
  write_sprite(rig, {2, shrink(7, 255), yword(80, 1), xword(319), {{2, attr(3, FLIPX)}}});
  neo_draw_sprites(rig.bitmap(), kVisible);
  if (GetParam().depth == 32) {
    EXPECT_EQ(Machine->pens[3 * 16 + 1] >> 16, 0xffu);  // a red that needs more than 16 bits
  }
  EXPECT_EQ(picture_mismatch(rig.bitmap(),
                             expected_picture(tiles,
                                              {{.tile = 1, .colour = 3, .x = 100, .y = 50},
                                               {.tile = 2, .colour = 3, .x = 319, .y = 80, .flipx = true,
                                                .columns = neo_marked(neo_shrink_rows[7])}},
                                              kVisible, background)),
            "");
}

INSTANTIATE_TEST_SUITE_P(Depths, NeoSpriteDepth,
                         ::testing::Values(DepthCase{16, 0}, DepthCase{15, VIDEO_RGB_DIRECT},
                                           DepthCase{32, VIDEO_RGB_DIRECT}),
                         [](const auto& info) { return "depth_" + std::to_string(info.param.depth); });

// ---- bounds

// Every tile-number bit set on a ROM of one tile, over a video RAM of noise
// and clips of every kind: all of it lands on tile 0 and inside the bitmap.
TEST(NeoSpriteBounds, OneTileRomAndNoise) {
  const auto tiles = known_tiles(2);
  NeoVideoRig rig({}, neo_sprite_region(neo_encode_c_rom({tiles[1]})));
  ASSERT_TRUE(rig.ok());
  std::mt19937 random(7);
  for (uint32_t i = 0; i < NEO_VRAM_WORDS; i++) neo_vram[i] = uint16_t(random());
  for (int n = 0; n < NEO_SPRITES; n++) {
    for (int t = 0; t < 32; t++) {
      neo_vram[64 * n + 2 * t] = 0xffff;
      // Keeps the noise in the colour and flip bits and sets the bank and animation bits, so bank
      // sum and animation are both at work on a ROM of one tile.
      neo_vram[64 * n + 2 * t + 1] |= 0x7c;
    }
  }
  neo_anim_frame = 7;
  for (const ClipRect& clip : {kVisible, kWhole, ClipRect{8, 311, 16, 16}, ClipRect{8, 311, 100, 108},
                               ClipRect{0, 319, -16, 271}})
    neo_draw_sprites(rig.bitmap(), clip);
  neo_anim_frame = 0;

  // One clean sprite over the noise shows tile 0.
  for (uint32_t i = NEO_VRAM_SHRINK; i < NEO_VRAM_XPOS + NEO_SPRITES; i++) neo_vram[i] = 0;
  rig.fill(kBackground);
  // Height 0 in the cleared registers hides the noise sprites, which leaves sprite 5. Its tile
  // 0xffff, bank bits and animation frame 7 come down to tile 0, as any number modulo 1 is 0.
  write_sprite(rig, {5, shrink(15, 255), yword(60, 1), xword(30), {{0xffff, attr(3, 0x7c)}}});
  neo_anim_frame = 7;
  neo_draw_sprites(rig.bitmap(), kVisible);
  neo_anim_frame = 0;
  EXPECT_EQ(picture_mismatch(rig.bitmap(), expected_picture({tiles[1]}, {{.tile = 0, .colour = 3, .x = 30, .y = 60}}, kVisible)),
            "");
}

// On a bitmap narrower than the screen a tile is cut at the end of its
// rows, margins included, and at its last margin row.
TEST(NeoSpriteBounds, NarrowBitmapCutsTheTile) {
  const auto tiles = known_tiles(2);
  NeoVideoRig rig({}, neo_sprite_region(neo_encode_c_rom(tiles)));
  ASSERT_TRUE(rig.ok());
  HostBitmap* narrow = osd_alloc_bitmap(24, 24, 16);
  ASSERT_NE(narrow, nullptr);
  const int row = bitmap_row_pixels(24);  // 24 + two margins
  for (int y = -BITMAP_MARGIN; y < 24 + BITMAP_MARGIN; y++)
    for (int x = -BITMAP_MARGIN; x < row - BITMAP_MARGIN; x++) static_cast<uint16_t*>(narrow->line[y])[x] = kBackground;
  const GfxSet* gfx = Machine->gfx[NEO_SPRITE_GFX];
  const ClipRect deep = {0, 23, -100, 300};
  // The limits here are the bitmap's own: the clip runs from line -100 to 300, far beyond both
  // ends. At x 30 and y 30 the tile starts past the 24 pixels, in the margin corner, and is cut at
  // the right and below.
  neo_draw_sprite_tile(narrow, gfx, 1, 3, 0, 0, 30, 30, 16, 16, deep);
  // The drawer is called without a walk step before it, so the test itself sets the line steps for
  // the 15-line tile.
  neo_shrink_line_steps = neo_full_line_steps;
  neo_draw_sprite_tile(narrow, gfx, 1, 4, 1, 0, 36, -30, 8, 15, deep);

  NeoPicture picture(-BITMAP_MARGIN, -BITMAP_MARGIN, row, 24 + 2 * BITMAP_MARGIN, kBackground);
  picture.place_sprite(tiles[1], pens_of(3), 30, 30, false, false);
  std::vector<int> lines = neo_all16();
  lines.pop_back();
  picture.place_sprite(tiles[1], pens_of(4), 36, -30, true, false, neo_marked(neo_shrink_rows[7]), lines);
  EXPECT_EQ(picture_mismatch(narrow, picture), "");
  osd_release_bitmap(narrow);
}

// ---- the picture

uint32_t rgb_of_word(uint16_t w) {
  // Widens 5 bits to 8 by repeating the top three at the bottom, so 31 becomes 255 and 0 stays 0.
  auto gun = [](int c) { return uint32_t((c << 3) | (c >> 2)); };
  // Four bits of each gun sit together and its lowest bit sits apart, in bits 12 to 14: 0x4f00 has
  // red 15 * 2 + 1 = 31. The conversion is written out here so that the test doesn't lean on the
  // driver code it checks.
  const int r = ((w >> 8) & 15) << 1 | ((w >> 14) & 1);
  const int g = ((w >> 4) & 15) << 1 | ((w >> 13) & 1);
  const int b = (w & 15) << 1 | ((w >> 12) & 1);
  return gun(r) << 16 | gun(g) << 8 | gun(b);
}

// S and C ROMs from the encoders, video RAM and palette written through the
// handlers: the walk draws, in list order, the sprites the composer places
// in their palette colours.
TEST(NeoSpritePicture, MatchesTheComposer) {
  const auto tiles = known_tiles(8);
  std::vector<NeoFixTile> fix;
  for (int n = 0; n < 4; n++) fix.push_back(neo_fix_tile([n](int x, int y) { return uint8_t((x + y + n) % 16); }));
  NeoVideoRig rig(neo_encode_s_rom(fix), neo_sprite_region(neo_encode_c_rom(tiles)));
  ASSERT_TRUE(rig.ok());

  std::array<std::array<uint32_t, 16>, 8> colours{};
  for (int c = 1; c < 8; c++) {
    for (int p = 0; p < 16; p++) {
      // The mask keeps bit 15 clear, which rgb_of_word() does not read. Colour 1 starts with
      // 0x1111 and 0x2048.
      const uint16_t word = uint16_t((c * 0x1111 + p * 0x0f37) & 0x7fff);
      rig.palette_write(16 * c + p, word);
      colours[c][p] = rgb_of_word(word);
    }
  }
  rig.palette_write(4095, 0x0123);
  const uint32_t background = rgb_of_word(0x0123);
  rig.fill(Machine->pens[4095]);

  const uint16_t full = shrink(15, 255);
  write_sprite(rig, {10, full, yword(40, 2), xword(24), {{1, attr(1)}, {3, attr(2, FLIPX)}}});
  write_sprite(rig, {11, shrink(9, 127), yword(60, 1), xword(80), {{4, attr(3)}}});
  write_sprite(rig, {12, full, yword(100, 1), xword(150), {{5, attr(4, FLIPX)}}});
  write_sprite(rig, {13, shrink(11, 0), yword(0, 0, true), 0, {{6, attr(5, FLIPY)}}});
  write_sprite(rig, {14, full, yword(50, 1), xword(30), {{2, attr(6, FLIPX | FLIPY)}}});
  write_sprite(rig, {300, shrink(3, 255), yword(220, 2), xword(300), {{7, attr(7)}, {1, attr(1, FLIPY)}}});
  neo_draw_sprites(rig.bitmap(), kVisible);

  NeoPicture picture(-BITMAP_MARGIN, -BITMAP_MARGIN, bitmap_row_pixels(320), 256 + 2 * BITMAP_MARGIN, background);
  picture.set_clip(kVisible.min_y, kVisible.max_y);
  picture.place_sprite(tiles[1], colours[1], 24, 40, false, false);
  picture.place_sprite(tiles[3], colours[2], 24, 56, true, false);
  picture.place_sprite(tiles[4], colours[3], 80, 60, false, false, neo_marked(neo_shrink_rows[9]), kZy127First);
  picture.place_sprite(tiles[5], colours[4], 150, 100, true, false);
  picture.place_sprite(tiles[6], colours[5], 166, 100, false, true, neo_marked(neo_shrink_rows[11]), neo_all16());
  picture.place_sprite(tiles[2], colours[6], 30, 50, true, true);
  picture.place_sprite(tiles[7], colours[7], 300, 220, false, false, neo_marked(neo_shrink_rows[3]), neo_all16());
  picture.place_sprite(tiles[1], colours[1], 300, 236, false, true, neo_marked(neo_shrink_rows[3]), neo_all16());
  EXPECT_EQ(picture_mismatch(rig.bitmap(), picture,
                             [](uint32_t pen) {
                               // The bitmap holds pen numbers and the composer was given RGB
                               // colours, so each pen goes through the palette before the
                               // comparison. This checks palette and sprites together.
                               uint8_t r, g, b;
                               palette_read_color(int(pen), &r, &g, &b);
                               return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
                             }),
            "");
}

}  // namespace
