// Ready-made palette RAM handlers: a write stores the byte or word into the
// palette RAM and converts the colour it belongs to into 8-bit guns; a read
// gives the stored value back.  A driver's memory map points the areas at its
// RAM through the map's out-pointers.
#pragma once

#include <cstdint>

extern uint8_t* palette_ram_bytes;
extern uint8_t* palette_ram_bytes_2;  // second area of the split layouts
extern uint16_t* palette_ram_words;
extern uint16_t* palette_ram_words_2;
extern uint32_t* palette_ram_dwords;

uint8_t palette_ram_read_byte(uint32_t offset);
uint8_t palette_ram_read_byte_2(uint32_t offset);
uint16_t palette_ram_read_word(uint32_t offset, uint16_t mem_mask);
uint16_t palette_ram_read_word_2(uint32_t offset, uint16_t mem_mask);
uint32_t palette_ram_read_dword(uint32_t offset, uint32_t mem_mask);

// The write handlers palette_ram_write_<name>, as (name, storage, layout).
// Storage: BYTE (colour = offset), PAIR_LE and PAIR_BE (two bytes a colour),
// SPLIT_LO and SPLIT_HI (low byte in palette_ram_bytes, high byte in
// palette_ram_bytes_2; the handler stores into its half), WORD (masked word
// store) and WORDS (two words a colour).  Layouts run from the top bit down.
#define PALETTE_RAM_WRITERS(X)                         \
  X(b2g3r3, BYTE, BBGGGRRR)                            \
  X(r3g3b2, BYTE, RRRGGGBB)                            \
  X(b3g3r2, BYTE, BBBGGGRR)                            \
  X(i2b2g2r2, BYTE, IIBBGGRR)                          \
  X(b2g2r4, BYTE, BBGGRRRR)                            \
  X(x4b4g4r4_le, PAIR_LE, xxxxBBBBGGGGRRRR)            \
  X(x4b4g4r4_be, PAIR_BE, xxxxBBBBGGGGRRRR)            \
  X(x4b4g4r4_split_lo, SPLIT_LO, xxxxBBBBGGGGRRRR)     \
  X(x4b4g4r4_split_hi, SPLIT_HI, xxxxBBBBGGGGRRRR)     \
  X(x4b4g4r4_word, WORD, xxxxBBBBGGGGRRRR)             \
  X(x4b4r4g4_le, PAIR_LE, xxxxBBBBRRRRGGGG)            \
  X(x4b4r4g4_be, PAIR_BE, xxxxBBBBRRRRGGGG)            \
  X(x4b4r4g4_split_lo, SPLIT_LO, xxxxBBBBRRRRGGGG)     \
  X(x4b4r4g4_split_hi, SPLIT_HI, xxxxBBBBRRRRGGGG)     \
  X(x4r4b4g4_split_lo, SPLIT_LO, xxxxRRRRBBBBGGGG)     \
  X(x4r4b4g4_split_hi, SPLIT_HI, xxxxRRRRBBBBGGGG)     \
  X(x4r4g4b4_le, PAIR_LE, xxxxRRRRGGGGBBBB)            \
  X(x4r4g4b4_be, PAIR_BE, xxxxRRRRGGGGBBBB)            \
  X(x4r4g4b4_word, WORD, xxxxRRRRGGGGBBBB)             \
  X(b4x4r4g4_le, PAIR_LE, BBBBxxxxRRRRGGGG)            \
  X(r4g4b4x4_split_lo, SPLIT_LO, RRRRGGGGBBBBxxxx)     \
  X(r4g4b4x4_split_hi, SPLIT_HI, RRRRGGGGBBBBxxxx)     \
  X(r4g4b4x4_word, WORD, RRRRGGGGBBBBxxxx)             \
  X(r4x4b4g4_le, PAIR_LE, RRRRxxxxBBBBGGGG)            \
  X(b4g4r4x4_split_lo, SPLIT_LO, BBBBGGGGRRRRxxxx)     \
  X(b4g4r4x4_split_hi, SPLIT_HI, BBBBGGGGRRRRxxxx)     \
  X(b4g4r4x4_word, WORD, BBBBGGGGRRRRxxxx)             \
  X(x1b5g5r5_le, PAIR_LE, xBBBBBGGGGGRRRRR)            \
  X(x1b5g5r5_be, PAIR_BE, xBBBBBGGGGGRRRRR)            \
  X(x1b5g5r5_word, WORD, xBBBBBGGGGGRRRRR)             \
  X(x1r5g5b5_le, PAIR_LE, xRRRRRGGGGGBBBBB)            \
  X(x1r5g5b5_word, WORD, xRRRRRGGGGGBBBBB)             \
  X(x1g5r5b5_word, WORD, xGGGGGRRRRRBBBBB)             \
  X(r5g5b5x1_le, PAIR_LE, RRRRRGGGGGBBBBBx)            \
  X(r5g5b5x1_word, WORD, RRRRRGGGGGBBBBBx)             \
  X(r4g4b4rgbx_word, WORD, RRRRGGGGBBBBRGBx)           \
  X(i4r4g4b4_word, WORD, IIIIRRRRGGGGBBBB)             \
  X(r4g4b4i4_word, WORD, RRRRGGGGBBBBIIII)             \
  X(x8r8_g8b8_words, WORDS, xxxxxxxxRRRRRRRRGGGGGGGGBBBBBBBB)

#define PALETTE_RAM_ARGS8 (uint32_t offset, uint8_t data)
#define PALETTE_RAM_ARGS16 (uint32_t offset, uint16_t data, uint16_t mem_mask)
#define PALETTE_RAM_ARGS_BYTE PALETTE_RAM_ARGS8
#define PALETTE_RAM_ARGS_PAIR_LE PALETTE_RAM_ARGS8
#define PALETTE_RAM_ARGS_PAIR_BE PALETTE_RAM_ARGS8
#define PALETTE_RAM_ARGS_SPLIT_LO PALETTE_RAM_ARGS8
#define PALETTE_RAM_ARGS_SPLIT_HI PALETTE_RAM_ARGS8
#define PALETTE_RAM_ARGS_WORD PALETTE_RAM_ARGS16
#define PALETTE_RAM_ARGS_WORDS PALETTE_RAM_ARGS16

#define PALETTE_RAM_DECLARE(name, storage, layout) void palette_ram_write_##name PALETTE_RAM_ARGS_##storage;
PALETTE_RAM_WRITERS(PALETTE_RAM_DECLARE)
#undef PALETTE_RAM_DECLARE
