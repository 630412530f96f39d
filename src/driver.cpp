#include "driver.h"

const GameRecord empty_game_record = {
    "src/driver.cpp", nullptr, "", nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, GAME_FLAG_NOT_A_GAME,
};

namespace {
// The listed games, in their fixed order.
const GameRecord* builtin_game_list[] = {
    nullptr,
};
}  // namespace

const GameRecord** game_list = builtin_game_list;

int game_list_count() {
  int n = 0;
  while (game_list[n] != nullptr) n++;
  return n;
}

const GameRecord** driver_set_game_list(const GameRecord** list) {
  const GameRecord** old = game_list;
  game_list = list != nullptr ? list : builtin_game_list;
  return old;
}

int machine_cpu_count(const MachineDesc* drv) {
  int n = 0;
  while (n < MAX_CPU && cpu_type_number(drv->cpus[n].cpu_type) != CPU_DUMMY) n++;
  return n;
}

int machine_sound_count(const MachineDesc* drv) {
  int n = 0;
  while (n < MAX_SOUND && drv->sound_entries[n].type != SOUND_NONE) n++;
  return n;
}

bool game_has_real_parent(const GameRecord* game) {
  return game->parent != nullptr && (game->parent->flags & GAME_FLAG_NOT_A_GAME) == 0;
}
