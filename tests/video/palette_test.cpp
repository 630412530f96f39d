// The palette on a recording host: entry layout, shadow and highlight
// copies, pens per mode, the colour tables, brightness and factors, the
// PROM init, save states and failed opens.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "machine.h"
#include "osdepend.h"
#include "region.h"
#include "state.h"
#include "support/log_capture.h"
#include "support/palette_host.h"
#include "ui/ui_message.h"
#include "video/palette.h"

namespace {

using vorn_test::PenChange;

// One colour as a value, so that a test can compare all three guns at once and see both colours
// when they differ.
struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) {
  // The casts are needed because a stream prints uint8_t as a character.
  return o << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

Rgb stored(int n) {
  // Starts as black. palette_read_color also gives black for an entry outside the palette, so the
  // range tests can go through this function.
  Rgb c{};
  palette_read_color(n, &c.r, &c.g, &c.b);
  return c;
}
// Reads what the pens show, after brightness, straight from the array with three bytes per entry.
// There is no range check, so n must be below palette_entries.
Rgb actual(int n) { return {palette_actual_colors[3 * n], palette_actual_colors[3 * n + 1], palette_actual_colors[3 * n + 2]}; }

// The fixture swaps a small game into the global Machine. A test describes the palette with
// game(), then opens and builds it; the order counts because the open reads the description.
class PaletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The whole runtime record is kept so that TearDown can undo whatever a test or the palette
    // changes in it.
    saved_ = *Machine;
    // The slots are emptied so that freeing all regions in TearDown reaches only those this test
    // allocated.
    for (RegionSlot& s : Machine->memory_region) s = RegionSlot{};
    game_.name = "paltest";
    game_.parent = &empty_game_record;
    game_.machine = &desc_;
    Machine->gamedrv = &game_;
    Machine->drv = &desc_;
    Machine->color_depth = 16;
    Machine->pens = nullptr;
    Machine->game_colortable = nullptr;
    Machine->remapped_colortable = nullptr;
    state_save_registry_clear();
    ui_message_text[0] = 0;
  }
  void TearDown() override {
    // The palette closes and the regions go while Machine still describes this test. Restoring the
    // saved record first would lose the pointers to what has to be freed.
    palette_close();
    // Zero disarms the failing allocation, which would otherwise reach into a later test.
    palette_fail_allocation(0);
    state_save_registry_clear();
    mem_region_free_all();
    *Machine = saved_;
  }

  void game(int total, uint32_t attrs, int depth = 16, int table_len = 0) {
    desc_.total_colors = total;
    desc_.video_attributes = attrs;
    desc_.color_table_len = table_len;
    Machine->color_depth = depth;
  }
  // A failed ASSERT here leaves this helper only; the calling test goes on.
  void open_and_build() {
    ASSERT_EQ(palette_open(), 0);
    ASSERT_EQ(palette_build_pens(), 0);
  }

  vorn_test::PaletteHostFake host_;
  MachineRuntime saved_;
  MachineDesc desc_{};
  GameRecord game_{};
};

constexpr uint32_t S = VIDEO_HAS_SHADOWS;
constexpr uint32_t H = VIDEO_HAS_HIGHLIGHTS;

// The layout of the entries, the copies a colour makes, the size limits and
// the PROM guns.
struct EdgeCase {
  const char* name;
  int total;
  uint32_t attrs;
  int entries;           // after the open; 0: the open fails with the log line
  int base;              // the base colour looked at
  Rgb colour;            // set on it after the build (its PROM colour with a PROM)
  int shadow_at;         // -1: no shadow copy
  Rgb shadow;
  int highlight_at;      // -1: no highlight copy
  Rgb highlight;
  bool again;            // the same colour is set once more
  std::vector<uint8_t> prom;  // red, green and blue blocks of a PROM game
};

void PrintTo(const EdgeCase& c, std::ostream* o) { *o << c.name; }

class PaletteEdges : public PaletteTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(PaletteEdges, Hold) {
  const EdgeCase& c = GetParam();
  game(c.total, c.attrs);
  // The region and the init function must be in place before the build, which is when the colours
  // are read from the PROM.
  if (!c.prom.empty()) {
    ASSERT_EQ(mem_region_alloc(REGION_PROMS, uint32_t(c.prom.size()), 0), 0);
    std::memcpy(mem_region_base(REGION_PROMS), c.prom.data(), c.prom.size());
    desc_.on_palette_init = palette_init_rgb4_proms;
  }
  vorn_test::LogCapture log;
  if (c.entries == 0) {
    EXPECT_EQ(palette_open(), 1);
    EXPECT_TRUE(log.contains("Error: palette has more than 65536 colors.\n")) << log.text();
    EXPECT_EQ(Machine->pens, nullptr);
    EXPECT_EQ(palette_colors, nullptr);
    return;
  }
  open_and_build();
  // Each kind of copy adds one more block of base colours: 4096 colours with shadows and
  // highlights make 12288 entries.
  EXPECT_EQ(palette_entries, c.entries);
  // Without shadows a pen maps to itself. With them base colour n maps to n + total, the same
  // place in the second block.
  for (int n : {c.base, c.total - 1})
    EXPECT_EQ(shadow_pen_map[n], c.attrs & S ? n + c.total : n) << n;
  // The last entry has no shadow of its own here, so it maps to itself.
  EXPECT_EQ(shadow_pen_map[c.entries - 1], c.entries - 1);

  // Drops what was recorded during the build, so that later checks see the changes made by the
  // test.
  host_.clear();
  // A PROM game already has its colours from the init, and the check below must see those.
  if (c.prom.empty()) palette_set_color(c.base, c.colour.r, c.colour.g, c.colour.b);
  EXPECT_EQ(stored(c.base), c.colour);
  auto expect_copies = [&] {
    if (c.shadow_at >= 0) {
      EXPECT_EQ(stored(c.shadow_at), c.shadow);
    }
    if (c.highlight_at >= 0) {
      EXPECT_EQ(stored(c.highlight_at), c.highlight);
    }
  };
  expect_copies();

  if (c.again) {
    // With the copies set to something else, setting the colour again
    // tells the host nothing new about the base, but remakes the copies.
    for (int at : {c.shadow_at, c.highlight_at})
      if (at >= 0) palette_set_color(at, 1, 2, 3);
    host_.clear();
    palette_set_color(c.base, c.colour.r, c.colour.g, c.colour.b);
    // The shadow is reported before the highlight. The base is missing from the list because its
    // colour did not change.
    std::vector<PenChange> want;
    if (c.shadow_at >= 0) want.push_back({c.shadow_at, c.shadow.r, c.shadow.g, c.shadow.b});
    if (c.highlight_at >= 0) want.push_back({c.highlight_at, c.highlight.r, c.highlight.g, c.highlight.b});
    EXPECT_EQ(host_.pens(), want);
    expect_copies();
  }
}

const Rgb kBlack{0, 0, 0};

// A shadow is 0.6 of the colour: 200, 90 gives 120, 54. A highlight is 5/3 of it, but when a gun
// would pass 255 all guns are scaled by the largest factor that fits: 200 goes to 255 and 90 to 90
// * 255 / 200, rounded to 115, not to 150. Without shadows the highlights take the second block.
// 32768 colours with one copy fill 65536 entries exactly; two copies are too many. In the PROM
// rows, colour 1 reads red 0x01 as 14 and blue 0x08 as 143.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteEdges,
    ::testing::Values(
        EdgeCase{"ShadowsAndHighlights", 4096, S | H, 12288, 100, {200, 90, 0}, 4196, {120, 54, 0}, 8292,
                 {255, 115, 0}, false, {}},
        EdgeCase{"HighlightsAlone", 4096, H, 8192, 100, {90, 30, 0}, -1, {}, 4196, {150, 50, 0}, false, {}},
        EdgeCase{"ShadowsAlone", 4096, S, 8192, 4095, {200, 100, 0}, 8191, {120, 60, 0}, -1, {}, false, {}},
        EdgeCase{"HighlightKeepsHue", 16, S | H, 48, 3, {240, 60, 0}, 19, {144, 36, 0}, 35, {255, 64, 0}, false,
                 {}},
        EdgeCase{"BlackStaysBlack", 16, S | H, 48, 5, kBlack, 21, kBlack, 37, kBlack, false, {}},
        EdgeCase{"LargestPaletteOpens", 32768, S, 65536, 32767, {255, 255, 255}, 65535, {153, 153, 153}, -1, {},
                 false, {}},
        EdgeCase{"TooLargeFails", 32768, S | H, 0, 0, {}, -1, {}, -1, {}, false, {}},
        EdgeCase{"UnchangedColourRemakesCopies", 8, S | H, 24, 2, {200, 90, 0}, 10, {120, 54, 0}, 18,
                 {255, 115, 0}, true, {}},
        EdgeCase{"PromWhite", 2, 0, 2, 0, {255, 255, 255}, -1, {}, -1, {}, false, {0x0f, 0x01, 0x0f, 0x00, 0x0f, 0x08}},
        EdgeCase{"PromLowBitsAlone", 2, 0, 2, 1, {14, 0, 143}, -1, {}, -1, {}, false,
                 {0x0f, 0x01, 0x0f, 0x00, 0x0f, 0x08}},
        EdgeCase{"PromWithShadows", 2, S, 4, 1, {14, 0, 143}, 3, {8, 0, 86}, -1, {}, false,
                 {0x0f, 0x01, 0x0f, 0x00, 0x0f, 0x08}},
        // A PROM region shorter than its three blocks reads 0 past its end.
        EdgeCase{"PromShortRegion", 2, 0, 2, 1, {14, 0, 0}, -1, {}, -1, {}, false, {0x0f, 0x01, 0x0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaletteTest, DirectColourWithAColourTableDoesNotOpen) {
  // Depth 15 with the direct flag is valid by itself; the 16 table entries are what makes the open
  // refuse.
  game(256, VIDEO_RGB_DIRECT, 15, 16);
  vorn_test::LogCapture log;
  EXPECT_EQ(palette_open(), 1);
  EXPECT_TRUE(log.contains("Error: VIDEO_RGB_DIRECT requires color_table_len to be 0.\n"));
  EXPECT_EQ(Machine->pens, nullptr);
}

// Pens by mode, worked out by hand from the host's components.
struct PenCase {
  const char* name;
  int depth;
  // When false, the host's default components are used and checked as well.
  bool own_components;
  uint32_t components[3];
  Rgb colour;
  uint32_t pen;         // of base colour 1
  uint32_t shadow_pen;  // of its shadow copy (entry 1 + 4)
};

void PrintTo(const PenCase& c, std::ostream* o) { *o << c.name; }

class PaletteModes : public PaletteTest, public ::testing::WithParamInterface<PenCase> {};

TEST_P(PaletteModes, PensFollowTheModesFormula) {
  const PenCase& c = GetParam();
  game(4, S, c.depth);
  // The components must be set before the build, where the host hands them over.
  if (c.own_components) host_.set_components(c.components[0], c.components[1], c.components[2]);
  open_and_build();
  const bool direct = c.depth == 15 || c.depth == 32;
  EXPECT_EQ(palette_mode, c.depth == 15 ? PALETTE_DIRECT_15 : c.depth == 32 ? PALETTE_DIRECT_32 : PALETTE_PALETTIZED);
  // Only palettised modes have a shadow map.
  EXPECT_EQ(shadow_pen_map == nullptr, direct);
  ASSERT_EQ(host_.setups().size(), 1u);
  EXPECT_EQ(host_.setups()[0].components, direct);
  host_.clear();
  palette_set_color(1, c.colour.r, c.colour.g, c.colour.b);
  // In direct 15 each gun loses its low 3 bits and is multiplied by its component divided by 31.
  // For 255, 128, 0 this is 31 * 0x400 + 16 * 0x20 = 0x7e00. With component 1000 the step is 1000
  // / 31 = 32. Direct 32 divides by 255, so 100 and 62 become 0 and only red counts.
  EXPECT_EQ(Machine->pens[1], c.pen);
  EXPECT_EQ(Machine->pens[5], c.shadow_pen);
  EXPECT_EQ(Machine->remapped_colortable, Machine->pens);
  if (direct) {
    // In a direct mode the pen value itself carries the colour, so the host is told nothing; in a
    // palettised mode it hears of the base and its shadow.
    EXPECT_TRUE(host_.pens().empty());
    if (!c.own_components) {
      const uint32_t want[2][3] = {{0x7c00, 0x03e0, 0x001f}, {0xff0000, 0xff00, 0xff}};
      // The comparison picks the row: 0 for depth 15, 1 for depth 32.
      for (int i = 0; i < 3; i++) EXPECT_EQ(direct_rgb_components[i], want[c.depth == 32][i]);
    }
  } else {
    // 0.6 of 255 is 153, and 0.6 of 128 is 76.8, rounded to 77.
    const Rgb s{153, 77, 0};
    EXPECT_EQ(host_.pens(), (std::vector<PenChange>{{1, c.colour.r, c.colour.g, c.colour.b}, {5, s.r, s.g, s.b}}));
  }
}

// (255, 128, 0) and its shadow (153, 77, 0).  Components 1000, 100, 62 show
// that each division comes before its multiplication.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteModes,
    ::testing::Values(PenCase{"Palettised16", 16, false, {}, {255, 128, 0}, 1, 5},
                      PenCase{"Palettised8", 8, false, {}, {255, 128, 0}, 1, 5},
                      PenCase{"Direct15", 15, false, {}, {255, 128, 0}, 0x7e00, 19 * 0x400 + 9 * 0x20},
                      PenCase{"Direct32", 32, false, {}, {255, 128, 0}, 0xff8000, 0x994d00},
                      PenCase{"Direct15DividesFirst", 15, true, {1000, 100, 62}, {255, 128, 8}, 31 * 32 + 16 * 3 + 2,
                              19 * 32 + 9 * 3 + 0},
                      PenCase{"Direct32DividesFirst", 32, true, {1000, 100, 62}, {255, 128, 8}, 255 * 3,
                              153 * 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A palette init that sets base colour 0 and points colour table entry 2
// past the palette.
void init_with_bad_entry(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  palette[0] = 200;
  palette[1] = 100;
  palette[2] = 0;
  colortable[2] = 999;
}

TEST_F(PaletteTest, BuildGivesDefaultsColourTableAndTellsTheHostEveryCopy) {
  // Eight colours with shadows make 16 entries. That is the total the message names, so the limit
  // for a table entry includes the copies.
  game(8, S, 16, 6);
  desc_.on_palette_init = init_with_bad_entry;
  open_and_build();
  EXPECT_EQ(palette_built, 1);
  EXPECT_STREQ(ui_message_text, "colortable[2] (=999) out of range (total_colors = 16)");
  // Table entries start as their own index. The bad 999 stays in the game's table, but it gets no
  // pen.
  const uint16_t want_table[6] = {0, 1, 999, 3, 4, 5};
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(Machine->game_colortable[i], want_table[i]);
    // Entry 2 is left out because pens[999] would be read outside the array.
    if (i != 2) {
      EXPECT_EQ(Machine->remapped_colortable[i], Machine->pens[want_table[i]]);
    }
  }
  EXPECT_EQ(Machine->remapped_colortable[2], 0u) << "the table starts zero-filled";
  // Colours without an init are the bits of their number; entry 0 from the init.
  EXPECT_EQ(stored(0), (Rgb{200, 100, 0}));
  // Bit 0 of the number gives red, bit 1 green and bit 2 blue. 5 is binary 101, so red and blue
  // are full.
  EXPECT_EQ(stored(5), (Rgb{255, 0, 255}));
  EXPECT_EQ(stored(6), (Rgb{0, 255, 255}));
  // The host starts with every entry, the shadows included, and hears of
  // no pen before the build is done.
  ASSERT_EQ(host_.setups().size(), 1u);
  const auto& setup = host_.setups()[0];
  EXPECT_EQ(setup.count, 16);
  EXPECT_FALSE(setup.components);
  auto given = [&](int n) { return Rgb{setup.colours[3 * n], setup.colours[3 * n + 1], setup.colours[3 * n + 2]}; };
  EXPECT_EQ(given(0), (Rgb{200, 100, 0}));
  EXPECT_EQ(given(8), (Rgb{120, 60, 0}));
  // Entry 13 is the shadow of colour 5, at 5 + 8, and 0.6 of 255 is 153.
  EXPECT_EQ(given(13), (Rgb{153, 0, 153}));
  EXPECT_TRUE(host_.pens().empty());
  for (int i = 0; i < 16; i++) EXPECT_EQ(Machine->pens[i], uint32_t(i));
}

TEST_F(PaletteTest, DirectBuildAsksForThePrimariesAndMakesCopies) {
  game(4, S, 32);
  open_and_build();
  ASSERT_EQ(host_.setups().size(), 1u);
  // A direct mode asks the host for three colours only, pure red, green and blue, whatever the
  // size of the palette.
  EXPECT_EQ(host_.setups()[0].count, 3);
  EXPECT_EQ(host_.setups()[0].colours, (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255}));
  // Colour 3 has bits 0 and 1 set, so it is yellow by default.
  EXPECT_EQ(Machine->pens[3], 0xffff00u);
  EXPECT_EQ(Machine->pens[7], 0x999900u) << "shadow of yellow";
}

TEST_F(PaletteTest, HostFailureFailsTheBuild) {
  for (int depth : {16, 15}) {
    game(4, 0, depth);
    host_.fail_setup(true);
    // The open succeeds because it does not set up the host; the failure comes with the build.
    ASSERT_EQ(palette_open(), 0);
    EXPECT_EQ(palette_build_pens(), 1) << depth;
    EXPECT_EQ(palette_built, 0);
    // The next round opens again and would register its items a second time, so both the palette
    // and the registry are cleared.
    palette_close();
    state_save_registry_clear();
  }
}

TEST_F(PaletteTest, EntriesOutsideThePaletteAreRefused) {
  game(4, S);
  open_and_build();
  vorn_test::LogCapture log;
  host_.clear();
  // Four colours with shadows make entries 0 to 7, so 8 is the first one outside.
  palette_set_color(8, 1, 2, 3);
  palette_set_color(-1, 1, 2, 3);
  EXPECT_TRUE(log.contains("error: palette_set_color() called with color 8, but only 8 allocated.\n"));
  EXPECT_TRUE(log.contains("error: palette_set_color() called with color -1, but only 8 allocated.\n"));
  EXPECT_TRUE(host_.pens().empty());
  for (int n : {8, -1, 1 << 20}) EXPECT_EQ(stored(n), kBlack) << n;
  palette_set_brightness(4, 0.5);  // a shadow entry has no brightness
  palette_set_brightness(-3, 0.5);
  EXPECT_TRUE(host_.pens().empty());
}

TEST_F(PaletteTest, BrightnessScalesWhatThePensShowNotTheStoredColour) {
  game(4, S);
  open_and_build();
  palette_set_color(1, 200, 100, 51);
  host_.clear();
  palette_set_brightness(1, 0.5);
  EXPECT_EQ(stored(1), (Rgb{200, 100, 51}));
  EXPECT_EQ(actual(1), (Rgb{100, 50, 26}));
  // The shadow is made from the dimmed and rounded colour: blue 51 becomes 25.5, rounded to 26,
  // and 0.6 of 26 is 15.6, rounded to 16. Starting from 25.5 would give 15.
  EXPECT_EQ(stored(5), (Rgb{60, 30, 16})) << "the shadow of the dimmed colour";
  EXPECT_EQ(host_.pens(), (std::vector<PenChange>{{1, 100, 50, 26}, {5, 60, 30, 16}}));
  host_.clear();
  palette_set_brightness(1, 0.5);
  EXPECT_TRUE(host_.pens().empty()) << "the same brightness again changes nothing";
  // Results are not clamped: a gun over 255 keeps its low 8 bits.
  palette_set_brightness(1, 1.5);
  EXPECT_EQ(actual(1), (Rgb{300 & 0xff, 150, 77}));
}

TEST_F(PaletteTest, FactorSettersReapplyTheBaseColours) {
  // Six entries: the shadows are at 2 and 3, the highlights at 4 and 5.
  game(2, S | H);
  ASSERT_EQ(palette_open(), 0);
  palette_set_color(0, 100, 50, 0);
  // Before the build only the highlight factor re-applies the colours.
  palette_set_shadow_factor(0.5);
  // Still 0.6 of the colour, as the new factor has been stored but not applied.
  EXPECT_EQ(stored(2), (Rgb{60, 30, 0}));
  palette_set_highlight_factor(2.0);
  EXPECT_EQ(stored(4), (Rgb{200, 100, 0}));
  ASSERT_EQ(palette_build_pens(), 0);
  palette_set_color(0, 100, 50, 0);
  // The factor of 0.5 set before the build is now in use.
  EXPECT_EQ(stored(2), (Rgb{50, 25, 0}));
  // Once the palette is built, the setter remakes the shadow by itself: 0.2 of 100, 50 is 20, 10.
  palette_set_shadow_factor(0.2);
  EXPECT_EQ(stored(2), (Rgb{20, 10, 0}));
  // The factors start again at every open.
  palette_close();
  state_save_registry_clear();
  ASSERT_EQ(palette_open(), 0);
  EXPECT_EQ(palette_shadow_factor, 0.6);
  EXPECT_EQ(palette_highlight_factor, 5.0 / 3.0);
}

// Saves the registry's items into memory and loads them back from there.
std::vector<uint8_t> save_state() {
  FakeFileHandle f;
  f.file = std::tmpfile();
  EXPECT_NE(f.file, nullptr);
  state_save_save_begin(&f);
  state_save_gather();
  state_save_write_file();
  std::vector<uint8_t> bytes(size_t(std::ftell(f.file)));
  std::rewind(f.file);
  EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f.file), bytes.size());
  std::fclose(f.file);
  return bytes;
}
// Returns 1 when the check refuses the bytes, before any registered memory is changed.
int load_state(const std::vector<uint8_t>& bytes) {
  FakeFileHandle f;
  f.kind = FH_LOADED;
  f.data = bytes;
  if (state_save_load_check(&f) != 0) return 1;
  state_save_scatter();
  state_save_buffer_free();
  return 0;
}

class PaletteStates : public PaletteTest, public ::testing::WithParamInterface<int> {};

TEST_P(PaletteStates, LoadRestoresColoursAndPens) {
  game(4, S, GetParam());
  open_and_build();
  palette_set_color(1, 200, 100, 0);
  // Colour 2 gets a brightness as well, so the load has to bring back both the stored colour and
  // what the pens showed.
  palette_set_brightness(2, 0.5);
  palette_set_color(2, 100, 100, 100);
  const std::vector<uint32_t> pens(Machine->pens, Machine->pens + 8);
  const auto image = save_state();
  palette_set_color(1, 1, 2, 3);
  palette_set_brightness(2, 1.0);
  // In a direct mode the pens are wiped, so matching values afterwards prove that the load worked
  // them out again.
  if (palette_mode != PALETTE_PALETTIZED) std::memset(Machine->pens, 0, 8 * sizeof(uint32_t));
  host_.clear();
  ASSERT_EQ(load_state(image), 0);
  EXPECT_EQ(stored(1), (Rgb{200, 100, 0}));
  EXPECT_EQ(stored(5), (Rgb{120, 60, 0}));
  EXPECT_EQ(palette_brightness[2], 0.5);
  if (palette_mode == PALETTE_PALETTIZED) {
    // The host is told every entry again, as the pens showed it.
    ASSERT_EQ(host_.pens().size(), 8u);
    EXPECT_EQ(host_.pens()[1], (PenChange{1, 200, 100, 0}));
    // The host gets the dimmed colour, 100 * 0.5 = 50, not the stored one.
    EXPECT_EQ(host_.pens()[2], (PenChange{2, 50, 50, 50}));
    EXPECT_EQ(host_.pens()[5], (PenChange{5, 120, 60, 0}));
  } else {
    EXPECT_TRUE(host_.pens().empty());
    EXPECT_EQ(std::vector<uint32_t>(Machine->pens, Machine->pens + 8), pens);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, PaletteStates, ::testing::Values(16, 15, 32));

TEST_F(PaletteTest, BrightnessFromABadStateConvertsCleanly) {
  game(4, 0);
  open_and_build();
  // Saved values that do not convert to a byte: not a number, and far too large in both
  // directions.
  palette_brightness[1] = std::numeric_limits<double>::quiet_NaN();
  palette_brightness[2] = 1e300;
  palette_brightness[3] = -1e300;
  const auto image = save_state();
  // Normal values are put back so that the bad ones can only return through the load.
  for (int i = 0; i < 4; i++) palette_brightness[i] = 1.0;
  ASSERT_EQ(load_state(image), 0);
  EXPECT_TRUE(std::isnan(palette_brightness[1]));
  // Blue is 0 in the colour, so even the huge factor leaves it at 0, while red and green end at
  // 255.
  for (int n = 1; n < 4; n++) palette_set_color(n, 1, 2, 0);
  EXPECT_EQ(actual(1), kBlack);
  EXPECT_EQ(actual(2), (Rgb{255, 255, 0}));
  EXPECT_EQ(actual(3), kBlack);
}

TEST_F(PaletteTest, OpenRegistersItsItemsOnce) {
  game(4, S);
  ASSERT_EQ(palette_open(), 0);
  auto& entries = state_save_registry().modules["palette"].instances[0];
  ASSERT_EQ(entries.size(), 3u);
  // Eight entries of three bytes. Brightness has four values, because only base colours have one.
  EXPECT_EQ(entries.at("colors").count, 24);
  EXPECT_EQ(entries.at("actual_colors").count, 24);
  EXPECT_EQ(entries.at("brightness").count, 4);
  EXPECT_EQ(entries.at("brightness").type, SS_DOUBLE);
  EXPECT_EQ(state_save_registry().postload.size(), 1u);
}

// Every allocation of the open fails in turn; the open then fails and
// leaves nothing behind (the sanitizer build checks for leaks).
struct FailCase {
  int depth;
  int table_len;
};
class PaletteAllocation : public PaletteTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(PaletteAllocation, FailedOpenFreesEverything) {
  game(64, S | H, GetParam().depth, GetParam().table_len);
  int failures = 0;
  // Round n makes the n-th allocation fail. Once n is past the last allocation the open succeeds,
  // the loop ends and the palette stays open for the build below.
  for (int n = 1;; n++) {
    palette_fail_allocation(n);
    const int result = palette_open();
    if (result == 0) break;
    failures++;
    EXPECT_EQ(palette_colors, nullptr);
    EXPECT_EQ(palette_actual_colors, nullptr);
    EXPECT_EQ(palette_brightness, nullptr);
    EXPECT_EQ(Machine->pens, nullptr);
    EXPECT_EQ(Machine->game_colortable, nullptr);
    EXPECT_EQ(Machine->remapped_colortable, nullptr);
    EXPECT_EQ(shadow_pen_map, nullptr);
    // A failed open must not leave items registered, as they would point at freed memory.
    EXPECT_TRUE(state_save_registry().modules.empty());
    // Ends the test if the open keeps failing, since the loop has no other limit.
    ASSERT_LT(n, 20);
  }
  EXPECT_GE(failures, 4);
  ASSERT_EQ(palette_build_pens(), 0);
  palette_set_color(3, 1, 2, 3);
  palette_close();
  palette_close();  // closing twice is harmless
  EXPECT_EQ(Machine->pens, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaletteAllocation,
                         ::testing::Values(FailCase{16, 0}, FailCase{16, 32}, FailCase{15, 0}, FailCase{8, 100}));

}  // namespace
