// The synthetic CPS1 sets: forgottn (OKI board) and a set on wof's file
// names (QSound board), with the programs and tiles of cps1_scene.h.
#include <cmath>

#include "support/adpcm_encode.h"
#include "support/cps_planar.h"
#include "tools/synthset/cps1_scene.h"
#include "tools/synthset/cps_busy_scene.h"
#include "tools/synthset/synthset.h"

namespace {

using synthset::Bytes;
using synthset::take;

constexpr size_t kGfxBank = 0x200000;

// The 68000 program with the scene's write table at its place.
// The OKIM6295's ROM: sample 1 of its table, a 2.7 s tone (300 Hz at the
// forgottn board's 6061 Hz), at 0x400.
Bytes oki_samples(size_t size) {
  constexpr uint32_t kStart = 0x400, kBytes = 0x2000;
  std::vector<int16_t> wave(2 * kBytes);
  for (size_t i = 0; i < wave.size(); i++)
    wave[i] = int16_t(std::lround(1200.0 * std::sin(2.0 * M_PI * 300.0 * double(i) / 6061.0)));
  Bytes rom(size, 0);
  const uint32_t end = kStart + kBytes - 1;
  synthset::put(rom, 8, {uint8_t(kStart >> 16), uint8_t(kStart >> 8), uint8_t(kStart), uint8_t(end >> 16),
                         uint8_t(end >> 8), uint8_t(end)});
  synthset::put(rom, kStart, vorn_test::adpcma_encode(wave));
  return rom;
}

Bytes main_program(const synthset::Context& ctx, const char* name, bool qsound_board) {
  Bytes image = synthset::read_program(ctx, name);
  if (image.empty()) return image;
  synthset::put_write_table(image, cps1scene::kCps1SceneTable, cps1scene::scene_writes(qsound_board));
  return image;
}

// GFX 1 as the ROMs hold it: the scene's elements of the 16 x 16 set in
// planar form, every other element pen 0 but for the star records written
// when `stars`.
Bytes gfx_rom(size_t size, bool stars) {
  std::vector<uint8_t> packed(size, 0);
  std::vector<uint32_t> elements(std::begin(cps1scene::kTileElements), std::end(cps1scene::kTileElements));
  elements.push_back(cps1scene::kSpriteElement);
  elements.push_back(cps1scene::kDecoyElement);
  for (uint32_t e : elements)
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) vorn_test::cps_packed_put(packed, 1, e, x, y, cps1scene::element_pen(e, x, y));
  Bytes gfx = vorn_test::cps_planar_encode(packed);
  if (stars)
    for (int n = 0; n < cps1scene::kStarRecords; n++)
      if (cps1scene::star_record_written(n)) {
        gfx[size_t(n) * 8 + 4] = cps1scene::star_byte(n, 0);
        gfx[size_t(n) * 8] = cps1scene::star_byte(n, 1);
      }
  return gfx;
}

// The four files of each 2 MB bank: 2 bytes of each in every 8.
void add_gfx_files(std::vector<synthset::File>& files, const Bytes& gfx, const std::vector<const char*>& names) {
  for (size_t i = 0; i < names.size(); i++)
    files.push_back({names[i], take(gfx, (i / 4) * kGfxBank + (i % 4) * 2, 0x80000, 2, 6)});
}

// forgottn's files around a 68000 program and a GFX 1 image.
bool write_forgottn(const synthset::Context& ctx, const Bytes& main, const Bytes& gfx) {
  Bytes sound = synthset::read_program(ctx, "cps1_oki_sound");
  if (main.empty() || sound.empty()) return false;
  for (const auto& [at, writes] : {std::pair{cps1scene::kCps1ToneTable, cps1scene::tone_writes()},
                                   std::pair{cps1scene::kCps1NoiseTable, cps1scene::noise_writes()}}) {
    Bytes table{uint8_t(writes.size())};
    for (const auto& [reg, value] : writes) table.insert(table.end(), {reg, value});
    synthset::put(sound, at, table);
  }
  // Sound bank 1 (region 0x14000) starts with the noise setting the timer B
  // interrupt reads through the bank window.
  for (const auto& [reg, value] : cps1scene::noise_writes())
    if (reg == 0x0f) synthset::put(sound, 0x14000, {value});

  std::vector<synthset::File> files = {
      {"lwu11a", take(main, 0x00000, 0x20000, 1, 1)},
      {"lwu15a", take(main, 0x00001, 0x20000, 1, 1)},
      {"lwu10a", take(main, 0x40000, 0x20000, 1, 1)},
      {"lwu14a", take(main, 0x40001, 0x20000, 1, 1)},
      {"lw-07", synthset::swap_pairs(take(main, 0x80000, 0x80000))},
  };
  add_gfx_files(files, gfx, {"lw-02", "lw-09", "lw-06", "lw-13", "lw-01", "lw-08", "lw-05", "lw-12"});
  files.push_back({"lwu00", synthset::join({take(sound, 0, 0x8000), take(sound, 0x10000, 0x8000)})});
  files.push_back({"lw-03u", oki_samples(0x20000)});
  files.push_back({"lw-04u", Bytes(0x20000, 0)});
  return synthset::write_set(ctx, "forgottn", files);
}

bool forgottn(const synthset::Context& ctx) {
  return write_forgottn(ctx, main_program(ctx, "cps1_oki_main", false), gfx_rom(0x400000, true));
}

// The busy scene on the same board: the tone, then the noise command with
// its OKI voices, again and again.
bool forgottn_busy(const synthset::Context& ctx) {
  Bytes main = synthset::read_program(ctx, "cps1_busy_main");
  if (main.empty()) return false;
  const std::vector<cpsbusy::Command> commands =
      cpsbusy::oki_board_commands(cps1scene::kSoundCommand, cps1scene::kNoiseCommand, cps1scene::kRetriggerCommand);
  synthset::put_write_table(main, cps1scene::kCps1SceneTable,
                            cpsbusy::scene_writes(cpsbusy::kForgottn, commands, cps1scene::kSoundCommandPort));
  return write_forgottn(ctx, main, vorn_test::cps_planar_encode(cpsbusy::packed_gfx(cpsbusy::kForgottn, 0x400000)));
}

bool wof(const synthset::Context& ctx) {
  const Bytes main = main_program(ctx, "cps1_qsound_main", true);
  Bytes sound = synthset::read_program(ctx, "cps1_qsound_sound");
  if (main.empty() || sound.empty()) return false;
  qsoundscene::put_tables(sound);
  std::vector<synthset::File> files = {
      {"tk2e_23b.rom", synthset::swap_pairs(take(main, 0x00000, 0x80000))},
      {"tk2e_22b.rom", synthset::swap_pairs(take(main, 0x80000, 0x80000))},
  };
  add_gfx_files(files, gfx_rom(0x400000, false),
                {"tk2_gfx1.rom", "tk2_gfx3.rom", "tk2_gfx2.rom", "tk2_gfx4.rom", "tk2_gfx5.rom", "tk2_gfx7.rom",
                 "tk2_gfx6.rom", "tk2_gfx8.rom"});
  files.push_back({"tk2_qa.rom", synthset::join({take(sound, 0, 0x8000), take(sound, 0x10000, 0x18000)})});
  const Bytes samples = qsoundscene::samples(0x200000);
  const char* q[] = {"tk2_q1.rom", "tk2_q2.rom", "tk2_q3.rom", "tk2_q4.rom"};
  for (size_t i = 0; i < 4; i++) files.push_back({q[i], take(samples, i * 0x80000, 0x80000)});
  return synthset::write_set(ctx, "wof", files);
}

bool cps1_sets(const synthset::Context& ctx) { return forgottn(ctx) && wof(ctx); }

const synthset::Register cps1_family("cps1", cps1_sets, forgottn_busy);

}  // namespace
