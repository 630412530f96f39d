// The sound interface: the table of sound types (how to count, clock, start,
// stop, update and reset each type's chips), the start and stop of the whole
// sound system with the machine, the per-frame sound update, and the frame
// timer from which streams and sample channels learn how far the frame went.
#pragma once

#include "driver.h"

constexpr SoundType SOUND_AY8910 = 1;
constexpr SoundType SOUND_YM2151 = 2;
constexpr SoundType SOUND_YM2610 = 3;
constexpr SoundType SOUND_YM2610B = 4;
constexpr SoundType SOUND_ADPCM = 5;
constexpr SoundType SOUND_OKI6295 = 6;
constexpr SoundType SOUND_QSOUND = 7;
constexpr int SOUND_TYPE_COUNT = 8;

// One row of the table; any slot but the first two and start may be null.
struct SoundInterface {
  SoundType sound_type;  // the row's index
  const char* name;
  int (*chip_count)(const SoundEntry* entry);
  int (*chip_clock)(const SoundEntry* entry);
  int (*start)(const SoundEntry* entry);  // 0 success
  void (*stop)();
  void (*update)();  // per frame, before the streams and the mixer
  void (*reset)();
};

extern const SoundInterface sndintrf[SOUND_TYPE_COUNT];

// 0 success, 1 failure (then nothing of the sound system stays started).
int sndintrf_start();
void sndintrf_stop();
void sndintrf_update();
void sndintrf_reset();

const char* sndintrf_type_name(const SoundEntry* entry);  // "" for an unknown type
int sndintrf_chip_count(const SoundEntry* entry);
int sndintrf_chip_clock(const SoundEntry* entry);

// How many of `count` per-frame samples belong to the part of the current
// frame emulated so far; never past count.
int sndintrf_buffer_pos(int count);

// Test hook: runs the sound system on another table of 8 rows (null: the
// built-in one).  Returns the table in use before.
const SoundInterface* sndintrf_use_table(const SoundInterface* table);
