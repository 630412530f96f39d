// Options from "vorn.cfg" and the command line.
#include "config.h"

#include <allegro.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "config_file.h"
#include "driver.h"
#include "fileio.h"
#include "osdepend.h"

RunOptions run_options;
HostSettings host_settings;
DirectorySettings directory_settings;
int ignore_config_file = 0;

namespace {

// Keys and defaults of section "tweaked", in reading order.
struct TweakedKey {
  // The name is compared case-sensitively by tweaked_key_index, and the position in the table is
  // also the index into host_settings.tweaked.
  const char* key;
  int value;
};

constexpr TweakedKey tweaked_keys[TWEAKED_KEY_COUNT] = {
    {"224x288_h", 95},     {"224x288_v", 84},     {"240x256_h", 103},    {"240x256_v", 35},
    {"256x240_h", 85},     {"256x240_v", 67},     {"256x256_h", 108},    {"256x256_v", 35},
    {"256x256_hor_h", 85}, {"256x256_hor_v", 96}, {"288x224_h", 95},     {"288x224_v", 12},
    {"240x320_h", 90},     {"240x320_v", 140},    {"320x240_h", 95},     {"320x240_v", 12},
    {"336x240_h", 95},     {"336x240_v", 12},     {"384x224_h", 108},    {"384x224_v", 12},
    {"384x240_h", 108},    {"384x240_v", 12},     {"384x256_h", 108},    {"384x256_v", 35},
    {"224x288arc_h", 93},  {"224x288arc_v", 56},  {"288x224arc_h", 93},  {"288x224arc_v", 9},
    {"256x240arc_h", 93},  {"256x240arc_v", 9},   {"256x256arc_h", 93},  {"256x256arc_v", 23},
    {"320x240arc_h", 105}, {"320x240arc_v", 9},   {"320x256arc_h", 105}, {"320x256arc_v", 23},
    {"352x240arc_h", 106}, {"352x240arc_v", 9},   {"352x256arc_h", 106}, {"352x256arc_v", 23},
    {"368x224arc_h", 106}, {"368x224arc_v", 9},   {"368x240arc_h", 106}, {"368x240arc_v", 9},
    {"368x256arc_h", 106}, {"368x256arc_v", 23},  {"512x224arc_h", 191}, {"512x224arc_v", 9},
    {"512x256arc_h", 191}, {"512x256arc_v", 23},  {"512x448arc_h", 191}, {"512x448arc_v", 9},
    {"512x512arc_h", 191}, {"512x512arc_v", 23},  {"640x480arc_h", 193}, {"640x480arc_v", 9},
};

struct JoystickName {
  const char* text;
  int32_t id;
};

constexpr JoystickName joystick_names[] = {
    {"none", 0},                 {"auto", -1},               {"standard", 0x53544420},
    {"dual", 0x32504144},        {"4button", 0x34425554},    {"6button", 0x36425554},
    {"8button", 0x38425554},     {"fspro", 0x4650524f},      {"wingex", 0x57494e47},
    {"sidewinder", 0x53574147},  {"gamepadpro", 0x4750524f}, {"grip", 0x47524950},
    {"grip4", 0x47524934},       {"sneslpt1", 0x534e4531},   {"sneslpt2", 0x534e4532},
    {"sneslpt3", 0x534e4533},    {"psxlpt1", 0x50535831},    {"psxlpt2", 0x50535832},
    {"psxlpt3", 0x50535833},     {"n64lpt1", 0x4e363431},    {"n64lpt2", 0x4e363432},
    {"n64lpt3", 0x4e363433},     {"wingwarrior", 0x57574152}, {"segaisa", 0x53454749},
    {"segapci", 0x53454750},     {"db9lpt1", 0x44423931},    {"db9lpt2", 0x44423932},
    {"db9lpt3", 0x44423933},     {"tgxlpt1", 0x54475831},    {"tgxlpt2", 0x54475832},
    {"tgxlpt3", 0x54475833},
};

struct VesaName {
  const char* text;
  int32_t id;
};

constexpr VesaName vesa_names[] = {
    {"vesa1", GFX_ID_VESA1}, {"vesa2b", GFX_ID_VESA2B}, {"vesa2l", GFX_ID_VESA2L},
    {"vesa3", GFX_ID_VESA3}};

constexpr const char* monitor_names[] = {"standard", "ntsc", "pal", "arcade"};

// Values that count as an absent key.
constexpr int absent_int = -777;
// The marker is exactly representable as a float, so comparing with == is reliable.
constexpr float absent_real = 9999.0f;

// The largest screen size a resolution option may ask for.
constexpr int max_resolution = 4096;

// Shared by all the option readers and set through options_set_reading_state. argv is borrowed and
// must stay valid as long as options are read.
struct ReadingState {
  int argc = 0;
  char** argv = nullptr;
  std::string game;  // section of the running game; empty when none
};

ReadingState reading;

bool same_text(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// The text comes without its leading dash. A null short_key means the option has no short form.
bool names_key(const char* text, const char* key, const char* short_key) {
  return same_text(text, key) || (short_key && same_text(text, short_key));
}

// Decimal text to an integer; text that is no number gives 0.
int decimal_int(const char* text) {
  // strtol saturates at the limits of long, which may be wider than int, so the result is clamped
  // before the cast. Base 10 makes "010" ten here, while file_int reads it as eight.
  long v = strtol(text, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

float decimal_real(const char* text) { return strtof(text, nullptr); }

// Text other than the three words is taken as a number, so "1" gives 1 and an unknown word gives
// 0.
int switch_text_value(const char* text) {
  if (same_text(text, "no")) return OPTION_OFF;
  if (same_text(text, "yes")) return OPTION_ON;
  if (same_text(text, "auto")) return OPTION_AUTO;
  return decimal_int(text);
}

// Turns a default into the word written to the file, which switch_text_value can read back. The
// auto value is tested first, or it would be written as a plain yes or no.
const char* switch_text(int value) {
  if (value == OPTION_AUTO) return "auto";
  return value ? "yes" : "no";
}

// Tells only that a game is selected, not that the file has a section for it. The number readers
// therefore pass the value found so far as the default, and a missing section leaves it unchanged.
bool has_game_section() { return !ignore_config_file && !reading.game.empty(); }

// The value following the last "-key" (or "-short") on the command line, or
// null.  A value option as the last argument changes nothing.
const char* command_line_value(const char* key, const char* short_key) {
  const char* value = nullptr;
  for (int i = 1; i < reading.argc; i++) {
    const char* arg = reading.argv[i];
    // The value is stepped over once taken, so it is not examined as an option itself, and it may
    // start with a dash: "-volume -5" gives "-5". With "-sr 22050 -sr 11025" the later value wins.
    if (arg[0] == '-' && names_key(arg + 1, key, short_key) && i + 1 < reading.argc) {
      value = reading.argv[++i];
    }
  }
  return value;
}

// The file's numbers: integers in C notation (0x.. hexadecimal, 0.. octal);
// an empty value counts as absent.
int file_int(const char* section, const char* key, int def) {
  // Only a missing or empty value gives def. Text that is present but not numeric gives 0, and the
  // caller cannot tell it from a written zero.
  const std::optional<std::string> text = config_value(section, key);
  if (!text || text->empty()) return def;
  long v = strtol(text->c_str(), nullptr, 0);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Works like file_int, with def for a missing or empty value. strtof also accepts "inf" and "nan",
// so callers that need a finite number must check, as real_option does.
float file_real(const char* section, const char* key, float def) {
  const std::optional<std::string> text = config_value(section, key);
  if (!text || text->empty()) return def;
  return strtof(text->c_str(), nullptr);
}

std::string number_text(int v) { return std::to_string(v); }

std::string number_text(float v) {
  // Large enough for any finite float in %f form: at most 39 digits, a sign, the point and six
  // decimals.
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(v));
  return text;
}

// The file's text of a key, missing keys written with their default first;
// then the game's own section.
std::string file_text(const char* section, const char* key, const char* def) {
  // Callers test ignore_config_file before coming here. An empty value counts as present and is
  // returned as it is, unlike in the number readers.
  std::optional<std::string> value = config_value(section, key);
  if (!value) {
    config_set_value(section, key, def);
    value = def;
  }
  // The game's section overrides the general one but is never filled with defaults, so a key
  // appears there only if something else put it there.
  if (!reading.game.empty()) {
    if (std::optional<std::string> own = config_value(reading.game.c_str(), key)) value = own;
  }
  return *value;
}

}  // namespace

// Gives the position of a key in the table, or -1 when the name is unknown.
int tweaked_key_index(const char* key) {
  for (int i = 0; i < TWEAKED_KEY_COUNT; i++) {
    if (strcmp(tweaked_keys[i].key, key) == 0) return i;
  }
  return -1;
}

// Must run before any option is read. A null game name switches the per-game section off; the name
// is copied, whereas argv is only pointed to.
void options_set_reading_state(int argc, char** argv, const char* game_name) {
  reading.argc = argc;
  reading.argv = argv;
  reading.game = game_name ? game_name : "";
}

// The sources are applied in rising priority: def, the general section, the game's section, then
// the command line from left to right. A later switch overrides an earlier one.
int option_read_bool(const char* section, const char* key, const char* short_key, int def) {
  int value = def;
  if (!ignore_config_file) {
    // The default makes a round trip through text, because file_text writes it to the file when
    // the key is missing. A def of 1 becomes "yes" and comes back as OPTION_ON.
    value = switch_text_value(file_text(section, key, switch_text(def)).c_str());
  }
  for (int i = 1; i < reading.argc; i++) {
    const char* arg = reading.argv[i];
    if (arg[0] != '-') continue;
    const char* rest = arg + 1;
    // The plain name is tried before the prefixes, since some keys begin with "no" themselves:
    // "-norotate" turns norotate on and "-nonorotate" turns it off.
    if (names_key(rest, key, short_key))
      value = OPTION_ON;
    else if (strncasecmp(rest, "no", 2) == 0 && names_key(rest + 2, key, short_key))
      value = OPTION_OFF;
    else if (strncasecmp(rest, "auto", 4) == 0 && names_key(rest + 4, key, short_key))
      value = OPTION_AUTO;
  }
  return value;
}

// Applies the same priority as the switches: default, general section, game's section, command
// line. The result is not range checked here; options_parse clamps where a limit matters.
int option_read_int(const char* section, const char* key, const char* short_key, int def) {
  int value = def;
  if (!ignore_config_file) {
    value = file_int(section, key, absent_int);
    // A missing key, an empty value and the marker number itself all end here, and the default is
    // written to the file so that the user finds the key there.
    if (value == absent_int) {
      config_set_value(section, key, number_text(def));
      value = def;
    }
    // The value so far serves as the default, so a game section without this key changes nothing.
    if (has_game_section()) value = file_int(reading.game.c_str(), key, value);
  }
  // The command line is decimal only: "0x10" gives 0 here, but 16 when it stands in the file.
  if (const char* arg = command_line_value(key, short_key)) value = decimal_int(arg);
  return value;
}

// The float counterpart of option_read_int, with the same order of sources. A NaN from the file
// compares unequal to the marker and is passed on to the caller.
float option_read_float(const char* section, const char* key, const char* short_key, float def) {
  float value = def;
  if (!ignore_config_file) {
    value = file_real(section, key, absent_real);
    if (value == absent_real) {
      // The default is stored with six decimals, so 1.0 appears in the file as 1.000000.
      config_set_value(section, key, number_text(def));
      value = def;
    }
    if (has_game_section()) value = file_real(reading.game.c_str(), key, value);
  }
  if (const char* arg = command_line_value(key, short_key)) value = decimal_real(arg);
  return value;
}

// The text is returned unconverted and unchecked. Callers map it to a number or an id themselves,
// and an empty value in the file stays empty.
std::string option_read_string(const char* section, const char* key, const char* short_key,
                               const char* def) {
  std::string value = ignore_config_file ? std::string(def) : file_text(section, key, def);
  if (const char* arg = command_line_value(key, short_key)) value = arg;
  return value;
}

namespace {

// A text key of the file (and the game's section) that the command line
// does not set.
std::string file_option_string(const char* section, const char* key, const char* def) {
  return ignore_config_file ? std::string(def) : file_text(section, key, def);
}

template <typename T>
T clamp_to(T value, T low, T high) {
  // A NaN fails both comparisons and would come back unchanged, which is why real_option tests for
  // it before clamping.
  return value < low ? low : value > high ? high : value;
}

// "WxH" (first 10 characters) into the screen size and the vector bitmap
// size.  A size that is not positive or above the limit counts as "auto".
void parse_resolution(const std::string& text) {
  // Zero in both fields stands for auto. They are cleared first so that each early return leaves
  // auto in force; the vector size is changed only by a valid resolution.
  host_settings.gfx_width = 0;
  host_settings.gfx_height = 0;
  if (same_text(text.c_str(), "auto")) return;
  // Ten characters are enough for the largest permitted size, "4096x4096", which has nine.
  std::string head = text.substr(0, 10);
  size_t cut = head.find_first_of("xX");
  // For "640x480" the cut is at 3, giving 640 and 480. In "640x480x16" the height still reads as
  // 480, because the conversion stops at the second x. Without any x the height is 0 and the text
  // is rejected below.
  int width = decimal_int(head.substr(0, cut).c_str());
  int height = cut == std::string::npos ? 0 : decimal_int(head.substr(cut + 1).c_str());
  if (width <= 0 || height <= 0 || width > max_resolution || height > max_resolution) {
    errorlog_printf("resolution %s is not valid, using auto\n", text.c_str());
    return;
  }
  host_settings.gfx_width = width;
  host_settings.gfx_height = height;
  run_options.vector_width = width;
  run_options.vector_height = height;
}

// A real option clamped into its range; a value that is no number (NaN)
// gives the default.
float real_option(const char* key, float def, float low, float high) {
  // Widened to double so that the clamp and the NaN test work on one type. An infinite value is
  // clamped like any other: "inf" for gamma gives 2.0.
  const double v = option_read_float("config", key, nullptr, def);
  if (std::isnan(v)) {
    errorlog_printf("%s is not a number, using %f\n", key, static_cast<double>(def));
    return def;
  }
  return static_cast<float>(clamp_to(v, static_cast<double>(low), static_cast<double>(high)));
}

// Any text other than "auto" switches automatic skipping off, even when it is no number: "15"
// gives a fixed skip of 11, and a stray word gives 0.
void read_frameskip() {
  std::string text = option_read_string("config", "frameskip", "fs", "auto");
  if (same_text(text.c_str(), "auto")) {
    host_settings.frameskip = 0;
    host_settings.autoframeskip = 1;
  } else {
    host_settings.frameskip = clamp_to(decimal_int(text.c_str()), 0, 11);
    host_settings.autoframeskip = 0;
  }
}

// An unknown name falls back to the same mode as the option's default, "vesa3", and is only
// logged.
int32_t vesamode_id(const std::string& text) {
  for (const VesaName& v : vesa_names) {
    if (same_text(text.c_str(), v.text)) return v.id;
  }
  errorlog_printf("%s is not a valid entry for vesamode\n", text.c_str());
  return GFX_ID_VESA3;
}

// An unknown name gives 0, the id of "none", so a misspelt driver leaves the joystick off.
int32_t joystick_id(const std::string& text) {
  for (const JoystickName& j : joystick_names) {
    if (same_text(text.c_str(), j.text)) {
      errorlog_printf("using joystick %s = %08x\n", text.c_str(), static_cast<unsigned>(j.id));
      return j.id;
    }
  }
  errorlog_printf("%s is not a valid entry for a joystick\n", text.c_str());
  return 0;
}

// The id is the position in monitor_names, so the order of that table matters and the loop bound
// must match its length. An unknown name silently gives 0, the standard monitor.
int32_t monitor_id(const std::string& text) {
  for (int i = 0; i < 4; i++) {
    if (same_text(text.c_str(), monitor_names[i])) return i;
  }
  return 0;
}

// A negative index means that no game is chosen. Any other index must lie within game_list, as it
// is not checked here.
const char* game_name_of(int game_index) {
  if (game_index < 0) return nullptr;
  return game_list[game_index]->name;
}

}  // namespace

// Reads the directory without a game, so a game's own section cannot change it. The reading state
// it leaves behind has no game name; options_parse or options_setup_paths sets it again.
void options_read_inp_dir(int argc, char** argv) {
  options_set_reading_state(argc, argv, nullptr);
  directory_settings.inp_dir = option_read_string("directory", "inp", nullptr, "INP");
}

void options_setup_paths(int argc, char** argv, int game_index, const char* rom_directory) {
  DirectorySettings& d = directory_settings;
  // Cleared on every call, so that a -romdir from an earlier command line does not linger.
  d.romdir_given = false;
  d.romdir.clear();
  options_set_reading_state(argc, argv, game_name_of(game_index));
  // A directory passed by the caller replaces both the file's rompath and one on the command line.
  // The option is then not read at all, so its default is not written to the file either.
  if (rom_directory == nullptr || rom_directory[0] == '\0')
    d.rompath = option_read_string("directory", "rompath", nullptr, ".;ROMS");
  else
    d.rompath = rom_directory;
  d.samplepath = option_read_string("directory", "samplepath", nullptr, ".;SAMPLES");
  // The bound leaves out a trailing -romdir without a value. If the option is repeated, the last
  // one counts.
  for (int i = 1; i + 1 < argc; i++) {
    if (same_text(argv[i], "-romdir")) {
      d.romdir_given = true;
      d.romdir = argv[++i];
    }
  }
  // Comes last because it needs both paths in their final form.
  decompose_rom_sample_path(d.rompath.c_str(), d.samplepath.c_str());
}

// Fills the three settings structures for one game. Options are read first, some of them only as
// text, and converted at the end, where the shorthand resolution and the debugger may still
// override them. The index must name a real game, since its record is used without a check.
void options_parse(int argc, char** argv, int game_index, const char* rom_directory) {
  HostSettings& h = host_settings;
  RunOptions& r = run_options;
  DirectorySettings& d = directory_settings;
  const GameRecord* game = game_list[game_index];
  options_set_reading_state(argc, argv, game->name);

  // The library's three-button mouse emulation off, in the file as well.
  config_set_value(nullptr, "emulate_three", "no");
  set_config_string(nullptr, "emulate_three", "no");

  h.scanlines = option_read_bool("config", "scanlines", nullptr, 1);
  h.stretch = option_read_bool("config", "stretch", nullptr, 1);
  r.artwork = option_read_bool("config", "artwork", nullptr, 1);
  r.samples = option_read_bool("config", "samples", nullptr, 1);
  h.vsync = option_read_bool("config", "vsync", nullptr, 0);
  h.waitvsync = option_read_bool("config", "waitvsync", nullptr, 0);
  h.triplebuffer = option_read_bool("config", "triplebuffer", nullptr, 0);
  h.tweak = option_read_bool("config", "tweak", nullptr, 0);
  // Kept as text and turned into an id among the final conversions.
  std::string vesamode = option_read_string("config", "vesamode", nullptr, "vesa3");
  h.mmx = option_read_bool("config", "mmx", nullptr, OPTION_AUTO);
  h.dirty = option_read_bool("config", "dirty", nullptr, OPTION_AUTO);
  r.antialias = option_read_bool("config", "antialias", nullptr, 1);
  r.translucency = option_read_bool("config", "translucency", nullptr, 1);
  h.vgafreq = option_read_int("config", "vgafreq", nullptr, -1);
  h.alwayssynced = option_read_bool("config", "alwayssynced", nullptr, 0);
  std::string depth = option_read_string("config", "depth", nullptr, "auto");
  h.skiplines = option_read_int("config", "skiplines", nullptr, 0);
  h.skipcolumns = option_read_int("config", "skipcolumns", nullptr, 0);
  // Held as a real number here and stored later in 16.16 fixed point: a beam of 1.5 becomes 98304.
  float beam = real_option("beam", 1.0f, 1.0f, 16.0f);
  r.flicker = real_option("flicker", 0.0f, 0.0f, 100.0f);
  h.gamma = real_option("gamma", 1.0f, 0.5f, 2.0f);
  read_frameskip();
  r.norotate = option_read_bool("config", "norotate", nullptr, 0);
  r.ror = option_read_bool("config", "ror", nullptr, 0);
  r.rol = option_read_bool("config", "rol", nullptr, 0);
  r.flipx = option_read_bool("config", "flipx", nullptr, 0);
  r.flipy = option_read_bool("config", "flipy", nullptr, 0);
  h.soundcard = option_read_int("config", "soundcard", nullptr, -1);
  // The setting is the reverse of the option: ym3812opl asks for the real chip, so zero there
  // gives 1 here and anything else gives 0.
  r.emulated_ym3812 = option_read_bool("config", "ym3812opl", nullptr, 0) == 0 ? 1 : 0;
  // Requests outside the range are moved to its nearer end: 96000 becomes 50000.
  r.samplerate = clamp_to(option_read_int("config", "samplerate", "sr", 44100), 5000, 50000);
  h.stereo = option_read_bool("config", "stereo", nullptr, 1);
  // Volume only attenuates, so a positive number becomes 0.
  h.volume = clamp_to(option_read_int("config", "volume", nullptr, 0), -32, 0);
  h.sampleratedetect = option_read_bool("config", "sampleratedetect", nullptr, 1);
  r.resamplefilter = option_read_bool("config", "resamplefilter", nullptr, 1);
  h.mouse = option_read_bool("config", "mouse", nullptr, 1);
  std::string joystick = option_read_string("config", "joystick", "joy", "none");
  h.steadykey = option_read_bool("config", "steadykey", nullptr, 0);
  h.hotrod = 0;
  if (option_read_bool("config", "hotrod", nullptr, 0)) h.hotrod = 1;
  // Both switches are read unconditionally, so both keys get their defaults in the file. When both
  // are on, this one wins.
  if (option_read_bool("config", "hotrodse", nullptr, 0)) h.hotrod = 2;
  r.cheat = option_read_bool("config", "cheat", nullptr, 0);
  h.cheatfile_option = option_read_string("config", "cheatfile", "cf", "CHEAT.DAT");
  h.historyfile_option = option_read_string("config", "historyfile", nullptr, "HISTORY.DAT");
  h.vorninfofile_option = option_read_string("config", "vorninfofile", nullptr, "VORNINFO.DAT");
  std::string resolution = option_read_string("config", "resolution", nullptr, "auto");
  std::string vectorres = option_read_string("config", "vectorres", nullptr, "auto");

  d.hi_dir = option_read_string("directory", "hi", nullptr, "HI");
  d.sta_dir = option_read_string("directory", "sta", nullptr, "STA");
  // "-cheat" and "-artwork" are switches on the command line: their
  // directories come from the file only.
  d.cheat_dir = file_option_string("directory", "cheat", ".");
  d.memcard_dir = option_read_string("directory", "memcard", nullptr, "MEMCARD");
  d.nvram_dir = option_read_string("directory", "nvram", nullptr, "NVRAM");
  d.artwork_dir = file_option_string("directory", "artwork", "ARTWORK");
  d.cfg_dir = option_read_string("directory", "cfg", nullptr, "CFG");
  d.snap_dir = option_read_string("directory", "snap", nullptr, "SNAP");

  errorlog_printf("cheatfile = %s - cheatdir = %s\n", h.cheatfile_option.c_str(),
                  d.cheat_dir.c_str());

  std::string language = option_read_string("config", "language", nullptr, "english");
  // The handle of an earlier call is closed before it is overwritten, or it would leak when
  // options are parsed again.
  if (r.language_file) osd_file_close(r.language_file);
  r.language_file = osd_fopen(nullptr, language.c_str(), HOSTFILE_LANGUAGE, 0);

  for (int i = 0; i < TWEAKED_KEY_COUNT; i++) {
    int v = option_read_int("tweaked", tweaked_keys[i].key, nullptr, tweaked_keys[i].value);
    // Only the low eight bits are kept, so 300 becomes 44 and -1 becomes 255.
    h.tweaked[i] = static_cast<uint8_t>(v & 0xff);
  }

  // Sets the reading state again from the same arguments and game, so the options read after it
  // still see the game's section.
  options_setup_paths(argc, argv, game_index, rom_directory);

  std::string monitor = option_read_string("config", "monitor", nullptr, "standard");
  // A shift beyond the 8-bit horizontal and 10-bit vertical timing values
  // means nothing; clamped here, the centring sums cannot overflow.
  h.centerx = clamp_to(option_read_int("config", "centerx", nullptr, 0), -255, 255);
  h.centery = clamp_to(option_read_int("config", "centery", nullptr, 0), -1023, 1023);
  h.waitinterlace = option_read_bool("config", "waitinterlace", nullptr, 0);

  // Final conversions.
  r.beam = static_cast<int32_t>(clamp_to(static_cast<double>(beam) * 65536.0, 65536.0, 1048576.0));
  h.vesamode = vesamode_id(vesamode);
  for (int i = 1; i < argc; i++) {
    const char* arg = argv[i];
    // The shorthand "-640x480" sets both resolutions and overrides the named options. The x is
    // required, so that a negative value such as the "-5" in "-volume -5" is not mistaken for a
    // size.
    if (arg[0] == '-' && arg[1] >= '0' && arg[1] <= '9' && strpbrk(arg, "xX")) {
      resolution = arg + 1;
      vectorres = arg + 1;
    }
  }
  parse_resolution(resolution);
  // A vector game may replace the size just set. The test for "auto" is needed because
  // parse_resolution clears the screen size first and would discard it.
  if ((game->machine->video_attributes & VIDEO_TYPE_VECTOR) && !same_text(vectorres.c_str(), "auto"))
    parse_resolution(vectorres);
  h.joystick = joystick_id(joystick);
  h.monitor = monitor_id(monitor);
  // "auto" is no number and gives 0, which also stands for any unsupported depth such as 24.
  int depth_value = decimal_int(depth.c_str());
  r.depth = (depth_value == 8 || depth_value == 15 || depth_value == 16 || depth_value == 32)
                ? depth_value : 0;
  // Comes after all other settings, because the debugger's fixed 640x480 screen must override
  // whatever resolution and dirty setting were chosen above.
  if (r.debugger_enabled) {
    h.gfx_width = 640;
    h.gfx_height = 480;
    r.debugger_width = 640;
    r.debugger_height = 480;
    r.vector_width = 640;
    r.vector_height = 480;
    h.dirty = 0;
  }
}
