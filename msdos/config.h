// Run options: "vorn.cfg" (sections "config", "directory", "tweaked" and the
// running game's own section) overridden by the command line.  The core's
// options go into run_options, the host's into host_settings, the paths into
// directory_settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FakeFileHandle;

// The options record of the core, zeroed by main before anything else.
struct RunOptions {
  FakeFileHandle* record_file;
  FakeFileHandle* playback_file;
  FakeFileHandle* language_file;
  int32_t debugger_enabled;
  int32_t cheat;
  int32_t skip_warnings;
  int32_t samplerate;
  int32_t samples;
  int32_t emulated_ym3812;
  int32_t resamplefilter;
  int32_t depth;
  int32_t vector_width;
  int32_t vector_height;
  int32_t debugger_width;
  int32_t debugger_height;
  int32_t norotate;
  int32_t ror;
  int32_t rol;
  int32_t flipx;
  int32_t flipy;
  int32_t beam;  // 16.16 fixed point
  float flicker;
  int32_t translucency;
  int32_t antialias;
  int32_t artwork;
  int32_t start_state;  // save-state position to load at start, 0 = none
};

extern RunOptions run_options;

// Switch values.
constexpr int OPTION_OFF = 0;
constexpr int OPTION_ON = 1;
constexpr int OPTION_AUTO = -1;

// Allegro's four-character VESA driver ids.
constexpr int32_t GFX_ID_VESA1 = 0x56424531;
constexpr int32_t GFX_ID_VESA2B = 0x56423242;
constexpr int32_t GFX_ID_VESA2L = 0x5642324c;
constexpr int32_t GFX_ID_VESA3 = 0x56424533;

constexpr int TWEAKED_KEY_COUNT = 56;

// The host's options, each named after its key; read by the display, frame
// update, audio and input code.
struct HostSettings {
  // display
  int32_t scanlines;
  int32_t stretch;
  int32_t vsync;
  int32_t waitvsync;
  int32_t triplebuffer;
  int32_t tweak;
  int32_t vesamode;  // GFX_ID_VESA*
  int32_t dirty;
  int32_t vgafreq;
  int32_t alwayssynced;
  int32_t skiplines;
  int32_t skipcolumns;
  int32_t monitor;  // 0 standard, 1 ntsc, 2 pal, 3 arcade
  int32_t centerx;
  int32_t centery;
  int32_t waitinterlace;
  int32_t gfx_width;
  int32_t gfx_height;
  // frame update
  float gamma;
  int32_t frameskip;
  int32_t autoframeskip;
  int32_t mmx;
  // audio
  int32_t soundcard;
  int32_t stereo;
  int32_t volume;
  int32_t sampleratedetect;
  // input
  int32_t mouse;
  int32_t joystick;  // Allegro joystick driver id
  int32_t steadykey;
  int32_t hotrod;  // 0 none, 1 hotrod, 2 hotrodse
  // user interface
  std::string cheatfile_option;
  std::string historyfile_option = "HISTORY.DAT";  // also for -listinfo, before the options are read
  std::string vorninfofile_option = "VORNINFO.DAT";
  // VGA CRTC totals of section "tweaked", in key order
  uint8_t tweaked[TWEAKED_KEY_COUNT];
};

extern HostSettings host_settings;

// Index of a key in host_settings.tweaked, -1 when there is none.
int tweaked_key_index(const char* key);

// The paths and directories of the file layer.  Every text is owned here.
// They hold the defaults until the options are read.
struct DirectorySettings {
  std::string rompath = ".;ROMS";
  std::string samplepath = ".;SAMPLES";
  bool romdir_given = false;  // "-romdir" replaces the set name in ROM and sample searches
  std::string romdir;
  std::string nvram_dir = "NVRAM";
  std::string hi_dir = "HI";
  std::string cfg_dir = "CFG";
  std::string inp_dir = "INP";
  std::string sta_dir = "STA";
  std::string artwork_dir = "ARTWORK";
  std::string memcard_dir = "MEMCARD";
  std::string snap_dir = "SNAP";
  std::string cheat_dir = ".";
};

extern DirectorySettings directory_settings;

// Set by main's pre-scan of "-ignorecfg": the file is neither read nor written.
extern int ignore_config_file;

// The readers of one key, by the file / game section / command line rule.
// The section is "config", "directory" or "tweaked"; short_key may be null.
int option_read_bool(const char* section, const char* key, const char* short_key, int def);
int option_read_int(const char* section, const char* key, const char* short_key, int def);
float option_read_float(const char* section, const char* key, const char* short_key, float def);
std::string option_read_string(const char* section, const char* key, const char* short_key,
                               const char* def);

// Sets the reading state: the argument list (argv[0] is the program) and the
// running game's section name (null or empty when no game is chosen).
void options_set_reading_state(int argc, char** argv, const char* game_name);

void options_read_inp_dir(int argc, char** argv);
void options_parse(int argc, char** argv, int game_index, const char* rom_directory);
void options_setup_paths(int argc, char** argv, int game_index, const char* rom_directory);

// The documented options (option_list.cpp).
enum OptionKind { OPTION_KIND_SWITCH, OPTION_KIND_INTEGER, OPTION_KIND_REAL, OPTION_KIND_TEXT, OPTION_KIND_COMMAND };
struct OptionDoc {
  const char* name;
  const char* short_name;  // null when none
  OptionKind kind;
  const char* section;     // "" for options of the command line only
  const char* def;         // as written into vorn.cfg
  const char* values;
  const char* what;
};
extern const OptionDoc option_docs[];
extern const size_t option_doc_count;
// Whether text (an argument without its leading "-" or "/") names an option:
// a name or short form, "no" or "auto" before a switch, or a WxH resolution.
bool is_option_name(const char* text);
// Whether the argument "-name" takes the next argument as its value (never a
// switch or command, so "-cheat" and "-artwork" take none).
bool option_takes_value(const char* arg);
// The first argument from argv[1] on that is neither an option nor the value
// of a value option; argc when there is none.
int first_plain_argument(int argc, char* const* argv);
// The arguments beginning with "-" that name no option (values skipped).
std::vector<const char*> unknown_options(int argc, char* const* argv);
