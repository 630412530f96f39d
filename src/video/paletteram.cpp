/*
 * Turns each palette RAM write into a colour update. A handler stores the data, reads back the
 * whole colour word it belongs to from RAM, cuts out the three guns and hands them to
 * palette_set_color. Both the way the word is assembled and the bit layout are template arguments,
 * so each handler is the single write template fixed to one pair, stamped out by the macros at the
 * end. The area pointers are shared by readers and writers and must point at RAM before a handler
 * runs; offsets are not range-checked.
 */
#include "video/paletteram.h"

#include "driver.h"
#include "machine.h"
#include "ui/ui_message.h"
#include "video/palette.h"

uint8_t* palette_ram_bytes;
uint8_t* palette_ram_bytes_2;
uint16_t* palette_ram_words;
uint16_t* palette_ram_words_2;
uint32_t* palette_ram_dwords;

uint8_t palette_ram_read_byte(uint32_t offset) { return palette_ram_bytes[offset]; }
uint8_t palette_ram_read_byte_2(uint32_t offset) { return palette_ram_bytes_2[offset]; }
// The mask is ignored: the full word is returned whichever part of it is asked for.
uint16_t palette_ram_read_word(uint32_t offset, uint16_t) { return palette_ram_words[offset]; }
uint16_t palette_ram_read_word_2(uint32_t offset, uint16_t) { return palette_ram_words_2[offset]; }
uint32_t palette_ram_read_dword(uint32_t offset, uint32_t) { return palette_ram_dwords[offset]; }

namespace {

enum class Storage { BYTE, PAIR_LE, PAIR_BE, SPLIT_LO, SPLIT_HI, WORD, WORDS };

// How a gun's bits become 8 bits.
enum class Expand : uint8_t {
  X17,         // 4 bits, x 17
  X17_NONZERO, // (gun << 2 | intensity) x 17, 0 when the gun is 0
  BITS5,       // 5 bits, the top bits repeated below
  RES3,        // 3 bits through resistors 33, 71, 151
  RES2,        // 2 bits through resistors 71, 151
  X85,         // 2 bits, x 85
  RAW8,        // 8 bits as stored
  INTENSITY,   // 4 bits x the intensity table
};

// A default Field has no bits and reads as 0, so an empty {} for a gun's low part adds nothing and
// shifts nothing.
struct Field {
  uint8_t shift = 0;
  uint8_t bits = 0;
};

// A gun: its bits, optionally followed by low bits from elsewhere in the word.
struct Gun {
  Field hi;
  Field lo;
  Expand expand;
};

struct Layout {
  Gun r, g, b;
  Field intensity;
  bool wide;  // guns of more than 5 significant bits
};

constexpr Gun g4(uint8_t shift) { return {{shift, 4}, {}, Expand::X17}; }
constexpr Gun g5(uint8_t shift) { return {{shift, 5}, {}, Expand::BITS5}; }
constexpr Gun g3(uint8_t shift) { return {{shift, 3}, {}, Expand::RES3}; }
constexpr Gun gi(uint8_t shift) { return {{shift, 4}, {}, Expand::INTENSITY}; }
constexpr Gun g8(uint8_t shift) { return {{shift, 8}, {}, Expand::RAW8}; }
// The two bits at position 6 serve as low bits for all three guns. With gun bits 2 and intensity 1
// the value is 2 << 2 | 1 = 9, which becomes 153.
constexpr Gun g2i(uint8_t shift) { return {{shift, 2}, {6, 2}, Expand::X17_NONZERO}; }
constexpr Gun g4rgb(uint8_t shift, uint8_t low) { return {{shift, 4}, {low, 1}, Expand::BITS5}; }

// Layouts by their bits from the top down; r, g, b give each gun's position.
namespace layouts {
constexpr Layout BBGGGRRR{g3(0), g3(3), {{6, 2}, {}, Expand::RES2}, {}, false};
constexpr Layout RRRGGGBB{g3(5), g3(2), {{0, 2}, {}, Expand::RES2}, {}, false};
constexpr Layout BBBGGGRR{{{0, 2}, {}, Expand::X85}, g3(2), g3(5), {}, false};
constexpr Layout IIBBGGRR{g2i(0), g2i(2), g2i(4), {}, false};
// Green and blue borrow red's two lowest bits as their own low bits. For 0x43 red is 3 (51), green
// is 0 followed by 3 (51) and blue is 1 followed by 3, that is 7 (119).
constexpr Layout BBGGRRRR{g4(0), {{4, 2}, {0, 2}, Expand::X17}, {{6, 2}, {0, 2}, Expand::X17}, {}, false};
constexpr Layout xxxxBBBBGGGGRRRR{g4(0), g4(4), g4(8), {}, false};
constexpr Layout xxxxBBBBRRRRGGGG{g4(4), g4(0), g4(8), {}, false};
constexpr Layout xxxxRRRRBBBBGGGG{g4(8), g4(0), g4(4), {}, false};
constexpr Layout xxxxRRRRGGGGBBBB{g4(8), g4(4), g4(0), {}, false};
constexpr Layout BBBBxxxxRRRRGGGG{g4(4), g4(0), g4(12), {}, false};
constexpr Layout RRRRGGGGBBBBxxxx{g4(12), g4(8), g4(4), {}, false};
constexpr Layout RRRRxxxxBBBBGGGG{g4(12), g4(0), g4(4), {}, false};
constexpr Layout BBBBGGGGRRRRxxxx{g4(4), g4(8), g4(12), {}, false};
constexpr Layout xBBBBBGGGGGRRRRR{g5(0), g5(5), g5(10), {}, false};
constexpr Layout xRRRRRGGGGGBBBBB{g5(10), g5(5), g5(0), {}, false};
constexpr Layout xGGGGGRRRRRBBBBB{g5(5), g5(10), g5(0), {}, false};
constexpr Layout RRRRRGGGGGBBBBBx{g5(11), g5(6), g5(1), {}, false};
constexpr Layout RRRRGGGGBBBBRGBx{g4rgb(12, 3), g4rgb(8, 2), g4rgb(4, 1), {}, false};
constexpr Layout IIIIRRRRGGGGBBBB{gi(8), gi(4), gi(0), {12, 4}, true};
constexpr Layout RRRRGGGGBBBBIIII{gi(12), gi(8), gi(4), {0, 4}, true};
constexpr Layout xxxxxxxxRRRRRRRRGGGGGGGGBBBBBBBB{g8(16), g8(8), g8(0), {}, true};
}  // namespace layouts

// The mask is built by a 32-bit shift, so a field must be narrower than 32 bits.
constexpr uint32_t field(uint32_t w, Field f) { return (w >> f.shift) & ((1u << f.bits) - 1); }

// 0 -> 0, 1 -> 3, then one more per step: 15 -> 17.
constexpr uint32_t intensity(uint32_t i) { return i == 0 ? 0 : i + 2; }

// Joins the high and low parts into one number before scaling. A full gun reaches 255 in each case
// but RES2, where 71 + 151 stops at 222. BITS5 turns 16 into 128 | 4 = 132 and 31 into 248 | 7 =
// 255.
constexpr uint8_t gun(const Gun& g, const Layout& l, uint32_t w) {
  const uint32_t hi = field(w, g.hi);
  const uint32_t v = hi << g.lo.bits | field(w, g.lo);
  switch (g.expand) {
    case Expand::X17: return uint8_t(v * 17);
    // The test is on the gun's own bits, not on v, so shared intensity bits alone leave the gun
    // black.
    case Expand::X17_NONZERO: return hi == 0 ? 0 : uint8_t(v * 17);
    case Expand::BITS5: return uint8_t(v << 3 | v >> 2);
    case Expand::RES3: return uint8_t(33 * (v & 1) + 71 * (v >> 1 & 1) + 151 * (v >> 2 & 1));
    case Expand::RES2: return uint8_t(71 * (v & 1) + 151 * (v >> 1 & 1));
    case Expand::X85: return uint8_t(v * 85);
    case Expand::RAW8: return uint8_t(v);
    case Expand::INTENSITY: return uint8_t(v * intensity(field(w, l.intensity)));
  }
  return 0;
}

template <Storage S, Layout L>
void write(uint32_t offset, uint32_t data, uint32_t mask) {
  uint32_t colour = offset;
  uint32_t w = 0;
  if constexpr (S == Storage::WORD || S == Storage::WORDS) {
    uint16_t& word = palette_ram_words[offset];
    // Set bits of the mask keep the old contents and clear bits take the new data. With 0x1234
    // stored, data 0xAB00 and mask 0x00FF give 0xAB34.
    word = uint16_t((word & mask) | (data & ~mask));
    if constexpr (S == Storage::WORD) {
      w = word;
    } else {
      // The even word is the upper half. A write to offset 5 joins words 4 and 5 and updates
      // colour 2; until both halves are written the colour mixes old and new data.
      w = uint32_t(palette_ram_words[offset & ~1u]) << 16 | palette_ram_words[offset | 1];
      colour = offset >> 1;
    }
  } else if constexpr (S == Storage::SPLIT_LO || S == Storage::SPLIT_HI) {
    (S == Storage::SPLIT_LO ? palette_ram_bytes : palette_ram_bytes_2)[offset] = uint8_t(data);
    // Both areas are read whichever half was written, so both pointers must be set even if only
    // one handler is mapped.
    w = palette_ram_bytes[offset] | uint32_t(palette_ram_bytes_2[offset]) << 8;
  } else {
    palette_ram_bytes[offset] = uint8_t(data);
    if constexpr (S == Storage::BYTE) {
      w = palette_ram_bytes[offset];
    } else {
      const uint32_t even = palette_ram_bytes[offset & ~1u], odd = palette_ram_bytes[offset | 1];
      // Bytes 0x34 and 0x12 at offsets 6 and 7 give 0x1234 for PAIR_LE and 0x3412 for PAIR_BE, in
      // both cases for colour 3.
      w = S == Storage::PAIR_LE ? even | odd << 8 : even << 8 | odd;
      colour = offset >> 1;
    }
  }
  palette_set_color(int(colour), gun(L.r, L, w), gun(L.g, L, w), gun(L.b, L, w));
  if constexpr (L.wide) {
    if (!(Machine->drv->video_attributes & VIDEO_NEEDS_6BITS_PER_GUN))
      ui_post_message("driver should use VIDEO_NEEDS_6BITS_PER_GUN flag");
  }
}

}  // namespace

// The byte handlers have no mask parameter, so they pass 0, which their branches of write never
// look at.
#define PALETTE_RAM_PASS8 (offset, data, 0)
#define PALETTE_RAM_PASS16 (offset, data, mem_mask)
#define PALETTE_RAM_PASS_BYTE PALETTE_RAM_PASS8
#define PALETTE_RAM_PASS_PAIR_LE PALETTE_RAM_PASS8
#define PALETTE_RAM_PASS_PAIR_BE PALETTE_RAM_PASS8
#define PALETTE_RAM_PASS_SPLIT_LO PALETTE_RAM_PASS8
#define PALETTE_RAM_PASS_SPLIT_HI PALETTE_RAM_PASS8
#define PALETTE_RAM_PASS_WORD PALETTE_RAM_PASS16
#define PALETTE_RAM_PASS_WORDS PALETTE_RAM_PASS16

// Pasting the storage name picks both the parameter list and the matching argument list. A new
// Storage value therefore needs a PALETTE_RAM_ARGS_ macro in the header and a PALETTE_RAM_PASS_
// macro here.
#define PALETTE_RAM_DEFINE(name, storage, layout)                    \
  void palette_ram_write_##name PALETTE_RAM_ARGS_##storage {         \
    write<Storage::storage, layouts::layout> PALETTE_RAM_PASS_##storage; \
  }
PALETTE_RAM_WRITERS(PALETTE_RAM_DEFINE)
