/*
 * Emulates the four counter/timer channels of each Z80 CTC and their part in the interrupt daisy
 * chain. A channel is programmed by a control word and a following time constant; it then runs on
 * a periodic timer, or counts edges from ctc_trigger_write in counter mode. Both ways end in
 * ctc_timer_fired, which files the interrupt request and pulses the zero-count output. In
 * daisy_state bit 0 is a request and bit 1 a service in progress: ctc_daisy_ack turns the first
 * into the second, ctc_daisy_reti ends it, and interrupt_check reports the combined state after a
 * change. ctc_init must come first.
 */
#include "devices/z80ctc.h"

#include <cmath>
#include <cstring>

#include "osdepend.h"
#include "timer.h"

CtcChip ctc_chips[CTC_MAX_CHIPS];

namespace {

CtcChip* chip_at(int chip) { return chip >= 0 && chip < CTC_MAX_CHIPS ? &ctc_chips[chip] : nullptr; }

// One count of the prescaled clock for the channel's mode.
double unit_of(const CtcChip& c, int mode) { return (mode & CTC_PRESCALE_256) ? c.period256 : c.period16; }

void remove_timer(CtcChannel& ch) {
  if (ch.timer) timer_free(ch.timer);
  ch.timer = nullptr;
}

void start_timer(CtcChip& c, int chip, int channel) {
  CtcChannel& ch = c.channel[channel];
  remove_timer(ch);
  // A masked channel gets no timer, so it does not fire in timer mode.
  if (c.timer_off_mask & (1 << channel)) return;
  // The parameter packs chip and channel for ctc_timer_fired to take apart. At 4 MHz, prescaler 16
  // and constant 100 give a period of 400 microseconds.
  ch.timer = timer_add_periodic(unit_of(c, ch.mode) * ch.time_constant, chip * CTC_CHANNELS + channel,
                                ctc_timer_fired);
}

// The chip's state on the chain: a channel under service hides the requests
// of the higher-numbered channels.
void interrupt_check(const CtcChip& c) {
  int state = 0;
  for (int n = CTC_CHANNELS - 1; n >= 0; n--) {
    const int s = c.channel[n].daisy_state;
    // A channel under service replaces what the higher numbers gathered, while a mere request is
    // added. With channel 2 requesting and channel 1 under service the state is 2; a request from
    // channel 0 makes it 3.
    state = (s & 2) ? s : state | s;
  }
  if (c.interrupt) c.interrupt(state);
}

}  // namespace

void ctc_init(const CtcConfig* config) {
  std::memset(ctc_chips, 0, sizeof ctc_chips);
  if (!config) return;
  int count = config->count;
  if (count > CTC_MAX_CHIPS) {
    errorlog_printf("CTC: %d chips asked, %d emulated\n", count, CTC_MAX_CHIPS);
    count = CTC_MAX_CHIPS;
  }
  for (int i = 0; i < count; i++) {
    CtcChip& c = ctc_chips[i];
    c.clock = config->clock[i];
    // The configured clock must not be 0, since both periods divide by it.
    c.period16 = 16.0 / c.clock;
    c.period256 = 256.0 / c.clock;
    c.interrupt = config->interrupt[i];
    c.zero_count[0] = config->zero_count0[i];
    c.zero_count[1] = config->zero_count1[i];
    c.zero_count[2] = config->zero_count2[i];
    c.zero_count[3] = nullptr;
    c.timer_off_mask = config->timer_off_mask[i];
    // Comes after the callbacks are stored, because the reset reports the idle state through
    // interrupt.
    ctc_reset(i);
  }
}

void ctc_reset(int chip) {
  CtcChip* c = chip_at(chip);
  if (!c) return;
  for (CtcChannel& ch : c->channel) {
    ch.mode = CTC_RESET;
    ch.time_constant = 256;
    remove_timer(ch);
    ch.daisy_state = 0;
  }
  interrupt_check(*c);
}

void ctc_write(int chip, int offset, int data) {
  CtcChip* c = chip_at(chip);
  if (!c) return;
  const int n = offset & 3;
  CtcChannel& ch = c->channel[n];

  // The byte after such a control word is a constant whatever its bits, so this test must precede
  // the one for CTC_CONTROL. A 0 stands for 256.
  if (ch.mode & CTC_CONSTANT_FOLLOWS) {
    ch.time_constant = data ? data : 256;
    ch.mode &= ~(CTC_RESET | CTC_CONSTANT_FOLLOWS);
    if (!(ch.mode & CTC_COUNTER_MODE)) {
      if (ch.mode & CTC_TRIGGER_START)
        ch.mode |= CTC_WAITING;
      else
        start_timer(*c, chip, n);
    }
    ch.counter = ch.time_constant;
    return;
  }

  if (!(data & CTC_CONTROL)) {
    // Vector word: only channel 0 takes it.
    if (n == 0) {
      // The low three bits are left free for the channel offset added in ctc_daisy_ack.
      c->vector = data & 0xf8;
      errorlog_printf("CTC Vector = %02x\n", c->vector);
    }
    return;
  }

  // Without the reset bit a running timer keeps its old period until it is started again.
  ch.mode = data;
  errorlog_printf("CTC ch.%d mode = %02x\n", n, data);
  if (data & CTC_RESET) {
    remove_timer(ch);
    if (ch.daisy_state != 0) {
      ch.daisy_state = 0;
      interrupt_check(*c);
    }
  }
}

int ctc_read(int chip, int offset) {
  CtcChip* c = chip_at(chip);
  if (!c) return 0;
  const CtcChannel& ch = c->channel[offset & 3];
  if (ch.mode & CTC_COUNTER_MODE) return ch.counter;
  const double unit = unit_of(*c, ch.mode);
  errorlog_printf("CTC clock %f\n", 1.0 / unit);
  if (!ch.timer) return 0;
  // The count under way is included: 99.5 units left read as 100. A constant of 256 reads 0 at the
  // start.
  return (static_cast<int>(std::trunc(timer_remaining(ch.timer) / unit)) + 1) & 0xff;
}

void ctc_trigger_write(int chip, int channel, int, int data) {
  CtcChip* c = chip_at(chip);
  if (!c) return;
  const int n = channel & 3;
  CtcChannel& ch = c->channel[n];
  const int level = data ? 1 : 0;
  if (level == ch.trigger_level) return;
  ch.trigger_level = level;
  const bool rising = (ch.mode & CTC_RISING_EDGE) != 0;
  if (rising != (level == 1)) return;

  if ((ch.mode & (CTC_WAITING | CTC_COUNTER_MODE)) == CTC_WAITING) {
    errorlog_printf("CTC clock %f\n", 1.0 / unit_of(*c, ch.mode));
    start_timer(*c, chip, n);
  }
  // Cleared after the first active edge, so later edges do not restart the timer.
  ch.mode &= ~CTC_WAITING;
  if (ch.mode & CTC_COUNTER_MODE) {
    // With a constant of 3 the third active edge fires, and ctc_timer_fired reloads the counter.
    if (--ch.counter == 0) ctc_timer_fired(chip * CTC_CHANNELS + n);
  }
}

double ctc_period(int chip, int channel) {
  CtcChip* c = chip_at(chip);
  if (!c) return 0;
  const int n = channel & 3;
  const CtcChannel& ch = c->channel[n];
  if (ch.mode & CTC_RESET) return 0;
  if (ch.mode & CTC_COUNTER_MODE) {
    errorlog_printf("CTC %d is CounterMode : Can't calcrate period\n", n);
    return 0;
  }
  return unit_of(*c, ch.mode) * ch.time_constant;
}

void ctc_timer_fired(int param) {
  CtcChip* c = param >= 0 ? chip_at(param / CTC_CHANNELS) : nullptr;
  if (!c) return;
  const int n = param % CTC_CHANNELS;
  CtcChannel& ch = c->channel[n];
  // A request that is still waiting is not filed twice, but the zero-count pulse below goes out
  // regardless.
  if ((ch.mode & CTC_INTERRUPT) && !(ch.daisy_state & 1)) {
    ch.daisy_state |= 1;
    interrupt_check(*c);
  }
  if (c->zero_count[n]) {
    c->zero_count[n](0, 1);
    c->zero_count[n](0, 0);
  }
  ch.counter = ch.time_constant;
}

int ctc_daisy_ack(int chip) {
  CtcChip* c = chip_at(chip);
  if (!c) return 0;
  int n = 0;
  while (n < CTC_CHANNELS && c->channel[n].daisy_state == 0) n++;
  if (n < CTC_CHANNELS) {
    // A channel already under service keeps its state; a plain request moves to service.
    if (c->channel[n].daisy_state == 1) c->channel[n].daisy_state = 2;
  } else {
    errorlog_printf("CTC entry INT : non IRQ\n");
    n = 0;
  }
  interrupt_check(*c);
  // Channel 3 with vector 0x40 answers 0x46.
  return c->vector + 2 * n;
}

void ctc_daisy_reti(int chip) {
  CtcChip* c = chip_at(chip);
  if (!c) return;
  for (CtcChannel& ch : c->channel) {
    if (ch.daisy_state & 2) {
      ch.daisy_state &= ~2;
      // One return ends one service, that of the lowest-numbered channel, which has the highest
      // priority; an interrupted channel behind it stays under service.
      break;
    }
  }
  interrupt_check(*c);
}
