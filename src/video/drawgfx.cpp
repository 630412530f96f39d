/*
 * Checks one element draw in game coordinates, reduces it and turns it to physical coordinates
 * before a depth-specific core draws it. The public front ends first offer the call to
 * drawgfx_hook, then go through drawgfx_element, differing only in the priority bitmap and mask
 * they pass. The steps there run in a fixed order: code is reduced before it indexes pen_usage,
 * and alpha modes are replaced before the pen usage test, which may drop the draw or make it
 * opaque. Orientation comes from Machine on each call.
 */
#include "video/drawgfx.h"

#include <utility>

#include "cpuexec.h"
#include "machine.h"
#include "osdepend.h"
#include "ui/ui_message.h"
#include "video/copybitmap.h"
#include "video/drawcore.h"
#include "video/drawing.h"
#include "video/gfx.h"
#include "video/pixel.h"

DrawgfxHook drawgfx_hook;
int (*drawgfx_frame_count)() = cpu_frame_count;

void drawgfx_element(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y,
                     int x, int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, HostBitmap* pri_bitmap,
                     uint32_t pri_mask) {
  if (gfx == nullptr) {
    ui_post_message("drawgfx() gfx == 0");
    return;
  }
  const bool raw = pen_mode_raw(pen_mode);
  // Raw modes can do without a colour table, since color is then a first pen rather than an index
  // into it.
  if (gfx->colortable == nullptr && !raw) {
    ui_post_message("drawgfx() gfx->colortable == 0");
    return;
  }
  // An empty set or one without colour codes has nothing to draw.
  if (gfx->total_elements == 0 || (!raw && gfx->total_color_codes == 0)) return;
  // Most calls are in range: the divisions only for those that are not.
  if (code >= gfx->total_elements) code %= gfx->total_elements;
  // A raw color is left alone: reducing it would move the element to other pens.
  if (!raw && color >= gfx->total_color_codes) color %= gfx->total_color_codes;

  // With alpha off, an alpha pen is drawn solid on even frames and skipped on odd ones, which
  // looks half transparent over time. PENMODE_ALPHA becomes a plain transparent pen on every
  // frame.
  if (alpha_enabled == 0 && (pen_mode == PENMODE_ALPHAPEN || pen_mode == PENMODE_ALPHA)) {
    if (pen_mode == PENMODE_ALPHAPEN && (drawgfx_frame_count() & 1) != 0) {
      // Odd frames: the alpha pen is transparent too.
      pen_mode = PENMODE_KEYMASK;
      // The low byte is the transparent pen and the next one the alpha pen: 0x0f00 gives bits 0
      // and 15, a mask of 0x8001.
      pen_arg = (1u << (pen_arg & 31)) | (1u << ((pen_arg >> 8) & 31));
    } else {
      pen_mode = PENMODE_KEYPEN;
      pen_arg &= 0xff;
    }
  }

  // Bit n of pen_usage tells that the element uses pen n. With pen 0 transparent, usage 0x0001 has
  // nothing visible and returns, 0x0006 never meets pen 0 and goes opaque, and 0x0007 keeps its
  // mode.
  if (gfx->pen_usage != nullptr && (pen_mode == PENMODE_KEYPEN || pen_mode == PENMODE_KEYMASK)) {
    const uint32_t transparent = pen_mode == PENMODE_KEYPEN ? 1u << (pen_arg & 31) : pen_arg;
    const uint32_t used = gfx->pen_usage[code];
    if ((used & ~transparent) == 0) return;
    if ((used & transparent) == 0) pen_mode = PENMODE_OPAQUE;
  }

  const int orientation = Machine->orientation & ORIENT_MASK;
  ClipRect physical_clip{};
  if (clip != nullptr)
    physical_clip = orientation != 0 ? clip_to_physical(*clip, orientation, dest->width, dest->height) : *clip;
  // The exchange comes before the flips, because those mirror along the physical axes and need x,
  // y and the flip flags already on them.
  if (orientation & ORIENT_SWAPXY) {
    std::swap(x, y);
    std::swap(flip_x, flip_y);
  }
  if (orientation & ORIENT_FLIPX) {
    // Mirrors the whole element, not just its corner: at width 320, a 16 wide element at x 10
    // covers 10 to 25 and moves to 294, covering 294 to 309.
    x = dest->width - gfx->width - x;
    flip_x = !flip_x;
  }
  if (orientation & ORIENT_FLIPY) {
    y = dest->height - gfx->height - y;
    flip_y = !flip_y;
  }
  const ClipRect* c = clip != nullptr ? &physical_clip : nullptr;
  switch (dest->depth) {
    case 8: drawgfx_core8(dest, gfx, code, color, flip_x, flip_y, x, y, c, pen_mode, pen_arg, pri_bitmap, pri_mask); break;
    case 15:
    case 16:
      drawgfx_core16(dest, gfx, code, color, flip_x, flip_y, x, y, c, pen_mode, pen_arg, pri_bitmap, pri_mask);
      break;
    default:
      drawgfx_core32(dest, gfx, code, color, flip_x, flip_y, x, y, c, pen_mode, pen_arg, pri_bitmap, pri_mask);
      break;
  }
}

namespace {

// True when the test seam takes the call.
bool hooked(DrawgfxEntry entry, HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x,
            int flip_y, int x, int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, uint32_t pri_mask) {
  if (drawgfx_hook == nullptr) return false;
  // The clip is copied by value, so has_clip is what tells a NULL clip from an empty rectangle.
  DrawgfxCall call{entry, dest, gfx, code, color, flip_x, flip_y, x, y, clip != nullptr, ClipRect{}, pen_mode,
                   pen_arg, pri_mask};
  if (clip != nullptr) call.clip = *clip;
  return drawgfx_hook(call);
}

}  // namespace

void drawgfx(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y, int x, int y,
             const ClipRect* clip, int pen_mode, uint32_t pen_arg) {
  if (hooked(DrawgfxEntry::drawgfx, dest, gfx, code, color, flip_x, flip_y, x, y, clip, pen_mode, pen_arg, 0)) return;
  drawgfx_element(dest, gfx, code, color, flip_x, flip_y, x, y, clip, pen_mode, pen_arg, nullptr, 0);
}

void pdrawgfx(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y, int x,
              int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, uint32_t pri_mask) {
  if (hooked(DrawgfxEntry::pdrawgfx, dest, gfx, code, color, flip_x, flip_y, x, y, clip, pen_mode, pen_arg,
             pri_mask))
    return;
  // Without a priority plane this falls back to a plain draw with mask 0. The hook has seen
  // pri_mask without the added top bit.
  HostBitmap* plane = priority_plane;
  drawgfx_element(dest, gfx, code, color, flip_x, flip_y, x, y, clip, pen_mode, pen_arg, plane,
                  plane != nullptr ? pri_mask | 0x80000000u : 0);
}

void pdrawgfx_rawmask(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y,
                      int x, int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, uint32_t pri_mask) {
  if (hooked(DrawgfxEntry::pdrawgfx_rawmask, dest, gfx, code, color, flip_x, flip_y, x, y, clip, pen_mode, pen_arg,
             pri_mask))
    return;
  HostBitmap* plane = priority_plane;
  drawgfx_element(dest, gfx, code, color, flip_x, flip_y, x, y, clip, pen_mode, pen_arg, plane,
                  plane != nullptr ? pri_mask : 0);
}

void crosshair_draw(HostBitmap* dest, int x, int y, const ClipRect* clip) {
  const GfxSet* font = Machine->uifont;
  if (font == nullptr || font->colortable == nullptr) return;
  const uint32_t pen = font->colortable[1] & 0xffff;
  ClipRect whole{0, dest->width - 1, 0, dest->height - 1};
  // The limits are in game coordinates, so an exchanged bitmap has its height along game x.
  if (Machine->orientation & ORIENT_SWAPXY) whole = {0, dest->height - 1, 0, dest->width - 1};
  const ClipRect& c = clip != nullptr ? *clip : whole;
  auto plot = [&](int px, int py) {
    if (px >= c.min_x && px <= c.max_x && py >= c.min_y && py <= c.max_y) pixel_put(dest, px, py, pen);
  };
  // Starting at 1 leaves the centre pixel untouched; each arm is five pixels long.
  for (int i = 1; i <= 5; i++) {
    plot(x + i, y);
    plot(x - i, y);
    plot(x, y + i);
    plot(x, y - i);
  }
}
