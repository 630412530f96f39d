// Game records and machine descriptions: the static, read-only tables that the
// drivers supply and the core walks.  Nothing here is written at run time.
#pragma once

#include <cstdint>

#include "cpuintrf.h"

// Defined by other parts of the system; only pointed at here.
struct MapEntry;          // memory.h
struct MemoryWriteEntry;  // memory.h
struct RomModule;         // romload.h
struct InputPortDef;      // input ports
struct GfxDecodeEntry;    // video
struct FakeFileHandle;    // msdos/fileio.h
struct HostBitmap;        // msdos/bitmap.h

// An inclusive rectangle: min x, max x, min y, max y.
struct ClipRect {
  int min_x;
  int max_x;
  int min_y;
  int max_y;
};

// Orientation bits of a screen, a game and the UI.
constexpr int ORIENT_FLIPX = 0x1;
constexpr int ORIENT_FLIPY = 0x2;
constexpr int ORIENT_SWAPXY = 0x4;
constexpr int ORIENT_MASK = 0x7;

// GameRecordFlags: the flags word of a GameRecord.
constexpr uint32_t GAME_FLAG_ORIENTATION_MASK = 0x7;
constexpr uint32_t GAME_FLAG_NOT_WORKING = 0x8;
constexpr uint32_t GAME_FLAG_PROTECTION = 0x10;
constexpr uint32_t GAME_FLAG_WRONG_COLORS = 0x20;
constexpr uint32_t GAME_FLAG_IMPERFECT_COLORS = 0x40;
constexpr uint32_t GAME_FLAG_IMPERFECT_GRAPHICS = 0x80;
constexpr uint32_t GAME_FLAG_NO_COCKTAIL = 0x100;
constexpr uint32_t GAME_FLAG_NO_SOUND = 0x200;
constexpr uint32_t GAME_FLAG_IMPERFECT_SOUND = 0x400;
constexpr uint32_t GAME_FLAG_NOT_A_GAME = 0x4000;
// Any of these makes the UI show its known-problems screen.
constexpr uint32_t GAME_FLAG_WARNING_MASK = 0x7f8;
using GameRecordFlags = uint32_t;

// VideoAttributes: the video flags word of a MachineDesc.
constexpr uint32_t VIDEO_TYPE_VECTOR = 0x1;
constexpr uint32_t VIDEO_SUPPORTS_DIRTY = 0x2;
constexpr uint32_t VIDEO_NEEDS_6BITS_PER_GUN = 0x8;
constexpr uint32_t VIDEO_UPDATE_AFTER_VBLANK = 0x10;
constexpr uint32_t VIDEO_PIXEL_ASPECT_MASK = 0x60;
constexpr uint32_t VIDEO_PIXEL_ASPECT_1_2 = 0x20;
constexpr uint32_t VIDEO_PIXEL_ASPECT_2_1 = 0x40;
constexpr uint32_t VIDEO_DUAL_MONITOR = 0x80;
constexpr uint32_t VIDEO_BUFFERS_SPRITERAM = 0x100;
constexpr uint32_t VIDEO_RGB_DIRECT = 0x200;
constexpr uint32_t VIDEO_HAS_SHADOWS = 0x400;
constexpr uint32_t VIDEO_HAS_HIGHLIGHTS = 0x800;
using VideoAttributes = uint32_t;

// Sound attributes of a MachineDesc.
constexpr uint32_t SOUND_SUPPORTS_STEREO = 0x1;

// Interrupt codes returned by interrupt generators.
constexpr int IRQ_RESULT_NONE = 126;
constexpr int IRQ_RESULT_NMI = 127;

constexpr int MAX_SOUND = 5;
constexpr int MAX_GFX_ELEMENTS = 32;
constexpr int MAX_MEMORY_REGIONS = 32;

// Sound type numbers (0 ends a sound list; the others belong to the sound system).
using SoundType = int;
constexpr SoundType SOUND_NONE = 0;

// One CPU of a machine.
struct CpuConfig {
  uint32_t cpu_type;  // bits 0-7 type number, bits 8-15 CPU_FLAG_*
  int clock;          // Hz
  const MapEntry* memory_read;
  const MemoryWriteEntry* memory_write;
  const MapEntry* port_read;   // null = none
  const MapEntry* port_write;  // null = none
  int (*vblank_interrupt)();   // null = none
  int vblank_interrupts_per_frame;
  int (*timed_interrupt)();    // null = none
  int timed_interrupts_per_second;  // 0 none; < 50000 per second; else period in ns
  void* reset_param;                // handed to the core's reset
};

struct SoundEntry {
  SoundType type;
  const void* config;
};

// A game's hardware.
struct MachineDesc {
  CpuConfig cpus[MAX_CPU];  // ends at the first type number 0
  float fps;
  int vblank_duration;      // microseconds
  int slices_per_frame;     // below 1 counts as 1
  void (*on_reset)();
  int screen_width;
  int screen_height;
  ClipRect visible_area;
  const GfxDecodeEntry* gfx_decode_list;
  int total_colors;
  int color_table_len;
  void (*on_palette_init)(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
  VideoAttributes video_attributes;
  void (*on_frame_end)();
  int (*on_video_start)();
  void (*on_video_stop)();
  void (*on_video_update)(HostBitmap* bitmap, int full_refresh);
  uint32_t sound_attributes;
  SoundEntry sound_entries[MAX_SOUND];  // ends at SOUND_NONE
  void (*on_nvram)(FakeFileHandle* file, int write);
};

// One game.
struct GameRecord {
  const char* source_file;
  const GameRecord* parent;  // empty_game_record when none; null only for that record
  const char* name;          // short name
  const char* description;
  const char* year;
  const char* manufacturer;
  const MachineDesc* machine;
  const InputPortDef* input_ports;
  void (*driver_init)();
  const RomModule* rom;
  GameRecordFlags flags;
};

// CPU type number of a CpuConfig type word (flags removed).
constexpr int cpu_type_number(uint32_t type_word) { return static_cast<int>(type_word & CPU_TYPE_MASK); }

// Number of CPUs of a machine (entries up to the first type number 0).
int machine_cpu_count(const MachineDesc* drv);
// Number of sound entries of a machine (up to the first SOUND_NONE).
int machine_sound_count(const MachineDesc* drv);

// Whether a game's parent is a real game (not the empty or the BIOS record).
bool game_has_real_parent(const GameRecord* game);

extern const GameRecord empty_game_record;
extern const GameRecord neogeo_bios_record;  // defined with the Neo-Geo driver

// Each family's listed games in list order, null-terminated; the built-in
// game list is the three one after another.
extern const GameRecord* const cps1_game_records[];
extern const GameRecord* const cps2_game_records[];
extern const GameRecord* const neogeo_game_records[];

// The null-terminated list of runnable games; a game index is a position in it.
// The entries may be reordered in place (the front end's sort options).
extern const GameRecord** game_list;
int game_list_count();

// Test hook: replaces the game list (null restores the built-in one) and
// returns the list in force before.
const GameRecord** driver_set_game_list(const GameRecord** list);
