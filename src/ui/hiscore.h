// The high-score keeper: "hiscore.dat" names the memory ranges that hold a
// game's high-score table and the bytes that show the game has set it up;
// the keeper writes the saved table back once those bytes appear and saves
// it to the game's ".hi" file when the run (or a reset period) ends.
#pragma once

#include <cstdint>
#include <vector>

constexpr int HISCORE_LINE_MAX = 47;  // characters of a database line

// One range of the running game's table, in database order.
struct HiscoreRange {
  int cpu;
  uint32_t address;
  uint32_t length;  // bytes
  uint32_t first;   // expected byte at address
  uint32_t last;    // expected byte at address + length - 1
  bool operator==(const HiscoreRange&) const = default;
};

// Reads the game's block from "hiscore.dat" (at every machine reset).
void hiscore_open(const char* game_name);
// Clears the loaded flag and puts the complement of the expected bytes into
// memory, so that the game's own initialisation can be seen.
void hiscore_arm();
// Once per frame: restores the saved table when the game has written its own.
void hiscore_poll();
// Sets the loaded flag and copies the saved file into memory.
void hiscore_load_file();
// At the end of a reset period: saves the table when it was loaded, then
// forgets the ranges.
void hiscore_close();

// The ranges in force (for tests).
const std::vector<HiscoreRange>& hiscore_ranges();
