// ROM tables and the ROM loader.  A game's RomModule table divides its memory
// into regions (ROM_REGION) and says which files are loaded where, in which
// byte interleave and bit lane, and which spans are filled or copied.
// readroms builds the regions of the running game from its files, checks
// their lengths and CRC-32 values and reports what is wrong.
#pragma once

#include <cstddef>
#include <cstdint>

#include "region.h"

struct GameRecord;

// Entry kinds.  A file entry (ROM_LOAD and its forms) is ROMENTRY_FILE.
constexpr uint32_t ROMENTRY_REGION = 1;
constexpr uint32_t ROMENTRY_END = 2;
constexpr uint32_t ROMENTRY_RELOAD = 3;
constexpr uint32_t ROMENTRY_CONTINUE = 4;
constexpr uint32_t ROMENTRY_FILL = 5;
constexpr uint32_t ROMENTRY_COPY = 6;
constexpr uint32_t ROMENTRY_FILE = 7;

// One table entry.  The words after `name` mean, per kind:
//   ROM_REGION:  offset = RegionFlags, length = region length (plain),
//                crc = region number
//   file entry:  offset in the region, packed length and load flags, CRC-32
//                of the whole file (0: no good dump known)
//   ROM_CONTINUE, ROM_RELOAD: offset, packed length and load flags, 0
//   FILL:        offset, packed length, fill value in the low byte
//   COPY:        target offset, packed length with the source region in
//                bits 24-31, offset in the source region
struct RomModule {
  uint32_t kind;
  const char* name;  // file name of a file entry, else null
  uint32_t offset;
  uint32_t length;
  uint32_t crc;
};

// Packed length: bits 0-7 mantissa m, bits 8-10 exponent e; the length is
// m << (4 * e); 0x7ff stands for 0.
constexpr uint32_t ROM_LENGTH_MASK = 0x7ff;
constexpr uint64_t rom_unpack_length(uint32_t word) {
  const uint32_t packed = word & ROM_LENGTH_MASK;
  if (packed == ROM_LENGTH_MASK) return 0;
  return static_cast<uint64_t>(packed & 0xff) << (4 * (packed >> 8));
}
// The packed form of a length, with the smallest mantissa; lengths that have
// none pack as 0.
constexpr uint32_t rom_pack_length(uint64_t length) {
  if (length == 0) return 0;
  for (uint32_t e = 8; e-- > 0;) {
    const uint64_t m = length >> (4 * e);
    if (m < 0x100 && (m << (4 * e)) == length) return (e << 8) | static_cast<uint32_t>(m);
  }
  return ROM_LENGTH_MASK;
}

// RomLoadFlags, above the packed length.
constexpr uint32_t ROM_OPTIONAL = 1u << 11;
constexpr uint32_t ROM_GROUPMASK = 0xfu << 12;
constexpr uint32_t ROM_SKIPMASK = 0xfu << 16;
constexpr uint32_t ROM_REVERSE = 1u << 20;
constexpr uint32_t ROM_BITWIDTHMASK = 0x7u << 21;
constexpr uint32_t ROM_BITSHIFTMASK = 0x7u << 24;
constexpr uint32_t ROM_INHERITFLAGS = 1u << 27;
constexpr uint32_t ROM_INHERITEDMASK = ROM_GROUPMASK | ROM_SKIPMASK | ROM_REVERSE | ROM_BITWIDTHMASK |
                                       ROM_BITSHIFTMASK;
constexpr uint32_t ROM_GROUPSIZE(uint32_t n) { return ((n - 1) & 0xf) << 12; }
constexpr uint32_t ROM_GROUPWORD = ROM_GROUPSIZE(2);
constexpr uint32_t ROM_SKIP(uint32_t n) { return (n & 0xf) << 16; }
constexpr uint32_t ROM_BITWIDTH(uint32_t n) { return (n & 0x7) << 21; }
constexpr uint32_t ROM_NIBBLE = ROM_BITWIDTH(4);
constexpr uint32_t ROM_BITSHIFT(uint32_t n) { return (n & 0x7) << 24; }

// Table entries.
constexpr RomModule ROM_REGION(uint32_t length, uint32_t region, uint32_t flags = 0) {
  return {ROMENTRY_REGION, nullptr, flags, length, region};
}
constexpr RomModule ROMX_LOAD(const char* name, uint32_t offset, uint64_t length, uint32_t crc,
                              uint32_t flags) {
  return {ROMENTRY_FILE, name, offset, rom_pack_length(length) | flags, crc};
}
constexpr RomModule ROM_LOAD(const char* name, uint32_t offset, uint64_t length, uint32_t crc) {
  return ROMX_LOAD(name, offset, length, crc, 0);
}
constexpr RomModule ROM_LOAD_OPTIONAL(const char* name, uint32_t offset, uint64_t length, uint32_t crc) {
  return ROMX_LOAD(name, offset, length, crc, ROM_OPTIONAL);
}
// Byte-wide files interleaved into the even or odd bytes of a 16-bit bus.
constexpr RomModule ROM_LOAD16_BYTE(const char* name, uint32_t offset, uint64_t length, uint32_t crc) {
  return ROMX_LOAD(name, offset, length, crc, ROM_SKIP(1));
}
// 16-bit files whose words hold their bytes in the other order.
constexpr RomModule ROM_LOAD16_WORD_SWAP(const char* name, uint32_t offset, uint64_t length,
                                         uint32_t crc) {
  return ROMX_LOAD(name, offset, length, crc, ROM_GROUPWORD | ROM_REVERSE);
}
// 16-bit files, one of four interleaved into 64-bit units.
constexpr RomModule ROM_LOAD64_WORD(const char* name, uint32_t offset, uint64_t length, uint32_t crc) {
  return ROMX_LOAD(name, offset, length, crc, ROM_GROUPWORD | ROM_SKIP(6));
}
// Further parts of the file of the entry before, with its load flags.
constexpr RomModule ROM_CONTINUE(uint32_t offset, uint64_t length) {
  return {ROMENTRY_CONTINUE, nullptr, offset, rom_pack_length(length) | ROM_INHERITFLAGS, 0};
}
constexpr RomModule ROMX_CONTINUE(uint32_t offset, uint64_t length, uint32_t flags) {
  return {ROMENTRY_CONTINUE, nullptr, offset, rom_pack_length(length) | flags, 0};
}
// The file of the entry before, read again from its start.
constexpr RomModule ROM_RELOAD(uint32_t offset, uint64_t length) {
  return {ROMENTRY_RELOAD, nullptr, offset, rom_pack_length(length) | ROM_INHERITFLAGS, 0};
}
constexpr RomModule FILL(uint32_t offset, uint64_t length, uint8_t value) {
  return {ROMENTRY_FILL, nullptr, offset, rom_pack_length(length), value};
}
constexpr RomModule COPY(uint32_t source_region, uint32_t source_offset, uint32_t offset, uint64_t length) {
  return {ROMENTRY_COPY, nullptr, offset, rom_pack_length(length) | ((source_region & 0xff) << 24),
          source_offset};
}
constexpr RomModule ROM_LIST_END() { return {ROMENTRY_END, nullptr, 0, 0, 0}; }

// Entry accessors.
constexpr bool rom_is_file(const RomModule* e) { return e->kind >= ROMENTRY_FILE; }
constexpr bool rom_is_region(const RomModule* e) { return e->kind == ROMENTRY_REGION; }
constexpr bool rom_is_end(const RomModule* e) { return e->kind == ROMENTRY_END; }
constexpr uint32_t rom_region_flags(const RomModule* e) { return e->offset; }
constexpr uint32_t rom_region_length(const RomModule* e) { return e->length; }
constexpr uint32_t rom_region_number(const RomModule* e) { return e->crc; }
constexpr uint64_t rom_entry_length(const RomModule* e) { return rom_unpack_length(e->length); }
constexpr bool rom_is_optional(const RomModule* e) { return (e->length & ROM_OPTIONAL) != 0; }

// Walkers over a table; none allocates.
const RomModule* romlist_region_start(const GameRecord* game);
const RomModule* romlist_region_advance(const RomModule* region);
const RomModule* romlist_file_start(const RomModule* region);
const RomModule* romlist_file_advance(const RomModule* file);
const RomModule* romlist_chunk_start(const RomModule* file);
const RomModule* romlist_chunk_advance(const RomModule* chunk);
// A file's length: the sum of its chunks.
uint64_t romlist_file_length(const RomModule* file);

// Loads the ROM table of the running game (Machine->gamedrv): 0 on success,
// non-zero when the game cannot run.
int readroms();
int rom_load_table(const RomModule* table);

// The report's key wait asks this function whether a keyboard is installed
// and still delivers input; while it is null or answers 0 the report logs
// and goes on instead of waiting.  The input layer installs it.
extern int (*rom_key_wait_ready)();
// When no key came that way: the host's wait for one key on the terminal,
// 0 for a key, 1 for Ctrl+C (the load stops), -1 when there is no terminal
// (the report goes on at once).  Null: no such wait.  The program installs it.
extern int (*rom_terminal_key_wait)();

// The bytes given to missing files (and disposable regions): a pseudo-random
// sequence, the same after every rom_random_seed with the same seed.
void rom_random_seed(uint32_t seed);
void rom_random_fill(uint8_t* buffer, size_t length);
