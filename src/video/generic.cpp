/*
 * Gives simple boards a shared video base: RAM handlers that bound-check offsets, a dirty byte per
 * video cell, a private bitmap and copies of sprite RAM into buffers. Video and colour RAM writes
 * meet in dirty_store, which marks the cell in the one dirty array both use. videoram_size must be
 * set before generic_vh_start, which sizes that array from it. The bitmap-only start, stop and
 * update work without dirty bytes.
 */
#include "video/generic.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common.h"
#include "driver.h"
#include "machine.h"
#include "osdepend.h"
#include "state.h"
#include "video/copybitmap.h"
#include "video/drawing.h"
#include "video/memory_fail.h"

uint8_t* videoram;
int32_t videoram_size;
uint8_t* generic_colorram;
uint8_t* videoram_dirty;
HostBitmap* generic_tmp_bitmap;

uint8_t* spriteram;
uint16_t* spriteram16;
uint32_t* spriteram32;
uint8_t* spriteram_2;
uint16_t* spriteram16_2;
uint32_t* spriteram32_2;

int generic_vh_start() {
  // Earlier pointers are dropped without being freed, so a second start needs generic_vh_stop
  // first.
  videoram_dirty = nullptr;
  generic_tmp_bitmap = nullptr;
  if (videoram_size == 0) {
    errorlog_printf("Error: generic_vh_start() called but videoram_size not initialized\n");
    return 1;
  }
  // A negative size would turn into a huge size_t in the malloc below.
  if (videoram_size < 0) return 1;
  // video_memory_fails counts down on each call, so it is asked exactly once per block.
  videoram_dirty = video_memory_fails() ? nullptr : static_cast<uint8_t*>(std::malloc(size_t(videoram_size)));
  if (videoram_dirty == nullptr) return 1;
  std::memset(videoram_dirty, 1, size_t(videoram_size));
  generic_tmp_bitmap = bitmap_create_screen_depth(Machine->drv->screen_width, Machine->drv->screen_height);
  if (generic_tmp_bitmap == nullptr) {
    std::free(videoram_dirty);
    videoram_dirty = nullptr;
    return 1;
  }
  // Registered only once both blocks exist, so a failed start leaves no callback behind.
  state_save_postload_add(generic_vh_postload);
  return 0;
}

int generic_bitmap_vh_start() {
  generic_tmp_bitmap = bitmap_create_screen_depth(Machine->drv->screen_width, Machine->drv->screen_height);
  return generic_tmp_bitmap == nullptr ? 1 : 0;
}

void generic_vh_stop() {
  std::free(videoram_dirty);
  videoram_dirty = nullptr;
  generic_bitmap_vh_stop();
}

void generic_bitmap_vh_stop() {
  bitmap_destroy(generic_tmp_bitmap);
  generic_tmp_bitmap = nullptr;
}

void generic_bitmap_vh_update(HostBitmap* bitmap, int full_refresh) {
  // Without a full refresh the destination keeps its old content.
  if (full_refresh == 0 || generic_tmp_bitmap == nullptr) return;
  copybitmap(bitmap, generic_tmp_bitmap, 0, 0, 0, 0, &Machine->visible_area, PENMODE_OPAQUE, 0);
}

// A load replaces RAM contents without going through dirty_store, so no cell can be trusted to be
// up to date.
void generic_vh_postload() {
  if (videoram_dirty != nullptr && videoram_size > 0) std::memset(videoram_dirty, 1, size_t(videoram_size));
}

namespace {

// size counts elements of the RAM's own width, not bytes; offset equal to size is already outside.
bool inside(uint32_t offset, const void* ram, size_t size) { return ram != nullptr && offset < size; }

// A negative size counts as 0; converted directly it would let every offset pass.
size_t video_size() { return videoram_size > 0 ? size_t(videoram_size) : 0; }

// A store that marks the cell dirty when the value changes.
void dirty_store(uint8_t* ram, uint32_t offset, uint8_t data) {
  // An unchanged value returns early, so rewriting the same data causes no redraw. Colour RAM is
  // bounded by videoram_size too, one colour byte per cell.
  if (!inside(offset, ram, video_size()) || ram[offset] == data) return;
  if (videoram_dirty != nullptr) videoram_dirty[offset] = 1;
  ram[offset] = data;
}

// length is in bytes for every cell width, and the two blocks must not overlap, as memcpy
// requires.
void buffer_copy(void* dest, const void* source, size_t length) {
  if (dest == nullptr || source == nullptr || length == 0) return;
  std::memcpy(dest, source, length);
}

}  // namespace

uint8_t videoram_r(uint32_t offset) { return inside(offset, videoram, video_size()) ? videoram[offset] : 0; }
void videoram_w(uint32_t offset, uint8_t data) { dirty_store(videoram, offset, data); }
uint8_t generic_colorram_r(uint32_t offset) {
  return inside(offset, generic_colorram, video_size()) ? generic_colorram[offset] : 0;
}
void generic_colorram_w(uint32_t offset, uint8_t data) { dirty_store(generic_colorram, offset, data); }

uint8_t spriteram_r(uint32_t offset) { return inside(offset, spriteram, spriteram_size) ? spriteram[offset] : 0; }
void spriteram_w(uint32_t offset, uint8_t data) {
  if (inside(offset, spriteram, spriteram_size)) spriteram[offset] = data;
}
uint16_t spriteram16_r(uint32_t offset, uint16_t) {
  // spriteram_size is in bytes: 0x800 bytes give 16-bit offsets 0 to 0x3ff.
  return inside(offset, spriteram16, spriteram_size / 2) ? spriteram16[offset] : 0;
}
void spriteram16_w(uint32_t offset, uint16_t data, uint16_t mem_mask) {
  if (!inside(offset, spriteram16, spriteram_size / 2)) return;
  // Old 0x1234, data 0xabcd and mask 0xff00 give 0x1200 | 0x00cd = 0x12cd.
  spriteram16[offset] = uint16_t((spriteram16[offset] & mem_mask) | (data & ~mem_mask));
}
uint8_t spriteram_2_r(uint32_t offset) {
  return inside(offset, spriteram_2, spriteram_2_size) ? spriteram_2[offset] : 0;
}
void spriteram_2_w(uint32_t offset, uint8_t data) {
  if (inside(offset, spriteram_2, spriteram_2_size)) spriteram_2[offset] = data;
}

// The write itself is the trigger: offset and data are ignored and the whole sprite RAM is copied.
void spriteram_buffer_w(uint32_t, uint8_t) { buffer_copy(buffered_spriteram, spriteram, spriteram_size); }
void spriteram16_buffer_w(uint32_t, uint16_t, uint16_t) {
  buffer_copy(buffered_spriteram16, spriteram16, spriteram_size);
}
void spriteram32_buffer_w(uint32_t, uint32_t, uint32_t) {
  buffer_copy(buffered_spriteram32, spriteram32, spriteram_size);
}
void spriteram_2_buffer_w(uint32_t, uint8_t) { buffer_copy(buffered_spriteram_2, spriteram_2, spriteram_2_size); }
void spriteram16_2_buffer_w(uint32_t, uint16_t, uint16_t) {
  buffer_copy(buffered_spriteram16_2, spriteram16_2, spriteram_2_size);
}
void spriteram32_2_buffer_w(uint32_t, uint32_t, uint32_t) {
  buffer_copy(buffered_spriteram32_2, spriteram32_2, spriteram_2_size);
}

void spriteram_buffer_from(const void* source, size_t length) {
  // source must hold at least the smaller of length and the buffer size.
  buffer_copy(buffered_spriteram, source, std::min(length, spriteram_size));
}
void spriteram_2_buffer_from(const void* source, size_t length) {
  buffer_copy(buffered_spriteram_2, source, std::min(length, spriteram_2_size));
}
