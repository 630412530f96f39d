// Electronic volume controller: four channels per chip, each attenuated in
// 0.5 dB steps or switched off by its control bits; the driver hears of
// every channel whose level changes and sets its mixer channels to match.
#pragma once

constexpr int VOLCHIP_MAX_CHIPS = 4;
constexpr int VOLCHIP_CHANNELS = 4;
constexpr int VOLCHIP_LEVELS = 66;  // 0 (0 dB) to 64 (-32 dB), 65 off

struct VolchipInterface {
  void (*level_changed)(int channel, int percent);  // may be null
};

// Stores the interface, then holds the chip in reset and releases it.
void volchip_config(int chip, const VolchipInterface* intf);
// state 0 holds the chip in reset: attenuations 63, channels enabled.
void volchip_reset_line(int chip, int state);
// control_select non-zero: data bits 0-1 select a channel and bits 0-4 are
// its control byte; else bits 0-5 are the selected channel's attenuation.
void volchip_write(int chip, int data, int control_select);
float volchip_level_db(int chip, int channel);
int volchip_level_percent(int chip, int channel);
