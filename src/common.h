// Small services of the core: WAV samples, snapshots, coin counters and
// lockouts, the cocktail flip and the visible area, bitmaps in the screen's
// orientation, and the ROM list and legal notice printouts.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct FakeFileHandle;
struct HostBitmap;
struct RomModule;

// One sample: 8-bit data is signed (the WAV file's unsigned bytes with their
// top bit inverted); 16-bit data is signed little-endian, as the file holds it.
struct GameSample {
  int length = 0;      // bytes of data
  int smpfreq = 0;     // sample rate in Hz
  int resolution = 0;  // 8 or 16 bits
  std::vector<uint8_t> data;
};

// A machine's samples in the order of its name list; null where a file was
// missing or not accepted.
struct GameSampleSet {
  int total = 0;
  std::vector<std::unique_ptr<GameSample>> sample;
};

// Loads the samples named by a null-terminated list from a sample set; a
// first text "*name" names a shared set tried for files the set lacks.
// Null when samples are off or the list names no sample.
GameSampleSet* sample_set_load(const char* const* names, const char* set_name);
void sample_set_free(GameSampleSet* set);
// Reads one WAV file (RIFF, PCM, mono, 8 or 16 bits); null when not accepted.
std::unique_ptr<GameSample> riff_wave_load(FakeFileHandle* file);

// Snapshots.
extern int snapshot_number;  // next number tried for a snapshot name
void snapshot_save_next(const HostBitmap* bitmap);
void snapshot_write_png(FakeFileHandle* file, const HostBitmap* bitmap);

// Coin counters and lockouts of slots 0 to 3 (higher slots are ignored).
constexpr int COIN_COUNTERS = 4;
extern uint32_t coin_count[COIN_COUNTERS];
extern uint32_t coin_last[COIN_COUNTERS];
extern uint32_t coin_lockout[COIN_COUNTERS];
extern uint32_t ticket_dispenser_count;  // tickets paid out
void coin_meter_write(int slot, int value);
void coin_lock_write(int slot, int value);
void coin_lock_all(int value);

// Cocktail flip: 0 or -1 (all bits set).
extern int flip_x_state;
extern int flip_y_state;
void cocktail_flip_x(int on);
void cocktail_flip_y(int on);
void cocktail_flip_set(int on);

// Sets the visible area in game coordinates, inclusive.
void visible_area_define(int min_x, int max_x, int min_y, int max_y);

// Bitmaps of the game's width and height in the screen's orientation.
HostBitmap* bitmap_create_depth(int width, int height, int depth);
HostBitmap* bitmap_create_screen_depth(int width, int height);
void bitmap_destroy(HostBitmap* bitmap);

// Printouts on standard output.
void rom_requirements_print(const RomModule* table, const char* game_name);
void disclaimer_print();
