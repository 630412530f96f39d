// The synthetic samsho and fatfury2 sets (neogeo_layouts.h): the programs
// of their own on those games' file names and lengths, the parent set
// "neogeo" written by the Neo-Geo family.  Files the layout does not use
// are zeros.
#include <string>

#include "support/adpcm_encode.h"
#include "tools/synthset/neogeo_layouts.h"
#include "tools/synthset/synthset.h"

namespace {

using synthset::Bytes;

constexpr size_t kMegabyte = 0x100000;

Bytes zeros(size_t length) { return Bytes(length, 0); }

// The sprite files, zeros: nothing but the backdrop is drawn.
void add_sprites(std::vector<synthset::File>& files, const char* stem, int count, size_t length) {
  for (int i = 1; i <= count; i++) files.push_back({std::string(stem) + "_c" + std::to_string(i) + ".rom", zeros(length)});
}

// The 68000 image cut into its program files, each holding its words low
// byte first as the table loads them.
Bytes program_file(Bytes image, size_t from) {
  if (image.size() < from + kMegabyte) image.resize(from + kMegabyte, 0xff);
  return synthset::swap_pairs(synthset::take(image, from, kMegabyte));
}

bool samsho(const synthset::Context& ctx) {
  const Bytes main = synthset::read_program(ctx, "neogeo_samsho_main");
  if (main.empty()) return false;
  Bytes sound{0xf3, 0x18, 0xfe};  // di; jr $
  sound.resize(0x20000, 0xff);
  std::vector<synthset::File> files = {{"samsh_p1.rom", program_file(main, 0)},
                                       {"samsh_p2.rom", program_file(main, kMegabyte)},
                                       {"samsh_s1.rom", zeros(0x20000)},
                                       {"samsh_m1.rom", sound},
                                       {"samsh_v1.rom", zeros(2 * kMegabyte)},
                                       {"samsh_v2.rom", zeros(2 * kMegabyte)}};
  add_sprites(files, "samsh", 6, 2 * kMegabyte);
  return synthset::write_set(ctx, "samsho", files);
}

bool fatfury2(const synthset::Context& ctx) {
  const Bytes main = synthset::read_program(ctx, "neogeo_fatfury2_main");
  Bytes sound = synthset::read_program(ctx, "neogeo_fatfury2_sound");
  if (main.empty() || sound.empty()) return false;
  const auto writes = neolayouts::fatfury2_deltat_writes();
  Bytes list{uint8_t(writes.size())};
  for (const auto& [reg, value] : writes) list.insert(list.end(), {reg, value});
  synthset::put(sound, neolayouts::kFatfury2List, list);
  sound.resize(0x20000, 0xff);
  Bytes first = zeros(2 * kMegabyte);
  synthset::put(first, neolayouts::kFatfury2DeltatAt, vorn_test::deltat_encode(neolayouts::fatfury2_deltat_sine()));
  std::vector<synthset::File> files = {{"fatfu_p1.rom", program_file(main, 0)},
                                       {"fatfu_s1.rom", zeros(0x20000)},
                                       {"fatfu_m1.rom", sound},
                                       {"fatfu_v1.rom", first},
                                       {"fatfu_v2.rom", zeros(2 * kMegabyte)}};
  add_sprites(files, "fatfu", 4, 2 * kMegabyte);
  return synthset::write_set(ctx, "fatfury2", files);
}

bool layout_sets(const synthset::Context& ctx) { return samsho(ctx) && fatfury2(ctx); }

const synthset::Register neogeo_layouts("neogeo_layouts", layout_sets);

}  // namespace
