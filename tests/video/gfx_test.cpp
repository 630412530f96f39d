// Gfx decoding against a decoder written from the bit rule, the layouts the
// boards use, raw sets read in place and the start-up checks of vh_open.
#include "video/gfx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "machine.h"
#include "region.h"
#include "support/fake_cpu.h"
#include "support/headless_host.h"
#include "support/log_capture.h"
#include "support/png_tools.h"
#include "support/synthetic_games.h"
#include "support/temp_dir.h"
#include "video_fixture.h"

using namespace vorn_test;

namespace {

// Element pixels as the drawers see them, element after element, line after
// line, whatever the set's modulos.
struct Decoded {
  // The sizes as stored: on a swapped screen a layout 8 wide and 3 high gives width 3 and height
  // 8.
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  std::vector<uint32_t> usage;  // empty without pen usage
};

// Bit o is bit 7 - o mod 8 of byte o / 8; bits past the data are 0.  Plane 0
// gives the top pen bit; a swapped screen stores layout pixel (y, x) at (x, y).
Decoded reference_decode(const std::vector<uint8_t>& data, const GfxSetLayout& l, int orientation) {
  // Bit 10, for example, is in byte 1 at shift 7 - 2 = 5, which is mask 0x20. The offset is 64
  // bits wide so that the sum of the layout's offsets cannot wrap.
  auto bit = [&](uint64_t o) { return o / 8 < data.size() ? (data[o / 8] >> (7 - o % 8)) & 1 : 0; };
  const bool swap = (orientation & ORIENT_SWAPXY) != 0;
  Decoded d;
  d.width = swap ? l.height : l.width;
  d.height = swap ? l.width : l.height;
  for (uint32_t n = 0; n < l.total; n++) {
    uint32_t usage = 0;
    for (int y = 0; y < d.height; y++) {
      for (int x = 0; x < d.width; x++) {
        // The loops walk the stored element, while the offset tables are indexed by layout
        // position, so a swap exchanges the two indices here.
        const int lx = swap ? y : x, ly = swap ? x : y;
        int pen = 0;
        // With three planes, plane 0 adds 4 to the pen, plane 1 adds 2 and plane 2 adds 1.
        for (int i = 0; i < l.planes; i++)
          if (bit(uint64_t(n) * l.element_increment + l.plane_offset[i] + l.x_offset[lx] + l.y_offset[ly]))
            pen |= 1 << (l.planes - 1 - i);
        d.pixels.push_back(uint8_t(pen));
        // The usage word has one bit per pen. Five planes give 32 pens and just fill it; with six
        // the shift would go past its width.
        if (l.planes <= 5) usage |= 1u << pen;
      }
    }
    if (l.planes <= 5) d.usage.push_back(usage);
  }
  return d;
}

// Copies a set into the plain form of Decoded by stepping with its modulos. It reads one byte per
// pixel, so it does not suit a set with GFXSET_PACKED.
Decoded unpack(const GfxSet* set) {
  Decoded d;
  d.width = set->width;
  d.height = set->height;
  for (uint32_t n = 0; n < set->total_elements; n++) {
    const uint8_t* e = set->pixels + size_t(n) * set->element_modulo;
    for (int y = 0; y < set->height; y++)
      for (int x = 0; x < set->width; x++) d.pixels.push_back(e[y * set->line_modulo + x]);
    // A set of more than five planes has no pen usage. The vector then stays empty, as it does in
    // reference_decode.
    if (set->pen_usage != nullptr) d.usage.push_back(set->pen_usage[n]);
  }
  return d;
}

Decoded decode(const std::vector<uint8_t>& data, const GfxSetLayout& layout, int orientation) {
  // gfxset_decode is not handed an orientation; it takes it from the machine, so the scope has to
  // exist before the call.
  VideoMachineScope scope(orientation);
  GfxSet* set = gfxset_decode(data.data(), &layout, data.size());
  // ASSERT_NE cannot be used in a function that returns a value. The empty result returned below
  // has width 0, so the caller's comparison fails as well.
  EXPECT_NE(set, nullptr);
  if (set == nullptr) return {};
  // No flags means that the pixels are not packed, not read in place and not in swapped columns,
  // which unpack relies on.
  EXPECT_EQ(set->flags, 0u);
  EXPECT_EQ(set->color_granularity, 1u << layout.planes);
  Decoded d = unpack(set);
  // unpack has copied the pixels and the usage, so the set can go before the result is returned.
  gfxset_free(set);
  return d;
}

void expect_same(const Decoded& got, const Decoded& want) {
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  EXPECT_EQ(got.pixels, want.pixels);
  EXPECT_EQ(got.usage, want.usage);
}

TEST(GfxDecode, RandomLayoutsMatchTheBitRuleInEveryOrientation) {
  // The fixed seed repeats the same layouts on each run with a given standard library, so a round
  // named in a failure can be run again.
  std::mt19937 rng(1987);
  auto pick = [&](uint32_t lo, uint32_t hi) { return std::uniform_int_distribution<uint32_t>(lo, hi)(rng); };
  for (int round = 0; round < 40; round++) {
    std::vector<uint8_t> data(pick(1, 2048));
    for (uint8_t& b : data) b = uint8_t(pick(0, 255));
    // Offsets run somewhat past the data, so that the zero rule is reached.
    const uint32_t span = uint32_t(data.size()) * 8 + 256;
    GfxSetLayout l{};
    l.width = uint16_t(pick(1, 64));
    l.height = uint16_t(pick(1, 64));
    l.planes = uint16_t(pick(1, 8));
    l.total = pick(1, 3);
    // The field has 16 bits, hence the cap. The largest span here is 2048 * 8 + 256 = 16640, so
    // the cap would matter only with longer data.
    l.element_increment = uint16_t(pick(0, span < 65535 ? span : 65535));
    for (int i = 0; i < l.planes; i++) l.plane_offset[i] = pick(0, span);
    // The tables are filled to the end, beyond the chosen width and height. A decoder that mixed
    // up the two sizes would meet random offsets there, not zeros.
    for (int i = 0; i < MAX_GFX_SIZE; i++) {
      l.x_offset[i] = pick(0, span);
      l.y_offset[i] = pick(0, span);
    }
    // Goes through all combinations of the orientation bits. The reference looks at the swap bit
    // alone, so the flips must leave the pixels as they are.
    for (int o = 0; o < ORIENT_MASK + 1; o++) {
      SCOPED_TRACE("round " + std::to_string(round) + " orientation " + std::to_string(o));
      expect_same(decode(data, l, o), reference_decode(data, l, o));
    }
  }
}

// A layout of the common kind: planes at the given bit offsets, pixels of a
// line in consecutive bits, lines line_bits apart.
GfxSetLayout planar(int width, int height, std::vector<uint32_t> planes, uint32_t line_bits, uint16_t increment,
                    uint32_t total) {
  GfxSetLayout l{};
  l.width = uint16_t(width);
  l.height = uint16_t(height);
  l.total = total;
  l.planes = uint16_t(planes.size());
  for (size_t i = 0; i < planes.size(); i++) l.plane_offset[i] = planes[i];
  // All entries are filled whatever the width and height, so a test can change the sizes of the
  // finished layout.
  for (int i = 0; i < MAX_GFX_SIZE; i++) {
    l.x_offset[i] = uint32_t(i);
    l.y_offset[i] = uint32_t(i) * line_bits;
  }
  l.element_increment = increment;
  return l;
}

// Pixel data already in pixel form, bytes_per_line apart, elements
// element_bytes apart, the first pixel first_byte into the data.
GfxSetLayout raw(int width, int height, int planes, uint32_t first_byte, uint32_t bytes_per_line,
                 uint16_t element_bytes, uint32_t total) {
  GfxSetLayout l{};
  l.width = uint16_t(width);
  l.height = uint16_t(height);
  l.total = total;
  l.planes = uint16_t(planes);
  // The marker in the first plane offset selects the raw form. The first x offset then means the
  // start of the data and the first y offset the distance between lines.
  l.plane_offset[0] = RAW_LAYOUT_MARKER;
  l.x_offset[0] = first_byte * 8;
  l.y_offset[0] = bytes_per_line * 8;
  // Layouts count in bits, so 16 bytes become 128. The field has 16 bits, which limits
  // element_bytes to 8191.
  l.element_increment = uint16_t(element_bytes * 8);
  return l;
}

// Reads along the stored lines, one byte per pixel. It does not undo GFXSET_COLS and cannot split
// the two pixels of a packed byte.
uint8_t pixel(const GfxSet* set, uint32_t n, int x, int y) {
  return set->pixels[size_t(n) * set->element_modulo + y * set->line_modulo + x];
}

// A set decoded under an orientation, freed with the scope.
struct DecodedSet {
  // The scope is declared before the set because members are initialised in this order, and the
  // decoding needs the orientation in force.
  VideoMachineScope scope;
  GfxSet* set;
  // The data must outlive this object for a raw layout, as the set then points into it.
  DecodedSet(const uint8_t* data, size_t size, const GfxSetLayout& layout, int orientation = 0)
      : scope(orientation), set(gfxset_decode(data, &layout, size)) {}
  ~DecodedSet() { gfxset_free(set); }
};

// What a started game's gfx slot held, taken at its first frame's end.
struct SlotCopy {
  // Stays false when the start fails before a frame ends or when slot 0 holds no set.
  bool present = false;
  int width = 0, height = 0;
  uint32_t total = 0;
  std::vector<uint8_t> element0;
};
// The two callbacks in start_game capture nothing, so the region goes in and the slot's contents
// come out through these globals.
std::vector<uint8_t> start_region;
SlotCopy slot0;

struct StartResult {
  int result;
  std::string out;
};

// Starts a synthetic game whose REGION_GFX1 holds `region` and whose decode
// list is `list`, stopping it after one frame.
StartResult start_game(const std::vector<uint8_t>& region, const GfxDecodeEntry* list) {
  TempDir dir;  // the run writes its cfg files here
  FakeCpu fake{CPU_Z80};
  HeadlessHost host;
  SyntheticGame game{"synth", "Synthetic Game"};
  GameListScope games{&game.game};
  host.quit_after_frames(1);
  start_region = region;
  // Without this a start that fails would still show the slot of an earlier game.
  slot0 = SlotCopy{};
  game.machine.gfx_decode_list = list;
  // The region is allocated and filled in driver_init because it must be there before the decode
  // list is worked through.
  game.game.driver_init = [] {
    mem_region_alloc(REGION_GFX1, uint32_t(start_region.size()), 0);
    std::memcpy(mem_region_base(REGION_GFX1), start_region.data(), start_region.size());
  };
  game.machine.on_frame_end = [] {
    const GfxSet* set = Machine->gfx[0];
    if (set == nullptr) return;
    slot0.present = true;
    slot0.width = set->width;
    slot0.height = set->height;
    slot0.total = set->total_elements;
    // One element modulo is a whole decoded element: 64 bytes for 8 by 8 pixels.
    slot0.element0.assign(set->pixels, set->pixels + set->element_modulo);
  };
  testing::internal::CaptureStdout();
  const int result = game_session_run(0);
  return {result, testing::internal::GetCapturedStdout()};
}

// The two-plane 8x8 layout: planes at bits 0 and 8, lines 16 bits apart.
const GfxSetLayout two_plane = planar(8, 8, {0, 8}, 16, 128, 1);
// Line 0: x 0 in plane 0, x 7 in plane 1; line 1: x 7 in both; line 2: x 1 in plane 0.
const std::vector<uint8_t> two_plane_data = {0x80, 0x01, 0x01, 0x01, 0x40, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// One row of the table below. The name becomes the test's suffix, and check is a plain function,
// so a failed ASSERT inside it ends that case alone.
struct EdgeCase {
  const char* name;
  void (*check)();
};

const EdgeCase edge_cases[] = {
    {"TwoPlanesGiveTheFirstByteTheTopBit",
     [] {
       DecodedSet d(two_plane_data.data(), two_plane_data.size(), two_plane);
       ASSERT_NE(d.set, nullptr);
       EXPECT_EQ(d.set->width, 8);
       EXPECT_EQ(d.set->line_modulo, 8);
       EXPECT_EQ(d.set->element_modulo, 64);
       EXPECT_EQ(pixel(d.set, 0, 0, 0), 2);
       EXPECT_EQ(pixel(d.set, 0, 7, 0), 1);
       EXPECT_EQ(pixel(d.set, 0, 7, 1), 3);
       EXPECT_EQ(pixel(d.set, 0, 1, 2), 2);
       EXPECT_EQ(pixel(d.set, 0, 1, 0), 0);
       // Pens 0 to 3 all occur in the element, which sets the low four bits.
       EXPECT_EQ(d.set->pen_usage[0], 0xfu);
     }},
    {"SwapTransposesAndFlipsChangeNothing",
     [] {
       // Three lines only, so that the exchanged sizes show.
       GfxSetLayout l = two_plane;
       l.height = 3;
       DecodedSet plain(two_plane_data.data(), two_plane_data.size(), l, 0);
       DecodedSet swapped(two_plane_data.data(), two_plane_data.size(), l, ORIENT_SWAPXY);
       ASSERT_NE(swapped.set, nullptr);
       EXPECT_EQ(swapped.set->width, 3);
       EXPECT_EQ(swapped.set->height, 8);
       EXPECT_EQ(swapped.set->line_modulo, 3);
       for (int y = 0; y < 8; y++)
         for (int x = 0; x < 3; x++) EXPECT_EQ(pixel(swapped.set, 0, x, y), pixel(plain.set, 0, y, x)) << x << "," << y;
       for (int o : {ORIENT_FLIPX, ORIENT_FLIPY, ORIENT_FLIPX | ORIENT_FLIPY}) {
         DecodedSet flipped(two_plane_data.data(), two_plane_data.size(), l, o);
         EXPECT_EQ(flipped.set->width, 8);
         // The 24 bytes are the whole element, 8 pixels on each of 3 lines.
         EXPECT_EQ(std::memcmp(flipped.set->pixels, plain.set->pixels, 24), 0) << "orientation " << o;
       }
     }},
    {"RawFourPlanesAreReadInPlace",
     [] {
       // The size is exact: 3 bytes before the data and two elements of 16 bytes, so a read beyond
       // the second element leaves the vector.
       std::vector<uint8_t> region(3 + 2 * 16);
       for (size_t i = 0; i < region.size(); i++) region[i] = uint8_t(i * 37);
       // The set points into the region itself, so neither the decoding nor the free may change a
       // byte of it.
       const std::vector<uint8_t> before = region;
       // 8 x 4 pixels, 4 bytes a line, 16 bytes an element, from byte 3.
       const GfxSetLayout l = raw(8, 4, 4, 3, 4, 16, 2);
       for (int o : {0, ORIENT_SWAPXY}) {
         VideoMachineScope scope(o);
         GfxSet* set = gfxset_decode(region.data(), &l, region.size());
         ASSERT_NE(set, nullptr);
         const uint32_t cols = o ? GFXSET_COLS : 0;
         EXPECT_EQ(set->flags, GFXSET_PACKED | GFXSET_IN_PLACE | cols);
         EXPECT_EQ(set->pixels, region.data() + 3);
         EXPECT_EQ(set->width, o ? 4 : 8);
         EXPECT_EQ(set->height, o ? 8 : 4);
         // The swap exchanges width and height only. The bytes stay where they are, so a stored
         // line is still 4 bytes long, and GFXSET_COLS tells that it is a column.
         EXPECT_EQ(set->line_modulo, 4);
         EXPECT_EQ(set->element_modulo, 16);
         EXPECT_EQ(set->total_elements, 2u);
         uint32_t usage = 0;
         // Element 1 starts at byte 3 + 16. Both nibbles of its 16 bytes are pens, so each byte
         // can add two bits.
         for (int i = 0; i < 16; i++) usage |= (1u << (region[3 + 16 + i] & 0xf)) | (1u << (region[3 + 16 + i] >> 4));
         EXPECT_EQ(set->pen_usage[1], usage);
         gfxset_free(set);
         EXPECT_EQ(region, before);
       }
     }},
    {"RawEightPlanesHoldOneBytePerPixel",
     [] {
       const std::vector<uint8_t> region = {0x00, 0x21, 0xff, 0x05, 0x40, 0x41, 0x42, 0x43};
       DecodedSet d(region.data(), region.size(), raw(4, 2, 8, 0, 4, 8, 1));
       ASSERT_NE(d.set, nullptr);
       EXPECT_EQ(d.set->flags, GFXSET_IN_PLACE);
       EXPECT_EQ(d.set->pixels, region.data());
       EXPECT_EQ(pixel(d.set, 0, 1, 0), 0x21);
       EXPECT_EQ(pixel(d.set, 0, 2, 1), 0x42);
       EXPECT_EQ(d.set->color_granularity, 256u);
       EXPECT_EQ(d.set->pen_usage, nullptr);
     }},
    {"SixPlanesHaveNoPenUsageFiveDo",
     [] {
       // With all bits set each plane reads 1 wherever its offset points, so the pen is the
       // highest one: 63 for six planes, 31 for five.
       std::vector<uint8_t> data(64, 0xff);
       DecodedSet six(data.data(), data.size(), planar(8, 8, {0, 1, 2, 3, 4, 5}, 8, 64, 1));
       DecodedSet five(data.data(), data.size(), planar(8, 8, {0, 1, 2, 3, 4}, 8, 64, 1));
       ASSERT_NE(six.set, nullptr);
       ASSERT_NE(five.set, nullptr);
       EXPECT_EQ(six.set->color_granularity, 64u);
       EXPECT_EQ(six.set->pen_usage, nullptr);
       EXPECT_EQ(six.set->pixels[0], 63);
       ASSERT_NE(five.set->pen_usage, nullptr);
       // Pen 31 needs the top bit of the usage word, the last case that still fits.
       EXPECT_EQ(five.set->pen_usage[0], 1u << 31);
     }},
    {"PackedByteCountsBothNibbles",
     [] {
       const std::vector<uint8_t> region = {0x31};
       DecodedSet d(region.data(), region.size(), raw(2, 1, 4, 0, 1, 1, 1));
       ASSERT_NE(d.set, nullptr);
       EXPECT_EQ(d.set->pen_usage[0], (1u << 1) | (1u << 3));
     }},
    {"IncrementOf1024BitsIs128Bytes",
     [] {
       std::vector<uint8_t> data(256);
       data[128] = 0x80;
       data[128 + 7] = 0x01;
       DecodedSet d(data.data(), data.size(), planar(8, 8, {0}, 8, 1024, 2));
       ASSERT_NE(d.set, nullptr);
       EXPECT_EQ(d.set->pen_usage[0], 1u);
       EXPECT_EQ(pixel(d.set, 1, 0, 0), 1);
       EXPECT_EQ(pixel(d.set, 1, 7, 7), 1);
     }},
    {"FractionsOfA64KRegion",
     [] {
       // Half of the region in 64-bit elements; the plane three quarters in, plus a byte.
       static GfxSetLayout l = planar(8, 8, {0}, 8, 64, rgn_frac(1, 2));
       // Three quarters of 0x10000 bytes is 0xc000, and the 8 bits added to the fraction move the
       // plane to byte 0xc001.
       l.plane_offset[0] = rgn_frac(3, 4) + 8;
       static const GfxDecodeEntry list[] = {{REGION_GFX1, 0, &l, 0, 1}, {-1, 0, nullptr, 0, 0}};
       std::vector<uint8_t> region(0x10000);
       region[0xc000 + 1] = 0x81;
       const StartResult r = start_game(region, list);
       EXPECT_EQ(r.result, 0);
       ASSERT_TRUE(slot0.present);
       // The region has 524288 bits, which hold 8192 elements of 64 bits. Half of them makes 4096.
       EXPECT_EQ(slot0.total, 0x10000u * 8 / 64 / 2);
       EXPECT_EQ(slot0.element0[0], 1);
       EXPECT_EQ(slot0.element0[7], 1);
       EXPECT_EQ(slot0.element0[1], 0);
     }},
    {"BitsPastTheSourceReadAsZero",
     [] {
       // The buffer goes on with set bits the decoder is not given.
       std::vector<uint8_t> data(16, 0xff);
       DecodedSet d(data.data(), 3, planar(8, 8, {0}, 8, 64, 2));
       ASSERT_NE(d.set, nullptr);
       EXPECT_EQ(pixel(d.set, 0, 7, 2), 1);
       EXPECT_EQ(pixel(d.set, 0, 0, 3), 0);
       EXPECT_EQ(d.set->pen_usage[1], 1u);  // element 1 lies wholly past the source
     }},
    {"EntryNearTheRegionEndDecodesZerosBehindIt",
     [] {
       static const GfxSetLayout l = planar(8, 8, {0}, 8, 64, 1);
       static const GfxDecodeEntry list[] = {{REGION_GFX1, 0x3f, &l, 0, 1}, {-1, 0, nullptr, 0, 0}};
       const StartResult r = start_game(std::vector<uint8_t>(0x40, 0xaa), list);
       EXPECT_EQ(r.result, 0);
       ASSERT_TRUE(slot0.present);
       const std::vector<uint8_t> want = {1, 0, 1, 0, 1, 0, 1, 0};
       EXPECT_EQ(std::vector<uint8_t>(slot0.element0.begin(), slot0.element0.begin() + 8), want);
       EXPECT_EQ(std::vector<uint8_t>(slot0.element0.begin() + 8, slot0.element0.end()), std::vector<uint8_t>(56));
     }},
    {"EntryAtOrPastTheRegionEndFailsTheStart",
     [] {
       static const GfxSetLayout l = planar(8, 8, {0}, 8, 64, 1);
       // 0x40 is the exact end, with no byte left to decode, and 0x41 lies beyond it. Both must be
       // refused.
       for (int offset : {0x40, 0x41}) {
         // The first entry is good, so the message has to name entry 1, counting from 0.
         const GfxDecodeEntry list[] = {
             {REGION_GFX1, 0, &l, 0, 1}, {REGION_GFX1, offset, &l, 0, 1}, {-1, 0, nullptr, 0, 0}};
         const StartResult r = start_game(std::vector<uint8_t>(0x40), list);
         EXPECT_EQ(r.result, 1);
         EXPECT_EQ(r.out, "Bad gfx layout in decode entry 1\n") << offset;
       }
     }},
    {"SizesAndPlanesOutsideTheRangeFailTheStart",
     [] {
       struct Bad {
         int width, height, planes;
       };
       // The values just outside the limits: width and height may be 1 to 64, planes 1 to 8. One
       // field is wrong at a time.
       for (Bad b : {Bad{0, 8, 1}, Bad{65, 8, 1}, Bad{8, 0, 1}, Bad{8, 65, 1}, Bad{8, 8, 0}, Bad{8, 8, 9}}) {
         GfxSetLayout l = planar(8, 8, {0}, 8, 64, 1);
         l.width = uint16_t(b.width);
         l.height = uint16_t(b.height);
         l.planes = uint16_t(b.planes);
         const GfxDecodeEntry list[] = {{REGION_GFX1, 0, &l, 0, 1}, {-1, 0, nullptr, 0, 0}};
         const StartResult r = start_game(std::vector<uint8_t>(0x40), list);
         EXPECT_EQ(r.result, 1);
         EXPECT_EQ(r.out, "Bad gfx layout in decode entry 0\n") << b.width << "x" << b.height << "x" << b.planes;
       }
     }},
    {"RawSetKeepsTheElementsInsideItsRegion",
     [] {
       LogCapture log;
       // The region has 118 bytes and the data starts at byte 2. The remaining 116 hold three
       // whole elements of 32 bytes, and the last 20 are not enough for another.
       const std::vector<uint8_t> region(2 + 3 * 32 + 20);  // a fourth element would need 32
       DecodedSet d(region.data(), region.size(), raw(8, 8, 4, 2, 4, 32, 10));
       ASSERT_NE(d.set, nullptr);
       EXPECT_EQ(d.set->total_elements, 3u);
       EXPECT_TRUE(log.contains("keeps 3 of 10 elements")) << log.text();
       // A start at byte 200 is past the region. The set still exists but has no elements.
       DecodedSet outside(region.data(), region.size(), raw(8, 8, 4, 200, 4, 32, 10));
       EXPECT_EQ(outside.set->total_elements, 0u);
     }},
    {"SwappedRawSetCountsPensAlongItsStoredLines",
     [] {
       // Two lines of four bytes on a swapped screen: the set is 2 wide and 4
       // high, and counting must stay inside the eight bytes.
       const std::vector<uint8_t> region = {1, 2, 3, 4, 5, 6, 7, 8};
       // Five planes are too many for packed nibbles, so a pixel takes a byte, yet few enough for
       // pen usage.
       DecodedSet d(region.data(), region.size(), raw(4, 2, 5, 0, 4, 8, 1), ORIENT_SWAPXY);
       ASSERT_NE(d.set, nullptr);
       EXPECT_EQ(d.set->flags, GFXSET_IN_PLACE | GFXSET_COLS);
       EXPECT_EQ(d.set->width, 2);
       EXPECT_EQ(d.set->height, 4);
       // Pens 1 to 8 occur once each, which sets bits 1 to 8 and leaves bit 0 clear.
       EXPECT_EQ(d.set->pen_usage[0], 0x1feu);
     }},
    {"FreeOfNothingIsHarmless", [] { gfxset_free(nullptr); }},
};

// GoogleTest finds this by the argument's type and prints the name with a failure in place of the
// raw bytes of the struct.
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class GfxEdgeCase : public testing::TestWithParam<EdgeCase> {};

TEST_P(GfxEdgeCase, Holds) { GetParam().check(); }

INSTANTIATE_TEST_SUITE_P(GfxDecode, GfxEdgeCase, testing::ValuesIn(edge_cases),
                         [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

TEST(GfxDecode, ElementDecodedAgainMatchesAndRebuildsItsPenUsage) {
  // A copy, because the test changes the source and two_plane_data is shared with other tests.
  std::vector<uint8_t> data(two_plane_data);
  DecodedSet d(data.data(), data.size(), two_plane);
  ASSERT_NE(d.set, nullptr);
  data[0] = 0xff;  // line 0 all in plane 0
  gfxset_decode_element(d.set, 0, data.data(), &two_plane, data.size());
  EXPECT_EQ(pixel(d.set, 0, 3, 0), 2);
  EXPECT_EQ(pixel(d.set, 0, 7, 0), 3);
  EXPECT_EQ(d.set->pen_usage[0], 0xdu);  // pen 1 is gone
  // The usage is wiped so that gfxset_count_pens has to find the same pens again from the stored
  // pixels.
  d.set->pen_usage[0] = 0;
  gfxset_count_pens(d.set, 0);
  EXPECT_EQ(d.set->pen_usage[0], 0xdu);
}

// A 1-plane layout over a PBM raster that ImageMagick wrote decodes to the
// pixels a plain reader of the format sees: once as one element, once as
// 8-pixel columns one byte apart.
TEST(GfxDecode, OnePlaneLayoutOverAPbmRasterMatchesTheFile) {
  using pngtest::CommandResult, pngtest::have_tool, pngtest::run_command;
  if (!have_tool("/usr/bin/convert") || !have_tool("/usr/bin/python3"))
    GTEST_SKIP() << "ImageMagick (/usr/bin/convert) or /usr/bin/python3 is not installed";
  pngtest::TempDir dir;
  const std::string file = dir.file("noise.pbm");
  // The width of 61 is deliberately not a multiple of 8, so each row of the raster ends in padding
  // bits. The seed fixes the noise.
  const CommandResult made = run_command("/usr/bin/convert -seed 19 -size 61x40 xc: +noise Random -colorspace gray "
                                         "-threshold 50% pbm:'" + file + "'", true);
  ASSERT_EQ(made.status, 0) << made.output;
  const CommandResult read = run_command("/usr/bin/python3 '" + std::string(VORN_TEST_SRCDIR) +
                                         "/video/pbm_pixels.py' '" + file + "'");
  ASSERT_EQ(read.status, 0);
  // The script prints a word, the width, the height, another word and the byte offset of the
  // raster, then one string of 0s and 1s for each row.
  std::istringstream in(read.output);
  std::string word;
  int width = 0, height = 0;
  size_t raster = 0;
  in >> word >> width >> height >> word >> raster;
  ASSERT_EQ(width, 61);
  ASSERT_EQ(height, 40);
  std::vector<std::string> rows(height);
  for (std::string& r : rows) in >> r;
  // A full last row shows that the output was read to its end.
  ASSERT_EQ(rows.back().size(), size_t(width));

  const std::vector<uint8_t> bytes = pngtest::read_file(file);
  ASSERT_GT(bytes.size(), raster);
  const uint8_t* source = bytes.data() + raster;
  const size_t size = bytes.size() - raster;
  // Rows are padded to whole bytes: 61 pixels take 8 bytes, so lines are 64 bits apart.
  const uint32_t row_bits = (width + 7) / 8 * 8;

  const GfxSetLayout whole = planar(width, height, {0}, row_bits, 0, 1);
  DecodedSet one(source, size, whole);
  ASSERT_NE(one.set, nullptr);
  // Seven whole columns fit into 61 pixels. An increment of 8 bits moves to the next byte of the
  // same row, while the lines stay a full row apart.
  const GfxSetLayout columns = planar(8, height, {0}, row_bits, 8, width / 8);
  DecodedSet strips(source, size, columns);
  ASSERT_NE(strips.set, nullptr);
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      const int want = rows[y][x] - '0';
      EXPECT_EQ(pixel(one.set, 0, x, y), want) << x << "," << y;
      // Only x 0 to 55 lie in a whole column; the last five pixels are checked through the single
      // element alone.
      if (x < width / 8 * 8) {
        EXPECT_EQ(pixel(strips.set, x / 8, x % 8, y), want) << x << "," << y;
      }
    }
  }
}

}  // namespace
