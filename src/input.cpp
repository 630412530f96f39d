/*
 * Turns the host's key and joystick state into codes, sequences and one-shot or repeating presses.
 * A code indexes code_table: 0 to 144 are standard codes looked up in the host's lists, later
 * indexes are host codes appended as they are met. The pressed_memory of an entry is shared by the
 * single-code tests, the scan and codeseq_down, so a press taken by one test reads as up in a
 * sequence until release. Recording collects scanned codes over many polls and ends on a pause.
 * code_init must run first, since without a table no code is down.
 */
#include "input.h"

#include <chrono>
#include <cstring>
#include <new>
#include <vector>

#include "inptport.h"
#include "machine.h"
#include "osdepend.h"

namespace {

// Codes are numbered below the markers, so the table never reaches them.
constexpr size_t kTableLimit = CODE_NONE;

std::vector<CodeTableEntry> code_table;

// Auto-repeat of code_down_repeat and of ui_key_down_repeat.
struct Repeat {
  int counter = 0;
  int limit = 0;
};
// One counter pair serves every code, so a new press of another code restarts the long first delay
// for a code that is still held.
Repeat code_repeat;
Repeat ui_repeat;

constexpr int kUiTypes = 85;
uint8_t ui_memory[kUiTypes];

// Sequence recording.
ControlCode record_codes[SEQ_MAX];
int record_count;
uint32_t record_time;
// 60 / 91 is about 0.66 seconds without a new press.
constexpr uint32_t kRecordTimeout = 60;  // units of the 91-per-second clock

uint32_t steady_clock_91() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  // The cast may wrap. The timeout compares an unsigned difference of two readings, which stays
  // right across a wrap.
  return static_cast<uint32_t>(ms * 91 / 1000);
}
uint32_t (*record_clock)() = steady_clock_91;

// The markers start at 0x8000 and the table stops below them, so this one bound rejects markers as
// well as unknown codes.
bool is_table_code(ControlCode code) { return code < code_table.size(); }

const OsCodeInfo* list_of_kind(uint32_t kind) {
  if (kind == CODE_KIND_KEY) return osd_key_list();
  if (kind == CODE_KIND_JOY) return osd_joy_list();
  return nullptr;
}

int host_pressed(uint32_t kind, uint32_t host_code) {
  if (kind == CODE_KIND_KEY) return osd_key_code_pressed(static_cast<int>(host_code));
  if (kind == CODE_KIND_JOY) return osd_joy_code_pressed(static_cast<int>(host_code));
  return 0;
}

bool append_entry(uint32_t host_code, uint32_t kind) {
  if (code_table.size() >= kTableLimit) return false;
  try {
    code_table.push_back(CodeTableEntry{0, host_code, kind});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Edge test: 1 when the code has just gone down.
int edge_pressed(ControlCode code) {
  if (!is_table_code(code)) return 0;
  CodeTableEntry& e = code_table[code];
  if (code_down(code)) {
    // Held since an earlier test. The memory is cleared only when a test finds the code up, so a
    // release that falls between two tests goes unnoticed.
    if (e.pressed_memory) return 0;
    e.pressed_memory = 1;
    return 1;
  }
  e.pressed_memory = 0;
  return 0;
}

// First newly pressed code of the whole table, or CODE_NONE.
ControlCode scan_newly_pressed() {
  // Host codes without a standard code must be in the table before the loop, or their keys could
  // never be found.
  code_table_add_host_codes();
  // The scan stops at the first hit and leaves the later entries untouched, so a second key
  // pressed at the same moment is reported by the next call.
  for (ControlCode c = 0; c < code_table.size(); c++)
    if (edge_pressed(c)) return c;
  return CODE_NONE;
}

// One step of auto-repeat on a known down state and memory flag.
int repeat_step(bool down, uint8_t& memory, Repeat& r, int speed) {
  if (!down) {
    memory = 0;
    return 0;
  }
  if (!memory) {
    memory = 1;
    // A to F are codes 0 to 5 and give 10 to 15. Any other new press is consumed too and gives -1,
    // as does CODE_NONE.
    r.limit = 3;
    r.counter = 0;
    return 1;
  }
  r.counter++;
  const float fps = Machine->drv != nullptr ? Machine->drv->fps : 60.0f;
  // The delay scales with the frame rate, assuming one call a frame. With speed 8 at 60 fps the
  // first repeat needs counter > 8 * 3, the 25th call after the press; then limit is 1 and a
  // repeat comes every 9th call.
  if (static_cast<double>(speed) * r.limit * fps / 60 < r.counter) {
    r.limit = 1;
    r.counter = 0;
    return 1;
  }
  return 0;
}

// Checks a finished recording; false when it cannot be a sensible sequence.
bool sequence_valid(const ControlSequence& seq) {
  int group_len = 0;
  bool last_not = false;
  bool has_plain = false;
  // Each group between ORs needs at least one code without a NOT before it, and a NOT must be
  // followed by a code. "A not B or C" passes; "not A", "A or" and "A not not B" fail.
  for (ControlCode c : seq.code) {
    if (c == CODE_NONE) continue;
    if (c == CODE_NOT) {
      if (last_not) return false;
      last_not = true;
      group_len++;
    } else if (c == CODE_OR) {
      if (group_len == 0 || last_not || !has_plain) return false;
      group_len = 0;
      has_plain = false;
    } else {
      if (!last_not) has_plain = true;
      last_not = false;
      group_len++;
    }
  }
  return has_plain && !last_not;
}

int sequence_length(const ControlSequence& seq) {
  int n = 0;
  while (n < SEQ_MAX && seq.code[n] != CODE_NONE) n++;
  return n;
}

}  // namespace

// ---- table

int code_init() {
  try {
    // The whole standard range is created at once, so a standard code is its own index and
    // appended host codes begin at 145.
    code_table.assign(CODE_STANDARD_COUNT, CodeTableEntry{});
  } catch (const std::bad_alloc&) {
    code_table.clear();
    return -1;
  }
  for (ControlCode c = 0; c < CODE_STANDARD_COUNT; c++)
    code_table[c].kind = c <= KEYCODE_LAST ? CODE_KIND_KEY : CODE_KIND_JOY;
  std::memset(ui_memory, 0, sizeof ui_memory);
  return 0;
}

// Once the table is empty, is_table_code fails for every code and the tests report nothing pressed
// until code_init runs again.
void code_table_free() {
  code_table.clear();
  code_table.shrink_to_fit();
}

uint32_t code_table_count() { return static_cast<uint32_t>(code_table.size()); }

const CodeTableEntry* code_table_entry(ControlCode code) {
  return is_table_code(code) ? &code_table[code] : nullptr;
}

// ---- one code

int code_down(ControlCode code) {
  if (!is_table_code(code)) return 0;
  const CodeTableEntry& e = code_table[code];
  if (code >= CODE_STANDARD_COUNT) return host_pressed(e.kind, e.host_code);
  // A standard entry holds no host code of its own. The first list entry that carries the standard
  // code decides, and a code the host does not list is up.
  const OsCodeInfo* list = list_of_kind(e.kind);
  if (list == nullptr) return 0;
  for (; list->name != nullptr; list++)
    if (static_cast<ControlCode>(list->standard_code) == code)
      return host_pressed(e.kind, static_cast<uint32_t>(list->host_code));
  return 0;
}

int code_down_once(ControlCode code) { return edge_pressed(code); }

int code_down_repeat(ControlCode code, int speed) {
  if (!is_table_code(code)) return 0;
  // repeat_step works on a byte, so the flag is narrowed here and stored back afterwards, which
  // keeps it shared with the edge tests.
  uint8_t memory = static_cast<uint8_t>(code_table[code].pressed_memory != 0);
  const int result = repeat_step(code_down(code) != 0, memory, code_repeat, speed);
  code_table[code].pressed_memory = memory;
  return result;
}

ControlCode code_poll_any() { return scan_newly_pressed(); }

int code_hexdigit_poll() {
  const ControlCode c = scan_newly_pressed();
  if (c <= KEYCODE_F) return static_cast<int>(c) + 10;
  if (c >= KEYCODE_0 && c <= KEYCODE_9) return static_cast<int>(c - KEYCODE_0);
  return -1;
}

// ---- names and host codes

const char* code_name(ControlCode code) {
  if (!is_table_code(code)) return "n/a";
  const CodeTableEntry& e = code_table[code];
  const OsCodeInfo* list = list_of_kind(e.kind);
  if (list == nullptr) return "n/a";
  for (; list->name != nullptr; list++) {
    // Standard codes match by standard_code. Appended ones match by host code, and only against
    // list entries that have no standard code.
    if (code < CODE_STANDARD_COUNT) {
      if (static_cast<ControlCode>(list->standard_code) == code) return list->name;
    } else if (static_cast<ControlCode>(list->standard_code) == CODE_NO_STANDARD &&
               static_cast<uint32_t>(list->host_code) == e.host_code) {
      return list->name;
    }
  }
  return "n/a";
}

const char* code_name_any(ControlCode code) {
  if (is_table_code(code)) return code_name(code);
  if (code == CODE_NONE) return "None";
  if (code == CODE_NOT) return "not";
  if (code == CODE_OR) return "or";
  return "n/a";
}

ControlCode code_find_host(uint32_t host_code, uint32_t kind) {
  // Appended entries are searched first, then the host's list for a standard equivalent. CODE_NONE
  // thus also means a listed host code that is not in the table yet, which
  // code_table_add_host_codes relies on to append it once.
  for (ControlCode c = CODE_STANDARD_COUNT; c < code_table.size(); c++)
    if (code_table[c].kind == kind && code_table[c].host_code == host_code) return c;
  const OsCodeInfo* list = list_of_kind(kind);
  if (list == nullptr) return CODE_NONE;
  for (; list->name != nullptr; list++) {
    if (static_cast<uint32_t>(list->host_code) != host_code) continue;
    if (static_cast<ControlCode>(list->standard_code) == CODE_NO_STANDARD) return CODE_NONE;
    return static_cast<ControlCode>(list->standard_code);
  }
  return CODE_NONE;
}

void code_table_add_host_codes() {
  for (uint32_t kind : {CODE_KIND_KEY, CODE_KIND_JOY}) {
    const OsCodeInfo* list = list_of_kind(kind);
    if (list == nullptr) continue;
    for (; list->name != nullptr; list++) {
      if (static_cast<ControlCode>(list->standard_code) != CODE_NO_STANDARD) continue;
      const uint32_t host = static_cast<uint32_t>(list->host_code);
      if (code_find_host(host, kind) == CODE_NONE) append_entry(host, kind);
    }
  }
}

namespace {
ControlCode code_from_host(uint32_t host_code, uint32_t kind) {
  const ControlCode found = code_find_host(host_code, kind);
  if (found != CODE_NONE) return found;
  // A full table or failed allocation gives CODE_NONE; otherwise the new entry is the last one and
  // its index is the code.
  if (!append_entry(host_code, kind)) return CODE_NONE;
  return static_cast<ControlCode>(code_table.size() - 1);
}
}  // namespace

ControlCode code_from_host_key(uint32_t host_code) { return code_from_host(host_code, CODE_KIND_KEY); }
ControlCode code_from_host_joy(uint32_t host_code) { return code_from_host(host_code, CODE_KIND_JOY); }

ControlCode code_from_saved(uint32_t saved) {
  // The top four bits tell the form, the low 28 the value: 0x10000005 gives code 5 directly, while
  // 0x20000041 finds or appends host key 0x41.
  const uint32_t value = saved & 0x0fffffff;
  switch (saved >> 28) {
    case 1: return value;
    case 2: return code_from_host_key(value);
    case 3: return code_from_host_joy(value);
    default: return CODE_NONE;
  }
}

uint32_t code_to_saved(ControlCode code) {
  // Table indexes of host codes depend on the order of appending, so those are saved by host code
  // instead. Markers take this first path: CODE_NONE becomes 0x10008000 and reads back unchanged.
  if (code < CODE_STANDARD_COUNT || code >= code_table.size()) return code | 0x10000000;
  const CodeTableEntry& e = code_table[code];
  if (e.kind == CODE_KIND_KEY) return e.host_code | 0x20000000;
  if (e.kind == CODE_KIND_JOY) return e.host_code | 0x30000000;
  return 0;
}

// ---- sequences

void codeseq_clear(ControlSequence* seq) {
  for (ControlCode& c : seq->code) c = CODE_NONE;
}

void codeseq_set1(ControlSequence* seq, ControlCode a) {
  codeseq_clear(seq);
  seq->code[0] = a;
}

void codeseq_set2(ControlSequence* seq, ControlCode a, ControlCode b) {
  codeseq_set1(seq, a);
  seq->code[1] = b;
}

void codeseq_set3(ControlSequence* seq, ControlCode a, ControlCode b, ControlCode c) {
  codeseq_set2(seq, a, b);
  seq->code[2] = c;
}

void codeseq_copy(ControlSequence* dst, const ControlSequence* src) { *dst = *src; }

int codeseq_compare(const ControlSequence* a, const ControlSequence* b) {
  for (int i = 0; i < SEQ_MAX; i++)
    if (a->code[i] != b->code[i]) return -1;
  return 0;
}

int codeseq_down(const ControlSequence* seq) {
  int ok = 1;
  int count = 0;
  int invert = 0;
  for (ControlCode c : seq->code) {
    if (c == CODE_NONE) break;
    if (c == CODE_NOT) {
      invert ^= 1;
    } else if (c == CODE_OR) {
      // A complete group that holds is enough; the groups after it are not looked at.
      if (ok && count > 0) return 1;
      ok = 1;
      count = 0;
    } else {
      if (ok) {
        int state = 0;
        if (is_table_code(c)) {
          CodeTableEntry& e = code_table[c];
          if (code_down(c)) {
            // A code whose press was already taken counts as up here until a test sees it
            // released.
            state = e.pressed_memory ? 0 : 1;
          } else {
            e.pressed_memory = 0;
          }
        }
        // A plain code fails its group when up (0 == 0), a negated one when down (1 == 1). Later
        // codes of a failed group are skipped.
        if (state == invert) ok = 0;
      }
      invert = 0;
      count++;
    }
  }
  return ok && count > 0;
}

void codeseq_text(const ControlSequence* seq, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return;
  size_t used = 0;
  size_t room = size;
  for (int i = 0; i < SEQ_MAX && seq->code[i] != CODE_NONE; i++) {
    // used + room equals size throughout and room never falls below 1, so the terminator fits. A
    // name too long for the rest is left out whole.
    if (i > 0 && room > 1) {
      buffer[used++] = ' ';
      room--;
    }
    const char* text = code_name_any(seq->code[i]);
    const size_t len = std::strlen(text);
    if (len + 1 <= room) {
      std::memcpy(buffer + used, text, len);
      used += len;
      room -= len;
    }
  }
  if (used == 0 && room > 4) {
    std::memcpy(buffer, "None", 5);
    return;
  }
  buffer[used] = '\0';
}

void codeseq_record_begin() {
  record_count = 0;
  record_time = record_clock();
  // Marks everything as already pressed, so keys held when recording starts, such as the one that
  // opened it, must be released before they count.
  for (CodeTableEntry& e : code_table) e.pressed_memory = 1;
}

int codeseq_record_poll(ControlSequence* seq, int first) {
  // Must come before the scan, which would take the press and record the cancel key. Returns 1 for
  // cancelled, 0 for finished and -1 while recording goes on.
  if (ui_key_down_once(IPT_UI_CANCEL)) return 1;

  if (record_count == SEQ_MAX || (record_count > 0 && record_clock() - record_time > kRecordTimeout)) {
    int kept = first ? 0 : sequence_length(*seq);
    // The old sequence, an OR and the new codes must fit in 16 places: 10 + 1 + 5 fits, 10 + 1 + 6
    // does not, and then the new codes replace the old.
    if (kept > 0 && kept + 1 + record_count > SEQ_MAX) kept = 0;
    int pos = kept;
    if (kept > 0) seq->code[pos++] = CODE_OR;
    for (int i = 0; i < record_count && pos < SEQ_MAX; i++) seq->code[pos++] = record_codes[i];
    while (pos < SEQ_MAX) seq->code[pos++] = CODE_NONE;
    // The check covers the joined result, so an invalid recording clears the old part as well.
    if (!sequence_valid(*seq)) codeseq_clear(seq);
    return 0;
  }

  const ControlCode c = scan_newly_pressed();
  if (c == CODE_NONE) return -1;
  // Pressing the same code twice in a row records its negation: A, B, B becomes A, NOT, B.
  if (record_count > 0 && record_codes[record_count - 1] == c) record_codes[record_count - 1] = CODE_NOT;
  record_codes[record_count++] = c;
  record_time = record_clock();
  return -1;
}

void codeseq_record_set_clock(uint32_t (*clock)()) { record_clock = clock != nullptr ? clock : steady_clock_91; }

// ---- user-interface keys

int ui_key_down_once(int type) {
  if (type < 0 || type >= kUiTypes) return 0;
  const int down = codeseq_down(input_type_default_seq(static_cast<uint32_t>(type)));
  // ui_memory is shared with ui_key_down_repeat, so of two readers of one type only the first gets
  // the press.
  if (down && ui_memory[type]) return 0;
  ui_memory[type] = static_cast<uint8_t>(down ? 1 : 0);
  return down;
}

int ui_key_down_repeat(int type, int speed) {
  if (type < 0 || type >= kUiTypes) return 0;
  const bool down = codeseq_down(input_type_default_seq(static_cast<uint32_t>(type))) != 0;
  return repeat_step(down, ui_memory[type], ui_repeat, speed);
}

int ui_key_down_repeat_own(int type, int speed, UiKeyRepeat* own) {
  if (type < 0 || type >= kUiTypes || own == nullptr) return 0;
  const bool down = codeseq_down(input_type_default_seq(static_cast<uint32_t>(type))) != 0;
  // repeat_step takes a Repeat, so the caller's counters are copied in and written back; ui_memory
  // and ui_repeat stay untouched.
  Repeat r{own->counter, own->limit};
  const int result = repeat_step(down, own->memory, r, speed);
  own->counter = r.counter;
  own->limit = r.limit;
  return result;
}
