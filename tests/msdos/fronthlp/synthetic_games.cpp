/*
 * Supplies a fixed list of ten made-up games for the front-end commands to work on. Each record
 * points to one of three shared machines and, for six of the games, to a ROM list; a clone points
 * to its parent's record, the others to empty_game_record. The flags, sizes, CRCs and years differ
 * so that each listing has something to show. The front-end tests spell these values out in their
 * expected output, so a change here has to be made there as well.
 */
#include "synthetic_games.h"

#include "driver.h"
#include "romload.h"

namespace {

constexpr uint32_t REGION_CPU1 = 0x81;

// Starts from zeroes, so the CPU slots after the second and the sound entries stay empty. The
// screen of 512 by 320 has to contain each visible area used below, whose largest coordinates are
// 447 and 287.
MachineDesc make_machine(ClipRect visible, float fps) {
  MachineDesc m{};
  m.cpus[0].cpu_type = CPU_68000;
  m.cpus[0].clock = 10000000;
  // The audio flag is what puts this CPU in brackets in the details listing.
  m.cpus[1].cpu_type = CPU_Z80 | CPU_FLAG_AUDIO;
  m.cpus[1].clock = 4000000;
  m.fps = fps;
  m.slices_per_frame = 1;
  m.screen_width = 512;
  m.screen_height = 320;
  m.visible_area = visible;
  m.total_colors = 256;
  return m;
}

// Bounds are inclusive, left and right before top and bottom: 447 - 64 + 1 = 384 wide and 239 - 16
// + 1 = 224 high.
const MachineDesc wide_machine = make_machine({64, 447, 16, 239}, 60.0f);
const MachineDesc tall_machine = make_machine({0, 223, 0, 287}, 60.0f);
const MachineDesc full_machine = make_machine({0, 319, 0, 255}, 59.5f);

const RomModule alpha_roms[] = {
    ROM_REGION(0x2000, REGION_CPU1),
    ROM_LOAD("af_01.bin", 0x0000, 0x1000, 0x3a1b2c4d),
    ROM_LOAD("af_02.bin", 0x1000, 0x1000, 0x5e6f7081),
    ROM_LIST_END(),
};
// Shares af_02.bin with its parent under the same name and CRC, so it is not reported as a
// duplicate.
const RomModule alphaj_roms[] = {
    ROM_REGION(0x2000, REGION_CPU1),
    ROM_LOAD("afj_01.bin", 0x0000, 0x1000, 0x9a8b7c6d),
    ROM_LOAD("af_02.bin", 0x1000, 0x1000, 0x5e6f7081),
    ROM_LIST_END(),
};
const RomModule alphab_roms[] = {
    ROM_REGION(0x2000, REGION_CPU1),
    ROM_LOAD("afb_01.bin", 0x0000, 0x1000, 0x13572468),
    ROM_LOAD("af_02.bin", 0x1000, 0x1000, 0x5e6f7081),
    ROM_LIST_END(),
};
// The first file is 0x2000 bytes long: half goes to 0x0000 and half to 0x2000, around the gap at
// 0x1000 that the second file partly fills. A CRC of 0 stands for a ROM with no good dump known.
const RomModule thebeta_roms[] = {
    ROM_REGION(0x3000, REGION_CPU1),
    ROM_LOAD("tb_1.bin", 0x0000, 0x1000, 0x77665544),
    ROM_CONTINUE(0x2000, 0x1000),
    ROM_LOAD("tb_2.bin", 0x1000, 0x800, 0),
    ROM_LIST_END(),
};
const RomModule gamma_roms[] = {
    ROM_REGION(0x800, REGION_CPU1),
    ROM_LOAD("gf.bin", 0x0000, 0x800, 0xc0ffee00),
    ROM_LIST_END(),
};
// Holds both kinds of mismatch with gamma: gf.bin has another CRC, and gf2.bin has the CRC of
// gamma's gf.bin.
const RomModule gamma2_roms[] = {
    ROM_REGION(0x1000, REGION_CPU1),
    ROM_LOAD("gf.bin", 0x0000, 0x800, 0x0badcafe),
    ROM_LOAD("gf2.bin", 0x0800, 0x800, 0xc0ffee00),
    ROM_LIST_END(),
};

const GameRecord alpha = {"src/drivers/cps1.c", &empty_game_record, "alpha",
                          "Alpha Fighter (World 910522)", "1991", "Capcom", &wide_machine,
                          nullptr, nullptr, alpha_roms, 0};
const GameRecord alphaj = {"src/drivers/cps1.c", &alpha, "alphaj",
                           "Alpha Fighter (Japan 910522)", "1991", "Capcom", &wide_machine,
                           nullptr, nullptr, alphaj_roms, 0};
// Not working while its parent is, which brings the "(1)" mark in the status table.
const GameRecord alphab = {"src/drivers/cps1.c", &alpha, "alphab", "Alpha Fighter (bootleg)",
                           "1991", "bootleg", &wide_machine, nullptr, nullptr, alphab_roms,
                           GAME_FLAG_NOT_WORKING};
const GameRecord thebeta = {"src/drivers/cps2.c", &empty_game_record, "thebeta",
                            "The Beta Quest", "1992", "Beta Soft", &wide_machine, nullptr,
                            nullptr, thebeta_roms,
                            GAME_FLAG_NOT_WORKING | GAME_FLAG_IMPERFECT_COLORS |
                                GAME_FLAG_NO_SOUND};
const GameRecord gamma1 = {"src/drivers/cps2.c", &empty_game_record, "gamma",
                           "Gamma Force (set 1)", "1993", "Tester", &wide_machine, nullptr,
                           nullptr, gamma_roms,
                           GAME_FLAG_WRONG_COLORS | GAME_FLAG_IMPERFECT_SOUND |
                               GAME_FLAG_NO_COCKTAIL};
const GameRecord gamma2 = {"src/drivers/cps2.c", &gamma1, "gamma2", "Gamma Force (set 2)",
                           "1993", "Tester", &wide_machine, nullptr, nullptr, gamma2_roms,
                           GAME_FLAG_PROTECTION};
// This game and the three after it have no ROM list: their ROM size is 0 and the CRC listing skips
// them.
const GameRecord delta = {"src/drivers/neogeo.c", &empty_game_record, "delta", "Delta Patrol",
                          "1984", "Tester", &tall_machine, nullptr, nullptr, nullptr, 0};
const GameRecord epsilon = {"src/drivers/neogeo.c", &empty_game_record, "epsilon", "Epsilon",
                            "1985", "Tester", &full_machine, nullptr, nullptr, nullptr, 0};
const GameRecord zeta = {"src/drivers/neogeo.c", &empty_game_record, "zeta", "Zeta Zone",
                         "1986", "Tester", &wide_machine, nullptr, nullptr, nullptr, 0};
const GameRecord eta = {"src/drivers/neogeo.c", &empty_game_record, "eta", "Eta Blaster",
                        "1987", "Tester", &wide_machine, nullptr, nullptr, nullptr, 0};

// Unsorted listings keep this order. alphaj stands before alphab, so a sorted list can be told
// from an unsorted one. The null pointer ends the list.
const GameRecord* games[] = {&alpha, &alphaj, &alphab, &thebeta, &gamma1, &gamma2,
                             &delta, &epsilon, &zeta,  &eta,     nullptr};

}  // namespace

// Hands out the static array itself, so there is nothing to free.
const GameRecord** synthetic_game_list() { return games; }
