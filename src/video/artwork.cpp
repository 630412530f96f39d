/*
 * Turns PNG images or lists of coloured shapes into screen-sized records and blends them with the
 * game's picture. Loading fills source and alpha, prepare_pens derives the displayable prepared
 * bitmap, and for an overlay artwork_overlay_prepare then computes the blend words and the
 * full-brightness colours. artwork_apply runs the blends, which read these results and write to
 * dest. The three global pointers are owned here, and a failure to create art_screen closes all of
 * them, so a loader must look at its pointer again afterwards. At depth 16 source holds 5-5-5
 * colours while prepared holds palette pens.
 */
#include "video/artwork.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <utility>

#include "common.h"
#include "machine.h"
#include "osdepend.h"
#include "png.h"
#include "video/copybitmap.h"
#include "video/drawing.h"
#include "video/memory_fail.h"
#include "video/palette.h"
#include "video/pixel.h"

ArtworkRecord* backdrop_art;
ArtworkRecord* overlay_art;
HostBitmap* art_screen;

namespace {

// With the axes exchanged, a picture 224 wide in the game is stored with height 224. Code built on
// raw_get and raw_put works in stored coordinates, code built on game_width and game_height in
// game coordinates; the two must not be mixed.
bool swapped() { return (Machine->orientation & ORIENT_SWAPXY) != 0; }

// A bitmap's size as the game sees it.
int game_width(const HostBitmap* b) { return swapped() ? b->height : b->width; }
int game_height(const HostBitmap* b) { return swapped() ? b->width : b->height; }

// The screen bitmap's size in game coordinates (the machine's screen size
// before the screen bitmap exists).
void screen_size(int* width, int* height) {
  if (Machine->scrbitmap != nullptr) {
    *width = game_width(Machine->scrbitmap);
    *height = game_height(Machine->scrbitmap);
  } else {
    *width = Machine->drv->screen_width;
    *height = Machine->drv->screen_height;
  }
}

template <typename T>
T* row(HostBitmap* b, int y) {
  // The cast is unchecked, so T must have the size of a stored pixel; raw_get and raw_put pick it
  // from the depth.
  return static_cast<T*>(b->line[y]);
}

// Depths other than 8 and 32 are read as 16-bit pixels, which covers both 15 and 16. There is no
// range check, so the loops that call this clip first.
uint32_t raw_get(HostBitmap* b, int x, int y) {
  return b->depth == 32 ? row<uint32_t>(b, y)[x] : b->depth == 8 ? row<uint8_t>(b, y)[x] : row<uint16_t>(b, y)[x];
}

void raw_put(HostBitmap* b, int x, int y, uint32_t v) {
  if (b->depth == 32)
    row<uint32_t>(b, y)[x] = v;
  else if (b->depth == 8)
    row<uint8_t>(b, y)[x] = uint8_t(v);
  else
    row<uint16_t>(b, y)[x] = uint16_t(v);
}

// Physical copy of the overlapping part of two bitmaps of one depth.
void plain_copy(HostBitmap* dest, HostBitmap* source) {
  // Bytes can only be copied between pixels of equal size; otherwise dest is left as it was. Depth
  // is not compared, so the caller must know that the values mean the same in both.
  if (bitmap_pixel_bytes(dest->depth) != bitmap_pixel_bytes(source->depth)) return;
  const int w = std::min(dest->width, source->width), h = std::min(dest->height, source->height);
  const size_t bytes = size_t(std::max(w, 0)) * size_t(bitmap_pixel_bytes(dest->depth));
  for (int y = 0; y < h; y++) std::memcpy(dest->line[y], source->line[y], bytes);
}

constexpr uint32_t pack15(int r, int g, int b) { return uint32_t(r << 10 | g << 5 | b); }
constexpr int field(uint32_t c, int shift) { return int(c >> shift) & 31; }

// Luminance 0-31 of a game pixel, cached per value for one blend call.
class LuminanceCache {
 public:
  // Without memory for the table the object still works and computes each value anew. -1 marks an
  // entry not yet computed, which is possible because luminances are never negative.
  explicit LuminanceCache(int depth) : depth_(depth), table_(new (std::nothrow) int16_t[65536]) {
    if (table_ != nullptr) std::fill_n(table_, 65536, int16_t(-1));
  }
  ~LuminanceCache() { delete[] table_; }
  // A copy would share table_ and delete it twice.
  LuminanceCache(const LuminanceCache&) = delete;
  LuminanceCache& operator=(const LuminanceCache&) = delete;

  int operator()(uint32_t p) {
    p &= 0xFFFF;
    if (table_ != nullptr && table_[p] >= 0) return table_[p];
    int l;
    if (depth_ == 15) {
      // The weights add up to 1000, so white gives 31 * 1000 / 1000 = 31.
      l = (field(p, 10) * 222 + field(p, 5) * 707 + field(p, 0) * 71) / 1000;
    } else {
      uint8_t r, g, b;
      // The result depends on the palette at this moment, so a cache kept while colours change
      // would return stale values.
      palette_read_color(int(p), &r, &g, &b);
      // The palette gives 8-bit channels: pure green is 255 * 707 / 1000 = 180, and 180 >> 3 = 22.
      // A weighted sum below 8 becomes 0, so very dark colours count as black in the blends.
      l = ((r * 222 + g * 707 + b * 71) / 1000) >> 3;
    }
    if (table_ != nullptr) table_[p] = int16_t(l);
    return l;
  }

 private:
  int depth_;
  int16_t* table_;
};

std::string png_file_name(const char* name) {
  std::string file = name;
  const size_t n = file.size();
  // The extension is matched in either case, so "LOGO.PNG" stays and "logo" becomes "logo.png".
  // The casts are needed because tolower is undefined for negative char values.
  const bool has_ext = n >= 4 && file[n - 4] == '.' && std::tolower(static_cast<unsigned char>(file[n - 3])) == 'p' &&
                       std::tolower(static_cast<unsigned char>(file[n - 2])) == 'n' &&
                       std::tolower(static_cast<unsigned char>(file[n - 1])) == 'g';
  if (!has_ext) file += ".png";
  return file;
}

FakeFileHandle* png_open(const char* name) {
  const std::string file = png_file_name(name);
  FakeFileHandle* f = osd_fopen(Machine->gamedrv != nullptr ? Machine->gamedrv->name : "", file.c_str(),
                                HOSTFILE_ARTWORK, 0);
  if (f == nullptr) errorlog_printf("Unable to open PNG %s", file.c_str());
  return f;
}

// Opens the artwork PNG and runs one reader over it: its result, 0 when the
// file cannot be opened.
int png_read(const char* name, PngImage* p, int (*reader)(FakeFileHandle*, PngImage*)) {
  FakeFileHandle* f = png_open(name);
  if (f == nullptr) return 0;
  const int result = reader(f, p);
  osd_file_close(f);
  return result;
}

// At depth 16 the 5-5-5 cube from pen_base on, and prepared = pen_base +
// source; else prepared is a copy of source.
void prepare_pens(ArtworkRecord* rec, int pen_base) {
  if (rec->source->depth == 16) {
    rec->pen_base = pen_base;
    // Pens are laid out in the order of the 5-5-5 value, so a colour becomes a pen by one
    // addition: r 1, g 2, b 3 is pen_base + 1024 + 64 + 3. The cube takes 32768 pens. Repeating
    // the top bits at the bottom makes 31 become 255 instead of 248.
    for (int r = 0; r < 32; r++)
      for (int g = 0; g < 32; g++)
        for (int b = 0; b < 32; b++)
          palette_set_color(pen_base + r * 1024 + g * 32 + b, uint8_t(r << 3 | r >> 2), uint8_t(g << 3 | g >> 2),
                            uint8_t(b << 3 | b >> 2));
    for (int y = 0; y < rec->source->height; y++)
      for (int x = 0; x < rec->source->width; x++)
        raw_put(rec->prepared, x, y, uint32_t(pen_base) + raw_get(rec->source, x, y));
  } else {
    rec->pen_base = 0;
    plain_copy(rec->prepared, rec->source);
  }
}

// art_screen at the screen size; on failure all artwork is closed.
void art_screen_create() {
  // An existing bitmap is kept, so a backdrop and an overlay share one.
  if (art_screen != nullptr) return;
  int w, h;
  screen_size(&w, &h);
  art_screen = bitmap_create_screen_depth(w, h);
  if (art_screen == nullptr) {
    // This also frees the record the caller has just loaded and sets its global to null; a copy of
    // the pointer taken earlier would dangle.
    artwork_close();
    errorlog_printf("Not enough memory for artwork!");
  }
}

// Hue (degrees), saturation and value of a colour of 5-bit fields.
struct Hsv {
  float h, s, v;
};

Hsv to_hsv(int r5, int g5, int b5) {
  const float r = float(r5) / 31.0f, g = float(g5) / 31.0f, b = float(b5) / 31.0f;
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const float delta = mx - mn;
  // Black has no saturation; the test avoids dividing by zero.
  Hsv c{0.0f, mx == 0.0f ? 0.0f : delta / mx, mx};
  if (delta == 0.0f) return c;  // grey: hue 0
  if (r == mx)
    c.h = (g - b) / delta;
  else if (g == mx)
    c.h = (b - r) / delta + 2.0f;
  else
    c.h = (r - g) / delta + 4.0f;
  c.h *= 60.0f;
  // Magenta (31, 0, 31) gives (0 - 1) / 1 * 60 = -60 on the red branch, which becomes 300.
  if (c.h < 0.0f) c.h += 360.0f;
  return c;
}

uint32_t from_hsv(float h, float s, float v) {
  float r, g, b;
  if (s == 0.0f) {
    r = g = b = v;
  } else {
    h /= 60.0f;
    // i is the 60-degree sector and f the position inside it. Hue 300 gives sector 5 with f 0, so
    // q equals v and the default case returns magenta again for full saturation.
    const int i = int(std::floor(h));
    const float f = h - float(i);
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    switch (i) {
      case 0: r = v, g = t, b = p; break;
      case 1: r = q, g = v, b = p; break;
      case 2: r = p, g = v, b = t; break;
      case 3: r = p, g = q, b = v; break;
      case 4: r = t, g = p, b = v; break;
      default: r = v, g = p, b = q; break;
    }
  }
  // Channels are truncated, not rounded: 0.5 becomes int(15.5) = 15.
  auto five = [](float c) { return std::clamp(int(c * 31.0f), 0, 31); };
  return pack15(five(r), five(g), five(b));
}

HostBitmap* filled_bitmap(int width, int height, uint32_t pen) {
  HostBitmap* b = bitmap_create_screen_depth(width, height);
  if (b != nullptr) bitmap_fill_pen(b, pen, nullptr);
  return b;
}

}  // namespace

// Also used on a half-built record, whose missing bitmaps are null, so bitmap_destroy is called
// with null here.
void artwork_record_free(ArtworkRecord* rec) {
  if (rec == nullptr) return;
  bitmap_destroy(rec->prepared);
  bitmap_destroy(rec->full_brightness);
  bitmap_destroy(rec->alpha);
  bitmap_destroy(rec->source);
  delete[] rec->blend_words;
  delete rec;
}

void artwork_record_create(int width, int height, ArtworkRecord** record) {
  *record = nullptr;
  // The empty braces set the members to their initial values, so artwork_record_free can run after
  // a failure at any later step.
  ArtworkRecord* rec = video_memory_fails() ? nullptr : new (std::nothrow) ArtworkRecord{};
  if (rec == nullptr) {
    errorlog_printf("Not enough memory for artwork!");
    return;
  }
  rec->source = bitmap_create_screen_depth(width, height);
  // Each bitmap is tried only if the one before it was made, so testing the last one covers all
  // four.
  rec->alpha = rec->source != nullptr ? bitmap_create_screen_depth(width, height) : nullptr;
  rec->prepared = rec->alpha != nullptr ? bitmap_create_screen_depth(width, height) : nullptr;
  rec->full_brightness = rec->prepared != nullptr ? bitmap_create_screen_depth(width, height) : nullptr;
  if (rec->full_brightness == nullptr) {
    errorlog_printf("Not enough memory for artwork!");
    artwork_record_free(rec);
    return;
  }
  // One word per stored pixel, indexed by y * source->width + x. The size comes from the bitmap
  // itself because its stored width may differ from the width asked for.
  const size_t words = size_t(rec->source->width) * size_t(rec->source->height);
  rec->blend_words = video_memory_fails() ? nullptr : new (std::nothrow) uint32_t[words]();
  if (rec->blend_words == nullptr) {
    errorlog_printf("Not enough memory.");
    artwork_record_free(rec);
    return;
  }
  *record = rec;
}

// On success returns 1 and the caller owns both bitmaps; alpha stays null for an image without
// transparency. On failure returns 0 with both null.
int artwork_load_png(const char* name, HostBitmap** image, HostBitmap** alpha) {
  *image = nullptr;
  *alpha = nullptr;
  PngImage p;
  if (!png_read(name, &p, png_image_load)) return 0;
  if (p.bit_depth > 8) {
    errorlog_printf("Unsupported bit depth %i (8 bit max.)", p.bit_depth);
    return 0;
  }
  if (p.interlace_method != 0) {
    errorlog_printf("Interlace unsupported");
    return 0;
  }
  int channels;
  bool with_alpha;
  switch (p.color_type) {
    case PNG_COLOR_PALETTE:
      if (!png_pixels_unpack8(&p)) return 0;
      png_unused_pens_drop(&p);
      channels = 1;
      // An alpha bitmap is made for a palette image only if the file lists transparency values.
      with_alpha = p.num_trans > 0;
      break;
    case PNG_COLOR_RGB:
      channels = 3;
      with_alpha = false;
      break;
    case PNG_COLOR_RGBA:
      channels = 4;
      with_alpha = true;
      break;
    default:
      errorlog_printf("Unsupported color type %i ", p.color_type);
      return 0;
  }
  const int w = int(p.width), h = int(p.height);
  *image = bitmap_create_screen_depth(w, h);
  if (*image != nullptr && with_alpha) *alpha = bitmap_create_screen_depth(w, h);
  if (*image == nullptr || (with_alpha && *alpha == nullptr)) {
    errorlog_printf("Unable to allocate memory for artwork");
    // If alpha was the one that failed, image exists and must be released; if image failed, alpha
    // was never tried.
    bitmap_destroy(*image);
    *image = nullptr;
    return 0;
  }
  const bool deep = (*image)->depth == 32;
  for (int y = 0; y < h; y++) {
    const uint8_t* src = &p.image[size_t(y) * p.rowbytes];
    for (int x = 0; x < w; x++) {
      uint8_t r, g, b, a = 255;
      if (channels == 1) {
        const uint8_t pen = src[x];
        // The reader refuses pixels beyond the palette.
        r = p.palette[3 * pen];
        g = p.palette[3 * pen + 1];
        b = p.palette[3 * pen + 2];
        // The transparency list may be shorter than the palette; pens beyond it keep alpha 255,
        // opaque.
        if (pen < p.num_trans) a = p.trans[pen];
      } else {
        const uint8_t* s = &src[size_t(x) * channels];
        r = s[0];
        g = s[1];
        b = s[2];
        if (channels == 4) a = s[3];
      }
      // Outside depth 32 the low three bits of each channel are dropped: red 255 becomes 0xF8 << 7
      // = 0x7C00. The value is a colour even at depth 16, where prepare_pens makes pens of it
      // later.
      const uint32_t v = deep ? uint32_t(r << 16 | g << 8 | b) : uint32_t((r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3);
      pixel_put(*image, x, y, v);
      if (*alpha != nullptr) pixel_put(*alpha, x, y, a);
    }
  }
  return 1;
}

void artwork_from_png(const char* name, int pen_base, int width, int height, ArtworkRecord** record) {
  // Returns without touching *record, so callers set it to null beforehand.
  if (!run_options.artwork) return;
  HostBitmap *image, *alpha;
  if (!artwork_load_png(name, &image, &alpha)) return;
  artwork_record_create(width, height, record);
  ArtworkRecord* rec = *record;
  if (rec != nullptr) {
    // copyrozbitmap takes game coordinates and does the exchange itself.
    const int64_t step_x = int64_t(game_width(image)) * 65536 / std::max(width, 1);
    // Steps are 16.16 fixed point: an image 640 wide on a screen 320 wide gives 640 * 65536 / 320
    // = 131072, two image pixels per screen pixel.
    const int64_t step_y = int64_t(game_height(image)) * 65536 / std::max(height, 1);
    // copyrozbitmap gets 32-bit steps, which overflow once the image is 32768 times the target
    // size. The products are formed in 64 bits so that this can be tested.
    if (step_x > std::numeric_limits<int32_t>::max() || step_y > std::numeric_limits<int32_t>::max()) {
      errorlog_printf("Artwork %s too large for a %dx%d screen\n", name, width, height);
      artwork_record_free(rec);
      *record = nullptr;
    } else {
      copyrozbitmap(rec->source, image, 0, 0, int32_t(step_x), 0, 0, int32_t(step_y), 0, nullptr, PENMODE_OPAQUE,
                    0, 0);
      if (alpha != nullptr)
        copyrozbitmap(rec->alpha, alpha, 0, 0, int32_t(step_x), 0, 0, int32_t(step_y), 0, nullptr, PENMODE_OPAQUE,
                      0, 0);
      // Must follow the scaling, since it reads the finished source.
      prepare_pens(rec, pen_base);
    }
  }
  // The record holds scaled copies, so the loaded bitmaps are released whether or not it was made.
  bitmap_destroy(image);
  bitmap_destroy(alpha);
}

void artwork_load_sized(ArtworkRecord** record, const char* name, int pen_base, int width, int height) {
  artwork_from_png(name, pen_base, width, height, record);
}

void artwork_load_at_screen_size(ArtworkRecord** record, const char* name, int pen_base) {
  int w, h;
  screen_size(&w, &h);
  artwork_load_sized(record, name, pen_base, w, h);
}

void artwork_load_backdrop(const char* name, int pen_base) {
  artwork_record_free(backdrop_art);
  // Cleared because the load may return without writing it, which would leave a pointer to the
  // freed record.
  backdrop_art = nullptr;
  artwork_load_at_screen_size(&backdrop_art, name, pen_base);
  if (backdrop_art != nullptr) art_screen_create();
}

void artwork_load_overlay(const char* name, int pen_base) {
  artwork_record_free(overlay_art);
  overlay_art = nullptr;
  artwork_load_at_screen_size(&overlay_art, name, pen_base);
  if (overlay_art == nullptr) return;
  art_screen_create();
  // Tested again because art_screen_create may have closed the overlay.
  if (overlay_art != nullptr) artwork_overlay_prepare(overlay_art);
}

// Fills out with width, height, then minimum and maximum x and minimum and maximum y; out is
// untouched when 0 is returned.
int artwork_screen_location(const char* name, int out[6]) {
  PngImage p;
  if (!png_read(name, &p, png_screen_location_read)) return 0;
  out[0] = int(p.width);
  out[1] = int(p.height);
  out[2] = p.screen_min_x;
  out[3] = p.screen_max_x;
  out[4] = p.screen_min_y;
  out[5] = p.screen_max_y;
  return 1;
}

// Needs pen_base from prepare_pens, and replaces the prepared bitmap which that call filled. It
// can be repeated, since source and alpha are only read.
void artwork_overlay_prepare(ArtworkRecord* rec) {
  if (rec == nullptr || rec->alpha == nullptr) return;
  HostBitmap* s = rec->source;
  for (int y = 0; y < s->height; y++)
    for (int x = 0; x < s->width; x++) {
      const uint32_t c = raw_get(s, x, y) & 0x7FFF;
      const uint32_t a = std::min<uint32_t>(raw_get(rec->alpha, x, y), 255);
      const int r = field(c, 10), g = field(c, 5), b = field(c, 0);
      const uint32_t m = uint32_t(std::max({r, g, b}));
      // The word holds the largest channel m in the top byte, the brightness of the unlit overlay
      // in the next, and the colour below. White with alpha 24 has m = 31 and brightness 31 * 3 /
      // 31 = 3.
      rec->blend_words[size_t(y) * s->width + x] = m << 24 | (m * (a >> 3) / 31) << 16 | c;
      const Hsv hsv = to_hsv(r, g, b);
      // Where the game is black the overlay shows its own hue, dimmed by alpha: white with alpha
      // 24 gives int(31 * 24 / 255) = 2 per channel.
      raw_put(rec->prepared, x, y, uint32_t(rec->pen_base) + from_hsv(hsv.h, hsv.s, hsv.v * float(a) / 255.0f));
      raw_put(rec->full_brightness, x, y, uint32_t(rec->pen_base) + from_hsv(hsv.h, hsv.s, 1.0f));
    }
}

// Each result depends on the game pixel's brightness and the overlay's hue; the game's own hue is
// lost. Depths other than 15 and 16 are logged and leave dest alone.
void artwork_overlay_blend(HostBitmap* dest, HostBitmap* game) {
  ArtworkRecord* rec = overlay_art;
  if (rec == nullptr) return;
  const int depth = dest->depth;
  if (depth != 15 && depth != 16) {
    errorlog_printf("Color depth of %d not supported with overlays", depth);
    return;
  }
  const int w = std::min({dest->width, game->width, rec->source->width});
  const int h = std::min({dest->height, game->height, rec->source->height});
  // With this pen_base game pixels are treated as on or off: 0 shows the dimmed overlay and any
  // other value the full-brightness one, with no luminance computed.
  if (depth == 16 && rec->pen_base == 2) {
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
        raw_put(dest, x, y, raw_get(raw_get(game, x, y) != 0 ? rec->full_brightness : rec->prepared, x, y));
    return;
  }
  // Puts the dimmed overlay everywhere first, so the loop can skip black game pixels.
  plain_copy(dest, rec->prepared);
  LuminanceCache luminance(depth);
  const uint32_t add = depth == 16 ? uint32_t(rec->pen_base) : 0;
  for (int y = 0; y < h; y++) {
    // Remembering one black value avoids the lookup through a run of background pixels.
    uint32_t black = 0;  // a game value known to give luminance 0
    bool black_known = false;
    for (int x = 0; x < w; x++) {
      const uint32_t p = raw_get(game, x, y);
      if (black_known && p == black) continue;
      const int l = luminance(p);
      if (l == 0) {
        black = p;
        black_known = true;
        continue;
      }
      const uint32_t word = rec->blend_words[size_t(y) * rec->source->width + x];
      const int base = int(word >> 16) & 31;
      const int m = int(word >> 24);
      // Brightness rises from the unlit level to 31 with the game's luminance: base 3 and l 10
      // give 3 + 28 * 10 / 31 = 12, and l 31 gives 31.
      const int d = base + (31 - base) * l / 31;
      uint32_t c;
      // A black overlay colour has no hue to scale and would divide by zero, so it yields grey.
      // Otherwise the channels are scaled so that the largest becomes d, which keeps their ratios.
      if (m == 0)
        c = pack15(d, d, d);
      else
        c = pack15(std::min(31, field(word, 10) * d / m), std::min(31, field(word, 5) * d / m),
                   std::min(31, field(word, 0) * d / m));
      raw_put(dest, x, y, c + add);
    }
  }
}

// Adds the game's light to the backdrop channel by channel, stopping at the maximum. The copy
// comes first, so pixels skipped below show the backdrop alone.
void artwork_backdrop_blend(HostBitmap* dest, HostBitmap* game) {
  ArtworkRecord* rec = backdrop_art;
  if (rec == nullptr) return;
  plain_copy(dest, rec->prepared);
  const int w = std::min({dest->width, game->width, rec->prepared->width});
  const int h = std::min({dest->height, game->height, rec->prepared->height});
  const int depth = dest->depth;
  if (depth == 15) {
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        const uint32_t p = raw_get(game, x, y);
        // At depths 15 and 32 the pixel is itself a colour, and 0 is black.
        if (p == 0) continue;
        const uint32_t q = raw_get(rec->prepared, x, y);
        raw_put(dest, x, y,
                pack15(std::min(31, field(p, 10) + field(q, 10)), std::min(31, field(p, 5) + field(q, 5)),
                       std::min(31, field(p, 0) + field(q, 0))));
      }
  } else if (depth == 16) {
    LuminanceCache luminance(16);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        const uint32_t p = raw_get(game, x, y);
        // A pen number says nothing about brightness, so at depth 16 the colour behind it decides
        // what counts as black.
        if (luminance(p) == 0) continue;
        uint8_t r, g, b;
        palette_read_color(int(p), &r, &g, &b);
        // Subtracting pen_base turns the pen back into its 5-5-5 colour. The sum is made there and
        // pen_base added again, because adding pen numbers would give an unrelated colour.
        const uint32_t q = (raw_get(rec->prepared, x, y) - uint32_t(rec->pen_base)) & 0x7FFF;
        const uint32_t c = pack15(std::min(31, (r >> 3) + field(q, 10)), std::min(31, (g >> 3) + field(q, 5)),
                                  std::min(31, (b >> 3) + field(q, 0)));
        raw_put(dest, x, y, c + uint32_t(rec->pen_base));
      }
  } else if (depth == 32) {
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        const uint32_t p = raw_get(game, x, y);
        if (p == 0) continue;
        const uint32_t q = raw_get(rec->prepared, x, y);
        uint32_t c = 0;
        // Each byte is added apart, so an overflow stops at 255 and does not carry into the next
        // channel: 200 + 100 gives 255.
        for (int shift = 0; shift < 24; shift += 8)
          c |= uint32_t(std::min<uint32_t>(255, ((p >> shift) & 0xFF) + ((q >> shift) & 0xFF))) << shift;
        raw_put(dest, x, y, c);
      }
  }
}

void artwork_apply(HostBitmap* dest, HostBitmap* game, int) {
  if (dest == nullptr || game == nullptr) return;
  if (backdrop_art != nullptr) artwork_backdrop_blend(dest, game);
  if (overlay_art != nullptr) artwork_overlay_blend(dest, game);
}

void artwork_close() {
  bitmap_destroy(art_screen);
  art_screen = nullptr;
  artwork_record_free(backdrop_art);
  artwork_record_free(overlay_art);
  backdrop_art = overlay_art = nullptr;
}

// Mixes like coloured filters: what the two colours take away from white is added up. A white
// shape therefore leaves a colour unchanged, and red on white gives red.
void artwork_mix_shape(ArtworkRecord* rec, HostBitmap* colour, HostBitmap* alpha, int x, int y) {
  const int w = game_width(colour), h = game_height(colour);
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) {
      const uint32_t e = pixel_get(rec->source, x + i, y + j), f = pixel_get(colour, i, j);
      int hf[3], top = 0;
      for (int k = 0; k < 3; k++) {
        // This is (31 - e) + (31 - f), between 0 and 62 for each channel.
        hf[k] = 62 - field(e, 10 - 5 * k) - field(f, 10 - 5 * k);
        top = std::max(top, hf[k]);
      }
      // Scales the sums so that the largest is 31. Red with green gives 31, 31, 62, scaled to 15,
      // 15, 31, so the result is (16, 16, 0), a dark yellow.
      if (top > 31)
        for (int& v : hf) v = v * 31 / top;
      pixel_put(rec->source, x + i, y + j, pack15(31 - hf[0], 31 - hf[1], 31 - hf[2]));
      const uint32_t a = pixel_get(rec->alpha, x + i, y + j) + pixel_get(alpha, i, j);
      pixel_put(rec->alpha, x + i, y + j, std::min<uint32_t>(255, a));
    }
}

// Draws a filled circle in a square of side 2 * r, or returns null for a radius outside 1 to 8192
// or without memory. Radius 2 gives a 4 by 4 square without its four corners.
HostBitmap* artwork_disc(int r, uint32_t colour, uint32_t background) {
  if (r <= 0 || r > 8192) return nullptr;
  HostBitmap* b = filled_bitmap(2 * r, 2 * r, background);
  if (b == nullptr) return nullptr;
  // An integer circle walk over one eighth of the outline. At the top of each pass s is 2 * y and
  // w is 2 * x; d decides whether x stays or shrinks by one.
  int x = r, d = 1 - r, s = 0, w = 2 * r;
  for (int y = 0; y < x; y++) {
    // a is the length of the rows near the top and bottom, bb that of the rows near the middle.
    // Both are centred, and each is drawn in the upper and the lower half.
    const int a = s + 2, n = d < 0 ? 1 : 0;
    const int bb = w - 2 + 2 * n, xn = x - (1 - n);
    for (int j = 0; j < a; j++) {
      pixel_put(b, r + j - y - 1, r - xn, colour);
      pixel_put(b, r + j - y - 1, r + xn - 1, colour);
    }
    for (int k = 0; k < bb; k++) {
      pixel_put(b, r + k - xn, r - y - 1, colour);
      pixel_put(b, r + k - xn, r + y, colour);
    }
    x = xn;
    d += s + (n ? 3 : 5 - w);
    w = bb;
    s = a;
  }
  return b;
}

// Scales a list in place; it ends at the first piece with a negative x0. The first piece gives the
// size the list was laid out for, so a disc in first place, with its negative y1, leaves the list
// unscaled.
void overlay_pieces_scale(OverlayPiece* pieces, int width, int height) {
  if (pieces == nullptr || pieces[0].x0 < 0) return;
  if (swapped()) std::swap(width, height);
  const int64_t ex = int64_t(pieces[0].x1) + 1, ey = int64_t(pieces[0].y1) + 1;
  if (ex <= 0 || ey <= 0) return;
  // The factors are taken before the loop because it changes the first piece as well. A layout 224
  // wide on a width of 448 gives factor 131072, and x0 112 becomes 224.
  const int64_t fx = (int64_t(width) << 16) / ex, fy = (int64_t(height) << 16) / ey;
  for (OverlayPiece* p = pieces; p->x0 >= 0; p++) {
    p->x0 = int32_t((p->x0 * fx) >> 16);
    p->x1 = int32_t((p->x1 * fx) >> 16);
    p->y0 = int32_t((p->y0 * fy) >> 16);
    // A negative y1 is a shape code, not a coordinate, and must survive unscaled. For a disc x1 is
    // the radius, so it follows the x factor alone.
    if (p->y1 >= 0) p->y1 = int32_t((p->y1 * fy) >> 16);
  }
}

void artwork_overlay_from_pieces(const OverlayPiece* pieces, int pen_base) {
  artwork_record_free(overlay_art);
  overlay_art = nullptr;
  int sw, sh;
  screen_size(&sw, &sh);
  artwork_record_create(sw, sh, &overlay_art);
  // Closes the backdrop and art_screen too, not just the overlay.
  if (overlay_art == nullptr) {
    artwork_close();
    return;
  }
  art_screen_create();
  ArtworkRecord* rec = overlay_art;
  // art_screen_create frees the overlay when it fails, which leaves rec null here.
  if (rec == nullptr) return;
  // White with alpha 0 is neutral for artwork_mix_shape: the first piece on a pixel keeps its own
  // colour and alpha.
  bitmap_fill_pen(rec->source, 0x7FFF, nullptr);
  bitmap_fill_pen(rec->alpha, 0, nullptr);
  for (const OverlayPiece* p = pieces; p != nullptr && p->x0 >= 0; p++) {
    const uint32_t c = uint32_t((p->red & 0xF8) << 7 | (p->green & 0xF8) << 2 | p->blue >> 3);
    const uint32_t a = p->alpha == OVERLAY_ALPHA_DEFAULT ? 24 : std::min<uint32_t>(p->alpha, 255);
    HostBitmap *shape = nullptr, *shape_alpha = nullptr;
    bool wanted = true;
    if (p->y1 >= 0) {
      const int64_t w = int64_t(p->x1) - p->x0 + 1, h = int64_t(p->y1) - p->y0 + 1;
      // Tested in 64 bits before anything is allocated, so the continue skips no release.
      if (w <= 0 || h <= 0 || w > 0x8000 || h > 0x8000) continue;
      shape = filled_bitmap(int(w), int(h), c);
      shape_alpha = filled_bitmap(int(w), int(h), a);
      if (shape != nullptr && shape_alpha != nullptr) artwork_mix_shape(rec, shape, shape_alpha, p->x0, p->y0);
    } else if (p->y1 == OVERLAY_DISC_OVER) {
      // 0xFFFF marks the corners outside the disc as transparent. Colours reach at most 0x7FFF and
      // alphas 255, so no drawn pixel matches the key.
      shape = artwork_disc(p->x1, c, 0xFFFF);
      shape_alpha = artwork_disc(p->x1, a, 0xFFFF);
      if (shape != nullptr && shape_alpha != nullptr) {
        copybitmap(rec->source, shape, 0, 0, p->x0 - p->x1, p->y0 - p->x1, nullptr, PENMODE_KEYPEN, 0xFFFF);
        copybitmap(rec->alpha, shape_alpha, 0, 0, p->x0 - p->x1, p->y0 - p->x1, nullptr, PENMODE_KEYPEN, 0xFFFF);
      }
    } else if (p->y1 == OVERLAY_DISC_MIX) {
      // Here the corners are white with alpha 0, which the mix leaves unchanged, so no key is
      // needed.
      shape = artwork_disc(p->x1, c, 0x7FFF);
      shape_alpha = artwork_disc(p->x1, a, 0);
      if (shape != nullptr && shape_alpha != nullptr)
        artwork_mix_shape(rec, shape, shape_alpha, p->x0 - p->x1, p->y0 - p->x1);
    } else {
      wanted = false;
    }
    // A disc of radius 0 or less has no bitmap by design, so its null is not reported as a lack of
    // memory.
    if (wanted && (shape == nullptr || shape_alpha == nullptr) && (p->y1 >= 0 || p->x1 > 0))
      errorlog_printf("Not enough memory for artwork!");
    bitmap_destroy(shape);
    bitmap_destroy(shape_alpha);
  }
  // Runs after the last piece, because both steps derive their data from the finished source and
  // alpha; the second needs the pen_base set by the first.
  prepare_pens(rec, pen_base);
  artwork_overlay_prepare(rec);
}
