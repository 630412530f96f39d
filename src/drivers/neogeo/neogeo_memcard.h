// Neo-Geo backup RAM with its write lock, the memory card as the 68000 sees
// it, the card files "MEMCARD.%03d" and the machine's NVRAM handler.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct FakeFileHandle;

constexpr size_t NEO_SRAM_SIZE = 0x10000;       // 64 KB at 0xd00000
constexpr size_t NEO_NVRAM_FILE_SIZE = 0x2000;  // the first 8 KB go to the NVRAM file
constexpr size_t NEO_MEMCARD_SIZE = 2048;

// The memory that backs the write range 0xd00000-0xd0ffff: 32768 words in
// host order.  The memory system stores its address through the map entry.
extern uint8_t* neo_sram;
// 1 = writes to the backup RAM are refused.  Survives resets.
extern int32_t neo_sram_locked;

struct NeoMemcardState {
  int32_t inserted = 0;          // 1 while a card is in the slot
  int32_t card_number = 0;       // current card file 0-999, -1 for none
  int32_t manager_request = 0;   // enter the BIOS's card manager at the next reset
  std::array<uint8_t, NEO_MEMCARD_SIZE> data{};
};

extern NeoMemcardState neo_memcard;

uint16_t neo_sram_16_r(uint32_t offset, uint16_t mem_mask);
void neo_sram_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void neo_sram_lock_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void neo_sram_unlock_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
uint16_t neo_memcard_16_r(uint32_t offset, uint16_t mem_mask);
void neo_memcard_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);

// Card operations; n is a card number.  A card whose file is there but
// cannot be read is not loaded, and not saved over until a later load of it
// works.
int neo_memcard_load(int n);  // 1 when the file was read (inserted and number unchanged)
void neo_memcard_save();
void neo_memcard_eject();
int neo_memcard_create(int n);  // 1 when a new card file of zeros was written

// Machine start: card buffer cleared, no card inserted, card 0 selected.
void neo_memcard_init();

// The machine's NVRAM handler: write = 1 at stop, 0 at start; file may be
// null (no NVRAM file to read, or none to write: only the card is saved).
void neo_nvram(FakeFileHandle* file, int write);
