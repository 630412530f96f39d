/*
 * Turns register writes into the output of three channels per chip slot. A start takes consecutive
 * slots, builds the volume table and opens a stream. A write that may change the sound first makes
 * the stream catch up, so older samples keep the older settings. Register writes derive periods,
 * amplitudes and envelope state, which the stream callback consumes sample by sample. After a
 * state load the registers must be written before the saved counters are put back, because the
 * writes disturb them.
 */
#include "sound/ay8910.h"

#include <algorithm>
#include <cstdio>

#include "cpuintrf.h"
#include "machine.h"
#include "osdepend.h"
#include "sound/mixer.h"
#include "sound/sndintrf.h"
#include "sound/streams.h"
#include "state.h"

AY8910Chip ay8910_chips[MAX_AY8910];
// One past the highest slot taken, so the next start begins here; free slots below it are not
// reused.
int ay8910_slots_in_use = 0;
int ay8910_slot_base = 0;

namespace {

// Who took a slot: free, a SOUND_AY8910 entry, or a YM2610's SSG.
enum SlotOwner : uint8_t { SLOT_FREE, SLOT_AY8910, SLOT_YM };
SlotOwner slot_owner[MAX_AY8910] = {};

AY8910Chip* chip_of(int slot) {
  if (slot < 0 || slot >= MAX_AY8910 || slot_owner[slot] == SLOT_FREE) return nullptr;
  return &ay8910_chips[slot];
}

// Step units in eight chip clocks, the unit of a tone's half-period. At 44100 Hz with a 1500000 Hz
// clock this is 44100 x 262144 / 1500000 = 7707.03, cut to 7707. The floor of 1 keeps periods
// above zero, which the counter loops need to end.
int64_t step_for(int sample_rate, int clock) {
  const double step = static_cast<double>(sample_rate) * 32768.0 * 8.0 / clock;
  return std::max<int64_t>(1, static_cast<int64_t>(step));
}

// Tone or noise half-period: the register value in tone-period units, period 0 as 1.
void set_period(const AY8910Chip& c, int value, int64_t& period, int64_t& count) {
  // Moving the counter by the change in period keeps the time already spent in this half-period.
  // With 800 of 1000 units left, a new period of 500 leaves 300; with 300 left it would give -200,
  // so the counter becomes 1 and the edge comes at once.
  const int64_t old = period;
  period = value != 0 ? value * c.update_step : c.update_step;
  count += period - old;
  if (count <= 0) count = 1;
}

// Bit 4 selects the envelope, the low four bits a fixed level. Fixed levels use odd table entries,
// 3 dB apart: 15 reads entry 31 and 1 reads entry 3, while 0 reads entry 0 for silence.
void set_amplitude(AY8910Chip& c, int r, uint8_t& envelope, int& vol) {
  c.regs[r] &= 0x1f;
  envelope = c.regs[r] & 0x10;
  const int level = c.regs[r] & 0x0f;
  vol = envelope ? c.vol_e : (level ? c.vol_table[level * 2 + 1] : c.vol_table[0]);
}

void give_envelope(AY8910Chip& c) {
  if (c.envelope_a) c.vol_a = c.vol_e;
  if (c.envelope_b) c.vol_b = c.vol_e;
  if (c.envelope_c) c.vol_c = c.vol_e;
}

unsigned pc() { return activecpu_get_reg(-2); }

struct Port {
  uint8_t output_bit;  // of the enable register
  int reg;
  char name;
  Ay8910PortRead AY8910Chip::*read;
  Ay8910PortWrite AY8910Chip::*write;
};
constexpr Port kPorts[2] = {{0x40, 14, 'A', &AY8910Chip::port_a_read, &AY8910Chip::port_a_write},
                            {0x80, 15, 'B', &AY8910Chip::port_b_read, &AY8910Chip::port_b_write}};

// Time the square wave of one channel is high during `next` step units.
inline __attribute__((always_inline)) void run_tone(bool audible, uint8_t& output, int64_t& count, int64_t period, int64_t next, int64_t& high) {
  // Both branches move the counter and output alike; only the first adds up high time, so a tone
  // shut off by its noise gate stays in phase.
  if (audible) {
    // The whole remaining half counts as high here, and what lies past the end of the slice is
    // taken off again at the bottom. With output 1, count 10, period 10 and next 35, high becomes
    // 10, then 20 in the loop, and the output ends low with count 5.
    if (output) high += count;
    count -= next;
    while (count <= 0) {
      count += period;
      if (count > 0) {
        output ^= 1;
        if (output) high += period;
        break;
      }
      // Two edges have passed, so the output is back where it was and high grows by one period
      // whichever level came first.
      count += period;
      high += period;
    }
    if (output) high -= count;
  } else {
    count -= next;
    while (count <= 0) {
      count += period;
      if (count > 0) {
        output ^= 1;
        break;
      }
      count += period;
    }
  }
}

// Adding the span keeps the coming run from reaching an edge and leaves the counter at its present
// value: count 500 with span 32768 becomes 33268 and ends at 500. A counter above the span just
// runs down.
void skip_idle(int64_t& count, int64_t span) {
  if (count <= span) count += span;
}

// The tone, noise and envelope counters and outputs: a load brings them back
// after the registers were written again (which restarts the envelope).
uint32_t saved_counts[MAX_AY8910][10];  // count_a .. count_e, low and high halves

int64_t* counts_of(AY8910Chip& c, int i) {
  int64_t* const counts[5] = {&c.count_a, &c.count_b, &c.count_c, &c.count_n, &c.count_e};
  return counts[i];
}

void ay_before_state_save() {
  for (int slot = 0; slot < MAX_AY8910; slot++)
    for (int i = 0; i < 5; i++) {
      const auto v = static_cast<uint64_t>(*counts_of(ay8910_chips[slot], i));
      saved_counts[slot][2 * i] = static_cast<uint32_t>(v);
      saved_counts[slot][2 * i + 1] = static_cast<uint32_t>(v >> 32);
    }
}

void ay_after_state_load() {
  for (int slot = 0; slot < MAX_AY8910; slot++) ay8910_state_loaded(slot);
}

void ay_register_state(int slot) {
  // A slot can be started again after a stop, so its items are added only when "counts" is not yet
  // registered. Registers, periods and amplitudes are not among them; they have to come back
  // through register writes.
  const auto& module = state_save_registry().modules;
  const auto m = module.find("AY8910");
  if (m != module.end() && m->second.instances[slot].count("counts") != 0) return;
  AY8910Chip& c = ay8910_chips[slot];
  state_save_add_u32("AY8910", slot, "counts", saved_counts[slot], 10);
  state_save_add_u8("AY8910", slot, "output_a", &c.output_a, 1);
  state_save_add_u8("AY8910", slot, "output_b", &c.output_b, 1);
  state_save_add_u8("AY8910", slot, "output_c", &c.output_c, 1);
  state_save_add_u8("AY8910", slot, "output_n", &c.output_n, 1);
  state_save_add_s8("AY8910", slot, "count_env", &c.count_env, 1);
  state_save_add_u8("AY8910", slot, "hold", &c.hold, 1);
  state_save_add_u8("AY8910", slot, "alternate", &c.alternate, 1);
  state_save_add_u8("AY8910", slot, "attack", &c.attack, 1);
  state_save_add_u8("AY8910", slot, "holding", &c.holding, 1);
  state_save_add_int("AY8910", slot, "rng", &c.rng);
  if (!state_save_postload_registered(ay_after_state_load)) {
    state_save_presave_add(ay_before_state_save);
    state_save_postload_add(ay_after_state_load);
  }
}

int take_slots(const SoundEntry* entry, SlotOwner owner) {
  const auto* cfg = static_cast<const AY8910Config*>(entry->config);
  const char* type_name = sndintrf_type_name(entry);
  if (cfg == nullptr || cfg->clock == 0) {
    errorlog_printf("%s: no clock, not started\n", type_name);
    return 1;
  }
  const int base = ay8910_slots_in_use;
  if (cfg->num < 0 || base + cfg->num > MAX_AY8910) return 1;
  ay8910_slot_base = base;
  for (int n = 0; n < cfg->num; n++) {
    const int slot = base + n;
    AY8910Chip& c = ay8910_chips[slot];
    c = AY8910Chip{};
    slot_owner[slot] = owner;
    c.sample_rate = Machine->sample_rate;
    c.port_a_read = cfg->port_a_read[n];
    c.port_b_read = cfg->port_b_read[n];
    c.port_a_write = cfg->port_a_write[n];
    c.port_b_write = cfg->port_b_write[n];

    char names[3][MIXER_NAME_LENGTH];
    const char* name_list[3];
    MixingLevel levels[3];
    for (int k = 0; k < 3; k++) {
      std::snprintf(names[k], sizeof names[k], "%s #%d Ch %c", type_name, slot, 'A' + k);
      name_list[k] = names[k];
      levels[k] = static_cast<MixingLevel>(cfg->level[n] & 0xffff);
    }
    c.channel = sndstream_create_multi(3, name_list, levels, c.sample_rate, slot, ay8910_update);
    if (c.channel == -1) {
      for (int k = base; k <= slot; k++) slot_owner[k] = SLOT_FREE;
      return 1;
    }
    c.update_step = step_for(c.sample_rate, cfg->clock);

    double x = 32767;
    for (int i = 31; i > 0; i--) {
      c.vol_table[i] = static_cast<int32_t>(x + 0.5);
      x /= 1.188502227;  // 1.5 dB
    }
    c.vol_table[0] = 0;
    ay_register_state(slot);
  }
  ay8910_slots_in_use = base + cfg->num;
  return 0;
}

// The in-use mark drops only past free slots at the top. With slot 0 given back and slot 1 still
// held by the other owner, it stays at 2, so the running chip's slot is not handed out again.
void give_back(SlotOwner owner) {
  for (SlotOwner& o : slot_owner)
    if (o == owner) o = SLOT_FREE;
  while (ay8910_slots_in_use > 0 && slot_owner[ay8910_slots_in_use - 1] == SLOT_FREE) ay8910_slots_in_use--;
}

}  // namespace

// Loaded values are brought into the ranges the generators rely on, since a bad one could index
// outside vol_table or keep a counter loop running very long.
void ay8910_state_loaded(int slot) {
  if (slot < 0 || slot >= MAX_AY8910 || slot_owner[slot] == SLOT_FREE) return;
  AY8910Chip& c = ay8910_chips[slot];
  for (int i = 0; i < 5; i++) {
    const int64_t v = static_cast<int64_t>(uint64_t{saved_counts[slot][2 * i + 1]} << 32 | saved_counts[slot][2 * i]);
    *counts_of(c, i) = std::clamp<int64_t>(v, 1, int64_t{1} << 40);
  }
  c.count_env = static_cast<int8_t>(std::clamp<int>(c.count_env, 0, 31));
  c.rng &= 0x1ffff;
  // A shift register of 0 would stay 0 for good and the noise would never change.
  if (c.rng == 0) c.rng = 1;
  for (uint8_t* f : {&c.output_a, &c.output_b, &c.output_c, &c.hold, &c.holding}) *f = *f != 0 ? 1 : 0;
  c.output_n = c.output_n != 0 ? 0xff : 0;  // a mask
  c.attack &= 0x1f;
  c.alternate &= 0x1f;
  c.vol_e = c.vol_table[c.count_env ^ c.attack];
  give_envelope(c);
}

void ay8910_load_registers(int slot, const uint8_t regs[16]) {
  AY8910Chip* c = chip_of(slot);
  if (c == nullptr) return;
  // Writing register 13 resets the envelope fields, so a copy is taken first. The counters need no
  // copy, as ay8910_state_loaded takes them from saved_counts.
  const AY8910Chip loaded = *c;
  for (int r = 0; r < 16; r++) ay8910_write_reg(slot, r, regs[r]);
  c->hold = loaded.hold;
  c->alternate = loaded.alternate;
  c->attack = loaded.attack;
  c->holding = loaded.holding;
  c->count_env = loaded.count_env;
  c->output_n = loaded.output_n;
  c->rng = loaded.rng;
  ay8910_state_loaded(slot);
}

int ay8910_start(const SoundEntry* entry) {
  return take_slots(entry, entry->type == SOUND_AY8910 ? SLOT_AY8910 : SLOT_YM);
}

int ay8910_start_ym(const SoundEntry* entry) {
  const auto* cfg = static_cast<const AY8910Config*>(entry->config);
  if (cfg != nullptr && ay8910_slots_in_use + cfg->num > MAX_AY8910) return 1;
  return ay8910_start(entry);
}

void ay8910_stop() { give_back(SLOT_AY8910); }

void ay8910_stop_ym() {
  give_back(SLOT_YM);
  ay8910_slot_base = 0;
}

void ay8910_reset() {
  for (int slot = 0; slot < ay8910_slots_in_use; slot++) ay8910_reset_chip(slot);
}

void ay8910_reset_chip(int slot) {
  AY8910Chip* c = chip_of(slot);
  if (c == nullptr) return;
  c->register_latch = 0;
  c->rng = 1;
  c->output_a = c->output_b = c->output_c = 0;
  c->output_n = 0xff;
  // Makes the write of register 7 below call both port write handlers where set, with 0xff because
  // 0 turns the ports into inputs.
  c->last_enable = -1;
  for (int r = 0; r <= 13; r++) ay8910_write_reg(slot, r, 0);
}

void ay8910_set_clock(int slot, int clock) {
  AY8910Chip* c = chip_of(slot);
  if (c == nullptr || clock == 0) return;
  c->update_step = step_for(c->sample_rate, clock);
}

void ay8910_set_volume(int slot, int channel, int volume) {
  AY8910Chip* c = chip_of(slot);
  if (c == nullptr || channel < -1 || channel > 2) return;
  for (int ch = 0; ch < 3; ch++)
    if (channel == -1 || channel == ch) sndmix_set_volume(c->channel + ch, volume);
}

void ay8910_write_reg_checked(int slot, int r, int data) {
  AY8910Chip* c = chip_of(slot);
  if (c == nullptr || r < 0 || r > 15) return;
  data &= 0xff;
  // Samples due so far are made with the old value first. An unchanged value does not need this,
  // except in register 13, where any write restarts the envelope; the ports at 14 and 15 make no
  // sound.
  if (r < 14 && (r == 13 || data != c->regs[r])) sndstream_catch_up(c->channel, 0);
  ay8910_write_reg(slot, r, data);
}

void ay8910_write(int slot, int port, int data) {
  AY8910Chip* c = chip_of(slot);
  if (c == nullptr) return;
  if ((port & 1) == 0)
    c->register_latch = data & 15;
  else
    ay8910_write_reg_checked(slot, c->register_latch, data);
}

void ay8910_write_reg(int slot, int r, int v) {
  AY8910Chip* c = chip_of(slot);
  if (c == nullptr || r < 0 || r > 15) return;
  c->regs[r] = static_cast<uint8_t>(v);
  switch (r) {
    case 0:
    case 1:
      c->regs[1] &= 0x0f;
      set_period(*c, (c->regs[1] << 8) | c->regs[0], c->period_a, c->count_a);
      break;
    case 2:
    case 3:
      c->regs[3] &= 0x0f;
      set_period(*c, (c->regs[3] << 8) | c->regs[2], c->period_b, c->count_b);
      break;
    case 4:
    case 5:
      c->regs[5] &= 0x0f;
      set_period(*c, (c->regs[5] << 8) | c->regs[4], c->period_c, c->count_c);
      break;
    case 6:
      c->regs[6] &= 0x1f;
      set_period(*c, c->regs[6], c->period_n, c->count_n);
      break;
    case 7:
      // A port handler is called only when its direction changes or nothing was sent yet. From
      // 0x3f to 0x7f just bit 0x40 differs, so port A gets regs[14]; a port turned to input gets
      // 0xff.
      for (const Port& p : kPorts) {
        const Ay8910PortWrite write = c->*p.write;
        if ((c->last_enable == -1 || ((c->last_enable ^ c->regs[7]) & p.output_bit)) && write != nullptr)
          write(0, (c->regs[7] & p.output_bit) ? c->regs[p.reg] : 0xff);
      }
      c->last_enable = c->regs[7];
      break;
    case 8:
      set_amplitude(*c, 8, c->envelope_a, c->vol_a);
      break;
    case 9:
      set_amplitude(*c, 9, c->envelope_b, c->vol_b);
      break;
    case 10:
      set_amplitude(*c, 10, c->envelope_c, c->vol_c);
      break;
    case 11:
    case 12: {
      const int64_t old = c->period_e;
      const int value = (c->regs[12] << 8) | c->regs[11];
      // A value of 0 counts as half a unit. The floor of 1 matters when update_step is 1, as half
      // of that is 0 and the envelope loop would never end.
      c->period_e = std::max<int64_t>(1, value != 0 ? value * c->update_step : c->update_step / 2);
      c->count_e += c->period_e - old;
      if (c->count_e <= 0) c->count_e = 1;
      break;
    }
    case 13:
      c->regs[13] &= 0x0f;
      // count_env runs down from 31, and XOR with attack turns that into a rising index. For 0x04
      // the ramp rises from entry 0 to 31; alternate, equal to attack, then flips it so that the
      // hold rests at entry 0.
      c->attack = (c->regs[13] & 0x04) ? 0x1f : 0x00;
      if ((c->regs[13] & 0x08) == 0) {
        c->hold = 1;  // no continue: one ramp, then held at silence
        c->alternate = c->attack;
      } else {
        c->hold = c->regs[13] & 0x01;
        c->alternate = c->regs[13] & 0x02;
      }
      c->count_e = c->period_e;
      c->count_env = 31;
      c->holding = 0;
      c->vol_e = c->vol_table[31 ^ c->attack];
      give_envelope(*c);
      break;
    case 14:
    case 15: {
      const Port& p = kPorts[r - 14];
      if (c->regs[7] & p.output_bit) {
        if (c->*p.write != nullptr)
          (c->*p.write)(0, c->regs[r]);
        else
          errorlog_printf("PC %04x: warning - write %02x to 8910 #%d Port %c\n", pc(), c->regs[r], slot, p.name);
      } else {
        errorlog_printf("warning: write to 8910 #%d Port %c set as input - ignored\n", slot, p.name);
      }
      break;
    }
  }
}

uint8_t ay8910_read_reg(int slot, int r) {
  AY8910Chip* c = chip_of(slot);
  if (c == nullptr || r < 0 || r > 15) return 0;
  if (r >= 14) {
    const Port& p = kPorts[r - 14];
    if (c->regs[7] & p.output_bit) errorlog_printf("warning: read from 8910 #%d Port %c set as output\n", slot, p.name);
    if (c->*p.read != nullptr)
      c->regs[r] = static_cast<uint8_t>((c->*p.read)(0));
    else
      errorlog_printf("PC %04x: warning - read 8910 #%d Port %c\n", pc(), slot, p.name);
  }
  return c->regs[r];
}

int ay8910_read(int slot) {
  const AY8910Chip* c = chip_of(slot);
  return c != nullptr ? ay8910_read_reg(slot, c->register_latch) & 0xff : 0;
}

void ay8910_update(int slot, int16_t** buffers, int length) {
  AY8910Chip* c = chip_of(slot);
  if (c == nullptr) {
    for (int k = 0; k < 3; k++) std::fill(buffers[k], buffers[k] + std::max(length, 0), int16_t{0});
    return;
  }
  const int64_t span = static_cast<int64_t>(length) * 0x8000;
  // Channels that cannot change the output only move their counters on.
  struct Tone {
    uint8_t off_bit, amp_reg;
    uint8_t& output;
    int64_t& count;
  };
  Tone tones[3] = {{0x01, 8, c->output_a, c->count_a}, {0x02, 9, c->output_b, c->count_b},
                   {0x04, 10, c->output_c, c->count_c}};
  for (Tone& t : tones) {
    // A set bit turns the tone off; an output held at 1 then lets the noise gate and the amplitude
    // alone shape the channel.
    if (c->regs[7] & t.off_bit) {
      skip_idle(t.count, span);
      t.output = 1;
    } else if (c->regs[t.amp_reg] == 0) {
      skip_idle(t.count, span);
    }
  }
  if ((c->regs[7] & 0x38) == 0x38) skip_idle(c->count_n, span);

  // The time a square wave is high adds up over any split of the sample, so
  // a channel is only run up to the points where its noise gate changes: a
  // channel without noise runs the whole sample at once, one with noise runs
  // from one change of the noise output to the next.
  const int noise_off = c->regs[7] & 0x38;
  // The generators in locals through the slice, stored back at its end.
  uint8_t output_a = c->output_a, output_b = c->output_b, output_c = c->output_c, output_n = c->output_n;
  int64_t count_a = c->count_a, count_b = c->count_b, count_c = c->count_c, count_n = c->count_n;
  const int64_t period_a = c->period_a, period_b = c->period_b, period_c = c->period_c, period_n = c->period_n;
  int rng = c->rng;
  const int enable = c->regs[7];
  int16_t* const out_a = buffers[0];
  int16_t* const out_b = buffers[1];
  int16_t* const out_c = buffers[2];
  // In bits 3 to 5 a channel's gate is open if its noise is off or the noise output is high.
  int outn = output_n | enable;
  auto run_gated = [&](int64_t span_len, int64_t& sa, int64_t& sb, int64_t& sc) __attribute__((always_inline)) {
    if (!(noise_off & 0x08)) run_tone(outn & 0x08, output_a, count_a, period_a, span_len, sa);
    if (!(noise_off & 0x10)) run_tone(outn & 0x10, output_b, count_b, period_b, span_len, sb);
    if (!(noise_off & 0x20)) run_tone(outn & 0x20, output_c, count_c, period_c, span_len, sc);
  };
  for (int i = 0; i < length; i++) {
    int64_t sa = 0, sb = 0, sc = 0;
    if (noise_off & 0x08) run_tone(true, output_a, count_a, period_a, 0x8000, sa);
    if (noise_off & 0x10) run_tone(true, output_b, count_b, period_b, 0x8000, sb);
    if (noise_off & 0x20) run_tone(true, output_c, count_c, period_c, 0x8000, sc);
    int64_t left = 0x8000, run = 0;
    do {
      const int64_t next = std::min(count_n, left);
      run += next;
      left -= next;
      count_n -= next;
      if (count_n <= 0) {
        if ((rng ^ (rng >> 1)) & 1) {  // bits 0 and 1 differ
          // The stretch up to here belongs to the old gate state, so it is run before outn
          // changes.
          if (noise_off != 0x38) run_gated(run, sa, sb, sc);
          run = 0;
          output_n = static_cast<uint8_t>(~output_n);
          outn = output_n | enable;
        }
        // Bit 0 feeds back into bits 16 and 14 after the shift: 1 becomes 0x28001, then 0x14000.
        if (rng & 1) rng ^= 0x28000;
        rng >>= 1;
        count_n += period_n;
      }
    } while (left > 0);
    if (run > 0 && noise_off != 0x38) run_gated(run, sa, sb, sc);

    if (!c->holding) {
      c->count_e -= 0x8000;
      if (c->count_e <= 0) {
        int env = c->count_env;
        do {
          env--;
          c->count_e += c->period_e;
        } while (c->count_e <= 0);
        if (env < 0) {
          if (c->hold) {
            // Flipping attack at position 0 moves the held level from one end of the table to the
            // other.
            if (c->alternate) c->attack ^= 0x1f;
            c->holding = 1;
            env = 0;
          } else {
            // Bit 5 of the negative position tells whether the number of wraps is odd: -1 to -32
            // has it set and flips the direction, while -33 to -64 is two wraps and leaves it.
            if (c->alternate && (env & 0x20)) c->attack ^= 0x1f;
            env &= 31;
          }
        }
        c->count_env = static_cast<int8_t>(env);
        c->vol_e = c->vol_table[c->count_env ^ c->attack];
        give_envelope(*c);
      }
    }
    // sa is at most 0x8000 and the volume at most 32767, so the result fits 16 bits. A tone high
    // for half the sample, 0x4000, at full volume gives 16383.
    out_a[i] = static_cast<int16_t>((sa * c->vol_a) >> 15);
    out_b[i] = static_cast<int16_t>((sb * c->vol_b) >> 15);
    out_c[i] = static_cast<int16_t>((sc * c->vol_c) >> 15);
  }
  c->output_a = output_a;
  c->output_b = output_b;
  c->output_c = output_c;
  c->output_n = output_n;
  c->count_a = count_a;
  c->count_b = count_b;
  c->count_c = count_c;
  c->count_n = count_n;
  c->rng = rng;
}
