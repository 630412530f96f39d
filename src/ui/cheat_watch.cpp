// Watches: memory bytes drawn over the game picture every frame.
#include <cstdio>
#include <cstring>
#include <string>

#include "cpuintrf.h"
#include "driver.h"
#include "machine.h"
#include "ui/cheat.h"
#include "ui/uitext.h"
#include "ui/ui_draw.h"

// A slot is free while its bytes field is 0, whatever the other fields hold. watch_place fills the
// first free slot, and cheat_draw_watches reads each used slot's memory anew on every call.
// Drawing also needs both watches_shown and watches_in_use, so code that changes bytes must keep
// the latter up to date.
CheatWatch cheat_watches[WATCH_MAX];
int watches_shown;
int watches_in_use;

// The screen position survives a clear, so a slot that is used again draws where it did before.
void watch_clear(CheatWatch* w) {
  const uint16_t x = w->x, y = w->y;
  *w = CheatWatch{};
  w->owner = -1;
  w->x = x;
  w->y = y;
}

namespace {

std::string watch_line(const CheatWatch& w) {
  std::string text;
  char piece[16];
  for (int i = 0; i < w.bytes; ++i) {
    const int value = cpunum_read_byte(w.cpu, unsigned(w.address) + unsigned(i));
    if (i > 0) text += ' ';
    // A byte of 0A hex appears as 0A for type 0, 010 for type 1 and 00001010 for type 2.
    if (w.display_type == 2) {
      for (int bit = 7; bit >= 0; --bit) text += (value >> bit) & 1 ? '1' : '0';
    } else {
      snprintf(piece, sizeof piece, w.display_type == 1 ? "%.3d" : "%.2X", value);
      text += piece;
    }
  }
  if (w.label_type == 1) {
    snprintf(piece, sizeof piece, " (%.*X)", cheat_address_digits(w.cpu), unsigned(w.address));
    text += piece;
  } else if (w.label_type == 2) {
    text += " (";
    // The length is bounded by the array, so a label that fills it without a terminator is not
    // read past its end.
    text += std::string(w.label, strnlen(w.label, sizeof w.label));
    text += ')';
  }
  return text;
}

}  // namespace

void watch_text(const CheatWatch* w, char* buffer, int size) {
  if (size <= 0) return;
  snprintf(buffer, size_t(size), "%s", watch_line(*w).c_str());
}

void cheat_draw_watches(HostBitmap* bitmap) {
  if (!watches_in_use || !watches_shown) return;
  for (const CheatWatch& w : cheat_watches) {
    if (w.bytes == 0) continue;
    ui_print_at(bitmap, watch_line(w).c_str(), w.x, w.y);
  }
}

int watch_find_free() {
  for (int i = 0; i < WATCH_MAX; ++i)
    if (cheat_watches[i].bytes == 0) return i;
  return -1;
}

// Adds nothing, and reports nothing, for an invalid CPU or when all slots are in use. The slot's x
// and y are left alone.
void watch_place(int owner, int cpu, unsigned address) {
  if (cpu < 0 || cpu >= cpu_count) return;
  const int i = watch_find_free();
  if (i < 0) return;
  CheatWatch& w = cheat_watches[i];
  w.owner = owner;
  w.address = int(address);
  w.cpu = uint16_t(cpu);
  w.bytes = 1;
  w.display_type = 0;
  w.label_type = 0;
  w.label[0] = '\0';
  watches_in_use = 1;
}

void cheat_watch_subcheats(int cheat) {
  if (cheat < 0 || cheat >= cheat_count) return;
  const Cheat& c = cheat_table[cheat];
  for (int k = 0; k <= c.last_subcheat; ++k) {
    const Subcheat& s = c.subcheats[k];
    // Only subcheats with one of these flags get a watch, each for a single byte.
    if (s.flags & (SUBCHEAT_BIT_TYPE | SUBCHEAT_VALUE_TYPE)) watch_place(-1, s.cpu, s.address);
  }
}

void watch_to_cheat(int watch) {
  if (watch < 0 || watch >= WATCH_MAX || cheat_count >= CHEAT_MAX) return;
  const CheatWatch& w = cheat_watches[watch];
  // The cheat takes the value in memory now, and only the first byte of a longer watch.
  const int data = cpunum_read_byte(w.cpu, unsigned(w.address));
  const int index = cheat_count;
  cheat_insert_new(index);
  if (cheat_count == index) return;
  Cheat& c = cheat_table[index];
  char name[64];
  snprintf(name, sizeof name, "%s - %.*X (%d)", ui_string_lookup(108), cheat_address_digits(w.cpu),
           unsigned(w.address), w.cpu);
  char* copy = strdup(name);
  if (copy) {
    free(c.name);
    c.name = copy;
  }
  Subcheat& s = c.subcheats[0];
  s.cpu = w.cpu;
  s.address = unsigned(w.address);
  s.data = uint8_t(data);
  cheat_set_type(&s, 0, index);
}

// Steps round the CPUs, passing over audio CPUs while the sample rate is 0. With three CPUs, 0
// stepped by -1 gives 2. If none qualifies, the given CPU comes back.
int cheat_cpu_step(int cpu, int step) {
  int c = cpu;
  for (int tries = 0; tries < cpu_count; ++tries) {
    c = ((c + step) % cpu_count + cpu_count) % cpu_count;
    const bool audio = Machine->drv && (Machine->drv->cpus[c].cpu_type & CPU_FLAG_AUDIO);
    if (!(audio && Machine->sample_rate == 0)) return c;
  }
  return cpu;
}
