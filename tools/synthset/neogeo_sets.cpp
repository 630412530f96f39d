// The synthetic Neo-Geo sets: "neogeo", the system, sound and fix ROM
// stand-ins of the test tree, and nam1975 and eightman, the programs, tiles
// and samples of neogeo_scene.h (or of neogeo_busy_scene.h for the busy
// sets) on those games' file names and lengths.
// The program ROM holds each 68000 word low byte first, as the set's table
// loads it.
#include <cstdio>

#include "support/adpcm_encode.h"
#include "support/neogeo_test_roms.h"
#include "support/neogeo_tiles.h"
#include "tools/synthset/neogeo_busy_scene.h"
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

// The 68000 image: the scene's program and write table, or the busy one's
// with its chain table.
Bytes main_image(const synthset::Context& ctx, bool raster) {
  Bytes image = synthset::read_program(ctx, ctx.busy ? "neogeo_busy_main" : "neogeo_nam1975_main");
  if (image.empty()) return image;
  if (ctx.busy) {
    synthset::put(image, neobusy::kChainTable, neobusy::chain_table());
    synthset::put_write_table(image, neoscene::kNeoSceneTable, neobusy::scene_writes(raster));
  } else {
    synthset::put_write_table(image, neoscene::kNeoSceneTable, neoscene::scene_writes(raster));
  }
  image.resize(kRomFile, 0xff);
  return image;
}

void put_list(Bytes& sound, uint16_t at, const std::vector<neoscene::Ym2610Write>& writes) {
  Bytes list{uint8_t(writes.size())};
  for (const neoscene::Ym2610Write& w : writes) list.insert(list.end(), {uint8_t(w.reg >> 8), uint8_t(w.reg), w.value});
  synthset::put(sound, at, list);
}

Bytes sound_image(const synthset::Context& ctx, size_t length) {
  Bytes sound = synthset::read_program(ctx, "neogeo_nam1975_sound");
  if (sound.empty()) return sound;
  put_list(sound, neoscene::kToneList, neoscene::tone_writes());
  put_list(sound, neoscene::kSampleList, neoscene::sample_writes());
  put_list(sound, neoscene::kLateList, neoscene::late_writes());
  synthset::put(sound, neoscene::kStepTableBank1, neoscene::step_table(1));
  synthset::put(sound, neoscene::kStepTableOwn, neoscene::step_table(2));
  sound.resize(length, 0xff);
  return sound;
}

Bytes game_fix(size_t length, bool busy) {
  std::vector<vorn_test::NeoFixTile> tiles;
  for (int n = 0; n < 0x10000 / 32; n++)
    tiles.push_back(vorn_test::neo_fix_tile(
        [n, busy](int x, int y) { return busy ? neobusy::fix_pen(n, x, y) : neoscene::game_fix_pen(n, x, y); }));
  Bytes fix = vorn_test::neo_encode_s_rom(tiles);
  fix.resize(length, 0);
  return fix;
}

// A cartridge's file names and lengths: the scene's program, fix, sound
// program, ADPCM-A sample and Delta-T sample in the first file of each part,
// the sprite tiles in the first pair of C ROMs; the other files zero.
struct Cart {
  const char* game;
  bool raster;  // the scene's raster split
  std::pair<const char*, size_t> p, s, m;
  std::vector<std::pair<const char*, size_t>> v, d, c;
};

bool write_cart(const synthset::Context& ctx, const Cart& cart) {
  const Bytes main = main_image(ctx, cart.raster);
  const Bytes sound = sound_image(ctx, cart.m.second);
  if (main.empty() || sound.empty()) return false;
  std::vector<synthset::File> files = {{cart.p.first, synthset::swap_pairs(main)},
                                       {cart.s.first, game_fix(cart.s.second, ctx.busy)},
                                       {cart.m.first, sound}};
  auto first_and_zeros = [&](const std::vector<std::pair<const char*, size_t>>& part, std::vector<Bytes> first) {
    for (size_t i = 0; i < part.size(); i++) {
      Bytes data = i < first.size() ? std::move(first[i]) : Bytes();
      data.resize(part[i].second, 0);
      files.push_back({part[i].first, std::move(data)});
    }
  };
  Bytes samples = vorn_test::adpcma_encode(neoscene::sample_sine());
  samples.resize(cart.v[0].second, 0x80);
  first_and_zeros(cart.v, {samples});
  first_and_zeros(cart.d, {vorn_test::deltat_encode(neoscene::deltat_sine())});
  std::vector<vorn_test::NeoSpriteTile> tiles;
  for (int n = 0; n < (ctx.busy ? neobusy::kSpriteTiles : neoscene::kSpriteTiles); n++)
    tiles.push_back(vorn_test::neo_sprite_tile([n](int x, int y) { return neoscene::sprite_pen(n, x, y); }));
  vorn_test::NeoCRomPair pair = vorn_test::neo_encode_c_rom(tiles);
  first_and_zeros(cart.c, {pair.c1, pair.c2});
  return synthset::write_set(ctx, cart.game, files);
}

// nam1975 on the standard board; eightman, with the raster split, on a
// raster board.
bool nam1975(const synthset::Context& ctx) {
  return write_cart(ctx, {"nam1975",
                          false,
                          {"nam_p1.rom", kRomFile},
                          {"nam_s1.rom", 0x10000},
                          {"nam_m1.rom", 0x10000},
                          {{"nam_v11.rom", kRomFile}},
                          {{"nam_v21.rom", kRomFile}, {"nam_v22.rom", kRomFile}, {"nam_v23.rom", kRomFile}},
                          {{"nam_c1.rom", kRomFile},
                           {"nam_c2.rom", kRomFile},
                           {"nam_c3.rom", kRomFile},
                           {"nam_c4.rom", kRomFile},
                           {"nam_c5.rom", kRomFile},
                           {"nam_c6.rom", kRomFile}}});
}

bool eightman(const synthset::Context& ctx) {
  constexpr size_t kMegabyte = 0x100000;
  return write_cart(ctx, {"eightman",
                          true,
                          {"eight_p1.rom", kRomFile},
                          {"eight_s1.rom", 0x20000},
                          {"eight_m1.rom", 0x20000},
                          {{"eight_v11.rom", kMegabyte}},
                          {{"eight_v21.rom", kRomFile}},
                          {{"eight_c1.rom", kMegabyte},
                           {"eight_c2.rom", kMegabyte},
                           {"eight_c3.rom", kMegabyte},
                           {"eight_c4.rom", kMegabyte}}});
}

bool neogeo_sets(const synthset::Context& ctx) { return neogeo(ctx) && nam1975(ctx) && eightman(ctx); }

const synthset::Register neogeo_family("neogeo", neogeo_sets, neogeo_sets);

}  // namespace
