/*
 * Passes command values between CPUs through four latches, each with a value, a read mark and a
 * shadow of the last word written. A write only queues a timer carrying the value; deliver stores
 * it when the timer runs, so until then a read returns the old value. Reads set the mark and leave
 * the value in place, so it can be read again.
 */
#include "sound/soundlatch.h"

#include "osdepend.h"
#include "state.h"
#include "timer.h"

namespace {

struct Latch {
  int32_t value = 0;
  int32_t read = 0;
  uint16_t shadow = 0;
};
Latch latches[SOUND_LATCHES];
int32_t cleared_value = 0;

const char* const overwrite_warning[SOUND_LATCHES] = {
    "Warning: sound latch written before being read. Previous: %02x, new: %02x\n",
    "Warning: sound latch 2 written before being read. Previous: %02x, new: %02x\n",
    "Warning: sound latch 3 written before being read. Previous: %02x, new: %02x\n",
    "Warning: sound latch 4 written before being read. Previous: %02x, new: %02x\n",
};

template <int N>
void deliver(int value) {
  static_assert(N >= 1 && N <= SOUND_LATCHES);
  Latch& l = latches[N - 1];
  // Delivering the same value again is silent even if unread, since the reader loses nothing.
  if (l.read == 0 && value != l.value) errorlog_printf(overwrite_warning[N - 1], l.value, value);
  l.value = value;
  l.read = 0;
}

}  // namespace

template <int N>
uint8_t sound_cmd_latch_r(uint32_t) {
  latches[N - 1].read = 1;
  return static_cast<uint8_t>(latches[N - 1].value & 0xff);
}

template <int N>
uint16_t sound_cmd_latch_word_r(uint32_t, uint16_t) {
  latches[N - 1].read = 1;
  return static_cast<uint16_t>(latches[N - 1].value & 0xffff);
}

template <int N>
void sound_cmd_latch_w(uint32_t, uint8_t data) {
  timer_add_oneshot(0, data, deliver<N>);
}

template <int N>
void sound_cmd_latch_word_w(uint32_t, uint16_t data, uint16_t mem_mask) {
  Latch& l = latches[N - 1];
  // The shadow changes at once, so two half writes in one time slice combine before either is
  // delivered. With shadow 0x1234, data 0x00ab and mask 0xff00 the result is 0x12ab.
  l.shadow = static_cast<uint16_t>((mem_mask & l.shadow) | (data & ~mem_mask));
  timer_add_oneshot(0, l.shadow, deliver<N>);
}

template <int N>
void sound_cmd_latch_clear() {
  // Takes effect without a timer, so a write still queued will replace the cleared value when it
  // is delivered.
  latches[N - 1].value = cleared_value;
}

void sound_cmd_latch_set_clear_value(int value) { cleared_value = value; }

// Only the values: the read mark decides no more than a log line, and the
// word shadow only merges the halves of a word write.
void sound_cmd_latch_register_state(int count) {
  for (int i = 0; i < count && i < SOUND_LATCHES; i++)
    state_save_add_s32("soundlatch", i, "value", &latches[i].value, 1);
}

#define VORN_SOUND_LATCH(N)                                                    \
  template uint8_t sound_cmd_latch_r<N>(uint32_t);                             \
  template uint16_t sound_cmd_latch_word_r<N>(uint32_t, uint16_t);             \
  template void sound_cmd_latch_w<N>(uint32_t, uint8_t);                       \
  template void sound_cmd_latch_word_w<N>(uint32_t, uint16_t, uint16_t);       \
  template void sound_cmd_latch_clear<N>();
// The template bodies exist only here, so other sources can link to just the latch numbers
// instantiated below.
VORN_SOUND_LATCH(1)
VORN_SOUND_LATCH(2)
VORN_SOUND_LATCH(3)
VORN_SOUND_LATCH(4)
#undef VORN_SOUND_LATCH

uint8_t sound_cmd_latch1_r(uint32_t offset) { return sound_cmd_latch_r<1>(offset); }
void sound_cmd_latch1_w(uint32_t offset, uint8_t data) { sound_cmd_latch_w<1>(offset, data); }
