// Graphics sets: the bit layout of tiles and sprites in ROM, the decode list
// of a machine, and the decoded sets the drawers use.
#pragma once

#include <cstddef>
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

// GfxSetFlags: only raw sets carry any.
using GfxSetFlags = uint32_t;
constexpr GfxSetFlags GFXSET_PACKED = 0x1;    // two pixels a byte, the even one in the low nibble
constexpr GfxSetFlags GFXSET_COLS = 0x2;      // lines run along the destination's columns
constexpr GfxSetFlags GFXSET_IN_PLACE = 0x4;  // pixels lie in the memory region, not owned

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
  GfxSetFlags flags;
};

// True when the layout's size and plane count are ones the decoder takes:
// width and height 1 to 64, planes 1 to 8.
bool gfx_layout_valid(const GfxSetLayout& layout);

// Decodes a set from the source_size bytes at source under the running
// machine's orientation: transposed once when it swaps x and y, never
// mirrored.  Bits past the source read as 0; a raw layout is read in place
// and keeps only the elements that lie wholly inside the source.  The layout
// has its region fractions resolved.  NULL when memory runs out.
GfxSet* gfxset_decode(const uint8_t* source, const GfxSetLayout* layout, size_t source_size);
// Decodes element n of a decoded (not raw) set again, then its pen usage.
void gfxset_decode_element(GfxSet* set, uint32_t n, const uint8_t* source, const GfxSetLayout* layout,
                           size_t source_size);
// Rebuilds pen_usage[n]: bit p set when pen p occurs in element n.
void gfxset_count_pens(GfxSet* set, uint32_t n);
// Frees a set and what it owns; NULL is ignored.
void gfxset_free(GfxSet* set);
// Counts the decodes, element re-decodes and frees of sets, so that copies
// made from a set's pixels know when to be made again.
extern uint32_t gfxset_changes;
