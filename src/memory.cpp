// Memory maps into lookup tables: the per-CPU records, table geometry and
// subtables, map checks, zero-filled blocks for ranges beyond a CPU's region,
// map entry with handler slots and sparse banks, and the context switch.
#include "memory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cpuintrf.h"
#include "driver.h"
#include "machine.h"
#include "osdepend.h"
#include "region.h"

// Each CPU's tables, masks, region and fetch base live in its record here; the table, mask and
// fetch globals below are working copies for the CPU in context. memory_set_context makes those
// copies, so a later change to a record does not show in them by itself.
CpuMemory cpu_memory[MAX_CPU];
uint32_t pcrel_start[MAX_CPU];
uint32_t pcrel_end[MAX_CPU];
// Bank numbers start at 1, which leaves 0 free to mean that no bank was found.
BankRecord bank_records[MEMORY_BANKS + 1];
// Filled from the front without gaps and shared by the CPUs, whose blocks are told apart by region
// number. Scans stop at the first entry with null memory, so a hole would hide the blocks behind
// it.
ZeroBlock zero_blocks[MAX_ZERO_BLOCKS];

uint8_t* mem_read_table;
uint8_t* mem_write_table;
uint8_t* port_read_table;
uint8_t* port_write_table;
uint32_t mem_address_mask;
uint32_t port_address_mask;
FetchHook fetch_hook;
uint8_t* op_fetch_base;
uint8_t* arg_fetch_base;
uint8_t fetch_region_handler;
// Indexed by handler number: the banks and, at HANDLER_RAM, the region of the CPU in context. A
// context switch replaces only the HANDLER_RAM entry; the bank entries are common to the CPUs.
uint8_t* bank_base[32];
// First PC that can be fetched directly through the fetch bases, with the number of PCs from there
// on. A size of 0 means no direct fetch.
uint32_t fetch_window_start;
uint32_t fetch_window_size;

namespace memory_detail {
// -1 while no CPU is in context; reload_active_tables and update_fetch_window then leave the
// tables alone and the window empty.
int context_cpu = -1;
uint32_t context_ram_size;
bool context_small_space;
}  // namespace memory_detail

using namespace memory_detail;

namespace {

// ---------------------------------------------------------------------------
// Map helpers.

template <class E>
bool is_end(const E& e) {
  return e.start == MAP_SPECIAL && e.end == 0;
}
// A special entry that is not the end: a marker (never entered).
template <class E>
bool is_marker(const E& e) {
  // An entry with MAP_SPECIAL in both fields is neither end nor marker: it counts as an ordinary
  // range of that single address.
  return e.start == MAP_SPECIAL && e.end != 0 && e.end != MAP_SPECIAL;
}
template <class E>
bool is_address_bits(const E& e) {
  return is_marker(e) && (e.end & MAP_ADDRESS_BITS) != 0;
}
// Index of the end entry.
template <class E>
int map_length(const E* map) {
  // There is no upper bound, so the map must be non-null and have an end entry. Markers are
  // counted too, which is why the entering loops skip them.
  int n = 0;
  while (!is_end(map[n])) n++;
  return n;
}
// The marker word of a map's opening entry, 0 when it has none.
template <class E>
uint32_t opening_marker(const E* map) {
  // A null map and a map without a marker both give 0, and the marker checks let both pass.
  if (map == nullptr || !is_marker(map[0])) return 0;
  return map[0].end;
}

// The maps one CPU's configuration names, borrowed from the driver. Any of them may be null;
// type_word still carries the flag bits along with the CPU type.
struct CpuMaps {
  uint32_t type_word;
  const MapEntry* memory_read;
  const MemoryWriteEntry* memory_write;
  const MapEntry* port_read;
  const MapEntry* port_write;
};

// Machine->drv must be set before any step of memory_init runs.
CpuMaps maps_of(int cpu) {
  const CpuConfig& c = Machine->drv->cpus[cpu];
  return {c.cpu_type, c.memory_read, c.memory_write, c.port_read, c.port_write};
}

// The code a marker carries in its low two bits: 1, 2 or 3 for 8, 16 or 32 data bits. 0 marks a
// width no map can have and makes verification fail.
int width_code_of(int data_bits) {
  switch (data_bits) {
    case 8: return 1;
    case 16: return 2;
    case 32: return 3;
    default: return 0;
  }
}

// Index into the handler arrays, not the marker code above. An unknown width lands on the 8-bit
// arrays here; checked_width_code rejects it before any map is entered.
int width_index_of(int data_bits) { return data_bits == 32 ? 2 : data_bits == 16 ? 1 : 0; }

// Last address a space's tables can hold.
uint32_t space_extent(const MemorySpace* space) { return 0xffffffffu >> (32 - space->address_bits); }

// ---------------------------------------------------------------------------
// Tables.

int memory_space_init(MemorySpace* space, int cpu, int address_bits, int data_bits, bool is_port) {
  space->cpu = cpu;
  space->address_bits = address_bits;
  space->data_bits = data_bits;
  space->is_port = is_port;
  // Table entries stand for whole data units, so a 16-bit bus drops one address bit and a 32-bit
  // bus two.
  space->data_shift = data_bits == 32 ? 2 : data_bits == 16 ? 1 : 0;
  space->table_bits = address_bits - space->data_shift;
  // The split between the levels. 16 address bits with 8 data bits give 12 + 4: 4096 blocks of 16
  // addresses. 24 address bits with 16 data bits give 23 table bits, split 13 + 10: 8192 blocks of
  // 1024 units, or 2048 addresses each.
  space->level1_bits = space->table_bits < 20 ? 12 : (space->table_bits + 4) / 2;
  space->level2_bits = space->table_bits - space->level1_bits;
  // Works for 1 to 32 address bits; 0 would shift by the full width of the type, which C++ leaves
  // undefined.
  space->address_mask = 0xffffffffu >> (32 - address_bits);
  // Only the first level is allocated here. Subtables are appended behind it in the same
  // allocation when subtable_of first needs one.
  const size_t size = size_t(1) << space->level1_bits;
  space->read_table = static_cast<uint8_t*>(std::malloc(size));
  space->write_table = static_cast<uint8_t*>(std::malloc(size));
  // A failure leaves the other table in the record; memory_init then calls memory_shutdown, which
  // frees whichever of the two exists.
  if (space->read_table == nullptr) {
    std::printf("cpu #%d couldn't allocate read table\n", cpu);
    return 0;
  }
  if (space->write_table == nullptr) {
    std::printf("cpu #%d couldn't allocate write table\n", cpu);
    return 0;
  }
  std::memset(space->read_table, HANDLER_UNMAPPED, size);
  std::memset(space->write_table, HANDLER_UNMAPPED, size);
  space->read_subtable_count = space->read_subtable_capacity = 0;
  space->write_subtable_count = space->write_subtable_capacity = 0;
  const int width = width_index_of(data_bits);
  // The slot arrays are chosen by space, direction and width, not by CPU, so CPUs with equal
  // widths share slots.
  space->read_handlers = memory_handlers[is_port ? 1 : 0][0][width];
  space->write_handlers = memory_handlers[is_port ? 1 : 0][1][width];
  return 1;
}

// The subtable of first-level block b, made when it has none yet.
uint8_t* subtable_of(MemorySpace* space, bool is_write, uint32_t block) {
  // References into the record, so that the code below can handle both directions and still update
  // the right table, count and capacity.
  uint8_t*& table = is_write ? space->write_table : space->read_table;
  uint8_t& count = is_write ? space->write_subtable_count : space->read_subtable_count;
  uint8_t& capacity = is_write ? space->write_subtable_capacity : space->read_subtable_capacity;
  const size_t level1 = size_t(1) << space->level1_bits;
  const size_t level2 = size_t(1) << space->level2_bits;
  const uint8_t old = table[block];
  // A table byte from HANDLER_SUBTABLE up is not a handler but a subtable number. HANDLER_SUBTABLE
  // + 2, for example, means the third run of level2 bytes after the first level.
  if (old >= HANDLER_SUBTABLE) return table + level1 + size_t(old - HANDLER_SUBTABLE) * level2;
  if (count >= MAX_SUBTABLES) {
    std::printf("error: ran out of memory subtables\n");
    return nullptr;
  }
  if (count == MAX_SUBTABLES - 1) std::printf("error: ran out of memory subtables\n");
  // Grows by eight subtables at a time. realloc may move the whole table, so subtable pointers
  // returned earlier and the active table globals go stale; reload_active_tables refreshes the
  // globals.
  if (count == capacity) {
    const int grown = std::min(capacity + 8, MAX_SUBTABLES);
    uint8_t* t = static_cast<uint8_t*>(std::realloc(table, level1 + size_t(grown) * level2));
    if (t == nullptr) {
      std::printf("error: ran out of memory allocating memory subtable\n");
      return nullptr;
    }
    table = t;
    capacity = uint8_t(grown);
  }
  uint8_t* sub = table + level1 + size_t(count) * level2;
  // The new subtable starts with the block's former handler throughout, so the addresses the
  // caller does not overwrite keep their behaviour.
  std::memset(sub, old, level2);
  table[block] = uint8_t(HANDLER_SUBTABLE + count);
  count++;
  return sub;
}

// ---------------------------------------------------------------------------
// Zero-filled blocks and banks.

// A bank for sparse RAM at key start; 0 when all 24 are taken by others.
int claim_sparse_bank(int cpu, uint32_t key) {
  for (int n = 1; n <= MEMORY_BANKS; n++) {
    BankRecord& r = bank_records[n];
    // A CPU's read and write ranges with the same start find the same record and share one bank.
    // Banks are taken lowest first, so an existing match is met before a free record.
    if (!r.in_use || (r.owner == cpu && r.key_start == key)) {
      r.in_use = 1;
      r.owner = uint8_t(cpu);
      r.key_start = key;
      return n;
    }
  }
  std::printf("cpu #%d: ran out of banks for sparse memory regions!\n", cpu);
  return 0;
}

// A slot from 32 up for a function at start; 0 when none is free.
int claim_slot(HandlerSlot* slots, uintptr_t function, uint32_t start, int cpu) {
  const GenericHandler f = reinterpret_cast<GenericHandler>(function);
  // Slots fill in order, so the first empty one proves that the function is not entered for this
  // start yet. The same function at another start needs its own slot, because a slot holds one
  // start.
  for (int n = HANDLER_DYNAMIC; n < HANDLER_SLOTS; n++) {
    HandlerSlot& s = slots[n];
    if (s.handler == nullptr) {
      s.handler = f;
      s.start = start;
      return n;
    }
    if (s.handler == f && s.start == start) return n;
  }
  std::printf("cpu #%d: ran out of memory handler slots!\n", cpu);
  return 0;
}

// RAM (and ROM read as RAM) goes where memory_pointer_of says, piece by piece:
// the region directly, a zero-filled block through a bank of its own.
int assign_ram(MemorySpace* space, bool is_write, uint32_t start, uint32_t end) {
  const int cpu = space->cpu;
  // With a region of 0x20000 bytes and a block at 0x20000-0x2ffff, RAM at 0x8000-0x2ffff takes two
  // rounds: 0x8000-0x1ffff as HANDLER_RAM, then 0x20000-0x2ffff through a bank.
  for (uint32_t p = start;;) {
    const MemoryPiece piece = memory_piece(cpu, p, end);
    if (piece.data == nullptr) {
      std::printf("cpu #%d: no memory for RAM at %08x-%08x\n", cpu, p, end);
      return 0;
    }
    const int handler = piece.block != nullptr ? claim_sparse_bank(cpu, p) : HANDLER_RAM;
    if (handler == 0) return 0;
    if (!memory_populate(space, is_write, p, piece.end, uint8_t(handler))) return 0;
    // HANDLER_RAM is left out because its base belongs to the CPU in context and is set by
    // memory_set_context.
    if (handler != HANDLER_RAM) bank_base[handler] = piece.data;
    // Tested before stepping on, since piece.end + 1 would wrap to 0 for a range that ends at
    // 0xffffffff.
    if (piece.end >= end) return 1;
    p = piece.end + 1;
  }
}

// ---------------------------------------------------------------------------
// Steps of memory_init.

int memory_init_cpus() {
  // Clears the table pointers without freeing them, so memory_shutdown has to come first, as it
  // does in memory_init.
  std::memset(cpu_memory, 0, sizeof cpu_memory);
  for (int i = 0; i < cpu_count; i++) {
    CpuMemory& m = cpu_memory[i];
    m.ram_base = mem_region_base(FIRST_CPU_REGION + i);
    m.ram_size = m.ram_base != nullptr ? mem_region_size(FIRST_CPU_REGION + i) : 0;
    // Opcodes come from the region itself at first. Equal fetch_base and ram_base mean that there
    // is no separate opcode image.
    m.fetch_base = m.ram_base;
    m.fetch_size = m.ram_size;
    m.fetch_hook = nullptr;
    pcrel_start[i] = pcrel_end[i] = 0;
    const uint32_t type_word = maps_of(i).type_word;
    // Bits 8 to 15 of the type word are flags and must go before the type is looked up.
    const int type = int(type_word & ~0xff00u);
    const int bits = memory_bits_of_cpu_type(type);
    if (bits == 0) {
      std::printf("CPU #%d memory handlers don't have a table entry in readmem_to_bits!\n", i);
      std::exit(1);
    }
    const int data_bits = cpunum_databus_width(i);
    if (!memory_space_init(&m.memory, i, bits, data_bits, false)) return 0;
    if (!memory_space_init(&m.ports, i, port_bits_of_cpu_type(type), data_bits, true)) return 0;
    // Only the mask narrows to 8 bits; the tables keep the size given by port_bits_of_cpu_type. An
    // address-bits entry in a port map replaces this mask later.
    if ((type & 0xff) == CPU_Z80 && (type_word & CPU_FLAG_PORT16) == 0) m.ports.address_mask = 0xff;
  }
  return 1;
}

// The opening marker of a memory map, against direction and width.
template <class E>
int check_memory_marker(const E* map, int cpu, int width_code, int data_bits, uint32_t direction) {
  const uint32_t marker = opening_marker(map);
  if (marker == 0) return 1;
  const bool read = direction == MAP_DIR_READ;
  // The space is tested before the direction, so a port map in a memory map's place is reported as
  // such whichever direction it has.
  if ((marker & 0x30000000) != MAP_SPACE_MEMORY) {
    std::printf(read ? "cpu #%d has port handlers in place of memory read handlers!\n"
                     : "cpu #%d has port handlers in place of memory write handlers!\n",
                cpu);
    return 0;
  }
  if ((marker & 0xc0000000) != direction) {
    std::printf(read ? "cpu #%d has memory write handlers in place of memory read handlers!\n"
                     : "cpu #%d has memory read handlers in place of memory write handlers!\n",
                cpu);
    return 0;
  }
  if (int(marker & 3) != width_code) {
    std::printf("cpu #%d uses wrong data width memory handlers! (width = %d, memory = %08x)\n", cpu, data_bits,
                marker);
    return 0;
  }
  return 1;
}

// Reserves the banks a map names itself. This has to be done for every CPU before maps are
// entered, or claim_sparse_bank could hand a named bank to sparse RAM and the two would overwrite
// each other's base.
template <class E>
void claim_named_banks(const E* map) {
  if (map == nullptr) return;
  for (const E* e = map; !is_end(*e); e++) {
    if (is_marker(*e)) continue;
    const uintptr_t h = e->handler.value();
    if (h >= HANDLER_BANK1 && h <= HANDLER_BANK24) {
      bank_records[h].in_use = 1;
      // Sets named banks apart from those claimed for a CPU, which claim_sparse_bank may return
      // again for the same key.
      bank_records[h].owner = BANK_OWNER_MAP;
    }
  }
}

// The port counterpart of check_memory_marker, with the same order of tests. It accepts a null
// map, so the caller need not test for one.
int check_port_marker(const MapEntry* map, int cpu, int width_code, int data_bits, bool read) {
  const uint32_t marker = opening_marker(map);
  if (marker == 0) return 1;
  if ((marker & 0x30000000) != MAP_SPACE_PORT) {
    std::printf(read ? "cpu #%d has memory handlers in place of I/O read handlers!\n"
                     : "cpu #%d has memory handlers in place of I/O write handlers!\n",
                cpu);
    return 0;
  }
  if ((marker & 0xc0000000) != (read ? MAP_DIR_READ : MAP_DIR_WRITE)) {
    std::printf(read ? "cpu #%d has port write handlers in place of port read handlers!\n"
                     : "cpu #%d has port read handlers in place of port write handlers!\n",
                cpu);
    return 0;
  }
  if (int(marker & 3) != width_code) {
    std::printf("cpu #%d uses wrong data width port handlers! (width = %d, memory = %08x)\n", cpu, data_bits, marker);
    return 0;
  }
  return 1;
}

// Returns 0 after printing the message, so callers only have to stop.
int checked_width_code(int cpu) {
  const int code = width_code_of(cpunum_databus_width(cpu));
  if (code == 0) std::printf("cpu #%d has invalid memory width!\n", cpu);
  return code;
}

// One qualifying range of a map for the block allocator.
struct BlockRange {
  uint32_t start;  // where a block for it has to begin
  uint32_t end;
};

// Sets a space's address mask from an address-bits entry, within its tables.
template <class E>
void apply_address_bits(const E* map, MemorySpace* space) {
  for (const E* e = map; !is_end(*e); e++) {
    if (!is_address_bits(*e)) continue;
    const int n = int(e->end & 0xff);
    // Counts outside 1 to 32 are ignored. The mask is also cut to the space's extent, since a
    // wider one would let an address index past the tables; the tables themselves keep their size.
    if (n >= 1 && n <= 32) space->address_mask = (0xffffffffu >> (32 - n)) & space_extent(space);
  }
}

// Handler numbers that have a function (or an inline path) in a port array.
bool port_handler_usable(const MemorySpace* space, bool is_write, uintptr_t h, uint32_t start, uint32_t end) {
  if (h >= HANDLER_DYNAMIC) return true;
  if (h == HANDLER_NONE || h == 29 || h == 30) return false;
  // Memory reads turn these two into HANDLER_RAM, but port ranges do not go through that step.
  if (!is_write && (h == HANDLER_ROM || h == HANDLER_RAMROM)) return false;
  if (h == HANDLER_RAM) {
    const CpuMemory& m = cpu_memory[space->cpu];
    // Port RAM is served from the CPU's region and gets no zero-filled block, so the whole range
    // has to fit: in a region of 0x10000 bytes the last usable address is 0xffff.
    return m.ram_base != nullptr && start <= end && end < m.ram_size;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------

int memory_populate(MemorySpace* space, bool is_write, uint32_t start, uint32_t end, uint8_t h) {
  // A range wholly beyond the space counts as success and changes nothing; one that runs over the
  // end is cut there.
  const uint32_t extent = space_extent(space);
  if (start > extent) return 1;
  end = std::min(end, extent);
  if (start > end) return 1;
  HandlerSlot* slots = is_write ? space->write_handlers : space->read_handlers;
  // Slots keep one range, the latest entered. The region handlers serve many ranges from one base,
  // so their start is left alone; apply_op_base subtracts it and would otherwise shift the region
  // base.
  if (h != HANDLER_RAM && h != HANDLER_ROM && h != HANDLER_RAMROM) {
    slots[h].start = start;
    slots[h].end = end;
  }
  if (h >= HANDLER_BANK1 && h <= HANDLER_BANK24) {
    if (is_write)
      bank_records[h].write_start = start;
    else
      bank_records[h].read_start = start;
  }
  const int s = space->data_shift;
  const int l2 = space->level2_bits;
  const uint32_t m2 = (1u << l2) - 1;
  // Splits the range into first-level blocks p to q and positions pl and ql inside them. With 16
  // address and 8 data bits, 0x1008-0x2007 gives p = 0x100, pl = 8, q = 0x200, ql = 7: half of
  // block 0x100, blocks 0x101-0x1ff whole, half of block 0x200.
  uint32_t p = start >> (s + l2);
  const uint32_t pl = (start >> s) & m2;
  uint32_t q = end >> (s + l2);
  const uint32_t ql = (end >> s) & m2;
  // A range that starts inside a block needs a subtable there; one that also ends in that block is
  // finished at once.
  if (pl != 0) {
    uint8_t* sub = subtable_of(space, is_write, p);
    if (sub == nullptr) return 0;
    if (p == q) {
      std::memset(sub + pl, h, ql - pl + 1);
      return 1;
    }
    std::memset(sub + pl, h, m2 - pl + 1);
    p++;
  }
  if (ql != m2) {
    uint8_t* sub = subtable_of(space, is_write, q);
    if (sub == nullptr) return 0;
    std::memset(sub, h, ql + 1);
    // Leaves before q is lowered, which for block 0 would wrap to a huge number.
    if (q == p) return 1;
    q--;
  }
  // Whole blocks take the handler in the first level directly. This also replaces a subtable byte,
  // so an earlier finer division of the block no longer applies.
  if (q >= p) std::memset((is_write ? space->write_table : space->read_table) + p, h, q - p + 1);
  return 1;
}

uint8_t* memory_pointer_of(int cpu, uint32_t address) {
  if (cpu < 0 || cpu >= MAX_CPU) return nullptr;
  // Blocks are searched before the region because a block may begin inside the region and then
  // stands in for that part of it.
  if (const ZeroBlock* b = block_at(cpu, address)) return b->memory + (address - b->start);
  const CpuMemory& m = cpu_memory[cpu];
  if (m.ram_base != nullptr && address < m.ram_size) return m.ram_base + address;
  return nullptr;
}

int memory_assign_handler(MemorySpace* space, bool is_write, uint32_t start, uint32_t end, uintptr_t h) {
  // ROM is read just as RAM is. Writes keep their own number, so ROM does not become writable
  // here.
  if (!is_write && (h == HANDLER_ROM || h == HANDLER_RAMROM)) h = HANDLER_RAM;
  const uint32_t extent = space_extent(space);
  if (start > extent || start > end) return 1;
  end = std::min(end, extent);
  if (h == HANDLER_RAM) return assign_ram(space, is_write, start, end);
  uint8_t byte = uint8_t(h);
  // Values below HANDLER_DYNAMIC are handler numbers; anything from there up is taken as a
  // function's address and exchanged for a slot number that fits a table byte.
  if (h >= HANDLER_DYNAMIC) {
    byte = uint8_t(claim_slot(is_write ? space->write_handlers : space->read_handlers, h, start, space->cpu));
    if (byte == 0) return 0;
  }
  if (!memory_populate(space, is_write, start, end, byte)) return 0;
  // A bank starts out on the memory at the range's own start, or on null when there is none. If
  // several ranges name one bank, the last one entered sets its base.
  if (byte >= HANDLER_BANK1 && byte <= HANDLER_BANK24) bank_base[byte] = memory_pointer_of(space->cpu, start);
  return 1;
}

int memory_assign_port_handler(MemorySpace* space, bool is_write, uint32_t start, uint32_t end, uintptr_t h) {
  if (!port_handler_usable(space, is_write, h, start, end)) {
    std::printf("cpu #%d: port handler %d can't serve %08x-%08x\n", space->cpu, int(h), start, end);
    return 0;
  }
  uint8_t byte = uint8_t(h);
  if (h >= HANDLER_DYNAMIC) {
    byte = uint8_t(claim_slot(is_write ? space->write_handlers : space->read_handlers, h, start, space->cpu));
    if (byte == 0) return 0;
  }
  return memory_populate(space, is_write, start, end, byte);
}

int memory_verify_maps() {
  // Drops the claims of the previous run. Clearing must come before the banks are reserved, and
  // both before memory_enter_maps claims sparse ones.
  std::memset(bank_records, 0, sizeof bank_records);
  for (int i = 0; i < cpu_count; i++) {
    const int code = checked_width_code(i);
    if (code == 0) return 0;
    const int bits = cpunum_databus_width(i);
    const CpuMaps maps = maps_of(i);
    if (maps.memory_read != nullptr) {
      if (!check_memory_marker(maps.memory_read, i, code, bits, MAP_DIR_READ)) return 0;
      claim_named_banks(maps.memory_read);
    }
    if (maps.memory_write != nullptr) {
      if (!check_memory_marker(maps.memory_write, i, code, bits, MAP_DIR_WRITE)) return 0;
      claim_named_banks(maps.memory_write);
    }
  }
  return 1;
}

int memory_verify_port_maps() {
  for (int i = 0; i < cpu_count; i++) {
    const int code = checked_width_code(i);
    if (code == 0) return 0;
    const int bits = cpunum_databus_width(i);
    const CpuMaps maps = maps_of(i);
    if (!check_port_marker(maps.port_read, i, code, bits, true)) return 0;
    if (!check_port_marker(maps.port_write, i, code, bits, false)) return 0;
  }
  return 1;
}

// Blocks of zeroed memory for the ranges that lie beyond a CPU's region.
// Ranges that touch or overlap share a block.  A range that hands its memory
// out as one piece (a base out-pointer, a bank) starts its block at its own
// start; RAM, ROM and function ranges that begin inside the region keep that
// part there and get only their tail.
int memory_allocate_blocks() {
  int used = 0;
  while (used < MAX_ZERO_BLOCKS && zero_blocks[used].memory != nullptr) used++;
  for (int i = 0; i < cpu_count; i++) {
    const CpuMaps maps = maps_of(i);
    // Above 20 address bits, function ranges get backing memory as well; in smaller spaces only
    // banks, RAM, ROM and ranges with a base out-pointer do.
    const bool wide = cpu_memory[i].memory.address_bits > 20;
    const uint32_t region_size = cpu_memory[i].ram_size;
    std::vector<BlockRange> ranges;
    auto consider = [&](uint32_t start, uint32_t end, uintptr_t h, bool out_pointer) {
      const bool memory_handler = h >= HANDLER_BANK1 && h <= HANDLER_RAMROM;
      if (!(memory_handler || out_pointer || (h != HANDLER_NOP && wide))) return;
      if (start > end || end < region_size) return;
      const bool whole = out_pointer || (h >= HANDLER_BANK1 && h <= HANDLER_BANK24);
      // With a region of 0x10000 bytes, RAM at 0xc000-0x13fff asks for 0x10000-0x13fff only, while
      // a bank over the same range asks for all of it, since its memory must be contiguous.
      ranges.push_back({whole ? start : std::max(start, region_size), end});
    };
    if (maps.memory_read != nullptr)
      for (const MapEntry* e = maps.memory_read; !is_end(*e); e++)
        if (!is_marker(*e)) consider(e->start, e->end, e->handler.value(), false);
    if (maps.memory_write != nullptr)
      for (const MemoryWriteEntry* e = maps.memory_write; !is_end(*e); e++)
        if (!is_marker(*e)) consider(e->start, e->end, e->handler.value(), e->base != nullptr);
    // 64 bits wide so that the address after 0xffffffff can be held. Ranges that end below bound
    // are already covered by the region or an earlier block.
    uint64_t bound = region_size;
    for (;;) {
      bool found = false;
      uint32_t lowest = 0;
      for (const BlockRange& r : ranges)
        if (r.end >= bound && (!found || r.start < lowest)) {
          lowest = r.start;
          found = true;
        }
      if (!found) break;
      uint32_t end = lowest;
      // Repeated until nothing changes, because a range that extends the block may bring it into
      // contact with one already passed over. 0x20000-0x2ffff and 0x30000-0x3ffff become one block
      // of 0x20000 bytes.
      for (bool changed = true; changed;) {
        changed = false;
        for (const BlockRange& r : ranges)
          if (uint64_t(r.start) <= uint64_t(end) + 1 && r.end > end) {
            end = r.end;
            changed = true;
          }
      }
      const uint64_t size = uint64_t(end) - lowest + 1;
      if (used == MAX_ZERO_BLOCKS) {
        std::printf("cpu #%d: ran out of zero-filled memory blocks (lowest: %x - end: %x)\n", i, lowest, end);
        return 0;
      }
      uint8_t* memory = static_cast<uint8_t*>(std::calloc(size_t(size), 1));
      if (memory == nullptr) {
        std::printf("malloc(%d) failed (lowest: %x - end: %x)\n", int(size), lowest, end);
        return 0;
      }
      zero_blocks[used++] = {lowest, end, uint8_t(FIRST_CPU_REGION + i), memory};
      bound = uint64_t(end) + 1;
      if (bound > 0xffffffffu) break;
    }
  }
  return 1;
}

int memory_enter_maps() {
  for (int i = 0; i < cpu_count; i++) {
    const CpuMaps maps = maps_of(i);
    MemorySpace* space = &cpu_memory[i].memory;
    if (const MapEntry* map = maps.memory_read) {
      apply_address_bits(map, space);
      // Entered from last to first, so that where ranges overlap the earlier entry overwrites the
      // later one. With 0x1000-0x1fff listed before 0x0000-0xffff, the narrow range keeps its
      // handler.
      for (int k = map_length(map) - 1; k >= 0; k--) {
        const MapEntry& e = map[k];
        if (is_marker(e)) continue;
        if (!memory_assign_handler(space, false, e.start, e.end, e.handler.value())) return 0;
      }
    }
    if (const MemoryWriteEntry* map = maps.memory_write) {
      apply_address_bits(map, space);
      for (int k = map_length(map) - 1; k >= 0; k--) {
        const MemoryWriteEntry& e = map[k];
        if (is_marker(e)) continue;
        if (!memory_assign_handler(space, true, e.start, e.end, e.handler.value())) return 0;
        if (e.base != nullptr) {
          // The same lookup that gives RAM and banks their memory, so the driver's pointer and the
          // CPU's accesses meet in the same bytes.
          uint8_t* p = memory_pointer_of(i, e.start);
          if (p == nullptr) {
            std::printf("cpu #%d: no memory for %08x-%08x\n", i, e.start, e.end);
            return 0;
          }
          *e.base = p;
        }
        if (e.size != nullptr) *e.size = e.end - e.start + 1;
      }
    }
  }
  return 1;
}

int memory_enter_port_maps() {
  for (int i = 0; i < cpu_count; i++) {
    const CpuMaps maps = maps_of(i);
    MemorySpace* space = &cpu_memory[i].ports;
    const MapEntry* port_maps[2] = {maps.port_read, maps.port_write};
    for (int w = 0; w < 2; w++) {
      const MapEntry* map = port_maps[w];
      if (map == nullptr) continue;
      apply_address_bits(map, space);
      for (int k = map_length(map) - 1; k >= 1; k--) {
        const MapEntry& e = map[k];
        if (is_marker(e)) continue;
        if (!memory_assign_port_handler(space, w == 1, e.start, e.end, e.handler.value())) return 0;
      }
    }
  }
  return 1;
}

int memory_init() {
  memory_shutdown();  // whatever a failed earlier run left
  init_fixed_handlers();
  // The order matters: the records give region sizes and widths, verification reserves named
  // banks, and the blocks must exist before entering maps looks for memory. The chain stops at the
  // first failure.
  const bool ok = memory_init_cpus() && memory_verify_maps() && memory_verify_port_maps() &&
                  memory_allocate_blocks() && memory_enter_maps() && memory_enter_port_maps();
  if (!ok) {
    memory_shutdown();
    return 0;
  }
  memory_register_state();
  return 1;
}

void memory_shutdown() {
  for (CpuMemory& m : cpu_memory) {
    std::free(m.memory.read_table);
    std::free(m.memory.write_table);
    std::free(m.ports.read_table);
    std::free(m.ports.write_table);
  }
  // Cleared pointers make a second call harmless, since freeing null does nothing; memory_init
  // relies on this when it calls here first.
  std::memset(cpu_memory, 0, sizeof cpu_memory);
  for (ZeroBlock& b : zero_blocks) {
    if (b.memory == nullptr) break;
    std::free(b.memory);
  }
  std::memset(zero_blocks, 0, sizeof zero_blocks);
  mem_read_table = mem_write_table = port_read_table = port_write_table = nullptr;
  op_fetch_base = arg_fetch_base = nullptr;
  bank_base[HANDLER_RAM] = nullptr;
  fetch_hook = nullptr;
  fetch_window_start = fetch_window_size = 0;
  context_cpu = -1;
  context_ram_size = 0;
  context_small_space = false;
}

void memory_set_context(int cpu) {
  // An index out of range leaves the previous context in place.
  if (cpu < 0 || cpu >= MAX_CPU) return;
  const CpuMemory& m = cpu_memory[cpu];
  context_cpu = cpu;
  context_ram_size = m.ram_size;
  context_small_space = m.memory.address_bits <= 20;
  fetch_region_handler = HANDLER_ROM;
  // The region starts at address 0, so its base needs no offset and arg_fetch_base + pc is the
  // byte at pc.
  bank_base[HANDLER_RAM] = arg_fetch_base = m.ram_base;
  op_fetch_base = m.fetch_base;
  mem_read_table = m.memory.read_table;
  mem_write_table = m.memory.write_table;
  port_read_table = m.ports.read_table;
  port_write_table = m.ports.write_table;
  mem_address_mask = m.memory.address_mask;
  port_address_mask = m.ports.address_mask;
  fetch_hook = m.fetch_hook;
  // The window of the CPU's own region, as update_fetch_window finds it for
  // these bases: the region, as far as a separate opcode image goes.
  uint32_t window = m.ram_size;
  // A region of 0x20000 bytes with an opcode image of 0x10000 gives a window of 0x10000; PCs above
  // it have no opcode in the image.
  if (m.fetch_base != m.ram_base) window = m.fetch_base == nullptr ? 0 : std::min(m.ram_size, m.fetch_size);
  fetch_window_start = 0;
  fetch_window_size = window;
}

namespace memory_detail {

// Blocks of one CPU never overlap, so the first hit is the only one.
const ZeroBlock* block_at(int cpu, uint32_t address) {
  const uint8_t region = uint8_t(FIRST_CPU_REGION + cpu);
  for (const ZeroBlock& b : zero_blocks) {
    if (b.memory == nullptr) break;
    if (b.region == region && b.start <= address && address <= b.end) return &b;
  }
  return nullptr;
}

// Returns 0 for none. That cannot be a real result, as a block found here starts above address.
uint64_t next_block_after(int cpu, uint32_t address) {
  const uint8_t region = uint8_t(FIRST_CPU_REGION + cpu);
  uint64_t next = 0;
  for (const ZeroBlock& b : zero_blocks) {
    if (b.memory == nullptr) break;
    if (b.region == region && b.start > address && (next == 0 || b.start < next)) next = b.start;
  }
  return next;
}

// Finds the longest run from address that lies in one kind of memory, with an inclusive end. Null
// data means that neither a block nor the region holds address.
MemoryPiece memory_piece(int cpu, uint32_t address, uint32_t end) {
  if (const ZeroBlock* b = block_at(cpu, address)) return {b->memory + (address - b->start), b, std::min(end, b->end)};
  const uint64_t next = next_block_after(cpu, address);
  // Stops just before the next block, even inside the region, so that the block's part is not
  // served from the region.
  if (next != 0 && next - 1 < end) end = uint32_t(next - 1);
  const CpuMemory& m = cpu_memory[cpu];
  if (m.ram_base != nullptr && address < m.ram_size) return {m.ram_base + address, nullptr, std::min(end, m.ram_size - 1)};
  return {nullptr, nullptr, end};
}

// Needed after a subtable was added to the CPU in context, as growing the table may have moved it.
void reload_active_tables() {
  if (context_cpu < 0) return;
  const CpuMemory& m = cpu_memory[context_cpu];
  mem_read_table = m.memory.read_table;
  mem_write_table = m.memory.write_table;
  port_read_table = m.ports.read_table;
  port_write_table = m.ports.write_table;
}

void update_fetch_window(unsigned e, int width) {
  // Emptied first, so that each early return below leaves no window rather than one that belongs
  // to the previous area.
  fetch_window_start = fetch_window_size = 0;
  if (context_cpu < 0) return;
  int64_t lo, hi;  // PCs for which arg_fetch_base + pc is memory of the area
  if (e >= HANDLER_RAM && e <= HANDLER_RAMROM) {
    lo = 0;
    hi = context_ram_size;
  } else if (e >= HANDLER_BANK1 && e <= HANDLER_BANK24) {
    const HandlerSlot& s = memory_handlers[0][0][width][e];
    if (width == 0 && s.handler != bank_reader(e)) return;  // slot re-pointed elsewhere
    lo = s.start;
    // The slot's end is inclusive; 64 bits keep the step past 0xffffffff from wrapping to 0.
    hi = int64_t(s.end) + 1;
  } else {
    return;
  }
  if (op_fetch_base != arg_fetch_base) {
    // Opcodes come from a separate image of the region: only region areas
    // have their opcodes there, and only as far as the image goes.
    const CpuMemory& m = cpu_memory[context_cpu];
    // How far opcodes lie from arguments now, against how far the image lies from the region. If
    // they differ, op_fetch_base does not point into the image and no window can be given.
    const uintptr_t distance = reinterpret_cast<uintptr_t>(op_fetch_base) - reinterpret_cast<uintptr_t>(arg_fetch_base);
    const uintptr_t image = reinterpret_cast<uintptr_t>(m.fetch_base) - reinterpret_cast<uintptr_t>(m.ram_base);
    if (e < HANDLER_RAM || m.fetch_base == nullptr || distance != image) return;
    hi = std::min<int64_t>(hi, m.fetch_size);
  }
  lo = std::max<int64_t>(lo, 0);
  // The size has to fit in 32 bits: a bank over 0 to 0xffffffff would otherwise get size
  // 0x100000000, stored as 0. The last address is left out of the window instead.
  hi = std::min<int64_t>(hi, int64_t(0xffffffff));
  if (hi <= lo) return;
  fetch_window_start = uint32_t(lo);
  fetch_window_size = uint32_t(hi - lo);
}

void apply_op_base(unsigned e, int width) {
  fetch_region_handler = uint8_t(e);
  uint8_t* base;
  if (e >= HANDLER_RAM && e <= HANDLER_RAMROM) {
    base = bank_base[HANDLER_RAM];
  } else if (e >= HANDLER_BANK1 && e <= HANDLER_BANK24) {
    base = bank_base[e];
  } else {
    // Other handlers have no memory to fetch from, so the bases and the window stay as they were.
    errorlog_printf("cpu #%d (PC=%08X): warning - op-code execute on mapped I/O\n", active_cpu,
                    activecpu_get_reg(CPU_REG_PC));
    return;
  }
  // Moves the base back by the area's start so that the full PC can be added. For a bank at
  // 0x8000, PC 0x8123 then reads byte 0x123 of the bank. The result may lie outside the memory
  // itself, hence integer arithmetic.
  const uintptr_t fresh = reinterpret_cast<uintptr_t>(base) - memory_handlers[0][0][width][e].start;
  // Carries the distance between opcodes and arguments over to the new base. It uses the old
  // arg_fetch_base, so this must come before that is replaced.
  op_fetch_base = reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(op_fetch_base) -
                                             reinterpret_cast<uintptr_t>(arg_fetch_base) + fresh);
  arg_fetch_base = reinterpret_cast<uint8_t*>(fresh);
  update_fetch_window(e, width);
}

}  // namespace memory_detail
