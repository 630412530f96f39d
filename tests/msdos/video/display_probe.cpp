// Opens the display in a real window the way a game run does and shows a
// test picture: eight colour bands of a game bitmap, blitted once.  Prints
// "ready" with the placement, then holds the window until its standard input
// closes.
//
//   display_probe SCREEN_W SCREEN_H DEPTH GAME_W GAME_H SCANLINES
#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "msdos/video/blit.h"
#include "msdos/video/display.h"
#include "osdepend.h"

namespace {

// Black, red, green, blue, yellow, cyan, magenta, white.
constexpr int kColours[8][3] = {{0, 0, 0},     {255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {255, 255, 255}};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: display_probe SCREEN_W SCREEN_H DEPTH GAME_W GAME_H SCANLINES\n");
    return 2;
  }
  const int screen_w = std::atoi(argv[1]), screen_h = std::atoi(argv[2]), depth = std::atoi(argv[3]);
  const int game_w = std::atoi(argv[4]), game_h = std::atoi(argv[5]), scanlines = std::atoi(argv[6]);
  if (install_allegro(SYSTEM_AUTODETECT, &errno, std::atexit) != 0) {
    std::printf("no system driver: %s\n", allegro_error);
    return 1;
  }
  HostSettings& o = host_settings;
  o.gfx_width = screen_w;
  o.gfx_height = screen_h;
  o.scanlines = scanlines;
  o.stretch = 1;
  o.vesamode = GFX_ID_VESA3;
  o.dirty = 0;
  o.mmx = OPTION_AUTO;
  if (osd_display_open(game_w, game_h, depth, 60, 0, 0) != 0) {
    std::printf("open failed\n");
    return 1;
  }
  set_window_title("vorn display probe");
  osd_set_display_area(0, game_w - 1, 0, game_h - 1);

  HostBitmap* bitmap = osd_alloc_bitmap(game_w, game_h, depth);
  if (bitmap == nullptr || !pen_tables_alloc(8, depth != 32)) return 1;
  uint32_t colour[8];
  for (int i = 0; i < 8; i++) {
    colour[i] = static_cast<uint32_t>(makecol(kColours[i][0], kColours[i][1], kColours[i][2]));
    if (pen_lookup != nullptr) pen_lookup[i] = colour[i] | colour[i] << 16;
  }
  // Bands: four across, two down.
  for (int y = 0; y < game_h; y++) {
    for (int x = 0; x < game_w; x++) {
      const int band = x * 4 / game_w + 4 * (y * 2 / game_h);
      if (depth == 32) {
        static_cast<uint32_t*>(bitmap->line[y])[x] = colour[band];
      } else {
        static_cast<uint16_t*>(bitmap->line[y])[x] = static_cast<uint16_t>(band);
      }
    }
  }
  display_choose_blitter(depth == 32);
  update_screen(bitmap);
  std::printf("ready %d %d %d %d %d\n", gfx_xoffset, gfx_yoffset, xmultiply, ymultiply,
              bitmap_color_depth(screen));
  std::fflush(stdout);

  char c;
  alarm(120);
  while (read(0, &c, 1) > 0) {
  }
  osd_display_close();
  osd_release_bitmap(bitmap);
  return 0;
}
