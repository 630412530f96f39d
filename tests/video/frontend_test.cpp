// Drawing front ends: the same drawing under every orientation code reads
// back alike in game coordinates; PIL's transposes agree on the physical
// pictures; the cases the front ends are known by.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "png.h"
#include "support/draw_recorder.h"
#include "support/log_capture.h"
#include "support/png_tools.h"
#include "video/copybitmap.h"
#include "video/drawgfx.h"
#include "video/drawgfxzoom.h"
#include "frontend_fixture.h"

using namespace vorn_test;

namespace {

// The sides differ on purpose: a code with ORIENT_SWAPXY gives a 32 x 48 physical bitmap, so code
// that mixes up width and height reads back differently.
constexpr int GW = 48, GH = 32;

// Draws one scene through every front end onto a screen of the given code;
// returns the screen and the priority plane in game coordinates.
struct SceneResult {
  // Each vector holds GW * GH values, game row by game row, so results from different codes
  // compare element by element even when their physical bitmaps differ in shape.
  std::vector<uint32_t> screen, plane;
};

SceneResult draw_scene(int code, int depth) {
  // Declared before the screen because GameScreen overwrites palette_entries; being destroyed
  // last, this object puts the old value back after the screen is gone.
  DrawGlobals globals;
  GameScreen s(code, depth, GW, GH);
  const int w = 10, h = 7;
  // Element 0 uses pens 0 to 8, element 1 pens 0 to 4. With the default 16 pens a colour and 4
  // colours, the table runs from 0x20 to 0xdd, which still fits an 8-bit screen.
  GameSet set(code, w, h, {pattern(w, h, 9), pattern(w, h, 5, 2)});
  HostBitmap* b = s.bitmap();
  bitmap_fill_pen(b, 3, nullptr);
  // Rectangles are given as min_x, max_x, min_y, max_y with both ends included: this one covers
  // columns 2 to 20 and rows 1 to 9.
  const ClipRect band{2, 20, 1, 9};
  bitmap_fill_pen(b, 7, &band);
  // One clip inside the screen, one reaching below its 32 rows, and one a single row high that
  // runs past both sides.
  const ClipRect clips[] = {{5, 30, 3, 20}, {0, 12, 0, 40}, {-10, 100, 12, 12}};
  int n = 0;
  for (int fy = 0; fy < 2; fy++)
    for (int fx = 0; fx < 2; fx++) {
      // The four flip pairs land at (-4, -3), (9, 4), (22, 11) and (35, 18), so the first sprite
      // is cut by the left and top edges.
      const int x = n * 13 - 4, y = n * 7 - 3;
      drawgfx(b, &set.set, n & 1, 1, fx, fy, x, y, nullptr, PENMODE_KEYPEN, 0);
      // Here n is passed unmasked: 2 and 3 exceed the two elements and wrap to 0 and 1.
      for (const ClipRect& c : clips) drawgfx(b, &set.set, n, 2, fx, fy, x + 3, y + 9, &c, PENMODE_OPAQUE, 0);
      // Raw mode writes colour plus pen, so colour 3 leaves values 3 to 6 for pens 0 to 3, and pen
      // 4 is the transparent one.
      drawgfxzoom(b, &set.set, 1, 3, fx, fy, x + 20, y + 4, &clips[n % 3], PENMODE_KEYPEN_RAW, 4, 0x10000, 0x10000);
      n++;
    }

  // Sprites through the priority plane: bytes of 1 hide them, and the
  // first sprite stays in front of the second.
  HostBitmap* plane = s.make_bitmap(GW, GH, 8);
  // Set before the pdrawgfx calls, which fall back to plain drawgfx behaviour without a plane. The
  // plane comes from the same screen, so its axes are exchanged together with the picture's.
  priority_plane = plane;
  const ClipRect hide{10, 25, 5, 15};
  bitmap_fill_pen(plane, 1, &hide);
  // The sprite covers columns 8 to 17 and rows 8 to 14. Bit 1 of the mask stands for plane byte 1,
  // so columns 10 to 17 are hidden and 8 and 9 stay visible.
  pdrawgfx(b, &set.set, 0, 0, 1, 0, 8, 8, nullptr, PENMODE_KEYPEN, 0, 1u << 1);
  // A mask of 0 still respects byte 31, the mark pdrawgfx leaves behind, and that is what keeps
  // this sprite behind the first where they overlap.
  pdrawgfx(b, &set.set, 1, 1, 0, 1, 12, 10, &clips[0], PENMODE_KEYPEN, 0, 0);

  // A bitmap drawn under the same code, copied with flips and a key.
  HostBitmap* src = s.make_bitmap(20, 12);
  drawgfx(src, &set.set, 0, 3, 0, 0, 0, 0, nullptr, PENMODE_OPAQUE, 0);
  // Columns 11 to 20 on a bitmap 20 wide: the last one is cut off. What neither element covers
  // stays as allocated and is copied too.
  drawgfx(src, &set.set, 1, 2, 1, 0, 11, 4, nullptr, PENMODE_OPAQUE, 0);
  // Copies compare finished colours, not pens, so the key is the table entry for colour 3, pen 0:
  // 0x20 + 48 * 3 = 0xb0.
  const uint32_t key = set.colortable[3 * 16 + 0];
  copybitmap(b, src, 0, 0, 26, 18, nullptr, PENMODE_KEYPEN, key);
  // This copy crosses the left and bottom edges, the next one the right and top edges, so clipping
  // is tried on each side of the screen.
  copybitmap(b, src, 1, 0, -5, 22, &clips[1], PENMODE_OPAQUE, 0);
  copybitmap(b, src, 1, 1, 30, -4, nullptr, PENMODE_OPAQUE, 0);
  // The plane belongs to the screen object, which is freed before DrawGlobals restores the
  // pointer; clearing it here keeps the global from outliving the bitmap.
  priority_plane = nullptr;
  return {s.game_pixels(b), s.game_pixels(plane)};
}

}  // namespace

// Code 0 serves as the reference for each depth. Vector equality covers size as well as content,
// so a wrongly shaped bitmap fails too.
TEST(FrontEndOrientation, EveryCodeReadsBackAsCodeZeroInGameCoordinates) {
  for (int depth : {8, 16, 32}) {
    const SceneResult want = draw_scene(0, depth);
    // The scene is not blank: sprites, fills and copies all left pixels.
    int distinct = 0;
    // 3 is the background, 7 the band, 0x20 + 3 * 17 is colour 1 pen 1, and 0x20 + 3 * 37 is
    // colour 2 pen 5. Without this check two blank scenes would agree and pass.
    for (uint32_t v : {3u, 7u, 0x20u + 3u * 17u, 0x20u + 3u * 37u})
      distinct += std::count(want.screen.begin(), want.screen.end(), v) > 0;
    ASSERT_EQ(distinct, 4) << depth;
    for (int code = 1; code < ORIENT_CODES; code++) {
      const SceneResult got = draw_scene(code, depth);
      EXPECT_EQ(got.screen, want.screen) << "code " << code << " depth " << depth;
      EXPECT_EQ(got.plane, want.plane) << "code " << code << " depth " << depth;
    }
  }
}

// The previous test reads back through orient_point, the fixture's own mapping. This one compares
// the physical pictures through an outside tool, so an error in that mapping cannot hide itself.
TEST(FrontEndOrientation, PhysicalPicturesArePilTransposesOfTheCodeZeroPicture) {
  if (pngtest::run_command("/usr/bin/python3 -c 'import PIL.Image'").status != 0)
    GTEST_SKIP() << "needs /usr/bin/python3 with PIL";
  pngtest::TempDir dir;
  // DrawGlobals does not cover the colour masks, so they are saved by hand and written back after
  // the loop.
  const uint32_t saved[3] = {direct_rgb_components[0], direct_rgb_components[1], direct_rgb_components[2]};
  for (int depth : {15, 32}) {
    // Direct colour: 5 bits a gun at 15 bits, 8 at 32.
    const bool wide = depth == 32;
    direct_rgb_components[0] = wide ? 0xff0000 : 0x7c00;
    direct_rgb_components[1] = wide ? 0x00ff00 : 0x03e0;
    direct_rgb_components[2] = wide ? 0x0000ff : 0x001f;
    // Both depths use the same file names, code0.png and up, so each needs its own folder.
    const std::string folder = dir.file("depth" + std::to_string(depth));
    ASSERT_EQ(pngtest::run_command("mkdir -p '" + folder + "'").status, 0);
    for (int code = 0; code < ORIENT_CODES; code++) {
      DrawGlobals globals;
      GameScreen s(code, depth, 40, 24);
      s.scope.desc.total_colors = 32768;
      // Drawn with four flip pairs at (-2, 1), (7, 6), (16, 11) and (25, 16): the first crosses
      // the left edge and the last the bottom one, as 16 + 9 exceeds 24 rows.
      GameSet set(code, 12, 9, {pattern(12, 9, 16)});
      bitmap_fill_pen(s.bitmap(), wide ? 0x123456 : 0x1234, nullptr);
      // Raw pens: every pen is its own colour.
      for (int i = 0; i < 4; i++)
        drawgfx(s.bitmap(), &set.set, 0, (wide ? 0x100400u : 0x0400u) * uint32_t(i + 1), i & 1, i >> 1, i * 9 - 2,
                i * 5 + 1, nullptr, PENMODE_KEYPEN_RAW, 0);
      PngMemoryStream out;
      ASSERT_EQ(png_write_bitmap(out, s.bitmap()), 1);
      pngtest::write_file(folder + "/code" + std::to_string(code) + ".png", out.written);
    }
    const auto r = pngtest::run_command("/usr/bin/python3 '" + std::string(VORN_TEST_SRCDIR) +
                                            "/video/pil_orient.py' '" + folder + "'",
                                        true);
    EXPECT_EQ(r.status, 0) << depth << ": " << r.output;
    // The exit status alone would not show that the script found the whole set of pictures; its
    // output must also name the full count.
    EXPECT_NE(r.output.find("8 codes match"), std::string::npos) << depth << ": " << r.output;
  }
  direct_rgb_components[0] = saved[0];
  direct_rgb_components[1] = saved[1];
  direct_rgb_components[2] = saved[2];
}

// ---- the cases the front ends are known by

namespace {

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores. The check is a plain function pointer, so the lambdas cannot capture anything.
struct EdgeCase {
  const char* name;
  void (*check)();
};
// GoogleTest finds this through the type's namespace and prints the name instead of the struct's
// raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

int frame_number;
int fake_frame() { return frame_number; }

// 3 and 16 share no factor, so each of the 16 pens occurs exactly once; column 1 holds pen 3,
// column 5 pen 15.
const std::vector<uint8_t> ramp16 = pattern(16, 1, 16);  // pens 0, 3, 6, ... 15 (x * 3 % 16)

// Each case builds its own screen and globals. Many expect untouched pixels to read 0, so they
// depend on fresh bitmaps being cleared.
const EdgeCase cases[] = {
    {"RawModeDrawsWithoutColourTableAndKeepsTheColourWhole",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 32, 8);
       GameSet set(0, 16, 1, {ramp16});
       set.set.colortable = nullptr;
       drawgfx(s.bitmap(), &set.set, 0, 0x1234, 0, 0, 0, 0, nullptr, PENMODE_OPAQUE_RAW, 0);
       for (int x = 0; x < 16; x++) EXPECT_EQ(raw_get(s.bitmap(), x, 0), 0x1234u + ramp16[x]);
       GameScreen s8(0, 8, 32, 8);
       drawgfx(s8.bitmap(), &set.set, 0, 0x1234, 0, 0, 0, 0, nullptr, PENMODE_OPAQUE_RAW, 0);
       // Pen 15 gives 0x1234 + 15 = 0x1243, and an 8-bit pixel keeps the low byte, 0x43.
       EXPECT_EQ(raw_get(s8.bitmap(), 5, 0), (0x1234u + ramp16[5]) & 0xff);
       EXPECT_STREQ(ui_message_text, "");
     }},
    {"CodesAndColoursWrapAsUnsigned",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 32, 8);
       GameSet set(0, 2, 1, {{1, 2}, {3, 4}, {5, 6}}, 16, 4);
       // 3 % 3 = 0 and 5 % 4 = 1, so the first pixel takes entry 16 + 1.
       drawgfx(s.bitmap(), &set.set, 3, 5, 0, 0, 0, 0, nullptr, PENMODE_OPAQUE, 0);  // element 0, colour 1
       EXPECT_EQ(raw_get(s.bitmap(), 0, 0), set.colortable[16 + 1]);
       // Taken as signed, -1 % 3 would be -1 and index before the first element.
       drawgfx(s.bitmap(), &set.set, uint32_t(-1), 0, 0, 0, 4, 0, nullptr, PENMODE_OPAQUE, 0);  // 0xffffffff % 3 = 0
       EXPECT_EQ(raw_get(s.bitmap(), 4, 0), set.colortable[1]);
     }},
    {"MissingSetOrColourTablePostsItsMessage",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 32, 8);
       drawgfx(s.bitmap(), nullptr, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_OPAQUE, 0);
       EXPECT_STREQ(ui_message_text, "drawgfx() gfx == 0");
       GameSet set(0, 16, 1, {ramp16});
       set.set.colortable = nullptr;
       drawgfx(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_KEYPEN, 0);
       EXPECT_STREQ(ui_message_text, "drawgfx() gfx->colortable == 0");
       // Column 1 holds pen 3, which would show if anything were drawn; column 0 holds the
       // transparent pen and would prove nothing.
       EXPECT_EQ(raw_get(s.bitmap(), 1, 0), 0u);
     }},
    {"EmptySetOrNoColourCodesDrawNothing",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 32, 8);
       GameSet set(0, 16, 1, {ramp16});
       // The wrap is a remainder by the element count, so a count of 0 has to be caught before it;
       // the same goes for the colour count below.
       set.set.total_elements = 0;
       drawgfx(s.bitmap(), &set.set, 5, 0, 0, 0, 0, 0, nullptr, PENMODE_OPAQUE_RAW, 0);
       drawgfxzoom(s.bitmap(), &set.set, 5, 0, 0, 0, 0, 0, nullptr, PENMODE_KEYPEN, 0, 0x20000, 0x20000);
       set.set.total_elements = 1;
       set.set.total_color_codes = 0;
       drawgfx(s.bitmap(), &set.set, 0, 3, 0, 0, 0, 0, nullptr, PENMODE_OPAQUE, 0);
       drawgfxzoom(s.bitmap(), &set.set, 0, 3, 0, 0, 0, 0, nullptr, PENMODE_KEYPEN, 0, 0x20000, 0x20000);
       for (int x = 0; x < 32; x++) EXPECT_EQ(raw_get(s.bitmap(), x, 0), 0u);
     }},
    {"PenUsageSkipsFullyTransparentElementsAndOpensFullyOpaqueOnes",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 32, 8);
       GameSet set(0, 4, 1, {{0, 0, 0, 0}, {1, 2, 1, 2}});
       set.with_pen_usage();
       set.usage[1] = 0x6;  // pens 1 and 2
       // 0x999 lies above the largest table colour, 0xdd, so a pixel still holding it was not
       // drawn.
       for (int x = 0; x < 32; x++) raw_set(s.bitmap(), x, 0, 0x999);
       {
         // By default the recorder swallows the drawing, so the unchanged pixel here says nothing
         // about pen usage. The call is repeated once its scope has ended.
         DrawRecorder rec;  // the seam sees the call as made
         drawgfx(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_KEYPEN, 0);
         ASSERT_EQ(rec.draws().size(), 1u);
         EXPECT_EQ(rec.draws()[0].pen_mode, PENMODE_KEYPEN);
         EXPECT_EQ(raw_get(s.bitmap(), 0, 0), 0x999u);
       }
       drawgfx(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_KEYPEN, 0);
       EXPECT_EQ(raw_get(s.bitmap(), 0, 0), 0x999u);
       // Pen 1 transparent by usage 0x6 and mode 4 mask 0x2 still draws pen 2.
       drawgfx(s.bitmap(), &set.set, 1, 0, 0, 0, 0, 0, nullptr, PENMODE_KEYMASK, 0x2);
       EXPECT_EQ(raw_get(s.bitmap(), 0, 0), 0x999u);
       EXPECT_EQ(raw_get(s.bitmap(), 1, 0), set.colortable[2]);
       // A pen that does not occur: drawn opaque, and the set's pens say pen
       // 0 is not there even where the pixels hold it.
       set.usage[0] = 0x2;
       drawgfx(s.bitmap(), &set.set, 0, 1, 0, 0, 8, 0, nullptr, PENMODE_KEYPEN, 0);
       EXPECT_EQ(raw_get(s.bitmap(), 8, 0), set.colortable[16]);
       // Mode 4 with mask 0x6 over usage 0x6: nothing.
       drawgfx(s.bitmap(), &set.set, 1, 0, 0, 0, 16, 0, nullptr, PENMODE_KEYMASK, 0x6);
       // The mask covers each pen in use, so the whole element is skipped.
       EXPECT_EQ(raw_get(s.bitmap(), 16, 0), 0x999u);
     }},
    {"AlphaPenFallsBackByFrame",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 32, 8);
       GameSet set(0, 16, 1, {ramp16});
       auto* saved = drawgfx_frame_count;
       drawgfx_frame_count = fake_frame;
       for (int frame : {7, 8}) {
         frame_number = frame;
         for (int x = 0; x < 32; x++) raw_set(s.bitmap(), x, 0, 0x999);
         // The argument packs two pens: the low byte, 0, is transparent, and the high byte, 15, is
         // the alpha pen, left out on odd frames and drawn solid on even ones.
         drawgfx(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_ALPHAPEN, 0x0F00);
         for (int x = 0; x < 16; x++) {
           const int pen = ramp16[x];
           const bool hidden = pen == 0 || (pen == 15 && (frame & 1));
           EXPECT_EQ(raw_get(s.bitmap(), x, 0), hidden ? 0x999u : set.colortable[pen]) << frame << " " << pen;
         }
       }
       // PENMODE_ALPHA draws solid with its key.
       drawgfx(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 1, nullptr, PENMODE_ALPHA, 0x0303);
       // Row 1 was not touched by the frame loop, so a transparent pixel reads 0 here rather than
       // 0x999.
       EXPECT_EQ(raw_get(s.bitmap(), 1, 1), 0u);  // pen 3: transparent
       EXPECT_EQ(raw_get(s.bitmap(), 2, 1), set.colortable[6]);
       drawgfx_frame_count = saved;
     }},
    {"FlippedScreenMovesTheElementAndMirrorsTheClip",
     [] {
       DrawGlobals g;
       GameScreen s(ORIENT_FLIPX, 16, 320, 4);
       GameSet set(ORIENT_FLIPX, 16, 1, {ramp16});
       const ClipRect clip{0, 99, 0, 3};
       // Passing true lets the calls through to the real drawing while they are recorded.
       DrawRecorder rec(true);
       drawgfx(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 0, &clip, PENMODE_OPAQUE, 0);
       ASSERT_EQ(rec.draws().size(), 1u);
       EXPECT_EQ(rec.draws()[0].clip.max_x, 99);  // the caller's clip, untouched
       for (int i = 0; i < 16; i++) EXPECT_EQ(raw_get(s.bitmap(), 319 - i, 0), set.colortable[ramp16[i]]);
       // Physical columns left of 220 are outside the mirrored clip.
       OwnedBitmap wide(320, 1, 16);
       GameSet big(ORIENT_FLIPX, 64, 1, {pattern(64, 1, 7, 1)});
       drawgfx(s.bitmap(), &big.set, 0, 0, 0, 0, 60, 1, &clip, PENMODE_OPAQUE, 0);
       // Game column 99, the last inside the clip, is physical 319 - 99 = 220 and shows the
       // element's column 39. Physical 219 is game column 100, just outside.
       EXPECT_EQ(raw_get(s.bitmap(), 220, 1), big.colortable[big.bytes[99 - 60]]);
       EXPECT_EQ(raw_get(s.bitmap(), 219, 1), 0u);
     }},
    {"SwappedScreenExchangesPositionAndFlips",
     [] {
       DrawGlobals g;
       // A square screen keeps both (10, 20) and (20, 10) in range, so a missed exchange shows as
       // a wrong pixel instead of an access outside the bitmap.
       GameScreen s(ORIENT_SWAPXY, 16, 40, 40);
       // One game row of two pens: stored as a column.
       GameSet set(ORIENT_SWAPXY, 2, 1, {{1, 2}});
       drawgfx(s.bitmap(), &set.set, 0, 0, 1, 0, 10, 20, nullptr, PENMODE_OPAQUE, 0);
       // Game (10, 20) and (11, 20) with flip_x: pens 2, 1; physically a
       // column flipped vertically.
       EXPECT_EQ(raw_get(s.bitmap(), 20, 10), set.colortable[2]);
       EXPECT_EQ(raw_get(s.bitmap(), 20, 11), set.colortable[1]);
     }},
    {"PriorityByteThirtyOneHidesPdrawgfxButNotTheRawMask",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 8, 2);
       GameSet set(0, 4, 1, {{1, 1, 1, 1}});
       OwnedBitmap plane(8, 2, 8);
       priority_plane = plane.b;
       raw_set(plane.b, 1, 0, 31);
       raw_set(plane.b, 2, 0, 3);
       // The caller's mask is 0, yet byte 31 hides column 1: pdrawgfx adds that bit itself. Byte 3
       // does not hide column 2.
       pdrawgfx(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_OPAQUE, 0, 0);
       EXPECT_EQ(raw_get(s.bitmap(), 0, 0), set.colortable[1]);
       EXPECT_EQ(raw_get(s.bitmap(), 1, 0), 0u);
       EXPECT_EQ(raw_get(s.bitmap(), 2, 0), set.colortable[1]);
       // Drawing marks the pixels it covers with 31, replacing the 0 and the 3.
       for (int x = 0; x < 4; x++) EXPECT_EQ(raw_get(plane.b, x, 0), 31u);
       raw_set(plane.b, 1, 1, 31);
       raw_set(plane.b, 2, 1, 3);
       // The raw mask is used as given: bit 3 hides column 2, while byte 31 in column 1 no longer
       // hides anything.
       pdrawgfx_rawmask(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 1, nullptr, PENMODE_OPAQUE, 0, 1u << 3);
       EXPECT_EQ(raw_get(s.bitmap(), 1, 1), set.colortable[1]);
       EXPECT_EQ(raw_get(s.bitmap(), 2, 1), 0u);
       // Without a plane the priority members draw as drawgfx does.
       priority_plane = nullptr;
       // With a plane this mask would hide the sprite at any byte from 0 to 31. Colour 2, pen 1 is
       // entry 33.
       pdrawgfx(s.bitmap(), &set.set, 0, 2, 0, 0, 4, 0, nullptr, PENMODE_OPAQUE, 0, 0xffffffffu);
       EXPECT_EQ(raw_get(s.bitmap(), 4, 0), set.colortable[33]);
     }},
    {"UnsupportedModesReachTheCoreMessages",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 8, 2);
       GameSet set(0, 4, 1, {{1, 1, 1, 1}});
       drawgfx(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_COMBINE, 0);
       EXPECT_STREQ(ui_message_text, "drawgfx pen mode not supported");
       OwnedBitmap plane(8, 2, 8);
       // A plane has to be set, as pdrawgfx would otherwise take the drawgfx path and post that
       // message instead.
       priority_plane = plane.b;
       pdrawgfx(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 0, nullptr, 13, 0, 0);
       EXPECT_STREQ(ui_message_text, "pdrawgfx pen mode not supported");
     }},
    {"RecorderSeesTheCallsAndBoxFills",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 8, 4);
       GameSet set(0, 4, 1, {{1, 1, 1, 1}});
       const ClipRect clip{1, 2, 0, 3};
       OwnedBitmap plane(8, 4, 8);
       priority_plane = plane.b;
       DrawRecorder rec;
       drawgfx(s.bitmap(), &set.set, 7, 2, 1, 0, 3, 1, &clip, PENMODE_KEYPEN, 5);
       pdrawgfx(s.bitmap(), &set.set, 1, 3, 0, 1, -2, 0, nullptr, PENMODE_OPAQUE, 0, 0x0c);
       box_fill(s.bitmap(), 1, 2, 3, 1, 9);
       ASSERT_EQ(rec.calls().size(), 3u);
       const DrawgfxCall a = rec.draws()[0], b = rec.draws()[1];
       EXPECT_EQ(a.entry, DrawgfxEntry::drawgfx);
       // Code 7 is recorded unwrapped although the set has one element: the recorder sits ahead of
       // the wrapping, clipping and mask changes.
       EXPECT_EQ(a.code, 7u);
       EXPECT_TRUE(a.has_clip);
       EXPECT_EQ(a.clip.max_x, 2);
       EXPECT_EQ(a.pen_arg, 5u);
       EXPECT_EQ(b.entry, DrawgfxEntry::pdrawgfx);
       EXPECT_EQ(b.pri_mask, 0x0cu);  // as the caller gave it
       EXPECT_EQ(b.x, -2);
       EXPECT_FALSE(b.has_clip);
       ASSERT_EQ(rec.boxes().size(), 1u);
       EXPECT_EQ(rec.boxes()[0].pen, 9u);
       for (int y = 0; y < 4; y++)
         for (int x = 0; x < 8; x++) EXPECT_EQ(raw_get(s.bitmap(), x, y), 0u);
     }},
    {"CrosshairPlotsOnlyArmsInsideTheClip",
     [] {
       DrawGlobals g;
       GameScreen s(ORIENT_FLIPY, 16, 20, 20);
       // Entry 1 is the crosshair's colour. It is wider than 16 bits, so the pixels hold 0xabc,
       // its low 16 bits.
       uint32_t font_colours[4] = {0, 0x10abc, 0, 0};
       GfxSet font{};
       font.colortable = font_colours;
       s.scope.runtime.uifont = &font;
       const ClipRect clip{5, 19, 5, 19};
       crosshair_draw(s.bitmap(), 5, 5, &clip);
       const auto px = s.game_pixels(s.bitmap());
       int plotted = 0;
       for (int y = 0; y < 20; y++)
         for (int x = 0; x < 20; x++) {
           // The clip starts at the centre, cutting the left and upper arms. The other two give 5
           // pixels each, 10 in all, and the centre itself stays empty.
           const bool arm = (y == 5 && x > 5 && x <= 10) || (x == 5 && y > 5 && y <= 10);
           EXPECT_EQ(px[size_t(y) * 20 + x], arm ? 0xabcu : 0u) << x << "," << y;
           plotted += px[size_t(y) * 20 + x] != 0;
         }
       EXPECT_EQ(plotted, 10);
       // NULL clip: the whole bitmap; all four arms.
       crosshair_draw(s.bitmap(), 12, 12, nullptr);
       // Column 7 is the far end of the left arm, 12 - 5, which the earlier clip had suppressed.
       EXPECT_EQ(s.game_pixels(s.bitmap())[size_t(12) * 20 + 7], 0xabcu);
       // No colour table: nothing.
       font.colortable = nullptr;
       // A fresh bitmap, because the screen already carries two crosshairs.
       OwnedBitmap other(20, 20, 16);
       crosshair_draw(other.b, 10, 10, nullptr);
       for (int x = 0; x < 20; x++) EXPECT_EQ(raw_get(other.b, x, 10), 0u);
       s.scope.runtime.uifont = nullptr;
       crosshair_draw(other.b, 10, 10, nullptr);
       // The screen is flipped vertically, so physical row 9 is game row 19 - 9 = 10, where the
       // right arm would begin at column 11.
       EXPECT_EQ(raw_get(other.b, 11, 9), 0u);
     }},
};

class FrontEndCase : public ::testing::TestWithParam<EdgeCase> {};
TEST_P(FrontEndCase, Holds) { GetParam().check(); }
// The generator turns each case's name into the test suffix, so a single case can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(FrontEnds, FrontEndCase, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
