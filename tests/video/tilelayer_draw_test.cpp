// Tile layer drawing against the reference compositor: scroll cases, bands,
// orientations with layer flips, layer types and halves, screen depths.
#include <random>
#include <string>

#include "tile_fixture.h"

namespace {

using tiletest::Screen;
using tiletest::TileLayerTest;
using tiletest::TileStyle;

// One row of the parameter table. EqualsTheReference applies it to a real layer and to a
// ReferenceLayer, so a new field has to reach both sides. Tile sizes, columns and rows are in game
// orientation.
struct DrawCase {
  std::string name;
  Screen screen;
  int type = TILELAYER_TRANSPARENT;
  int tile_w = 16, tile_h = 16, columns = 32, rows = 32;
  TileStyle style;
  int attributes = 0;
  bool flip_after_scroll = false;  // the flips come after the scroll values
  // The number of values also sets the number of scroll bands on that axis. At most one axis may
  // have several, because a layer with both draws nothing.
  std::vector<int> scroll_x = {0};
  std::vector<int> scroll_y = {0};
  // Indices into scroll_y of the bands that are to be left undrawn.
  std::vector<int> skip_cols;
  int dx = 0, dy = 0;
  // One draw call for each entry, in this order. The low bits choose the category and the TILEDRAW
  // bits are added to it.
  std::vector<int> draws = {0, 1, 2};
  bool null_dest = false;
  int transparent_pen = 3;
};

// Lets a failing case be reported by name instead of as raw bytes.
void PrintTo(const DrawCase& c, std::ostream* o) { *o << c.name; }

// Values from -range to range - 1: a range of 300 gives -300 to 299. The generator's sequence is
// fixed by the C++ standard and no library distribution is used, so a seed gives the same case
// everywhere.
std::vector<int> random_values(int n, int range, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<int> v(static_cast<size_t>(n));
  for (int& x : v) x = int(rng() % uint32_t(2 * range)) - range;
  return v;
}

std::vector<DrawCase> draw_cases() {
  std::vector<DrawCase> cases;
  // Takes a copy, so the blocks below change a few fields and add the same variable again. Fields
  // that are not set again carry over to the next case.
  auto add = [&](DrawCase c) { cases.push_back(std::move(c)); };
  {
    DrawCase c;
    c.name = "SingleScrollStoresMinus16";
    c.scroll_x = {16};
    add(c);
    c.name = "SingleScrollStoresMinus512";
    // The full width of the layer, 32 columns of 16 pixels.
    c.scroll_x = {512};
    c.scroll_y = {-37};
    add(c);
  }
  {
    DrawCase c;
    c.name = "RowScroll1024Values";
    c.rows = 64;
    // One value for each pixel line, as 64 rows of 16 pixels are 1024 lines.
    c.scroll_x = random_values(1024, 700, 1);
    c.scroll_y = {100};
    add(c);
  }
  {
    DrawCase c;
    c.name = "ColumnScroll16ValuesOneSkipped";
    c.scroll_y = random_values(16, 300, 2);
    c.scroll_x = {40};
    c.skip_cols = {5};
    add(c);
  }
  for (int o = 0; o < 8; o++)
    for (int a = 0; a < 4; a++) {
      DrawCase c;
      c.name = "Orientation" + std::to_string(o) + "Flips" + std::to_string(a);
      c.screen.orientation = o;
      // Tiles that are not square make exchanged sides visible, while the layer stays 512 x 512.
      c.tile_w = 8;
      c.tile_h = 16;
      c.columns = 64;
      c.rows = 32;
      c.attributes = a;
      c.flip_after_scroll = (o + a) % 2 == 1;
      c.dx = 3;
      c.dy = -5;
      // Rotates through a single scroll, 8 row values and 8 column values. Orientation 2 with
      // flips 3 sums to 5: the flips come after the scroll, since 5 is odd, and 5 % 3 = 2 picks
      // column scroll with seed 11.
      switch ((o + a) % 3) {
        case 0: c.scroll_x = {77}, c.scroll_y = {-33}; break;
        case 1: c.scroll_x = random_values(8, 200, uint32_t(o * 4 + a)), c.scroll_y = {21}; break;
        default: c.scroll_x = {-9}, c.scroll_y = random_values(8, 200, uint32_t(o * 4 + a)); break;
      }
      add(c);
    }
  {
    DrawCase c;
    c.name = "SplitFourGroupsBothHalves";
    c.type = TILELAYER_SPLIT;
    c.scroll_x = {5};
    c.draws = {TILEDRAW_BACK | 0, 0, TILEDRAW_BACK | 1, 1, TILEDRAW_BACK | 2, 2};
    add(c);
    c.name = "SplitSwappedScreen";
    c.screen.orientation = ORIENT_SWAPXY | ORIENT_FLIPX;
    add(c);
  }
  {
    DrawCase c;
    c.name = "OpaqueFlagDrawsTransparentPixels";
    // Category 2 is not drawn, so its pixels must keep the background.
    c.draws = {TILEDRAW_OPAQUE | 0, 1};
    add(c);
    c.name = "OpaqueLayerIgnoresTheBackFlag";
    c.type = TILELAYER_OPAQUE;
    c.draws = {TILEDRAW_BACK | 0, TILEDRAW_BACK | 2};
    add(c);
  }
  {
    DrawCase c;
    c.name = "NoDestinationWritesPrioritiesOnly";
    c.null_dest = true;
    c.scroll_x = {123};
    add(c);
  }
  for (int depth : {15, 32}) {
    DrawCase c;
    c.name = "Depth" + std::to_string(depth);
    c.screen.depth = depth;
    c.scroll_y = {-200};
    add(c);
    c.name = "Depth" + std::to_string(depth) + "Alpha";
    c.draws = {TILEDRAW_ALPHA | 0, TILEDRAW_ALPHA | 1};
    add(c);
  }
  {
    DrawCase c;
    c.name = "Depth16AlphaIsACopy";
    // start builds the alpha tables for depths 15 and 32 but not for this one.
    c.draws = {TILEDRAW_ALPHA | 0, TILEDRAW_ALPHA | 2};
    add(c);
  }
  {
    DrawCase c;
    c.name = "ColourTablePens";
    c.screen.colour_table = true;
    c.type = TILELAYER_TRANSPARENT_COLOR;
    c.transparent_pen = 0;  // set below to a pen of the table
    add(c);
    c.name = "ColourIndex";
    c.screen.colour_table = false;
    // Entry 50, the same index that EqualsTheReference looks up in the colour table for the case
    // above.
    c.transparent_pen = 16 * 3 + 2;
    add(c);
  }
  {
    DrawCase c;
    c.name = "PackedWithRowSkip";
    c.style.packed = true;
    c.style.row_skip = 4;
    c.style.force_opaque_some = true;
    add(c);
    c.name = "TransposedOnASwappedScreen";
    // Drops the packing, row skip and forced opacity carried over from the previous case.
    c.style = TileStyle{};
    c.style.transposed = true;
    c.screen.orientation = ORIENT_SWAPXY | ORIENT_FLIPY;
    add(c);
    c.name = "Bitmask";
    c.style = TileStyle{};
    c.screen.orientation = 0;
    c.type = TILELAYER_BITMASK;
    add(c);
    c.name = "PenBits";
    c.type = TILELAYER_SPLIT_PENBIT;
    c.transparent_pen = 0x5;
    c.draws = {TILEDRAW_BACK | 0, 0, TILEDRAW_BACK | 1, 1};
    add(c);
    c.name = "TypeThreeIsSplit";
    // Still uses the pen value and the back and front draws of the case before.
    c.type = TILELAYER_SPLIT | TILELAYER_TRANSPARENT;
    add(c);
  }
  // Packed tiles of every kind whose category follows the pen, at the tile
  // widths the wide renderer takes and one it does not, with tile and layer
  // flips, on both wide depths; then transposed and colour-table tiles.
  for (int size : {8, 16, 32, 12})
    for (int type : {TILELAYER_SPLIT, TILELAYER_TRANSPARENT, TILELAYER_SPLIT_PENBIT, TILELAYER_OPAQUE})
      for (int depth : {16, 32}) {
        DrawCase c;
        c.name = "Packed" + std::to_string(size) + "Type" + std::to_string(type) + "Depth" + std::to_string(depth);
        c.screen.depth = depth;
        c.type = type;
        c.tile_w = c.tile_h = size;
        // Size 12 does not divide 512: 42 tiles make a layer of 504 pixels.
        c.columns = c.rows = 512 / size;
        c.style.packed = true;
        c.style.row_skip = size == 8 ? 8 : 0;
        c.style.force_opaque_some = true;
        c.attributes = (size / 4 + type) & 3;
        // Neither scroll is a multiple of the tile size, so tiles are cut at the screen edges.
        // Size 16 gives 53 and -19.
        c.scroll_x = {size * 3 + 5};
        c.scroll_y = {-size - 3};
        c.transparent_pen = type == TILELAYER_SPLIT_PENBIT ? 0x9 : 7;
        c.draws = {TILEDRAW_BACK | 0, 0, 1, TILEDRAW_BACK | 2};
        add(c);
      }
  {
    DrawCase c;
    c.name = "PackedTransposedSplit";
    c.type = TILELAYER_SPLIT;
    c.style.packed = true;
    c.style.transposed = true;
    c.screen.orientation = ORIENT_SWAPXY | ORIENT_FLIPX;
    c.draws = {TILEDRAW_BACK | 0, 0, 1};
    add(c);
    c.name = "PackedColourTablePens";
    // This case keeps the split type, so its transparent pen stays 3 and is not taken from the
    // table.
    c.style.transposed = false;
    c.screen.orientation = 0;
    c.screen.colour_table = true;
    add(c);
  }
  return cases;
}

class TileDraw : public TileLayerTest, public ::testing::WithParamInterface<DrawCase> {};

// Sets up the layer and the reference alike, runs the same draws through both, then compares
// pixels and priorities.
TEST_P(TileDraw, EqualsTheReference) {
  const DrawCase& c = GetParam();
  start(c.screen);
  tiletest::make_tiles(c.tile_w, c.tile_h, c.columns * c.rows, c.style);
  TileLayer* layer =
      tilelayer_create(tiletest::tile_desc_of, tilelayer_map_by_rows, c.type, c.tile_w, c.tile_h, c.columns, c.rows);
  ASSERT_NE(layer, nullptr);
  vorn_test::ReferenceLayer ref;
  ref.desc = tiletest::tile_desc_of;
  ref.map = tilelayer_map_by_rows;
  ref.type = c.type;
  ref.tile_width = c.tile_w;
  ref.tile_height = c.tile_h;
  ref.columns = c.columns;
  ref.rows = c.rows;
  int pen = c.transparent_pen;
  // This pen exists only once start has built the palette, so the case table cannot hold it.
  if (c.screen.colour_table && c.type == TILELAYER_TRANSPARENT_COLOR) pen = int(Machine->remapped_colortable[50]);
  tilelayer_set_transparent_pen(layer, pen);
  ref.transparent_pen = pen;
  // The masks slide towards each other, giving different overlaps: group 0 shares no bits, group 1
  // has 0x001e001e and 0x00780078, which share bits 3 and 4 of each half, and in group 2 both are
  // 0x003c003c.
  for (int g = 0; g < 4; g++) {
    const uint32_t front = 0x000f000fu << g, back = 0x00f000f0u >> g;
    tilelayer_set_split_masks(layer, g, front, back);
    ref.front_mask[g] = front;
    ref.back_mask[g] = back;
  }
  tilelayer_set_scroll_dx(layer, c.dx, c.dx);
  tilelayer_set_scroll_dy(layer, c.dy, c.dy);
  ref.dx = c.dx;
  ref.dy = c.dy;
  if (!c.flip_after_scroll) tilelayer_set_flip(layer, c.attributes);
  // The counts come before the values, because a setter refuses an index outside the current
  // count.
  tilelayer_set_scroll_rows(layer, int(c.scroll_x.size()));
  tilelayer_set_scroll_cols(layer, int(c.scroll_y.size()));
  for (size_t i = 0; i < c.scroll_x.size(); i++) tilelayer_set_scroll_x(layer, int(i), c.scroll_x[i]);
  for (size_t i = 0; i < c.scroll_y.size(); i++) tilelayer_set_scroll_y(layer, int(i), c.scroll_y[i]);
  // The layer is told to skip a band through a special scroll value, while the reference gets a
  // list. With dy 0 it is the int with just the top bit set. The subtraction is unsigned because a
  // signed one could overflow. It follows the ordinary values so that it replaces them.
  for (int band : c.skip_cols) tilelayer_set_scroll_y(layer, band, int(uint32_t(c.dy) - 0x80000000u));
  if (c.flip_after_scroll) tilelayer_set_flip(layer, c.attributes);
  ref.attributes = c.attributes;
  ref.scroll_x = c.scroll_x;
  ref.scroll_y = c.scroll_y;
  ref.skip_cols = c.skip_cols;

  const int depth = c.screen.depth;
  HostBitmap* got = c.null_dest ? nullptr : bitmap(depth);
  HostBitmap* want = c.null_dest ? nullptr : bitmap(depth);
  HostBitmap* want_priority = bitmap(8);
  if (got != nullptr) {
    fill(got, 0x1234);
    fill(want, 0x1234);
  }
  // Bit 0x40 lies outside the priorities used, as six draws at most reach 0x20.
  fill(priority_plane, 0x40);
  fill(want_priority, 0x40);
  int priority = 1;
  for (int flags : c.draws) {
    tilelayer_draw(got, layer, flags, priority);
    vorn_test::reference_draw(ref, want, want_priority, flags, priority);
    // Gives each draw its own bit, so the plane tells which draw reached a pixel.
    priority <<= 1;
  }
  if (got != nullptr) {
    EXPECT_EQ(difference(got, want), "");
  }
  EXPECT_EQ(difference(priority_plane, want_priority), "") << "priority plane";
}

// Google Test needs unique names made of letters, digits and underscores, so each case name must
// follow that.
INSTANTIATE_TEST_SUITE_P(Cases, TileDraw, ::testing::ValuesIn(draw_cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
