/*
 * Ties the YM2610 core to the emulator's streams, timers and interrupt handlers. A start goes in a
 * fixed order: the SSG, one two-channel stream per chip, the timers' state items, then the core
 * itself, which is given the sample regions and two callbacks. The core asks for a timer through
 * ym2610_timer_set, and its expiry returns through ym2610_timer_expired to ym2610_timer_over. A
 * handle in ym2610_timer is set just while that timer is pending, and both functions rely on this.
 */
#include "sound/ym2610intf.h"

#include <cstdio>

#include "machine.h"
#include "osdepend.h"
#include "region.h"
#include "sound/sndintrf.h"
#include "sound/streams.h"
#include "state.h"
#include "timer.h"

YM2610Config ym2610_config{};
int ym2610_stream[YM2610_MAX_CHIPS] = {-1, -1};
TimerRecord* ym2610_timer[YM2610_MAX_CHIPS][2] = {};

namespace {

// The chips' timers at their saved times; runs after the chip's own
// post-load, which starts a timer that should run.
double timer_saved[YM2610_MAX_CHIPS][2][TIMER_SAVED_VALUES];
void save_timers() {
  for (int n = 0; n < YM2610_MAX_CHIPS; n++)
    for (int c = 0; c < 2; c++) timer_save_times(ym2610_timer[n][c], timer_saved[n][c]);
}
void load_timers() {
  for (int n = 0; n < YM2610_MAX_CHIPS; n++)
    for (int c = 0; c < 2; c++) timer_load_times(ym2610_timer[n][c], timer_saved[n][c]);
}
int timer_chips = 0;  // chips whose timers a state keeps
const char* check_timers() {
  // Goes up to timer_chips, not the maximum, because the values of further chips are not state
  // items and a load does not fill them.
  for (int n = 0; n < timer_chips; n++)
    for (int c = 0; c < 2; c++)
      if (!timer_saved_valid(timer_saved[n][c])) return "YM2610 timers";
  return nullptr;
}
void register_timers(int num) {
  // A second registration of load_timers under the same tag would end the program in
  // register_func, so a repeated start leaves here.
  if (state_save_postload_registered(load_timers)) return;
  timer_chips = num;
  state_save_check_add(check_timers);
  for (int n = 0; n < num; n++) state_save_add_double("YM2610", n, "timers", &timer_saved[n][0][0], 2 * TIMER_SAVED_VALUES);
  state_save_presave_add(save_timers);
  state_save_postload_add(load_timers);
}

int start(const SoundEntry* entry, bool b_type) {
  const auto* cfg = static_cast<const YM2610Config*>(entry->config);
  if (cfg == nullptr) return 1;
  const int rate = Machine->sample_rate;
  if (cfg->ssg.num < 1 || cfg->ssg.num > YM2610_MAX_CHIPS) {
    errorlog_printf("%s: %d chips asked for, 1 or 2 exist\n", sndintrf_type_name(entry), cfg->ssg.num);
    return 1;
  }
  if (cfg->ssg.clock <= 0) {
    errorlog_printf("%s: clock %d\n", sndintrf_type_name(entry), cfg->ssg.clock);
    return 1;
  }
  if (ym2610_chip != nullptr) return 1;  // a start without a stop
  ym2610_config = *cfg;
  const int num = cfg->ssg.num;
  if ((b_type ? ay8910_start_ym(entry) : ay8910_start(entry)) != 0) return 1;
  // ym2610_timer_set arms a timer only where the handle is null, so a handle left from an earlier
  // run would block it.
  for (auto& chip : ym2610_timer) chip[0] = chip[1] = nullptr;
  const uint8_t* adpcma_base[YM2610_MAX_CHIPS] = {};
  uint32_t adpcma_size[YM2610_MAX_CHIPS] = {};
  const uint8_t* deltat_base[YM2610_MAX_CHIPS] = {};
  uint32_t deltat_size[YM2610_MAX_CHIPS] = {};
  for (int n = 0; n < num; n++) {
    char name[2][40];
    const char* names[2] = {name[0], name[1]};
    for (int ch = 0; ch < 2; ch++)
      std::snprintf(name[ch], sizeof name[ch], "%s #%d Ch%d", sndintrf_type_name(entry), n, ch + 1);
    // Unsigned, so that the shift brings no sign bits into the right level: 0x00640032 gives 0x32
    // left and 0x64 right.
    const auto packed = static_cast<uint32_t>(cfg->fm_level[n]);
    const MixingLevel levels[2] = {packed & 0xffff, packed >> 16};
    ym2610_stream[n] = sndstream_create_multi(2, names, levels, rate, n, b_type ? ym2610b_update_one : ym2610_update_one);
    if (ym2610_stream[n] < 0) {
      ay8910_stop_ym();
      return 1;
    }
    adpcma_base[n] = mem_region_base(cfg->adpcma_region[n]);
    adpcma_size[n] = adpcma_base[n] != nullptr ? mem_region_size(cfg->adpcma_region[n]) : 0;
    deltat_base[n] = mem_region_base(cfg->deltat_region[n]);
    deltat_size[n] = deltat_base[n] != nullptr ? mem_region_size(cfg->deltat_region[n]) : 0;
  }
  // Must precede ym2610_init: post-load functions run newest first, so one registered later by the
  // core runs before load_timers.
  register_timers(num);
  if (ym2610_init(num, cfg->ssg.clock, rate, adpcma_base, adpcma_size, deltat_base, deltat_size, ym2610_timer_set,
                  ym2610_irq_callback) != 0) {
    ay8910_stop_ym();
    return 1;
  }
  return 0;
}

}  // namespace

int ym2610_start(const SoundEntry* entry) { return start(entry, false); }
int ym2610b_start(const SoundEntry* entry) { return start(entry, true); }

void ym2610_stop() {
  if (ym2610_chip == nullptr) return;
  ym2610_shutdown();
  ay8910_stop_ym();
  for (int& s : ym2610_stream) s = -1;
}

void ym2610_reset() {
  for (int n = 0; n < ym2610_chip_count; n++) ym2610_reset_chip(n);
}

void ym2610_stream_catch_up(int n) {
  if (n < 0 || n >= YM2610_MAX_CHIPS || ym2610_stream[n] < 0) return;
  sndstream_catch_up(ym2610_stream[n], 100);
}

void ym2610_irq_callback(int n, int state) {
  if (n < 0 || n >= YM2610_MAX_CHIPS) return;
  if (ym2610_config.ssg.irq_handler[n] != nullptr) ym2610_config.ssg.irq_handler[n](state);
}

// Count 0 cancels a pending timer. Any other count arms one only if none is pending; a running
// timer keeps its old expiry. The parameter packs the timer above bit 7, so timer B of chip 1
// becomes 0x81.
void ym2610_timer_set(int n, int c, int count, double step_time) {
  if (n < 0 || n >= YM2610_MAX_CHIPS || c < 0 || c > 1) return;
  TimerRecord*& t = ym2610_timer[n][c];
  if (count == 0) {
    if (t != nullptr) {
      timer_free(t);
      t = nullptr;
    }
    return;
  }
  if (t == nullptr) t = timer_add_oneshot(count * step_time, (c << 7) | n, ym2610_timer_expired);
}

void ym2610_timer_expired(int param) {
  const int n = param & 0x7f;
  const int c = param >> 7;
  if (n >= YM2610_MAX_CHIPS || c > 1) return;
  // The one-shot is over, so its handle goes first; otherwise a restart from within
  // ym2610_timer_over would find it set and be ignored.
  ym2610_timer[n][c] = nullptr;
  ym2610_timer_over(n, c);
}
