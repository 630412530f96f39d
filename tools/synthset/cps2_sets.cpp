// The synthetic ssf2 set: the programs and tiles of cps2_scene.h on the
// file names and lengths of ssf2.  The 68000 image is split into an opcode
// image (its code) and a data image (its vectors and write table), which
// become the CPU 1 and USER 1 files.
#include "support/cps2_image.h"
#include "support/cps_planar.h"
#include "tools/synthset/cps2_scene.h"
#include "tools/synthset/cps_busy_scene.h"
#include "tools/synthset/synthset.h"

namespace {

using synthset::Bytes;
using synthset::take;

constexpr size_t kProgramBytes = 0x280000;  // five 512 KB files
constexpr size_t kGfxBytes = 0xc00000;

// A 68000 image with a write table at its place, and its end.
Bytes main_image(const synthset::Context& ctx, const char* program, const std::vector<synthset::SceneWrite>& table,
                 size_t& table_end) {
  Bytes image = synthset::read_program(ctx, program);
  if (image.empty()) return image;
  table_end = synthset::put_write_table(image, cps2scene::kCps2SceneTable, table);
  image.resize(kProgramBytes, 0);
  return image;
}

Bytes sound_image(const synthset::Context& ctx) {
  Bytes sound = synthset::read_program(ctx, "cps2_ssf2_sound");
  if (sound.empty()) return sound;
  qsoundscene::put_tables(sound);
  return sound;
}

// GFX 1 as the ROMs hold it: packed pixels in planar form, every 2 MB block
// shuffled as the board stores it.
Bytes gfx_rom(const std::vector<uint8_t>& packed) {
  Bytes rom = vorn_test::cps_planar_encode(packed);
  vorn_test::cps2_shuffle_blocks(rom);
  return rom;
}

// The scene's elements of the 16 x 16 set.
std::vector<uint8_t> scene_gfx() {
  std::vector<uint8_t> packed(kGfxBytes, 0);
  std::vector<uint32_t> elements;
  for (uint32_t code : cps2scene::kTileCodes) elements.push_back(cps2scene::scroll2_element(code));
  for (uint32_t e : cps2scene::kSpriteElements) elements.push_back(e);
  for (uint32_t e : elements)
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) vorn_test::cps_packed_put(packed, 1, e, x, y, cps2scene::element_pen(e, x, y));
  return packed;
}

// ssf2's files around a 68000 program with its table and a GFX 1 image.
bool write_ssf2(const synthset::Context& ctx, const char* main_name, const std::vector<synthset::SceneWrite>& table,
                const Bytes& gfx) {
  size_t table_end = 0;
  const Bytes main = main_image(ctx, main_name, table, table_end);
  const Bytes sound = sound_image(ctx);
  if (main.empty() || sound.empty()) return false;
  const vorn_test::Cps2Images images =
      vorn_test::cps2_split_images(main, {{8, 0x400}, {cps2scene::kCps2SceneTable, uint32_t(table_end)}});
  const vorn_test::Cps2ProgramFiles program = vorn_test::cps2_program_files(images.program, images.data);

  std::vector<synthset::File> files;
  const char* cpu1[] = {"ssfu.03a", "ssfu.04a", "ssfu.05", "ssfu.06", "ssfu.07"};
  const char* user1[] = {"ssfux.03a", "ssfux.04a", "ssfux.05", "ssfux.06", "ssfux.07"};
  for (size_t i = 0; i < 5; i++) {
    files.push_back({cpu1[i], program.cpu1[i]});
    files.push_back({user1[i], program.user1[i]});
  }
  const char* big[] = {"ssf.13", "ssf.15", "ssf.17", "ssf.19"};
  const char* small[] = {"ssf.14", "ssf.16", "ssf.18", "ssf.20"};
  for (size_t i = 0; i < 4; i++) files.push_back({big[i], take(gfx, i * 2, 0x200000, 2, 6)});
  for (size_t i = 0; i < 4; i++) files.push_back({small[i], take(gfx, 0x800000 + i * 2, 0x100000, 2, 6)});
  files.push_back({"ssf.01", synthset::join({take(sound, 0, 0x8000), take(sound, 0x10000, 0x18000)})});
  const Bytes samples = qsoundscene::samples(0x400000);
  const char* q[] = {"ssf.q01", "ssf.q02", "ssf.q03", "ssf.q04", "ssf.q05", "ssf.q06", "ssf.q07", "ssf.q08"};
  for (size_t i = 0; i < 8; i++) files.push_back({q[i], take(samples, i * 0x80000, 0x80000)});
  return synthset::write_set(ctx, "ssf2", files);
}

bool ssf2(const synthset::Context& ctx) {
  return write_ssf2(ctx, "cps2_ssf2_main", cps2scene::scene_writes(), gfx_rom(scene_gfx()));
}

// The busy scene: the tone, then all sixteen voices.
bool ssf2_busy(const synthset::Context& ctx) {
  return write_ssf2(ctx, "cps2_busy_main",
                    cpsbusy::scene_writes(cpsbusy::kSsf2, {{10, qsoundscene::kToneCommand}, {20, qsoundscene::kVoicesCommand}},
                                          cps2scene::kCommandAddress),
                    gfx_rom(cpsbusy::packed_gfx(cpsbusy::kSsf2, kGfxBytes)));
}

const synthset::Register cps2_family("cps2", ssf2, ssf2_busy);

}  // namespace
