// Ready-made video pieces for simple boards: a start and stop for screens
// redrawn from a video RAM with one dirty byte per cell, a private-bitmap
// start, stop and update, RAM handlers, and sprite RAM buffer copies.
#pragma once

#include <cstddef>
#include <cstdint>

struct HostBitmap;

extern uint8_t* videoram;
extern int32_t videoram_size;
extern uint8_t* generic_colorram;
extern uint8_t* videoram_dirty;
extern HostBitmap* generic_tmp_bitmap;

extern uint8_t* spriteram;
extern uint16_t* spriteram16;
extern uint32_t* spriteram32;
extern uint8_t* spriteram_2;
extern uint16_t* spriteram16_2;
extern uint32_t* spriteram32_2;

// 0 on success, 1 on failure (nothing left allocated).
int generic_vh_start();
int generic_bitmap_vh_start();
void generic_vh_stop();
void generic_bitmap_vh_stop();
void generic_bitmap_vh_update(HostBitmap* bitmap, int full_refresh);
// Marks every cell dirty; runs after a saved state is loaded.
void generic_vh_postload();

// Offsets at or past the RAM's size are ignored (reads give 0).
uint8_t videoram_r(uint32_t offset);
void videoram_w(uint32_t offset, uint8_t data);
uint8_t generic_colorram_r(uint32_t offset);
void generic_colorram_w(uint32_t offset, uint8_t data);
uint8_t spriteram_r(uint32_t offset);
void spriteram_w(uint32_t offset, uint8_t data);
// offset counts 16-bit cells; set bits of mem_mask keep their old value.
uint16_t spriteram16_r(uint32_t offset, uint16_t mem_mask);
void spriteram16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
uint8_t spriteram_2_r(uint32_t offset);
void spriteram_2_w(uint32_t offset, uint8_t data);

// Copies of sprite RAM into the buffers vh_open allocates; a missing buffer
// or source copies nothing.
void spriteram_buffer_w(uint32_t offset, uint8_t data);
void spriteram16_buffer_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void spriteram32_buffer_w(uint32_t offset, uint32_t data, uint32_t mem_mask);
void spriteram_2_buffer_w(uint32_t offset, uint8_t data);
void spriteram16_2_buffer_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void spriteram32_2_buffer_w(uint32_t offset, uint32_t data, uint32_t mem_mask);
// At most the buffer's size is copied.
void spriteram_buffer_from(const void* source, size_t length);
void spriteram_2_buffer_from(const void* source, size_t length);
