// The UI font and the drawing primitives, through the front-end call
// recorder: characters as code, colour and screen position, boxes as
// box_fill rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "machine.h"
#include "msdos/bitmap.h"
#include "support/draw_recorder.h"
#include "support/headless_host.h"
#include "ui/ui_draw.h"
#include "ui/uitext.h"
#include "video/gfx.h"
#include "video/pixel.h"

namespace {

using vorn_test::BoxFillCall;
using vorn_test::DrawRecorder;

// Both offsets are non-zero and differ, so a drawing call that leaves out the origin, or swaps the
// two, lands on the wrong pixel and fails.
constexpr int AREA_X = 16;  // where the UI area lies in the screen bitmap
constexpr int AREA_Y = 8;

// A running machine of its own with the UI area at (AREA_X, AREA_Y) and the
// real font.
class UiDrawTest : public testing::Test {
 protected:
  // machine() points the global Machine at runtime_, a member that dies with the fixture, so the
  // old pointer is kept here and must go back in TearDown().
  void SetUp() override { saved_ = Machine; }
  // A test that frees font_ itself must also set it to nullptr, or the font is freed a second time
  // here.
  void TearDown() override {
    if (font_ != nullptr) gfxset_free(font_);
    Machine = saved_;
  }

  // Fills the machine records and points Machine at them before the font is made, because the
  // font's cell size depends on the pixel aspect, the game's orientation and the area size. A
  // second call overwrites font_, so a test that loops over sizes frees the previous font first.
  void machine(int ui_w, int ui_h, uint32_t attributes = 0, uint32_t game_flags = 0) {
    desc_.video_attributes = attributes;
    desc_.screen_width = 384;
    desc_.screen_height = 224;
    game_.flags = game_flags;
    runtime_.drv = &desc_;
    runtime_.gamedrv = &game_;
    runtime_.color_depth = 16;
    runtime_.uixmin = AREA_X;
    runtime_.uiymin = AREA_Y;
    runtime_.uiwidth = ui_w;
    runtime_.uiheight = ui_h;
    Machine = &runtime_;
    // Making the font zeroes ui_colortable, so the colours below have to be set after this call.
    font_ = ui_font_create();
    ASSERT_NE(font_, nullptr);
    runtime_.uifont = font_;
    // As the host fills it: 0 and 3 black, 1 and 2 white.
    ui_colortable[0] = ui_colortable[3] = BLACK;
    // The font has two colour codes of two pens each: entries 0 and 1 are the paper and lit pens
    // of colour 0, entries 2 and 3 those of colour 1. Colour 1 is therefore black on white, the
    // inverse of colour 0.
    ui_colortable[1] = ui_colortable[2] = WHITE;
  }

  static constexpr uint32_t BLACK = 0x0000;
  static constexpr uint32_t WHITE = 0xffff;
  MachineDesc desc_{};
  GameRecord game_{};
  MachineRuntime runtime_{};
  GfxSet* font_ = nullptr;
  MachineRuntime* saved_ = nullptr;
};

// Characters drawn, by UI-area row and then column.
struct Glyph {
  // Relative to the left edge of the UI area, not of the screen.
  int x;
  unsigned code;
  uint32_t color;
};
// Turns recorded calls into rows keyed by their y in the area. Sorting by x makes a row read from
// left to right even when, say, a menu marker was drawn after the item it stands beside; the
// stable sort keeps drawing order for characters at the same x.
std::map<int, std::vector<Glyph>> glyph_rows(const DrawRecorder& rec) {
  std::map<int, std::vector<Glyph>> rows;
  for (const DrawgfxCall& d : rec.draws()) rows[d.y - AREA_Y].push_back({d.x - AREA_X, d.code, d.color});
  for (auto& [y, row] : rows) std::stable_sort(row.begin(), row.end(), [](auto& a, auto& b) { return a.x < b.x; });
  return rows;
}
// The text of a row; characters further apart than a cell show a '|'.
std::string row_text(const std::vector<Glyph>& row, int font_w) {
  std::string s;
  for (size_t i = 0; i < row.size(); i++) {
    // The gap test is an inequality, so characters closer than a cell get the mark too. With
    // 6-pixel cells, glyphs at 0, 6 and 18 read "ab|c".
    if (i > 0 && row[i].x != row[i - 1].x + font_w) s += '|';
    // Narrowing to char lets a code such as 0xe9 compare equal to the byte "\xe9" in an expected
    // string.
    s += static_cast<char>(row[i].code);
  }
  return s;
}
// A box as ui_draw_box makes it, in UI-area terms: four frame lines, inside.
std::vector<BoxFillCall> box_calls(int x, int y, int w, int h, uint32_t frame = 0xffff, uint32_t inside = 0) {
  // The order top, bottom, left, right, inside matters, since expect_boxes compares call by call.
  // For x 10, y 20, w 30, h 40 the bottom line lies at screen y 67, the right one at screen x 55,
  // and the inside is 28 x 38 from (27, 29).
  x += AREA_X;
  y += AREA_Y;
  return {{nullptr, x, y, w, 1, frame},         {nullptr, x, y + h - 1, w, 1, frame},
          {nullptr, x, y, 1, h, frame},         {nullptr, x + w - 1, y, 1, h, frame},
          {nullptr, x + 1, y + 1, w - 2, h - 2, inside}};
}
// Compares position, size and pen of the calls starting at index from. Further calls after the
// wanted ones are accepted, so a test that needs an exact number checks the size of the list
// itself.
void expect_boxes(const std::vector<BoxFillCall>& got, size_t from, const std::vector<BoxFillCall>& want) {
  // A fatal check, because the loop below would otherwise index past the end of a short list.
  ASSERT_GE(got.size(), from + want.size());
  for (size_t i = 0; i < want.size(); i++) {
    const BoxFillCall& g = got[from + i];
    const BoxFillCall& w = want[i];
    EXPECT_EQ((std::vector<int>{g.x, g.y, g.width, g.height}), (std::vector<int>{w.x, w.y, w.width, w.height}))
        << "call " << from + i;
    EXPECT_EQ(g.pen, w.pen) << "call " << from + i;
  }
}

// Drawing tests enter the UI orientation first, so that the recorder's
// box_fill stays in place while the calls nest inside.
class UiDrawRecorded : public UiDrawTest {
 protected:
  // Hides the base version. rec_ is null until this has run, so a test has to call it before
  // rows(), text_at() or x_at().
  void machine(int ui_w, int ui_h) {
    UiDrawTest::machine(ui_w, ui_h);
    ui_orientation_enter();
    entered_ = true;
    rec_ = std::make_unique<DrawRecorder>();
  }
  // Takes things down in the reverse order of machine(): the recorder first, then the UI
  // orientation while Machine still points at runtime_, and last the font and the pointer.
  // entered_ keeps the leave paired with an enter when a test stops before machine() is through.
  void TearDown() override {
    rec_.reset();
    if (entered_) ui_orientation_leave();
    UiDrawTest::TearDown();
  }
  std::map<int, std::vector<Glyph>> rows() const { return glyph_rows(*rec_); }
  // The rows are rebuilt from the recorder at each call, so the result reflects what has been
  // drawn since the last clear(). A row without characters gives "", which lets an expected empty
  // line be compared like the others.
  std::string text_at(int y) {
    auto r = rows();
    return r.count(y) != 0 ? row_text(r[y], runtime_.uifontwidth) : std::string();
  }
  // The leftmost character's x, or -1 when nothing was drawn in that row.
  int x_at(int y) {
    auto r = rows();
    return r.count(y) != 0 ? r[y].front().x : -1;
  }
  std::unique_ptr<DrawRecorder> rec_;
  bool entered_ = false;
};

// ---- the font

struct FontChoiceCase {
  const char* what;
  uint32_t attributes;
  uint32_t game_flags;
  int ui_w, ui_h;
  int font_w, font_h;
};
// The first three rows pin the limit: the large font needs both sides to be at least 420, so 419
// on either side keeps 6 x 8. Tall pixels double one direction only, whatever the area size: the
// width normally, the height when the game is rotated.
const FontChoiceCase font_choice_cases[] = {
    {"narrow and tall area", 0, 0, 419, 600, 6, 8},
    {"large area", 0, 0, 420, 420, 12, 16},
    {"wide and low area", 0, 0, 600, 419, 6, 8},
    {"small area", 0, 0, 320, 224, 6, 8},
    {"tall pixels", VIDEO_PIXEL_ASPECT_1_2, 0, 320, 224, 12, 8},
    {"tall pixels on a large area", VIDEO_PIXEL_ASPECT_1_2, 0, 640, 480, 12, 8},
    {"tall pixels of a rotated game", VIDEO_PIXEL_ASPECT_1_2, ORIENT_SWAPXY, 320, 224, 6, 16},
    {"wide pixels go by the area", VIDEO_PIXEL_ASPECT_2_1, 0, 640, 480, 12, 16},
};

TEST_F(UiDrawTest, FontFollowsPixelAspectAndAreaSize) {
  for (const FontChoiceCase& c : font_choice_cases) {
    SCOPED_TRACE(c.what);
    std::fill(std::begin(ui_colortable), std::end(ui_colortable), 7u);
    machine(c.ui_w, c.ui_h, c.attributes, c.game_flags);
    EXPECT_EQ(runtime_.uifontwidth, c.font_w);
    EXPECT_EQ(runtime_.uifontheight, c.font_h);
    EXPECT_EQ(font_->width, c.font_w);
    EXPECT_EQ(font_->height, c.font_h);
    EXPECT_EQ(font_->total_elements, 256u);
    EXPECT_EQ(font_->colortable, ui_colortable);
    EXPECT_EQ(font_->total_color_codes, 2u);
    // The next machine() call overwrites font_, so each round gives its font back here.
    gfxset_free(font_);
    font_ = nullptr;
  }
}

// Sets the machine up by hand, because machine() fills the colours after making the font and would
// hide the zeroing. The table starts at 7 so that the zeroes must have been written by
// ui_font_create.
TEST_F(UiDrawTest, FontMadeZeroesTheColourTable) {
  std::fill(std::begin(ui_colortable), std::end(ui_colortable), 7u);
  desc_.screen_width = 320;
  runtime_.drv = &desc_;
  runtime_.gamedrv = &game_;
  runtime_.color_depth = 16;
  Machine = &runtime_;
  font_ = ui_font_create();
  ASSERT_NE(font_, nullptr);
  for (uint32_t pen : ui_colortable) EXPECT_EQ(pen, 0u);
}

// A glyph is eight bytes, one for each row from the top; a single set bit makes it count as drawn.
bool glyph_drawn(int code) {
  for (int row = 0; row < 8; row++)
    if (ui_font_data[code * 8 + row] != 0) return true;
  return false;
}

TEST(UiFont, DrawnGlyphsAreTheLatinOnesAndTheControlMarks) {
  const std::set<int> marks = {0x10, 0x11, 0x18, 0x19, 0x1a, 0x1b};
  int drawn = 0;
  for (int code = 0; code < 256; code++) {
    const bool want = (code >= 0x21 && code <= 0x7e) || code >= 0xa1 || marks.count(code) != 0;
    EXPECT_EQ(glyph_drawn(code), want) << "glyph 0x" << std::hex << code;
    drawn += glyph_drawn(code) ? 1 : 0;
    // The leftmost pixel is bit 0x80 and a cell is six pixels wide, so the two lowest bits have to
    // stay clear.
    for (int row = 0; row < 8; row++)
      EXPECT_EQ(ui_font_data[code * 8 + row] & 0x03, 0) << "glyph 0x" << std::hex << code << " row " << row;
  }
  // 94 characters from 0x21 to 0x7e, 95 from 0xa1 to 0xff and the 6 marks.
  EXPECT_EQ(drawn, 195);
}

TEST(UiFont, PrintableAsciiGlyphsDifferFromEachOther) {
  std::map<std::string, int> seen;
  for (int code = 0x20; code <= 0x7e; code++) {
    // The length is given because a glyph's rows can be zero bytes, which would end a plain C
    // string early.
    const std::string bits(reinterpret_cast<const char*>(ui_font_data + code * 8), 8);
    // emplace leaves an existing entry alone, so on a clash the iterator names the earlier
    // character with the same picture.
    auto [it, fresh] = seen.emplace(bits, code);
    EXPECT_TRUE(fresh) << "'" << static_cast<char>(code) << "' looks like '" << static_cast<char>(it->second) << "'";
  }
}

// A glyph printed into a real 16-bit bitmap: each font pixel becomes a
// scale x scale square of the host's white or black.
TEST_F(UiDrawTest, GlyphsDrawnIntoABitmapShowTheirBits) {
  // 320 x 224 selects the 6 x 8 font and 640 x 480 the 12 x 16 one, both sides then being at least
  // 420.
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    machine(scale == 1 ? 320 : 640, scale == 1 ? 224 : 480);
    ASSERT_EQ(runtime_.uifontwidth, 6 * scale);
    HostBitmap* bitmap = osd_alloc_bitmap(AREA_X + 40, AREA_Y + 40, 16);
    ASSERT_NE(bitmap, nullptr);
    // The fill value is neither black nor white, so a pixel the glyph did not write can be told
    // from one it did.
    for (int y = 0; y < bitmap->height; y++)
      for (int x = 0; x < bitmap->width; x++) static_cast<uint16_t*>(bitmap->line[y])[x] = 0x1234;
    // Each glyph is printed over the one before without clearing. That works because a cell's
    // black pixels are written as well as its white ones.
    for (int code : {0x41, 0x67, 0xe9, 0x1a}) {
      const char text[2] = {static_cast<char>(code), 0};
      ui_print_at(bitmap, text, 2, 3);
      for (int y = 0; y < 8 * scale; y++)
        for (int x = 0; x < 6 * scale; x++) {
          // At scale 2, pixel x 7, y 5 belongs to font row 5 / 2 = 2 and font column 7 / 2 = 3,
          // which is bit 0x80 >> 3 = 0x10.
          const bool lit = (ui_font_data[code * 8 + y / scale] & (0x80 >> (x / scale))) != 0;
          ASSERT_EQ(static_cast<uint16_t*>(bitmap->line[AREA_Y + 3 + y])[AREA_X + 2 + x], lit ? WHITE : BLACK)
              << "glyph 0x" << std::hex << int(code) << std::dec << " at " << x << ", " << y;
        }
    }
    EXPECT_EQ(static_cast<uint16_t*>(bitmap->line[AREA_Y + 3])[AREA_X + 1], 0x1234) << "left of the cell";
    EXPECT_EQ(static_cast<uint16_t*>(bitmap->line[AREA_Y + 3 + 8 * scale])[AREA_X + 2], 0x1234) << "below the cell";
    osd_release_bitmap(bitmap);
    gfxset_free(font_);
    font_ = nullptr;
  }
}

// Glyphs stored straight into an upright 15/16-bit screen are the pixels
// drawgfx gives (here reached through a drawing-through recorder): across
// the bitmap's edges, in both colours, at both font sizes, and with the
// font's pens inside the remapped colours (drawgfx then stores indices).
struct DirectGlyphCase {
  const char* what;
  int depth;
  int scale;
  bool remapped;
};
const DirectGlyphCase direct_glyph_cases[] = {
    {"16-bit", 16, 1, false},
    {"15-bit, large font", 15, 2, false},
    {"16-bit, pens in the remapped colours", 16, 1, true},
};

TEST_F(UiDrawTest, GlyphsStoredDirectlyEqualTheDrawgfxOnes) {
  vorn_test::HeadlessHost host;
  for (const DirectGlyphCase& c : direct_glyph_cases) {
    SCOPED_TRACE(c.what);
    machine(c.scale == 1 ? 320 : 640, c.scale == 1 ? 224 : 480);
    desc_.total_colors = 4;
    // Pointing the remapped table at ui_colortable, with total_colors at 4, puts all four font
    // pens inside the remapped range.
    runtime_.remapped_colortable = c.remapped ? ui_colortable : nullptr;
    constexpr int BW = 61, BH = 45;
    // Draws one fixed scene into a fresh bitmap and returns its pixels. The recorder lives only
    // until the lambda returns, so a later draw(false) runs without it.
    auto draw = [&](bool through_drawgfx) {
      HostBitmap* b = osd_alloc_bitmap(BW, BH, c.depth);
      for (int y = 0; y < BH; y++)
        for (int x = 0; x < BW; x++) static_cast<uint16_t*>(b->line[y])[x] = 0x1234;
      std::unique_ptr<DrawRecorder> rec;
      if (through_drawgfx) rec = std::make_unique<DrawRecorder>(true);
      // Cells cut by each edge and a corner, and whole ones, in both colours.
      const UiTextLine lines[] = {{"AgZ", 0, -AREA_X - 3, -AREA_Y - 2},
                                  {"q\x1a|", 1, BW - AREA_X - 10, BH - AREA_Y - 5},
                                  {"Mw", 1, 4, 5},
                                  {"#e", 0, -AREA_X + 1, 20},
                                  {nullptr, 0, 0, 0}};
      // Positions are in area terms, so taking off AREA_X and AREA_Y gives bitmap ones. "AgZ"
      // starts at column -3, row -2, and "q" at column 51, row 40 of a 61 x 45 bitmap, where a
      // small second cell keeps four of its six columns and five of its eight rows.
      ui_draw_text_lines(b, lines);
      // Starts at column 57, row -7: in the small font only the last row and four columns of the
      // "H" remain, in the top right corner.
      ui_print_at(b, "Hi", BW - AREA_X - 4, -AREA_Y - 7);
      std::vector<uint16_t> pixels;
      for (int y = 0; y < BH; y++)
        for (int x = 0; x < BW; x++) pixels.push_back(static_cast<uint16_t*>(b->line[y])[x]);
      osd_release_bitmap(b);
      return pixels;
    };
    const std::vector<uint16_t> direct = draw(false);
    const std::vector<uint16_t> drawn = draw(true);
    EXPECT_EQ(direct, drawn);
    // Two untouched bitmaps would be equal as well, so this makes sure the comparison above had
    // something to compare.
    EXPECT_NE(std::count(direct.begin(), direct.end(), 0x1234), long(direct.size())) << "something was drawn";
    // New pens for the lit pixels are seen at once.
    ui_colortable[1] = 0x7c00;
    // Entry 1 is the lit pen of colour 0, which two of the lines use, so their lit pixels should
    // change while the font itself stays the same.
    const std::vector<uint16_t> recoloured = draw(false);
    EXPECT_EQ(recoloured, draw(true));
    if (!c.remapped) {
      EXPECT_NE(recoloured, direct);  // indices stay as they are
    }
    ui_colortable[1] = WHITE;
    runtime_.remapped_colortable = nullptr;
    gfxset_free(font_);
    font_ = nullptr;
  }
}

// ---- orientation and display area

TEST_F(UiDrawTest, NestedEnterAndLeaveTurnTheOrientationOnce) {
  // This fixture's machine() does not enter the UI orientation, so the first enter below is the
  // outermost one.
  machine(320, 224);
  // The game and UI orientations differ, so it shows at each step which of them is in force.
  runtime_.orientation = ORIENT_FLIPX;
  runtime_.ui_orientation = ORIENT_SWAPXY | ORIENT_FLIPY;
  // select_pixel_access puts box_fill back; a null one shows it was not called.
  box_fill = nullptr;
  ui_orientation_enter();
  EXPECT_NE(box_fill, nullptr) << "the outer enter selects the pixel functions";
  EXPECT_EQ(runtime_.orientation, ORIENT_SWAPXY | ORIENT_FLIPY);
  box_fill = nullptr;
  ui_orientation_enter();
  // An empty text has no character to draw, so it tests the nesting alone and a null bitmap will
  // do.
  ui_print_at(nullptr, "", 0, 0);  // nests again inside
  ui_orientation_leave();
  EXPECT_EQ(box_fill, nullptr) << "inner calls select nothing";
  EXPECT_EQ(runtime_.orientation, ORIENT_SWAPXY | ORIENT_FLIPY);
  ui_orientation_leave();
  EXPECT_NE(box_fill, nullptr) << "the outer leave selects again";
  EXPECT_EQ(runtime_.orientation, ORIENT_FLIPX);
}

// min and max are the visible area as the display gives it, with max included: 0 to 299 is 300
// wide. x, y, w and h are the UI area expected from it.
struct AreaCase {
  const char* what;
  uint32_t attributes;
  int orientation, ui_orientation;
  int min_x, min_y, max_x, max_y;
  int x, y, w, h;
};
// The game screen is 384 x 224 (224 x 384 when the drawing swaps).
const AreaCase area_cases[] = {
    {"upright", 0, 0, 0, 0, 16, 299, 207, 0, 16, 300, 192},
    {"mirrored across", 0, ORIENT_FLIPX, ORIENT_FLIPX, 0, 16, 299, 207, 84, 16, 300, 192},
    {"upside down", 0, ORIENT_FLIPY, ORIENT_FLIPY, 0, 8, 299, 199, 0, 24, 300, 192},
    {"swapped drawing, upright UI", 0, ORIENT_SWAPXY, 0, 0, 8, 199, 299, 0, 8, 200, 292},
    {"rotated", 0, ORIENT_SWAPXY | ORIENT_FLIPX, ORIENT_SWAPXY | ORIENT_FLIPX, 8, 0, 199, 299, 0, 24, 300, 192},
    {"rotated the other way", 0, ORIENT_SWAPXY | ORIENT_FLIPY, ORIENT_SWAPXY | ORIENT_FLIPY, 8, 0, 199, 299, 84, 8,
     300, 192},
    {"vector, swapped", VIDEO_TYPE_VECTOR, 0, ORIENT_SWAPXY, 8, 0, 199, 299, 0, 8, 300, 192},
    {"vector, mirrored: left alone", VIDEO_TYPE_VECTOR, 0, ORIENT_FLIPX | ORIENT_FLIPY, 8, 0, 199, 299, 8, 0, 192,
     300},
};

// Mirroring counts from the far edge: across a 384-wide screen, 0 to 299 starts at 383 - 299 = 84.
// In the "rotated" row the drawing screen is 224 wide, so x 8 to 199 mirrors to 223 - 199 = 24;
// the swap then makes that the y, with 192 as the height and 300 as the width.
TEST_F(UiDrawTest, DisplayAreaIsTurnedByTheUiOrientation) {
  runtime_.drv = &desc_;
  desc_.screen_width = 384;
  desc_.screen_height = 224;
  Machine = &runtime_;
  for (const AreaCase& c : area_cases) {
    SCOPED_TRACE(c.what);
    desc_.video_attributes = c.attributes;
    runtime_.orientation = c.orientation;
    runtime_.ui_orientation = c.ui_orientation;
    ui_set_display_area(c.min_x, c.min_y, c.max_x, c.max_y);
    EXPECT_EQ((std::vector<int>{runtime_.uixmin, runtime_.uiymin, runtime_.uiwidth, runtime_.uiheight}),
              (std::vector<int>{c.x, c.y, c.w, c.h}));
  }
  // A display opened before any game has no screen to turn the area in.
  runtime_.drv = nullptr;
  runtime_.ui_orientation = ORIENT_SWAPXY | ORIENT_FLIPX;
  ui_set_display_area(0, 16, 299, 207);
  EXPECT_EQ((std::vector<int>{runtime_.uixmin, runtime_.uiymin, runtime_.uiwidth, runtime_.uiheight}),
            (std::vector<int>{0, 16, 300, 192}));
}

// ---- boxes and bars

struct BoxCase {
  const char* what;
  int x, y, w, h;
  // A negative corner is moved, not cut, so a 20 x 10 box at (-5, -3) keeps its full size at (0,
  // 0). Only the right and bottom edges shorten a box: from x 200 in a 240-wide area, 100 becomes
  // 40.
  int want_x, want_y, want_w, want_h;
};
// The UI area is 240 x 200.
const BoxCase box_cases[] = {
    {"inside", 10, 20, 30, 40, 10, 20, 30, 40},
    {"negative corner drawn at 0", -5, -3, 20, 10, 0, 0, 20, 10},
    {"at x 0, wider than the area", 0, 10, 500, 20, 0, 10, 240, 20},
    {"past the right edge", 200, 10, 100, 20, 200, 10, 40, 20},
    {"past the bottom edge", 10, 190, 20, 30, 10, 190, 20, 10},
    {"taller than the area", 10, 0, 20, 900, 10, 0, 20, 200},
};

TEST_F(UiDrawRecorded, BoxesAreKeptInsideTheArea) {
  machine(240, 200);
  for (const BoxCase& c : box_cases) {
    SCOPED_TRACE(c.what);
    rec_->clear();
    ui_draw_box(nullptr, c.x, c.y, c.w, c.h);
    // Checked apart because expect_boxes would let extra calls pass.
    EXPECT_EQ(rec_->boxes().size(), 5u);
    expect_boxes(rec_->boxes(), 0, box_calls(c.want_x, c.want_y, c.want_w, c.want_h));
  }
}

TEST_F(UiDrawRecorded, SliderBarMarksFillsAndFrames) {
  machine(240, 200);
  // The ticks take 2 rows at the top and bottom of the 16, so the bar covers rows 22 to 33 and the
  // lower mark starts at 34. Calls come as upper mark, top line, filled part, bottom line, lower
  // mark.
  ui_draw_slider_bar(nullptr, 10, 20, 101, 16, 50, 25);
  // Tick height 16 / 8 = 2; mark at 10 + 100 x 25 / 100; bar 100 x 50 / 100 + 1.
  const std::vector<BoxFillCall> want = {
      {nullptr, AREA_X + 35, AREA_Y + 20, 1, 2, WHITE},   {nullptr, AREA_X + 10, AREA_Y + 22, 101, 1, WHITE},
      {nullptr, AREA_X + 10, AREA_Y + 22, 51, 12, WHITE}, {nullptr, AREA_X + 10, AREA_Y + 33, 101, 1, WHITE},
      {nullptr, AREA_X + 35, AREA_Y + 34, 1, 2, WHITE},
  };
  EXPECT_EQ(rec_->boxes().size(), want.size());
  expect_boxes(rec_->boxes(), 0, want);

  rec_->clear();
  // The tick height is 8 / 8 = 1. After the cut to 40 the mark lies at 200 + 39 x 100 / 100 = 239,
  // the last column of the area, and the filled part is 39 + 1 = 40 wide.
  ui_draw_slider_bar(nullptr, 200, -4, 100, 8, 100, 100);  // cut to 40 wide, at y 0
  const std::vector<BoxFillCall> edge = {
      {nullptr, AREA_X + 239, AREA_Y + 0, 1, 1, WHITE}, {nullptr, AREA_X + 200, AREA_Y + 1, 40, 1, WHITE},
      {nullptr, AREA_X + 200, AREA_Y + 1, 40, 6, WHITE}, {nullptr, AREA_X + 200, AREA_Y + 6, 40, 1, WHITE},
      {nullptr, AREA_X + 239, AREA_Y + 7, 1, 1, WHITE},
  };
  expect_boxes(rec_->boxes(), 0, edge);
}

// ---- text

TEST_F(UiDrawRecorded, TextLinesBreakAtNewlinesAndWrapWordsThatDoNotFit) {
  vorn_test::HeadlessHost host;
  machine(60, 100);  // ten characters a line
  // "abcdef ghij" has 11 characters for a line of 10, so it breaks at the blank and "ghij" goes to
  // y 40 + 9 = 49. The entry with a null text ends the list.
  const UiTextLine lines[] = {{"ab\ncd", 0, 6, 10}, {"abcdef ghij", 1, 0, 40}, {" lead", 0, 0, 70}, {nullptr, 0, 0, 0}};
  ui_draw_text_lines(nullptr, lines);
  EXPECT_EQ(text_at(10), "ab");
  EXPECT_EQ(x_at(10), 6);
  EXPECT_EQ(text_at(19), "cd") << "font height + 1 down, back at the entry's x";
  EXPECT_EQ(x_at(19), 6);
  EXPECT_EQ(text_at(40), "abcdef") << "the blank before a word that does not fit is dropped";
  EXPECT_EQ(text_at(49), "ghij");
  EXPECT_EQ(text_at(70), " lead") << "a blank at the start of a line is drawn";
  for (const DrawgfxCall& d : rec_->draws()) {
    EXPECT_EQ(d.color, d.y == AREA_Y + 40 || d.y == AREA_Y + 49 ? 1u : 0u);
    EXPECT_FALSE(d.has_clip);
    EXPECT_EQ(d.pen_mode, 0);
    EXPECT_EQ(d.gfx, font_);
  }
  // One mark covers the whole UI area for the entire list, not one for each line. Its right and
  // bottom edges are included, hence 59 and 99.
  ASSERT_EQ(host.dirty_rect_list().size(), 1u);
  EXPECT_EQ(host.dirty_rect_list()[0], (vorn_test::DirtyRect{AREA_X, AREA_Y, AREA_X + 59, AREA_Y + 99}));
}

TEST_F(UiDrawRecorded, PrintAtNeitherWrapsNorMarks) {
  vorn_test::HeadlessHost host;
  machine(30, 100);
  // Nine characters of 6 pixels run far past the 30-pixel area and still stay in one row. The
  // newline is drawn as an ordinary character code.
  ui_print_at(nullptr, "abc def\n\xe9", 3, 4);
  EXPECT_EQ(text_at(4), "abc def\n\xe9");
  EXPECT_EQ(x_at(4), 3);
  EXPECT_EQ(rows()[4].back().code, 0xe9u) << "codes are unsigned bytes";
  EXPECT_EQ(host.dirty_rects(), 0);
}

struct WrapCase {
  const char* what;
  const char* text;
  int n;
  std::vector<std::string> lines;
};
// A line holds at most n characters and breaks at a blank where it can. The blank or newline at
// the break is dropped, so "abcd" followed by either gives no empty line. An n of 0 counts as 1,
// which keeps the text moving forward.
const WrapCase wrap_cases[] = {
    {"words that fit", "ab cd ef", 5, {"ab cd", "ef"}},
    {"a word longer than the line is cut", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
    {"cut also after a wrapped line", "ab cdefghijk", 4, {"ab", "cdef", "ghij", "k"}},
    {"a blank that starts a line is cut into it", " abcdefgh", 4, {" abc", "defg", "h"}},
    {"a full line swallows its blank", "abcd efgh", 4, {"abcd", "efgh"}},
    {"a full line swallows its newline", "abcd\nefgh", 4, {"abcd", "efgh"}},
    {"newlines end lines", "a\n\nb", 4, {"a", "", "b"}},
    {"inner blanks are kept", "a  b", 4, {"a  b"}},
    {"no line of 0 characters", "abc", 0, {"a", "b", "c"}},
};

TEST_F(UiDrawRecorded, WrappedTextMeasuresAndDrawsTheSameLines) {
  machine(240, 200);
  const int fw = runtime_.uifontwidth;
  const int fh = runtime_.uifontheight;
  for (const WrapCase& c : wrap_cases) {
    SCOPED_TRACE(c.what);
    rec_->clear();
    const char* end = c.text + std::strlen(c.text);
    ui_draw_wrapped_text(nullptr, c.text, end, c.n, 5, 7, 1);
    size_t longest = 0;
    for (size_t i = 0; i < c.lines.size(); i++) {
      // Lines are one and a half font heights apart: 12 pixels for the 8-high font.
      const int y = 7 + static_cast<int>(i) * (3 * fh / 2);
      EXPECT_EQ(text_at(y), c.lines[i]) << "line " << i;
      // An empty line draws nothing, and x_at would give -1 for it.
      if (!c.lines[i].empty()) {
        EXPECT_EQ(x_at(y), 5);
      }
      longest = std::max(longest, c.lines[i].size());
    }
    size_t chars = 0;
    for (const std::string& l : c.lines) chars += l.size();
    // The total catches characters drawn outside the expected rows, which the checks by row would
    // miss.
    EXPECT_EQ(rec_->draws().size(), chars);
    for (const DrawgfxCall& d : rec_->draws()) EXPECT_EQ(d.color, 1u);
    int w = 0;
    int h = 0;
    ui_measure_wrapped_text(&w, &h, c.text, end, c.n);
    // The size includes the margin of a surrounding box: one cell across and half a font height
    // above and below. Three lines measure 2 x 8 + 2 x 12 = 40 high.
    EXPECT_EQ(w, static_cast<int>(longest + 1) * fw);
    EXPECT_EQ(h, 2 * fh + static_cast<int>(c.lines.size() - 1) * (3 * fh / 2));
  }
}

// ---- menu

TEST_F(UiDrawRecorded, LongMenuScrollsWithTheSelectionInTheMiddle) {
  machine(240, 224);  // 6 x 8 font: 224 / 12 - 1 = 17 lines
  std::vector<std::string> names;
  for (int i = 0; i < 40; i++) names.push_back("Item " + std::to_string(i));
  // The pointers are taken only after names is complete, since a growing vector moves its strings
  // and would leave them dangling.
  std::vector<const char*> items;
  for (const std::string& n : names) items.push_back(n.c_str());
  items.push_back(nullptr);
  ui_menu_render(nullptr, items.data(), nullptr, nullptr, 20, 0);

  // 10 characters wide ("Item 10" + 3), 17 lines: first item 20 - 8 = 12.
  const int left = (240 - 60) / 2;
  const int height = (3 * 17 + 1) * 8 / 2;
  const int top = (224 - height) / 2;
  expect_boxes(rec_->boxes(), 0, box_calls(left, top, 60, height));
  auto line_y = [&](int i) { return top + (3 * i + 1) * 4; };
  // Items 12 to 28 would fill the 17 lines, but more lie above and below, so the first and last
  // line show a scroll mark instead and the names run from 13 to 27.
  EXPECT_EQ(text_at(line_y(0)), ui_string_lookup(34));
  EXPECT_EQ(x_at(line_y(0)), (240 - 6) / 2);
  EXPECT_EQ(text_at(line_y(16)), ui_string_lookup(35));
  for (int i = 1; i < 16; i++) {
    if (i == 8) continue;
    EXPECT_EQ(text_at(line_y(i)), names[12 + i]) << "line " << i;
    EXPECT_EQ(x_at(line_y(i)), (240 - static_cast<int>(names[12 + i].size()) * 6) / 2);
  }
  // The selected line: its markers half a cell inside the box, here just
  // beside the centred item.
  const std::string want = std::string(ui_string_lookup(36)) + "Item 20" + ui_string_lookup(37);
  // No '|' appears because the parts touch: the left marker is at 93, the centred 42-pixel item
  // runs from 99 to 140, and the right marker is at 141.
  EXPECT_EQ(text_at(line_y(8)), want);
  EXPECT_EQ(x_at(line_y(8)), left + 3);
  EXPECT_EQ(rows()[line_y(8)].back().x, left + 9 * 6 - 3);
}

TEST_F(UiDrawRecorded, ShortMenuShowsEveryItemFromTheTop) {
  machine(240, 224);
  const char* items[] = {"One", "Two", "Three", nullptr};
  ui_menu_render(nullptr, items, nullptr, nullptr, 0, 0);
  const int height = (3 * 3 + 1) * 8 / 2;
  const int top = (224 - height) / 2;
  expect_boxes(rec_->boxes(), 0, box_calls((240 - 48) / 2, top, 48, height));
  // The box is 8 cells wide for "Three", so "One" at 111 stands clear of the markers at 99 and
  // 135, which gives the two '|'.
  EXPECT_EQ(text_at(top + 4), std::string(ui_string_lookup(36)) + "|One|" + ui_string_lookup(37));
  EXPECT_EQ(text_at(top + 16), "Two");
  EXPECT_EQ(text_at(top + 28), "Three");
}

TEST_F(UiDrawRecorded, CutSubItemShowsDotsAndItsWholeTextInASecondBox) {
  machine(240, 100);  // 40 characters, 100 / 12 - 1 = 7 lines
  const char* sub = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii";
  const char* items[] = {"Sound", "Video", "Speed", "Game", "Input", "Name", nullptr};
  const char* subs[] = {"On", "On", "No", "On", "On", sub};
  const char flags[] = {0, 1, 0, 0, 0, 0};
  // Item 5 is selected; the last argument 3 asks for both arrows, where 0 asks for none. flags[1]
  // inverts the sub-item of "Video" but not its name.
  ui_menu_render(nullptr, items, subs, flags, 5, 3);

  // 12 characters wide ("Sound" + "On" + 5), 6 lines.
  const int left = (240 - 72) / 2;
  const int height = (3 * 6 + 1) * 8 / 2;
  const int top = (100 - height) / 2;
  expect_boxes(rec_->boxes(), 0, box_calls(left, top, 72, height));
  auto line_y = [&](int i) { return top + (3 * i + 1) * 4; };
  const int right = left + 11 * 6 - 3;  // sub-items end a cell and a half from the box's right
  EXPECT_EQ(text_at(line_y(0)), "Sound|On");
  EXPECT_EQ(x_at(line_y(0)), left + 9);
  EXPECT_EQ(rows()[line_y(0)].back().x, right - 6);
  EXPECT_EQ(text_at(line_y(2)), "Speed|No");
  const std::vector<Glyph> flagged = rows()[line_y(1)];
  for (const Glyph& g : flagged) EXPECT_EQ(g.color, g.x >= right - 12 ? 1u : 0u) << "flagged: inverted";

  // The selected line: "..." with both arrows beside it.
  const std::string arrows_line =
      std::string(ui_string_lookup(36)) + "Name|" + ui_string_lookup(32) + "|..." + ui_string_lookup(33);
  EXPECT_EQ(text_at(line_y(5)), arrows_line);
  const std::vector<Glyph> sel = rows()[line_y(5)];
  ASSERT_EQ(sel.size(), 10u);
  // The left arrow is set one pixel further left than a cell before the dots: 122 against 129.
  // row_text therefore shows a '|' between them but none before the right arrow at 147.
  EXPECT_EQ(sel[5].x, left + (12 - 3 - 2) * 6 - 3 - 1) << "left arrow";
  EXPECT_EQ(sel[6].x, left + (12 - 3 - 1) * 6 - 3) << "the dots";
  EXPECT_EQ(sel[9].x, left + 11 * 6 - 3) << "right arrow";

  // The whole sub-item wrapped at 38: 34 and 9 characters; the box would
  // pass the bottom below the line, so it ends just above it.
  const int w = 35 * 6;
  const int h = 2 * 8 + 12;
  const int y = top + 5 * 12 - h;
  // Five calls for the menu's box and five for the second one.
  EXPECT_EQ(rec_->boxes().size(), 10u);
  expect_boxes(rec_->boxes(), 5, box_calls(240 - w, y, w, h));
  EXPECT_EQ(text_at(y + 4), "aaaa bbbb cccc dddd eeee ffff gggg");
  EXPECT_EQ(x_at(y + 4), 240 - w + 3);
  EXPECT_EQ(text_at(y + 16), "hhhh iiii");
}

TEST_F(UiDrawRecorded, CutSubItemNearTheTopGetsItsBoxBelowTheLine) {
  machine(240, 200);
  const char* items[] = {"Name", "Game", nullptr};
  const char* subs[] = {"a description far longer than the menu", "On"};
  ui_menu_render(nullptr, items, subs, nullptr, 0, 0);
  // 11 characters wide, 2 lines; the selected line is line 0.
  const int top = (200 - (3 * 2 + 1) * 8 / 2) / 2;
  ASSERT_EQ(rec_->boxes().size(), 10u);
  // The menu's top is 86, so the second box starts at 98, and its 16 rows fit above the bottom at
  // 200.
  EXPECT_EQ(rec_->boxes()[5].y, AREA_Y + top + 12);
  EXPECT_EQ(rec_->boxes()[5].x, AREA_X + 240 - 39 * 6) << "one line of 38";
  EXPECT_EQ(text_at(top + 4), std::string(ui_string_lookup(36)) + "Name|..." + ui_string_lookup(37))
      << "no arrows asked: the plain marker";
}

// ---- pop-up text and message box

TEST_F(UiDrawRecorded, PopupCentresTabLinesAndCutsLongWords) {
  machine(66, 200);  // 10 characters a line
  // The leading tab centres its line and is not drawn itself; the other lines start half a cell
  // inside the box.
  ui_popup_text(nullptr, "\tHi\nabc defghijklmnopq");
  // "abc defghi" breaks at its blank; "defghijklm" has none and is cut.
  const int lines = 4;
  const int box_h = (3 * lines + 1) * 8 / 2;
  const int box_y = (200 - box_h) / 2;
  expect_boxes(rec_->boxes(), 0, box_calls(0, box_y, 66, box_h));
  auto line_y = [&](int i) { return box_y + (3 * i + 1) * 4; };
  EXPECT_EQ(text_at(line_y(0)), "Hi");
  EXPECT_EQ(x_at(line_y(0)), (66 - 12) / 2);
  EXPECT_EQ(text_at(line_y(1)), "abc");
  EXPECT_EQ(x_at(line_y(1)), 3);
  EXPECT_EQ(text_at(line_y(2)), "defghijklm");
  EXPECT_EQ(text_at(line_y(3)), "nopq");
}

TEST_F(UiDrawRecorded, PopupStopsAtItsLineLimit) {
  machine(240, 60);  // (120 - 8) / 24 = 4 lines
  ui_popup_text(nullptr, "1\n2\n3\n4\n5\n6");
  EXPECT_EQ(rec_->draws().size(), 4u);
  // Call 2 is the left frame line, whose height is the box's; call 0 is the top line, which gives
  // the width.
  EXPECT_EQ(rec_->boxes()[2].height, (3 * 4 + 1) * 4);
  EXPECT_EQ(rec_->boxes()[0].width, 12) << "longest line 1 + 1 cells";
}

TEST_F(UiDrawRecorded, PopupWrappedCopyHoldsAtMost2048Bytes) {
  machine(240, 3000);  // line limit 255
  std::string text;
  // 400 lines of 9 bytes make 3600, well over the limit, and the area is tall enough that the
  // bytes run out before the lines do.
  for (int i = 0; i < 400; i++) text += "abcdefgh\n";
  ui_popup_text(nullptr, text.c_str());
  // 227 lines of 8 and their ends take 2043 bytes; the 228th gets 4
  // characters and the terminator.
  const auto r = rows();
  ASSERT_EQ(r.size(), 228u);
  // The map is ordered by y, so its last entry is the lowest row, the one cut short.
  EXPECT_EQ(row_text(r.rbegin()->second, 6), "abcd");
  EXPECT_EQ(rec_->draws().size(), 227u * 8 + 4);
}

TEST_F(UiDrawRecorded, WithoutAFontCellNothingIsLaidOut) {
  machine(240, 200);
  // Set after machine(), which gives the font its real cell. Line and column counts come from
  // dividing the area by the cell, so a zero has to be turned away before any layout; no recorded
  // call at all means neither box nor text was started.
  runtime_.uifontwidth = 0;
  runtime_.uifontheight = 0;
  const char* items[] = {"One", nullptr};
  ui_menu_render(nullptr, items, nullptr, nullptr, 0, 0);
  ui_popup_text(nullptr, "text");
  ui_message_box(nullptr, "text");
  EXPECT_TRUE(rec_->calls().empty());
}

TEST_F(UiDrawRecorded, MessageBoxSitsNearTheBottom) {
  machine(240, 200);
  ui_message_box(nullptr, "Saved");
  // The box is the text plus two cells, 7 x 6 = 42, and two font heights tall. It starts 24 above
  // the bottom, which leaves 8 rows free beneath it.
  expect_boxes(rec_->boxes(), 0, box_calls((240 - 42) / 2, 200 - 24, 42, 16));
  EXPECT_EQ(text_at(200 - 20), "Saved");
  EXPECT_EQ(x_at(200 - 20), (240 - 30) / 2);
}

TEST_F(UiDrawRecorded, MessageBoxTooWideBecomesAPopup) {
  machine(60, 200);  // 10 characters; the pop-up's lines hold 9
  // 21 characters do not fit into 10 cells. In the pop-up "State sav" breaks at its blank, then
  // "saved to " does, and the longest line, "saved to", gives a box of 8 + 1 cells, 54 pixels.
  ui_message_box(nullptr, "State saved to slot 1");
  const int lines = 3;  // "State", "saved to", "slot 1"
  const int box_h = (3 * lines + 1) * 4;
  const int box_y = (200 - box_h) / 2;
  expect_boxes(rec_->boxes(), 0, box_calls((60 - 54) / 2, box_y, 54, box_h));
  EXPECT_EQ(text_at(box_y + 4), "State");
  EXPECT_EQ(text_at(box_y + 16), "saved to");
  EXPECT_EQ(text_at(box_y + 28), "slot 1");
}

}  // namespace
