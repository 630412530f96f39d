// Neo-Geo stand-in ROMs for synthetic sets, as the bytes of the ROM files.
// The system and sound ROMs are assembled by the build from neogeo_bios.s
// and neogeo_sound_bios.asm; the board fix is made from known tiles.  Like
// the board's program files, the system ROM holds each 16-bit word low byte
// first (the 68000's order, byte-swapped) and loads with
// ROM_LOAD16_WORD_SWAP.
//
// System ROM (128 KB at 0xc00000): the cartridge's reset vector points at
// NEO_TEST_BIOS_RESET, which stores the territory word read at 0xc00400 and
// the calendar's 48 bits in work RAM, marks the run and jumps to
// NEO_TEST_CART_START.  The cartridge may call NEO_TEST_BIOS_READ_CALENDAR
// with a0 = where the 6 bytes go.  The memory-card manager at 0xc1500a marks
// work RAM and waits.
//
// Sound ROM (128 KB): the Z80 copies the marker of its upper 64 KB to RAM,
// runs YM2610 timer A on its interrupt, and answers a command with a RAM
// byte, bit 7 set (see the NEO_TEST_CMD_* values).
//
//   const auto& bios = vorn_test::neo_test_bios();
//   if (bios.empty()) GTEST_SKIP() << vorn_test::neo_test_rom_error();
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/neogeo_tiles.h"

namespace vorn_test {

constexpr uint32_t NEO_TEST_BIOS_RESET = 0xc00402;
constexpr uint32_t NEO_TEST_BIOS_READ_CALENDAR = 0xc00420;
constexpr uint32_t NEO_TEST_CART_START = 0x000400;

// Work RAM that the system ROM writes (68000 addresses).
constexpr uint32_t NEO_TEST_RAM_TERRITORY = 0x10fe00;  // word
constexpr uint32_t NEO_TEST_RAM_CALENDAR = 0x10fe02;   // 6 bytes
constexpr uint32_t NEO_TEST_RAM_RESET = 0x10fe08;      // "RSET" after the reset path
constexpr uint32_t NEO_TEST_RAM_CARD = 0x10fe0c;       // "CARD" after the card manager
constexpr uint32_t NEO_TEST_MARK_RESET = 0x52534554;
constexpr uint32_t NEO_TEST_MARK_CARD = 0x43415244;

// Sound ROM: the marker at this offset and the commands its NMI answers.
constexpr uint32_t NEO_TEST_SOUND_MARKER_OFFSET = 0x1c000;
constexpr uint8_t NEO_TEST_SOUND_MARKER = 0x25;
constexpr uint8_t NEO_TEST_CMD_MARKER = 0;   // answer: 0x80 | marker
constexpr uint8_t NEO_TEST_CMD_TIMER = 1;    // answer: 0x80 | timer A interrupts (7 bits)
constexpr uint8_t NEO_TEST_CMD_ANSWERS = 2;  // answer: 0x80 | commands answered (7 bits)

constexpr uint32_t NEO_TEST_ROM_SIZE = 0x20000;

// The system ROM with 0x4eba at 0x11b00 (the standard image) or without;
// empty when the build could not assemble it.
const std::vector<uint8_t>& neo_test_bios(bool standard = true);
const std::vector<uint8_t>& neo_test_sound_bios();
// A 68000 image (words high byte first) in the program files' order.
std::vector<uint8_t> neo_swap_words(std::vector<uint8_t> image);
// Why an image above is empty.
std::string neo_test_rom_error();

// The board fix ROM (128 KB, 4096 tiles): tile 0 is blank, tile n > 0 has pen
// ((x + y + n) % 15) + 1 at (x, y).
NeoFixTile neo_test_board_fix_tile(int n);
const std::vector<uint8_t>& neo_test_board_fix();

}  // namespace vorn_test
