// The cheat engine: the table of cheats read from the cheat files, the
// patches they apply to the running game's memory frame by frame, and the
// watches that show memory bytes over the game picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HostBitmap;

constexpr int CHEAT_MAX = 3000;      // cheats in the table
constexpr int SUBCHEAT_MAX = 80;     // subcheats of one cheat
constexpr int CHEAT_LINE_MAX = 2047;  // characters of a cheat file line
constexpr int WATCH_MAX = 20;
constexpr int WATCH_LABEL_MAX = 254;  // characters of a watch label

// Cheat flags.
constexpr uint8_t CHEAT_ACTIVE = 0x01;
constexpr uint8_t CHEAT_WATCH_ONLY = 0x02;
constexpr uint8_t CHEAT_LABEL = 0x04;
constexpr uint8_t CHEAT_CHOSEN = 0x08;
constexpr uint8_t CHEAT_CHOSEN_BCD = 0x10;
constexpr uint8_t CHEAT_ONE_SHOT = 0x20;
constexpr uint8_t CHEAT_KEY_HELD = 0x40;
constexpr uint8_t CHEAT_SHOWN_PLUS_ONE = 0x80;

// Subcheat state flags.
constexpr uint16_t SUBCHEAT_DONE = 0x01;
constexpr uint16_t SUBCHEAT_WAITING = 0x02;
constexpr uint16_t SUBCHEAT_BIT_TYPE = 0x04;
constexpr uint16_t SUBCHEAT_VALUE_TYPE = 0x08;
constexpr uint16_t SUBCHEAT_DIRECT = 0x10;
constexpr uint16_t SUBCHEAT_CHOSEN_VALUE = 0x20;
constexpr uint16_t SUBCHEAT_WATCH = 0x40;

struct Subcheat {
  int cpu;
  unsigned address;  // masked with the CPU's address mask
  uint8_t data;
  uint8_t backup;
  uint8_t extra;
  int type;
  uint16_t flags;
  uint8_t minimum;
  uint8_t maximum;
  int delay;
  int countdown;
};

struct Cheat {
  char* name;     // never null once the cheat exists
  char* comment;  // "" when none
  uint8_t flags;
  int last_subcheat;  // index of the last subcheat
  Subcheat* subcheats;
  int activation_key;  // ControlCode, -1 = none
};

extern Cheat cheat_table[CHEAT_MAX];
extern int cheat_count;
extern int cheat_active_count;
// First name of the option "cheatfile": new cheats are appended there.
extern char cheat_save_target[256];

void cheat_engine_start();
void cheat_engine_stop();
void cheatfile_read_all();
void cheatfile_read(int append, const char* filename);
// Frees and clears the table ("Reload Database" and the stop).
void cheat_table_clear();
void cheat_set_type(Subcheat* subcheat, int type, int cheat_index);
void cheat_insert_new(int position);
void cheat_delete(int index);
void subcheat_insert_new(int cheat, int position);
void subcheat_delete(int cheat, int position);
void cheat_save(int index);

// Application.
extern int cheats_enabled;
extern int cheat_keys_suppressed;
extern int cheat_was_used;
void cheat_frame_update(HostBitmap* bitmap);
void cheat_activate(int index, int on);

int peek_endian_fix(const uint8_t* image, const Subcheat* subcheat);
void poke_endian_fix(uint8_t* image, const Subcheat* subcheat, int value);
int cheat_region_peek(const Subcheat* subcheat);
void cheat_region_poke(const Subcheat* subcheat, int value);
int cheat_region_read(const Subcheat* subcheat);
void cheat_region_write(const Subcheat* subcheat, int value);
int cheat_map_peek(const Subcheat* subcheat);
void cheat_map_poke(const Subcheat* subcheat, int value);
int cheat_map_read(const Subcheat* subcheat);
void cheat_map_write(const Subcheat* subcheat, int value);

// Watches.
struct CheatWatch {
  int owner;  // cheat index or -1
  int address;
  uint16_t cpu;
  uint8_t bytes;         // 0 = not in use, else 1 to 16
  uint8_t display_type;  // 0 hex, 1 decimal, 2 binary
  uint8_t label_type;    // 0 none, 1 address, 2 text
  char label[WATCH_LABEL_MAX + 1];
  uint16_t x, y;
};

extern CheatWatch cheat_watches[WATCH_MAX];
extern int watches_shown;
extern int watches_in_use;

void watch_clear(CheatWatch* watch);
void cheat_draw_watches(HostBitmap* bitmap);
// The text a watch draws (for the drawing and its tests).
void watch_text(const CheatWatch* watch, char* buffer, int size);
int watch_find_free();
void cheat_watch_subcheats(int cheat);
void watch_to_cheat(int watch);
void watch_save(int watch);
// Places a watch that a subcheat of cheat owner asks for.
void watch_place(int owner, int cpu, unsigned address);
// The CPU after (step +1) or before (-1) cpu that an editor may offer:
// audio CPUs are passed over while sound is off; stays when none qualifies.
int cheat_cpu_step(int cpu, int step);
// The key repeat of the cheat pages: held, the repeat speeds up from base.
int cheat_key_repeat(int type, int base);
// Pages of the cheat menu: state = selected item + 1; 0 goes back, -1
// closes the menu.
int watch_list_page(HostBitmap* bitmap, int state);
int watch_edit_page(HostBitmap* bitmap, int state, int watch);
// The watch list's item texts as drawn.
const std::vector<std::string>& watch_list_items();
// Hex digits of an address on a CPU: its address bits / 4 rounded up, at least 1.
int cheat_address_digits(int cpu);
// True for the type codes the cheat editor offers (the others do nothing).
bool cheat_type_listed(int type);

// Shared by the cheat pages: a shift key held, the lines of one "Pan Up" or
// "Pan Down" step, and a selection moved by those keys (clamped to 0..last).
bool cheat_shift_held();
int cheat_page_size();
int cheat_pan(int selected, int last);
// "UI Cancel" goes back (0), "Config Menu" closes everything (-1), both with
// a full redraw; else 1.
int cheat_page_leave_keys();

// The cheat menu and its pages.
int cheat_top_menu(HostBitmap* bitmap, int state);
int cheat_enable_page(HostBitmap* bitmap, int state);
int cheat_edit_list_page(HostBitmap* bitmap, int state);
int cheat_help_page(HostBitmap* bitmap, int state);
int cheat_options_page(HostBitmap* bitmap, int state);
int cheat_comment_page(HostBitmap* bitmap, int state, int cheat);
int cheat_value_page(HostBitmap* bitmap, int state, int cheat);
int cheat_edit_page(HostBitmap* bitmap, int state, int cheat);
// The name an activation key is shown with; "(none)" for -1 and unknown codes.
const char* cheat_key_name(int code);
constexpr int CHEAT_PRESET_COUNT = 34;
extern const char* const cheat_preset_names[CHEAT_PRESET_COUNT + 1];
// The texts of the cheat page drawn last: items and right column ("" for
// none), and their drawing as a menu (flags as ui_menu_render's).
extern std::vector<std::string> cheat_page_items;
extern std::vector<std::string> cheat_page_values;
void cheat_page_render(HostBitmap* bitmap, int selected, bool with_values, const char* flags = nullptr);

// The memory search.
struct SearchArea {
  int start;
  int end;  // inclusive
  uint8_t* buffer;  // owned, end - start + 1 bytes; null ends a table
};
constexpr int SEARCH_AREA_MAX = 64;
enum SearchTable { SEARCH_START, SEARCH_LAST, SEARCH_MATCH, SEARCH_SAVED_LAST, SEARCH_SAVED_MATCH, SEARCH_TABLES };
extern SearchArea search_tables[SEARCH_TABLES][SEARCH_AREA_MAX];
enum SearchKind { SEARCH_LIVES, SEARCH_TIMERS, SEARCH_ENERGY, SEARCH_STATUS, SEARCH_SLOW };
constexpr int SEARCH_RESULTS_SHOWN = 500;

extern int search_cpu;
extern int search_speed;  // 0 Fast .. 4 All Memory
// One flag per non-marker entry of the search CPU's write map.
extern std::vector<uint8_t> search_area_flags;
extern int search_value;
extern int search_delta;
extern int search_energy_mode;  // E, L, G, LE, GE, NE, FE
extern int search_status_mode;  // E, NE
extern int search_slow_mode;    // E, NE
extern int search_restore_state;  // 0 not started, 1 started, 2 restored, 3 restorable
extern int search_alloc_failed;

// The new match of one byte: mode is the shift flag for Lives and the
// chosen mode for Energy, Status and Slow But Sure; Lives and Timers compare
// with search_value and search_delta.
uint8_t search_compare(int kind, int mode, uint8_t last, uint8_t current, uint8_t start, uint8_t match);
void search_areas_by_speed(int cpu);
int search_tables_alloc(int cpu);
void search_table_clear(int table);
// The search's share of the engine start and stop.
void search_engine_start();
void search_engine_stop();
int search_start_page(HostBitmap* bitmap, int state);
int search_continue_page(HostBitmap* bitmap, int state);
int search_results_page(HostBitmap* bitmap, int state);
int search_area_page(HostBitmap* bitmap, int state);
void search_restore();
void search_result_to_cheat(int n);
void cheat_add_from_value(unsigned address, int value, int cpu);
