// Tile layers: layout in screen orientation, scroll setters, dirty marking
// and lazy rendering, flips, split masks, state loads, the rotate-zoom copy.
#include <algorithm>

#include "common.h"
#include "png.h"
#include "support/log_capture.h"
#include "support/png_tools.h"
#include "tile_fixture.h"

namespace {

using tiletest::Screen;
using tiletest::TileLayerTest;
using tiletest::TileStyle;

// Tests here call start first, then layer, which makes a tile set of matching size and the layer
// over it. They look straight into the layer's fields as well as at drawn pixels.
class TileLayerEdges : public TileLayerTest {
 protected:
  TileLayer* layer(int type = TILELAYER_TRANSPARENT, int tile = 16, int columns = 32, int rows = 32,
                   TileMemoryMapFn map = tilelayer_map_by_rows) {
    tiletest::make_tiles(tile, tile, columns * rows, TileStyle{});
    return tilelayer_create(tiletest::tile_desc_of, map, type, tile, tile, columns, rows);
  }
  // Entries equal to TILE_DIRTY await rendering. Once a tile is rendered its entry holds another
  // value.
  static int dirty_count(const TileLayer* l) {
    return int(std::count(l->dirty.begin(), l->dirty.end(), TILE_DIRTY));
  }
};

TEST_F(TileLayerEdges, ScrollXStoresTheLayerPosition) {
  start(Screen{});
  TileLayer* l = layer();
  tilelayer_set_scroll_x(l, 0, 16);
  // The stored value is where the layer starts on the screen, so scrolling by 16 moves it to -16.
  EXPECT_EQ(l->row_scroll[0], -16);
  Screen flipped;
  flipped.orientation = ORIENT_FLIPX;
  start(flipped);
  l = layer();
  tilelayer_set_scroll_x(l, 0, 16);
  // With the screen flipped, the 512 pixel layer is lined up with the right edge of 384 pixels:
  // -128 + 16 = -112.
  EXPECT_EQ(l->row_scroll[0], (384 - 512) + 16);
}

TEST_F(TileLayerEdges, SwappedScreenHoldsTheLayerTurned) {
  Screen s;
  s.orientation = ORIENT_SWAPXY;
  start(s);
  // Made by hand, as the helper makes square tiles, which would hide an exchange of width and
  // height.
  tiletest::make_tiles(8, 16, 64 * 32, TileStyle{});
  TileLayer* l = tilelayer_create(tiletest::tile_desc_of, tilelayer_map_by_rows, TILELAYER_OPAQUE, 8, 16, 64, 32);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->columns, 32);
  EXPECT_EQ(l->rows, 64);
  EXPECT_EQ(l->tile_width, 16);
  EXPECT_EQ(l->tile_height, 8);
  // Rows in game terms are columns of the turned layer, so the count lands in scroll_cols.
  tilelayer_set_scroll_rows(l, 32);
  EXPECT_EQ(l->scroll_cols, 32);
  EXPECT_EQ(l->scroll_rows, 1);
}

TEST_F(TileLayerEdges, SameFlipsAndMasksLeaveTilesClean) {
  start(Screen{});
  TileLayer* l = layer(TILELAYER_SPLIT);
  tilelayer_set_split_masks(l, 2, 0xf0, 0x0f);
  // Renders the whole layer, so any tile counted as dirty below comes from the call just before
  // the count.
  tilelayer_update_pixmap(l);
  EXPECT_EQ(dirty_count(l), 0);
  tilelayer_set_flip(l, 0);
  tilelayer_set_split_masks(l, 2, 0xf0, 0x0f);
  EXPECT_EQ(dirty_count(l), 0);
  // One changed bit in one group is enough to mark all the tiles, including those of other groups.
  tilelayer_set_split_masks(l, 2, 0xf0, 0x1f);
  EXPECT_EQ(dirty_count(l), l->tile_count);
  // Cleans the tiles again; otherwise the count after the flip would prove nothing.
  tilelayer_update_pixmap(l);
  tilelayer_set_flip(l, 2);
  EXPECT_EQ(dirty_count(l), l->tile_count);
}

TEST_F(TileLayerEdges, TilesOutsideTheShownAreaStayDirty) {
  start(Screen{});
  TileLayer* l = layer();  // 512 x 512 on a 384 x 224 screen
  // 384 / 16 by 224 / 16 tiles are shown, so 1024 - 336 = 688 stay dirty. Although category 0
  // alone is drawn, shown tiles of the other categories are rendered too.
  tilelayer_draw(Machine->scrbitmap, l, 0, 0);
  // 24 x 14 tiles are shown.
  EXPECT_EQ(dirty_count(l), 32 * 32 - 24 * 14);
  // Entries run along the rows, 32 to a row. This is the last shown tile, at column 23 of row 13;
  // entry 24 is the first one past the right edge.
  EXPECT_EQ(l->dirty[23 + 13 * 32] == TILE_DIRTY, false);
  EXPECT_EQ(l->dirty[24] == TILE_DIRTY, true);
  // Moves the layer one tile to the left, which brings column 24 into view.
  tilelayer_set_scroll_x(l, 0, 16);
  tilelayer_draw(Machine->scrbitmap, l, 0, 0);
  EXPECT_NE(l->dirty[24], TILE_DIRTY) << "shown now";
}

TEST_F(TileLayerEdges, StateLoadRendersEveryTileAgain) {
  start(Screen{});
  TileLayer* a = layer();
  TileLayer* b = layer(TILELAYER_OPAQUE, 8, 8, 8);
  tilelayer_update_pixmap(a);
  tilelayer_update_pixmap(b);
  // Runs the registered functions directly, without a state file. start cleared the registry, so
  // none remain from an earlier machine.
  for (const StateSaveFunc& f : state_save_registry().postload) f.func();
  EXPECT_EQ(dirty_count(a), a->tile_count);
  EXPECT_EQ(dirty_count(b), b->tile_count);
  // This layer is 64 x 64 pixels and lies wholly on the screen, so one draw renders all of it.
  tilelayer_draw(Machine->scrbitmap, b, 0, 0);
  EXPECT_EQ(dirty_count(b), 0);
}

TEST_F(TileLayerEdges, CocktailFlipReachesEveryLayer) {
  start(Screen{});
  TileLayer* a = layer();
  TileLayer* b = layer(TILELAYER_OPAQUE, 8, 8, 8);
  cocktail_flip_x(1);
  EXPECT_EQ(a->attributes, 1);
  EXPECT_EQ(b->attributes, 1);
  EXPECT_EQ(a->orientation, ORIENT_FLIPX);
  // Adds the vertical bit and keeps the horizontal one, giving 3. cocktail_flip_set below replaces
  // both at once.
  cocktail_flip_y(1);
  EXPECT_EQ(b->attributes, 3);
  cocktail_flip_set(0);
  EXPECT_EQ(a->attributes, 0);
  EXPECT_EQ(b->orientation, 0);
}

// Gives even offsets only, leaving a hole after each tile. A layer of 4 x 4 tiles uses 0, 2 and so
// on up to 30.
int sparse_map(int column, int row, int columns, int) { return 2 * (column + row * columns); }

TEST_F(TileLayerEdges, MarkingOffsetsWithoutATileChangesNothing) {
  start(Screen{});
  TileLayer* l = layer(TILELAYER_OPAQUE, 8, 4, 4, sparse_map);
  ASSERT_NE(l, nullptr);
  // The highest offset plus one: 2 * 15 + 1.
  EXPECT_EQ(l->memory_size, 31u);
  tilelayer_update_pixmap(l);
  // Two holes between tiles, two offsets just past the end, one far beyond it and a negative one.
  // All must be ignored without touching a neighbour.
  for (int offset : {1, 7, 31, 32, 1 << 30, -1}) tilelayer_mark_tile_dirty(l, offset);
  EXPECT_EQ(dirty_count(l), 0);
  tilelayer_mark_tile_dirty(l, 6);  // column 3 of row 0
  EXPECT_EQ(l->dirty[3], TILE_DIRTY);
  EXPECT_EQ(dirty_count(l), 1);
}

TEST_F(TileLayerEdges, PackedTileWithTransparentSecondPixelsIsMixed) {
  start(Screen{});
  TileStyle style;
  style.packed = true;
  style.flips = false;
  // One tile without flips, so that its first pixel stays at the left. The packed low nibble comes
  // first, which puts pen 1 at even x and pen 0 at odd x.
  tiletest::make_tiles(8, 8, 1, style);
  // Low nibbles pen 1, high nibbles the transparent pen 0.
  std::fill(tiletest::tiles.data.begin(), tiletest::tiles.data.end(), uint8_t(0x01));
  TileLayer* l = tilelayer_create(tiletest::tile_desc_of, tilelayer_map_by_rows, TILELAYER_TRANSPARENT, 8, 8, 1, 1);
  tilelayer_set_transparent_pen(l, 0);
  HostBitmap* dest = bitmap(16);
  fill(dest, 0x7777);
  tile_desc = TileDesc{};
  // Category and palette come from the hash, so the test asks the callback for them instead of
  // assuming values.
  tiletest::tile_desc_of(0);
  const uint32_t category = tile_desc.category;
  tilelayer_draw(dest, l, int(category), 0);
  EXPECT_EQ(l->dirty[0], CATEGORY_FRONT);
  // Without a colour table the pixel is a palette index: the start of the tile's group of 16 plus
  // the pen.
  const uint32_t pen1 = uint32_t(tile_desc.palette - Machine->remapped_colortable) + 1;
  for (int x = 0; x < 8; x++) EXPECT_EQ(get(dest, x, 3), x % 2 ? 0x7777u : pen1) << x;
}

TEST_F(TileLayerEdges, RowsAndColumnsTogetherDrawNothing) {
  start(Screen{});
  TileLayer* l = layer(TILELAYER_OPAQUE);
  // Each count alone is allowed; the two together are the case under test. The priority 1 draws
  // below must leave the bitmap at its fill value.
  tilelayer_set_scroll_rows(l, 4);
  tilelayer_set_scroll_cols(l, 4);
  HostBitmap* dest = bitmap(16);
  fill(dest, 0x7777);
  fill(priority_plane, 0);
  for (int c = 0; c < 3; c++) tilelayer_draw(dest, l, c, 1);
  EXPECT_EQ(difference(dest, [&] {
              HostBitmap* b = bitmap(16);
              fill(b, 0x7777);
              return b;
            }()),
            "");
  tilelayer_set_enable(l, 0);
  // Back to one column, so that being disabled is the only reason left for drawing nothing.
  tilelayer_set_scroll_cols(l, 1);
  tilelayer_draw(dest, l, 0, 1);
  EXPECT_EQ(get(dest, 0, 0), 0x7777u) << "a disabled layer draws nothing";
}

TEST_F(TileLayerEdges, BadArgumentsAreRefused) {
  start(Screen{});
  EXPECT_EQ(tilelayer_create(tiletest::tile_desc_of, tilelayer_map_by_rows, 0, 33, 8, 4, 4), nullptr);
  // A refused layer must not stay behind in the list.
  EXPECT_EQ(tilelayer_list, nullptr);
  TileLayer* l = layer();
  vorn_test::LogCapture log;
  // A new layer has one scroll value on each axis, so index 0 is the only valid one.
  tilelayer_set_scroll_x(l, 1, 5);
  tilelayer_set_scroll_y(l, -1, 5);
  // Groups run from 0 to 3, making 4 the first bad one.
  tilelayer_set_split_masks(l, 4, 1, 1);
  EXPECT_TRUE(log.contains("tilelayer_set_scroll_x: 1 out of range (1)\n")) << log.text();
  EXPECT_TRUE(log.contains("tilelayer_set_scroll_y: -1 out of range (1)\n"));
  EXPECT_TRUE(log.contains("tilelayer_set_split_masks: group 4 out of range\n"));
  EXPECT_EQ(l->row_scroll[0], 0);
  // The count is held to the 512 pixel lines of the layer, and a negative count becomes 0.
  tilelayer_set_scroll_rows(l, 1 << 20);
  EXPECT_EQ(l->scroll_rows, 512);
  tilelayer_set_scroll_cols(l, -3);
  EXPECT_EQ(l->scroll_cols, 0);
  tilelayer_draw(Machine->scrbitmap, l, 0, 0);  // no column value to read
  EXPECT_EQ(tilelayer_set_code_table(l, 0x1234, 4), 0x1234);
  EXPECT_EQ(l->code_table.size(), 16u);
}

TEST_F(TileLayerEdges, ClipLimitsTheDraw) {
  start(Screen{});
  TileLayer* l = layer(TILELAYER_OPAQUE);
  // Both ends are inclusive: 10 columns by 2 rows, so 20 pixels may change.
  const ClipRect clip{10, 19, 5, 6};
  tilelayer_set_clip(l, &clip);
  HostBitmap* dest = bitmap(16);
  fill(dest, 0x7777);
  // The three categories together cover the opaque layer, so each pixel inside the clip is
  // written. The fill 0x7777 lies above the 256 pens and cannot be mistaken for one.
  for (int c = 0; c < 3; c++) tilelayer_draw(dest, l, c, 0);
  for (int y = 0; y < 10; y++)
    for (int x = 0; x < 30; x++) {
      const bool inside = x >= 10 && x <= 19 && y >= 5 && y <= 6;
      EXPECT_EQ(get(dest, x, y) != 0x7777u, inside) << x << "," << y;
    }
}

// Rotate-zoom: every destination pixel from its source position in game
// coordinates.
struct RozCase {
  const char* name;
  int orientation;
  bool wrap;
  // Fixed point with 16 fraction bits: 0x10000 is one source pixel and 0xc000 three quarters of
  // one. A step right in the destination adds xx and xy to the source position, a step down adds
  // yx and yy.
  int32_t start_x, start_y, xx, xy, yx, yy;
};
void PrintTo(const RozCase& c, std::ostream* o) { *o << c.name; }

class TileRoz : public TileLayerTest, public ::testing::WithParamInterface<RozCase> {};

// Draws each category with tilelayer_draw_roz, and works out the wanted picture pixel by pixel
// from the source position and the reference layer.
TEST_P(TileRoz, EqualsTheSourcePositions) {
  const RozCase& c = GetParam();
  Screen s;
  s.orientation = c.orientation;
  start(s);
  // 16 tiles of 16 pixels make a layer of 256 x 256, the size behind the bounds and the mask 255
  // below.
  tiletest::make_tiles(16, 16, 16 * 16, TileStyle{});
  TileLayer* l = tilelayer_create(tiletest::tile_desc_of, tilelayer_map_by_rows, TILELAYER_TRANSPARENT, 16, 16, 16, 16);
  tilelayer_set_transparent_pen(l, 3);
  vorn_test::ReferenceLayer ref;
  ref.desc = tiletest::tile_desc_of;
  ref.map = tilelayer_map_by_rows;
  ref.type = TILELAYER_TRANSPARENT;
  ref.tile_width = ref.tile_height = 16;
  ref.columns = ref.rows = 16;
  ref.transparent_pen = 3;
  HostBitmap* got = bitmap(16);
  HostBitmap* want = bitmap(16);
  fill(got, 0x7777);
  fill(want, 0x7777);
  fill(priority_plane, 0);
  HostBitmap* want_priority = bitmap(8);
  for (int category = 0; category < 3; category++) {
    tilelayer_draw_roz(got, l, c.start_x, c.start_y, c.xx, c.xy, c.yx, c.yy, c.wrap, category, 4);
    for (int y = 0; y < 224; y++)
      for (int x = 0; x < 384; x++) {
        // 64 bits keep the sums from overflowing. The shift rounds down, so a start of -0x8000
        // gives -1, which is outside the layer, where a division would give 0.
        int64_t u = (int64_t(c.start_x) + int64_t(x) * c.xx + int64_t(y) * c.yx) >> 16;
        int64_t v = (int64_t(c.start_y) + int64_t(x) * c.xy + int64_t(y) * c.yy) >> 16;
        if (c.wrap) {
          // The mask works for negative positions too: -1 becomes 255.
          u &= 255, v &= 255;
        } else if (u < 0 || u >= 256 || v < 0 || v >= 256) {
          continue;
        }
        const vorn_test::ReferencePixel p = vorn_test::reference_layer_pixel(ref, int(u), int(v));
        // Skips pixels of other categories and those not in front, such as transparent ones,
        // leaving the fill value.
        if ((p.category & 0x1f) != (category | CATEGORY_FRONT)) continue;
        // The loops run in game coordinates, but bitmaps are addressed physically.
        const OrientPoint at = orient_point(c.orientation, x, y, physical_w_, physical_h_);
        set(want, at.x, at.y, p.value);
        set(want_priority, at.x, at.y, 4);
      }
  }
  EXPECT_EQ(difference(got, want), "");
  EXPECT_EQ(difference(priority_plane, want_priority), "");
}

// The two rotated cases share their numbers and differ in wrap alone, which separates wrapping
// from clipping. The steps 0xe000 and 0x3000 are 0.875 and 0.1875 of a pixel.
INSTANTIATE_TEST_SUITE_P(
    Cases, TileRoz,
    ::testing::Values(RozCase{"Unrotated", 0, false, -0x50000, 0x8000, 0x10000, 0, 0, 0x10000},
                      RozCase{"Zoomed", 0, false, 0x123456, -0x20000, 0xc000, 0, 0, 0x14000},
                      RozCase{"RotatedWrapped", 0, true, 0x40000, 0x90000, 0xe000, 0x3000, -0x3000, 0xe000},
                      RozCase{"RotatedClipped", 0, false, 0x40000, 0x90000, 0xe000, 0x3000, -0x3000, 0xe000},
                      RozCase{"FlippedWrapped", ORIENT_FLIPX | ORIENT_FLIPY, true, 0x18000, 0x7000, 0x11000, 0x800,
                              -0x900, 0xf000},
                      RozCase{"SwappedFlipped", ORIENT_SWAPXY | ORIENT_FLIPX, false, 0x20000, -0x8000, 0x9000, 0x1000,
                              0x1800, 0xa000}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike tilelayer_draw, which still writes priorities when the destination is null, this call
// must leave the priority plane alone.
TEST_F(TileLayerTest, RozWithoutADestinationDoesNothing) {
  start(Screen{});
  tiletest::make_tiles(16, 16, 4, TileStyle{});
  TileLayer* l = tilelayer_create(tiletest::tile_desc_of, tilelayer_map_by_rows, 0, 16, 16, 2, 2);
  fill(priority_plane, 0);
  tilelayer_draw_roz(nullptr, l, 0, 0, 0x10000, 0, 0, 0x10000, 1, 0, 1);
  for (int x = 0; x < 40; x++) EXPECT_EQ(get(priority_plane, x, 0), 0u);
}

}  // namespace

// ---- a picture made by ImageMagick, shifted by PIL

namespace external {

// Global for the callback's sake. Tiles are rendered when first drawn, so the data must stay in
// place until the last draw.
std::vector<uint8_t> picture_tiles;  // 32 x 32 tiles of 16 x 16 palette indices

void picture_tile(int offset) {
  tile_desc.pen_data = &picture_tiles[size_t(offset) * 256];
  // Starting at entry 0 makes each drawn pixel equal to the picture's own palette index.
  tile_desc.palette = Machine->remapped_colortable;
  tile_desc.flags = 0;
  tile_desc.category = 0;
}

}  // namespace external

// Cuts a generated picture into tiles, draws it scrolled, and compares the colours with the same
// shift made by a separate program. It is skipped where those tools are not installed.
TEST_F(TileLayerTest, ScrolledPictureEqualsPilsWrapAroundOffset) {
  if (!pngtest::have_tool("/usr/bin/convert") ||
      pngtest::run_command("/usr/bin/python3 -c 'import PIL.ImageChops'").status != 0)
    GTEST_SKIP() << "needs ImageMagick and PIL";
  pngtest::TempDir dir;
  const std::string picture = dir.file("pattern.png");
  // At most 200 colours, so the indices fit the 256 pens of the machine.
  const auto made = pngtest::run_command(
      "/usr/bin/convert -size 512x512 xc: -sparse-color Barycentric "
      "'0,0 red 511,0 blue 0,511 yellow 511,511 green' -swirl 300 -colors 200 -type Palette PNG8:'" +
          picture + "'",
      true);
  ASSERT_EQ(made.status, 0) << made.output;
  const auto bytes = pngtest::read_file(picture);
  PngMemoryStream in(bytes.data(), bytes.size());
  PngImage png;
  ASSERT_EQ(png_image_load(in, &png), 1);
  // Gives one byte per pixel, which the indexing below relies on.
  ASSERT_EQ(png_pixels_unpack8(&png), 1);
  ASSERT_EQ(png.width, 512u);
  ASSERT_EQ(png.color_type, 3);
  // Tile by tile order: pixel (20, 35) belongs to tile 2 * 32 + 1 = 65, at its column 4 and row 3,
  // so it goes to 65 * 256 + 3 * 16 + 4 = 16692.
  external::picture_tiles.assign(size_t(512) * 512, 0);
  for (int y = 0; y < 512; y++)
    for (int x = 0; x < 512; x++)
      external::picture_tiles[size_t((y / 16) * 32 + x / 16) * 256 + (y % 16) * 16 + x % 16] =
          png.image[size_t(y) * 512 + x];

  start(Screen{});
  TileLayer* l =
      tilelayer_create(external::picture_tile, tilelayer_map_by_rows, TILELAYER_OPAQUE, 16, 16, 32, 32);
  // One pair has a negative vertical scroll, the other goes more than once round the 512 pixel
  // layer: -1000 is the same position as 24.
  for (const auto& [sx, sy] : {std::pair{100, -77}, std::pair{-1000, 300}}) {
    tilelayer_set_scroll_x(l, 0, sx);
    tilelayer_set_scroll_y(l, 0, sy);
    tilelayer_draw(Machine->scrbitmap, l, 0, 0);
    const std::string out = dir.file("shifted.rgb");
    const auto shifted = pngtest::run_command("/usr/bin/python3 '" + std::string(VORN_TEST_SRCDIR) +
                                                  "/video/pil_offset.py' '" + picture + "' " + std::to_string(sx) +
                                                  " " + std::to_string(sy) + " 384 224 '" + out + "'",
                                              true);
    ASSERT_EQ(shifted.status, 0) << shifted.output;
    const auto want = pngtest::read_file(out);
    // Three bytes for each pixel, red first, with no header.
    ASSERT_EQ(want.size(), size_t(384) * 224 * 3);
    for (int y = 0; y < 224; y++)
      for (int x = 0; x < 384; x++) {
        const uint32_t pen = get(Machine->scrbitmap, x, y);
        // Checked before the index is used to read the palette.
        ASSERT_LT(pen, png.num_palette);
        const uint8_t* rgb = &want[(size_t(y) * 384 + x) * 3];
        ASSERT_EQ(png.palette[pen * 3], rgb[0]) << sx << "," << sy << " at " << x << "," << y;
        ASSERT_EQ(png.palette[pen * 3 + 1], rgb[1]);
        ASSERT_EQ(png.palette[pen * 3 + 2], rgb[2]);
      }
  }
}

TEST_F(TileLayerTest, EightBitScreenEndsTheProgram) {
  start(Screen{});
  // Released by hand because stop frees just the bitmap that Machine points to at the end, which
  // is the 8-bit one set next.
  osd_release_bitmap(Machine->scrbitmap);
  Machine->scrbitmap = osd_alloc_bitmap(384, 224, 8);
  tiletest::make_tiles(8, 8, 4, TileStyle{});
  // The call runs in a child process, so its exit does not end the test program. It must return
  // status 1 and print nothing to the error stream.
  EXPECT_EXIT(tilelayer_create(tiletest::tile_desc_of, tilelayer_map_by_rows, 0, 8, 8, 2, 2),
              ::testing::ExitedWithCode(1), "^$");
}
