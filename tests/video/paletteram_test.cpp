// Palette RAM handlers against a reference that reads each layout from its
// bit string ("xBBBBBGGGGGRRRRR": bit 15 first), over random data, offsets
// and masks; and the worked cases of the layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "machine.h"
#include "state.h"
#include "support/palette_host.h"
#include "ui/ui_message.h"
#include "video/palette.h"
#include "video/paletteram.h"

namespace {

using W8 = void (*)(uint32_t, uint8_t);
using W16 = void (*)(uint32_t, uint16_t, uint16_t);

// Where a handler keeps its colour word.
enum class Ram { Byte, PairLe, PairBe, SplitLo, SplitHi, Word, TwoWords };

// One row of the table. Exactly one of write8 and write16 is set, and the null one tells write()
// and the random test whether the handler takes bytes or masked words. The layout string drives
// the reference, so it must list the bits from the highest down and be as long as the colour word.
struct Handler {
  const char* name;
  W8 write8;
  W16 write16;
  Ram ram;
  const char* layout;
};

// gtest finds this by argument lookup and prints the handler's name for a failed parameter instead
// of its raw bytes.
void PrintTo(const Handler& h, std::ostream* o) { *o << h.name; }

// The one token n is both turned into the name string and pasted into the function name, so a
// row's name cannot drift from the function it calls.
#define B(n, ram, layout) Handler{#n, palette_ram_write_##n, nullptr, Ram::ram, layout}
#define W(n, ram, layout) Handler{#n, nullptr, palette_ram_write_##n, Ram::ram, layout}
const Handler kHandlers[] = {
    B(b2g3r3, Byte, "BBGGGRRR"),
    B(r3g3b2, Byte, "RRRGGGBB"),
    B(b3g3r2, Byte, "BBBGGGRR"),
    B(i2b2g2r2, Byte, "IIBBGGRR"),
    B(b2g2r4, Byte, "BBGGRRRR"),
    B(x4b4g4r4_le, PairLe, "xxxxBBBBGGGGRRRR"),
    B(x4b4g4r4_be, PairBe, "xxxxBBBBGGGGRRRR"),
    B(x4b4g4r4_split_lo, SplitLo, "xxxxBBBBGGGGRRRR"),
    B(x4b4g4r4_split_hi, SplitHi, "xxxxBBBBGGGGRRRR"),
    W(x4b4g4r4_word, Word, "xxxxBBBBGGGGRRRR"),
    B(x4b4r4g4_le, PairLe, "xxxxBBBBRRRRGGGG"),
    B(x4b4r4g4_be, PairBe, "xxxxBBBBRRRRGGGG"),
    B(x4b4r4g4_split_lo, SplitLo, "xxxxBBBBRRRRGGGG"),
    B(x4b4r4g4_split_hi, SplitHi, "xxxxBBBBRRRRGGGG"),
    B(x4r4b4g4_split_lo, SplitLo, "xxxxRRRRBBBBGGGG"),
    B(x4r4b4g4_split_hi, SplitHi, "xxxxRRRRBBBBGGGG"),
    B(x4r4g4b4_le, PairLe, "xxxxRRRRGGGGBBBB"),
    B(x4r4g4b4_be, PairBe, "xxxxRRRRGGGGBBBB"),
    W(x4r4g4b4_word, Word, "xxxxRRRRGGGGBBBB"),
    B(b4x4r4g4_le, PairLe, "BBBBxxxxRRRRGGGG"),
    B(r4g4b4x4_split_lo, SplitLo, "RRRRGGGGBBBBxxxx"),
    B(r4g4b4x4_split_hi, SplitHi, "RRRRGGGGBBBBxxxx"),
    W(r4g4b4x4_word, Word, "RRRRGGGGBBBBxxxx"),
    B(r4x4b4g4_le, PairLe, "RRRRxxxxBBBBGGGG"),
    B(b4g4r4x4_split_lo, SplitLo, "BBBBGGGGRRRRxxxx"),
    B(b4g4r4x4_split_hi, SplitHi, "BBBBGGGGRRRRxxxx"),
    W(b4g4r4x4_word, Word, "BBBBGGGGRRRRxxxx"),
    B(x1b5g5r5_le, PairLe, "xBBBBBGGGGGRRRRR"),
    B(x1b5g5r5_be, PairBe, "xBBBBBGGGGGRRRRR"),
    W(x1b5g5r5_word, Word, "xBBBBBGGGGGRRRRR"),
    B(x1r5g5b5_le, PairLe, "xRRRRRGGGGGBBBBB"),
    W(x1r5g5b5_word, Word, "xRRRRRGGGGGBBBBB"),
    W(x1g5r5b5_word, Word, "xGGGGGRRRRRBBBBB"),
    B(r5g5b5x1_le, PairLe, "RRRRRGGGGGBBBBBx"),
    W(r5g5b5x1_word, Word, "RRRRRGGGGGBBBBBx"),
    W(r4g4b4rgbx_word, Word, "RRRRGGGGBBBBRGBx"),
    W(i4r4g4b4_word, Word, "IIIIRRRRGGGGBBBB"),
    W(r4g4b4i4_word, Word, "RRRRGGGGBBBBIIII"),
    W(x8r8_g8b8_words, TwoWords, "xxxxxxxxRRRRRRRRGGGGGGGGBBBBBBBB"),
};
#undef B
#undef W

// The defaulted comparison and the stream operator below are what let ASSERT_EQ compare colours
// and print both sides.
struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) {
  return o << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

// Serves as the length of each RAM array, byte or word, and as the number of palette colours. Byte
// and word layouts use the offset itself as colour number, so offsets up to 511 need 512 colours.
constexpr int kRamBytes = 512;

// A split colour has its low byte in bytes and its high byte in bytes2 at the same offset; paired
// bytes use only bytes.
struct RefRam {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kRamBytes);
  std::vector<uint8_t> bytes2 = std::vector<uint8_t>(kRamBytes);
  std::vector<uint16_t> words = std::vector<uint16_t>(kRamBytes);
};

// Stores like the hardware and gives the colour number and its word.
void ref_store(RefRam& ram, Ram kind, uint32_t offset, uint32_t data, uint32_t mask, uint32_t* colour,
               uint32_t* word) {
  // The two halves of a paired colour, whichever one is written: offset 7 gives even 6, odd 7 and
  // colour 3.
  const uint32_t even = offset & ~1u, odd = offset | 1;
  switch (kind) {
    case Ram::Byte:
      ram.bytes[offset] = uint8_t(data);
      *colour = offset, *word = ram.bytes[offset];
      break;
    case Ram::PairLe:
    case Ram::PairBe:
      // The byte is stored before the word is put together, so the word joins the new byte with
      // whatever its partner held already.
      ram.bytes[offset] = uint8_t(data);
      *colour = offset / 2;
      *word = kind == Ram::PairLe ? ram.bytes[even] + 256u * ram.bytes[odd] : 256u * ram.bytes[even] + ram.bytes[odd];
      break;
    case Ram::SplitLo:
    case Ram::SplitHi:
      (kind == Ram::SplitLo ? ram.bytes : ram.bytes2)[offset] = uint8_t(data);
      *colour = offset, *word = ram.bytes[offset] + 256u * ram.bytes2[offset];
      break;
    case Ram::Word:
    case Ram::TwoWords: {
      uint16_t& w = ram.words[offset];
      // Set mask bits keep the old contents and clear ones take the data: 0x1234 written with
      // 0xabcd under mask 0xff00 becomes 0x12cd.
      w = uint16_t((w & mask) | (data & ~mask & 0xffff));
      if (kind == Ram::Word) {
        *colour = offset, *word = w;
      } else {
        *colour = offset / 2, *word = ram.words[even] * 65536u + ram.words[odd];
      }
      break;
    }
  }
}

// The guns of a colour word, read through its layout string.
Rgb ref_colour(const std::string& layout, uint32_t word) {
  // Both arrays are indexed by the layout letter itself, which is why they have 128 places.
  int value[128] = {}, width[128] = {};
  const int n = int(layout.size());
  for (int i = 0; i < n; i++) {
    const unsigned char c = layout[i];
    if (c == 'x') continue;
    // Bits are gathered by letter, highest first, even when a gun's bits lie apart. In
    // RRRRGGGGBBBBRGBx the late R becomes the lowest of five red bits, so 0x0008 gives red 1 and
    // 0x1000 gives red 2.
    value[c] = value[c] * 2 + int((word >> (n - 1 - i)) & 1);
    width[c]++;
  }
  // Multiplier for a four-bit gun at each of the sixteen intensities. Gun 8 gives 8 * 17 = 136 at
  // intensity 15 and 8 * 3 = 24 at intensity 1; intensity 0 is black for any gun value.
  static const int kIntensity[16] = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  auto expand = [&](char c) -> int {
    const int v = value[int(c)];
    // Blue and green borrow the low two bits of red as their own low bits, so this case must come
    // before the choice by width. Byte 0x03 has red 3 and no blue or green bits, yet gives 51 for
    // all three guns.
    if (layout == "BBGGRRRR") return c == 'R' ? v * 17 : (v * 4 + (value['R'] & 3)) * 17;
    // The two shared intensity bits go below the gun's own two, but a gun of zero stays black. In
    // 0xc4 the intensity is 3 and green is 1, so green is (4 + 3) * 17 = 119 while red and blue
    // stay 0.
    if (width['I'] == 2) return v == 0 ? 0 : (v * 4 + value['I']) * 17;
    if (width['I'] == 4) return v * kIntensity[value['I']];
    switch (width[int(c)]) {
      case 8: return v;
      // The top three bits are repeated below the five, so 31 gives 248 + 7 = 255 and 1 gives 8.
      case 5: return v * 8 + v / 4;
      case 4: return v * 17;
      // The three weights add up to 255, so a full gun reaches full brightness.
      case 3: return 33 * (v & 1) + 71 * (v >> 1 & 1) + 151 * (v >> 2);
      // Two-bit blue uses the upper two weights of the three-bit case and peaks at 222, while
      // another two-bit gun steps by 85 up to 255.
      case 2: return c == 'B' ? 71 * (v & 1) + 151 * (v >> 1) : 85 * v;
    }
    // A letter missing from the layout, or one of an unlisted width, fails the test instead of
    // passing as black.
    ADD_FAILURE() << layout << ": no rule for " << c;
    return 0;
  };
  return {uint8_t(expand('R')), uint8_t(expand('G')), uint8_t(expand('B'))};
}

// Picks the layouts whose handlers must leave a message when the driver lacks the 6-bit flag: four
// intensity bits, or 32 bits over two words. The two-bit intensity of IIBBGGRR does not count.
bool wide(const std::string& layout) { return layout.find("IIII") != std::string::npos || layout.size() == 32; }

Rgb colour_of(int n) {
  Rgb c{};
  palette_read_color(n, &c.r, &c.g, &c.b);
  return c;
}

class PaletteRamTest : public ::testing::Test {
 protected:
  // Machine is saved before it is changed, and the driver and depth are set before palette_open.
  // The handlers reach their RAM through global pointers, so these are aimed at the fixture's
  // vectors, which must not be resized during a test.
  void SetUp() override {
    saved_ = *Machine;
    desc_.total_colors = kRamBytes;
    Machine->drv = &desc_;
    Machine->color_depth = 16;
    state_save_registry_clear();
    ASSERT_EQ(palette_open(), 0);
    ASSERT_EQ(palette_build_pens(), 0);
    palette_ram_bytes = ram_.bytes.data();
    palette_ram_bytes_2 = ram_.bytes2.data();
    palette_ram_words = ram_.words.data();
    palette_ram_words_2 = words2_.data();
    palette_ram_dwords = dwords_.data();
    ui_message_text[0] = 0;
  }
  // The palette is closed while Machine still points at desc_. The RAM pointers and Machine->drv
  // refer to members of this fixture, so they are reset before those members are destroyed.
  void TearDown() override {
    palette_close();
    state_save_registry_clear();
    palette_ram_bytes = palette_ram_bytes_2 = nullptr;
    palette_ram_words = palette_ram_words_2 = nullptr;
    palette_ram_dwords = nullptr;
    *Machine = saved_;
  }
  // A mask of 0 replaces the whole word; byte handlers take no mask and ignore the argument.
  static void write(const Handler& h, uint32_t offset, uint32_t data, uint32_t mask = 0) {
    if (h.write8 != nullptr)
      h.write8(offset, uint8_t(data));
    else
      h.write16(offset, uint16_t(data), uint16_t(mask));
  }
  static const Handler& handler(const std::string& name) {
    for (const Handler& h : kHandlers)
      if (name == h.name) return h;
    // A reference has to be returned, so an unknown name records a failure and then falls back to
    // the first row.
    ADD_FAILURE() << name;
    return kHandlers[0];
  }

  vorn_test::PaletteHostFake host_;
  MachineRuntime saved_;
  MachineDesc desc_{};
  RefRam ram_;
  std::vector<uint16_t> words2_ = std::vector<uint16_t>(kRamBytes);
  std::vector<uint32_t> dwords_ = std::vector<uint32_t>(kRamBytes);
};

class PaletteRamRandom : public PaletteRamTest, public ::testing::WithParamInterface<Handler> {};

TEST_P(PaletteRamRandom, AgreesWithTheLayoutString) {
  const Handler& h = GetParam();
  // The seed depends only on the name's length, so a failure repeats on the next run; names of
  // equal length share a sequence.
  std::mt19937 rng(0x5eed ^ uint32_t(std::strlen(h.name)));
  RefRam ref;
  // Both sides start from the same random contents, so partner bytes and masked bits matter from
  // the first write. The palette itself has not seen these values, which is why only the colour
  // just written is compared.
  for (int i = 0; i < kRamBytes; i++) {
    ref.bytes[i] = ram_.bytes[i] = uint8_t(rng());
    ref.bytes2[i] = ram_.bytes2[i] = uint8_t(rng());
    ref.words[i] = ram_.words[i] = uint16_t(rng());
  }
  const uint32_t masks[] = {0, 0xff00, 0x00ff, 0xffff};
  for (int i = 0; i < 3000; i++) {
    const uint32_t offset = rng() % kRamBytes;
    const uint32_t data = h.write8 != nullptr ? rng() & 0xff : rng() & 0xffff;
    // Every fifth write takes a random mask, which can split a word at any bit; the others cycle
    // through whole and half words. Mask 0xffff changes nothing in RAM, but the colour must still
    // match the stored word.
    const uint32_t mask = i % 5 == 4 ? rng() & 0xffff : masks[i % 4];
    // Machine->drv points at desc_, so changing the flag here takes effect for the next write.
    desc_.video_attributes = i & 1 ? VIDEO_NEEDS_6BITS_PER_GUN : 0;
    ui_message_text[0] = 0;
    uint32_t colour = 0, word = 0;
    ref_store(ref, h.ram, offset, data, mask, &colour, &word);
    write(h, offset, data, mask);
    ASSERT_EQ(colour_of(int(colour)), ref_colour(h.layout, word))
        << "offset " << offset << " data " << data << " mask " << mask << " word " << word;
    // The message is due only for wide layouts on even rounds, when the flag is clear; otherwise
    // the text emptied above must stay empty.
    const bool message = wide(h.layout) && !(i & 1);
    ASSERT_STREQ(ui_message_text, message ? "driver should use VIDEO_NEEDS_6BITS_PER_GUN flag" : "") << i;
  }
  // Comparing whole arrays at the end also catches a store to a wrong offset or to the other byte
  // bank.
  EXPECT_EQ(ram_.bytes, ref.bytes);
  EXPECT_EQ(ram_.bytes2, ref.bytes2);
  EXPECT_EQ(ram_.words, ref.words);
}

INSTANTIATE_TEST_SUITE_P(Handlers, PaletteRamRandom, ::testing::ValuesIn(kHandlers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaletteRamTable, HasEveryHandlerOnce) {
  for (size_t i = 0; i < std::size(kHandlers); i++)
    for (size_t j = i + 1; j < std::size(kHandlers); j++) {
      EXPECT_STRNE(kHandlers[i].name, kHandlers[j].name);
      // Two byte handlers both have a null write16, and two word handlers a null write8, so one
      // differing pointer is enough to tell rows apart.
      EXPECT_TRUE(kHandlers[i].write8 != kHandlers[j].write8 || kHandlers[i].write16 != kHandlers[j].write16);
    }
}

// The worked cases: a write (after an earlier byte or word where one is
// given) and the colour it makes.
struct WorkedCase {
  const char* handler;
  int before_offset;  // -1: none
  uint32_t before;
  uint32_t offset, data, mask;
  int colour;
  Rgb want;
};

class PaletteRamCases : public PaletteRamTest, public ::testing::WithParamInterface<WorkedCase> {};

TEST_P(PaletteRamCases, GiveTheirColour) {
  const WorkedCase& c = GetParam();
  const Handler& h = handler(c.handler);
  // The earlier write supplies the other half of the colour. For x4b4g4r4_le, 0x5f at 6 and then
  // 0x0a at 7 make 0x0a5f: blue 10, green 5, red 15, or {255, 85, 170}.
  if (c.before_offset >= 0) write(h, uint32_t(c.before_offset), c.before);
  write(h, c.offset, c.data, c.mask);
  EXPECT_EQ(colour_of(c.colour), c.want);
}

// Handlers occur more than once here, so tests are named by index, as gtest needs distinct names.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteRamCases,
    ::testing::Values(WorkedCase{"b2g3r3", -1, 0, 9, 0xff, 0, 9, {255, 255, 222}},
                      WorkedCase{"i2b2g2r2", -1, 0, 1, 0xc4, 0, 1, {0, 119, 0}},
                      WorkedCase{"b2g2r4", -1, 0, 2, 0x03, 0, 2, {51, 51, 51}},
                      WorkedCase{"b3g3r2", -1, 0, 2, 0x03, 0, 2, {255, 0, 0}},
                      WorkedCase{"x4b4g4r4_le", 6, 0x5f, 7, 0x0a, 0, 3, {255, 85, 170}},
                      WorkedCase{"x4b4g4r4_be", 6, 0x0a, 7, 0x5f, 0, 3, {255, 85, 170}},
                      WorkedCase{"x1b5g5r5_word", -1, 0, 4, 0x7fff, 0, 4, {255, 255, 255}},
                      WorkedCase{"x1b5g5r5_word", -1, 0, 4, 0x0001, 0, 4, {8, 0, 0}},
                      WorkedCase{"r4g4b4rgbx_word", -1, 0, 5, 0xfffe, 0, 5, {255, 255, 255}},
                      WorkedCase{"r4g4b4rgbx_word", -1, 0, 5, 0x0008, 0, 5, {8, 0, 0}},
                      WorkedCase{"r4g4b4rgbx_word", -1, 0, 5, 0x1000, 0, 5, {16, 0, 0}},
                      WorkedCase{"i4r4g4b4_word", -1, 0, 6, 0xf888, 0, 6, {136, 136, 136}},
                      WorkedCase{"i4r4g4b4_word", -1, 0, 6, 0xffff, 0, 6, {255, 255, 255}},
                      WorkedCase{"i4r4g4b4_word", -1, 0, 6, 0x0fff, 0, 6, {0, 0, 0}},
                      WorkedCase{"r4g4b4i4_word", -1, 0, 6, 0x8881, 0, 6, {24, 24, 24}},
                      WorkedCase{"x8r8_g8b8_words", 2, 0x0012, 3, 0x3456, 0, 1, {0x12, 0x34, 0x56}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(PaletteRamTest, MaskedWordWriteKeepsTheMaskedHalf) {
  ram_.words[5] = 0x1234;
  palette_ram_write_x4r4g4b4_word(5, 0xabcd, 0xff00);
  EXPECT_EQ(ram_.words[5], 0x12cd);
  EXPECT_EQ(colour_of(5), (Rgb{2 * 17, 12 * 17, 13 * 17}));
  // The opposite mask keeps the low byte 0xcd left by the first write and takes 0xab for the high
  // one.
  palette_ram_write_x4r4g4b4_word(5, 0xabcd, 0x00ff);
  EXPECT_EQ(ram_.words[5], 0xabcd);
}

TEST_F(PaletteRamTest, SplitHalvesMakeOneColour) {
  palette_ram_write_x4b4g4r4_split_lo(7, 0x21);
  palette_ram_write_x4b4g4r4_split_hi(7, 0x03);
  EXPECT_EQ(ram_.bytes[7], 0x21);
  EXPECT_EQ(ram_.bytes2[7], 0x03);
  // The halves join as 0x0321: red 1, green 2, blue 3, each times 17.
  EXPECT_EQ(colour_of(7), (Rgb{17, 34, 51}));
}

// Each array gets its own offset and value, so a read through the wrong pointer would not match.
TEST_F(PaletteRamTest, ReadsGiveTheStoredValues) {
  ram_.bytes[3] = 0x12;
  ram_.bytes2[4] = 0x34;
  ram_.words[5] = 0x5678;
  words2_[6] = 0x9abc;
  dwords_[7] = 0xdeadbeef;
  EXPECT_EQ(palette_ram_read_byte(3), 0x12);
  EXPECT_EQ(palette_ram_read_byte_2(4), 0x34);
  EXPECT_EQ(palette_ram_read_word(5, 0), 0x5678);
  EXPECT_EQ(palette_ram_read_word_2(6, 0), 0x9abc);
  EXPECT_EQ(palette_ram_read_dword(7, 0), 0xdeadbeefu);
}

}  // namespace
