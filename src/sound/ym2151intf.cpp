/*
 * Connects up to two YM2151 cores to the sound system and the sound CPU's bus. Start opens one
 * two-channel stream per chip, starts the core at the same rate, hooks up the driver's callbacks
 * and only then marks the glue as started. Before that, and again after stop, the handlers ignore
 * writes and read 0. A register write takes two steps: the address write latches a number, then
 * the value write renders the stream up to now and passes the pair to the core.
 */
#include "sound/ym2151intf.h"

#include <cstdio>

#include "machine.h"
#include "osdepend.h"
#include "sound/sndintrf.h"
#include "sound/streams.h"
#include "sound/ym2151.h"

namespace {

struct Glue {
  bool started = false;
  int num = 0;
  int stream[YM2151_MAX_CHIPS] = {-1, -1};
  uint8_t latched[YM2151_MAX_CHIPS] = {0, 0};
};
Glue glue;

bool chip_ready(int chip) { return glue.started && chip < glue.num; }

void render(int chip, int16_t** buffers, int length) { ym2151_core_render(chip, buffers, length); }

}  // namespace

int ym2151_start(const SoundEntry* entry) {
  const auto* cfg = static_cast<const YM2151Config*>(entry->config);
  if (cfg == nullptr || cfg->num < 1 || cfg->num > YM2151_MAX_CHIPS) {
    errorlog_printf("YM2151: %d chips asked for, 1 or 2 exist\n", cfg != nullptr ? cfg->num : 0);
    return 1;
  }
  // The core would turn a rate of 0 into 44100, so a small nonzero rate goes to the streams and
  // the core alike.
  const int rate = Machine->sample_rate != 0 ? Machine->sample_rate : 1000;
  glue.num = cfg->num;
  for (int i = 0; i < cfg->num; i++) {
    char name[2][40];
    const char* names[2] = {name[0], name[1]};
    for (int ch = 0; ch < 2; ch++)
      std::snprintf(name[ch], sizeof name[ch], "%s #%d Ch%d", sndintrf_type_name(entry), i, ch + 1);
    // Unsigned, so that a negative level does not drag its sign into the high half when shifted.
    const uint32_t packed = static_cast<uint32_t>(cfg->level[i]);
    const MixingLevel levels[2] = {packed & 0xffff, packed >> 16};
    glue.stream[i] = sndstream_create_multi(2, names, levels, rate, i, render);
    if (glue.stream[i] < 0) return 1;
  }
  if (ym2151_core_init(cfg->num, cfg->clock, rate) != 0) return 1;
  for (int i = 0; i < cfg->num; i++) {
    ym2151_core_set_irq(i, cfg->irq_handler[i]);
    ym2151_core_set_port_write(i, cfg->port_write[i]);
  }
  glue.started = true;
  return 0;
}

void ym2151_stop() {
  if (!glue.started) return;
  glue.started = false;
  ym2151_core_shutdown();
}

void ym2151_reset() {
  if (!glue.started) return;
  for (int i = 0; i < glue.num; i++) ym2151_core_reset(i);
}

void ym2151_stream_catch_up(int chip) {
  if (chip_ready(chip)) sndstream_catch_up(glue.stream[chip], 0);
}

template <int N>
uint8_t ym2151_status_r(uint32_t) {
  return chip_ready(N) ? static_cast<uint8_t>(ym2151_core_status(N) & 0xff) : 0;
}

template <int N>
uint16_t ym2151_status_16_r(uint32_t offset, uint16_t) {
  return ym2151_status_r<N>(offset);
}

template <int N>
void ym2151_address_w(uint32_t, uint8_t data) {
  if (chip_ready(N)) glue.latched[N] = data;
}

template <int N>
void ym2151_address_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask) {
  // A set mem_mask bit marks a bit that is not written, so the low byte counts only when its eight
  // mask bits are 0.
  if ((mem_mask & 0xff) == 0) ym2151_address_w<N>(offset, static_cast<uint8_t>(data));
}

template <int N>
void ym2151_value_w(uint32_t, uint8_t data) {
  if (!chip_ready(N)) return;
  // Samples up to now belong to the old register contents, so they are rendered before the write.
  sndstream_catch_up(glue.stream[N], 0);
  ym2151_core_write(N, glue.latched[N], data);
}

template <int N>
void ym2151_value_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask) {
  if ((mem_mask & 0xff) == 0) ym2151_value_w<N>(offset, static_cast<uint8_t>(data));
}

#define VORN_YM2151_CHIP(N)                                                  \
  template uint8_t ym2151_status_r<N>(uint32_t);                             \
  template uint16_t ym2151_status_16_r<N>(uint32_t, uint16_t);               \
  template void ym2151_address_w<N>(uint32_t, uint8_t);                      \
  template void ym2151_address_16_w<N>(uint32_t, uint16_t, uint16_t);        \
  template void ym2151_value_w<N>(uint32_t, uint8_t);                        \
  template void ym2151_value_16_w<N>(uint32_t, uint16_t, uint16_t);
// The header only declares the templates; both chips' handlers must be instantiated here to link.
VORN_YM2151_CHIP(0)
VORN_YM2151_CHIP(1)
#undef VORN_YM2151_CHIP
