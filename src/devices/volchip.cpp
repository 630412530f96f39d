// Electronic volume chip.
#include "devices/volchip.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

struct Tables {
  std::array<float, VOLCHIP_LEVELS> db;
  std::array<int, VOLCHIP_LEVELS> percent;
};

// -0.5 dB a step to -32 dB, then off; the percentages truncated.
const Tables& tables() {
  static const Tables t = [] {
    Tables m{};
    for (int i = 0; i < VOLCHIP_LEVELS - 1; ++i) {
      m.db[static_cast<size_t>(i)] = -0.5f * static_cast<float>(i);
      // Each step is a fortieth of a decade in amplitude: step 20 is -10 dB, 31.6 percent, stored
      // as 31.
      m.percent[static_cast<size_t>(i)] = static_cast<int>(100.0 * std::pow(10.0, -i / 40.0));
    }
    m.db[VOLCHIP_LEVELS - 1] = -256.0f;
    m.percent[VOLCHIP_LEVELS - 1] = 0;
    return m;
  }();
  return t;
}

// level holds indices into the tables, not percentages. It starts at 0, the same index that the
// reset values give, so a first volchip_config reports no change.
struct Chip {
  const VolchipInterface* intf = nullptr;
  int level[VOLCHIP_CHANNELS] = {};
  int selected = 0;
  int attenuation[VOLCHIP_CHANNELS] = {};
  int control[VOLCHIP_CHANNELS] = {};
  uint8_t running = 0;
};
Chip chips[VOLCHIP_MAX_CHIPS];

bool valid(int chip) { return chip >= 0 && chip < VOLCHIP_MAX_CHIPS; }
bool valid(int chip, int channel) { return valid(chip) && channel >= 0 && channel < VOLCHIP_CHANNELS; }

void compute_levels(Chip& c) {
  for (int i = 0; i < VOLCHIP_CHANNELS; ++i) {
    const int control = c.control[i];
    int index;
    // The tests are in order of priority: bit 2 clear switches the channel off whatever else is
    // set, then bit 4 forces -32 dB, then bit 3 forces 0 dB. Otherwise the attenuation counts
    // backwards: 63 gives index 0, and 43 gives index 20, -10 dB.
    if ((control & 0x04) == 0)
      index = VOLCHIP_LEVELS - 1;
    else if (control & 0x10)
      index = 64;
    else if (control & 0x08)
      index = 0;
    else
      index = 63 - c.attenuation[i];
    if (index == c.level[i]) continue;
    // Stored before the call, so the callback can already read the new level.
    c.level[i] = index;
    if (c.intf != nullptr && c.intf->level_changed != nullptr)
      c.intf->level_changed(i, tables().percent[static_cast<size_t>(index)]);
  }
}

}  // namespace

void volchip_config(int chip, const VolchipInterface* intf) {
  if (!valid(chip)) return;
  chips[chip].intf = intf;
  // The reset loads the defaults and the release sets running, without which volchip_write ignores
  // its data.
  volchip_reset_line(chip, 0);
  volchip_reset_line(chip, 1);
}

void volchip_reset_line(int chip, int state) {
  if (!valid(chip)) return;
  Chip& c = chips[chip];
  c.running = static_cast<uint8_t>(state);
  if (state == 0) {
    for (int i = 0; i < VOLCHIP_CHANNELS; ++i) {
      c.attenuation[i] = 63;
      c.control[i] = 4 | i;
    }
  }
  compute_levels(c);
}

void volchip_write(int chip, int data, int control_select) {
  if (!valid(chip) || chips[chip].running == 0) return;
  Chip& c = chips[chip];
  if (control_select) {
    // A control byte also picks the channel for later attenuation writes: 0x06 enables channel 2,
    // and a following 43 sets its attenuation.
    c.selected = data & 3;
    c.control[c.selected] = data & 0x1f;
  } else {
    c.attenuation[c.selected] = data & 0x3f;
  }
  compute_levels(c);
}

float volchip_level_db(int chip, int channel) {
  return valid(chip, channel) ? tables().db[static_cast<size_t>(chips[chip].level[channel])] : 0.0f;
}
int volchip_level_percent(int chip, int channel) {
  return valid(chip, channel) ? tables().percent[static_cast<size_t>(chips[chip].level[channel])] : 0;
}
