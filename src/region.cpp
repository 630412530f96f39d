/*
 * Hands out blocks of memory and finds them again through the slot table in Machine. Base, size
 * and release resolve a number through one shared search, so they agree on which slot it means.
 * Allocation picks its slot itself: a small number names the slot, a larger one takes a slot whose
 * base is null and records the number for later searches.
 */
#include "region.h"

#include <new>

#include "machine.h"

RegionSlot* mem_region_slot(int n) {
  RegionSlot* slots = Machine->memory_region;
  if (n < 0) return nullptr;
  if (n < MAX_MEMORY_REGIONS) return &slots[n];
  for (int i = 0; i < MAX_MEMORY_REGIONS; i++)
    if (slots[i].type == static_cast<uint32_t>(n)) return &slots[i];
  return nullptr;
}

uint8_t* mem_region_base(int n) {
  RegionSlot* slot = mem_region_slot(n);
  return slot != nullptr ? slot->base : nullptr;
}

uint32_t mem_region_size(int n) {
  RegionSlot* slot = mem_region_slot(n);
  return slot != nullptr ? slot->length : 0;
}

int mem_region_alloc(int n, uint32_t length, uint32_t flags) {
  if (n < 0) return 1;
  RegionSlot* slots = Machine->memory_region;
  RegionSlot* slot = nullptr;
  if (n < MAX_MEMORY_REGIONS) {
    slot = &slots[n];
    delete[] slot->base;  // a slot allocated twice does not leak its first block
    slot->base = nullptr;
  } else {
    for (int i = 0; i < MAX_MEMORY_REGIONS && slot == nullptr; i++)
      if (slots[i].base == nullptr) slot = &slots[i];
    if (slot == nullptr) return 1;
  }
  // One byte stands in for a zero length, so base is non-null and the slot counts as taken.
  uint8_t* mem = new (std::nothrow) uint8_t[length == 0 ? 1 : length];
  if (mem == nullptr) return 1;
  slot->base = mem;
  slot->length = length;
  if (n >= MAX_MEMORY_REGIONS) {
    slot->type = static_cast<uint32_t>(n);
    slot->flags = flags;
  }
  return 0;
}

void mem_region_free(int n) {
  RegionSlot* slot = mem_region_slot(n);
  if (slot == nullptr) return;
  // Resetting type as well stops later searches by number from matching the freed slot.
  delete[] slot->base;
  *slot = RegionSlot{};
}

void mem_region_free_all() {
  for (int i = 0; i < MAX_MEMORY_REGIONS; i++) mem_region_free(i);
}
