// Cheat application: switching cheats on and off, and the per-frame patches
// through the CPU bus, the CPU's memory region or its write map's RAM.
#include <cstdint>

#include "cpuintrf.h"
#include "driver.h"
#include "input.h"
#include "inptport.h"
#include "machine.h"
#include "memory.h"
#include "osdepend.h"
#include "region.h"
#include "ui/cheat.h"
#include "ui/ui_message.h"
#include "ui/uitext.h"

// Switches cheats on and off and, once per frame, writes the values of the active ones into the
// emulated machine. cheat_frame_update drives this: it draws the watches, polls the activation
// keys, runs apply on the subcheats of each active cheat and switches a cheat off when all of them
// are done. cheat_activate resets the countdowns and flags that apply relies on, so a cheat must
// be turned on through it and not by setting CHEAT_ACTIVE. The subcheat's type decides whether a
// write takes the bus, the region or the write map. The menu pages also set cheats_enabled and
// cheat_keys_suppressed.
int cheats_enabled;
int cheat_keys_suppressed;
int cheat_was_used;

namespace {

// Offset of the subcheat's byte within an image through the byte lanes of the
// CPU's data bus, or -1 for a bus width the fix does not know.
int64_t lane_offset(const Subcheat* s) {
  const int width = cpunum_databus_width(s->cpu);
  if (width != 8 && width != 16 && width != 32) {
    errorlog_printf("poke_endian_fix: cpu %d databus width (%d) unsupported\n", s->cpu, width);
    return -1;
  }
  const unsigned bytes = unsigned(width) / 8;
  // The lane base plus the byte within the lane gives the address again: on a 16-bit bus 0x1235
  // splits into 0x1234 + 1. The 64-bit result keeps -1 distinct from a high address.
  return int64_t(s->address & ~(bytes - 1)) + (s->address & (bytes - 1));
}

// The CPU's memory region when the address lies inside it, else null.
uint8_t* region_of(const Subcheat* s) {
  const int n = REGION_CPU1 + s->cpu;
  if (s->cpu < 0 || n >= REGION_MAX) return nullptr;
  uint8_t* base = mem_region_base(n);
  // Peeks and pokes index the region without a further check, so this bound is what keeps them
  // inside it.
  if (!base || s->address >= mem_region_size(n)) return nullptr;
  return base;
}

// The RAM byte that the CPU's write map names for the address, or null.
uint8_t* map_byte(const Subcheat* s) {
  if (s->cpu < 0 || s->cpu >= cpu_count || s->cpu >= MAX_CPU || !Machine->drv) return nullptr;
  const MemoryWriteEntry* e = Machine->drv->cpus[s->cpu].memory_write;
  // The first entry that holds the address and has a buffer wins; a matching entry without one is
  // passed over. Only the terminator, MAP_SPECIAL with an end of 0, or a match stops the walk, as
  // the pointer itself does not become null. With a start of 0xC000, address 0xC012 yields byte
  // 0x12 of the buffer.
  for (; e; ++e) {
    if (e->start == MAP_SPECIAL) {
      if (e->end == 0) break;
      continue;
    }
    if (s->address >= e->start && s->address <= e->end && e->base && *e->base) return *e->base + (s->address - e->start);
  }
  return nullptr;
}

}  // namespace

int peek_endian_fix(const uint8_t* image, const Subcheat* s) {
  const int64_t offset = lane_offset(s);
  // An unsupported bus width reads as 0, which a caller cannot tell from a real 0.
  return offset < 0 ? 0 : image[offset];
}

void poke_endian_fix(uint8_t* image, const Subcheat* s, int value) {
  const int64_t offset = lane_offset(s);
  if (offset >= 0) image[offset] = uint8_t(value);
}

int cheat_region_peek(const Subcheat* s) {
  const uint8_t* base = region_of(s);
  return base ? peek_endian_fix(base, s) : 0;
}

void cheat_region_poke(const Subcheat* s, int value) {
  if (uint8_t* base = region_of(s)) poke_endian_fix(base, s, value);
}

int cheat_region_read(const Subcheat* s) {
  const uint8_t* base = region_of(s);
  return base ? base[s->address] : 0;
}

void cheat_region_write(const Subcheat* s, int value) {
  if (uint8_t* base = region_of(s)) base[s->address] = uint8_t(value);
}

// The byte-lane fix puts the byte of an address at that address for every
// supported width, so the peek and poke reach the looked-up byte itself.
int cheat_map_peek(const Subcheat* s) {
  const uint8_t* p = map_byte(s);
  if (!p) return 0;
  // map_byte has already added the offset, so the copy gets address 0 to keep the lane fix from
  // adding it again. The copy still carries the CPU, whose bus width the fix needs.
  Subcheat at = *s;
  at.address = 0;
  return peek_endian_fix(p, &at);
}

void cheat_map_poke(const Subcheat* s, int value) {
  uint8_t* p = map_byte(s);
  if (!p) return;
  Subcheat at = *s;
  at.address = 0;
  poke_endian_fix(p, &at, value);
}

int cheat_map_read(const Subcheat* s) {
  const uint8_t* p = map_byte(s);
  return p ? *p : 0;
}

void cheat_map_write(const Subcheat* s, int value) {
  if (uint8_t* p = map_byte(s)) *p = uint8_t(value);
}

namespace {

int bus_read(const Subcheat& s) { return cpunum_read_byte(s.cpu, s.address); }
void bus_write(const Subcheat& s, int value) { cpunum_write_byte(s.cpu, s.address, value); }

// Tells whether active subcheat t would fight with s over the same address. Two bit subcheats
// clash only if they share a bit: 0x01 and 0x80 can both stay on, 0x03 and 0x01 cannot. A value
// write clashes with another value write, or with a bit write that has at least one bit set.
bool conflicts(const Subcheat& s, const Subcheat& t) {
  if (t.address != s.address || (t.flags & SUBCHEAT_DIRECT)) return false;
  const bool t_value = t.flags & SUBCHEAT_VALUE_TYPE, t_bit = t.flags & SUBCHEAT_BIT_TYPE;
  if (s.flags & SUBCHEAT_BIT_TYPE) return (t_value && s.data != 0) || (t_bit && (t.data & s.data) != 0);
  if (s.flags & SUBCHEAT_VALUE_TYPE) return t_value || (t_bit && t.data != 0);
  return false;
}

// Runs one frame of a subcheat as a small state machine kept in countdown, extra and the DONE and
// WAITING flags. Type 0 writes on each call and never finishes, so its cheat stays on until it is
// switched off.
void apply(Subcheat& s) {
  if (s.flags & SUBCHEAT_DONE) return;
  const int type = s.type;
  if (type == 0) {
    bus_write(s, s.data);
    return;
  }
  // A countdown of n skips n frames. With a delay of 60, a repeating write is followed by 60 idle
  // frames and comes again on the 61st.
  if (s.countdown != 0) {
    --s.countdown;
    return;
  }
  const bool waiting = s.flags & SUBCHEAT_WAITING;
  auto done = [&] { s.flags |= SUBCHEAT_DONE; };
  auto set_bits = [&] { bus_write(s, bus_read(s) | s.data); };
  auto clear_bits = [&] { bus_write(s, bus_read(s) & ~s.data); };
  // Stores the current value for a later comparison. The countdown of 1 leaves a full frame
  // between, so the game has time to change the byte.
  auto remember = [&] {
    s.extra = uint8_t(bus_read(s));
    s.countdown = 1;
    s.flags |= SUBCHEAT_WAITING;
  };
  switch (type) {
    case 1: bus_write(s, s.data); done(); break;
    case 2: case 3: case 4: bus_write(s, s.data); s.countdown = s.delay; break;
    case 5: case 6: case 7: case 15: case 16: case 17:
      // Once the byte differs from the data, the delay runs and then the write happens without a
      // second check, even if the byte has changed back. Types 15 to 17 stop after that one write,
      // 5 to 7 start looking again.
      if (!waiting) {
        if (bus_read(s) != s.data) {
          s.countdown = s.delay;
          s.flags |= SUBCHEAT_WAITING;
        }
      } else {
        bus_write(s, s.data);
        s.flags &= uint16_t(~SUBCHEAT_WAITING);
        if (type >= 15) done();
      }
      break;
    case 8: case 9: case 10: case 11:
      if (!waiting) {
        remember();
      } else {
        // One change is tolerated and anything else is overwritten: type 8 allows a drop of 1, 9
        // no change, 10 a rise of 1, 11 a rise of 2. With 5 remembered, type 8 leaves a 4 alone
        // and replaces a 3.
        if (bus_read(s) != int(s.extra) + (type - 9)) bus_write(s, s.data);
        s.flags &= uint16_t(~SUBCHEAT_WAITING);
      }
      break;
    case 20: set_bits(); break;
    case 21: set_bits(); done(); break;
    case 22: case 23: case 24: set_bits(); s.countdown = s.delay; break;
    case 40: clear_bits(); break;
    case 41: clear_bits(); done(); break;
    case 42: case 43: case 44: clear_bits(); s.countdown = s.delay; break;
    case 60: case 61: case 62: case 63: case 64: case 65:
      if (!waiting) {
        remember();
      } else if (bus_read(s) != s.extra) {
        bus_write(s, s.data);
        done();
      }
      break;
    case 70: case 71: case 72: case 73: case 74: case 75: bus_write(s, s.data); done(); break;
    // In the types from 100 on, the even ones write every frame and the odd ones write once.
    case 100: cheat_region_poke(&s, s.data); break;
    case 101: cheat_region_poke(&s, s.data); done(); break;
    case 102: cheat_region_write(&s, s.data); break;
    case 103: cheat_region_write(&s, s.data); done(); break;
    case 110: cheat_map_poke(&s, s.data); break;
    case 111: cheat_map_poke(&s, s.data); done(); break;
    case 112: cheat_map_write(&s, s.data); break;
    case 113: cheat_map_write(&s, s.data); done(); break;
    default: break;
  }
}

}  // namespace

void cheat_activate(int index, int on) {
  if (index < 0 || index >= cheat_count) return;
  Cheat& c = cheat_table[index];
  if (on) {
    // Returning early protects the backups: a second pass would save the patched bytes as if they
    // were the originals.
    if (c.flags & CHEAT_ACTIVE) return;
    for (int k = 0; k <= c.last_subcheat; ++k) {
      for (int j = 0; j < cheat_count; ++j) {
        if (j == index || !(cheat_table[j].flags & CHEAT_ACTIVE)) continue;
        const Cheat& other = cheat_table[j];
        bool hit = false;
        for (int t = 0; t <= other.last_subcheat && !hit; ++t) hit = conflicts(c.subcheats[k], other.subcheats[t]);
        if (!hit) continue;
        // The call with 0 takes the switch-off path, so the recursion goes one level deep. The
        // other cheat is then inactive and is skipped for the remaining subcheats, which gives one
        // message per cheat.
        cheat_activate(j, 0);
        const char* name = other.name && other.name[0] ? other.name : ui_string_lookup(12);
        ui_post_message_timed(1, "%s %s", ui_string_lookup(100), name);
      }
    }
    for (int k = 0; k <= c.last_subcheat; ++k) {
      Subcheat& s = c.subcheats[k];
      s.countdown = 0;
      s.extra = 0;
      // Switching off leaves these flags as they are, so without this reset a one-time cheat would
      // still count as done and could not run again.
      s.flags &= uint16_t(~(SUBCHEAT_DONE | SUBCHEAT_WAITING));
      if (s.flags & SUBCHEAT_WATCH) watch_place(index, s.cpu, s.address);
      switch (s.type) {
        // The backup is read by the same route that the type writes through, and before the first
        // write.
        case 100: case 101: s.backup = uint8_t(cheat_region_peek(&s)); break;
        case 102: case 103: s.backup = uint8_t(cheat_region_read(&s)); break;
        case 110: case 111: s.backup = uint8_t(cheat_map_peek(&s)); break;
        case 112: case 113: s.backup = uint8_t(cheat_map_read(&s)); break;
        default: break;
      }
    }
    ++cheat_active_count;
    cheat_was_used = 1;
    c.flags |= CHEAT_ACTIVE;
    return;
  }
  for (int k = 0; k <= c.last_subcheat; ++k) {
    Subcheat& s = c.subcheats[k];
    s.countdown = 0;
    s.extra = 0;
    switch (s.type) {
      // Only the repeating types get their old byte back. The one-time types 101, 103, 111 and 113
      // are switched off as soon as they are done, and restoring here would undo their write at
      // once.
      case 100: cheat_region_poke(&s, s.backup); break;
      case 102: cheat_region_write(&s, s.backup); break;
      case 110: cheat_map_poke(&s, s.backup); break;
      case 112: cheat_map_write(&s, s.backup); break;
      default: break;
    }
  }
  // The test keeps the count right when a cheat that is already off is switched off again.
  if (c.flags & CHEAT_ACTIVE) --cheat_active_count;
  c.flags &= uint8_t(~CHEAT_ACTIVE);
  for (CheatWatch& w : cheat_watches) {
    if (w.owner != index) continue;
    watch_clear(&w);
    screen_mark_full_redraw();
  }
}

void cheat_frame_update(HostBitmap* bitmap) {
  cheat_draw_watches(bitmap);
  if (cheats_enabled) {
    for (int i = 0; i < cheat_count; ++i) {
      Cheat& c = cheat_table[i];
      // Cheats with a chosen value are left out because the menu first has to ask for the value.
      if (c.activation_key != -1 && !(c.flags & (CHEAT_LABEL | CHEAT_CHOSEN | CHEAT_CHOSEN_BCD)) &&
          !cheat_keys_suppressed) {
        if (code_down(ControlCode(c.activation_key))) {
          // CHEAT_KEY_HELD makes a press act once however long the key is down. A one-shot cheat
          // is always switched on, others toggle.
          if (!(c.flags & CHEAT_KEY_HELD)) cheat_activate(i, (c.flags & CHEAT_ONE_SHOT) ? 1 : !(c.flags & CHEAT_ACTIVE));
          c.flags |= CHEAT_KEY_HELD;
        } else {
          c.flags &= uint8_t(~CHEAT_KEY_HELD);
        }
      }
      if (!(c.flags & CHEAT_ACTIVE)) continue;
      bool all_done = true;
      for (int k = 0; k <= c.last_subcheat; ++k) {
        apply(c.subcheats[k]);
        all_done = all_done && (c.subcheats[k].flags & SUBCHEAT_DONE);
      }
      // A cheat with even one repeating subcheat does not get here; one made up of one-time writes
      // turns itself off in the frame of its last write.
      if (all_done) cheat_activate(i, 0);
    }
  }
  if (ui_key_down_once(IPT_UI_TOGGLE_CHEAT)) {
    if (cheat_shift_held()) {
      watches_shown = !watches_shown;
      ui_post_message_timed(1, "%s %s", ui_string_lookup(91), ui_string_lookup(watches_shown ? 7 : 8));
    } else if (cheat_active_count > 0) {
      cheats_enabled = !cheats_enabled;
      ui_post_message_timed(1, "%s %s", ui_string_lookup(90), ui_string_lookup(cheats_enabled ? 7 : 8));
    }
  }
  // The suppression lasts one frame, so an open menu has to set it again each time it runs.
  cheat_keys_suppressed = 0;
}
