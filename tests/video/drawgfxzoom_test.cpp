// Zoomed drawing: scaled elements against a per-pixel reference written from
// the 16.16 stepping rules and the pen-mode table, and the zoom's cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_capture.h"
#include "video/blockmove.h"
#include "video/drawgfx.h"
#include "video/drawgfxzoom.h"
#include "blockmove_fixture.h"
#include "frontend_fixture.h"

using namespace vorn_test;

namespace {

// The element isn't square and neither is the screen, so mixing up width and height changes the
// result.
constexpr int EW = 16, EH = 12, SW = 64, SH = 48;

// Scales are 16.16 fixed point, with 0x10000 as the original size. The clip flag chooses between
// zoom_clip and no clip at all.
struct ZoomCall {
  int x, y, flip_x, flip_y;
  int32_t scale_x, scale_y;
  bool clipped;
};
const ClipRect zoom_clip{3, 50, 2, 40};

// The reference: every destination pixel from its own source position.
void reference_zoom(std::vector<uint32_t>& dest, std::vector<uint8_t>& pri, bool with_pri, uint32_t mask,
                    const GameSet& set, const std::vector<uint8_t>& pens, int depth, int mode, uint32_t pen_arg,
                    uint32_t color, const ZoomCall& z) {
  // The drawn size is rounded to the nearest pixel: 16 at 0x10800 is 16.5 and becomes 17, and 16
  // at 0x6000 is 6. The 64-bit products keep large scales from overflowing.
  const long long sw = (1LL * z.scale_x * EW + 0x8000) >> 16, sh = (1LL * z.scale_y * EH + 0x8000) >> 16;
  if (sw <= 0 || sh <= 0) return;
  // The step comes from the rounded size, not from the scale. Division rounds down, so the last
  // position, (sw - 1) * dx, stays inside the element and needs no clamp. The early return above
  // also keeps the divisor from being zero.
  const long long dx = (1LL * EW << 16) / sw, dy = (1LL * EH << 16) / sh;
  const uint32_t* table = set.colortable.data() + (color % 4) * 16;
  const uint32_t width_mask = depth == 8 ? 0xff : 0xffff;
  for (long long Y = z.y; Y < z.y + sh; Y++)
    for (long long X = z.x; X < z.x + sw; X++) {
      if (X < 0 || Y < 0 || X >= SW || Y >= SH) continue;
      if (z.clipped && (X < zoom_clip.min_x || X > zoom_clip.max_x || Y < zoom_clip.min_y || Y > zoom_clip.max_y))
        continue;
      const long long i = X - z.x, j = Y - z.y;
      // A flip starts at the last step's position and walks down to 0, so it mirrors the unflipped
      // row exactly, even when the step doesn't divide evenly.
      const long long px = z.flip_x ? (sw - 1) * dx - i * dx : i * dx;
      const long long py = z.flip_y ? (sh - 1) * dy - j * dy : j * dy;
      const uint32_t pen = pens[size_t(py >> 16) * EW + size_t(px >> 16)];
      uint32_t& d = dest[size_t(Y) * SW + X];
      uint8_t& p = pri[size_t(Y) * SW + X];
      const uint32_t tv = table[pen], rv = color + pen;
      // The transparent pen is the whole argument, except for the mode that packs two pens: there
      // the low byte is the key and the next the blended pen. Key mask and key colour replace this
      // test below.
      bool skip = pen == (pen_arg & (mode == PENMODE_ALPHAPEN ? 0xff : 0xffffffff));
      uint32_t v = tv;
      int action = 1;
      switch (mode) {
        case PENMODE_KEYPEN_RAW: v = rv; break;
        case PENMODE_KEYMASK: skip = (pen_arg >> (pen & 31)) & 1; break;
        case PENMODE_KEYCOLOR: skip = tv == pen_arg; break;
        case PENMODE_PENACTION:
        case PENMODE_PENACTION_RAW:
          action = pen_action_table[pen];
          // Any action but draw and shadow skips the pen. The key test from above still holds as
          // well, so a pen equal to the key is skipped whatever its action is.
          if (action != 1 && action != 2) skip = true;
          if (mode == PENMODE_PENACTION_RAW) v = rv;
          break;
        case PENMODE_OR_RAW: v = d | rv; break;
        case PENMODE_ALPHA: v = reference_blend(tv, d) & 0x7fff; break;
        case PENMODE_ALPHAPEN:
          if (pen == (pen_arg >> 8)) v = reference_blend(tv, d) & 0x7fff;
          break;
        default: break;
      }
      if (skip) continue;
      // Placed before the priority code, so an alpha draw on 8 bits leaves the priority bytes
      // untouched too.
      if (depth == 8 && (mode == PENMODE_ALPHA || mode == PENMODE_ALPHAPEN)) continue;
      const bool open = !((mask >> (p & 31)) & 1);
      if (action == 2) {
        // A closed priority stops the shadow but not the mark, which is set either way. Without a
        // priority plane the shadow is applied to whatever is there.
        if (!with_pri || open) d = reference_shadow(d) & width_mask;
        if (with_pri) p |= 0x80;
        continue;
      }
      if (!with_pri) {
        d = v & width_mask;
      } else if (mode == PENMODE_PENACTION || mode == PENMODE_PENACTION_RAW) {
        if (open) d = ((p & 0x80) ? reference_shadow(v) : v) & width_mask;
        // Pen actions keep bits 5 and 6 of the old byte and drop the shadow mark. The other modes
        // overwrite the byte with 0x1f. Both happen even where the mask kept the pixel from being
        // stored.
        p = uint8_t((p & 0x7f) | 0x1f);
      } else {
        if (open) d = v & width_mask;
        p = 0x1f;
      }
    }
}

}  // namespace

class ZoomReference : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(ZoomReference, ScaledDrawingEqualsThePerPixelReference) {
  const auto [depth, mode] = GetParam();
  // At least one axis of each call differs from 0x10000, because a draw at scale one on both takes
  // the unscaled path. The element at x = -7 is 6 wide and ends at -2, and the one at y = -10 is 7
  // high and ends at -4, so both are wholly off the screen.
  const ZoomCall calls[] = {
      {4, 5, 0, 0, 0x18000, 0x8000, false},   {-5, -3, 0, 0, 0x20000, 0x20000, true},
      {10, 7, 1, 0, 0x20000, 0x10000, true},  {40, 30, 0, 1, 0x10800, 0x30000, false},
      {-7, 9, 1, 1, 0x6000, 0x1c000, true},   {20, -10, 1, 0, 0x10000, 0x9000, true},
      {1, 1, 0, 1, 0x30000, 0x10000, false},
  };
  const std::vector<uint8_t> pens = pattern(EW, EH, 16, 1);
  for (bool packed : {false, true})
    for (int with_pri = 0; with_pri < 3; with_pri++)
      for (const ZoomCall& z : calls) {
        DrawGlobals g;
        BlockMoveTables tables(4000);
        // With this at 0 the alpha mode is drawn as a plain keyed pen, and the reference doesn't
        // model that.
        alpha_enabled = 1;
        // Spreads the actions over the pens: 1, 5, 9 and 13 draw, 2, 6, 10 and 14 shadow, and the
        // rest are skipped, including 3, which stands for no known action.
        for (int p = 0; p < 16; p++) pen_action_table[p] = uint8_t(p % 4);
        GameScreen s(0, depth, SW, SH);
        // The pens under test are element 1. Element 0 has another pattern, so drawing the wrong
        // code is noticed.
        GameSet set(0, EW, EH, {pattern(EW, EH, 16, 5), pens}, 16, 4, packed);
        HostBitmap* plane = s.make_bitmap(SW, SH, 8);
        std::vector<uint32_t> want(size_t(SW) * SH);
        std::vector<uint8_t> want_pri(size_t(SW) * SH);
        for (int y = 0; y < SH; y++)
          for (int x = 0; x < SW; x++) {
            const uint32_t v = uint32_t(x * 37 + y * 11) & (depth == 8 ? 0xff : 0x7fff);
            // Mixes shadow-marked bytes, bytes already covered at 0x1f and small priorities from 0
            // to 3, so both masks used below find open and closed pixels.
            const uint8_t p = uint8_t((x ^ y) % 5 == 0 ? 0x83 : (x + y) % 7 == 0 ? 0x1f : (x * y) % 4);
            raw_set(s.bitmap(), x, y, v);
            raw_set(plane, x, y, p);
            want[size_t(y) * SW + x] = v;
            want_pri[size_t(y) * SW + x] = p;
          }
        priority_plane = plane;
        // For the key mask, 0x8421 makes pens 0, 5, 10 and 15 transparent. For the alpha pen,
        // 0x0703 means key 3 and blended pen 7.
        const uint32_t pen_arg = mode == PENMODE_KEYMASK ? 0x8421 : mode == PENMODE_ALPHAPEN ? 0x0703 : 3;
        // Raw modes add this number to the pen, the others take it as a colour code: 5 wraps to
        // code 1, as the set has four.
        const uint32_t color = mode == PENMODE_KEYPEN_RAW || mode == PENMODE_PENACTION_RAW || mode == PENMODE_OR_RAW
                                   ? 0x1230
                                   : 5;
        // Mode 6's argument is a colour: pen 7 of colour code 1 holds its pen.
        if (mode == PENMODE_KEYCOLOR) set.colortable[16 + 7] = s.pens[pen_arg];
        const ClipRect* clip = z.clipped ? &zoom_clip : nullptr;
        uint32_t mask = 0;
        if (with_pri == 0) {
          drawgfxzoom(s.bitmap(), &set.set, 1, color, z.flip_x, z.flip_y, z.x, z.y, clip, mode, pen_arg, z.scale_x,
                      z.scale_y);
        } else if (with_pri == 1) {
          // The plain call is given bit 3 and adds bit 31 itself, so that pixels already at 0x1f
          // are shielded. The reference has no such rule and needs the full mask.
          mask = (1u << 3) | 0x80000000u;
          pdrawgfxzoom(s.bitmap(), &set.set, 1, color, z.flip_x, z.flip_y, z.x, z.y, clip, mode, pen_arg, z.scale_x,
                       z.scale_y, 1u << 3);
        } else {
          mask = 1u << 1;
          pdrawgfxzoom_rawmask(s.bitmap(), &set.set, 1, color, z.flip_x, z.flip_y, z.x, z.y, clip, mode, pen_arg,
                               z.scale_x, z.scale_y, mask);
        }
        // The draw takes a colour number and looks up its pen, whereas the reference compares
        // against the table values directly and so gets the pen.
        const uint32_t ref_arg = mode == PENMODE_KEYCOLOR ? s.pens[pen_arg] : pen_arg;
        reference_zoom(want, want_pri, with_pri != 0, mask, set, pens, depth, mode, ref_arg, color, z);
        const std::string where = "packed " + std::to_string(packed) + " pri " + std::to_string(with_pri) +
                                  " call at " + std::to_string(z.x) + "," + std::to_string(z.y);
        for (int y = 0; y < SH; y++)
          for (int x = 0; x < SW; x++) {
            // Fatal, so one wrong pixel ends the test with its place named, instead of flooding
            // the output with thousands of lines.
            ASSERT_EQ(raw_get(s.bitmap(), x, y), want[size_t(y) * SW + x]) << where << " pixel " << x << "," << y;
            ASSERT_EQ(raw_get(plane, x, y), want_pri[size_t(y) * SW + x]) << where << " pixel " << x << "," << y;
          }
      }
}

// Two depths by nine modes. The opaque mode is left out because a scaled draw refuses it.
INSTANTIATE_TEST_SUITE_P(Modes, ZoomReference,
                         ::testing::Combine(::testing::Values(8, 16),
                                            ::testing::Values(int(PENMODE_KEYPEN), int(PENMODE_KEYPEN_RAW),
                                                              int(PENMODE_KEYMASK), int(PENMODE_KEYCOLOR),
                                                              int(PENMODE_PENACTION), int(PENMODE_PENACTION_RAW),
                                                              int(PENMODE_OR_RAW), int(PENMODE_ALPHAPEN),
                                                              int(PENMODE_ALPHA))));

// ---- the zoom's cases

namespace {

struct EdgeCase {
  const char* name;
  void (*check)();
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

// Element rows named by their line: pen = line + 1.
std::vector<uint8_t> lines16() {
  // Pens run from 1 to 16, which is why the sets made from this have 32 colours. Pen 0 never
  // occurs, so a zero pixel on the screen means nothing was drawn there.
  std::vector<uint8_t> v(16 * 16);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) v[size_t(y) * 16 + x] = uint8_t(y + 1);
  return v;
}
std::vector<uint8_t> columns16() {
  std::vector<uint8_t> v(16 * 16);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) v[size_t(y) * 16 + x] = uint8_t(x + 1);
  return v;
}
// Counts non-zero pixels anywhere in the row, so it equals the width only while each drawn pixel
// is non-zero and the row was empty before.
int drawn_width(const HostBitmap* b, int y) {
  int n = 0;
  for (int x = 0; x < b->width; x++) n += raw_get(b, x, y) != 0;
  return n;
}

const EdgeCase cases[] = {
    {"HalfHeightTakesEveryOtherLine",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 40, 40);
       GameSet set(0, 16, 16, {lines16()}, 32, 1);
       drawgfxzoom(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_KEYPEN_RAW, 0, 0x10000, 0x8000);
       for (int y = 0; y < 8; y++) EXPECT_EQ(raw_get(s.bitmap(), 3, y), uint32_t(2 * y + 1)) << y;
       EXPECT_EQ(raw_get(s.bitmap(), 3, 8), 0u);
     }},
    {"DrawnWidthRoundsTheScaledSize",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 40, 4);
       GameSet set(0, 16, 1, {pattern(16, 1, 15, 1)});
       drawgfxzoom(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_KEYPEN, 0xff, 0x18000, 0x10000);
       EXPECT_EQ(drawn_width(s.bitmap(), 0), 24);
       // 16 * 0x10800 is 16.5 and rounds up to 17. It goes to its own row, so pixels of the wider
       // draw above can't be counted.
       drawgfxzoom(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 1, nullptr, PENMODE_KEYPEN, 0xff, 0x10800, 0x10000);
       EXPECT_EQ(drawn_width(s.bitmap(), 1), 17);
       // Scale 0 draws nothing.
       drawgfxzoom(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 2, nullptr, PENMODE_KEYPEN, 0xff, 0, 0x10000);
       EXPECT_EQ(drawn_width(s.bitmap(), 2), 0);
     }},
    {"OpaqueIsRefusedScaledAndDrawnAtScaleOne",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 40, 4);
       GameSet set(0, 16, 1, {pattern(16, 1, 15)});
       drawgfxzoom(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_OPAQUE, 0, 0x20000, 0x10000);
       EXPECT_STREQ(ui_message_text, "drawgfxzoom unsupported trans 00");
       EXPECT_EQ(drawn_width(s.bitmap(), 0), 0);
       // Emptied so that the check after the next draw sees that call's message and not the
       // earlier one.
       ui_message_text[0] = 0;
       drawgfxzoom(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_OPAQUE, 0, 0x10000, 0x10000);
       EXPECT_STREQ(ui_message_text, "");
       EXPECT_EQ(drawn_width(s.bitmap(), 0), 16);
       // At scale one the opaque mode has no transparent pen, so pen 0 is drawn too, with its
       // table colour.
       EXPECT_EQ(raw_get(s.bitmap(), 0, 0), set.colortable[0]);
       // At scale 1 the unscaled messages; scaled, a missing set is silent.
       drawgfxzoom(s.bitmap(), nullptr, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_KEYPEN, 0, 0x10000, 0x10000);
       EXPECT_STREQ(ui_message_text, "drawgfx() gfx == 0");
       ui_message_text[0] = 0;
       drawgfxzoom(s.bitmap(), nullptr, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_KEYPEN, 0, 0x20000, 0x10000);
       EXPECT_STREQ(ui_message_text, "");
     }},
    {"ClipStartAdvancesTheSourcePosition",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 40, 4);
       GameSet set(0, 16, 16, {columns16()}, 32, 1);
       const ClipRect clip{10, 39, 0, 3};
       // The clip cuts five destination pixels, and the source has to advance by as many steps: 5
       // * 0x8000 = 2.5, which is column 2 with pen 3.
       drawgfxzoom(s.bitmap(), &set.set, 0, 0, 0, 0, 5, 0, &clip, PENMODE_KEYPEN_RAW, 0xff, 0x20000, 0x20000);
       EXPECT_EQ(raw_get(s.bitmap(), 10, 0), 3u);  // source column 2 (position 2.5)
       EXPECT_EQ(raw_get(s.bitmap(), 9, 0), 0u);
       // Flipped at double size: from position (32 - 1) x 0x8000 downwards.
       drawgfxzoom(s.bitmap(), &set.set, 0, 0, 1, 0, 0, 1, nullptr, PENMODE_KEYPEN_RAW, 0xff, 0x20000, 0x20000);
       // 31 * 0x8000 is 15.5 and the next position is 15.0, so the first two pixels both show
       // column 15. The last one is at 0 and shows pen 1.
       EXPECT_EQ(raw_get(s.bitmap(), 0, 1), 16u);
       EXPECT_EQ(raw_get(s.bitmap(), 1, 1), 16u);
       EXPECT_EQ(raw_get(s.bitmap(), 31, 1), 1u);
     }},
    {"PriorityBytesUnderEachAction",
     [] {
       DrawGlobals g;
       BlockMoveTables tables;
       GameScreen s(0, 16, 8, 1);
       GameSet set(0, 3, 1, {{1, 2, 3}});
       OwnedBitmap plane(8, 1, 8);
       priority_plane = plane.b;
       // Cleared first, so that the three pens set below are the ones with an action.
       std::memset(pen_action_table, 0, 256);
       pen_action_table[1] = PEN_ACTION_DRAW;
       pen_action_table[2] = PEN_ACTION_SHADOW;
       pen_action_table[3] = PEN_ACTION_DRAW;
       // 0x9f is the shadow mark plus a covered priority. The calls pass mask 0, so nothing is
       // closed and each result shows how the byte is rewritten.
       for (int x = 0; x < 8; x++) raw_set(plane.b, x, 0, 0x9f);
       pdrawgfxzoom_rawmask(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_KEYPEN, 0, 0x20000, 0x10000, 0);
       EXPECT_EQ(raw_get(plane.b, 0, 0), 0x1fu);
       // The first draw has replaced the bytes with 0x1f, and without the marks the second one
       // would have nothing to shadow through.
       for (int x = 0; x < 8; x++) raw_set(plane.b, x, 0, 0x9f);
       pdrawgfxzoom_rawmask(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_PENACTION, 0, 0x20000, 0x10000,
                            0);
       // At double width pen 1 covers x = 0 and 1, pen 2 covers 2 and 3, and pen 3 covers 4 and 5.
       // Drawing gives (0x9f & 0x7f) | 0x1f = 0x1f, while a shadow just keeps its mark.
       EXPECT_EQ(raw_get(plane.b, 0, 0), 0x1fu);  // action 1
       EXPECT_EQ(raw_get(plane.b, 2, 0), 0x9fu);  // action 2
       // Action 1 over a shadow-marked byte is stored through the shadow map.
       EXPECT_EQ(raw_get(s.bitmap(), 4, 0), uint32_t(reference_shadow(set.colortable[3])));
     }},
    {"ColumnSetsAreRefusedWithALogLine",
     [] {
       DrawGlobals g;
       LogCapture log;
       GameScreen s(0, 16, 8, 8);
       GameSet set(0, 4, 4, {pattern(4, 4, 7, 1)});
       set.set.flags = GFXSET_COLS;
       drawgfxzoom(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_KEYPEN, 0, 0x20000, 0x20000);
       EXPECT_EQ(raw_get(s.bitmap(), 0, 0), 0u);
       // Exactly one line, so a refused draw must report once and not once per row or pixel.
       EXPECT_EQ(log.count("column-ordered"), 1);
     }},
    {"EightBitAlphaDrawsNothing",
     [] {
       DrawGlobals g;
       alpha_enabled = 1;
       GameScreen s(0, 8, 8, 2);
       GameSet set(0, 4, 1, {{1, 1, 1, 1}});
       drawgfxzoom(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_ALPHA, 0, 0x20000, 0x10000);
       EXPECT_EQ(raw_get(s.bitmap(), 0, 0), 0u);
       // With alpha off it is drawn as a keyed pen.
       alpha_enabled = 0;
       // Drawn on row 1, as row 0 was used to show that nothing is stored with alpha on. Key 0
       // doesn't match pen 1, so the pen's table colour appears.
       drawgfxzoom(s.bitmap(), &set.set, 0, 0, 0, 0, 0, 1, nullptr, PENMODE_ALPHA, 0, 0x20000, 0x10000);
       EXPECT_EQ(raw_get(s.bitmap(), 0, 1), set.colortable[1]);
     }},
};

class ZoomCase : public ::testing::TestWithParam<EdgeCase> {};
TEST_P(ZoomCase, Holds) { GetParam().check(); }
// Each table entry becomes a test of its own under its name, so a single case can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Zoom, ZoomCase, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
