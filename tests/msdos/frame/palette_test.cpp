// The host palette: set-up for palette and direct-colour games, pens, the
// upload through gamma, brightness and the pause dim.
#include <cmath>
#include <vector>

#include "frame_fixture.h"

namespace {

using vorn_test::FrameTest;

// A 16-bit screen pixel in both halves of a pen_lookup word, in the
// library's pixel format.
uint32_t screen16_twice(int r, int g, int b) {
  const uint32_t v = static_cast<uint32_t>(makecol_depth(16, r, g, b));
  // A 16-bit pixel leaves the upper half clear, so the OR cannot mix the two copies. White,
  // 0xffff, becomes 0xffffffff, the literal the tests below compare with.
  return v | v << 16;
}
uint32_t screen32(int r, int g, int b) { return static_cast<uint32_t>(makecol_depth(32, r, g, b)); }

class PaletteTest : public FrameTest {
 protected:
  // A palette game of four colours.
  void palette_game() {
    // Red, green, blue triples for pens 0 to 3. Set-up appends the user interface's black and
    // white as pens 4 and 5, so pens 2 and 5 are both white.
    const uint8_t colours[] = {0, 0, 0, 200, 100, 50, 255, 255, 255, 64, 128, 192};
    // ASSERT_EQ returns from the function it stands in, so this helper has to stay void.
    ASSERT_EQ(osd_setup_palette(4, colours, nullptr, nullptr, nullptr), 0);
  }
  uint32_t* font() { return runtime.uifont->colortable; }
};

TEST_F(PaletteTest, PaletteGameGetsTwoMorePensForTheUserInterface) {
  const uint8_t debug[48] = {};
  uint32_t debug_pens[16] = {};
  const uint8_t colours[] = {10, 20, 30, 40, 50, 60};
  ASSERT_EQ(osd_setup_palette(2, colours, nullptr, debug, debug_pens), 0);
  EXPECT_EQ(pen_count, 4);
  // The game's two colours keep pens 0 and 1; black and white follow as pens 2 and 3.
  const uint8_t want_shadow[] = {10, 20, 30, 40, 50, 60, 0, 0, 0, 255, 255, 255};
  for (int i = 0; i < 12; i++) EXPECT_EQ(pen_shadow[i], want_shadow[i]) << i;
  for (int i = 0; i < 4; i++) EXPECT_EQ(dirty_pens[i], 1);
  EXPECT_EQ(palette_dirty, 1);
  // The font's colour table holds two pairs: black with white, then the same two swapped for
  // inverted text.
  EXPECT_EQ(font()[0], 2u);
  EXPECT_EQ(font()[1], 3u);
  EXPECT_EQ(font()[2], 3u);
  EXPECT_EQ(font()[3], 2u);
  // In a palette game the debugger's pens are plain indices, even those past the pen count of 4.
  for (int i = 0; i < 16; i++) EXPECT_EQ(debug_pens[i], static_cast<uint32_t>(i));
  EXPECT_NE(update_screen, blit_undefined);
  EXPECT_EQ(update_screen, blit_table_16[0]);
}

TEST_F(PaletteTest, UploadWritesEveryDirtyPenOnce) {
  palette_game();
  frame();
  EXPECT_EQ(pen_lookup[1], screen16_twice(200, 100, 50));
  EXPECT_EQ(pen_lookup[3], screen16_twice(64, 128, 192));
  EXPECT_EQ(pen_lookup[5], 0xffffffffu) << "the user interface's white";
  EXPECT_EQ(palette_dirty, 0);
  for (int i = 0; i < pen_count; i++) EXPECT_EQ(dirty_pens[i], 0);
  // A pen set to its own colour is not uploaded again.
  pen_lookup[1] = 0x12345678;
  // The value planted in pen_lookup survives only if the upload passes this pen over, which shows
  // that an equal colour does not mark it dirty.
  osd_modify_pen(1, 200, 100, 50);
  frame();
  EXPECT_EQ(pen_lookup[1], 0x12345678u);
  osd_modify_pen(1, 0, 255, 0);
  EXPECT_EQ(dirty_pens[1], 1);
  frame();
  EXPECT_EQ(pen_lookup[1], screen16_twice(0, 255, 0));
}

TEST_F(PaletteTest, PensChangedFarApartAreUploadedAndOnlyThey) {
  std::vector<uint8_t> colours(3 * 1000, 7);
  ASSERT_EQ(osd_setup_palette(1000, colours.data(), nullptr, nullptr, nullptr), 0);
  frame();
  // Planted values tell an uploaded pen from an untouched one: 3 and 900 are changed below and
  // must be overwritten, 500 must keep its value.
  for (int pen : {3, 500, 900}) pen_lookup[pen] = 0x12345678;
  osd_modify_pen(900, 10, 20, 30);
  osd_modify_pen(3, 40, 50, 60);
  frame();
  EXPECT_EQ(pen_lookup[3], screen16_twice(40, 50, 60));
  EXPECT_EQ(pen_lookup[900], screen16_twice(10, 20, 30));
  EXPECT_EQ(pen_lookup[500], 0x12345678u) << "an unchanged pen between them";
  // After a change of the colour settings every pen goes up again.
  osd_brightness_set(100);
  frame();
  EXPECT_EQ(pen_lookup[500], screen16_twice(7, 7, 7));
}

TEST_F(PaletteTest, PensBeyondThePenCountAreIgnored) {
  palette_game();
  frame();
  // Four game pens and two for the user interface make pen_count 6, so 6 is the first index out of
  // range.
  osd_modify_pen(6, 1, 2, 3);
  osd_modify_pen(-1, 1, 2, 3);
  osd_modify_pen(1 << 20, 1, 2, 3);
  EXPECT_EQ(palette_dirty, 0);
}

TEST_F(PaletteTest, SkippedFramesDoNoPaletteWork) {
  palette_game();
  host_settings.frameskip = 11;
  throttle = 0;
  frame();  // frame 0, drawn
  osd_modify_pen(2, 1, 2, 3);
  // With frameskip 11 one frame in twelve is drawn. These 11 are the skipped ones, so the pen
  // stays dirty until the next drawn frame uploads it.
  frames(11);
  EXPECT_EQ(dirty_pens[2], 1);
  frame();
  EXPECT_EQ(dirty_pens[2], 0);
}

TEST_F(PaletteTest, GammaBrightnessAndDimMakeTheComponentTable) {
  struct Case {
    float gamma;
    int brightness;
    int paused;
    int in, out;
  };
  // Results round to nearest: gamma 2 takes 64 to sqrt(64 / 255) x 255 = 127.7, so 128. The dimmed
  // values fit a factor of 0.65: 255 gives 165.75, so 166, and with brightness 50 it gives 82.9,
  // so 83.
  const Case cases[] = {
      {1.0f, 100, 0, 0, 0},    {1.0f, 100, 0, 128, 128}, {1.0f, 100, 0, 255, 255},
      {2.0f, 100, 0, 64, 128}, {0.5f, 100, 0, 128, 64},  {1.0f, 50, 0, 255, 128},
      {1.0f, 100, 1, 200, 130}, {1.0f, 100, 1, 255, 166}, {2.0f, 50, 1, 255, 83},
  };
  palette_game();
  for (const Case& c : cases) {
    // Each case sets all three values, so nothing carries over from the case before.
    osd_gamma_set(c.gamma);
    osd_brightness_set(c.brightness);
    osd_pause_dim(c.paused);
    frame();
    EXPECT_EQ(frame_status().gamma_entry[c.in], c.out)
        << "gamma " << c.gamma << " brightness " << c.brightness << " dim " << c.paused << " in " << c.in;
  }
}

TEST_F(PaletteTest, PauseDimsEveryPenButTheWhiteOne) {
  palette_game();
  frame();
  osd_pause_dim(1);
  frame();
  // 200, 100 and 50 times 0.65 are 130, 65 and 32.5, the last rounded up to 33.
  EXPECT_EQ(pen_lookup[1], screen16_twice(130, 65, 33));
  EXPECT_EQ(pen_lookup[2], screen16_twice(166, 166, 166)) << "a white game pen is dimmed";
  // Pens 2 and 5 hold the same colour, so the exemption must go by pen number and not by colour.
  EXPECT_EQ(pen_lookup[5], 0xffffffffu) << "the user interface's white pen is not";
  osd_pause_dim(0);
  frame();
  EXPECT_EQ(pen_lookup[1], screen16_twice(200, 100, 50));
}

TEST_F(PaletteTest, SettersAndGetters) {
  osd_gamma_set(1.25f);
  EXPECT_FLOAT_EQ(osd_gamma_get(), 1.25f);
  // Gamma is clamped to 0.5 to 2.0 rather than refused.
  osd_gamma_set(3.0f);
  EXPECT_FLOAT_EQ(osd_gamma_get(), 2.0f);
  osd_gamma_set(0.1f);
  EXPECT_FLOAT_EQ(osd_gamma_get(), 0.5f);
  osd_brightness_set(70);
  EXPECT_EQ(osd_brightness_get(), 70);
  palette_game();
  frame();
  // The frame before has cleared the flags, and the value is the one already set, so even a setter
  // that changes nothing marks all pens.
  osd_brightness_set(70);
  EXPECT_EQ(palette_dirty, 1) << "every setter has the pens uploaded again";
  for (int i = 0; i < pen_count; i++) EXPECT_EQ(dirty_pens[i], 1);
}

TEST_F(PaletteTest, PaletteChangeMarksTheDirtyGridAndTheBlitClearsIt) {
  host_settings.dirty = 1;
  gfx_display_lines = 768;  // taller than 624 lines: rows 39 to 47 too
  palette_game();
  // The blitter looks at the grid: the first cell and the last row's.
  static bool marked;
  marked = false;
  // A lambda without captures converts to the plain function pointer update_screen needs, which is
  // why marked is static. It is installed after set-up because set-up chooses update_screen
  // itself.
  update_screen = [](HostBitmap*) { marked = dirty_grid[0] == 1 && dirty_grid[47 * DIRTY_GRID_COLUMNS + 255] == 1; };
  frame();
  EXPECT_TRUE(marked);
  EXPECT_EQ(dirty_grid[0], 0);
  EXPECT_EQ(dirty_grid[47 * DIRTY_GRID_COLUMNS + 255], 0);
  // Without a palette change the grid is left to the drawers.
  marked = true;
  // marked starts out true here, so finding it false also proves that the blitter ran.
  frame();
  EXPECT_FALSE(marked);
}

TEST_F(PaletteTest, FifteenBitDirectColourGame) {
  display_attributes = VIDEO_RGB_DIRECT;
  uint32_t components[3] = {};
  const uint8_t debug[48] = {255, 255, 255, 8, 16, 24};
  uint32_t debug_pens[16] = {};
  ASSERT_EQ(osd_setup_palette(3, nullptr, components, debug, debug_pens), 0);
  // One pen for each 5-5-5 value: 2 to the power 15.
  EXPECT_EQ(pen_count, 32768);
  EXPECT_EQ(components[0], 0x7c00u);
  EXPECT_EQ(components[1], 0x3e0u);
  EXPECT_EQ(components[2], 0x1fu);
  EXPECT_EQ(font()[0], 0u);
  EXPECT_EQ(font()[1], 0x7fffu);
  EXPECT_EQ(debug_pens[0], 0x7fffu);
  // Components drop their low three bits: 8, 16 and 24 become 1, 2 and 3.
  EXPECT_EQ(debug_pens[1], static_cast<uint32_t>(1 << 10 | 2 << 5 | 3));
  // Each 5-bit value with its top bits repeated below.
  const int pen = 16 * 1024 + 1 * 32 + 31;
  // 16 becomes 16 << 3 | 16 >> 2 = 132, 1 becomes 8, and 31 becomes 255, so full intensity stays
  // full.
  EXPECT_EQ(pen_shadow[3 * pen], 132);
  EXPECT_EQ(pen_shadow[3 * pen + 1], 8);
  EXPECT_EQ(pen_shadow[3 * pen + 2], 255);

  osd_release_bitmap(bitmap);
  bitmap = osd_alloc_bitmap(320, 224, 15);
  frame();
  EXPECT_EQ(pen_lookup[pen], screen16_twice(132, 8, 255));
  osd_pause_dim(1);
  frame();
  // 132 x 0.65 = 85.8 and 8 x 0.65 = 5.2 round to 86 and 5.
  EXPECT_EQ(pen_lookup[pen], screen16_twice(86, 5, 166));
  // The font's white is pen 0x7fff here, shared with the game's own white, and it stays undimmed.
  EXPECT_EQ(pen_lookup[0x7fff], 0xffffffffu);

  log.clear();
  osd_modify_pen(5, 1, 2, 3);
  EXPECT_TRUE(log.contains("error: osd_modify_pen() called with rgb direct mode\n"));
}

TEST_F(PaletteTest, ThirtyTwoBitColoursAreFixedAtSetUp) {
  display_attributes = VIDEO_RGB_DIRECT;
  display_depth = 32;
  // Gamma and brightness have to be set before set-up, which works them into the 32-bit colours
  // once.
  osd_gamma_set(2.0f);
  osd_brightness_set(50);
  const uint8_t colours[] = {255, 0, 0, 0, 255, 0, 0, 0, 64};
  uint32_t components[3] = {};
  ASSERT_EQ(osd_setup_palette(3, colours, components, nullptr, nullptr), 0);
  EXPECT_EQ(pen_count, 2);
  EXPECT_EQ(pen_lookup, nullptr);
  // trunc(pow(c / 255, 1 / gamma) x brightness x 255 / 100)
  EXPECT_EQ(components[0], screen32(127, 0, 0));
  // Truncated, unlike the rounded component table: 255 at brightness 50 is 127.5 and gives 127
  // here but 128 there.
  EXPECT_EQ(components[1], screen32(0, 127, 0));
  EXPECT_EQ(components[2], screen32(0, 0, 63));
  EXPECT_EQ(font()[0], screen32(0, 0, 0));
  // The user interface's white ignores the brightness of 50.
  EXPECT_EQ(font()[1], screen32(255, 255, 255));
  EXPECT_EQ(update_screen, blit_table_32[0]);

  osd_release_bitmap(bitmap);
  bitmap = osd_alloc_bitmap(320, 224, 32);
  update_screen = vorn_test::watching_blit;
  osd_pause_dim(1);
  frame();
  EXPECT_EQ(watch.blits.size(), 1u);
  EXPECT_EQ(components[0], screen32(127, 0, 0)) << "nothing reaches a 32-bit game's colours after set-up";
}

}  // namespace
