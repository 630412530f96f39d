// Stand-in for the mixer's cfg block and the ticket dispenser until the sound
// system and the devices land: the block read is kept as the mixer would
// keep it for its next start; no channel is allocated, so every level written
// is 255.  No ticket dispenser is started, so the count only holds what the
// cfg file gave it.
#include <cstring>

#include "osdepend.h"
#include "placeholders/stages.h"

uint32_t ticket_dispenser_count;

namespace {
uint8_t cfg_levels[32];
}

void sndmix_read_levels(FakeFileHandle* file) {
  std::memset(cfg_levels, 255, sizeof cfg_levels);
  for (uint8_t& level : cfg_levels)
    if (osd_file_read(file, &level, 1) != 1) break;
}

void sndmix_write_levels(FakeFileHandle* file) {
  uint8_t levels[32];
  std::memset(levels, 255, sizeof levels);
  osd_file_write(file, levels, sizeof levels);
}
