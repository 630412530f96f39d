// The graphics viewer on a synthetic machine with two gfx sets and a
// palette, driven by key scripts; what it draws is read back through the
// front-end call recorder, or from the bitmap where the pixels matter.
#include "ui/ui_gfx_viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "drivers/neogeo/neogeo_video.h"
#include "ui/ui_draw.h"
#include "ui/ui_frame.h"
#include "ui/ui_key_fixture.h"
#include "video/copybitmap.h"
#include "video/drawing.h"
#include "video/gfx.h"

namespace {

// One drawn page: the title, the elements (front-end calls of gfx sets
// other than the font) and the boxes.
struct Page {
  std::string title;
  std::vector<DrawgfxCall> elements;
  std::vector<vorn_test::BoxFillCall> boxes;
  std::vector<std::pair<int, std::string>> heads;  // UI font text below the title, by row
};

// A gfx set without pixels (the recorder takes the calls).
struct FakeSet {
  // The set points into the vectors of this same object. It has to outlive its use through
  // Machine->gfx, and a copy would still point at the vectors of the original.
  GfxSet set{};
  std::vector<uint32_t> colours;
  std::vector<uint8_t> pixels;
  FakeSet(int w, int h, uint32_t elements, uint32_t colour_codes, bool with_colours) {
    set.width = w;
    set.height = h;
    set.total_elements = elements;
    set.color_granularity = 16;
    set.total_color_codes = colour_codes;
    // Without colours the colortable stays null, which the viewer answers by drawing with raw
    // pens.
    if (with_colours) {
      colours.resize(16 * colour_codes);
      // Entries count up from 0x100 with 16 to a colour code, so colour 1 begins at 0x110 and no
      // entry is 0.
      std::iota(colours.begin(), colours.end(), 0x100u);
      set.colortable = colours.data();
    }
    pixels.assign(size_t(w) * size_t(h) * elements, 1);
    set.pixels = pixels.data();
    // The elements lie one after another without padding: a line is w bytes on from the last, an
    // element w * h.
    set.line_modulo = w;
    set.element_modulo = w * h;
  }
};

class GfxViewerTest : public vorn_test::UiKeyTest {
 protected:
  void SetUp() override {
    UiKeyTest::SetUp();
    host_settings.joystick = 0;
    game_.machine.total_colors = 4096;
    game_.machine.color_table_len = 0;
    pens_.resize(4096);
    // The value tells the index: pen n is 0x10000 + n, so a recorded box shows which palette entry
    // it was drawn from. The lookup table is all 7 until a test changes an entry.
    std::iota(pens_.begin(), pens_.end(), 0x10000u);
    clut_.assign(512, 7);
    Machine->pens = pens_.data();
    Machine->remapped_colortable = clut_.data();
    Machine->gfx[0] = &set0_.set;
    Machine->gfx[1] = &set1_.set;
    Machine->orientation = 0;
    Machine->ui_orientation = 0;
    bitmap_ = osd_alloc_bitmap(320, 224, 16);
    ASSERT_NE(bitmap_, nullptr);
  }
  void TearDown() override {
    osd_release_bitmap(bitmap_);
    // The sets are members of the fixture or locals of a test, so the global machine must not keep
    // pointers to them. The same goes for the pen and colour tables below.
    for (GfxSet*& g : Machine->gfx) g = nullptr;
    Machine->pens = nullptr;
    Machine->remapped_colortable = nullptr;
    Machine->orientation = 0;
    Machine->ui_orientation = 0;
    full_refresh_pending = 0;
    ui_gfx_viewer_tile_drawer = neo_draw_sprite_tile;
    UiKeyTest::TearDown();
  }

  static void area(int x, int y, int w, int h) {
    Machine->uixmin = x;
    Machine->uiymin = y;
    Machine->uiwidth = w;
    Machine->uiheight = h;
  }
  // Runs the viewer over a script; its turns read frames 1 on (frame 0 is
  // held before the first page is shown).  The script's end quits it.
  void run(std::vector<std::vector<int>> frames) {
    frames.insert(frames.begin(), std::vector<int>{});
    // The end of an earlier script leaves the quit flag raised. A test that calls run repeatedly
    // would otherwise have the viewer quit before it had shown its pages.
    osd_quit_requested = 0;
    keys(std::move(frames));
    ui_gfx_viewer(bitmap_);
  }
  // The pages drawn, in order.
  std::vector<Page> pages() const {
    // Splits the flat call list into pages. The viewer draws a page's contents first and its title
    // last, so whatever was gathered before a title belongs to that title's page.
    std::vector<Page> out;
    bool in_title = false;
    int title_x = 0;
    Page cur;
    for (const vorn_test::RecordedDraw& r : rec_->calls()) {
      const bool font = !r.is_box && r.draw.gfx == Machine->uifont;
      // Font text in the top row of the UI area is the title; font text in any other row becomes a
      // head.
      const bool title = font && r.draw.y == Machine->uiymin;
      // A page ends where its title does: at the next call that is not part
      // of it, or at the start of the next title.
      if (in_title && (!title || r.draw.x <= title_x)) {
        out.push_back(cur);
        cur = Page{};
        in_title = false;
      }
      if (r.is_box) {
        cur.boxes.push_back(r.box);
      } else if (title) {
        cur.title += char(r.draw.code);
        title_x = r.draw.x;
        in_title = true;
      } else if (font) {
        // A change of row starts a new head, so the glyphs of one row have to come one after
        // another in the call list.
        if (cur.heads.empty() || cur.heads.back().first != r.draw.y) cur.heads.push_back({r.draw.y, ""});
        cur.heads.back().second += char(r.draw.code);
      } else {
        cur.elements.push_back(r.draw);
      }
    }
    // The last title has no call after it to close its page, so it is closed here.
    if (in_title) out.push_back(cur);
    return out;
  }

  HostBitmap* bitmap_ = nullptr;
  std::vector<uint32_t> pens_;
  std::vector<uint32_t> clut_;
  // 8 x 8, 3000 elements, 4 colour codes; 16 x 16, 40 elements, raw pens.
  // On 320 x 224 with the 6 x 8 font: 40 x 27 = 1080 a page, and 20 x 13.
  FakeSet set0_{8, 8, 3000, 4, true};
  FakeSet set1_{16, 16, 40, 1, false};
};

// Upper case without padding, as the title prints element codes, so the two can be compared as
// text.
std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%X", v);
  return b;
}

// A page of set 0 holds 40 * 27 = 1080 elements, 0x438. Page Down therefore goes from 0 to 438 to
// 870, where the 840 elements up to 2999 (BB7) remain. One more press draws nothing, which gives
// four pages in all: the palette and three of the set. The empty entries between keys let a key
// go, so that the next one is a new press.
TEST_F(GfxViewerTest, KeysMoveThroughModesPagesAndColours) {
  constexpr int R = KEY_RIGHT, L = KEY_LEFT, U = KEY_UP, D = KEY_DOWN, PD = KEY_PGDN, PU = KEY_PGUP;
  constexpr int SH = KEY_LSHIFT, CT = KEY_LCONTROL;
  struct Case {
    const char* what;
    int clut;  // colour table length
    std::vector<std::vector<int>> keys;
    std::string title;  // of the last page
    int pages;          // pages drawn
  } cases[] = {
      {"no lookup table: Right goes from PALETTE to set 0", 0, {{R}}, "GFXSET 0 COLOR  0 CODE 0-437", 2},
      {"and Left comes back", 0, {{R}, {}, {L}}, "PALETTE", 3},
      {"with a lookup table Right shows it", 512, {{R}}, "CLUT", 2},
      {"from CLUT to set 0 and back by way of CLUT", 512, {{R}, {}, {R}, {}, {L}}, "CLUT", 4},
      {"Left on PALETTE stays", 0, {{L}, {}, {L}}, "PALETTE", 1},
      {"Right past the last set stays", 0, {{R}, {}, {R}, {}, {R}}, "GFXSET 1 COLOR  0 CODE 0-27", 3},
      {"Page Down by a page", 0, {{R}, {}, {PD}}, "GFXSET 0 COLOR  0 CODE 438-86F", 3},
      {"Page Down stops at the last page", 0, {{R}, {}, {PD}, {}, {PD}, {}, {PD}}, "GFXSET 0 COLOR  0 CODE 870-BB7",
       4},
      {"shift steps an element", 0, {{R}, {}, {SH, PD}, {}, {SH, PD}}, "GFXSET 0 COLOR  0 CODE 2-439", 4},
      {"ctrl steps a row", 0, {{R}, {}, {CT, PD}}, "GFXSET 0 COLOR  0 CODE 28-45F", 3},
      {"Page Up goes back a page, not below 0", 0, {{R}, {}, {PD}, {}, {SH, PD}, {}, {PU}, {}, {PU}},
       "GFXSET 0 COLOR  0 CODE 0-437", 6},
      {"Page Up at 0 stays", 0, {{R}, {}, {PU}}, "GFXSET 0 COLOR  0 CODE 0-437", 2},
      {"shift from the last page shows the rest", 0, {{R}, {}, {PD}, {}, {PD}, {}, {SH, PD}},
       "GFXSET 0 COLOR  0 CODE 871-BB7", 5},
      {"the colour stops at the set's last code", 0, {{R}, {}, {U}, {}, {U}, {}, {U}, {}, {U}, {}, {U}},
       "GFXSET 0 COLOR  3 CODE 0-437", 5},
      {"and at 0", 0, {{R}, {}, {U}, {}, {D}, {}, {D}}, "GFXSET 0 COLOR  0 CODE 0-437", 4},
      {"no colours on the palette", 0, {{U}}, "PALETTE", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game_.machine.color_table_len = c.clut;
    // Recording starts afresh for a case and stops after it, so pages() sees the calls of this run
    // alone.
    record();
    run(c.keys);
    const std::vector<Page> p = pages();
    stop_recording();
    // An assertion and not an expectation, because p.back() below needs at least one page.
    ASSERT_EQ(static_cast<int>(p.size()), c.pages);
    EXPECT_EQ(p.back().title, c.title);
    for (const Page& page : p) {
      // Palette and CLUT pages draw boxes and have no CODE range in their title.
      if (page.elements.empty()) continue;
      // The title names the first and the last element drawn.
      const std::string range = hex(page.elements.front().code) + "-" + hex(page.elements.back().code);
      EXPECT_EQ(page.title.substr(page.title.find("CODE ") + 5), range) << page.title;
    }
  }
}

TEST_F(GfxViewerTest, ElementsAreLaidOutInRowsBelowTheTitle) {
  area(16, 8, 320 - 32, 224 - 8);  // 36 a row, 26 rows
  record();
  // Four pages: the palette, set 0 in colour 0, set 0 in colour 1, then set 1.
  run({{KEY_RIGHT}, {}, {KEY_UP}, {}, {KEY_RIGHT}});
  const std::vector<Page> p = pages();
  ASSERT_EQ(p.size(), 4u);
  const std::vector<DrawgfxCall>& e = p[1].elements;
  ASSERT_EQ(e.size(), 36u * 26u);
  EXPECT_EQ(p[1].title, "GFXSET 0 COLOR  0 CODE 0-3A7");
  // The first element, the last of the first row, the first of the second row and the last of the
  // page. Element 36 wraps to x 16, y 24. The page holds 36 * 26 = 936 elements, so its last code
  // is 935, 3A7 in the title.
  for (size_t k : {size_t(0), size_t(35), size_t(36), e.size() - 1}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(e[k].code, k);
    EXPECT_EQ(e[k].x, 16 + int(k % 36) * 8);
    EXPECT_EQ(e[k].y, 8 + 8 + int(k / 36) * 8);
    EXPECT_EQ(e[k].pen_mode, PENMODE_OPAQUE);
    EXPECT_EQ(e[k].entry, DrawgfxEntry::drawgfx);
    EXPECT_FALSE(e[k].has_clip);
    EXPECT_EQ(e[k].flip_x | e[k].flip_y, 0);
  }
  EXPECT_EQ(p[2].elements[0].color, 1u) << "drawn in the chosen colour";
  // Set 1 has no colour table: raw pens, in the colour kept from set 0.
  EXPECT_EQ(p[3].title, "GFXSET 1 COLOR  1 CODE 0-27");
  EXPECT_EQ(p[3].elements.size(), 40u);
  EXPECT_EQ(p[3].elements[0].pen_mode, PENMODE_OPAQUE_RAW);
  // With 288 pixels of width, 18 elements of 16 fit in a row: element 17 ends the first and
  // element 18 begins the second.
  EXPECT_EQ(p[3].elements[17].x, 16 + 17 * 16);
  EXPECT_EQ(p[3].elements[18].x, 16);
  EXPECT_EQ(p[3].elements[18].y, 8 + 8 + 16);
}

// The script presses Page Down more often than there are pages, so that it also tests the stop at
// the end. With 1000 colours three full pages take 768, and page 3 holds the remaining 232.
TEST_F(GfxViewerTest, PalettePagesHoldUpTo256Entries) {
  struct Case {
    int colours;
    int page_downs;
    int last_page;
    int last_count;
  } cases[] = {{4096, 20, 15, 256}, {1000, 5, 3, 232}, {256, 2, 0, 256}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colours);
    game_.machine.total_colors = c.colours;
    std::vector<std::vector<int>> keys;
    for (int i = 0; i < c.page_downs; i++) keys.insert(keys.end(), {{KEY_PGDN}, {}});
    record();
    run(keys);
    const std::vector<Page> p = pages();
    stop_recording();
    ASSERT_EQ(static_cast<int>(p.size()), c.last_page + 1) << "one page drawn per move";
    const Page& last = p.back();
    EXPECT_EQ(last.title, "PALETTE");
    ASSERT_EQ(static_cast<int>(last.boxes.size()), c.last_count);
    const int fw = Machine->uifontwidth, fh = Machine->uifontheight;  // 6 x 8: cells 8 wide
    for (int k : {0, 17, c.last_count - 1}) {
      SCOPED_TRACE(k);
      const vorn_test::BoxFillCall& b = last.boxes[size_t(k)];
      // With 1000 colours the last box is k = 231 on page 3, which is pen 3 * 256 + 231 = 999, the
      // last one. It sits in column 7 of row 14, at x 18 + 56 = 74.
      EXPECT_EQ(b.pen, pens_[size_t(c.last_page * 256 + k)]);
      EXPECT_EQ(b.x, 3 * fw + (k % 16) * 8);
      EXPECT_EQ(b.y, (k / 16 + 3) * fh);
      EXPECT_EQ(b.width, 8);
      EXPECT_EQ(b.height, fh);
    }
    // Column heads 0-F, then one row head per row in use.
    ASSERT_EQ(last.heads.size(), size_t(1 + (c.last_count + 15) / 16));
    EXPECT_EQ(last.heads[0].first, 2 * fh);
    EXPECT_EQ(last.heads[0].second, "0123456789ABCDEF");
    char head[8];
    // A row head is the entry number without its last hex digit, padded to three places. Page 3
    // begins at entry 0x300, so its first head is " 30".
    std::snprintf(head, sizeof head, "%3X", c.last_page * 16);
    EXPECT_EQ(last.heads[1].second, head);
    EXPECT_EQ(last.heads[1].first, 3 * fh);
  }
}

TEST_F(GfxViewerTest, TheLookupTableShowsTheRemappedColoursAndAnEmptyPaletteNA) {
  game_.machine.color_table_len = 20;
  // The box has to carry this value as it stands. The pen table has 4096 entries, so 0xabcd cannot
  // be an index into it.
  clut_[19] = 0xabcd;
  record();
  run({{KEY_RIGHT}, {}, {KEY_PGDN}});
  std::vector<Page> p = pages();
  stop_recording();
  ASSERT_EQ(p.size(), 2u) << "a lookup table of one page has no next page";
  EXPECT_EQ(p[1].title, "CLUT");
  ASSERT_EQ(p[1].boxes.size(), 20u);
  EXPECT_EQ(p[1].boxes[19].pen, 0xabcdu);

  game_.machine.total_colors = 0;
  record();
  // The script is just the empty entry that run puts in front, enough to show the first page,
  // which is the palette.
  run({});
  p = pages();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].title, "PALETTE");
  EXPECT_TRUE(p[0].boxes.empty());
  ASSERT_EQ(p[0].heads.size(), 1u);
  EXPECT_EQ(p[0].heads[0].second, "N/A");
  EXPECT_EQ(p[0].heads[0].first, 2 * Machine->uifontheight);
}

// The element is wider than the area and too tall for the space below the title, so no whole one
// fits. A page still takes one, and Page Down moves by that one: codes 0, 1, then 2.
TEST_F(GfxViewerTest, AnElementLargerThanTheAreaMakesAPageOfOne) {
  FakeSet big(32, 32, 5, 1, true);
  Machine->gfx[0] = &big.set;
  Machine->gfx[1] = nullptr;
  area(0, 0, 24, 32);
  record();
  run({{KEY_RIGHT}, {}, {KEY_PGDN}, {}, {KEY_PGDN}});
  const std::vector<Page> p = pages();
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[1].elements.size(), 1u);
  EXPECT_EQ(p[3].elements.size(), 1u);
  EXPECT_EQ(p[3].title, "GFXSET 0 COLOR  0 CODE 2-2");
}

TEST_F(GfxViewerTest, ShowGfxAndCancelLeaveWithAFullRedraw) {
  struct Case {
    const char* what;
    int key;
  } cases[] = {{"Show Gfx", KEY_F4}, {"UI Cancel", KEY_ESC}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Entered from the frame update on Show Gfx, left on the key.
    keys({{KEY_F4}, {}, {c.key}, {}, {}});
    full_refresh_pending = 0;
    osd_quit_requested = 0;
    ui_state_init();
    EXPECT_EQ(ui_frame_update(bitmap_), 0);
    EXPECT_EQ(osd_quit_requested, 0) << "left before the script ran out";
    EXPECT_EQ(script_->frames(), 2);
    EXPECT_EQ(full_refresh_pending, 1);
    script_.reset();
    // With the script gone nothing is held. Polling both inputs once records that, so that F4 is a
    // new press in the next case.
    for (int type : {IPT_UI_SHOW_GFX, IPT_UI_CANCEL}) ui_key_down_once(type);  // keys let go
  }
}

TEST_F(GfxViewerTest, AQuitRequestEndsIt) {
  host_->on_frame([] { osd_quit_requested = 1; });
  ui_gfx_viewer(bitmap_);
  EXPECT_EQ(host_->frames(), 1);
  host_->on_frame(nullptr);
}

TEST_F(GfxViewerTest, ThePageFollowsAMovedUiArea) {
  record();
  int frame = 0;
  // The area moves during the second frame and the quit comes in the fourth. Four frames but just
  // two sets of 256 boxes show that an unchanged page is not drawn again.
  host_->on_frame([&frame] {
    if (++frame == 2) ui_set_display_area(8, 4, 8 + 200 - 1, 4 + 100 - 1);  // the host's pan
    // Without this the viewer would stay in its loop for good, as no key script is running to end
    // it.
    if (frame == 4) osd_quit_requested = 1;
  });
  ui_gfx_viewer(bitmap_);
  host_->on_frame(nullptr);
  const std::vector<vorn_test::BoxFillCall> boxes = rec_->boxes();
  ASSERT_EQ(boxes.size(), 2u * 256u) << "drawn again once the area moved";
  // The corners passed to ui_set_display_area are inclusive. The second page starts from the new
  // corner: x 8 + 18 = 26, y 4 + 24 = 28.
  EXPECT_EQ(boxes[256].x, 8 + 3 * Machine->uifontwidth);
  EXPECT_EQ(boxes[256].y, 4 + 3 * Machine->uifontheight);
}

// Pixels of the only non-zero block of a 16-bit bitmap.
std::vector<uint16_t> drawn_block(const HostBitmap* b, int* w, int* h) {
  // The bounds start inside out, so the first non-zero pixel sets all four. On an empty bitmap
  // they stay so: the width and height come out negative, the pixel list is empty, and the
  // caller's check for a width of 8 fails.
  int x0 = b->width, y0 = b->height, x1 = -1, y1 = -1;
  for (int y = 0; y < b->height; y++)
    for (int x = 0; x < b->width; x++)
      if (static_cast<const uint16_t*>(b->line[y])[x] != 0) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  std::vector<uint16_t> out;
  *w = x1 - x0 + 1;
  *h = y1 - y0 + 1;
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) out.push_back(static_cast<const uint16_t*>(b->line[y])[x]);
  return out;
}

TEST_F(GfxViewerTest, ElementsLookAsInTheGameForEveryOrientationPair) {
  // One 8 x 8 element, every pen distinct from its mirror images.
  FakeSet one(8, 8, 1, 1, true);
  for (int i = 0; i < 64; i++) one.pixels[size_t(i)] = 1;
  // Two unlike pixels at one corner tell the orientations apart: a mirroring moves the pair to
  // another corner or reverses its order, and a swap of the axes turns it from a row into a
  // column.
  one.pixels[0] = 2;
  one.pixels[1] = 3;
  Machine->gfx[0] = &one.set;
  Machine->gfx[1] = nullptr;
  HostBitmap* screen = osd_alloc_bitmap(64, 64, 16);
  HostBitmap* game = osd_alloc_bitmap(64, 64, 16);
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(game, nullptr);
  ui_colortable[0] = ui_colortable[1] = 0;  // black text on black
  area(0, 0, 64, 64);
  for (int g = 0; g < 8; g++) {
    for (int u = 0; u < 8; u++) {
      // Skips the pairs in which just one of the two orientations swaps the axes.
      if ((g ^ u) & ORIENT_SWAPXY) continue;  // a UI turned by a quarter from the game is not made
      SCOPED_TRACE("game " + std::to_string(g) + " ui " + std::to_string(u));
      Machine->orientation = g;
      Machine->ui_orientation = u;
      bitmap_fill_pen(game, 0, nullptr);
      // The place does not matter: drawn_block returns the block without its position, so the
      // viewer may put its element elsewhere and still match.
      drawgfx(game, &one.set, 0, 0, 0, 0, 20, 20, nullptr, PENMODE_OPAQUE, 0);
      // The empty entry that run would add is written out here, because run draws on bitmap_ and
      // not on this screen.
      keys({{}, {KEY_RIGHT}, {}});
      ui_gfx_viewer(screen);
      script_.reset();
      // The end of the script raised the flag; left up, it would end the viewer at once for the
      // next pair.
      osd_quit_requested = 0;
      int gw = 0, gh = 0, sw = 0, sh = 0;
      const std::vector<uint16_t> want = drawn_block(game, &gw, &gh);
      const std::vector<uint16_t> got = drawn_block(screen, &sw, &sh);
      EXPECT_EQ(gw, 8);
      EXPECT_EQ(sw, gw);
      EXPECT_EQ(sh, gh);
      EXPECT_EQ(got, want);
    }
  }
  Machine->orientation = 0;
  Machine->ui_orientation = 0;
  osd_release_bitmap(screen);
  osd_release_bitmap(game);
}

// ---- the Neo-Geo sprite set

struct TileCall {
  const GfxSet* gfx;
  uint32_t code;
  int colour, flipx, flipy, sx, sy, zoom_x, lines;
  ClipRect clip;
};
// The drawer hook is a plain function pointer and can carry no state, so the calls are gathered in
// a global that the test clears first.
std::vector<TileCall> tile_calls;
void record_tile(HostBitmap*, const GfxSet* gfx, uint32_t code, int colour, int flipx, int flipy, int sx, int sy,
                 int zoom_x, int lines, const ClipRect& clip) {
  tile_calls.push_back({gfx, code, colour, flipx, flipy, sx, sy, zoom_x, lines, clip});
}

TEST_F(GfxViewerTest, NeoGeoSpritesGoThroughTheTileDrawer) {
  // The parent record is what marks the game as Neo-Geo here; set 2 is then drawn through the hook
  // and not through drawgfx.
  game_.game.parent = &neogeo_bios_record;
  FakeSet sprites(16, 16, 512, 256, true);  // the set's own count is larger
  Machine->gfx[2] = &sprites.set;
  const uint32_t saved_count = neo_sprite_tile_count;
  neo_sprite_tile_count = 300;
  tile_calls.clear();
  EXPECT_EQ(ui_gfx_viewer_tile_drawer, &neo_draw_sprite_tile) << "the sprite drawer unless a test sets one";
  ui_gfx_viewer_tile_drawer = record_tile;
  area(0, 0, 320, 224);  // 20 a row, 13 rows: 260 a page
  record();
  // Sets 0, 1 and 2 in turn, then colour 1, then Page Down to tile 260 (104 in hex), where 40 of
  // the 300 tiles remain. The last Page Down has nowhere to go.
  run({{KEY_RIGHT}, {}, {KEY_RIGHT}, {}, {KEY_RIGHT}, {}, {KEY_UP}, {}, {KEY_PGDN}, {}, {KEY_PGDN}});
  const std::vector<Page> p = pages();
  // Both globals are put back before the first assertion that could leave the test early. The
  // drawer hook is restored by TearDown.
  neo_sprite_tile_count = saved_count;
  game_.game.parent = &empty_game_record;

  for (const Page& page : p)
    for (const DrawgfxCall& e : page.elements) EXPECT_NE(e.gfx, &sprites.set) << page.title << ": drawgfx of set 2";
  ASSERT_EQ(p.size(), 6u) << "the second Page Down finds no further page";
  EXPECT_EQ(p[3].title, "GFXSET 2 COLOR  0 CODE 0-103");
  EXPECT_EQ(p[5].title, "GFXSET 2 COLOR  1 CODE 104-12B") << "the page stops at tile 299";
  ASSERT_EQ(tile_calls.size(), 260u + 260u + 40u);
  // Tile 21 is the second tile of the second row.
  const TileCall& t = tile_calls[21];
  EXPECT_EQ(t.gfx, &sprites.set);
  EXPECT_EQ(t.code, 21u);
  EXPECT_EQ(t.colour, 0);
  EXPECT_EQ(t.flipx | t.flipy, 0);
  EXPECT_EQ(t.sx, 16);
  // One line lower than the title height plus one row of tiles, which would give 24. Elements
  // drawn through drawgfx do not have this extra line.
  EXPECT_EQ(t.sy, 8 + 16 + 1);
  EXPECT_EQ(t.zoom_x, 16);
  EXPECT_EQ(t.lines, 16);
  EXPECT_EQ(t.clip.min_x, 0);
  EXPECT_EQ(t.clip.max_x, 319);
  EXPECT_EQ(t.clip.min_y, 0);
  EXPECT_EQ(t.clip.max_y, 223);
  EXPECT_EQ(tile_calls.back().code, 299u);
  EXPECT_EQ(tile_calls.back().colour, 1);
}

}  // namespace
