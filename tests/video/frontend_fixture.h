// Ground for the front-end, copy and zoom tests: a screen of a game size
// under an orientation code and depth, gfx sets stored as the decoder
// stores them under that code, and game-coordinate read-back.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "machine.h"
#include "msdos/bitmap.h"
#include "ui/ui_message.h"
#include "video/drawing.h"
#include "video/gfx.h"
#include "video/palette.h"
#include "video/pixel.h"
#include "video_fixture.h"

namespace vorn_test {

// A bitmap freed with the scope.
struct OwnedBitmap {
  HostBitmap* b;
  OwnedBitmap(int w, int h, int depth) : b(osd_alloc_bitmap(w, h, depth)) {}
  ~OwnedBitmap() { osd_release_bitmap(b); }
  OwnedBitmap(const OwnedBitmap&) = delete;
  OwnedBitmap& operator=(const OwnedBitmap&) = delete;
};

// Physical pixel access at any depth.
inline uint32_t raw_get(const HostBitmap* b, int x, int y) {
  switch (bitmap_pixel_bytes(b->depth)) {
    case 1: return static_cast<const uint8_t*>(b->line[y])[x];
    case 2: return static_cast<const uint16_t*>(b->line[y])[x];
    default: return static_cast<const uint32_t*>(b->line[y])[x];
  }
}
inline void raw_set(HostBitmap* b, int x, int y, uint32_t v) {
  switch (bitmap_pixel_bytes(b->depth)) {
    case 1: static_cast<uint8_t*>(b->line[y])[x] = uint8_t(v); break;
    case 2: static_cast<uint16_t*>(b->line[y])[x] = uint16_t(v); break;
    default: static_cast<uint32_t*>(b->line[y])[x] = v; break;
  }
}

// Globals the drawers read, put back at the end.
class DrawGlobals {
 public:
  DrawGlobals()
      : alpha_(alpha_enabled), plane_(priority_plane), entries_(palette_entries), shadow_(shadow_pen_map) {
    alpha_enabled = 0;
    priority_plane = nullptr;
    ui_message_text[0] = 0;
  }
  ~DrawGlobals() {
    alpha_enabled = alpha_;
    priority_plane = plane_;
    palette_entries = entries_;
    shadow_pen_map = shadow_;
  }
  DrawGlobals(const DrawGlobals&) = delete;
  DrawGlobals& operator=(const DrawGlobals&) = delete;

 private:
  int alpha_;
  HostBitmap* plane_;
  int entries_;
  uint16_t* shadow_;
};

// A game screen gw x gh under orientation `code`: Machine, the current pixel
// functions and the physical bitmap; pens[i] = 0x40 + i for 512 entries.
class GameScreen {
 public:
  GameScreen(int code, int depth, int gw, int gh, uint32_t attributes = 0)
      : scope(code, depth, attributes),
        game_w(gw),
        game_h(gh),
        screen(physical_w(code, gw, gh), physical_h(code, gw, gh), depth),
        pens(512) {
    scope.desc.total_colors = 4096;
    for (size_t i = 0; i < pens.size(); i++) pens[i] = 0x40u + uint32_t(i);
    scope.runtime.pens = pens.data();
    palette_entries = int(pens.size());
    select_pixel_access();
  }
  static int physical_w(int code, int gw, int gh) { return (code & ORIENT_SWAPXY) ? gh : gw; }
  static int physical_h(int code, int gw, int gh) { return (code & ORIENT_SWAPXY) ? gw : gh; }
  int code() const { return scope.runtime.orientation; }
  HostBitmap* bitmap() const { return screen.b; }
  // A bitmap that shows gw x gh game pixels under this screen's code.
  HostBitmap* make_bitmap(int gw, int gh, int depth = 0) {
    extra.emplace_back(std::make_unique<OwnedBitmap>(physical_w(code(), gw, gh), physical_h(code(), gw, gh),
                                                     depth != 0 ? depth : screen.b->depth));
    return extra.back()->b;
  }
  // Every pixel of b read in game coordinates, row by row (any depth).
  std::vector<uint32_t> game_pixels(const HostBitmap* b) const {
    const bool swap = (code() & ORIENT_SWAPXY) != 0;
    const int gw = swap ? b->height : b->width, gh = swap ? b->width : b->height;
    std::vector<uint32_t> out;
    for (int y = 0; y < gh; y++)
      for (int x = 0; x < gw; x++) {
        const OrientPoint p = orient_point(code(), x, y, b->width, b->height);
        out.push_back(raw_get(b, p.x, p.y));
      }
    return out;
  }
  void game_set(HostBitmap* b, int x, int y, uint32_t v) const {
    const OrientPoint p = orient_point(code(), x, y, b->width, b->height);
    raw_set(b, p.x, p.y, v);
  }

  VideoMachineScope scope;
  int game_w, game_h;
  OwnedBitmap screen;
  std::vector<uint32_t> pens;
  std::vector<std::unique_ptr<OwnedBitmap>> extra;
};

// Elements of w x h pens given in game orientation, stored as the decoder
// stores them under `code` (exchanged, never mirrored); row-wise, one byte
// a pen, or packed two a byte.
struct GameSet {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> colortable;
  std::vector<uint32_t> usage;
  GfxSet set{};
  GameSet(int code, int w, int h, const std::vector<std::vector<uint8_t>>& elements, int granularity = 16,
          int colour_codes = 4, bool packed = false) {
    const bool swap = (code & ORIENT_SWAPXY) != 0;
    set.width = swap ? h : w;
    set.height = swap ? w : h;
    set.line_modulo = packed ? (set.width + 1) / 2 : set.width;
    set.element_modulo = set.line_modulo * set.height;
    set.total_elements = uint32_t(elements.size());
    set.flags = packed ? GFXSET_PACKED : 0;
    bytes.assign(size_t(set.element_modulo) * elements.size(), 0);
    for (size_t e = 0; e < elements.size(); e++) {
      uint32_t used = 0;
      for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
          const uint8_t p = elements[e][size_t(y) * w + x];
          used |= 1u << (p & 31);
          const int sx = swap ? y : x, sy = swap ? x : y;
          uint8_t* line = bytes.data() + e * set.element_modulo + size_t(sy) * set.line_modulo;
          if (packed) line[sx / 2] |= uint8_t((sx & 1) ? p << 4 : p);
          else line[sx] = p;
        }
      usage.push_back(used);
    }
    set.pixels = bytes.data();
    colortable.resize(size_t(granularity) * colour_codes);
    for (size_t i = 0; i < colortable.size(); i++) colortable[i] = 0x20u + uint32_t(i) * 3;
    set.colortable = colortable.data();
    set.color_granularity = uint32_t(granularity);
    set.total_color_codes = uint32_t(colour_codes);
  }
  void with_pen_usage() { set.pen_usage = usage.data(); }
};

// w x h pens that are all different in a few rows: pen = (x * 3 + y * 5) % n.
inline std::vector<uint8_t> pattern(int w, int h, int n, int salt = 0) {
  std::vector<uint8_t> v(size_t(w) * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) v[size_t(y) * w + x] = uint8_t((x * 3 + y * 5 + salt) % n);
  return v;
}

}  // namespace vorn_test
