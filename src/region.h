// Memory regions of a run: program ROM of each CPU, graphics, sound samples,
// user data.  The 32 slots live in Machine->memory_region.
#pragma once

#include <cstdint>

struct RegionSlot {
  uint8_t* base;    // null when the slot is free (or a disposable region was dropped)
  uint32_t length;  // bytes
  uint32_t type;    // region number (0 for regions addressed by slot index)
  uint32_t flags;   // RegionFlags
};

// RegionFlags: the flags word of a region header and of its slot.
constexpr uint32_t REGIONFLAG_WIDTH_MASK = 0x3;  // natural unit: 1 << n bytes
constexpr uint32_t REGIONFLAG_8BIT = 0x0;
constexpr uint32_t REGIONFLAG_16BIT = 0x1;
constexpr uint32_t REGIONFLAG_32BIT = 0x2;
constexpr uint32_t REGIONFLAG_64BIT = 0x3;
constexpr uint32_t REGIONFLAG_BIGENDIAN = 0x4;
constexpr uint32_t REGIONFLAG_INVERT = 0x8;
constexpr uint32_t REGIONFLAG_DISPOSE = 0x10;
constexpr uint32_t REGIONFLAG_SOUNDONLY = 0x20;
constexpr uint32_t REGIONFLAG_ERASE = 0x80;
constexpr uint32_t REGIONFLAG_ERASEVAL_MASK = 0xff00;
constexpr uint32_t regionflag_erase_value(uint32_t flags) { return (flags >> 8) & 0xff; }
using RegionFlags = uint32_t;

// Region numbers.
constexpr int REGION_CPU1 = 0x81;  // 0x81..0x88: CPUs 1 to 8
constexpr int REGION_CPU2 = 0x82;
constexpr int REGION_GFX1 = 0x89;  // 0x89..0x90
constexpr int REGION_GFX2 = 0x8a;
constexpr int REGION_PROMS = 0x91;
constexpr int REGION_SOUND1 = 0x92;  // 0x92..0x99
constexpr int REGION_SOUND2 = 0x93;
constexpr int REGION_USER1 = 0x9a;  // 0x9a..0xa1
constexpr int REGION_USER2 = 0x9b;
constexpr int REGION_MAX = 0xa2;    // one past the last region number

// Numbers 0 to 31 read slot n directly; larger ones are looked up by region
// number (first match).  Null / 0 when absent.
uint8_t* mem_region_base(int n);
uint32_t mem_region_size(int n);

// Allocates a region (not cleared): 0 on success, 1 when no slot is free or
// memory runs out.  Numbers above 31 take the first slot whose base is null.
int mem_region_alloc(int n, uint32_t length, uint32_t flags);

// Frees a region's memory and clears its slot; unknown numbers are ignored.
void mem_region_free(int n);

// Frees every slot (the run's shutdown and the failed ROM load).
void mem_region_free_all();

// The slot holding region n, or null.
RegionSlot* mem_region_slot(int n);
