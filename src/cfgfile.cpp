#include "cfgfile.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "common.h"
#include "inptport.h"
#include "machine.h"
#include "osdepend.h"
#include "sound/mixer.h"
#include "userfile.h"

namespace {

constexpr char kDefaultMagic[7] = {'V', 'O', 'R', 'N', 'D', 'E', 'F'};
constexpr char kGameMagic[7] = {'V', 'O', 'R', 'N', 'C', 'F', 'G'};
constexpr uint8_t kDefaultVersion = 7;
constexpr uint8_t kGameVersion = 8;

// ---- old codes --------------------------------------------------------------

struct OldCode {
  int32_t old_code;
  int32_t code;
};

// Keyboard: standard keys 0-101 at 0xff01 up; joystick: standard inputs
// 105-144 at 0xff01 up; both end with the markers.  Lists end with -1, -1.
template <int Standard, int FirstCode, int NoStandard>
constexpr auto build_old_code_table() {
  std::array<OldCode, 1 + Standard + 2 + 5 + 1> t{};
  int n = 0;
  t[n++] = {0, int32_t(CODE_NONE)};
  for (int k = 0; k < Standard; k++) t[n++] = {0xff01 + k, FirstCode + k};
  t[n++] = {NoStandard, int32_t(CODE_NO_STANDARD)};
  t[n++] = {NoStandard + 1, int32_t(CODE_NONE)};
  t[n++] = {0xffff, int32_t(CODE_DEFAULT)};
  t[n++] = {0xfffe, int32_t(CODE_NONE)};
  t[n++] = {0xfffd, int32_t(CODE_PREVIOUS)};
  t[n++] = {0xfffc, int32_t(CODE_NOT)};
  t[n++] = {0xfffb, int32_t(CODE_OR)};
  t[n++] = {-1, -1};
  return t;
}
constexpr auto kOldKeyCodes = build_old_code_table<102, 0, 0xff67>();
constexpr auto kOldJoyCodes = build_old_code_table<40, int(JOYCODE_BASE), 0xff29>();
static_assert(kOldKeyCodes[0x66 + 1].old_code == 0xff67);
static_assert(kOldJoyCodes[40].code == 144);

bool standard_or_not(ControlCode c) { return c < CODE_STANDARD_COUNT || c == CODE_NOT; }

// ---- file access --------------------------------------------------------------

// What a cfg file turned out to be once read.
enum class CfgVerdict { good, damaged, foreign };

struct Reader {
  FakeFileHandle* file;

  bool damaged = false;  // the file ended inside a value, or has no known head
  bool foreign = false;  // a game cfg written for other input definitions

  bool bytes(void* p, int64_t n) {
    if (osd_file_read(file, p, n) == n) return true;
    damaged = true;
    return false;
  }
  bool u16(uint16_t* v) {
    uint8_t b[2];
    if (!bytes(b, 2)) return false;
    *v = uint16_t(b[0] << 8 | b[1]);
    return true;
  }
  bool u32(uint32_t* v) {
    uint8_t b[4];
    if (!bytes(b, 4)) return false;
    *v = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    return true;
  }
  bool skip(int64_t n) {
    uint8_t scratch[256];
    while (n > 0) {
      const int64_t k = n < int64_t(sizeof scratch) ? n : int64_t(sizeof scratch);
      if (!bytes(scratch, k)) return false;
      n -= k;
    }
    return true;
  }
};

struct Writer {
  FakeFileHandle* file;

  void bytes(const void* p, int64_t n) { osd_file_write(file, p, n); }
  void u8(uint8_t v) { bytes(&v, 1); }
  void u16(uint16_t v) {
    const uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
    bytes(b, 2);
  }
  void u32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    bytes(b, 4);
  }
  void seq(const ControlSequence& s) {
    int count = 0;
    while (count < SEQ_MAX && s.code[count] != CODE_NONE) count++;
    u16(uint16_t(count));
    for (int i = 0; i < count; i++) u32(code_to_saved(s.code[i]));
  }
};

// A sequence in the current format: count and saved codes.  Codes past the
// sixteenth are read and dropped.
bool read_seq_current(Reader& r, ControlSequence* seq) {
  codeseq_clear(seq);
  uint16_t count;
  if (!r.u16(&count)) return false;
  const int kept = count < SEQ_MAX ? count : SEQ_MAX;
  for (int i = 0; i < kept; i++) {
    uint32_t saved;
    if (!r.u32(&saved)) return false;
    seq->code[i] = code_from_saved(saved);
  }
  if (count > SEQ_MAX) {
    errorlog_printf("cfg: sequence of %d codes, the codes past %d are skipped\n", count, SEQ_MAX);
    return r.skip(int64_t(count - SEQ_MAX) * 4);
  }
  return true;
}

// A sequence in the old format: a keyboard part and a joystick part of
// `part_length` old codes each.
bool read_seq_old(Reader& r, int part_length, ControlSequence* seq) {
  codeseq_clear(seq);
  int len = 0;
  auto append = [&](ControlCode c) {
    if (len < SEQ_MAX) seq->code[len++] = c;
  };
  for (OldCodePart part : {OLD_PART_KEYBOARD, OLD_PART_JOYSTICK}) {
    int left = part_length;
    uint16_t old;
    ControlCode first;
    if (!r.u16(&old) || !cfg_translate_old_code(part, old, &first)) return false;
    left--;
    if (len == 1 && seq->code[0] == CODE_DEFAULT && standard_or_not(first)) {
      codeseq_clear(seq);
      len = 0;
    }
    const bool take = first != CODE_NONE && (len == 0 || (standard_or_not(seq->code[0]) && standard_or_not(first)));
    if (take) {
      if (len > 0) append(CODE_OR);
      append(first);
      while (left > 0) {
        ControlCode c;
        if (!r.u16(&old) || !cfg_translate_old_code(part, old, &c)) return false;
        left--;
        if (c == CODE_NONE) break;
        append(c);
      }
    }
    if (!r.skip(int64_t(left) * 2)) return false;
  }
  return true;
}

// Sequence reader of a file version: the part length of the old format, or
// 0 for the current format.
bool read_seq(Reader& r, int old_part_length, ControlSequence* seq) {
  return old_part_length == 0 ? read_seq_current(r, seq) : read_seq_old(r, old_part_length, seq);
}

// ---- default.cfg ----------------------------------------------------------------

std::array<DefaultInputEntry, DEFAULT_INPUT_ROWS> default_backup;
bool default_backup_taken = false;

int default_rows() {
  int n = 0;
  while (n < DEFAULT_INPUT_ROWS && default_input_table[n].type != IPT_END) n++;
  return n;
}

int default_part_length(uint8_t version) {
  switch (version) {
    case 4: return 1;
    case 5: return 2;
    case 6: return 8;
    case 7: return 0;
    default: return -1;
  }
}

// ---- game cfg ---------------------------------------------------------------------

int game_part_length(uint8_t version) {
  switch (version) {
    case 5: return 1;
    case 6: return 2;
    case 7: return 8;
    case 8: return 0;
    default: return -1;
  }
}

int entry_count(const InputPort* ports) {
  int n = 0;
  if (ports != nullptr)
    while ((ports[n].type & IPT_TYPE_MASK) != IPT_END) n++;
  return n;
}

bool read_entry(Reader& r, int old_part_length, InputPort* e) {
  return r.u32(&e->type) && r.u16(&e->mask) && r.u16(&e->default_value) && read_seq(r, old_part_length, &e->seq);
}

void write_entry(Writer& w, const InputPort& e) {
  w.u32(e.type);
  w.u16(e.mask);
  w.u16(e.default_value);
  w.seq(e.seq);
}

// Sensitivity (bits 8-15) and key delta (bits 16-23) of an analog extension.
constexpr uint32_t kAnalogSettings = 0x00ffff00;

// Takes a live entry read from the file into the game's entry when it is
// the same input: type and flags and mask as built.  Only the setting (the
// default value), the sequence and, for an analog extension, the
// sensitivity (at least 1) and the key delta come from the file.
void take_live_entry(int index, const InputPort& from_file, const InputPort& built, InputPort* live) {
  const bool extension = (built.type & IPT_TYPE_MASK) == IPT_EXTENSION;
  const uint32_t ignored = extension ? kAnalogSettings : 0;
  if (((from_file.type ^ built.type) & ~ignored) != 0 || from_file.mask != built.mask) {
    errorlog_printf("cfg: entry %d (type %08x, mask %04x) is not the game's (type %08x, mask %04x), skipped\n",
                    index, from_file.type, from_file.mask, built.type, built.mask);
    return;
  }
  live->default_value = from_file.default_value;
  live->seq = from_file.seq;
  if (extension) {
    uint32_t sensitivity = (from_file.type >> 8) & 0xff;
    if (sensitivity < 1) sensitivity = 1;
    const uint32_t delta = (from_file.type >> 16) & 0xff;
    live->type = (built.type & ~kAnalogSettings) | sensitivity << 8 | delta << 16;
  }
}

void read_game_cfg_from(Reader& r) {
  FakeFileHandle* file = r.file;
  MachineRuntime* m = Machine;
  const int n = entry_count(m->input_ports_default);

  uint8_t head[8];
  if (!r.bytes(head, 8) || std::memcmp(head, kGameMagic, 7) != 0) {
    r.damaged = true;
    return;
  }
  const int part_length = game_part_length(head[7]);
  if (part_length < 0) {
    r.damaged = true;
    return;
  }
  uint32_t stored;
  if (!r.u32(&stored)) return;
  if (stored != uint32_t(n)) {
    r.foreign = true;
    return;
  }

  // The entries as the game built them when the file was written: any
  // difference means the driver's definitions changed since.
  for (int i = 0; i < n; i++) {
    InputPort e{};
    if (!read_entry(r, part_length, &e)) return;
    const InputPort& built = m->input_ports_default[i];
    if (e.mask != built.mask || e.default_value != built.default_value || e.type != built.type ||
        codeseq_compare(&e.seq, &built.seq) != 0) {
      r.foreign = true;
      return;
    }
  }
  for (int i = 0; i < n; i++) {
    InputPort e{};
    if (!read_entry(r, part_length, &e)) return;
    take_live_entry(i, e, m->input_ports_default[i], &m->input_ports[i]);
  }

  for (int i = 0; i < COIN_COUNTERS; i++) coin_count[i] = coin_last[i] = coin_lockout[i] = 0;
  ticket_dispenser_count = 0;
  for (int i = 0; i < COIN_COUNTERS; i++)
    if (!r.u32(&coin_count[i])) return;
  if (!r.u32(&ticket_dispenser_count)) return;
  sndmix_read_levels(file);
}

// Reads the game's cfg: damaged when it is not a cfg file of a known version
// or ends inside its data; foreign (not used) when it was written for other
// input definitions.
CfgVerdict read_game_cfg(FakeFileHandle* file) {
  Reader r{file};
  read_game_cfg_from(r);
  return r.damaged ? CfgVerdict::damaged : r.foreign ? CfgVerdict::foreign : CfgVerdict::good;
}

}  // namespace

bool cfg_translate_old_code(OldCodePart part, uint16_t old_code, ControlCode* code) {
  const OldCode* t = part == OLD_PART_KEYBOARD ? kOldKeyCodes.data() : kOldJoyCodes.data();
  for (; t->old_code != -1; t++)
    if (t->old_code == old_code) {
      *code = ControlCode(t->code);
      return true;
    }
  *code = part == OLD_PART_KEYBOARD ? code_from_host_key(old_code) : code_from_host_joy(old_code);
  return *code != CODE_NONE;
}

namespace {

// A cfg file that is there but cannot be read is not replaced at the end of
// the run; a damaged one, or one written for other input definitions, is
// kept beside as <name>.bad.
bool keep_default_cfg;
bool keep_game_cfg;

void close_cfg(FakeFileHandle* file, CfgVerdict verdict, bool* keep) {
  if (user_file_read_failed(file, keep) || verdict == CfgVerdict::good) {
    osd_file_close(file);
    return;
  }
  const std::string path = file->source_path;
  const char* what = verdict == CfgVerdict::damaged ? "damaged" : "written for other input definitions";
  const std::string kept = osd_file_close_set_aside(file, ".bad");
  if (!kept.empty()) {
    user_file_say(path + ": " + what + ", kept as " + kept + "; a new one is written at the end of the run\n");
  } else {
    user_file_say(path + ": " + what + " and cannot be kept aside; it is not replaced\n");
    *keep = true;
  }
}

// Writes a cfg file unless it is to be kept; says when it is not saved.
template <typename Body>
void save_cfg(const char* name, bool* keep, Body body) {
  const bool kept = *keep;
  *keep = false;
  if (kept) return;
  const std::string shown = std::string(name) + ".cfg";
  FakeFileHandle* file = user_file_open_write(name, "", HOSTFILE_CONFIG, shown.c_str());
  if (file == nullptr) return;
  body(file);
  if (!user_file_close_write(file, shown.c_str())) errorlog_printf("cfg: %s could not be written\n", shown.c_str());
}

}  // namespace

void default_cfg_load() {
  osd_hotrod_defaults(default_input_table.data());
  default_backup = default_input_table;
  default_backup_taken = true;

  FakeFileHandle* file = user_file_open_read("default", "", HOSTFILE_CONFIG, &keep_default_cfg);
  if (file == nullptr) return;
  Reader r{file};
  uint8_t head[8];
  const int part_length = r.bytes(head, 8) && std::memcmp(head, kDefaultMagic, 7) == 0
                              ? default_part_length(head[7])
                              : -1;
  if (part_length < 0) r.damaged = true;
  if (part_length >= 0) {
    const int rows = default_rows();
    for (;;) {
      if (osd_file_tell(file) >= osd_file_size(file)) break;
      uint32_t type;
      ControlSequence built, user;
      if (!r.u32(&type) || !read_seq(r, part_length, &built) || !read_seq(r, part_length, &user)) break;
      for (int i = 0; i < rows; i++)
        if (default_backup[i].type == type && codeseq_compare(&default_backup[i].seq, &built) == 0)
          default_input_table[i].seq = user;
    }
  }
  close_cfg(file, r.damaged ? CfgVerdict::damaged : CfgVerdict::good, &keep_default_cfg);
}

void default_cfg_save() {
  if (!default_backup_taken) default_backup = default_input_table;
  save_cfg("default", &keep_default_cfg, [](FakeFileHandle* file) {
    Writer w{file};
    w.bytes(kDefaultMagic, 7);
    w.u8(kDefaultVersion);
    const int rows = default_rows();
    for (int i = 0; i < rows; i++) {
      w.u32(default_input_table[i].type);
      w.seq(default_backup[i].seq);
      w.seq(default_input_table[i].seq);
    }
  });
  default_input_table = default_backup;
  default_backup_taken = false;
}

int game_cfg_load() {
  default_cfg_load();
  int found = 0;
  FakeFileHandle* file = user_file_open_read(Machine->gamedrv->name, "", HOSTFILE_CONFIG, &keep_game_cfg);
  if (file != nullptr) {
    found = 1;
    close_cfg(file, read_game_cfg(file), &keep_game_cfg);
  }
  analog_start_flags_set();
  inport_update_frame();
  return found;
}

void game_cfg_save() {
  default_cfg_save();
  MachineRuntime* m = Machine;
  save_cfg(m->gamedrv->name, &keep_game_cfg, [m](FakeFileHandle* file) {
    Writer w{file};
    const int built = entry_count(m->input_ports_default);
    const int live = entry_count(m->input_ports);
    const int n = built < live ? built : live;
    w.bytes(kGameMagic, 7);
    w.u8(kGameVersion);
    w.u32(uint32_t(n));
    for (int i = 0; i < n; i++) write_entry(w, m->input_ports_default[i]);
    for (int i = 0; i < n; i++) write_entry(w, m->input_ports[i]);
    for (int i = 0; i < COIN_COUNTERS; i++) w.u32(coin_count[i]);
    w.u32(ticket_dispenser_count);
    sndmix_write_levels(file);
  });
}
