// Views of a game's ROM table for the game-list tests: its regions in order
// and how often each byte of a region is written by the region's files.
#pragma once

#include <cstdint>
#include <vector>

#include "driver.h"
#include "romload.h"

namespace vorn_test {

struct RegionView {
  int number;
  uint32_t length;
  const RomModule* entry;
};

std::vector<RegionView> regions_of(const GameRecord* game);

// Walks every chunk of every file with its group and skip; a byte outside
// the region is a test failure naming the game and file.
std::vector<int> region_coverage(const RomModule* region, const char* game);

}  // namespace vorn_test
