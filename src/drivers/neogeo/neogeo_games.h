// The Neo-Geo game records: the BIOS set (neogeo_bios_record in driver.h),
// the listed cartridges (neogeo_game_records) and two kept out of the list,
// with the init of the Home Edition dumps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver.h"

// Interleaves the two halves of a buffer of n bytes (n = 2^k or 3 x 2^k):
// byte i of the first half goes to 2i, byte i of the second to 2i + 1.  Any
// other length ends the program with exit code 1.
void neo_shuffle_halves(uint8_t* bytes, size_t n);

// neo_driver_init, then the sprite region's four quarters interleaved byte
// by byte (two passes of neo_shuffle_halves).
void neo_driver_init_he();

// Records no game list holds, null-terminated.  Only tests reach them.
extern const GameRecord* const neogeo_unlisted_records[];
