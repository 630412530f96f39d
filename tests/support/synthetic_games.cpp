/*
 * Builds small machine and game records that a game session can run, with callbacks that write
 * their order of calls to the trace. The constructor points the game record at the machine in the
 * same object, so that object must outlive the sessions and lists that use it. One frame counter
 * is shared by all these games: video start zeroes it and each video update raises it. A scope
 * object swaps the game list in and puts the former one back.
 */
#include "support/synthetic_games.h"

#include <cstdint>
#include <string>

#include "machine.h"
#include "osdepend.h"
#include "support/trace.h"

namespace vorn_test {

namespace {

int frames_drawn;

void traced_driver_init() { trace_add("game driver_init"); }
int traced_video_start() {
  frames_drawn = 0;
  trace_add("game video_start");
  return 0;
}
void traced_video_stop() { trace_add("game video_stop"); }
void traced_frame_end() { trace_add("game frame_end"); }

void fill_frame(HostBitmap* bitmap, int) {
  // Counted before the null check, so an update without a bitmap is still a drawn frame.
  frames_drawn++;
  if (bitmap == nullptr) return;
  const int bytes = bitmap_pixel_bytes(bitmap->depth);
  for (int y = 0; y < bitmap->height; y++) {
    uint8_t* row = static_cast<uint8_t*>(bitmap->line[y]);
    // x counts bytes, not pixels, hence the step by pixel size. In a one-byte bitmap the number
    // wraps: frame 257 is stored as 1.
    for (int x = 0; x < bitmap->width * bytes; x += bytes) {
      if (bytes == 2)
        *reinterpret_cast<uint16_t*>(row + x) = static_cast<uint16_t>(frames_drawn);
      else if (bytes == 4)
        *reinterpret_cast<uint32_t*>(row + x) = static_cast<uint32_t>(frames_drawn);
      else
        row[x] = static_cast<uint8_t>(frames_drawn);
    }
  }
}

void traced_nvram(FakeFileHandle* file, int write) {
  trace_add(std::string("game nvram ") + (write ? "save" : "load") + (file == nullptr ? " (no file)" : ""));
}

}  // namespace

int synthetic_frames_drawn() { return frames_drawn; }

SyntheticGame::SyntheticGame(const char* name, const char* description, const GameRecord* parent) : machine{}, game{} {
  machine.cpus[0] = CpuConfig{CPU_Z80, 1000000, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr};
  machine.fps = 60.0f;
  machine.slices_per_frame = 1;
  machine.screen_width = 64;
  machine.screen_height = 32;
  // Both ends are inclusive: 0 to 63 covers the 64 pixels of width.
  machine.visible_area = ClipRect{0, 63, 0, 31};
  machine.total_colors = 16;
  machine.on_frame_end = traced_frame_end;
  machine.on_video_start = traced_video_start;
  machine.on_video_stop = traced_video_stop;
  machine.on_video_update = fill_frame;

  game.source_file = "tests/support/synthetic_games.cpp";
  game.parent = parent;
  game.name = name;
  game.description = description;
  game.year = "2001";
  game.manufacturer = "Test";
  game.machine = &machine;
  game.driver_init = traced_driver_init;
  game.flags = 0;
}

// n must be a valid index of machine.cpus. Only type and clock change, so the slot's other
// settings survive, and the returned reference lets calls be chained.
SyntheticGame& SyntheticGame::cpu(int n, uint32_t type, int clock) {
  machine.cpus[n].cpu_type = type;
  machine.cpus[n].clock = clock;
  return *this;
}

SyntheticGame& SyntheticGame::with_nvram() {
  machine.on_nvram = traced_nvram;
  return *this;
}

GameListScope::GameListScope(std::initializer_list<const GameRecord*> games) : list_(games) {
  // The null ends the list. It goes in before data() is taken, because push_back may move the
  // storage.
  list_.push_back(nullptr);
  previous_ = driver_set_game_list(list_.data());
}

// Nested scopes must end in reverse order, or an outer list would be put back too early.
GameListScope::~GameListScope() { driver_set_game_list(previous_); }

const GameRecord** synthetic_standard_list() {
  static SyntheticGame parent("synth", "Synthetic Fighter");
  static SyntheticGame clone("synthj", "Synthetic Fighter (Japan)", &parent.game);
  static SyntheticGame broken("synthb", "Synthetic Fighter (bootleg)", &parent.game);
  static SyntheticGame neo("synthneo", "Synthetic Neo League", &neogeo_bios_record);
  static SyntheticGame the("blank", "The Blank Game");
  // A static initialiser runs on the first call only, so the flag is set before the list is first
  // handed out.
  static bool once = [] {
    broken.game.flags = GAME_FLAG_NOT_WORKING;
    return true;
  }();
  (void)once;
  // A game's place here is its index in the list: the parent is 0, the Neo-Geo game 3. Records and
  // list are static, so the pointers stay valid after the return.
  static const GameRecord* list[] = {&parent.game, &clone.game, &broken.game, &neo.game, &the.game, nullptr};
  return list;
}

}  // namespace vorn_test
