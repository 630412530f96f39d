// Neo-Geo screens of random video RAM (sprite lists with chains, every
// shrink, flips, animation, heights up to 63, the fix map) and random
// palettes, drawn by the driver at 15, 16 and 32 bits, whole, in clip
// windows and in raster bands, against a pixel-by-pixel drawing of the
// sprite walk, the tile drawer and the fix layer made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "drivers/neogeo/neogeo.h"
#include "drivers/neogeo/neogeo_pixels.h"
#include "drivers/neogeo/neogeo_video.h"
#include "machine.h"
#include "osdepend.h"
#include "support/neogeo_tiles.h"
#include "support/neogeo_video_rig.h"
#include "video/gfx.h"

namespace {

using namespace vorn_test;

constexpr ClipRect kVisible = {8, 311, 16, 239};
constexpr int kSpriteTiles = 96;
constexpr int kFixTiles = 48;
constexpr uint32_t kBoardFixStart = 0x20000;

// Tile 0 of each set is pen 0 only, every fifth has no pen 0, the others
// have holes.
int pen_of(std::mt19937& random, int n) {
  if (n == 0) return 0;
  if (n % 5 == 0) return int(random() % 15 + 1);
  return random() % 3 == 0 ? 0 : int(random() % 16);
}

struct Roms {
  std::vector<NeoSpriteTile> sprites;
  std::vector<NeoFixTile> game_fix, board_fix;
  std::vector<uint8_t> sprite_region, fix_region;
};

const Roms& roms() {
  static const Roms r = [] {
    Roms r;
    std::mt19937 random(71);
    for (int n = 0; n < kSpriteTiles; n++) r.sprites.push_back(neo_sprite_tile([&](int, int) { return uint8_t(pen_of(random, n)); }));
    for (int n = 0; n < kFixTiles; n++) {
      r.game_fix.push_back(neo_fix_tile([&](int, int) { return uint8_t(pen_of(random, n)); }));
      r.board_fix.push_back(neo_fix_tile([&](int, int) { return uint8_t(pen_of(random, n)); }));
    }
    r.sprite_region = neo_sprite_region(neo_encode_c_rom(r.sprites));
    r.fix_region.assign(0x40000, 0);
    const auto game = neo_encode_s_rom(r.game_fix);
    const auto board = neo_encode_s_rom(r.board_fix);
    std::copy(game.begin(), game.end(), r.fix_region.begin());
    std::copy(board.begin(), board.end(), r.fix_region.begin() + kBoardFixStart);
    return r;
  }();
  return r;
}

// The screen as the drawing should leave it, margins included.
class Expected {
 public:
  explicit Expected(const HostBitmap* bitmap)
      : depth_(bitmap->depth), width_(bitmap_row_pixels(bitmap->width)), height_(bitmap->height + 2 * BITMAP_MARGIN) {
    pixels_.resize(size_t(width_) * height_);
    for (int y = 0; y < height_; y++)
      for (int x = 0; x < width_; x++) pixels_[size_t(y) * width_ + x] = bitmap_pixel(bitmap, x - BITMAP_MARGIN, y - BITMAP_MARGIN);
  }

  bool inside(int x, int y) const {
    return x >= -BITMAP_MARGIN && x < width_ - BITMAP_MARGIN && y >= -BITMAP_MARGIN && y < height_ - BITMAP_MARGIN;
  }
  void put(int x, int y, uint32_t pen) {
    if (!inside(x, y)) return;
    pixels_[size_t(y + BITMAP_MARGIN) * width_ + x + BITMAP_MARGIN] = depth_ == 32 ? pen : pen & 0xffff;
  }

  // Empty when the bitmap shows this picture, else the first mismatches.
  std::string mismatch(const HostBitmap* bitmap) const {
    std::ostringstream out;
    int count = 0;
    for (int y = 0; y < height_; y++) {
      for (int x = 0; x < width_; x++) {
        const uint32_t got = bitmap_pixel(bitmap, x - BITMAP_MARGIN, y - BITMAP_MARGIN);
        const uint32_t want = pixels_[size_t(y) * width_ + x];
        if (got != want && ++count <= 6)
          out << "(" << x - BITMAP_MARGIN << ", " << y - BITMAP_MARGIN << "): 0x" << std::hex << got << " not 0x" << want
              << std::dec << "\n";
      }
    }
    if (count > 6) out << count << " pixels differ\n";
    return out.str();
  }

 private:
  int depth_, width_, height_;
  std::vector<uint32_t> pixels_;
};

// One sprite tile as the hardware shows it: output line k shows source line
// steps[0] + ... + steps[k] (mirrored with flip y); the shown positions of
// the shrink row, in drawing order (mirrored with flip x), land on x, x + 1,
// ...; lines outside the clip and the bitmap are left, columns only past
// the bitmap's rows.
void expect_tile(Expected& e, const ClipRect& clip, uint32_t code, int colour, bool flipx, bool flipy, int sx, int sy,
                 int zoom_x, int lines, const int8_t* steps) {
  if (sx <= -16) return;
  const NeoSpriteTile& tile = roms().sprites[code % kSpriteTiles];
  const uint32_t* pens = Machine->gfx[NEO_SPRITE_GFX]->colortable + 16 * colour;
  const std::vector<int> shown = zoom_x >= 16 ? neo_all16() : neo_marked(neo_shrink_rows[std::max(zoom_x, 1) - 1]);
  int source = 0;
  for (int k = 0; k < lines; k++) {
    source += steps[k];
    const int y = sy + k;
    if (y < clip.min_y || y > clip.max_y) continue;
    const int line = (flipy ? 15 - source : source) & 15;
    int x = sx;
    for (int j : shown) {
      const int pen = tile[16 * line + (flipx ? 15 - j : j)];
      if (pen != 0) e.put(x, y, pens[pen]);
      x++;
    }
  }
}

// The sprite list walk over one draw limited to clip.
void expect_sprites(Expected& e, const ClipRect& clip) {
  int sx = 0, sy = 0, height = 0, zy = 1, full_mode = 0, x_step = 16, line_count = 0, accumulator = 0;
  int8_t steps[17] = {};
  int8_t full_steps[17] = {};
  for (int k = 1; k < 16; k++) full_steps[k] = 1;
  for (int n = 0; n < NEO_SPRITES; n++) {
    const uint16_t shrink_word = neo_vram[NEO_VRAM_SHRINK + n];
    const uint16_t ypos = neo_vram[NEO_VRAM_YPOS + n];
    const uint16_t xpos = neo_vram[NEO_VRAM_XPOS + n];
    const int zx = (shrink_word >> 8) & 15;
    if (ypos & 0x40) {
      sx += x_step;
      if (sx >= 0x1f0) sx -= 0x200;
    } else {
      sx = xpos >> 7;
      if (sx >= 0x1f0) sx -= 0x200;
      zy = shrink_word & 0xff;
      height = ypos & 0x3f;
      full_mode = height == 0x20 ? 1 : height > 0x20 ? 2 : 0;
      sy = 0x200 - (ypos >> 7);
      if (clip.max_y - clip.min_y > 8 || clip.min_y == kVisible.min_y) {
        if (sy >= 0x111) sy -= 0x200;
        if (full_mode == 2 || (full_mode == 1 && zy == 0xff))
          while (sy < 0) sy += 2 * zy + 2;
      }
      if (zy < 0xff && height > 0 && height < 16) height = std::min(16, ((height * 4096) / (zy + 1) + 15) / 16);
      height = std::min(height, 32);
    }
    if (height == 0) continue;
    x_step = zx + 1;
    if (sx > 319) continue;
    if (zy == 0xff)
      line_count = 16;
    else
      accumulator = 0;
    int y = sy;
    for (int t = 0; t < height; t++) {
      uint32_t code = neo_vram[64 * n + 2 * t];
      const uint16_t a = neo_vram[64 * n + 2 * t + 1];
      if (a & 0x8)
        code = (code & ~7u) | ((code + uint32_t(neo_anim_frame)) & 7);
      else if (a & 0x4)
        code = (code & ~3u) | ((code + uint32_t(neo_anim_frame)) & 3);
      if (full_mode == 2 || (full_mode == 1 && zy == 0xff)) {
        if (y >= 248) y -= 2 * zy + 2;
      } else if (full_mode == 1) {
        if (t == 16) y -= 2 * zy + 2;
      } else if (y >= 273) {
        y -= 0x200;
      }
      if (zy < 0xff) {
        line_count = 0;
        steps[0] = 0;
        for (int i = 0; i < 16; i++) {
          steps[line_count + 1] = 0;
          accumulator -= zy + 1;
          if (accumulator <= 0) {
            line_count++;
            accumulator += 256;
          }
          steps[line_count]++;
        }
      }
      if (y + 15 >= clip.min_y && y <= clip.max_y)
        expect_tile(e, clip, code, a >> 8, a & 1, a & 2, sx, y, x_step, std::min(line_count, 16),
                    line_count == 16 ? full_steps : steps);
      y += line_count;
    }
  }
}

// A whole draw limited to clip: the backdrop, the sprites, the fix layer.
void expect_screen(Expected& e, const ClipRect& clip) {
  for (int y = std::max(clip.min_y, 0); y <= std::min(clip.max_y, 255); y++)
    for (int x = std::max(clip.min_x, 0); x <= std::min(clip.max_x, 319); x++) e.put(x, y, Machine->pens[4095]);
  expect_sprites(e, clip);
  const std::vector<NeoFixTile>& fix = neo_fix_bank ? roms().board_fix : roms().game_fix;
  const uint32_t* table = Machine->gfx[neo_fix_bank & 1]->colortable;
  for (int r = 0; r < 32; r++) {
    for (int c = 0; c < 40; c++) {
      const uint16_t w = neo_vram[NEO_VRAM_FIX_MAP + 32 * c + r];
      if ((w & 0xfff) >= kFixTiles) continue;  // beyond the tiles made here: pen 0 only
      for (int py = 0; py < 8; py++) {
        for (int px = 0; px < 8; px++) {
          const int x = 8 * c + px, y = 8 * r + py;
          const int pen = fix[w & 0xfff][8 * py + px];
          if (pen == 0 || x < clip.min_x || x > clip.max_x || y < clip.min_y || y > clip.max_y || y > 255) continue;
          e.put(x, y, table[16 * (w >> 12) + pen]);
        }
      }
    }
  }
}

// Random sprite lists: chains of one to five strips, shrinks of every kind
// (full size often), heights up to 63, x from the left margin to past the
// right edge, random tiles and attributes; and a random fix map.
void random_video_ram(std::mt19937& random) {
  auto pick = [&](int n) { return int(random() % uint32_t(n)); };
  for (int n = 0; n < NEO_SPRITES; n++) {
    const bool chained = n > 0 && pick(3) != 0;
    const int zx = pick(3) == 0 ? 15 : pick(16);
    const int zy = pick(3) == 0 ? 0xff : pick(256);
    const int height = pick(4) == 0 ? pick(64) : pick(3) == 0 ? 32 : pick(6);
    const int sy = pick(0x200);
    const int sx = pick(4) == 0 ? 0x1f0 + pick(16) : pick(0x200);
    neo_vram[NEO_VRAM_SHRINK + n] = uint16_t(zx << 8 | zy);
    neo_vram[NEO_VRAM_YPOS + n] = uint16_t((sy << 7) | (chained ? 0x40 : 0) | height);
    neo_vram[NEO_VRAM_XPOS + n] = uint16_t(sx << 7);
    for (int t = 0; t < 32; t++) {
      neo_vram[64 * n + 2 * t] = uint16_t(pick(kSpriteTiles + 8));
      neo_vram[64 * n + 2 * t + 1] = uint16_t(pick(256) << 8 | pick(16));
    }
    if (pick(8) == 0) neo_vram[NEO_VRAM_YPOS + n] &= 0xffc0;  // height 0
  }
  for (int i = 0; i < 40 * 32; i++)
    neo_vram[NEO_VRAM_FIX_MAP + i] = uint16_t(pick(16) << 12 | (pick(6) == 0 ? 0x800 + pick(kFixTiles) : pick(kFixTiles)));
}

// Random colours, except that colour codes 1 of the sprites and the fix
// layer step through one gun so that their pens may run on.
void random_palette(NeoVideoRig& rig, std::mt19937& random) {
  for (int i = 0; i < NEO_PALETTE_COLORS; i++) rig.palette_write(i, uint16_t(random() & 0x7fff));
  for (int p = 0; p < 16; p++) rig.palette_write(16 + p, uint16_t((p >> 1) | (p & 1) << 12));
}

struct DepthCase {
  int depth;
  uint32_t attributes;
  bool lookups = false;  // the pens looked up one by one even where the CPU has byte shuffles
};

class NeoRandomScreen : public ::testing::TestWithParam<DepthCase> {
 protected:
  void SetUp() override {
    rig_ = std::make_unique<NeoVideoRig>(roms().fix_region, roms().sprite_region, GetParam().depth,
                                         GetParam().attributes);
    ASSERT_TRUE(rig_->ok());
    neo_pen_shuffles = neo_pixels::cpu_shuffles() && !GetParam().lookups;
  }
  void TearDown() override {
    neo_pen_shuffles = neo_pixels::cpu_shuffles();
    neo_anim_frame = 0;
    neo_fix_bank = 0;
    rig_.reset();
  }
  std::unique_ptr<NeoVideoRig> rig_;
};

TEST_P(NeoRandomScreen, WholeDrawsAndClipWindowsMatchThePixelDrawing) {
  std::mt19937 random(1971 + GetParam().depth);
  const std::vector<ClipRect> clips = {kVisible, {0, 319, 0, 255}, {3, 300, 21, 203}, {8, 311, 16, 16},
                                       {101, 150, 100, 108}, {0, 319, -16, 271}};
  for (int scene = 0; scene < 24; scene++) {
    random_video_ram(random);
    random_palette(*rig_, random);
    neo_anim_frame = int(random() % 8);
    neo_fix_bank = int(random() % 2);
    for (const ClipRect& clip : clips) {
      rig_->fill(GetParam().depth == 32 ? 0x00a5c3e1u + scene : 0x5a00u + scene);
      Expected expected(rig_->bitmap());
      expect_screen(expected, clip);
      neo_draw_screen(rig_->bitmap(), clip);
      ASSERT_EQ(expected.mismatch(rig_->bitmap()), "")
          << "scene " << scene << " clip " << clip.min_x << "-" << clip.max_x << " x " << clip.min_y << "-" << clip.max_y;
    }
  }
}

// The raster rows' bands, split at random lines (narrow bands below the
// top included): each band draws as a whole draw limited to it.
TEST_P(NeoRandomScreen, RasterBandsMatchThePixelDrawingOfEachBand) {
  std::mt19937 random(7100 + GetParam().depth);
  const int32_t saved_mode = neo_raster_mode;
  neo_raster_mode = 1;  // no band markers
  for (int scene = 0; scene < 16; scene++) {
    random_video_ram(random);
    random_palette(*rig_, random);
    neo_anim_frame = int(random() % 8);
    rig_->fill(0x1234);
    Expected expected(rig_->bitmap());
    neo_last_drawn_line = 1000;  // the first band starts a frame
    int top = kVisible.min_y;
    for (int line = 16 + int(random() % 12); top <= kVisible.max_y; line += 1 + int(random() % (scene % 2 ? 9 : 40))) {
      const int last = std::min(line, kVisible.max_y);
      // Sprites move between bands, as a raster game moves them.
      if (random() % 2) neo_vram[NEO_VRAM_XPOS + random() % NEO_SPRITES] = uint16_t(random() & 0xff80);
      expect_screen(expected, {kVisible.min_x, kVisible.max_x, top, last});
      neo_video_update_lines(rig_->bitmap(), line);
      top = line + 1;
    }
    EXPECT_EQ(expected.mismatch(rig_->bitmap()), "") << "scene " << scene;
  }
  neo_raster_mode = saved_mode;
}

// Between bands the program may rewrite any sprite word (y, shrink and
// chain bits, x, tile lists) and colours, through the port or not at all;
// each band shows the video RAM and palette as they stand when it is
// drawn, and a frame whose sprite words did not change from the last one
// draws as the first did with the tiles it has now.
TEST_P(NeoRandomScreen, BandsShowSpriteRamAndColoursAsTheyStandAtEachBand) {
  std::mt19937 random(7171 + GetParam().depth);
  const int32_t saved_mode = neo_raster_mode;
  neo_raster_mode = 1;
  auto pick = [&](int n) { return int(random() % uint32_t(n)); };
  for (int scene = 0; scene < 12; scene++) {
    random_video_ram(random);
    random_palette(*rig_, random);
    for (int frame = 0; frame < 3; frame++) {
      rig_->fill(0x4321);
      Expected expected(rig_->bitmap());
      neo_last_drawn_line = 1000;
      int top = kVisible.min_y;
      for (int line = 20 + pick(30); top <= kVisible.max_y; line += 1 + pick(scene % 2 ? 6 : 60)) {
        const int last = std::min(line, kVisible.max_y);
        expect_screen(expected, {kVisible.min_x, kVisible.max_x, top, last});
        neo_video_update_lines(rig_->bitmap(), line);
        top = line + 1;
        switch (pick(6)) {
          case 0: {  // a sprite's control words through the port
            const int n = pick(NEO_SPRITES);
            rig_->vram_write(uint16_t(NEO_VRAM_YPOS + n), {uint16_t(random() & 0xffff)});
            rig_->vram_write(uint16_t(NEO_VRAM_SHRINK + n), {uint16_t(pick(16) << 8 | pick(256))});
            break;
          }
          case 1:  // a y word straight into the video RAM, the chain bit flipped
            neo_vram[NEO_VRAM_YPOS + pick(NEO_SPRITES)] ^= uint16_t(0x40 | pick(0x10000) << 7);
            break;
          case 2:  // tiles of a sprite's list
            for (int t = 0; t < 32; t += 1 + pick(4)) neo_vram[64 * pick(NEO_SPRITES) + 2 * t] = uint16_t(pick(kSpriteTiles + 8));
            break;
          case 3:  // colours
            for (int i = 0; i < 64; i++) rig_->palette_write(16 * pick(256) + pick(16), uint16_t(random() & 0x7fff));
            break;
          case 4:
            neo_anim_frame = pick(8);
            break;
          default:  // nothing: the next band draws the same sprite list
            break;
        }
      }
      EXPECT_EQ(expected.mismatch(rig_->bitmap()), "") << "scene " << scene << " frame " << frame;
      // The next frame: new tiles and colours, the same control words.
      for (int i = 0; i < 200; i++) neo_vram[64 * pick(NEO_SPRITES) + 2 * pick(32) + pick(2)] = uint16_t(random());
      rig_->palette_write(16 + pick(16), uint16_t(random() & 0x7fff));
    }
  }
  neo_raster_mode = saved_mode;
}

INSTANTIATE_TEST_SUITE_P(Depths, NeoRandomScreen,
                         ::testing::Values(DepthCase{16, 0}, DepthCase{15, VIDEO_RGB_DIRECT},
                                           DepthCase{32, VIDEO_RGB_DIRECT}, DepthCase{16, 0, true},
                                           DepthCase{15, VIDEO_RGB_DIRECT, true},
                                           DepthCase{32, VIDEO_RGB_DIRECT, true}),
                         [](const auto& info) {
                           return "depth_" + std::to_string(info.param.depth) + (info.param.lookups ? "_lookups" : "");
                         });

}  // namespace
