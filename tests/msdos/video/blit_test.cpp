// Every blitter slot at both screen depths, full-frame (line by line and
// through the linear line loops) and dirty, against one slow reference that
// writes pixel by pixel; windows inside the screen and cut by its right and
// bottom edges.
#include <cstring>
#include <string>
#include <vector>

#include "platform/cpu.h"
#include "msdos/video/display_fixture.h"

namespace vorn_test {
namespace {

// Fills the screen before a blit; a pixel still made of this byte counts as untouched.
constexpr uint8_t kSentinel = 0xa5;

// Fixed mixing with no random state, so a failing case fails again with the same data. Each step
// can be undone, so different inputs give different 32-bit results; 0 maps to 0.
uint32_t hash(uint32_t v) {
  v ^= v >> 16;
  v *= 0x7feb352d;
  v ^= v >> 15;
  v *= 0x846ca68b;
  v ^= v >> 16;
  return v;
}

struct Geometry {
  const char* what;
  int screen_w, screen_h;  // frame buffer
  int bitmap_w, bitmap_h;
  // The window in bitmap pixels: its size, then its first column and row, which may be negative to
  // start in the margins. The offsets are screen pixels and are not scaled.
  int columns, lines, skip_x, skip_y, xoffset, yoffset;
};

// How prepare's window is drawn: kLines with the mmx option 0, kLinear with it at 1, kDirty
// through the marked cells and the odd table slots.
enum class Path { kLines, kLinear, kDirty };

class Blit : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // One pen for each value a 16-bit pixel can take, so the random bitmap cannot index past the
    // table.
    ASSERT_TRUE(pen_tables_alloc(65536, true));
    for (uint32_t v = 0; v < 65536; v++) {
      const uint32_t colour = hash(v + 1) & 0xffff;
      // The same colour in both halves of the pen; SingleScaleLinesOfEveryWidthMatchTheReference
      // replaces these with unequal halves.
      pen_lookup[v] = colour | colour << 16;
    }
    cpu_set_mmx(1);
  }
  void TearDown() override {
    osd_release_bitmap(bitmap);
    bitmap = nullptr;
    cpu_set_mmx(-1);
    host_settings.triplebuffer = 0;
    screen_set_mode(SCREEN_TEXT_MODE, 0, 0, 0, 0);
    DisplayTest::TearDown();
  }

  // A bitmap of random pixels (margins included) and a screen full of the
  // sentinel.
  void prepare(int depth, const Geometry& g, int virtual_w = 0) {
    osd_release_bitmap(bitmap);
    bitmap = osd_alloc_bitmap(g.bitmap_w, g.bitmap_h, depth);
    ASSERT_NE(bitmap, nullptr);
    const int bytes = bitmap_pixel_bytes(depth);
    uint8_t* block = static_cast<uint8_t*>(bitmap->pixels);
    // The block has 16 spare rows above and 16 below the picture, and its row length includes the
    // side margins. Filling the margins too makes a blit that reads them comparable with the
    // reference.
    const size_t size = static_cast<size_t>(bitmap_row_pixels(g.bitmap_w)) * (g.bitmap_h + 32) * bytes;
    for (size_t i = 0; i < size; i++) block[i] = static_cast<uint8_t>(hash(static_cast<uint32_t>(i) * 31 + depth));
    screen_set_color_depth(depth == 32 ? 32 : 16);
    ASSERT_EQ(screen_set_mode(GFX_ID_VESA3, g.screen_w, g.screen_h, virtual_w, 0), 0) << screen_error();
    // Covers the whole virtual screen, beyond the visible part too, so that a stray write there is
    // noticed.
    for (int y = 0; y < screen_virtual_height(); y++) {
      std::memset(screen_write_line(y), kSentinel, static_cast<size_t>(screen_virtual_width()) * (depth == 32 ? 4 : 2));
    }
    gfx_display_columns = g.columns;
    gfx_display_lines = g.lines;
    skipcolumns = g.skip_x;
    skiplines = g.skip_y;
    gfx_xoffset = g.xoffset;
    gfx_yoffset = g.yoffset;
  }

  // x and y may be negative and then address the margins, since line pointers refer to the
  // picture's own first column. A 32-bit pixel is the colour itself; a 16-bit one is a pen number,
  // and the low half of the pen is what reaches the screen.
  uint32_t source_pixel(int x, int y) const {
    const uint8_t* row = static_cast<const uint8_t*>(bitmap->line[y]);
    if (bitmap->depth == 32) {
      uint32_t v;
      std::memcpy(&v, row + 4 * x, 4);
      return v;
    }
    uint16_t v;
    std::memcpy(&v, row + 2 * x, 2);
    return pen_lookup[v] & 0xffff;
  }

  // The screen as the blit must leave it, written one pixel at a time.
  std::vector<uint8_t> reference(int x_scale, int y_scale, bool scan, bool dirty) const {
    const int bytes = screen_bytes_per_pixel();
    const int vw = screen_virtual_width(), vh = screen_virtual_height();
    std::vector<uint8_t> out(static_cast<size_t>(vw) * vh * bytes, kSentinel);
    // Dirty blits stay on the left page, others go to the page being drawn.
    const int page = dirty ? 0 : draw_page_x;
    int x_limit = vw;
    // A page ends where the next begins, so with triple buffering the right edge is that of the
    // page and not of the virtual screen.
    if (host_settings.triplebuffer) x_limit = std::min(vw, page + virtual_width);
    const int written = scan && y_scale > 1 ? y_scale - 1 : y_scale;
    // The window may run through the right margin but not past the end of the row. The 16 taken
    // off is the left margin; a negative skip gives columns back.
    const int columns = std::min(gfx_display_columns, bitmap_row_pixels(bitmap->width) - 16 - skipcolumns);
    const int rows = std::min(gfx_display_lines, bitmap->height + 16 - skiplines);
    for (int r = 0; r < rows; r++) {
      for (int c = 0; c < columns; c++) {
        // Cells are 16 x 16 bitmap pixels: row 17, column 33 belongs to cell 2 of the second cell
        // row. Rows below the grid count as unmarked.
        if (dirty && (r >= 16 * DIRTY_GRID_ROWS || !dirty_grid[(r / 16) * DIRTY_GRID_COLUMNS + c / 16])) continue;
        const int x0 = page + gfx_xoffset + c * x_scale;
        // Horizontally a scaled pixel is drawn whole or not at all. On a 187-pixel line at scale 3
        // with offset 8, column 59 would need 185 to 187 and is dropped. Vertically the test
        // further down cuts single lines instead.
        if (x0 + x_scale > x_limit) continue;
        const uint32_t colour = source_pixel(skipcolumns + c, skiplines + r);
        for (int k = 0; k < written; k++) {
          const int y = gfx_yoffset + r * y_scale + k;
          if (y >= vh) continue;
          for (int i = 0; i < x_scale; i++) {
            // Copies the low 2 or 4 bytes of the colour, which relies on little-endian order.
            std::memcpy(&out[(static_cast<size_t>(y) * vw + x0 + i) * bytes], &colour, bytes);
          }
        }
      }
    }
    return out;
  }

  std::vector<uint8_t> screen_bytes() const {
    const size_t line = static_cast<size_t>(screen_virtual_width()) * screen_bytes_per_pixel();
    std::vector<uint8_t> out;
    for (int y = 0; y < screen_virtual_height(); y++) {
      // Fetching each line's address anew packs the lines without gaps, the layout that reference
      // returns.
      const uint8_t* p = screen_write_line(y);
      out.insert(out.end(), p, p + line);
    }
    return out;
  }

  // "" when the screen equals the reference, else where it first differs.
  std::string compare(const std::vector<uint8_t>& want) const {
    const std::vector<uint8_t> got = screen_bytes();
    if (got.size() != want.size()) return "size differs";
    const int bytes = screen_bytes_per_pixel();
    for (size_t i = 0; i < got.size(); i++) {
      if (got[i] != want[i]) {
        const size_t pixel = i / bytes;
        return "first difference at x " + std::to_string(pixel % screen_virtual_width()) + " y " +
               std::to_string(pixel / screen_virtual_width()) + (want[i] == kSentinel ? " (should be untouched)" : "");
      }
    }
    return "";
  }

  // Blits a window of `columns` x 18 at scale 1 from bitmap column `skip` on
  // the path; "" when the screen equals the reference.  Dirty blits have
  // cells 0 and 2 of the first row and cell 1 of the second marked.
  std::string blit_scale1(int depth, int columns, int skip, Path path) {
    const bool dirty = path == Path::kDirty;
    // Five spare pixels to the right and one line below reveal overruns. Eighteen lines from row 1
    // of a 16-row bitmap end at row 18, inside the bottom margin.
    prepare(depth, {"", 8 + columns + 5, 20, 64, 16, columns, 18, skip, 1, 8, 1});
    xmultiply = ymultiply = 1;
    host_settings.scanlines = 0;
    host_settings.dirty = dirty;
    host_settings.mmx = path == Path::kLinear ? 1 : 0;
    host_settings.vesamode = GFX_ID_VESA3;
    display_choose_blitter(depth == 32);
    if (dirty) {
      std::memset(dirty_grid, 0, sizeof dirty_grid);
      dirty_grid[0] = dirty_grid[2] = dirty_grid[DIRTY_GRID_COLUMNS + 1] = 1;
    }
    // Computed before the blit, because it reads draw_page_x and the dirty grid, and a blit can
    // move the page.
    const std::vector<uint8_t> want = reference(1, 1, false, dirty);
    update_screen(bitmap);
    return compare(want);
  }

  HostBitmap* bitmap = nullptr;
};

// A marked-cell pattern with runs, gaps and a marked last column of cells.
void mark_pattern() {
  std::memset(dirty_grid, 0, sizeof dirty_grid);
  for (int cy = 0; cy < DIRTY_GRID_ROWS; cy++) {
    for (int cx = 0; cx < DIRTY_GRID_COLUMNS; cx++) {
      // Row 0 marks cells 0, 1 and 3, leaves 2 and 4, and repeats every five cells; each further
      // row shifts the pattern. This gives runs of two, single cells and gaps.
      if ((cx * 7 + cy * 3) % 5 < 3) dirty_grid[cy * DIRTY_GRID_COLUMNS + cx] = 1;
    }
  }
}

TEST_F(Blit, EverySlotMatchesTheReference) {
  const Path paths[] = {Path::kLines, Path::kLinear, Path::kDirty};
  for (int depth : {16, 32}) {
    for (int slot = 0; slot < BLIT_SLOTS; slot++) {
      // Undoes the slot formula. Slot 18 gives x = 18 / 12 + 1 = 2 and y = 4 % 3 + 1 = 2, bit 1
      // means scan lines and bit 0 dirty.
      const int x = slot / 12 + 1, y = (slot / 4) % 3 + 1;
      const bool scan = (slot & 2) != 0;
      // Inside the screen, and cut one pixel short of the window's right and
      // bottom edges (the columns rounded up to 4 reach past the screen).
      const Geometry geometries[] = {
          {"inside", 16 + 76 * x + 24, 8 + 40 * y + 8, 100, 60, 76, 40, 3, 5, 16, 8},
          {"cut at the right and bottom", 8 + 60 * x - 1, 2 + 34 * y - 1, 62, 40, 60, 34, 4, 6, 8, 2},
          {"window into the bitmap margins", 8 + 40 * x, 40 * y, 30, 24, 40, 40, -8, -8, 8, 0},
          {"one screen line below the window's top", 8 + 16 * x, 3, 16, 16, 16, 4, 0, 0, 8, 2},
      };
      for (Path path : paths) {
        const bool dirty = path == Path::kDirty;
        // Even slots run on both full-frame paths, odd slots on the dirty path alone.
        if ((slot & 1) != (dirty ? 1 : 0)) continue;
        for (const Geometry& g : geometries) {
          SCOPED_TRACE(testing::Message() << depth << "-bit slot " << slot << " (" << x << "x" << y
                                          << (scan ? "s" : "") << (dirty ? " dirty" : "")
                                          << (path == Path::kLinear ? " linear" : "") << ") " << g.what);
          prepare(depth, g);
          xmultiply = x;
          ymultiply = y;
          host_settings.scanlines = scan;
          host_settings.dirty = dirty;
          host_settings.mmx = path == Path::kLinear ? 1 : 0;
          host_settings.vesamode = GFX_ID_VESA3;
          display_choose_blitter(depth == 32);
          // Makes sure that the chooser picked the slot under test; otherwise the comparison could
          // pass for a different blitter.
          ASSERT_EQ(update_screen, (depth == 32 ? blit_table_32 : blit_table_16)[slot]);
          if (dirty) mark_pattern();
          const std::vector<uint8_t> want = reference(x, y, scan, dirty);
          update_screen(bitmap);
          const std::string difference = compare(want);
          ASSERT_EQ(difference, "");
        }
      }
    }
  }
}

// The scale-1 line goes eight pixels a step with a shorter tail; every width
// of a group and a half around the step, from odd columns of the bitmap, on
// every path, with pens whose high half differs from the low half.
TEST_F(Blit, SingleScaleLinesOfEveryWidthMatchTheReference) {
  // prepare leaves the pens alone, so these stay in use for the whole test. A blitter that took
  // the high half of a pen would show a wrong colour.
  for (uint32_t v = 0; v < 65536; v++) pen_lookup[v] = (hash(v + 7) & 0xffff) | (hash(v) & 0xffff0000u);
  const Path paths[] = {Path::kLines, Path::kLinear, Path::kDirty};
  for (int depth : {16, 32}) {
    for (Path path : paths) {
      // 41 is five steps of eight and one pixel more, so each possible tail length occurs both
      // alone and after full steps.
      for (int columns = 1; columns <= 41; columns++) {
        for (int skip : {0, 3}) {
          SCOPED_TRACE(testing::Message() << depth << "-bit, " << columns << " columns from column " << skip
                                          << (path == Path::kDirty    ? " dirty"
                                              : path == Path::kLinear ? " linear"
                                                                      : ""));
          ASSERT_EQ(blit_scale1(depth, columns, skip, path), "");
        }
      }
    }
  }
}

// A 15-bit direct-colour game whose pens hold a plain conversion has its
// colours computed, eight pixels a step; the screen must equal the lookup's.
TEST_F(Blit, PlainFifteenBitPensAreComputedAsTheLookupWouldGiveThem) {
  struct Format {
    const char* what;
    int shift[3];
    // Set for a six-bit channel, as green has in the 16-bit formats.
    bool wide[3];
  };
  const Format formats[] = {
      {"15-bit", {10, 5, 0}, {false, false, false}},
      {"16-bit", {11, 5, 0}, {false, true, false}},
      {"16-bit, blue on top", {0, 5, 11}, {false, true, false}},
      {"15-bit, blue on top", {0, 5, 10}, {false, false, false}},
  };
  for (const Format& f : formats) {
    ASSERT_TRUE(pen_tables_alloc(32768, true));
    for (uint32_t v = 0; v < 32768; v++) {
      uint32_t c = 0;
      for (int k = 0; k < 3; k++) {
        // Takes red, green and blue from bits 10, 5 and 0 for k = 0, 1 and 2.
        const uint32_t c5 = v >> (10 - 5 * k) & 31;
        // A six-bit channel repeats the top bit at the bottom, so that 31 becomes 63 and 16
        // becomes 33. A plain shift would give 62 for full green and would not be this conversion.
        c |= (f.wide[k] ? (c5 << 1 | c5 >> 4) : c5) << f.shift[k];
      }
      pen_lookup[v] = c | c << 16;
    }
    // Has to follow the filling of the pens, since the format is recognised from their contents.
    pen_direct = pen_direct_format();
    ASSERT_GE(pen_direct, 0) << f.what;
    for (int k = 0; k < 3; k++) {
      EXPECT_EQ(direct_pen_formats[pen_direct].shift[k], f.shift[k]) << f.what;
      EXPECT_EQ(direct_pen_formats[pen_direct].wide[k], f.wide[k]) << f.what;
    }
    for (int columns : {1, 7, 8, 13, 16, 41}) {
      for (Path path : {Path::kLines, Path::kDirty}) {
        SCOPED_TRACE(testing::Message() << f.what << ", " << columns << " columns"
                                        << (path == Path::kDirty ? " dirty" : ""));
        // The bitmap's random pixels also have values from 32768 up, so the computed colours must
        // agree with the table there as well.
        ASSERT_EQ(blit_scale1(16, columns, 3, path), "");
      }
    }
  }
  // One pen off the conversion, a colour above the pens, or a palette game's
  // pen count: looked up.
  pen_lookup[12345] ^= 0x00010001;
  EXPECT_EQ(pen_direct_format(), -1);
  pen_lookup[12345] ^= 0x00010001;
  ASSERT_GE(pen_direct_format(), 0);
  pen_lookup[40000] = 0x00010001;
  EXPECT_EQ(pen_direct_format(), -1);
  pen_lookup[40000] = 0;
  pen_mark_dirty(3);
  EXPECT_EQ(pen_direct, -1) << "a changed pen waits for the next upload";
  ASSERT_TRUE(pen_tables_alloc(4098, true));
  EXPECT_EQ(pen_direct_format(), -1);
}

TEST_F(Blit, ScanLineSlotsAtSingleHeightMatchTheirPlainSlots) {
  // 1x1, 2x1, 3x1 and 4x1 with scan lines draw every line.
  for (int slot : {2, 3, 14, 15, 26, 27, 38, 39}) {
    SCOPED_TRACE(slot);
    const Geometry g = {"", 200, 40, 40, 30, 40, 30, 0, 0, 0, 0};
    // Calls the tables directly below, without the chooser, and compares with a reference drawn
    // without scan lines.
    prepare(16, g);
    xmultiply = slot / 12 + 1;
    ymultiply = 1;
    host_settings.dirty = slot & 1;
    if (slot & 1) mark_pattern();
    blit_table_16[slot](bitmap);
    EXPECT_EQ(compare(reference(xmultiply, 1, false, slot & 1)), "");
  }
}

TEST_F(Blit, DirtyRunsStopAtUnmarkedCellsAndTheWindowEdge) {
  const Geometry g = {"", 64, 40, 64, 32, 40, 20, 0, 0, 0, 0};
  prepare(16, g);
  xmultiply = ymultiply = 1;
  std::memset(dirty_grid, 0, sizeof dirty_grid);
  // Cell 2 covers columns 32 to 47, but the window is 40 wide, so its copy must stop at 39; cell 1
  // between the two stays untouched.
  dirty_grid[0] = 1;
  dirty_grid[2] = 1;
  blit_table_16[1](bitmap);
  for (int line = 0; line < 40; line++) {
    const uint16_t* p = reinterpret_cast<const uint16_t*>(screen_write_line(line));
    for (int col = 0; col < 64; col++) {
      const bool copied = line < 16 && (col < 16 || (col >= 32 && col < 40));
      if (copied) {
        ASSERT_EQ(p[col], source_pixel(col, line)) << col << "," << line;
      } else {
        ASSERT_EQ(p[col], 0xa5a5) << col << "," << line;
      }
    }
  }
}

TEST_F(Blit, TripleBufferingFlipsThroughThreePages) {
  const Geometry g = {"", 320, 100, 64, 40, 64, 40, 0, 0, 8, 4};
  prepare(16, g, 3 * 512);
  // Width of one page; the mode above is three of them wide. TearDown switches triple buffering
  // off again.
  virtual_width = 512;
  host_settings.triplebuffer = 1;
  xmultiply = ymultiply = 1;
  vbios_log_clear();
  for (int frame = 0; frame < 4; frame++) {
    const int page = (frame % 3) * 512;
    // The page is checked before the blit and the display start after it: a frame is drawn first
    // and shown next, and then drawing moves on to the following page.
    EXPECT_EQ(draw_page_x, page);
    blit_table_16[0](bitmap);
    const uint16_t* line = reinterpret_cast<const uint16_t*>(screen_write_line(4));
    EXPECT_EQ(line[page + 8], source_pixel(0, 0));
    EXPECT_EQ(screen_display_start_x(), page);
  }
  ASSERT_EQ(vbios_log().size(), 4u);
  const int starts[] = {0, 512, 1024, 0};
  for (int i = 0; i < 4; i++) {
    // VBE function 0x4f07 with bx 0 sets the display start to column cx and line dx.
    EXPECT_EQ(vbios_log()[i].in.ax, 0x4f07);
    EXPECT_EQ(vbios_log()[i].in.bx, 0);
    EXPECT_EQ(vbios_log()[i].in.cx, starts[i]);
    EXPECT_EQ(vbios_log()[i].in.dx, 0);
  }
  // Dirty blits keep to the left page and flip nothing.
  draw_page_x = 512;
  host_settings.dirty = 1;
  mark_pattern();
  blit_table_16[1](bitmap);
  EXPECT_EQ(vbios_log().size(), 4u);
  EXPECT_EQ(draw_page_x, 512);
}

TEST_F(Blit, LinearPathIsChosenOnlyWhereItIsValid) {
  struct Case {
    // Option 1 forces the linear path and 0 forbids it. Automatic choice needs MMX, one of the
    // drivers VESA3 and VESA2L, and a scale that passes: 1x1 and 2x2 do here, 3x1 and 2x3 do not.
    int mmx_option, cpu_mmx;
    int32_t driver;
    int x, y;
    int want;
  };
  const Case cases[] = {
      {OPTION_AUTO, 1, GFX_ID_VESA3, 2, 2, 1},  {OPTION_AUTO, 1, GFX_ID_VESA2L, 1, 1, 1},
      {OPTION_AUTO, 1, GFX_ID_VESA2B, 1, 1, 0}, {OPTION_AUTO, 1, GFX_ID_VESA1, 2, 2, 0},
      {OPTION_AUTO, 0, GFX_ID_VESA3, 1, 1, 0},  {OPTION_AUTO, 1, GFX_ID_VESA3, 3, 1, 0},
      {OPTION_AUTO, 1, GFX_ID_VESA3, 2, 3, 0},  {1, 0, GFX_ID_VESA1, 3, 3, 1},
      {0, 1, GFX_ID_VESA3, 1, 1, 0},
  };
  for (const Case& c : cases) {
    host_settings.mmx = c.mmx_option;
    cpu_set_mmx(c.cpu_mmx);
    host_settings.vesamode = c.driver;
    xmultiply = c.x;
    ymultiply = c.y;
    display_choose_blitter(false);
    EXPECT_EQ(use_mmx, c.want) << c.mmx_option << " " << c.cpu_mmx << " " << c.x << "x" << c.y;
  }
}

TEST_F(Blit, ForcedLinearPathOnABankedDriverStillDrawsCorrectly) {
  const Geometry g = {"", 200, 80, 64, 40, 64, 40, 0, 0, 8, 0};
  prepare(16, g);
  // The forced option overrides the driver test that keeps automatic choice off VESA2B, and the
  // picture still has to be right.
  host_settings.mmx = 1;
  host_settings.vesamode = GFX_ID_VESA2B;
  host_settings.scanlines = 1;
  xmultiply = ymultiply = 2;
  display_choose_blitter(false);
  update_screen(bitmap);
  EXPECT_EQ(compare(reference(2, 2, true, false)), "");
}

TEST_F(Blit, NothingIsDrawnWithoutPensOrForAnotherDepth) {
  const Geometry g = {"", 100, 40, 32, 16, 32, 16, 0, 0, 0, 0};
  prepare(16, g);
  xmultiply = ymultiply = 1;
  // Without a pen table a 16-bit blit has no colours to look up and must leave the screen as it
  // is.
  pen_tables_free();
  blit_table_16[0](bitmap);
  EXPECT_EQ(compare(std::vector<uint8_t>(100 * 40 * 2, kSentinel)), "");
  blit_table_32[0](bitmap);  // a 16-bit bitmap on the 32-bit table
  EXPECT_EQ(compare(std::vector<uint8_t>(100 * 40 * 2, kSentinel)), "");
  blit_undefined(bitmap);
  EXPECT_EQ(compare(std::vector<uint8_t>(100 * 40 * 2, kSentinel)), "");
}

TEST_F(Blit, SlotFormula) {
  EXPECT_EQ(blit_slot(1, 1, 0, 0), 0);
  // (2 - 1) x 12 + (2 - 1) x 4 + 2 for scan lines = 18. Scales outside 1 to 4 across or 1 to 3
  // down give -1, not a slot of another scale.
  EXPECT_EQ(blit_slot(2, 2, 1, 0), 18);
  EXPECT_EQ(blit_slot(3, 1, 0, 1), 25);
  EXPECT_EQ(blit_slot(4, 3, 1, 1), 47);
  EXPECT_EQ(blit_slot(5, 1, 0, 0), -1);
  EXPECT_EQ(blit_slot(1, 4, 0, 0), -1);
  EXPECT_EQ(blit_slot(0, 1, 0, 0), -1);
}

// ---- the line loops on their own

TEST(LineLoop, SixteenBitPixelsComeFromTheLowHalfOfTheirPen) {
  std::vector<uint32_t> lookup(65536);
  for (uint32_t v = 0; v < 65536; v++) lookup[v] = (v * 3 + 7) * 0x10001u & 0xffffffffu;
  uint32_t* saved = pen_lookup;
  pen_lookup = lookup.data();
  uint16_t source[304];
  for (int i = 0; i < 304; i++) source[i] = static_cast<uint16_t>(i + 1);
  std::vector<uint16_t> screen(310, 0xeeee);
  // The loop takes columns, lines, source, source pitch, screen and screen pitch. With a single
  // line neither pitch is needed, hence the zeros.
  mmx_line_loop(2, 1, 1, false)(300, 1, reinterpret_cast<const uint8_t*>(source), 0,
                                reinterpret_cast<uint8_t*>(screen.data()), 0);
  for (int i = 0; i < 300; i++) ASSERT_EQ(screen[i], static_cast<uint16_t>(lookup[i + 1])) << i;
  for (int i = 300; i < 310; i++) EXPECT_EQ(screen[i], 0xeeee) << "written past the window at " << i;
  pen_lookup = saved;
}

TEST(LineLoop, StemsWriteTheirLinesAndLeaveTheScanLines) {
  struct Case {
    int x, y;
    bool scan;
    std::vector<bool> lines;  // which of the y lines of a source line are written
  };
  const Case cases[] = {
      {2, 2, true, {true, false}},       {2, 2, false, {true, true}},         {3, 3, false, {true, true, true}},
      {3, 3, true, {true, true, false}}, {4, 3, true, {true, true, false}},   {1, 2, true, {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "x" << c.y << (c.scan ? "s" : ""));
    const uint32_t source[2][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    // Two spare pixels per line; the first is checked after each line for a write past the end.
    const int width = 4 * c.x + 2;
    std::vector<uint32_t> screen(static_cast<size_t>(width) * 2 * c.y, 0);
    // Both pitches are in bytes. The screen pitch is that of one screen line, not of the whole
    // group made from a source line.
    mmx_line_loop(4, c.x, c.y, c.scan)(4, 2, reinterpret_cast<const uint8_t*>(source), sizeof source[0],
                                       reinterpret_cast<uint8_t*>(screen.data()), width * 4);
    for (int r = 0; r < 2; r++) {
      for (int k = 0; k < c.y; k++) {
        const uint32_t* line = &screen[(static_cast<size_t>(r) * c.y + k) * width];
        for (int p = 0; p < 4 * c.x; p++) {
          ASSERT_EQ(line[p], c.lines[k] ? source[r][p / c.x] : 0u) << "line " << r * c.y + k << " pixel " << p;
        }
        EXPECT_EQ(line[4 * c.x], 0u);
      }
    }
  }
}

}  // namespace
}  // namespace vorn_test
