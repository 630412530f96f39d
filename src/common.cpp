// Small services of the core: WAV samples, snapshots, coin counters and
// lockouts, the cocktail flip and the visible area, bitmaps in the screen's
// orientation, and the ROM list and legal notice printouts.

#include "common.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "machine.h"
#include "osdepend.h"
#include "png.h"
#include "romload.h"
#include "video/tilelayer.h"

// These globals hold state that outlives a single call. The game cfg code saves coin_count and
// ticket_dispenser_count and reads them back, and it clears coin_last and coin_lockout once the
// input entries of a cfg are accepted. The flip states and snapshot_number carry over from one
// call to the next.
uint32_t coin_count[COIN_COUNTERS];
uint32_t ticket_dispenser_count;
uint32_t coin_last[COIN_COUNTERS];
uint32_t coin_lockout[COIN_COUNTERS];
int flip_x_state;
int flip_y_state;
int snapshot_number;

// ---------------------------------------------------------------------------
// Samples

namespace {

uint32_t get_le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint16_t get_le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Reads tag and length of chunks until one with the tag; the others are
// skipped.  False when the file ends or the count reaches the RIFF size.
bool wave_chunk_find(FakeFileHandle* f, const char* tag, uint64_t riff_size, uint64_t* count,
                     uint32_t* length) {
  // On success the file stands at the first byte of the chunk's body. *count then covers
  // everything up to there but not the body, so a caller that goes on searching must add *length
  // itself.
  for (;;) {
    uint8_t head[8];
    if (osd_file_read(f, head, 8) != 8)
      return false;
    *count += 8;
    *length = get_le32(head + 4);
    if (std::memcmp(head, tag, 4) == 0)
      return true;
    *count += *length;
    // The length is limited because it is cast to int for the seek, where a larger value would
    // turn negative and move backwards. The 64-bit count cannot wrap on adding a 32-bit length.
    if (*count >= riff_size || *length > uint32_t(INT_MAX))
      return false;
    if (osd_file_seek(f, int(*length), SEEK_CUR) != 0)
      return false;
  }
}

}  // namespace

std::unique_ptr<GameSample> riff_wave_load(FakeFileHandle* f) {
  uint8_t b[16];
  if (osd_file_read(f, b, 4) != 4 || std::memcmp(b, "RIFF", 4) != 0)
    return nullptr;
  if (osd_file_read(f, b, 4) != 4)
    return nullptr;
  const uint64_t riff_size = get_le32(b);
  if (osd_file_read(f, b, 4) != 4 || std::memcmp(b, "WAVE", 4) != 0)
    return nullptr;
  // Twelve bytes are behind us: "RIFF", the size and "WAVE". With a plain 16-byte format chunk the
  // count goes to 20 after its head, 36 after its body and 44 after the head of "data".
  uint64_t count = 12;

  uint32_t length;
  if (!wave_chunk_find(f, "fmt ", riff_size, &count, &length))
    return nullptr;
  // Format tag, channels, rate, byte rate, block align, bits per sample.
  if (length < 16 || length > uint32_t(INT_MAX) || osd_file_read(f, b, 16) != 16)
    return nullptr;
  // Format tag 1 is uncompressed PCM; the second field is the channel count.
  if (get_le16(b) != 1 || get_le16(b + 2) != 1)
    return nullptr;
  const uint32_t rate = get_le32(b + 4);
  const int bits = get_le16(b + 14);
  if (bits != 8 && bits != 16)
    return nullptr;
  // A format chunk may carry extra fields after the 16 bytes used here. They are passed over so
  // that the next search starts on a chunk head.
  if (length > 16 && osd_file_seek(f, int(length - 16), SEEK_CUR) != 0)
    return nullptr;
  count += length;

  if (!wave_chunk_find(f, "data", riff_size, &count, &length) || length > uint32_t(INT_MAX))
    return nullptr;
  std::unique_ptr<GameSample> s(new (std::nothrow) GameSample);
  if (!s)
    return nullptr;
  s->length = int(length);
  s->smpfreq = int(std::min<uint32_t>(rate, INT_MAX));
  s->resolution = bits;
  // Grown as the data arrives: a false length costs no more than the file.
  try {
    size_t have = 0;
    // Reads pieces of at most 65536 bytes. A short read drops the whole sample, so a returned
    // sample has exactly length bytes; a data chunk of length 0 gives a valid, empty one.
    while (have < length) {
      size_t piece = std::min<size_t>(length - have, 1 << 16);
      s->data.resize(have + piece);
      if (osd_file_read(f, s->data.data() + have, int(piece)) != int64_t(piece))
        return nullptr;
      have += piece;
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // WAV stores 8-bit silence as 0x80. After the inversion 0x80 is 0, 0xff is 127 and 0x00 is -128
  // when taken as signed.
  if (bits == 8)
    for (uint8_t& v : s->data)
      v ^= 0x80;
  return s;
}

GameSampleSet* sample_set_load(const char* const* names, const char* set_name) {
  if (run_options.samples == 0 || names == nullptr || names[0] == nullptr)
    return nullptr;
  const bool shared = names[0][0] == '*';
  // Stepping over the "*name" text makes index 0 the first real sample. For {"*common", "a.wav",
  // "b.wav", null} total is 2 and "a.wav" is sample 0.
  const char* const* list = names + (shared ? 1 : 0);
  int total = 0;
  while (list[total])
    total++;
  if (total == 0)
    return nullptr;
  GameSampleSet* set = new (std::nothrow) GameSampleSet;
  if (!set)
    return nullptr;
  try {
    set->sample.resize(size_t(total));
  } catch (const std::bad_alloc&) {
    delete set;
    return nullptr;
  }
  set->total = total;
  for (int i = 0; i < total; i++) {
    // An empty name keeps its slot as null, so the samples after it keep their indexes.
    if (list[i][0] == 0)
      continue;
    FakeFileHandle* f = osd_fopen(set_name, list[i], HOSTFILE_SAMPLE, 0);
    // The shared set is tried only when the file could not be opened in the game's own set, not
    // when a file found there is rejected as a WAV.
    if (!f && shared)
      f = osd_fopen(names[0] + 1, list[i], HOSTFILE_SAMPLE, 0);
    if (f) {
      set->sample[size_t(i)] = riff_wave_load(f);
      osd_file_close(f);
    }
  }
  return set;
}

void sample_set_free(GameSampleSet* set) { delete set; }

// ---------------------------------------------------------------------------
// Snapshots

void snapshot_write_png(FakeFileHandle* file, const HostBitmap* bitmap) {
  const MachineDesc* drv = Machine->drv;
  if (drv->video_attributes & VIDEO_TYPE_VECTOR) {
    png_write_bitmap(file, bitmap);
    return;
  }
  const ClipRect& va = Machine->visible_area;
  int width = va.max_x - va.min_x + 1;
  int height = va.max_y - va.min_y + 1;
  // Machines with non-square pixels get one axis doubled. The size comes from the game's
  // coordinates while the bitmap is in the screen's orientation, so the swap below exchanges both
  // the sizes and the factors. For 256 by 224 with the 1:2 aspect, the height becomes 448; with
  // swapped axes the picture is 448 by 256 and xdouble is 2.
  int xdouble = (drv->video_attributes & VIDEO_PIXEL_ASPECT_2_1) ? 2 : 1;
  int ydouble = (drv->video_attributes & VIDEO_PIXEL_ASPECT_1_2) ? 2 : 1;
  width *= xdouble;
  height *= ydouble;
  if (Machine->orientation & ORIENT_SWAPXY) {
    std::swap(width, height);
    std::swap(xdouble, ydouble);
  }
  if (width <= 0 || height <= 0)
    return;
  HostBitmap* copy = osd_alloc_bitmap(width, height, bitmap->depth);
  if (!copy)
    return;
  // The copy starts at the absolute area because that one is in bitmap coordinates, unlike
  // visible_area.
  const int left = Machine->absolute_visible_area.min_x;
  const int top = Machine->absolute_visible_area.min_y;
  const int bytes = bitmap_pixel_bytes(bitmap->depth);
  if (bytes == 0) {
    errorlog_printf("Unknown color depth\n");
  } else {
    for (int r = 0; r < height; r++) {
      // Integer division repeats source rows: with ydouble 2, rows 0 and 1 both come from top.
      // Columns work the same way, and source positions outside the bitmap are skipped.
      const int sy = top + r / ydouble;
      if (sy < 0 || sy >= bitmap->height)
        continue;
      const uint8_t* src = static_cast<const uint8_t*>(bitmap->line[sy]);
      uint8_t* dst = static_cast<uint8_t*>(copy->line[r]);
      for (int c = 0; c < width; c++) {
        const int sx = left + c / xdouble;
        if (sx >= 0 && sx < bitmap->width)
          std::memcpy(dst + size_t(c) * bytes, src + size_t(sx) * bytes, size_t(bytes));
      }
    }
  }
  png_write_bitmap(file, copy);
  osd_release_bitmap(copy);
}

void snapshot_save_next(const HostBitmap* bitmap) {
  const char* game = Machine->gamedrv->name;
  char name[32];
  std::snprintf(name, sizeof name, "%.8s", game);
  // The first name tried is the game's name cut to 8 characters, then 4 characters and a number:
  // "invaders", "inva0000", "inva0001". As snapshot_number is not reset here, a later snapshot
  // goes on from the last number tried.
  while (osd_file_exists(name, HOSTFILE_SCREENSHOT)) {
    std::snprintf(name, sizeof name, "%.4s%04d", game, snapshot_number);
    snapshot_number++;
  }
  FakeFileHandle* f = osd_fopen(game, name, HOSTFILE_SCREENSHOT, 1);
  if (!f)
    return;
  snapshot_write_png(f, bitmap);
  osd_file_close(f);
}

// ---------------------------------------------------------------------------
// Coins

void coin_meter_write(int slot, int value) {
  if (slot < 0 || slot >= COIN_COUNTERS)
    return;
  // Counts only the change from zero to nonzero, so a line held on for several writes is one coin:
  // the values 1, 1, 0, 1 add 2.
  if (value && coin_last[slot] == 0)
    coin_count[slot]++;
  coin_last[slot] = uint32_t(value);
}

void coin_lock_write(int slot, int value) {
  if (slot < 0 || slot >= COIN_COUNTERS)
    return;
  coin_lockout[slot] = uint32_t(value);
}

void coin_lock_all(int value) {
  for (int i = 0; i < COIN_COUNTERS; i++)
    coin_lock_write(i, value);
}

// ---------------------------------------------------------------------------
// Flip and visible area

namespace {

// Must run after the flip state is stored. It starts from the driver's visible area, not the
// current one, so repeated flips do not build on each other. With a width of 256, columns 0 to 247
// mirror to 8 to 255.
void flip_changed() {
  screen_mark_full_redraw();
  tilelayer_set_flip(nullptr, (flip_x_state ? 1 : 0) + (flip_y_state ? 2 : 0));
  const MachineDesc* drv = Machine->drv;
  ClipRect v = drv->visible_area;
  if (flip_x_state) {
    const int w = drv->screen_width;
    v = ClipRect{w - v.max_x - 1, w - v.min_x - 1, v.min_y, v.max_y};
  }
  if (flip_y_state) {
    const int h = drv->screen_height;
    v = ClipRect{v.min_x, v.max_x, h - v.max_y - 1, h - v.min_y - 1};
  }
  visible_area_define(v.min_x, v.max_x, v.min_y, v.max_y);
}

}  // namespace

void cocktail_flip_x(int on) {
  // Reducing on to 0 or -1 first lets different nonzero values count as the same state, which
  // avoids a needless full redraw.
  const int state = on ? -1 : 0;
  if (state == flip_x_state)
    return;
  flip_x_state = state;
  flip_changed();
}

void cocktail_flip_y(int on) {
  const int state = on ? -1 : 0;
  if (state == flip_y_state)
    return;
  flip_y_state = state;
  flip_changed();
}

// When both axes change, the area and the layers are updated twice; the second update sees both
// new states and gives the final result.
void cocktail_flip_set(int on) {
  cocktail_flip_x(on);
  cocktail_flip_y(on);
}

void visible_area_define(int min_x, int max_x, int min_y, int max_y) {
  Machine->visible_area = ClipRect{min_x, max_x, min_y, max_y};
  // The screen bitmap's size; before it exists, the machine's in the screen's orientation.
  int bw, bh;
  if (Machine->scrbitmap) {
    bw = Machine->scrbitmap->width;
    bh = Machine->scrbitmap->height;
  } else {
    bw = Machine->drv->screen_width;
    bh = Machine->drv->screen_height;
    if (Machine->orientation & ORIENT_SWAPXY)
      std::swap(bw, bh);
  }
  ClipRect a;
  if (Machine->drv->video_attributes & VIDEO_TYPE_VECTOR) {
    // Vector games show the whole bitmap, whatever area was asked for.
    a = ClipRect{0, bw - 1, 0, bh - 1};
  } else {
    a = Machine->visible_area;
    const int o = Machine->orientation;
    // The swap has to come before the flips, because bw and bh are already in the screen's
    // orientation. With a 256 by 256 bitmap, rows 16 to 231 become columns 16 to 231, and a
    // horizontal flip then makes them 24 to 239.
    if (o & ORIENT_SWAPXY)
      a = ClipRect{a.min_y, a.max_y, a.min_x, a.max_x};
    if (o & ORIENT_FLIPX)
      a = ClipRect{bw - a.max_x - 1, bw - a.min_x - 1, a.min_y, a.max_y};
    if (o & ORIENT_FLIPY)
      a = ClipRect{a.min_x, a.max_x, bh - a.max_y - 1, bh - a.min_y - 1};
  }
  osd_set_display_area(a.min_x, a.max_x, a.min_y, a.max_y);
  Machine->absolute_visible_area = a;
}

// ---------------------------------------------------------------------------
// Bitmaps

HostBitmap* bitmap_create_depth(int width, int height, int depth) {
  // Callers pass the size in game coordinates; the result has the axes exchanged on a rotated
  // screen.
  if (Machine->orientation & ORIENT_SWAPXY)
    std::swap(width, height);
  return osd_alloc_bitmap(width, height, depth);
}

HostBitmap* bitmap_create_screen_depth(int width, int height) {
  // Follows the real screen bitmap once there is one, and the machine's colour depth before that.
  const int depth = Machine->scrbitmap ? Machine->scrbitmap->depth : Machine->color_depth;
  return bitmap_create_depth(width, height, depth);
}

void bitmap_destroy(HostBitmap* bitmap) { osd_release_bitmap(bitmap); }

// ---------------------------------------------------------------------------
// Printouts

void rom_requirements_print(const RomModule* table, const char* game_name) {
  if (!table)
    return;
  std::printf("This is the list of the ROMs required for driver \"%s\".\n"
              "Name              Size       Checksum\n",
              game_name);
  for (const RomModule* region = table; region; region = romlist_region_advance(region)) {
    for (const RomModule* file = romlist_file_start(region); file;
         file = romlist_file_advance(file)) {
      const int length = int(romlist_file_length(file));
      const char* name = file->name ? file->name : "";
      // A CRC of 0 in the table marks a file without a known good dump, so no checksum is printed
      // for it.
      if (file->crc)
        std::printf("%-12s  %7d bytes  %08x\n", name, length, unsigned(file->crc));
      else
        std::printf("%-12s  %7d bytes  NO GOOD DUMP KNOWN\n", name, length);
    }
  }
}

void disclaimer_print() {
  std::printf(
      "VORN is an emulator: it reproduces, more or less faithfully, the behaviour of\n"
      "several arcade machines. But hardware is useless without software, so an image\n"
      "of the ROMs which run on that hardware is required. Such ROMs, like any other\n"
      "commercial software, are copyrighted material and it is therefore illegal to\n"
      "use them if you don't own the original arcade machine. Needless to say, ROMs\n"
      "are not distributed together with VORN. Distribution of VORN together with ROM\n"
      "images is a violation of copyright law and should be promptly reported to the\n"
      "authors so that appropriate legal action can be taken.\n\n\n");
}
