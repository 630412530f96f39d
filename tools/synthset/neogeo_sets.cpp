// The synthetic Neo-Geo sets: "neogeo", the system, sound and fix ROM
// stand-ins of the test tree, and nam1975, the programs, tiles and sample
// of neogeo_scene.h on nam1975's file names and lengths.  The program ROM
// holds each 68000 word low byte first, as the set's table loads it.
#include <cstdio>

#include "support/adpcm_encode.h"
#include "support/neogeo_test_roms.h"
#include "support/neogeo_tiles.h"
#include "tools/synthset/neogeo_scene.h"
#include "tools/synthset/synthset.h"

namespace {

using synthset::Bytes;

constexpr size_t kRomFile = 0x80000;

bool neogeo(const synthset::Context& ctx) {
  const Bytes& bios = vorn_test::neo_test_bios();
  const Bytes& sound = vorn_test::neo_test_sound_bios();
  if (bios.empty() || sound.empty()) {
    std::fprintf(stderr, "synthset: %s\n", vorn_test::neo_test_rom_error().c_str());
    return false;
  }
  return synthset::write_set(
      ctx, "neogeo", {{"neo-geo.rom", bios}, {"ng-sm1.rom", sound}, {"ng-sfix.rom", vorn_test::neo_test_board_fix()}});
}

Bytes main_image(const synthset::Context& ctx) {
  Bytes image = synthset::read_program(ctx, "neogeo_nam1975_main");
  if (image.empty()) return image;
  synthset::put_write_table(image, neoscene::kNeoSceneTable, neoscene::scene_writes());
  image.resize(kRomFile, 0xff);
  return image;
}

void put_list(Bytes& sound, uint16_t at, const std::vector<neoscene::Ym2610Write>& writes) {
  Bytes list{uint8_t(writes.size())};
  for (const neoscene::Ym2610Write& w : writes) list.insert(list.end(), {uint8_t(w.reg >> 8), uint8_t(w.reg), w.value});
  synthset::put(sound, at, list);
}

Bytes sound_image(const synthset::Context& ctx) {
  Bytes sound = synthset::read_program(ctx, "neogeo_nam1975_sound");
  if (sound.empty()) return sound;
  put_list(sound, neoscene::kToneList, neoscene::tone_writes());
  put_list(sound, neoscene::kSampleList, neoscene::sample_writes());
  put_list(sound, neoscene::kLateList, neoscene::late_writes());
  synthset::put(sound, neoscene::kStepTableBank1, neoscene::step_table(1));
  synthset::put(sound, neoscene::kStepTableOwn, neoscene::step_table(2));
  sound.resize(0x10000, 0xff);
  return sound;
}

Bytes game_fix() {
  std::vector<vorn_test::NeoFixTile> tiles;
  for (int n = 0; n < 0x10000 / 32; n++)
    tiles.push_back(vorn_test::neo_fix_tile([n](int x, int y) { return neoscene::game_fix_pen(n, x, y); }));
  return vorn_test::neo_encode_s_rom(tiles);
}

bool nam1975(const synthset::Context& ctx) {
  const Bytes main = main_image(ctx);
  const Bytes sound = sound_image(ctx);
  if (main.empty() || sound.empty()) return false;
  std::vector<synthset::File> files = {
      {"nam_p1.rom", synthset::swap_pairs(main)}, {"nam_s1.rom", game_fix()}, {"nam_m1.rom", sound}};
  Bytes samples = vorn_test::adpcma_encode(neoscene::sample_sine());
  samples.resize(kRomFile, 0x80);
  files.push_back({"nam_v11.rom", samples});
  Bytes deltat = vorn_test::deltat_encode(neoscene::deltat_sine());
  deltat.resize(kRomFile, 0);
  files.push_back({"nam_v21.rom", deltat});
  for (const char* name : {"nam_v22.rom", "nam_v23.rom"}) files.push_back({name, Bytes(kRomFile, 0)});
  std::vector<vorn_test::NeoSpriteTile> tiles;
  for (int n = 0; n < neoscene::kSpriteTiles; n++)
    tiles.push_back(vorn_test::neo_sprite_tile([n](int x, int y) { return neoscene::sprite_pen(n, x, y); }));
  vorn_test::NeoCRomPair pair = vorn_test::neo_encode_c_rom(tiles);
  pair.c1.resize(kRomFile, 0);
  pair.c2.resize(kRomFile, 0);
  files.push_back({"nam_c1.rom", pair.c1});
  files.push_back({"nam_c2.rom", pair.c2});
  for (const char* name : {"nam_c3.rom", "nam_c4.rom", "nam_c5.rom", "nam_c6.rom"})
    files.push_back({name, Bytes(kRomFile, 0)});
  return synthset::write_set(ctx, "nam1975", files);
}

bool neogeo_sets(const synthset::Context& ctx) { return neogeo(ctx) && nam1975(ctx); }

const synthset::Register neogeo_family("neogeo", neogeo_sets);

}  // namespace
