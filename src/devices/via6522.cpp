/*
 * Emulates the registers, timers, control lines and interrupts of up to eight 6522s held in one
 * static array. Flags are raised and dropped in set_flags and clear_flags, which also drive bit 7
 * of the flag register and the irq callback; a write to the enable register does the same for
 * itself. Timers are not stepped cycle by cycle: each is a one-shot on the emulated clock, and a
 * counter read is worked out from the time left or the time since it ended. For a new machine
 * via_configure must precede via_reset_all, which frees the timer pointers that the former drops.
 */
#include "devices/via6522.h"

#include <cmath>

#include "driver.h"
#include "machine.h"
#include "timer.h"

namespace {

// Register numbers.
enum : int {
  ORB = 0, ORA = 1, DDRB = 2, DDRA = 3, T1CL = 4, T1CH = 5, T1LL = 6, T1LH = 7,
  T2CL = 8, T2CH = 9, SR = 10, ACR = 11, PCR = 12, IFR = 13, IER = 14, ORA_NH = 15
};

// ACR bits.
constexpr uint8_t ACR_PA_LATCH = 0x01;
constexpr uint8_t ACR_PB_LATCH = 0x02;
constexpr uint8_t ACR_SHIFT_MASK = 0x1c;
constexpr uint8_t ACR_T2_PULSES = 0x20;
constexpr uint8_t ACR_T1_CONTINUOUS = 0x40;
constexpr uint8_t ACR_T1_PB7 = 0x80;

constexpr int kTimerExtra = 3;  // a timer of n cycles lasts n + 3

// in_* hold the last input bytes and out_* the output latches, both unmasked; the direction
// registers are applied when a port is read or driven. A null t1 or t2 means that no timer is
// running, and the counter then follows from the matching start time.
struct Chip {
  const ViaConfig* config;
  uint8_t in_a, ca1, ca2, out_a, ca2_out, ddr_a;
  uint8_t in_b, cb1, cb2, out_b, cb2_out, ddr_b;
  uint8_t t1cl, t1ch, t1ll, t1lh;
  uint8_t t2cl, t2ch, t2ll, t2lh;
  uint8_t sr, pcr, acr, ier, ifr;
  TimerRecord* t1;
  double t1_start;
  TimerRecord* t2;
  double t2_start;
  double cycle_time;
  double cycle_rate;
};

Chip chips[VIA_MAX_CHIPS];

Chip* chip_at(int chip) { return chip >= 0 && chip < VIA_MAX_CHIPS ? &chips[chip] : nullptr; }

// An unconfigured chip gets an all-null wiring, so callers need to test the single callback and
// not the config pointer.
const ViaConfig& wiring(const Chip& c) {
  static const ViaConfig none{};
  return c.config ? *c.config : none;
}

// An independent C2 input keeps its flag when the port is accessed; in the other modes a port
// access clears it together with the C1 flag.
bool ca2_independent(const Chip& c) { return (c.pcr & 0x0a) == 0x02; }
bool cb2_independent(const Chip& c) { return (c.pcr & 0xa0) == 0x20; }
bool ca2_handshake(const Chip& c) { return (c.pcr & 0x0c) == 0x08; }
bool cb2_handshake(const Chip& c) { return (c.pcr & 0xc0) == 0x80; }
int shift_mode(uint8_t acr) { return (acr & ACR_SHIFT_MASK) >> 2; }

// irq(1) is called whenever an enabled flag is pending after the change, even if the line was
// already raised, so the callback must accept repeated calls with the same state.
void set_flags(Chip& c, uint8_t f) {
  c.ifr |= f;
  if (c.ifr & c.ier) {
    c.ifr |= VIA_IFR_ANY;
    if (c.config && c.config->irq) c.config->irq(1);
  }
}

void clear_flags(Chip& c, uint8_t f) {
  // Bit 7 is dropped with the cleared flags and then worked out again. With ier 0x42, clearing
  // 0x40 from ifr 0xc2 leaves 0x02, which is still enabled, so ifr becomes 0x82 and irq(0) is not
  // called.
  c.ifr = c.ifr & ~f & 0x7f;
  if (c.ifr & c.ier)
    c.ifr |= VIA_IFR_ANY;
  else if (c.config && c.config->irq)
    c.config->irq(0);
}

// Input bits go out as 0, and a port with no output bits makes no call.
void put_port_b(const Chip& c) {
  if (WriteHandler8 out = wiring(c).port_b_out; out && c.ddr_b != 0) out(0, c.out_b & c.ddr_b);
}

void put_port_a(const Chip& c, uint8_t data) {
  if (WriteHandler8 out = wiring(c).port_a_out; out && c.ddr_a != 0) out(0, data & c.ddr_a);
}

uint16_t t1_latch(const Chip& c) { return static_cast<uint16_t>(c.t1lh << 8 | c.t1ll); }
uint16_t t2_latch(const Chip& c) { return static_cast<uint16_t>(c.t2lh << 8 | c.t2ll); }
// At 1 MHz a latch of 0xb5f3 (46579) lasts 46582 microseconds.
double cycles_time(const Chip& c, int cycles) { return (cycles + kTimerExtra) * c.cycle_time; }
// Seconds to cycles, truncated.
int64_t to_cycles(const Chip& c, double seconds) { return static_cast<int64_t>(std::trunc(seconds * c.cycle_rate)); }

// An existing record is re-armed instead of a second one being added, so a chip has at most one T1
// timer.
void start_t1(Chip& c, int chip) {
  const double duration = cycles_time(c, t1_latch(c));
  if (c.t1)
    timer_restart(c.t1, duration);
  else
    c.t1 = timer_add_oneshot(duration, chip, via_t1_expired);
}

// The T1 counter as read now.
int t1_counter(const Chip& c) {
  if (c.t1) return static_cast<int>(to_cycles(c, timer_remaining(c.t1)) & 0xffff);
  const int64_t elapsed = to_cycles(c, timer_now() - c.t1_start);
  if (c.acr & ACR_T1_CONTINUOUS) {
    // A latch of 0 counts as 0x10000.
    const int64_t latch = t1_latch(c) != 0 ? t1_latch(c) : 0x10000;
    // The position within the current period, counted down: a latch of 100 and 250 elapsed cycles
    // give 100 - 50 - 1 = 49.
    return static_cast<int>((latch - elapsed % latch - 1) & 0xffff);
  }
  // The complement makes the count go on from 0xffff: 0 elapsed cycles read 0xffff, 1 reads
  // 0xfffe.
  return static_cast<int>(~elapsed & 0xffff);  // an ended one-shot counts on down
}

int t2_counter(const Chip& c) {
  if (c.t2) return static_cast<int>(to_cycles(c, timer_remaining(c.t2)) & 0xffff);
  if (c.acr & ACR_T2_PULSES) return c.t2ch << 8 | c.t2cl;
  return static_cast<int>(~to_cycles(c, timer_now() - c.t2_start) & 0xffff);
}

int read_port_a(Chip& c) {
  // With latching on, the byte caught by set_c1 at the last active CA1 edge is returned. Without
  // it the handler is asked afresh, and if there is none the byte from via_set_port_a_input
  // stands.
  if (!(c.acr & ACR_PA_LATCH)) {
    if (ReadHandler8 in = wiring(c).port_a_in) c.in_a = in(0);
  }
  // Output bits read back the latch and input bits the pins: ddr 0xf0, out 0xa5 and in 0x3c give
  // 0xac.
  return (c.out_a & c.ddr_a) | (c.in_a & ~c.ddr_a);
}

// A port access in a C2 handshake mode drives C2 low.
void c2_handshake_low(Chip& c, bool port_b) {
  uint8_t& level = port_b ? c.cb2_out : c.ca2_out;
  // A level that is already low makes no further call; the next active C1 edge raises it again in
  // set_c1.
  if (!(port_b ? cb2_handshake(c) : ca2_handshake(c)) || level != 1) return;
  level = 0;
  if (WriteHandler8 out = port_b ? wiring(c).cb2_out : wiring(c).ca2_out) out(0, 0);
}

// Reads have side effects: the ports clear their control line flags, the low counter bytes clear
// their timer's flag, and ORA starts a handshake. A debugger view through this function would
// disturb the chip.
int read_register(Chip& c, int r) {
  switch (r) {
    case ORB: {
      if (!(c.acr & ACR_PB_LATCH)) {
        if (ReadHandler8 in = wiring(c).port_b_in) c.in_b = in(0);
      }
      clear_flags(c, cb2_independent(c) ? VIA_IFR_CB1 : VIA_IFR_CB1 | VIA_IFR_CB2);
      // While T1 drives PB7, bit 7 reads from the output latch even if DDRB makes it an input.
      const uint8_t m = (c.acr & ACR_T1_PB7) ? static_cast<uint8_t>(c.ddr_b | 0x80) : c.ddr_b;
      return (c.out_b & m) | (c.in_b & ~m);
    }
    case ORA: {
      const int value = read_port_a(c);
      clear_flags(c, ca2_independent(c) ? VIA_IFR_CA1 : VIA_IFR_CA1 | VIA_IFR_CA2);
      c2_handshake_low(c, false);
      return value;
    }
    case DDRB: return c.ddr_b;
    case DDRA: return c.ddr_a;
    case T1CL:
      clear_flags(c, VIA_IFR_T1);
      return t1_counter(c) & 0xff;
    case T1CH: return t1_counter(c) >> 8;
    case T1LL: return c.t1ll;
    case T1LH: return c.t1lh;
    case T2CL:
      clear_flags(c, VIA_IFR_T2);
      return t2_counter(c) & 0xff;
    case T2CH: return t2_counter(c) >> 8;
    case SR: return c.sr;
    case ACR: return c.acr;
    case PCR: return c.pcr;
    case IFR: return c.ifr;
    case IER: return c.ier | 0x80;
    default: return read_port_a(c);  // ORA without handshake
  }
}

void write_register(Chip& c, int chip, int r, uint8_t data) {
  const ViaConfig& w = wiring(c);
  switch (r) {
    case ORB:
      // With T1 driving PB7 the program's bit 7 is discarded, so that a port write cannot disturb
      // the timer's output.
      c.out_b = (c.acr & ACR_T1_PB7) ? static_cast<uint8_t>((c.out_b & 0x80) | (data & 0x7f)) : data;
      put_port_b(c);
      clear_flags(c, cb2_independent(c) ? VIA_IFR_CB1 : VIA_IFR_CB1 | VIA_IFR_CB2);
      c2_handshake_low(c, true);
      break;
    case ORA:
      c.out_a = data;
      put_port_a(c, data);
      clear_flags(c, ca2_independent(c) ? VIA_IFR_CA1 : VIA_IFR_CA1 | VIA_IFR_CA2);
      c2_handshake_low(c, false);
      break;
    case DDRB:
      // Rewriting the same direction makes no call; a new one sends the latch again, since bits
      // that have just become outputs now show their stored value.
      if (data == c.ddr_b) break;
      c.ddr_b = data;
      if (w.port_b_out && data != 0) w.port_b_out(0, data & c.out_b);
      break;
    case DDRA:
      if (data == c.ddr_a) break;
      c.ddr_a = data;
      if (w.port_a_out && data != 0) w.port_a_out(0, data & c.out_a);
      break;
    case T1CL:
    // Both low addresses fill the latch; a running count is untouched until T1CH is written or the
    // period is reloaded.
    case T1LL: c.t1ll = data; break;
    case T1CH:
      c.t1lh = c.t1ch = data;
      c.t1cl = c.t1ll;
      clear_flags(c, VIA_IFR_T1);
      if (c.acr & ACR_T1_PB7) {
        // PB7 goes low for the length of the one-shot, and via_t1_expired raises it at the end.
        c.out_b &= 0x7f;
        put_port_b(c);
      }
      start_t1(c, chip);
      break;
    case T1LH:
      // Nothing is restarted here: in continuous mode the new latch takes effect when the current
      // period expires.
      c.t1lh = data;
      clear_flags(c, VIA_IFR_T1);
      break;
    case T2CL: c.t2ll = data; break;
    case T2CH:
      c.t2lh = c.t2ch = data;
      c.t2cl = c.t2ll;
      clear_flags(c, VIA_IFR_T2);
      if (c.acr & ACR_T2_PULSES) {
        c.t2_start = timer_now();
      } else if (c.t2) {
        // The elapsed time has to be reported before the restart, which begins a new period.
        if (w.t2_expired) w.t2_expired(timer_elapsed(c.t2));
        timer_restart(c.t2, cycles_time(c, t2_latch(c)));
      } else {
        c.t2 = timer_add_oneshot(cycles_time(c, t2_latch(c)), chip, via_t2_expired);
      }
      break;
    case SR:
      c.sr = data;
      if (shift_mode(c.acr) == 6 && w.shift_out) w.shift_out(data);
      // Mode 7 completes at once and sets the SR flag here; in mode 6 the flag is left to
      // via_shift_in.
      if (shift_mode(c.acr) == 7 && w.shift_out_ext) {
        w.shift_out_ext(data);
        set_flags(c, VIA_IFR_SR);
      }
      break;
    case ACR:
      c.acr = data;
      if (data & ACR_T1_PB7) {
        // PB7 takes the level that fits the timer: low while T1 runs, high when it is idle.
        c.out_b = c.t1 ? (c.out_b & 0x7f) : (c.out_b | 0x80);
        put_port_b(c);
      }
      // A write with the continuous bit set restarts T1 with the full latch, even if the bit was
      // set before and the timer was running.
      if (data & ACR_T1_CONTINUOUS) start_t1(c, chip);
      if (shift_mode(data) == 3 && w.shift_in_ready) w.shift_in_ready();
      break;
    case PCR:
      c.pcr = data;
      // With bits 2 and 3 both set, CA2 is a plain output whose level is bit 1: 0x0c drives it low
      // and 0x0e high. CB2 works alike four bits higher.
      if ((data & 0x0c) == 0x0c) {
        const uint8_t level = (data >> 1) & 1;
        if (level != c.ca2_out) {
          c.ca2_out = level;
          if (w.ca2_out) w.ca2_out(0, level);
        }
      }
      if ((data & 0xc0) == 0xc0) {
        const uint8_t level = (data >> 5) & 1;
        if (level != c.cb2_out) {
          c.cb2_out = level;
          if (w.cb2_out) w.cb2_out(0, level);
        }
      }
      break;
    case IFR:
      clear_flags(c, (data & 0x80) ? 0x7f : data);
      break;
    case IER: {
      // Bit 7 chooses between setting and clearing the bits written as 1: 0xc0 enables the T1
      // interrupt, 0x40 disables it, and the other enables stay.
      if (data & 0x80)
        c.ier |= data & 0x7f;
      else
        c.ier &= ~(data & 0x7f);
      const bool pending = (c.ifr & c.ier & 0x7f) != 0;
      // Here irq is called just when the pending state changes, since bit 7 still holds the state
      // before the write.
      if ((c.ifr & VIA_IFR_ANY) && !pending) {
        c.ifr &= 0x7f;
        if (w.irq) w.irq(0);
      } else if (!(c.ifr & VIA_IFR_ANY) && pending) {
        c.ifr |= VIA_IFR_ANY;
        if (w.irq) w.irq(1);
      }
      break;
    }
    default:  // ORA without handshake
      c.out_a = data;
      put_port_a(c, data);
      break;
  }
}

// The C1 lines: an active edge latches the port when asked, sets the flag
// and ends a C2 handshake.
void set_c1(Chip& c, bool port_b, int data) {
  const uint8_t level = data != 0;
  uint8_t& line = port_b ? c.cb1 : c.ca1;
  if (level == line) return;
  const bool rising = (c.pcr & (port_b ? 0x10 : 0x01)) != 0;
  if ((level == 1) == rising) {
    const ViaConfig& w = wiring(c);
    // The port byte is caught before the flag is raised, so an irq callback that reads the port
    // gets the byte that belongs to this edge.
    if (c.acr & (port_b ? ACR_PB_LATCH : ACR_PA_LATCH)) {
      if (ReadHandler8 in = port_b ? w.port_b_in : w.port_a_in) (port_b ? c.in_b : c.in_a) = in(0);
    }
    set_flags(c, port_b ? VIA_IFR_CB1 : VIA_IFR_CA1);
    uint8_t& out_level = port_b ? c.cb2_out : c.ca2_out;
    if ((port_b ? cb2_handshake(c) : ca2_handshake(c)) && out_level == 0) {
      out_level = 1;
      if (WriteHandler8 out = port_b ? w.cb2_out : w.ca2_out) out(0, 1);
    }
  }
  // Stored last: callbacks made above still see the old level through via_line_level.
  line = level;
}

void set_c2(Chip& c, bool port_b, int data) {
  const uint8_t level = data != 0;
  const uint8_t mode = port_b ? static_cast<uint8_t>(c.pcr >> 4) : c.pcr;  // CB2's bits moved down
  if (mode & 0x08) return;  // an output: the stored level stays
  uint8_t& line = port_b ? c.cb2 : c.ca2;
  if (level == line) return;
  // Bit 2 chooses the active edge, rising when set and falling when clear.
  if ((level == 1 && (mode & 0x0c) == 0x04) || (level == 0 && (mode & 0x0c) == 0))
    set_flags(c, port_b ? VIA_IFR_CB2 : VIA_IFR_CA2);
  line = level;
}

double machine_clock() {
  if (Machine == nullptr || Machine->drv == nullptr) return 0;
  return Machine->drv->cpus[0].clock;
}

void set_rate(Chip& c, double clock) {
  c.cycle_rate = clock;
  // A clock of 0 gives a cycle time of 0 instead of a division by zero; timers then have no length
  // until via_set_clock supplies a rate.
  c.cycle_time = clock > 0 ? 1.0 / clock : 0;
}

}  // namespace

// Sets the wiring, the start latches and the clock rate; ports, flags and enables keep their
// values until via_reset_all.
void via_configure(int chip, const ViaConfig* config) {
  Chip* c = chip_at(chip);
  if (c == nullptr) return;
  // The timers of an earlier machine belong to its pool: forgotten, not freed.
  c->t1 = c->t2 = nullptr;
  c->config = config;
  c->t1ll = 0xf3;
  c->t1lh = 0xb5;
  c->t2ll = c->t2lh = 0xff;
  c->t1_start = c->t2_start = timer_now();
  set_rate(*c, machine_clock());
}

void via_set_clock(int chip, double clock) {
  if (Chip* c = chip_at(chip)) set_rate(*c, clock);
}

void via_reset_all() {
  for (Chip& c : chips) {
    // Left running, a timer would expire into the re-programmed chip.
    if (c.t1) timer_free(c.t1);
    if (c.t2) timer_free(c.t2);
    // The value-initialised copy zeroes whatever is not carried over below, the freed timer
    // pointers included. A new field that must survive a reset needs its own line here. No
    // callback is called.
    Chip kept{};
    kept.config = c.config;
    kept.t1ll = c.t1ll;
    kept.t1lh = c.t1lh;
    kept.t2ll = c.t2ll;
    kept.t2lh = c.t2lh;
    kept.t1_start = c.t1_start;
    kept.t2_start = c.t2_start;
    kept.cycle_time = c.cycle_time;
    kept.cycle_rate = c.cycle_rate;
    c = kept;
  }
}

int via_register_read(int chip, int offset) {
  Chip* c = chip_at(chip);
  return c ? read_register(*c, offset & 15) : 0;
}

void via_register_write(int chip, int offset, int data) {
  if (Chip* c = chip_at(chip)) write_register(*c, chip, offset & 15, static_cast<uint8_t>(data));
}

// With a port handler and latching off, the next port read replaces this byte.
void via_set_port_a_input(int chip, int data) {
  if (Chip* c = chip_at(chip)) c->in_a = static_cast<uint8_t>(data);
}

void via_set_port_b_input(int chip, int data) {
  if (Chip* c = chip_at(chip)) c->in_b = static_cast<uint8_t>(data);
}

void via_set_ca1(int chip, int data) {
  if (Chip* c = chip_at(chip)) set_c1(*c, false, data);
}
void via_set_cb1(int chip, int data) {
  if (Chip* c = chip_at(chip)) set_c1(*c, true, data);
}
void via_set_ca2(int chip, int data) {
  if (Chip* c = chip_at(chip)) set_c2(*c, false, data);
}
void via_set_cb2(int chip, int data) {
  if (Chip* c = chip_at(chip)) set_c2(*c, true, data);
}

void via_shift_in(int chip, int data) {
  Chip* c = chip_at(chip);
  if (c == nullptr) return;
  set_flags(*c, VIA_IFR_SR);
  c->sr = static_cast<uint8_t>(data);
}

void via_t1_expired(int chip) {
  Chip* c = chip_at(chip);
  if (c == nullptr) return;
  if (c->acr & ACR_T1_CONTINUOUS) {
    if (c->acr & ACR_T1_PB7) c->out_b ^= 0x80;
    // The latch is read afresh, so values written during the last period set the length of the
    // next one.
    if (c->t1) timer_restart(c->t1, cycles_time(*c, t1_latch(*c)));
  } else {
    if (c->acr & ACR_T1_PB7) c->out_b |= 0x80;
    // A null t1 makes t1_counter go on from t1_start, which is why both change together.
    c->t1 = nullptr;
    c->t1_start = timer_now();
  }
  put_port_b(*c);
  if (!(c->ifr & VIA_IFR_T1)) set_flags(*c, VIA_IFR_T1);
}

void via_t2_expired(int chip) {
  Chip* c = chip_at(chip);
  if (c == nullptr) return;
  // Must run while t2 still points to the record, from which the elapsed time is taken.
  if (c->config && c->config->t2_expired && c->t2) c->config->t2_expired(timer_elapsed(c->t2));
  c->t2 = nullptr;
  c->t2_start = timer_now();
  // A flag that is still set is not raised again, which spares a repeated irq(1).
  if (!(c->ifr & VIA_IFR_T2)) set_flags(*c, VIA_IFR_T2);
}

int via_port_a_input(int chip) {
  const Chip* c = chip_at(chip);
  return c ? c->in_a : 0;
}

int via_port_b_input(int chip) {
  const Chip* c = chip_at(chip);
  return c ? c->in_b : 0;
}

int via_line_level(int chip, int line) {
  const Chip* c = chip_at(chip);
  if (c == nullptr) return 0;
  const uint8_t levels[4] = {c->ca1, c->ca2, c->cb1, c->cb2};
  return line >= 0 && line < 4 ? levels[line] : 0;
}

void via_set_line(int chip, int line, int data) {
  static void (*const setters[4])(int, int) = {via_set_ca1, via_set_ca2, via_set_cb1, via_set_cb2};
  if (line >= 0 && line < 4) setters[line](chip, data);
}
