// Save-state registration of memory: the RAM-like stretches of every CPU's
// maps, and the memory behind every bank a write map names.  A bank only
// read is a ROM window: its bytes never change, and scattering a state's copy
// into it would overwrite the ROM the loading machine's window shows before
// the driver points the window back.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "cpuintrf.h"
#include "driver.h"
#include "machine.h"
#include "memory.h"
#include "state.h"

namespace {

constexpr uint32_t KIND_RAM = 1;
constexpr uint32_t KIND_OTHER = 2;

SaveRange* new_range(SaveRange* next, uint32_t start, uint32_t end, uint32_t flags) {
  SaveRange* r = static_cast<SaveRange*>(std::malloc(sizeof(SaveRange)));
  if (r != nullptr) *r = {next, start, end, flags};
  return r;
}

struct BankUse {
  uint32_t size;  // largest range naming the bank
  int cpu;        // CPU whose map named it last
  bool written;   // a write map names it
};

// Kind of a map entry's handler; aborts on a number that has no handler.
uint32_t kind_of(uintptr_t h, bool has_base, bool write, BankUse* banks, int cpu, uint32_t start, uint32_t end) {
  if (h >= HANDLER_DYNAMIC) return has_base ? KIND_RAM : KIND_OTHER;
  switch (h) {
    case HANDLER_RAM:
    case HANDLER_RAMROM:
      return KIND_RAM;
    case HANDLER_ROM:
    case HANDLER_NOP:
      return KIND_OTHER;
    default:
      break;
  }
  if (h >= HANDLER_BANK1 && h <= HANDLER_BANK24) {
    banks[h].size = std::max(banks[h].size, end - start + 1);
    banks[h].cpu = cpu;
    banks[h].written = banks[h].written || write;
    return KIND_OTHER;
  }
  std::abort();  // 0, 29, 30, 31: the driver's tables are inconsistent
}

template <class E>
int map_length(const E* map) {
  int n = 0;
  while (!(map[n].start == MAP_SPECIAL && map[n].end == 0)) n++;
  return n;
}
template <class E>
bool is_marker(const E& e) {
  return e.start == MAP_SPECIAL && e.end != 0 && e.end != MAP_SPECIAL;
}

// Walks a map from its last entry up to its second (the first is taken to be
// the opening marker) and merges each entry's kind into the list.
template <class E>
int insert_map(SaveRange** list, const E* map, bool write, BankUse* banks, int cpu) {
  if (map == nullptr) return 1;
  for (int k = map_length(map) - 1; k >= 1; k--) {
    const E& e = map[k];
    if (is_marker(e)) continue;
    bool has_base = false;
    if constexpr (std::is_same_v<E, MemoryWriteEntry>) has_base = e.base != nullptr;
    const uint32_t kind = kind_of(e.handler.value(), has_base, write, banks, cpu, e.start, e.end);
    if (!save_range_insert(list, e.start, e.end, write ? kind << 8 : kind)) return 0;
  }
  return 1;
}

bool ram_like(const SaveRange* r) { return (r->flags & 0x101) != 0; }

void register_piece(int cpu, uint32_t start, uint32_t end, uint8_t* data, int width) {
  char name[32];
  std::snprintf(name, sizeof name, "%08x-%08x", start, end);
  const uint64_t length = uint64_t(end) - start + 1;
  switch (width) {
    case 8:
      state_save_add_u8("memory", cpu, name, data, int(length));
      break;
    case 16:
      state_save_add_u16("memory", cpu, name, reinterpret_cast<uint16_t*>(data), int(length / 2));
      break;
    case 32:
      state_save_add_u32("memory", cpu, name, reinterpret_cast<uint32_t*>(data), int(length / 4));
      break;
    default:
      break;
  }
}

void* bank_memory(int bank) { return bank_base[bank]; }

}  // namespace

int save_range_insert(SaveRange** list, uint32_t start, uint32_t end, uint32_t flags) {
  SaveRange** link = list;
  while (*link != nullptr && (*link)->end < start) link = &(*link)->next;
  for (;;) {
    SaveRange* next = *link;
    if (next == nullptr || next->start > start) {
      uint32_t piece_end = end;
      if (next != nullptr && next->start - 1 < piece_end) piece_end = next->start - 1;
      SaveRange* r = new_range(next, start, piece_end, flags);
      if (r == nullptr) return 0;
      *link = r;
      link = &r->next;
      if (piece_end >= end) return 1;
      start = piece_end + 1;
      continue;
    }
    if (next->start < start) {  // split off the part before start
      SaveRange* tail = new_range(next->next, start, next->end, next->flags);
      if (tail == nullptr) return 0;
      next->end = start - 1;
      next->next = tail;
      link = &next->next;
      continue;
    }
    if (next->end > end) {  // split off the part after end
      SaveRange* tail = new_range(next->next, end + 1, next->end, next->flags);
      if (tail == nullptr) return 0;
      next->end = end;
      next->next = tail;
    }
    if (flags & 0xff) next->flags = (next->flags & ~0xffu) | (flags & 0xff);
    if (flags & 0xff00) next->flags = (next->flags & ~0xff00u) | (flags & 0xff00);
    if (next->end >= end) return 1;
    start = next->end + 1;
    link = &next->next;
  }
}

void save_range_free(SaveRange** list) {
  while (*list != nullptr) {
    SaveRange* next = (*list)->next;
    std::free(*list);
    *list = next;
  }
}

// One run of RAM-like memory, registered piece by piece where the memory that
// serves it changes (the region, one zero-filled block, another).
void memory_register_range(int cpu, uint32_t start, uint32_t end) {
  const int width = cpunum_databus_width(cpu);
  for (uint32_t p = start;;) {
    const memory_detail::MemoryPiece piece = memory_detail::memory_piece(cpu, p, end);
    if (piece.data != nullptr) register_piece(cpu, p, piece.end, piece.data, width);
    if (piece.end >= end) return;
    p = piece.end + 1;
  }
}

int memory_register_state() {
  BankUse banks[MEMORY_BANKS + 1] = {};
  for (int i = 0; i < cpu_count; i++) {
    SaveRange* list = nullptr;
    const CpuMemory& m = cpu_memory[i];
    const CpuConfig& config = Machine->drv->cpus[i];
    int ok = 1;
    if (m.memory.address_bits <= 20) {
      const uint64_t limit = std::min<uint64_t>(uint64_t(1) << m.memory.address_bits, m.ram_size);
      if (limit != 0) ok = save_range_insert(&list, 0, uint32_t(limit - 1), 0x101);
    }
    ok = ok && insert_map(&list, config.memory_read, false, banks, i);
    ok = ok && insert_map(&list, config.memory_write, true, banks, i);
    for (const SaveRange* r = list; ok && r != nullptr;) {
      if (!ram_like(r)) {
        r = r->next;
        continue;
      }
      const uint32_t run_start = r->start;
      while (r->next != nullptr && ram_like(r->next) && r->end != 0xffffffff && r->next->start == r->end + 1)
        r = r->next;
      memory_register_range(i, run_start, r->end);
      r = r->next;
    }
    save_range_free(&list);
    if (!ok) return 0;
  }
  for (int bank = HANDLER_BANK1; bank <= HANDLER_BANK24; bank++) {
    if (banks[bank].size == 0 || !banks[bank].written) continue;
    const int width = cpunum_databus_width(banks[bank].cpu);
    const uint32_t size = banks[bank].size;
    switch (width) {
      case 8:
        state_save_add_resolved("bank", bank, "ram", SS_UINT8, bank_memory, bank, int(size));
        break;
      case 16:
        state_save_add_resolved("bank", bank, "ram", SS_UINT16, bank_memory, bank, int(size / 2));
        break;
      case 32:
        state_save_add_resolved("bank", bank, "ram", SS_UINT32, bank_memory, bank, int(size / 4));
        break;
      default:
        break;
    }
  }
  return 1;
}
