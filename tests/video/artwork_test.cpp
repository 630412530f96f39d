// Artwork: PNG pictures made by pypng loaded into records at every depth and
// orientation, scaling, the loaders' failures, both blends against their
// formulas, overlays from pieces and the disc drawer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bitmap.h"
#include "common.h"
#include "config.h"
#include "machine.h"
#include "support/headless_host.h"
#include "support/log_capture.h"
#include "support/palette_host.h"
#include "support/png_tools.h"
#include "video/artwork.h"
#include "video/memory_fail.h"
#include "video/palette.h"
#include "video/pixel.h"
#include "video/video_fixture.h"

using vorn_test::VideoMachineScope;

namespace {

// Checks the artwork code against results worked out a second way: pixels dumped by a Python
// script, and blend formulas computed again here for each pixel. The Artwork fixture supplies a
// small machine and a temporary artwork directory. A test first calls set_screen, because pixel
// access depends on depth and orientation, then loads or builds a record and reads it back or
// blends it with artwork_apply. The loaded art sits in the globals backdrop_art, overlay_art and
// art_screen, so artwork_close has to run between cases. The screen's sides differ so that swapped
// axes show.
constexpr int kScreenW = 12, kScreenH = 8;

std::string script() { return std::string(VORN_TEST_SRCDIR) + "/video/artwork_png.py"; }

struct Rgba {
  int r, g, b, a;
};

// Pixels of a PNG as pypng reads them, row-major in game coordinates.
struct Picture {
  int width = 0, height = 0;
  std::vector<Rgba> pixels;
  // x and y must lie inside the picture; the index is not checked.
  const Rgba& at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Drops the low three bits of each channel and packs red, green and blue from the top: (255, 128,
// 8) gives 0x7C00 | 0x200 | 1 = 0x7E01.
uint32_t pack15(const Rgba& c) { return uint32_t((c.r & 0xF8) << 7 | (c.g & 0xF8) << 2 | c.b >> 3); }
uint32_t pack32(const Rgba& c) { return uint32_t(c.r << 16 | c.g << 8 | c.b); }
// One 5-bit channel of a 5-5-5 colour: shift 10 is red, 5 green and 0 blue.
int f5(uint32_t c, int shift) { return int(c >> shift) & 31; }

// Lets a unique_ptr own a record, so that it is freed even when a failed ASSERT returns from the
// test early.
struct RecordFree {
  void operator()(ArtworkRecord* r) const { artwork_record_free(r); }
};
using RecordPtr = std::unique_ptr<ArtworkRecord, RecordFree>;

struct BitmapFree {
  void operator()(HostBitmap* b) const { osd_release_bitmap(b); }
};
using BitmapPtr = std::unique_ptr<HostBitmap, BitmapFree>;

class Artwork : public ::testing::Test {
 protected:
  Artwork() : machine_(0, 15) {
    machine_.desc.screen_width = kScreenW;
    machine_.desc.screen_height = kScreenH;
    // 256 pens for the game and 32768 for the colour cube, which the depth 16 tests put at pen
    // base 256.
    machine_.desc.total_colors = 256 + 32768;
    game_.name = "artgame";
    machine_.runtime.gamedrv = &game_;
    // The settings are global, so the old values are kept for the destructor to restore.
    saved_dir_ = directory_settings.artwork_dir;
    saved_artwork_ = run_options.artwork;
    directory_settings.artwork_dir = dir_.file("artwork");
    run_options.artwork = 1;
    std::system(("mkdir -p " + dir_.file("artwork")).c_str());
    set_screen(0, 15);
  }
  ~Artwork() override {
    // The destructor's body runs before the members are destroyed, so the artwork is freed while
    // host_ and machine_ still exist.
    artwork_close();
    directory_settings.artwork_dir = saved_dir_;
    run_options.artwork = saved_artwork_;
  }

  void set_screen(int orientation, int depth) {
    machine_.runtime.orientation = orientation;
    machine_.runtime.color_depth = depth;
    // Comes last because the access functions have to match the orientation and depth just set.
    select_pixel_access();
  }

  // Makes a picture in the artwork directory (or inside the game's zip).
  void make(const std::string& file, const std::string& kind, int w, int h, const std::string& extra = "") {
    // The script runs inside the artwork directory, so the picture and a "zip=" archive are given
    // by bare names. extra is quoted since it may hold blanks, as in "screen=10 200 20 180".
    const auto r = pngtest::run_command("cd " + dir_.file("artwork") + " && /usr/bin/python3 " + script() +
                                            " make " + file + " " + kind + " " + std::to_string(w) + " " +
                                            std::to_string(h) + (extra.empty() ? "" : " '" + extra + "'"),
                                        true);
    // A failure here leaves only make; the calling test goes on.
    ASSERT_EQ(r.status, 0) << r.output;
  }

  Picture dump(const std::string& path) {
    // The script prints a word, the width, the height and another word, then four numbers for each
    // pixel. Reading stops at the first thing that is no number, and the count check below catches
    // a dump that is too short.
    const auto r = pngtest::run_command("/usr/bin/python3 " + script() + " dump " + path);
    Picture p;
    std::istringstream in(r.output);
    std::string word;
    in >> word >> p.width >> p.height >> word;
    Rgba c;
    while (in >> c.r >> c.g >> c.b >> c.a) p.pixels.push_back(c);
    EXPECT_EQ(p.pixels.size(), size_t(p.width) * p.height) << r.output;
    return p;
  }

  VideoMachineScope machine_;
  vorn_test::HeadlessHost host_;
  pngtest::TempDir dir_;
  GameRecord game_{};
  std::string saved_dir_;
  int saved_artwork_ = 0;
};

bool have_pypng() {
  // The static makes the check run once for the whole test program instead of once per test.
  static const bool ok = pngtest::have_pypng();
  return ok;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in and has to
// leave the test itself.
#define NEED_PYPNG() \
  if (!have_pypng()) GTEST_SKIP() << "needs /usr/bin/python3 with pypng (python3-png)"

// ---- loading

struct LoadCase {
  const char* kind;
  bool alpha;  // the record's alpha comes from the file
};

TEST_F(Artwork, LoadsThePixelsPypngReadsAtEachDepthAndOrientation) {
  NEED_PYPNG();
  const LoadCase kinds[] = {
      {"palette", false}, {"palette_trns", true}, {"palette4_sparse", true}, {"rgb", false}, {"rgba", true}};
  for (const LoadCase& k : kinds) {
    make(std::string(k.kind) + ".png", k.kind, 7, 5);
    const Picture pic = dump(dir_.file("artwork/") + k.kind + ".png");
    for (int depth : {15, 16, 32})
      for (int orientation : {0, int(ORIENT_SWAPXY)}) {
        SCOPED_TRACE(std::string(k.kind) + " depth " + std::to_string(depth) + " orientation " +
                     std::to_string(orientation));
        set_screen(orientation, depth);
        vorn_test::NumberedPalette palette;
        ArtworkRecord* raw = nullptr;
        // At depth 16 the artwork's pens start above the 256 the game uses; the other depths store
        // colours directly and need no base.
        const int pen_base = depth == 16 ? 256 : 0;
        // Asking for the picture's own size keeps scaling out of this test.
        artwork_load_sized(&raw, k.kind, pen_base, pic.width, pic.height);
        RecordPtr rec(raw);
        ASSERT_NE(rec, nullptr);
        const bool swap = orientation != 0;
        // With swapped axes the 7 x 5 picture is stored 5 wide. The loops below stay the same,
        // since pixel_get takes game coordinates and does the swap itself.
        EXPECT_EQ(rec->source->width, swap ? pic.height : pic.width);
        EXPECT_EQ(rec->pen_base, pen_base);
        for (int y = 0; y < pic.height; y++)
          for (int x = 0; x < pic.width; x++) {
            const Rgba& c = pic.at(x, y);
            const uint32_t want = depth == 32 ? pack32(c) : pack15(c);
            ASSERT_EQ(pixel_get(rec->source, x, y), want) << x << "," << y;
            // A file without transparency gives alpha 0 throughout, not 255.
            ASSERT_EQ(pixel_get(rec->alpha, x, y), k.alpha ? uint32_t(c.a) : 0u) << x << "," << y;
            ASSERT_EQ(pixel_get(rec->prepared, x, y), uint32_t(pen_base) + want) << x << "," << y;
          }
      }
  }
}

TEST_F(Artwork, ScaledRecordsSampleTheNearestPixel) {
  NEED_PYPNG();
  make("small.png", "rgba", 5, 3);
  const Picture pic = dump(dir_.file("artwork/small.png"));
  for (int orientation : {0, int(ORIENT_SWAPXY)}) {
    set_screen(orientation, 32);
    ArtworkRecord* raw = nullptr;
    artwork_load_at_screen_size(&raw, "small", 0);
    RecordPtr rec(raw);
    ASSERT_NE(rec, nullptr);
    // Steps in 16.16 fixed point, rounded down: 5 * 65536 / 12 is 27306, so column 2 samples 54612
    // >> 16 = 0, column 3 samples 1 and the last column, 11, samples 4. The index never reaches
    // the picture's width of 5.
    const int64_t sx = 5 * 65536 / kScreenW, sy = 3 * 65536 / kScreenH;
    for (int y = 0; y < kScreenH; y++)
      for (int x = 0; x < kScreenW; x++) {
        const Rgba& c = pic.at(int((x * sx) >> 16), int((y * sy) >> 16));
        ASSERT_EQ(pixel_get(rec->source, x, y), pack32(c)) << orientation << " " << x << "," << y;
        ASSERT_EQ(pixel_get(rec->alpha, x, y), uint32_t(c.a)) << orientation << " " << x << "," << y;
      }
  }
}

TEST_F(Artwork, Depth16PutsTheColourCubeAtThePenBase) {
  NEED_PYPNG();
  make("cube.png", "rgb", 2, 2);
  set_screen(0, 16);
  vorn_test::NumberedPalette palette;
  ASSERT_TRUE(palette.ok());
  artwork_load_backdrop("cube", 256);
  ASSERT_NE(backdrop_art, nullptr);
  ASSERT_NE(art_screen, nullptr);
  for (int r = 0; r < 32; r++)
    for (int g = 0; g < 32; g++)
      for (int b = 0; b < 32; b++) {
        uint8_t cr, cg, cb;
        // The cube is ordered by red, green, blue, so its last pen is 256 + 32767 = 33023, the
        // last of total_colors. A level is widened to 8 bits by repeating its top bits: 16 gives
        // 128 | 4 = 132 and 31 gives 255.
        palette_read_color(256 + r * 1024 + g * 32 + b, &cr, &cg, &cb);
        ASSERT_EQ(cr, (r << 3) | (r >> 2));
        ASSERT_EQ(cg, (g << 3) | (g >> 2));
        ASSERT_EQ(cb, (b << 3) | (b >> 2));
      }
  uint8_t r, g, b;
  palette_read_color(255, &r, &g, &b);  // below the base: untouched
  uint8_t nr, ng, nb;
  vorn_test::numbered_colour(255, &nr, &ng, &nb);
  EXPECT_EQ(r, nr);
  EXPECT_EQ(g, ng);
  EXPECT_EQ(b, nb);
}

struct NameCase {
  const char* what;
  const char* file;  // made in the artwork directory ("" none)
  const char* kind;
  const char* asked;
  bool artwork_on;
  bool loads;
  const char* log;  // expected in the log ("" nothing required)
};

TEST_F(Artwork, LoaderCases) {
  NEED_PYPNG();
  const NameCase cases[] = {
      {"extension appended", "pic.png", "rgb", "pic", true, true, ""},
      {"upper-case extension kept", "shot.PNG", "rgb", "shot.PNG", true, true, ""},
      {"extension given", "given.png", "rgb", "given.png", true, true, ""},
      {"short name gets it", "png.png", "rgb", "png", true, true, ""},
      {"16 bits per sample", "deep.png", "rgb16", "deep", true, false, "Unsupported bit depth 16 (8 bit max.)"},
      {"grey", "grey.png", "grey", "grey", true, false, "Unsupported color type 0 "},
      {"interlaced", "inter.png", "interlaced", "inter", true, false, "Interlaced PNG images are not supported"},
      {"missing", "", "", "missing", true, false, "Unable to open PNG missing.png"},
      {"artwork switched off", "off.png", "rgb", "off", false, false, ""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty name leaves the picture out on purpose, for the case of a missing file.
    if (*c.file) make(c.file, c.kind, 4, 4);
    run_options.artwork = c.artwork_on;
    vorn_test::LogCapture log;
    artwork_load_backdrop(c.asked, 0);
    // Record and art_screen must come together: a refused picture may leave neither behind.
    EXPECT_EQ(backdrop_art != nullptr, c.loads);
    EXPECT_EQ(art_screen != nullptr, c.loads);
    if (*c.log) { EXPECT_TRUE(log.contains(c.log)) << log.text(); }
    // With artwork off the loader has to be silent, although the picture exists.
    if (!c.artwork_on) { EXPECT_EQ(log.text(), ""); }
    artwork_close();
  }
  // "Unsupported bit depth" and the others end without a newline.
  run_options.artwork = 1;
  make("grey2.png", "grey", 2, 2);
  vorn_test::LogCapture log;
  artwork_load_backdrop("grey2", 0);
  const std::string& t = log.text();
  EXPECT_EQ(t.substr(t.size() - std::string("Unsupported color type 0 ").size()), "Unsupported color type 0 ");
}

TEST_F(Artwork, PictureInsideTheGamesZip) {
  NEED_PYPNG();
  // The archive bears the name of the fixture's game, "artgame", which is how the loader finds it.
  make("zipped.png", "palette_trns", 6, 4, "zip=artgame.zip");
  // Makes sure the picture is in the archive only; a plain file would let the load succeed without
  // the zip.
  ASSERT_FALSE(std::ifstream(dir_.file("artwork/zipped.png")).good());
  ArtworkRecord* raw = nullptr;
  artwork_load_sized(&raw, "zipped", 0, 6, 4);
  RecordPtr rec(raw);
  ASSERT_NE(rec, nullptr);
  // The same picture as a plain file, for pypng to read.
  make("plain.png", "palette_trns", 6, 4);
  const Picture pic = dump(dir_.file("artwork/plain.png"));
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 6; x++) {
      EXPECT_EQ(pixel_get(rec->source, x, y), pack15(pic.at(x, y)));
      EXPECT_EQ(pixel_get(rec->alpha, x, y), uint32_t(pic.at(x, y).a));
    }
}

TEST_F(Artwork, ScreenLocation) {
  NEED_PYPNG();
  struct Case {
    const char* name;
    const char* extra;
    int found;
    const char* log;
  };
  const Case cases[] = {
      {"located", "screen=10 200 20 180", 1, "Screen location found at 10, 200, 20, 180"},
      {"unlocated", "", 0, ""},
      {"malformed", "screen=10_200_x", 0, "Invalid Screen value 10_200_x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make(std::string(c.name) + ".png", "rgb", 9, 7, c.extra);
    vorn_test::LogCapture log;
    // out receives the picture's width and height and then the four screen numbers. The -1 values
    // make an entry that was not written show up.
    int out[6] = {-1, -1, -1, -1, -1, -1};
    EXPECT_EQ(artwork_screen_location(c.name, out), c.found);
    if (c.found) {
      const int want[6] = {9, 7, 10, 200, 20, 180};
      for (int i = 0; i < 6; i++) EXPECT_EQ(out[i], want[i]) << i;
    }
    if (*c.log) { EXPECT_TRUE(log.contains(c.log)) << log.text(); }
  }
  int out[6];
  vorn_test::LogCapture log;
  // A file that can't be opened gives 0, like a picture without a location, but is logged.
  EXPECT_EQ(artwork_screen_location("nowhere", out), 0);
  EXPECT_TRUE(log.contains("Unable to open PNG nowhere.png"));
}

// ---- blends

// A game bitmap and a backdrop or overlay record with patterned pixels.
struct BlendScene {
  BitmapPtr game, dest;
};

uint32_t random15(std::mt19937& rng) { return rng() & 0x7FFF; }

TEST_F(Artwork, BackdropBlendAddsTheGamePixels) {
  for (int depth : {15, 16, 32}) {
    SCOPED_TRACE(depth);
    set_screen(0, depth);
    vorn_test::NumberedPalette palette;
    // Seeding with the depth gives the same pixels on each run, so a failure can be repeated.
    std::mt19937 rng(depth);
    // The record is built directly, not loaded, so the blend tests run without pypng too.
    artwork_record_create(kScreenW, kScreenH, &backdrop_art);
    ASSERT_NE(backdrop_art, nullptr);
    const int pen_base = depth == 16 ? 256 : 0;
    backdrop_art->pen_base = pen_base;
    BitmapPtr game(osd_alloc_bitmap(kScreenW, kScreenH, depth)), dest(osd_alloc_bitmap(kScreenW, kScreenH, depth));
    for (int y = 0; y < kScreenH; y++)
      for (int x = 0; x < kScreenW; x++) {
        const uint32_t bd = depth == 32 ? rng() & 0xFFFFFF : random15(rng);
        // prepared holds finished pens, so the pen base is already part of the value.
        pixel_put(backdrop_art->prepared, x, y, bd + uint32_t(pen_base));
        // At depth 16 a game pixel is a pen below 256, whose colour comes from the palette; at the
        // other depths it is a colour.
        uint32_t g = depth == 32 ? rng() & 0xFFFFFF : depth == 16 ? rng() % 256 : random15(rng);
        // About a third of the pixels become 0, to cover the path where the backdrop shows
        // unchanged.
        if ((x + y) % 3 == 0) g = 0;
        pixel_put(game.get(), x, y, g);
      }
    artwork_apply(dest.get(), game.get(), 0);
    for (int y = 0; y < kScreenH; y++)
      for (int x = 0; x < kScreenW; x++) {
        const uint32_t g = pixel_get(game.get(), x, y), q = pixel_get(backdrop_art->prepared, x, y);
        uint32_t want = q;
        if (depth == 15 && g != 0) {
          want = 0;
          // Channels are added one by one and stop at 31, so 20 + 15 gives 31 and never carries
          // into the next channel.
          for (int s : {10, 5, 0}) want |= uint32_t(std::min(31, f5(g, s) + f5(q, s))) << s;
        } else if (depth == 16) {
          uint8_t c[3];
          palette_read_color(int(g), &c[0], &c[1], &c[2]);
          // The weights add up to 1000, so white gives 255 >> 3 = 31. A very dark colour such as
          // (7, 7, 7) gives 0 and counts as black, leaving the backdrop as it is.
          const int lum = ((c[0] * 222 + c[1] * 707 + c[2] * 71) / 1000) >> 3;
          if (lum != 0) {
            // The base has to come off before the channels are split, and goes back on with the
            // sum.
            const uint32_t b = q - uint32_t(pen_base);
            want = uint32_t(pen_base);
            for (int i = 0; i < 3; i++) want += uint32_t(std::min(31, (c[i] >> 3) + f5(b, 10 - 5 * i))) << (10 - 5 * i);
          }
        } else if (depth == 32 && g != 0) {
          want = 0;
          for (int s : {0, 8, 16}) want |= std::min(255u, ((g >> s) & 255) + ((q >> s) & 255)) << s;
        }
        ASSERT_EQ(pixel_get(dest.get(), x, y), want) << x << "," << y;
      }
    artwork_close();
  }
}

TEST_F(Artwork, OverlayBlendTintsByLuminance) {
  for (int depth : {15, 16}) {
    SCOPED_TRACE(depth);
    set_screen(0, depth);
    vorn_test::NumberedPalette palette;
    std::mt19937 rng(depth + 7);
    artwork_record_create(kScreenW, kScreenH, &overlay_art);
    ASSERT_NE(overlay_art, nullptr);
    const int pen_base = depth == 16 ? 256 : 0;
    overlay_art->pen_base = pen_base;
    for (int y = 0; y < kScreenH; y++)
      for (int x = 0; x < kScreenW; x++) {
        // Column 0 grey (max = min), including black.
        const uint32_t c = x == 0 ? uint32_t((y * 4) * 0x421) : random15(rng);
        // source and alpha must be filled before artwork_overlay_prepare, which derives prepared
        // and blend_words from them.
        pixel_put(overlay_art->source, x, y, c);
        pixel_put(overlay_art->alpha, x, y, rng() & 255);
      }
    artwork_overlay_prepare(overlay_art);
    BitmapPtr game(osd_alloc_bitmap(kScreenW, kScreenH, depth)), dest(osd_alloc_bitmap(kScreenW, kScreenH, depth));
    for (int y = 0; y < kScreenH; y++)
      for (int x = 0; x < kScreenW; x++) {
        uint32_t g = depth == 16 ? rng() % 256 : random15(rng);
        // A full row of white reaches the top of the luminance scale, which random pixels would
        // hardly hit.
        if (y == 1 && depth == 15) g = 0x7FFF;  // white
        if ((x * 7 + y) % 5 == 0) g = 0;
        pixel_put(game.get(), x, y, g);
      }
    artwork_apply(dest.get(), game.get(), 0);
    for (int y = 0; y < kScreenH; y++)
      for (int x = 0; x < kScreenW; x++) {
        const uint32_t c = pixel_get(overlay_art->source, x, y), a = pixel_get(overlay_art->alpha, x, y);
        const int m = std::max({f5(c, 10), f5(c, 5), f5(c, 0)});
        const uint32_t word = overlay_art->blend_words[size_t(y) * kScreenW + x];
        // The word holds the largest channel m in its top byte, then m scaled by the upper five
        // bits of alpha, then the colour. Red 0x7C00 with alpha 128 has m = 31 and 31 * 16 / 31 =
        // 16, so the word is 0x1F107C00.
        ASSERT_EQ(word, uint32_t(m) << 24 | uint32_t(m * int(a >> 3) / 31) << 16 | c);
        const uint32_t g = pixel_get(game.get(), x, y);
        int lum;
        if (depth == 15) {
          lum = (f5(g, 10) * 222 + f5(g, 5) * 707 + f5(g, 0) * 71) / 1000;
          if (g == 0x7FFF) { ASSERT_EQ(lum, 31); }
        } else {
          uint8_t r, gg, b;
          palette_read_color(int(g), &r, &gg, &b);
          // Here the 8-bit palette channels are weighted first and shifted afterwards; depth 15
          // weights 5-bit channels, so the two can round differently.
          lum = ((r * 222 + gg * 707 + b * 71) / 1000) >> 3;
        }
        // A black game pixel shows the prepared overlay, which needs no pen base added.
        uint32_t want = pixel_get(overlay_art->prepared, x, y);
        if (lum != 0) {
          const int base = (m * int(a >> 3) / 31) & 31;
          // Brightness climbs from base at luminance 0 to 31 at full luminance: base 16 with
          // luminance 15 gives 16 + 15 * 15 / 31 = 23.
          const int d = base + (31 - base) * lum / 31;
          // Scaling by d / m keeps the hue while the largest channel becomes d. Black has m = 0
          // and can't be divided, so it turns into a grey; 0x421 puts the same level in all three
          // channels.
          want = m == 0 ? uint32_t(d * 0x421)
                        : uint32_t(f5(c, 10) * d / m) << 10 | uint32_t(f5(c, 5) * d / m) << 5 | uint32_t(f5(c, 0) * d / m);
          want += uint32_t(pen_base);
        }
        ASSERT_EQ(pixel_get(dest.get(), x, y), want) << x << "," << y;
      }
    artwork_close();
  }
}

TEST_F(Artwork, OverlayPrepareConvertsThroughHsv) {
  struct Case {
    uint32_t colour;
    uint32_t alpha;
    uint32_t prepared, full;
  };
  // prepared takes its brightness from alpha, rounded down: 128 / 255 * 31 is 15.56 and gives 15.
  // full_brightness ignores alpha and is the same hue at 31, so black, which has no hue, becomes
  // white.
  const Case cases[] = {
      {0x7C00, 255, 0x7C00, 0x7C00},                       // red
      {0x7C00, 128, uint32_t(int(128 / 255.0f * 31) << 10), 0x7C00},
      {0x03E0, 0, 0, 0x03E0},                              // green, transparent
      {0x7FFF, 200, uint32_t(int(200 / 255.0f * 31) * 0x421), 0x7FFF},  // white: hue 0
      {0x0000, 255, 0, 0x7FFF},                            // black: grey, full value white
      {0x7FE0, 255, 0x7FE0, 0x7FE0},                       // yellow
  };
  set_screen(0, 15);
  artwork_record_create(1, 1, &overlay_art);
  ASSERT_NE(overlay_art, nullptr);
  for (const Case& c : cases) {
    pixel_put(overlay_art->source, 0, 0, c.colour);
    pixel_put(overlay_art->alpha, 0, 0, c.alpha);
    artwork_overlay_prepare(overlay_art);
    EXPECT_EQ(pixel_get(overlay_art->prepared, 0, 0), c.prepared) << std::hex << c.colour;
    EXPECT_EQ(pixel_get(overlay_art->full_brightness, 0, 0), c.full) << std::hex << c.colour;
  }
}

TEST_F(Artwork, OverlayAtDepth32DrawsNothing) {
  set_screen(0, 32);
  // A piece list ends at the entry whose x0 is -1.
  const OverlayPiece pieces[] = {{0, 11, 0, 7, 255, 0, 0, 200}, {-1, 0, 0, 0, 0, 0, 0, 0}};
  artwork_overlay_from_pieces(pieces, 0);
  ASSERT_NE(overlay_art, nullptr);
  BitmapPtr game(osd_alloc_bitmap(kScreenW, kScreenH, 32)), dest(osd_alloc_bitmap(kScreenW, kScreenH, 32));
  pixel_put(game.get(), 3, 3, 0xFFFFFF);
  // A mark in the target, to show that artwork_apply leaves it alone even under a white game
  // pixel.
  pixel_put(dest.get(), 3, 3, 0x123456);
  vorn_test::LogCapture log;
  artwork_apply(dest.get(), game.get(), 0);
  // Compared as a whole, so the message has to come exactly once and without a newline.
  EXPECT_EQ(log.text(), "Color depth of 32 not supported with overlays");
  EXPECT_EQ(pixel_get(dest.get(), 3, 3), 0x123456u);
  EXPECT_EQ(pixel_get(dest.get(), 0, 0), 0u);
}

// ---- pieces and discs

TEST_F(Artwork, DiscsAreRoundAndSymmetric) {
  for (int orientation : {0, int(ORIENT_SWAPXY)}) {
    set_screen(orientation, 15);
    for (int r = 1; r <= 64; r++) {
      BitmapPtr d(artwork_disc(r, 1, 0));
      ASSERT_NE(d, nullptr);
      ASSERT_EQ(d->width, 2 * r);
      for (int y = 0; y < 2 * r; y++)
        for (int x = 0; x < 2 * r; x++) {
          const uint32_t v = pixel_get(d.get(), x, y);
          // Mirrored left to right, then top to bottom, then along the diagonal; each must give
          // the same pixel.
          ASSERT_EQ(v, pixel_get(d.get(), 2 * r - 1 - x, y)) << r;
          ASSERT_EQ(v, pixel_get(d.get(), x, 2 * r - 1 - y)) << r;
          ASSERT_EQ(v, pixel_get(d.get(), y, x)) << r;
          // Measured from the middle of the pixel to the disc's centre, which lies on a corner
          // between four pixels. A set pixel must be within r and a clear one beyond r - 0.5, so
          // in the half pixel between them either is accepted.
          const double dist = std::hypot(x + 0.5 - r, y + 0.5 - r);
          if (v)
            ASSERT_LE(dist, r) << "r " << r << " at " << x << "," << y;
          else
            ASSERT_GT(dist, r - 0.5) << "r " << r << " at " << x << "," << y;
        }
    }
  }
  // Radius 0 gives no bitmap at all instead of an empty one.
  EXPECT_EQ(artwork_disc(0, 1, 0), nullptr);
}

// Subtractive mix of two 5-5-5 filters.
uint32_t mix(uint32_t e, uint32_t f) {
  int h[3], top = 0;
  for (int k = 0; k < 3; k++) {
    // What the two filters hold back together: (31 - e) + (31 - f) for each channel.
    h[k] = 62 - f5(e, 10 - 5 * k) - f5(f, 10 - 5 * k);
    top = std::max(top, h[k]);
  }
  uint32_t out = 0;
  // If the largest sum is above 31, all three are scaled so that it becomes 31, which keeps their
  // proportions. Red with blue holds back 31, 62, 31, scaled to 15, 31, 15, and leaves 16, 0, 16.
  // With white as one filter the other comes out unchanged.
  for (int k = 0; k < 3; k++) out |= uint32_t(31 - (top > 31 ? h[k] * 31 / top : h[k])) << (10 - 5 * k);
  return out;
}

TEST_F(Artwork, OverlayFromScaledPieces) {
  for (int orientation : {0, int(ORIENT_SWAPXY)}) {
    SCOPED_TRACE(orientation);
    set_screen(orientation, 15);
    // Laid out on a 24 x 16 plan, scaled to the 12 x 8 screen.
    OverlayPiece pieces[] = {
        {0, 23, 0, 15, 0xFF, 0x00, 0x00, 100},                      // red rectangle over everything
        {4, 4, 8, OVERLAY_DISC_OVER, 0x00, 0xFF, 0x00, 300},        // green disc laid over (alpha kept at 255)
        {16, 6, 8, OVERLAY_DISC_MIX, 0x00, 0x00, 0xFF, OVERLAY_ALPHA_DEFAULT},  // blue disc mixed in
        {-1, 0, 0, 0, 0, 0, 0, 0},
    };
    overlay_pieces_scale(pieces, kScreenW, kScreenH);
    if (orientation == 0) {
      EXPECT_EQ(pieces[0].x1, 11);
      EXPECT_EQ(pieces[0].y1, 7);
      EXPECT_EQ(pieces[1].x0, 2);
      EXPECT_EQ(pieces[1].x1, 2);
      EXPECT_EQ(pieces[1].y0, 4);
      // For a disc x0 and y0 are the centre, x1 the radius and y1 the kind, so y1 must not be
      // scaled.
      EXPECT_EQ(pieces[1].y1, OVERLAY_DISC_OVER);
      EXPECT_EQ(pieces[2].x0, 8);
      EXPECT_EQ(pieces[2].x1, 3);
    }
    // The expected picture is worked out from the scaled pieces, so rounding in the scaling can't
    // make the two disagree.
    const OverlayPiece rect = pieces[0], over = pieces[1], mixed = pieces[2];
    artwork_overlay_from_pieces(pieces, 0);
    ASSERT_NE(overlay_art, nullptr);
    ASSERT_NE(art_screen, nullptr);
    BitmapPtr over_mask(artwork_disc(over.x1, 1, 0)), mix_mask(artwork_disc(mixed.x1, 1, 0));
    for (int y = 0; y < kScreenH; y++)
      for (int x = 0; x < kScreenW; x++) {
        // A pixel no piece touches stays white with alpha 0.
        uint32_t c = 0x7FFF, a = 0;
        if (x >= rect.x0 && x <= rect.x1 && y >= rect.y0 && y <= rect.y1) {
          c = mix(c, 0x7C00);
          a = 100;
        }
        // Position inside the disc's mask, whose corner is the centre minus the radius: centre (2,
        // 4) with radius 2 covers columns 0 to 3 and rows 2 to 5.
        const int ox = x - (over.x0 - over.x1), oy = y - (over.y0 - over.x1);
        if (ox >= 0 && oy >= 0 && ox < 2 * over.x1 && oy < 2 * over.x1 && pixel_get(over_mask.get(), ox, oy)) {
          // A disc laid over replaces colour and alpha whatever lies below, and its alpha of 300
          // is held at 255.
          c = 0x03E0;
          a = 255;
        }
        const int mx = x - (mixed.x0 - mixed.x1), my = y - (mixed.y0 - mixed.x1);
        if (mx >= 0 && my >= 0 && mx < 2 * mixed.x1 && my < 2 * mixed.x1) {
          const bool in = pixel_get(mix_mask.get(), mx, my) != 0;
          // Outside the circle the square is mixed with white, which leaves the colour as it was.
          c = mix(c, in ? 0x001F : 0x7FFF);
          // Mixing adds the alphas up to 255, with the default counting as 24: over the red
          // rectangle 100 becomes 124.
          a = std::min(255u, a + (in ? 24u : 0u));
        }
        ASSERT_EQ(pixel_get(overlay_art->source, x, y), c) << x << "," << y;
        ASSERT_EQ(pixel_get(overlay_art->alpha, x, y), a) << x << "," << y;
      }
    artwork_close();
  }
}

// ---- memory

TEST_F(Artwork, CloseFreesEverything) {
  NEED_PYPNG();
  make("both.png", "rgba", 4, 4);
  artwork_load_backdrop("both", 0);
  artwork_load_overlay("both", 0);
  ASSERT_NE(backdrop_art, nullptr);
  ASSERT_NE(overlay_art, nullptr);
  ASSERT_NE(art_screen, nullptr);
  artwork_load_backdrop("both", 0);  // a second load replaces the first
  artwork_close();
  EXPECT_EQ(backdrop_art, nullptr);
  EXPECT_EQ(overlay_art, nullptr);
  EXPECT_EQ(art_screen, nullptr);
  artwork_close();  // nothing left
}

TEST_F(Artwork, EveryAllocationFailingInTurn) {
  NEED_PYPNG();
  make("fail.png", "palette_trns", 4, 4);
  // One piece of each kind, so the allocations for a rectangle and for both sorts of disc have
  // their turn to fail.
  const OverlayPiece pieces[] = {{0, 5, 0, 3, 255, 0, 0, 100}, {8, 2, 4, OVERLAY_DISC_OVER, 0, 255, 0, 100},
                                 {4, 2, 4, OVERLAY_DISC_MIX, 0, 0, 255, 100}, {-1, 0, 0, 0, 0, 0, 0, 0}};
  struct Loader {
    const char* name;
    // A plain function pointer, which the lambdas fit because they capture nothing; the two
    // picture loaders ignore the pieces.
    void (*load)(const OverlayPiece*);
    ArtworkRecord** record;
  };
  const Loader loaders[] = {
      {"backdrop", [](const OverlayPiece*) { artwork_load_backdrop("fail", 0); }, &backdrop_art},
      {"overlay", [](const OverlayPiece*) { artwork_load_overlay("fail", 0); }, &overlay_art},
      {"pieces", [](const OverlayPiece* p) { artwork_overlay_from_pieces(p, 0); }, &overlay_art},
  };
  for (const Loader& l : loaders) {
    for (int kind = 0; kind < 2; kind++) {
      // Fails the first allocation, then the second and so on. The loop ends at the first n larger
      // than the number of allocations the load makes.
      for (int n = 1;; n++) {
        SCOPED_TRACE(std::string(l.name) + (kind ? " memory " : " bitmap ") + std::to_string(n));
        vorn_test::LogCapture log;
        if (kind == 0)
          host_.fail_bitmap_alloc(n);
        else
          host_.fail_video_memory_alloc(n);
        l.load(pieces);
        // A countdown at 0 means the planned failure did happen. It has to be read before the two
        // calls below, which set the countdowns back.
        const bool spent = kind == 0 ? osd_bitmap_fail_countdown == 0 : video_memory_fail_countdown == 0;
        host_.fail_bitmap_alloc(0);
        host_.fail_video_memory_alloc(0);
        if (!spent) {  // every allocation of the load has been failed once
          // With nothing failing, the same load must succeed, so the failures above came from the
          // allocations alone.
          EXPECT_NE(*l.record, nullptr);
          artwork_close();
          break;
        }
        const bool logged = log.contains("Not enough memory for artwork!") || log.contains("Not enough memory.") ||
                            log.contains("Unable to allocate memory for artwork");
        EXPECT_TRUE(logged) << log.text();
        // Not every failure loses the record, but where it is gone art_screen must be gone too.
        if (*l.record == nullptr) { EXPECT_EQ(art_screen, nullptr); }
        artwork_close();
        // A bound for the loop, in case the countdown is always spent and the end above is never
        // reached.
        ASSERT_LT(n, 40);
      }
    }
  }
}

}  // namespace
