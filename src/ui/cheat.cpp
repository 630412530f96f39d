// The cheat table and the cheat file: reading, type codes, insert, delete,
// and appending cheats to the save target.
#include "ui/cheat.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cpuintrf.h"
#include "driver.h"
#include "machine.h"
#include "osdepend.h"
#include "ui/uitext.h"

// Turns the lines of the cheat files into cheat_table entries, edits that table, and appends
// entries back as text. At engine start the option's file names are read in turn; each accepted
// line becomes a new cheat or a further subcheat of the one before it, and cheat_set_type derives
// flags, limits and delay from its type code. Slots below cheat_count own their name, comment and
// subcheats, so the edits move whole slots and then correct the indices that watches keep. Saving
// reverses what reading did to type and data, so a saved line reads back the same way.
Cheat cheat_table[CHEAT_MAX];
int cheat_count;
// Deleting an active cheat lowers this and clearing the table zeroes it, so code that sets or
// drops CHEAT_ACTIVE has to keep it in step.
int cheat_active_count;
char cheat_save_target[256];

namespace {

// The copy comes from malloc because cheat_free releases it with free; the result is null when
// memory runs out, and the callers check for that.
char* copy_text(const char* text) {
  const size_t n = strlen(text);
  char* p = static_cast<char*>(malloc(n + 1));
  if (p) memcpy(p, text, n + 1);
  return p;
}

// Also takes a half-built cheat, since free accepts null. The reset leaves activation_key at 0,
// not at -1 for none, so whoever reuses the slot must set it.
void cheat_free(Cheat* c) {
  free(c->name);
  free(c->comment);
  free(c->subcheats);
  *c = Cheat{};
}

const char* game_name() { return Machine->gamedrv ? Machine->gamedrv->name : ""; }

float machine_fps() { return Machine->drv ? Machine->drv->fps : 60.0f; }

bool in_range(int type, int lo, int hi) { return type >= lo && type <= hi; }

// Seconds between writes of the repeating types, 0 for the others.
int type_seconds(int type) {
  // Each entry starts a run of three types that wait 1, 2 and 5 seconds. Type 6 lies in the run
  // from 5, so it takes seconds[6 - 5], which is 2.
  static constexpr int firsts[] = {2, 5, 15, 22, 42};
  for (int first : firsts)
    if (in_range(type, first, first + 2)) {
      static constexpr int seconds[] = {1, 2, 5};
      return seconds[type - first];
    }
  return 0;
}

// One-shot and delayed do not exclude each other: types 15 to 17 are in this set and also get a
// delay from type_seconds.
bool one_shot_type(int type) {
  return type == 1 || in_range(type, 15, 17) || type == 21 || type == 41 || in_range(type, 60, 75) ||
         type == 101 || type == 111 || type == 113;
}

bool bit_type(int type) { return in_range(type, 20, 24) || in_range(type, 40, 44); }

bool direct_type(int type) { return in_range(type, 100, 103) || in_range(type, 110, 113); }

bool value_type(int type) { return in_range(type, 0, 11) || in_range(type, 60, 75) || direct_type(type); }

}  // namespace

// Types 66 to 69 are not listed, although the 60 to 75 tests in this file include them. The file
// reader only logs an unlisted type and still loads the line.
bool cheat_type_listed(int type) {
  return in_range(type, 0, 11) || in_range(type, 15, 17) || bit_type(type) || in_range(type, 60, 65) ||
         in_range(type, 70, 75) || direct_type(type) || type == 998 || type == 999;
}

namespace {

// Fields of a line: a run of ':' is one separator, so no field is empty.
int split_fields(char* line, char** fields, int max) {
  // The fields point into line, whose separators become null characters, so they last only until
  // the buffer is reused. Text behind a separator that follows field number max is dropped.
  int n = 0;
  char* p = line;
  while (n < max) {
    while (*p == ':') ++p;
    if (!*p) break;
    fields[n++] = p;
    while (*p && *p != ':') ++p;
    if (!*p) break;
    *p++ = '\0';
  }
  return n;
}

// A copy of a field without its line break.
char* field_copy(const char* field) {
  // The line break is still there only in the last field of a line, because split_fields cuts the
  // others at their separator.
  char* p = copy_text(field);
  if (p) {
    const size_t n = strlen(p);
    if (n > 0 && p[n - 1] == '\n') p[n - 1] = '\0';
  }
  return p;
}

// Reads one line into buffer; false at the end of the file.  A line longer
// than the buffer is consumed whole and reported as too long.
bool read_line(FakeFileHandle* f, char* buffer, int size, bool* too_long) {
  *too_long = false;
  if (!osd_file_gets(buffer, size, f)) return false;
  size_t n = strlen(buffer);
  // A full buffer without a line break means the line was cut. The rest is read away in pieces, or
  // the next call would take the tail for a line of its own.
  if (n == size_t(size - 1) && buffer[n - 1] != '\n') {
    char rest[256];
    while (osd_file_gets(rest, sizeof rest, f)) {
      const size_t m = strlen(rest);
      if (m == 0 || rest[m - 1] == '\n') break;
    }
    *too_long = true;
    // Still true, so that the caller counts the line and reports it only if it belongs to this
    // game.
    return true;
  }
  // CR LF becomes a plain line break, which field_copy can strip; a CR that ends the text without
  // a line feed is dropped.
  if (n >= 2 && buffer[n - 2] == '\r' && buffer[n - 1] == '\n') {
    buffer[n - 2] = '\n';
    buffer[n - 1] = '\0';
  } else if (n >= 1 && buffer[n - 1] == '\r') {
    buffer[n - 1] = '\0';
  }
  return true;
}

std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string format_text(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // Measuring the length uses up an argument list, so it runs on a copy and args stays fresh for
  // the real formatting.
  va_copy(copy, args);
  const int n = vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(n > 0 ? size_t(n) : 0, '\0');
  // The size includes the terminating null, which lands on the string's own terminator. A format
  // error gives an empty string.
  if (n > 0) vsnprintf(text.data(), size_t(n) + 1, format, args);
  va_end(args);
  return text;
}

}  // namespace

int cheat_address_digits(int cpu) {
  const int bits = cpu >= 0 && cpu < cpu_count ? cpunum_address_bits(cpu) : 0;
  // Rounds up to whole hex digits: 16 bits give 4 and 17 bits give 5. An unknown CPU has 0 bits
  // and gets 1 digit.
  const int digits = (bits + 3) / 4;
  return digits < 1 ? 1 : digits;
}

// Expects the subcheat's data and address to be filled in already, and the cheat to sit at
// cheat_index. Only run state survives in the flags; everything that depends on the type is set
// anew.
void cheat_set_type(Subcheat* s, int type, int cheat_index) {
  Cheat& c = cheat_table[cheat_index];
  c.flags &= CHEAT_ACTIVE | CHEAT_KEY_HELD;
  s->flags &= SUBCHEAT_DONE | SUBCHEAT_WAITING | 0x80;

  const int seconds = type_seconds(type);
  // The delay counts frames: 2 seconds at 60 frames per second give 120.
  s->delay = seconds ? int(float(seconds) * machine_fps()) : 0;
  if (type == 998) {
    s->data = 0;
    c.flags |= CHEAT_WATCH_ONLY;
    s->flags |= SUBCHEAT_WATCH;
  } else if (type == 999) {
    s->address = 0;
    s->data = 0;
    c.flags |= CHEAT_LABEL;
  }
  if (one_shot_type(type)) c.flags |= CHEAT_ONE_SHOT;

  s->minimum = (type == 62 || type == 65 || type == 72 || type == 75) ? 1 : 0;
  // For these types the data byte is the highest value that can be chosen, so it moves to maximum
  // and data restarts at 0. With type 62 and data 9 the range is 1 to 9. Each call takes the
  // maximum from data, and cheat_save writes it back from maximum.
  if (in_range(type, 60, 75)) {
    s->maximum = s->data;
    s->data = 0;
  } else {
    s->maximum = 255;
  }
  if (in_range(type, 60, 62) || in_range(type, 70, 72)) {
    c.flags |= CHEAT_CHOSEN;
    s->flags |= SUBCHEAT_CHOSEN_VALUE;
  } else if (in_range(type, 63, 65) || in_range(type, 73, 75)) {
    c.flags |= CHEAT_CHOSEN_BCD;
    s->flags |= SUBCHEAT_CHOSEN_VALUE;
  }
  if (type == 61 || type == 64 || type == 71 || type == 74) c.flags |= CHEAT_SHOWN_PLUS_ONE;

  if (bit_type(type)) s->flags |= SUBCHEAT_BIT_TYPE;
  if (value_type(type)) s->flags |= SUBCHEAT_VALUE_TYPE;
  if (direct_type(type)) s->flags |= SUBCHEAT_DIRECT;
  s->type = type;
}

void cheat_table_clear() {
  for (int i = 0; i < cheat_count; ++i) cheat_free(&cheat_table[i]);
  cheat_count = 0;
  cheat_active_count = 0;
}

void cheatfile_read(int append, const char* filename) {
  FakeFileHandle* f = osd_fopen(game_name(), filename, HOSTFILE_CHEAT, 0);
  // Tested before the table is cleared, so a file that cannot be opened leaves the present cheats
  // in place.
  if (!f) return;
  if (!append) cheat_table_clear();

  // The colon belongs to the prefix, so a game name that merely begins with this one does not
  // match.
  const std::string prefix = std::string(game_name()) + ":";
  char buffer[CHEAT_LINE_MAX + 1];
  int line_number = 0;
  int last_cheat = -1;  // the last cheat line accepted from this file
  bool too_long = false;
  auto skip = [&](const char* reason) {
    errorlog_printf("cheatfile_read: %s line %d skipped: %s\n", filename, line_number, reason);
  };
  while (cheat_count < CHEAT_MAX && read_line(f, buffer, sizeof buffer, &too_long)) {
    ++line_number;
    if (buffer[0] == ';') continue;
    if (strncmp(buffer, prefix.c_str(), prefix.size()) != 0) continue;
    if (too_long) {
      skip("longer than 2047 characters");
      continue;
    }
    char* fields[7];
    const int n = split_fields(buffer, fields, 7);
    if (n < 5) {
      skip("fields missing");
      continue;
    }
    char* end = nullptr;
    const long cpu = strtol(fields[1], &end, 10);
    if (cpu < 0 || cpu > 255) {
      skip("bad CPU number");
      continue;
    }
    const unsigned long address = strtoul(fields[2], nullptr, 16);
    const unsigned long data = strtoul(fields[3], nullptr, 16);
    int type = atoi(fields[4]);
    const uint32_t mask = cpu < cpu_count ? cpunum_address_mask(int(cpu)) : 0;
    if (cpu >= cpu_count && type != 100 && type != 101) {
      skip("no such CPU");
      continue;
    }
    const bool continuation = in_range(type, 500, 699);
    // Types 500 to 699 add a subcheat to the last cheat; 560 becomes type 60 here.
    if (continuation) type -= 500;
    if (!cheat_type_listed(type)) errorlog_printf("cheatfile_read: %s line %d: unknown type %d\n", filename, line_number, type);

    Subcheat s{};
    s.cpu = int(cpu);
    s.address = unsigned(address & mask);
    s.data = uint8_t(data);

    if (continuation) {
      // last_cheat starts at -1 for each file, so a continuation cannot attach to a cheat from an
      // earlier file.
      if (last_cheat < 0) {
        skip("continuation without a cheat");
        continue;
      }
      Cheat& c = cheat_table[last_cheat];
      const int k = c.last_subcheat + 1;
      if (k >= SUBCHEAT_MAX) {
        skip("more than 80 subcheats");
        continue;
      }
      // The result goes to a separate pointer because a failed realloc leaves the old block valid
      // and still owned by the cheat.
      auto* grown = static_cast<Subcheat*>(realloc(c.subcheats, sizeof(Subcheat) * size_t(k + 1)));
      if (!grown) {
        skip("out of memory");
        continue;
      }
      c.subcheats = grown;
      c.subcheats[k] = s;
      c.last_subcheat = k;
      cheat_set_type(&c.subcheats[k], type, last_cheat);
      continue;
    }

    // Tested only now because continuation lines need no name.
    if (n < 6) {
      skip("no name");
      continue;
    }
    Cheat& c = cheat_table[cheat_count];
    c = Cheat{};
    c.activation_key = -1;
    c.subcheats = static_cast<Subcheat*>(malloc(sizeof(Subcheat)));
    c.name = field_copy(fields[5]);
    c.comment = field_copy(n > 6 ? fields[6] : "");
    if (!c.subcheats || !c.name || !c.comment) {
      cheat_free(&c);
      skip("out of memory");
      continue;
    }
    c.subcheats[0] = s;
    cheat_set_type(&c.subcheats[0], type, cheat_count);
    // The count rises only once the slot is complete, so a line that failed above leaves nothing
    // in the table.
    last_cheat = cheat_count++;
  }
  osd_file_close(f);
}

void cheatfile_read_all() {
  cheat_table_clear();
  cheat_save_target[0] = '\0';
  char list[256];
  // strtok writes into its input, so it works on a copy of the option, cut to 255 characters.
  snprintf(list, sizeof list, "%s", host_settings.cheatfile_option.c_str());
  bool first = true;
  for (char* name = strtok(list, ";"); name; name = strtok(nullptr, ";")) {
    if (first) snprintf(cheat_save_target, sizeof cheat_save_target, "%s", name);
    first = false;
    // Appends, since the table was emptied once above and the cheats of all the named files are to
    // stay together.
    cheatfile_read(1, name);
  }
}

namespace {

// Watches follow their cheats when the table's slots move.
void shift_watch_owners(int from, int by, int deleted) {
  // An owner of -1 stays as it is, because both callers pass a from of 0 or more.
  for (CheatWatch& w : cheat_watches) {
    if (w.owner == deleted) w.owner = -1;
    else if (w.owner >= from) w.owner += by;
  }
}

}  // namespace

void cheat_insert_new(int position) {
  if (cheat_count >= CHEAT_MAX) return;
  if (position < 0) position = 0;
  if (position > cheat_count) position = cheat_count;
  Cheat fresh{};
  fresh.name = copy_text(ui_string_lookup(12));
  fresh.comment = copy_text("");
  fresh.subcheats = static_cast<Subcheat*>(calloc(1, sizeof(Subcheat)));
  fresh.activation_key = -1;
  if (!fresh.name || !fresh.comment || !fresh.subcheats) {
    cheat_free(&fresh);
    errorlog_printf("cheat_insert_new: out of memory\n");
    return;
  }
  memmove(&cheat_table[position + 1], &cheat_table[position], sizeof(Cheat) * size_t(cheat_count - position));
  // The old contents are not freed: their pointers now belong to the slot above.
  cheat_table[position] = fresh;
  ++cheat_count;
  // No watch has owner -2, so nothing is detached. After an insert at 2, a watch of cheat 2
  // belongs to cheat 3.
  shift_watch_owners(position, 1, -2);
  cheat_set_type(&cheat_table[position].subcheats[0], 0, position);
}

void cheat_delete(int index) {
  if (cheat_count == 0) return;
  if (index < 0) index = 0;
  if (index > cheat_count - 1) index = cheat_count - 1;
  if (cheat_table[index].flags & CHEAT_ACTIVE) --cheat_active_count;
  cheat_free(&cheat_table[index]);
  memmove(&cheat_table[index], &cheat_table[index + 1], sizeof(Cheat) * size_t(cheat_count - index - 1));
  --cheat_count;
  // After the move this slot still holds the pointers of the last cheat; blanking it leaves them
  // with one owner.
  cheat_table[cheat_count] = Cheat{};
  shift_watch_owners(index + 1, -1, index);
}

void subcheat_insert_new(int cheat, int position) {
  if (cheat < 0 || cheat >= cheat_count) return;
  Cheat& c = cheat_table[cheat];
  if (c.last_subcheat + 1 >= SUBCHEAT_MAX) return;
  if (position < 0) position = 0;
  // The highest position is the last subcheat, so the new one goes in front of it at the latest,
  // never behind it.
  if (position > c.last_subcheat) position = c.last_subcheat;
  const int count = c.last_subcheat + 1;
  auto* grown = static_cast<Subcheat*>(realloc(c.subcheats, sizeof(Subcheat) * size_t(count + 1)));
  if (!grown) {
    errorlog_printf("subcheat_insert_new: null pointer\n");
    return;
  }
  c.subcheats = grown;
  memmove(&grown[position + 1], &grown[position], sizeof(Subcheat) * size_t(count - position));
  grown[position] = Subcheat{};
  ++c.last_subcheat;
}

void subcheat_delete(int cheat, int position) {
  if (cheat < 0 || cheat >= cheat_count) return;
  Cheat& c = cheat_table[cheat];
  // A cheat keeps at least one subcheat, which also keeps the realloc size below above zero.
  if (c.last_subcheat == 0) return;
  if (position < 0) position = 0;
  if (position > c.last_subcheat) position = c.last_subcheat;
  memmove(&c.subcheats[position], &c.subcheats[position + 1], sizeof(Subcheat) * size_t(c.last_subcheat - position));
  --c.last_subcheat;
  auto* shrunk = static_cast<Subcheat*>(realloc(c.subcheats, sizeof(Subcheat) * size_t(c.last_subcheat + 1)));
  // If shrinking fails, the larger block remains valid and stays in use.
  if (shrunk) c.subcheats = shrunk;
}

namespace {

// Appends text to the save target; false when it cannot be opened.
bool append_to_save_target(const std::string& text) {
  if (!cheat_save_target[0]) return false;
  FakeFileHandle* f = osd_fopen(game_name(), cheat_save_target, HOSTFILE_CHEAT, 1);
  if (!f) return false;
  osd_file_write(f, text.data(), int64_t(text.size()));
  if (osd_file_close(f) != 0) errorlog_printf("cheat_save: %s not written\n", cheat_save_target);
  return true;
}

}  // namespace

void cheat_save(int index) {
  if (index < 0 || index >= cheat_count) return;
  const Cheat& c = cheat_table[index];
  std::string text;
  // The first subcheat keeps its plain type and the others get 500 added, so the order of the
  // lines ties them to their cheat.
  for (int k = 0; k <= c.last_subcheat; ++k) {
    const Subcheat& s = c.subcheats[k];
    const int data = in_range(s.type, 60, 75) ? s.maximum : s.data;
    const int type = s.type + (k > 0 ? 500 : 0);
    const int digits = cheat_address_digits(s.cpu);
    if (c.comment && c.comment[0])
      text += format_text("%s:%d:%.*X:%02X:%03d:%s:%s\n", game_name(), s.cpu, digits, s.address, data, type, c.name,
                          c.comment);
    else
      text += format_text("%s:%d:%.*X:%02X:%03d:%s\n", game_name(), s.cpu, digits, s.address, data, type, c.name);
  }
  append_to_save_target(text);
}

void watch_save(int watch) {
  if (watch < 0 || watch >= WATCH_MAX) return;
  const CheatWatch& w = cheat_watches[watch];
  const int digits = cheat_address_digits(w.cpu);
  const std::string name = format_text("%s - %.*X (%d)", ui_string_lookup(108), digits, unsigned(w.address), w.cpu);
  // Type 998 makes the line read back as a watch-only cheat, for which cheat_set_type clears the
  // data anyway.
  append_to_save_target(
      format_text("%s:%d:%.*X:%02X:%03d:%s\n", game_name(), w.cpu, digits, unsigned(w.address), 0, 998, name.c_str()));
}

void cheat_engine_start() {
  cheat_was_used = 0;
  cheats_enabled = 1;
  cheat_table_clear();
  for (Cheat& c : cheat_table) c = Cheat{};
  search_engine_start();
  watches_in_use = 0;
  watches_shown = 1;
  for (int i = 0; i < WATCH_MAX; ++i) {
    watch_clear(&cheat_watches[i]);
    cheat_watches[i].x = 0;
    // Stacks the watches one text line apart: with a font height of 8, watch 3 starts at y 24.
    cheat_watches[i].y = uint16_t(i * Machine->uifontheight);
  }
  cheatfile_read_all();
  search_areas_by_speed(0);
}

void cheat_engine_stop() {
  cheat_table_clear();
  search_engine_stop();
}
