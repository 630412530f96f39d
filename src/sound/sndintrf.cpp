/*
 * Starts, updates, resets and stops the machine's sound chips through a table indexed by sound
 * type, around the mixer and stream layers they share. A start brings up the frame timer, the
 * mixer and the streams before any chip, since chips create streams as they start; a failure
 * undoes what was already up. Each frame runs chip updates, stream rendering and mixing in that
 * order, then restarts the timer. That timer's elapsed time is what sndintrf_buffer_pos converts
 * into a sample position.
 */
#include "sound/sndintrf.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common.h"
#include "machine.h"
#include "osdepend.h"
#include "sound/adpcm.h"
#include "sound/ay8910.h"
#include "sound/mixer.h"
#include "sound/qsound.h"
#include "sound/streams.h"
#include "sound/ym2151intf.h"
#include "sound/ym2610intf.h"
#include "state.h"
#include "timer.h"

namespace {

// Reads the n-th 32-bit word of a config whose type is unknown here, so a row using it depends on
// the field order of its config struct. QSoundConfig, for one, has its clock first and is read
// with word 0.
int config_word(const SoundEntry* entry, int n) {
  if (entry->config == nullptr) return 0;
  int32_t word;
  std::memcpy(&word, static_cast<const uint8_t*>(entry->config) + 4 * n, sizeof word);
  return word;
}
int config_word0(const SoundEntry* entry) { return config_word(entry, 0); }
int config_word1(const SoundEntry* entry) { return config_word(entry, 1); }
void nothing() {}

struct SoundState {
  const SoundInterface* table = sndintrf;
  TimerRecord* frame_timer = nullptr;
  double frame_period = 0;
  double fps = 0;
  bool started = false;
};
SoundState sound;

// The sound frame's clock, by which the streams catch up within a frame.
double frame_timer_saved[TIMER_SAVED_VALUES];
// The three hooks look up the current timer or the static array when they run, so they stay valid
// when a restart creates a new timer.
void save_frame_timer() { timer_save_times(sound.frame_timer, frame_timer_saved); }
void load_frame_timer() { timer_load_times(sound.frame_timer, frame_timer_saved); }
const char* check_frame_timer() { return timer_saved_valid(frame_timer_saved) ? nullptr : "sound frame timer"; }

// Null for a null entry or a type outside the table. Indexing by type relies on table_in_order
// having passed.
const SoundInterface* row_of(const SoundEntry* entry) {
  if (entry == nullptr || entry->type < 0 || entry->type >= SOUND_TYPE_COUNT) return nullptr;
  return &sound.table[entry->type];
}

// The machine's sound entries up to the first SOUND_NONE.
int entry_count() {
  const MachineDesc* drv = Machine->drv;
  if (drv == nullptr) return 0;
  int n = 0;
  while (n < MAX_SOUND && drv->sound_entries[n].type != SOUND_NONE) n++;
  return n;
}

const SoundEntry* entry(int i) { return &Machine->drv->sound_entries[i]; }

// Rows are picked by index, so one row out of place would start the wrong chip. The names logged
// are those of the rows before the first mismatch.
bool table_in_order() {
  for (int i = 0; i < SOUND_TYPE_COUNT; i++) {
    if (sound.table[i].sound_type == i) continue;
    errorlog_printf("Sound #%d wrong ID %d: check enum SOUND_... in src/sndintrf!\n", i, sound.table[i].sound_type);
    for (int j = 0; j < i; j++) errorlog_printf("ID %2d: %s\n", j, sound.table[j].name);
    return false;
  }
  return true;
}

// Calls one slot (stop, update or reset) of the first `count` entries' rows.
void call_each(void (*SoundInterface::*slot)(), int count) {
  for (int i = 0; i < count; i++) {
    const SoundInterface* row = row_of(entry(i));
    if (row != nullptr && row->*slot != nullptr) (row->*slot)();
  }
}

// Shared by the normal stop and the failed start, after the chips have been stopped. Clearing the
// timer pointer makes sndintrf_buffer_pos answer 0 from then on.
void stop_system() {
  sndstream_stop_all();
  sndmix_stop();
  if (sound.frame_timer != nullptr) timer_free(sound.frame_timer);
  sound.frame_timer = nullptr;
  sample_set_free(Machine->samples);
  Machine->samples = nullptr;
}

}  // namespace

const SoundInterface sndintrf[SOUND_TYPE_COUNT] = {
    {SOUND_NONE, "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {SOUND_AY8910, "AY-8910", config_word0, config_word1, ay8910_start, ay8910_stop, nullptr, ay8910_reset},
    {SOUND_YM2151, "YM2151", config_word0, config_word1, ym2151_start, ym2151_stop, nullptr, ym2151_reset},
    {SOUND_YM2610, "YM2610", config_word0, config_word1, ym2610_start, ym2610_stop, nullptr, ym2610_reset},
    {SOUND_YM2610B, "YM2610B", config_word0, config_word1, ym2610b_start, ym2610_stop, nullptr, ym2610_reset},
    {SOUND_ADPCM, "ADPCM", config_word0, nullptr, adpcm_start, nothing, nothing, nullptr},
    {SOUND_OKI6295, "OKI6295", config_word0, config_word1, okim6295_start, nothing, nothing, nullptr},
    {SOUND_QSOUND, "QSound", nullptr, config_word0, qsound_start, qsound_stop, nullptr, nullptr},
};

const SoundInterface* sndintrf_use_table(const SoundInterface* table) {
  const SoundInterface* previous = sound.table;
  sound.table = table != nullptr ? table : sndintrf;
  return previous;
}

int sndintrf_start() {
  // Checked before anything is created, so this failure has nothing to undo.
  if (!table_in_order()) return 1;
  Machine->samples = nullptr;
  sound.fps = static_cast<double>(Machine->drv->fps);
  sound.frame_period = 1.0 / sound.fps;
  // This timer is never meant to fire; only its elapsed time is used.
  sound.frame_timer = timer_add_oneshot(TIME_NEVER, 0, nullptr);
  if (!state_save_postload_registered(load_frame_timer)) {
    state_save_add_double("sound", 0, "frame_timer", frame_timer_saved, TIMER_SAVED_VALUES);
    state_save_presave_add(save_frame_timer);
    state_save_postload_add(load_frame_timer);
    state_save_check_add(check_frame_timer);
  }

  if (sndmix_start() != 0) {
    if (sound.frame_timer != nullptr) timer_free(sound.frame_timer);
    sound.frame_timer = nullptr;
    return 1;
  }
  // Must precede the chips: it resets the stream records, and a later call would lose the buffers
  // they had been given.
  if (sndstream_start_all() != 0) {
    stop_system();
    return 1;
  }
  const int entries = entry_count();
  for (int i = 0; i < entries; i++) {
    const SoundInterface* row = row_of(entry(i));
    // Starts out as failed so that an unknown type takes the same way out as a chip that refuses
    // to start. A row without a start function counts as a success.
    int failed = 1;
    if (row == nullptr)
      errorlog_printf("Sound #%d: unknown sound type %d\n", i, entry(i)->type);
    else
      failed = row->start != nullptr ? row->start(entry(i)) : 0;
    if (failed != 0) {
      // Only the entries before i are stopped, so a start function that fails has to release what
      // it took itself.
      call_each(&SoundInterface::stop, i);
      stop_system();
      return 1;
    }
  }
  sound.started = true;
  return 0;
}

void sndintrf_stop() {
  // The flag is set only after a complete start, which makes a second stop, or one after a failed
  // start, do nothing.
  if (!sound.started) return;
  sound.started = false;
  call_each(&SoundInterface::stop, entry_count());
  stop_system();
}

void sndintrf_update() {
  if (!sound.started) return;
  call_each(&SoundInterface::update, entry_count());
  // The streams hand over their buffers before the mixer finishes the frame; in the other order
  // this frame's stream samples would come too late for it.
  sndstream_frame_update();
  sndmix_frame_update();
  if (sound.frame_timer != nullptr) timer_restart(sound.frame_timer, TIME_NEVER);
}

void sndintrf_reset() {
  if (sound.started) call_each(&SoundInterface::reset, entry_count());
}

const char* sndintrf_type_name(const SoundEntry* e) {
  const SoundInterface* row = row_of(e);
  return row != nullptr ? row->name : "";
}

int sndintrf_chip_count(const SoundEntry* e) {
  const SoundInterface* row = row_of(e);
  return row != nullptr && row->chip_count != nullptr ? row->chip_count(e) : 0;
}

int sndintrf_chip_clock(const SoundEntry* e) {
  const SoundInterface* row = row_of(e);
  return row != nullptr && row->chip_clock != nullptr ? row->chip_clock(e) : 0;
}

int sndintrf_buffer_pos(int count) {
  if (sound.frame_timer == nullptr) return 0;
  // At 60 frames a second, 5 ms into the frame is 0.3 of it, so a count of 800 gives about 240.
  // After 20 ms the product is 960 and is held at 800.
  const double x = timer_elapsed(sound.frame_timer) * count * sound.fps;
  // Limited while still a double, since converting a value outside the int range is undefined. A
  // negative count is limited from below instead.
  const double limited = count >= 0 ? std::min(x, double(count)) : std::max(x, double(count));
  return static_cast<int>(limited);
}
