/*
 * Walks a game's ROM table with the loader's own iterators, without loading data. region_coverage
 * replays where the chunks would put their bytes and counts writes per byte, so 0 marks a gap and
 * 2 an overlap.
 */
#include "support/rom_regions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorn_test {

namespace {
// The field holds the group size less one: 0 means single bytes, 1 means pairs.
uint32_t group_size(uint32_t word) { return ((word & ROM_GROUPMASK) >> 12) + 1; }
uint32_t skip_bytes(uint32_t word) { return (word & ROM_SKIPMASK) >> 16; }
}  // namespace

std::vector<RegionView> regions_of(const GameRecord* game) {
  std::vector<RegionView> v;
  for (const RomModule* r = romlist_region_start(game); r != nullptr; r = romlist_region_advance(r))
    v.push_back({int(rom_region_number(r)), rom_region_length(r), r});
  return v;
}

std::vector<int> region_coverage(const RomModule* region, const char* game) {
  std::vector<int> hits(rom_region_length(region), 0);
  for (const RomModule* f = romlist_file_start(region); f != nullptr; f = romlist_file_advance(f)) {
    uint32_t flags = f->length;
    for (const RomModule* c = romlist_chunk_start(f); c != nullptr; c = romlist_chunk_advance(c)) {
      // A chunk that inherits keeps the flags of the last one that did not, starting from the
      // file's own.
      if (!(c->length & ROM_INHERITFLAGS)) flags = c->length;
      // With group 1 and skip 1, four bytes at offset 0 land on 0, 2, 4 and 6.
      const uint32_t group = group_size(flags), step = group + skip_bytes(flags);
      const uint64_t length = rom_entry_length(c);
      // One group of bytes at a time, each group a step after the last.
      uint64_t base = c->offset;
      for (uint64_t k = 0; k < length; k += group, base += step) {
        // The last group may be shorter than the rest.
        const uint64_t n = std::min<uint64_t>(group, length - k);
        if (base + n > hits.size()) {
          const uint64_t at = std::max<uint64_t>(base, hits.size());
          ADD_FAILURE() << game << ": " << f->name << " writes past its region at 0x" << std::hex << at;
          return hits;
        }
        for (uint64_t j = 0; j < n; j++) hits[base + j]++;
      }
    }
  }
  return hits;
}

}  // namespace vorn_test
