// Graphics sets: the bit layout of tiles and sprites in ROM, the decode list
// of a machine, and the decoded sets the drawers use.
#pragma once

#include <cstdint>

constexpr uint32_t RAW_LAYOUT_MARKER = 0x12345678;
constexpr int MAX_GFX_PLANES = 8;
constexpr int MAX_GFX_SIZE = 64;

// Region fraction: bit 31 set, numerator in bits 27-30, denominator in bits 23-26.
constexpr uint32_t RGN_FRAC_FLAG = 0x80000000u;
constexpr uint32_t rgn_frac(uint32_t num, uint32_t den) { return RGN_FRAC_FLAG | (num << 27) | (den << 23); }

struct GfxSetLayout {
  uint16_t width;
  uint16_t height;
  uint32_t total;
  uint16_t planes;
  uint32_t plane_offset[MAX_GFX_PLANES];
  uint32_t x_offset[MAX_GFX_SIZE];
  uint32_t y_offset[MAX_GFX_SIZE];
  uint16_t element_increment;
};

struct GfxDecodeEntry {
  int memory_region;  // -1 ends the list
  int region_offset;
  const GfxSetLayout* layout;
  int color_codes_start;
  int total_color_codes;
};

constexpr uint32_t GFXSET_PACKED = 0x1;
constexpr uint32_t GFXSET_COLS = 0x2;
constexpr uint32_t GFXSET_IN_PLACE = 0x4;

struct GfxSet {
  int width;
  int height;
  uint32_t total_elements;
  uint32_t color_granularity;
  uint32_t* colortable;
  uint32_t total_color_codes;
  uint32_t* pen_usage;
  uint8_t* pixels;
  int line_modulo;
  int element_modulo;
  uint32_t flags;
};
