// The CPS1 game list: one record per set, its machine, input ports and ROM
// table.  The tables themselves are in cps1_inputs.h and cps1_roms.h.
#include "drivers/cps1/cps1_games.h"

#include "drivers/cps1/cps1.h"
#include "drivers/cps1/cps1_inputs.h"
#include "drivers/cps1/cps1_roms.h"

namespace {

using namespace cps1_build;

constexpr uint32_t VERTICAL = ORIENT_FLIPY | ORIENT_SWAPXY;

template <size_t P, size_t R>
constexpr GameRecord cps1_game(const GameRecord* parent, const char* name, const char* description, const char* year,
                               const char* manufacturer, const MachineDesc& machine, const Ports<P>& inputs,
                               const RomRows<R>& rom, GameRecordFlags flags = 0) {
  return GameRecord{"src/drivers/cps1", parent, name, description, year, manufacturer, &machine,
                    inputs.data(),       cps1_driver_init, rom.data(), flags};
}

const GameRecord* const NO_PARENT = &empty_game_record;

}  // namespace

// clang-format off
constinit const GameRecord game_forgottn = cps1_game(NO_PARENT, "forgottn", "Forgotten Worlds (US)", "1988", "Capcom", machine_driver_forgottn, input_ports_forgottn, rom_forgottn);
constinit const GameRecord game_lostwrld = cps1_game(&game_forgottn, "lostwrld", "Lost Worlds (Japan)", "1988", "Capcom", machine_driver_forgottn, input_ports_forgottn, rom_lostwrld);
constinit const GameRecord game_wof = cps1_game(NO_PARENT, "wof", "Warriors of Fate (World 921002)", "1992", "Capcom", machine_driver_qsound, input_ports_wof, rom_wof);
constinit const GameRecord game_wofa = cps1_game(&game_wof, "wofa", "Sangokushi II (Asia 921005)", "1992", "Capcom", machine_driver_qsound, input_ports_wof, rom_wofa);
constinit const GameRecord game_wofu = cps1_game(&game_wof, "wofu", "Warriors of Fate (US 921031)", "1992", "Capcom", machine_driver_qsound, input_ports_wof, rom_wofu);
constinit const GameRecord game_wofj = cps1_game(&game_wof, "wofj", "Tenchi wo Kurau II - Sekiheki no Tatakai (Japan 921031)", "1992", "Capcom", machine_driver_qsound, input_ports_wof, rom_wofj);
// clang-format on

const GameRecord* const cps1_game_records[] = {
    &game_forgottn, &game_lostwrld, &game_wof, &game_wofa, &game_wofu, &game_wofj, nullptr,
};
