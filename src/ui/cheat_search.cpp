// The memory search: a picture of one CPU's memory taken through its bus,
// narrowed by comparisons made later in the game, and its pages.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cpuintrf.h"
#include "driver.h"
#include "inptport.h"
#include "input.h"
#include "machine.h"
#include "memory.h"
#include "osdepend.h"
#include "ui/cheat.h"
#include "ui/ui_draw.h"
#include "ui/ui_message.h"
#include "ui/uitext.h"

// Each table holds the same areas at the same index, each area with a buffer of its own, so one
// area number and offset name the same address in all of them. A start fills SEARCH_START and
// SEARCH_LAST from memory and marks each byte in SEARCH_MATCH. A later comparison clears marks and
// then refreshes SEARCH_LAST, while SEARCH_START stays as it was. The saved tables keep
// SEARCH_LAST and SEARCH_MATCH from before that comparison, so one step can be undone. Areas are
// packed from index 0, and the first null buffer ends the list.
SearchArea search_tables[SEARCH_TABLES][SEARCH_AREA_MAX];
int search_cpu;
// Chooses the areas: 0 to 3 select write map entries by their handler in area_flagged, while 4
// bypasses the map and searches a single area from address 0.
int search_speed = 1;
// One flag per entry of write_map_entries, by the same index. The flags mean nothing without that
// order, so they must be rebuilt when the CPU changes.
std::vector<uint8_t> search_area_flags;
int search_value;
int search_delta;
int search_energy_mode;
int search_status_mode;
int search_slow_mode;
// 0 with no search made, 1 after a start, 2 after a restore, 3 after a later comparison. Only 3
// lets search_restore copy the saved tables back.
int search_restore_state;
int search_alloc_failed;

namespace {

// The order must match the mode numbers that search_compare switches on: "L" is index 1 there
// (current below last), and "FE" is index 6, its default case.
constexpr const char* kEnergyNames[] = {"E", "L", "G", "LE", "GE", "NE", "FE"};
constexpr const char* kModeNames[] = {"E", "NE"};

// The non-marker entries of a CPU's write map, in order.
std::vector<const MemoryWriteEntry*> write_map_entries(int cpu) {
  std::vector<const MemoryWriteEntry*> entries;
  // An invalid CPU or a machine without a driver gives an empty list, which callers treat as a CPU
  // with no areas.
  if (cpu < 0 || cpu >= cpu_count || cpu >= MAX_CPU || !Machine->drv) return entries;
  for (const MemoryWriteEntry* e = Machine->drv->cpus[cpu].memory_write; e; ++e) {
    // The loop's own condition does not end the walk: a marker whose end is 0 terminates the map,
    // and other markers are stepped over without taking up an index.
    if (e->start == MAP_SPECIAL) {
      if (e->end == 0) break;
      continue;
    }
    entries.push_back(e);
  }
  return entries;
}

bool parent_is_neogeo_bios() {
  return Machine->gamedrv && Machine->gamedrv->parent == &neogeo_bios_record;
}

bool area_flagged(uintptr_t handler, const MemoryWriteEntry& e, int cpu) {
  // Handlers are compared as numbers, both singly and as ranges, so the results depend on the
  // order of the HANDLER_ constants.
  switch (search_speed) {
    // Bank 1 counts here only on CPU 0 of a game whose parent is the Neo Geo BIOS record;
    // otherwise this speed takes plain RAM alone.
    case 0: return handler == HANDLER_RAM || (handler == HANDLER_BANK1 && cpu == 0 && parent_is_neogeo_bios());
    case 1: return handler >= HANDLER_BANK1 && handler <= HANDLER_RAM;
    case 2:
      // A handler above HANDLER_DYNAMIC is kept only if its entry also has a base pointer.
      return handler != HANDLER_ROM && handler != HANDLER_NOP && (handler <= HANDLER_DYNAMIC || e.base != nullptr);
    case 3: return handler != HANDLER_ROM && handler != HANDLER_NOP;
    default: return true;
  }
}

int area_count(int table) {
  int n = 0;
  while (n < SEARCH_AREA_MAX && search_tables[table][n].buffer) ++n;
  return n;
}

// Copies the bytes of one table into another of the same areas.
void copy_table(int to, int from) {
  for (int i = 0; i < area_count(from); ++i) {
    const SearchArea& a = search_tables[from][i];
    // The end address is inclusive, hence the + 1: an area from 100 to 1FF hex holds 256 bytes.
    memcpy(search_tables[to][i].buffer, a.buffer, size_t(a.end - a.start) + 1);
  }
}

void read_last_values() {
  for (int i = 0; i < area_count(SEARCH_LAST); ++i) {
    SearchArea& a = search_tables[SEARCH_LAST][i];
    for (int address = a.start; address <= a.end; ++address)
      a.buffer[address - a.start] = uint8_t(cpunum_read_byte(search_cpu, uint32_t(address)));
  }
}

// Calls f(area, offset) for each byte still a candidate, in area order,
// until f returns false.
template <class F>
void for_each_candidate(F f) {
  for (int i = 0; i < area_count(SEARCH_MATCH); ++i) {
    const SearchArea& m = search_tables[SEARCH_MATCH][i];
    // A mark of any nonzero value counts, since a status comparison can leave only some bits of it
    // set.
    for (int k = 0; k <= m.end - m.start; ++k)
      if (m.buffer[k] && !f(i, k)) return;
  }
}

// Compares every candidate with the memory now; the candidates left.
int compare_all(int kind, int mode) {
  int count = 0;
  for (int i = 0; i < area_count(SEARCH_MATCH); ++i) {
    const SearchArea& m = search_tables[SEARCH_MATCH][i];
    const uint8_t* last = search_tables[SEARCH_LAST][i].buffer;
    const uint8_t* start = search_tables[SEARCH_START][i].buffer;
    for (int k = 0; k <= m.end - m.start; ++k) {
      // A byte once ruled out is not read again, so the marks can only shrink from one comparison
      // to the next.
      if (!m.buffer[k]) continue;
      const uint8_t current = uint8_t(cpunum_read_byte(search_cpu, uint32_t(m.start + k)));
      // Only the mark is written. SEARCH_LAST keeps its old bytes, and the caller must refresh it
      // with read_last_values afterwards if the next comparison is to start from now.
      m.buffer[k] = search_compare(kind, mode, last[k], current, start[k], m.buffer[k]);
      if (m.buffer[k]) ++count;
    }
  }
  return count;
}

void report_matches(int count) {
  // A single remaining candidate is turned into a cheat straight away, and the message says so in
  // place of the count.
  if (count == 1) {
    search_result_to_cheat(0);
    ui_post_message_timed(1, "%s", ui_string_lookup(131));
  } else {
    ui_post_message_timed(1, "%s: %d", ui_string_lookup(124), count);
  }
}

std::string format(const char* f, int a, int b) {
  char text[64];
  snprintf(text, sizeof text, f, a, b);
  return text;
}

// One search page frame's common keys: the selection moved, and the
// result when the page is left (0 back, -1 close), else 1.
int page_keys(int* selected, int count) {
  // The selection wraps at both ends, so count must be at least 1; adding count before the
  // subtraction keeps row 0 from going negative.
  if (cheat_key_repeat(IPT_UI_DOWN, 8)) *selected = (*selected + 1) % count;
  if (cheat_key_repeat(IPT_UI_UP, 8)) *selected = (*selected + count - 1) % count;
  return cheat_page_leave_keys();
}

void search_page_texts(bool continuing) {
  cheat_page_items.clear();
  cheat_page_values.clear();
  // The row order is relied on by both pages: row 0 is the CPU, rows 1 to 5 are the search kinds
  // in order, and row 6 leaves.
  for (int id : {13, 112, 113, 114, 115, 116, 5}) cheat_page_items.push_back(ui_string_lookup(id));
  cheat_page_values.push_back(std::to_string(search_cpu));
  cheat_page_values.push_back(format("%.2X (%d)", search_value, search_value));
  // A start has nothing earlier to compare with, so it shows only the first two values;
  // cheat_page_render leaves the other rows without one.
  if (continuing) {
    char delta[16];
    snprintf(delta, sizeof delta, "%+d", search_delta);
    cheat_page_values.push_back(delta);
    cheat_page_values.push_back(kEnergyNames[search_energy_mode % 7]);
    cheat_page_values.push_back(kModeNames[search_status_mode % 2]);
    cheat_page_values.push_back(kModeNames[search_slow_mode % 2]);
  }
}

// The second addition and remainder are needed because % keeps the sign in C++: stepping 0 by -1
// with count 256 gives -1, then 255.
int wrap(int value, int step, int count) { return ((value + step) % count + count) % count; }

constexpr int kSearchItems = 7;  // CPU, the five kinds, "Return to Prior Menu"

// The common part of a start or continue page frame: drawn, moved, left.
int search_page_frame(HostBitmap* bitmap, int state, bool continuing, int* selected) {
  *selected = state - 1;
  // A page's state is its selected row plus 1, which leaves 0 and -1 free as the results for going
  // back and closing. A state that names no row selects the first.
  if (*selected < 0 || *selected >= kSearchItems) *selected = 0;
  search_page_texts(continuing);
  // Drawing comes before the keys, so a moved selection shows on the next frame.
  cheat_page_render(bitmap, *selected, true);
  return page_keys(selected, kSearchItems);
}

}  // namespace

// Decides what is left of one candidate's mark. Most kinds answer yes or no and return the mark
// whole or 0; the status kind works bit by bit and can return part of it.
uint8_t search_compare(int kind, int mode, uint8_t last, uint8_t current, uint8_t start, uint8_t match) {
  bool keep = false;
  switch (kind) {
    // Without mode the byte may also be one below the value typed: for 3, both 3 and 2 stay. The
    // comparison is made in int, so a value of 0 gives -1, which no byte equals.
    case SEARCH_LIVES: keep = current == search_value || (!mode && int(current) == search_value - 1); break;
    // The sum is not wrapped to a byte: a last value of FF hex with a delta of +1 gives 256 and
    // matches nothing.
    case SEARCH_TIMERS: keep = int(current) == int(last) + search_delta; break;
    case SEARCH_ENERGY:
      switch (mode) {
        case 0: keep = current == last; break;
        case 1: keep = current < last; break;
        case 2: keep = current > last; break;
        case 3: keep = current <= last; break;
        case 4: keep = current >= last; break;
        case 5: keep = current != last; break;
        // Mode 6 accepts the same value or exactly one less: after 10, both 10 and 9 stay.
        default: keep = current == last || int(current) + 1 == int(last); break;
      }
      break;
    case SEARCH_STATUS: {
      const uint8_t mask = mode ? 0x00 : 0xff;
      // Mode 0 keeps the bits that did not change, the other mode those that did. From 05 to 04
      // hex only bit 0 differs, so a mark of FF becomes FE in mode 0 and 01 otherwise. A bit must
      // pass each status comparison to stay set.
      return uint8_t(match & (mask ^ last ^ current));
    }
    // This kind measures against the start of the search and not the last comparison, so slow
    // drift still shows.
    default: keep = mode ? current != start : current == start; break;
  }
  return keep ? match : 0;
}

void search_areas_by_speed(int cpu) {
  const std::vector<const MemoryWriteEntry*> entries = write_map_entries(cpu);
  // The flags start at 1, so speed 4 can return early with the whole list flagged;
  // search_tables_alloc does not consult them at that speed.
  search_area_flags.assign(entries.size(), 1);
  if (search_speed == 4) return;
  for (size_t k = 0; k < entries.size(); ++k)
    search_area_flags[k] = area_flagged(entries[k]->handler.value(), *entries[k], cpu) ? 1 : 0;
}

void search_table_clear(int table) {
  if (table < 0 || table >= SEARCH_TABLES) return;
  for (SearchArea& a : search_tables[table]) {
    // Resetting the area after the free matters: the null buffer is what makes area_count see an
    // empty table and keeps a second clear from freeing the same memory twice.
    free(a.buffer);
    a = SearchArea{};
  }
}

// Drops the old tables, then gives each chosen area one buffer in every table. Returns 1 with all
// tables empty when memory runs out, else 0, even if no area was chosen. The buffers are not
// initialised here; the caller fills them.
int search_tables_alloc(int cpu) {
  for (int t = 0; t < SEARCH_TABLES; ++t) search_table_clear(t);
  search_alloc_failed = 0;
  // An area enters the tables only when all of its buffers were obtained, so the tables cannot
  // come to differ in their areas.
  auto add = [&](int n, int start, int end) {
    const size_t size = size_t(end - start) + 1;
    uint8_t* buffers[SEARCH_TABLES] = {};
    for (uint8_t*& b : buffers) {
      b = static_cast<uint8_t*>(malloc(size));
      if (!b) search_alloc_failed = 1;
    }
    if (search_alloc_failed) {
      // The array began as nulls and a failed malloc adds another, so freeing all of it is valid
      // after a partial success.
      for (uint8_t* b : buffers) free(b);
      return;
    }
    for (int t = 0; t < SEARCH_TABLES; ++t) search_tables[t][n] = {start, end, buffers[t]};
  };
  if (search_speed == 4) {
    const int bits = cpu >= 0 && cpu < cpu_count ? cpunum_address_bits(cpu) : 0;
    if (bits > 0 && bits <= 32) add(0, 0, int((uint64_t(1) << (bits - 1)) - 1));
  } else {
    const std::vector<const MemoryWriteEntry*> entries = write_map_entries(cpu);
    int n = 0;
    for (size_t k = 0; k < entries.size() && !search_alloc_failed; ++k) {
      // An entry beyond the end of the flags counts as not chosen.
      if (k >= search_area_flags.size() || !search_area_flags[k]) continue;
      if (n == SEARCH_AREA_MAX) {
        errorlog_printf("search_tables_alloc: areas past %d not searched\n", SEARCH_AREA_MAX);
        break;
      }
      const MemoryWriteEntry& e = *entries[k];
      // Testing this first means the next check on end also bounds start. Skipped entries do not
      // advance n, which keeps the areas packed.
      if (e.end < e.start) continue;
      if (e.end > 0x7fffffffu) {  // past what an area's int addresses hold
        errorlog_printf("search_tables_alloc: area %X-%X not searched\n", e.start, e.end);
        continue;
      }
      add(n++, int(e.start), int(e.end));
    }
  }
  if (search_alloc_failed) {
    // Areas added before the failure are released too, so a search never runs on only part of the
    // chosen memory.
    for (int t = 0; t < SEARCH_TABLES; ++t) search_table_clear(t);
    errorlog_printf("search_tables_alloc: out of memory\n");
    return 1;
  }
  return 0;
}

void search_engine_start() {
  search_cpu = 0;
  for (int t = 0; t < SEARCH_TABLES; ++t) search_table_clear(t);
  search_restore_state = 0;
}

void search_engine_stop() {
  for (int t = 0; t < SEARCH_TABLES; ++t) search_table_clear(t);
}

void cheat_add_from_value(unsigned address, int value, int cpu) {
  if (cheat_count >= CHEAT_MAX) return;
  const int index = cheat_count;
  // The insertion can fail without a result to test, so an unchanged cheat_count is taken as
  // failure before the new slot is touched.
  cheat_insert_new(index);
  if (cheat_count == index) return;
  Cheat& c = cheat_table[index];
  char name[64];
  snprintf(name, sizeof name, "%.*X (%d) = %.2X", cheat_address_digits(cpu), address, cpu, value);
  // The copy is made before the old name is freed; if it fails, the cheat keeps the name it was
  // given on insertion.
  if (char* copy = strdup(name)) {
    free(c.name);
    c.name = copy;
  }
  Subcheat& s = c.subcheats[0];
  s.cpu = cpu;
  s.address = address;
  s.data = uint8_t(value);
  cheat_set_type(&s, 0, index);
}

void search_result_to_cheat(int n) {
  for_each_candidate([&](int area, int offset) {
    // Counts down past n candidates and acts on the next: with n = 2 the third is added. If there
    // are fewer, nothing happens.
    if (n-- > 0) return true;
    const SearchArea& a = search_tables[SEARCH_START][area];
    // The value put in the cheat is the one from the start of the search, not the current one.
    cheat_add_from_value(unsigned(a.start + offset), a.buffer[offset], search_cpu);
    return false;
  });
}

void search_restore() {
  static constexpr int messages[] = {125, 126, 127, 128};
  // The message is chosen by the state before it changes, so it must come ahead of the copy.
  ui_post_message_timed(1, "%s", ui_string_lookup(messages[search_restore_state & 3]));
  if (search_restore_state == 3) {
    // This also brings back candidates deleted on the results page since the last comparison. The
    // state then drops to 2, so a second restore only posts a message.
    copy_table(SEARCH_LAST, SEARCH_SAVED_LAST);
    copy_table(SEARCH_MATCH, SEARCH_SAVED_MATCH);
    search_restore_state = 2;
  }
}

int search_start_page(HostBitmap* bitmap, int state) {
  int selected = 0;
  const int result = search_page_frame(bitmap, state, false, &selected);
  if (result <= 0) return result;
  for (int step : {-1, 1}) {
    if (!cheat_key_repeat(step < 0 ? IPT_UI_LEFT : IPT_UI_RIGHT, 5)) continue;
    if (selected == 0) {
      const int cpu = cheat_cpu_step(search_cpu, step);
      if (cpu != search_cpu) {
        search_cpu = cpu;
        // The flags describe the old CPU's write map and must be rebuilt for the new one.
        search_areas_by_speed(search_cpu);
      }
    } else if (selected == 1) {
      search_value = wrap(search_value, step, 256);
    }
  }
  if (ui_key_down_once(IPT_UI_SELECT)) {
    if (selected == kSearchItems - 1) {
      screen_mark_full_redraw();
      return 0;
    }
    if (selected >= 1) {
      // Rows 1 to 5 become kinds 0 to 4.
      const int kind = selected - 1;
      search_tables_alloc(search_cpu);
      for (int i = 0; i < area_count(SEARCH_START); ++i) {
        SearchArea& a = search_tables[SEARCH_START][i];
        for (int address = a.start; address <= a.end; ++address)
          a.buffer[address - a.start] = uint8_t(cpunum_read_byte(search_cpu, uint32_t(address)));
        memcpy(search_tables[SEARCH_LAST][i].buffer, a.buffer, size_t(a.end - a.start) + 1);
        // All eight bits are set because a status search removes them one at a time.
        memset(search_tables[SEARCH_MATCH][i].buffer, 0xff, size_t(a.end - a.start) + 1);
      }
      // Only this kind can narrow at once, as it compares with a typed value; the others need a
      // later reading of memory.
      if (kind == SEARCH_LIVES)
        report_matches(compare_all(SEARCH_LIVES, cheat_shift_held() ? 1 : 0));
      else
        ui_post_message_timed(1, "%s", ui_string_lookup(130));
      // Saving after the first comparison gives the saved tables valid contents, though state 1
      // does not yet allow a restore.
      copy_table(SEARCH_SAVED_LAST, SEARCH_LAST);
      copy_table(SEARCH_SAVED_MATCH, SEARCH_MATCH);
      search_restore_state = 1;
    }
  }
  return selected + 1;
}

int search_continue_page(HostBitmap* bitmap, int state) {
  int selected = 0;
  const int result = search_page_frame(bitmap, state, true, &selected);
  if (result <= 0) return result;
  for (int step : {-1, 1}) {
    if (!cheat_key_repeat(step < 0 ? IPT_UI_LEFT : IPT_UI_RIGHT, 5)) continue;
    // The CPU row has no case here, since the tables were filled from one CPU's memory.
    switch (selected) {
      case 1: search_value = wrap(search_value, step, 256); break;
      case 2: search_delta += step; break;
      case 3: search_energy_mode = wrap(search_energy_mode, step, 7); break;
      case 4: search_status_mode = step < 0 ? 0 : 1; break;
      case 5: search_slow_mode = step < 0 ? 0 : 1; break;
      default: break;
    }
  }
  if (ui_key_down_once(IPT_UI_SELECT)) {
    if (selected == kSearchItems - 1) {
      screen_mark_full_redraw();
      return 0;
    }
    if (selected >= 1) {
      const int kind = selected - 1;
      static constexpr int kNoMode = 0;
      const int mode = kind == SEARCH_LIVES    ? (cheat_shift_held() ? 1 : 0)
                       : kind == SEARCH_ENERGY ? search_energy_mode
                       : kind == SEARCH_STATUS ? search_status_mode
                       : kind == SEARCH_SLOW   ? search_slow_mode
                                               : kNoMode;
      // The order is essential: save the tables, compare against the old SEARCH_LAST, then refresh
      // it. Refreshing first would make last equal current, and saving later would leave nothing
      // to go back to.
      copy_table(SEARCH_SAVED_LAST, SEARCH_LAST);
      copy_table(SEARCH_SAVED_MATCH, SEARCH_MATCH);
      const int count = compare_all(kind, mode);
      read_last_values();
      search_restore_state = 3;
      report_matches(count);
    }
  }
  return selected + 1;
}

int search_results_page(HostBitmap* bitmap, int state) {
  struct Candidate {
    int area, offset;
  };
  std::vector<Candidate> shown;
  // The list is rebuilt on each frame and stops at SEARCH_RESULTS_SHOWN; deleting a shown row lets
  // a later candidate move up into view.
  for_each_candidate([&](int area, int offset) {
    shown.push_back({area, offset});
    return shown.size() < size_t(SEARCH_RESULTS_SHOWN);
  });
  const int last = int(shown.size());  // "Return to Prior Menu"
  int selected = state - 1;
  if (selected < 0) selected = 0;
  // The list may have become shorter since the last frame, so the row is limited again.
  if (selected > last) selected = last;

  const int digits = cheat_address_digits(search_cpu);
  cheat_page_items.clear();
  cheat_page_values.clear();
  for (const Candidate& c : shown) {
    const SearchArea& a = search_tables[SEARCH_START][c.area];
    char text[64];
    // The first value is from the start of the search, the second from the last reading.
    snprintf(text, sizeof text, "%.*X = %.2X %.2X", digits, unsigned(a.start + c.offset), a.buffer[c.offset],
             search_tables[SEARCH_LAST][c.area].buffer[c.offset]);
    cheat_page_items.push_back(text);
  }
  cheat_page_items.push_back(ui_string_lookup(5));
  cheat_page_render(bitmap, selected, false);

  if (selected < last) {
    const Candidate& c = shown[size_t(selected)];
    if (ui_key_down_once(IPT_UI_WATCH_VALUE))
      watch_place(-1, search_cpu, unsigned(search_tables[SEARCH_MATCH][c.area].start + c.offset));
    // The row number serves directly as the candidate number, because both walks use
    // for_each_candidate in the same order.
    if (ui_key_down_once(IPT_UI_ADD_CHEAT)) search_result_to_cheat(selected);
    if (cheat_key_repeat(IPT_UI_DELETE_CHEAT, 8)) {
      search_tables[SEARCH_MATCH][c.area].buffer[c.offset] = 0;
      screen_mark_full_redraw();
    }
  }
  const int result = page_keys(&selected, last + 1);
  if (result <= 0) return result;
  selected = cheat_pan(selected, last);
  if (ui_key_down_once(IPT_UI_SELECT) && selected == last) {
    screen_mark_full_redraw();
    return 0;
  }
  return selected + 1;
}

int search_area_page(HostBitmap* bitmap, int state) {
  const std::vector<const MemoryWriteEntry*> entries = write_map_entries(search_cpu);
  const int last = int(entries.size());
  int selected = state - 1;
  if (selected < 0) selected = 0;
  if (selected > last) selected = last;
  // Entries without a flag appear as not chosen; resizing keeps the existing flags.
  if (search_area_flags.size() < entries.size()) search_area_flags.resize(entries.size(), 0);

  const int digits = cheat_address_digits(search_cpu);
  cheat_page_items.clear();
  cheat_page_values.clear();
  for (size_t k = 0; k < entries.size(); ++k) {
    const MemoryWriteEntry& e = *entries[k];
    const uintptr_t h = e.handler.value();
    char kind[16];
    if (h >= HANDLER_BANK1 && h <= HANDLER_BANK24)
      snprintf(kind, sizeof kind, "BANK%d", int(h));
    else
      snprintf(kind, sizeof kind, "%s",
               h == HANDLER_RAM      ? "RAM"
               : h == HANDLER_ROM    ? "ROM"
               : h == HANDLER_RAMROM ? "RAMROM"
               : h == HANDLER_NOP    ? "NOP"
                                     : "CUSTOM");
    char text[64];
    // Six characters are enough for the longest names here, such as "BANK24" and "CUSTOM".
    snprintf(text, sizeof text, "%.*X-%.*X %.6s", digits, e.start, digits, e.end, kind);
    cheat_page_items.push_back(text);
    cheat_page_values.push_back(ui_string_lookup(search_area_flags[k] ? 7 : 8));
  }
  cheat_page_items.push_back(ui_string_lookup(5));
  cheat_page_render(bitmap, selected, true);

  const int result = page_keys(&selected, last + 1);
  if (result <= 0) return result;
  for (int type : {IPT_UI_LEFT, IPT_UI_RIGHT})
    if (cheat_key_repeat(type, 8) && selected < last) search_area_flags[size_t(selected)] ^= 1;
  if (ui_key_down_once(IPT_UI_SELECT) && selected == last) {
    screen_mark_full_redraw();
    return 0;
  }
  return selected + 1;
}

// Shared by the search pages, which clear and refill both lists on each frame before
// cheat_page_render reads them. A value belongs to the item with the same index.
std::vector<std::string> cheat_page_items;
std::vector<std::string> cheat_page_values;

void cheat_page_render(HostBitmap* bitmap, int selected, bool with_values, const char* flags) {
  // These arrays only borrow the strings' memory, so the shared lists must not change until the
  // menu is drawn. The null added below ends the item list.
  std::vector<const char*> items, values;
  for (size_t i = 0; i < cheat_page_items.size(); ++i) {
    items.push_back(cheat_page_items[i].c_str());
    values.push_back(i < cheat_page_values.size() && !cheat_page_values[i].empty() ? cheat_page_values[i].c_str()
                                                                                   : nullptr);
  }
  items.push_back(nullptr);
  ui_menu_render(bitmap, items.data(), with_values ? values.data() : nullptr, flags, selected, 0);
}
