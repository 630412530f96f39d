#include "driver.h"

const GameRecord empty_game_record = {
    "src/driver.cpp", nullptr, "", nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, GAME_FLAG_NOT_A_GAME,
};

namespace {
// The listed games in their fixed order: the CPS1, CPS2 and Neo-Geo lists one
// after another.  Kept in a writable array: the front end sorts it in place.
constexpr int kMaxListedGames = 400;
const GameRecord* builtin_game_list[kMaxListedGames + 1];

const GameRecord** builtin_list_fill() {
  const GameRecord* const* families[] = {cps1_game_records, cps2_game_records, neogeo_game_records};
  int n = 0;
  for (const GameRecord* const* family : families)
    for (int i = 0; family[i] != nullptr && n < kMaxListedGames; i++) builtin_game_list[n++] = family[i];
  builtin_game_list[n] = nullptr;
  return builtin_game_list;
}
}  // namespace

const GameRecord** game_list = builtin_list_fill();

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
