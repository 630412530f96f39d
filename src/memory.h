// The memory system: maps, lookup tables, accessors per bus layout, banks and
// the opcode base of the active CPU.
//
// Every CPU reaches memory and ports through byte lookup tables of handler
// numbers built from its driver's maps.  An access is one or two table reads,
// then either a direct host memory access (RAM, banks) or one call of the
// handler in the slot that the table names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cpuintrf.h"

// ---------------------------------------------------------------------------
// Handler numbers, as they stand in maps and in lookup tables.

enum MapHandler : int {
  HANDLER_NONE = 0,
  HANDLER_BANK1 = 1,
  HANDLER_BANK2, HANDLER_BANK3, HANDLER_BANK4, HANDLER_BANK5, HANDLER_BANK6,
  HANDLER_BANK7, HANDLER_BANK8, HANDLER_BANK9, HANDLER_BANK10, HANDLER_BANK11,
  HANDLER_BANK12, HANDLER_BANK13, HANDLER_BANK14, HANDLER_BANK15, HANDLER_BANK16,
  HANDLER_BANK17, HANDLER_BANK18, HANDLER_BANK19, HANDLER_BANK20, HANDLER_BANK21,
  HANDLER_BANK22, HANDLER_BANK23,
  HANDLER_BANK24 = 24,
  HANDLER_RAM = 25,       // the CPU's region at the address
  HANDLER_ROM = 26,       // read as RAM; writes logged and dropped
  HANDLER_RAMROM = 27,    // read as RAM; writes go to data and opcode copies
  HANDLER_NOP = 28,       // reads 0, writes nothing
  HANDLER_UNMAPPED = 31,  // logged
  HANDLER_DYNAMIC = 32,   // first slot handed out to map functions
  HANDLER_SUBTABLE = 192  // first-level bytes from here name a subtable
};

constexpr int MEMORY_BANKS = 24;
constexpr int HANDLER_SLOTS = 192;
constexpr int MAX_SUBTABLES = 64;
constexpr int MAX_ZERO_BLOCKS = 64;
constexpr int FIRST_CPU_REGION = 0x81;  // region of CPU n is 0x81 + n

// ---------------------------------------------------------------------------
// Handler functions.  The offset counts bus words from the start of the
// handler's map range; mem_mask has the bits set of the lanes that do not take
// part in the access (0 = the whole word).  Narrow data arrives in its lane.

using ReadHandler8 = uint8_t (*)(uint32_t offset);
using WriteHandler8 = void (*)(uint32_t offset, uint8_t data);
using ReadHandler16 = uint16_t (*)(uint32_t offset, uint16_t mem_mask);
using WriteHandler16 = void (*)(uint32_t offset, uint16_t data, uint16_t mem_mask);
using ReadHandler32 = uint32_t (*)(uint32_t offset, uint32_t mem_mask);
using WriteHandler32 = void (*)(uint32_t offset, uint32_t data, uint32_t mem_mask);
using GenericHandler = void (*)();

// Called with a new PC by set_op_base; returns the PC to look up, or
// FETCH_HOOK_DONE when it has set the fetch bases itself.
using FetchHook = uint32_t (*)(uint32_t pc);
constexpr uint32_t FETCH_HOOK_DONE = 0xffffffff;

// The handler word of a map entry: a handler number below 32, or a function.
// Both forms are constant expressions, so maps are constant data.
class MapHandlerWord {
 public:
  constexpr MapHandlerWord() : kind_(NUMBER), number_(0) {}
  constexpr MapHandlerWord(MapHandler number) : kind_(NUMBER), number_(uintptr_t(number)) {}
  constexpr explicit MapHandlerWord(uintptr_t raw) : kind_(NUMBER), number_(raw) {}
  constexpr MapHandlerWord(ReadHandler8 f) : kind_(READ8), read8_(f) {}
  constexpr MapHandlerWord(WriteHandler8 f) : kind_(WRITE8), write8_(f) {}
  constexpr MapHandlerWord(ReadHandler16 f) : kind_(READ16), read16_(f) {}
  constexpr MapHandlerWord(WriteHandler16 f) : kind_(WRITE16), write16_(f) {}
  constexpr MapHandlerWord(ReadHandler32 f) : kind_(READ32), read32_(f) {}
  constexpr MapHandlerWord(WriteHandler32 f) : kind_(WRITE32), write32_(f) {}

  // The word as the tables see it: the number, or the function's address.
  uintptr_t value() const {
    switch (kind_) {
      case READ8: return reinterpret_cast<uintptr_t>(read8_);
      case WRITE8: return reinterpret_cast<uintptr_t>(write8_);
      case READ16: return reinterpret_cast<uintptr_t>(read16_);
      case WRITE16: return reinterpret_cast<uintptr_t>(write16_);
      case READ32: return reinterpret_cast<uintptr_t>(read32_);
      case WRITE32: return reinterpret_cast<uintptr_t>(write32_);
      default: return number_;
    }
  }

 private:
  enum Kind : uint8_t { NUMBER, READ8, WRITE8, READ16, WRITE16, READ32, WRITE32 } kind_;
  union {
    uintptr_t number_;
    ReadHandler8 read8_;
    WriteHandler8 write8_;
    ReadHandler16 read16_;
    WriteHandler16 write16_;
    ReadHandler32 read32_;
    WriteHandler32 write32_;
  };
};

// The handler argument of an installer of one width and direction.
template <class Fn>
struct HandlerArg {
  uintptr_t value;
  constexpr HandlerArg(MapHandler number) : value(uintptr_t(number)) {}
  HandlerArg(Fn f) : value(reinterpret_cast<uintptr_t>(f)) {}
};

// ---------------------------------------------------------------------------
// Maps.  A map is an array of entries ending with MAP_END; an entry whose
// start is 0xffffffff and whose end is neither 0 nor 0xffffffff is a marker.

struct MapEntry {
  uint32_t start;
  uint32_t end;  // inclusive
  MapHandlerWord handler;
};

struct MemoryWriteEntry {
  uint32_t start;
  uint32_t end;  // inclusive
  MapHandlerWord handler;
  uint8_t** base = nullptr;   // receives the host address of start
  uint32_t* size = nullptr;   // receives end - start + 1
};

// Marker words: direction, space, data width code (1 = 8, 2 = 16, 3 = 32 bits).
constexpr uint32_t MAP_DIR_READ = 0x40000000;
constexpr uint32_t MAP_DIR_WRITE = 0x80000000;
constexpr uint32_t MAP_SPACE_MEMORY = 0x10000000;
constexpr uint32_t MAP_SPACE_PORT = 0x20000000;
constexpr uint32_t MAP_ADDRESS_BITS = 0x08000000;  // plus the bit count in bits 0-7
constexpr uint32_t MAP_SPECIAL = 0xffffffff;

constexpr uint32_t MAP_MARKER(uint32_t direction, uint32_t space, int width_code) {
  return direction | space | uint32_t(width_code);
}
constexpr uint32_t MAP_MEM_READ8 = MAP_MARKER(MAP_DIR_READ, MAP_SPACE_MEMORY, 1);
constexpr uint32_t MAP_MEM_WRITE8 = MAP_MARKER(MAP_DIR_WRITE, MAP_SPACE_MEMORY, 1);
constexpr uint32_t MAP_MEM_READ16 = MAP_MARKER(MAP_DIR_READ, MAP_SPACE_MEMORY, 2);
constexpr uint32_t MAP_MEM_WRITE16 = MAP_MARKER(MAP_DIR_WRITE, MAP_SPACE_MEMORY, 2);
constexpr uint32_t MAP_MEM_READ32 = MAP_MARKER(MAP_DIR_READ, MAP_SPACE_MEMORY, 3);
constexpr uint32_t MAP_MEM_WRITE32 = MAP_MARKER(MAP_DIR_WRITE, MAP_SPACE_MEMORY, 3);
constexpr uint32_t MAP_PORT_READ8 = MAP_MARKER(MAP_DIR_READ, MAP_SPACE_PORT, 1);
constexpr uint32_t MAP_PORT_WRITE8 = MAP_MARKER(MAP_DIR_WRITE, MAP_SPACE_PORT, 1);
constexpr uint32_t MAP_PORT_READ16 = MAP_MARKER(MAP_DIR_READ, MAP_SPACE_PORT, 2);
constexpr uint32_t MAP_PORT_WRITE16 = MAP_MARKER(MAP_DIR_WRITE, MAP_SPACE_PORT, 2);
constexpr uint32_t MAP_PORT_READ32 = MAP_MARKER(MAP_DIR_READ, MAP_SPACE_PORT, 3);
constexpr uint32_t MAP_PORT_WRITE32 = MAP_MARKER(MAP_DIR_WRITE, MAP_SPACE_PORT, 3);

constexpr MapEntry map_start(uint32_t marker) { return {MAP_SPECIAL, marker, {}}; }
constexpr MapEntry map_address_bits(int bits) {
  return {MAP_SPECIAL, MAP_ADDRESS_BITS | uint32_t(bits & 0xff), {}};
}
constexpr MapEntry MAP_END = {MAP_SPECIAL, 0, {}};
constexpr MemoryWriteEntry write_map_start(uint32_t marker) { return {MAP_SPECIAL, marker, {}}; }
constexpr MemoryWriteEntry write_map_address_bits(int bits) {
  return {MAP_SPECIAL, MAP_ADDRESS_BITS | uint32_t(bits & 0xff), {}};
}
constexpr MemoryWriteEntry WRITE_MAP_END = {MAP_SPECIAL, 0, {}};

// ---------------------------------------------------------------------------
// Records.

struct HandlerSlot {
  GenericHandler handler;
  uint32_t start;  // subtracted from the address before the call
  uint32_t end;    // end of the range the slot was last entered for
};

struct MemorySpace {
  int cpu;
  int address_bits;
  int data_bits;
  int table_bits;
  uint32_t address_mask;
  uint8_t* read_table;
  uint8_t read_subtable_count;
  uint8_t read_subtable_capacity;
  HandlerSlot* read_handlers;
  uint8_t* write_table;
  uint8_t write_subtable_count;
  uint8_t write_subtable_capacity;
  HandlerSlot* write_handlers;
  // Geometry derived from the bits above.
  int data_shift;
  int level1_bits;
  int level2_bits;
  bool is_port;
};

struct CpuMemory {
  uint8_t* fetch_base;  // where opcodes are read (starts as the RAM base)
  uint8_t* ram_base;    // the CPU's memory region, NULL when none
  FetchHook fetch_hook;
  MemorySpace memory;
  MemorySpace ports;
  uint32_t ram_size;    // length of the region
  uint32_t fetch_size;  // length of the memory at fetch_base
};

struct BankRecord {
  uint8_t in_use;
  uint8_t owner;  // CPU of a sparse-RAM bank, BANK_OWNER_MAP for a bank a map names
  uint32_t key_start;
  uint32_t read_start;
  uint32_t write_start;
};
constexpr uint8_t BANK_OWNER_MAP = 0xff;

struct ZeroBlock {
  uint32_t start;
  uint32_t end;  // inclusive
  uint8_t region;
  uint8_t* memory;
};

// ---------------------------------------------------------------------------
// State.  The globals below the per-CPU records belong to the active CPU and
// are loaded by memory_set_context.

extern CpuMemory cpu_memory[MAX_CPU];
extern uint32_t pcrel_start[MAX_CPU];
extern uint32_t pcrel_end[MAX_CPU];
extern BankRecord bank_records[MEMORY_BANKS + 1];  // index 1..24
extern ZeroBlock zero_blocks[MAX_ZERO_BLOCKS];

// Handler arrays: [memory 0 / port 1][read 0 / write 1][8, 16, 32 bits][slot].
extern HandlerSlot memory_handlers[2][2][3][HANDLER_SLOTS];
extern GenericHandler handler_static_read[32];   // 8-bit fixed handlers for bank re-pointing
extern GenericHandler handler_static_write[32];

extern uint8_t* mem_read_table;
extern uint8_t* mem_write_table;
extern uint8_t* port_read_table;
extern uint8_t* port_write_table;
extern uint32_t mem_address_mask;
extern uint32_t port_address_mask;
extern FetchHook fetch_hook;

// Fetch state of the active CPU: opcodes at op_fetch_base + (pc & mem_address_mask),
// operands at arg_fetch_base + (pc & mem_address_mask).
extern uint8_t* op_fetch_base;
extern uint8_t* arg_fetch_base;
extern uint8_t fetch_region_handler;  // handler byte of the area the bases point into
extern uint8_t* bank_base[32];        // 1..24 banks, 25 the active CPU's RAM base

// The fetch window: the masked PCs from fetch_window_start on, fetch_window_size
// bytes, for which both bases address memory that exists.  set_op_base and
// memory_set_context set it with the bases.  A core reads opcodes and operands
// at the bases only inside it; outside (the PC ran off the area, or set_op_base
// met mapped I/O and kept the old bases) it reads through the checked readers
// below (mem8_a16_fetch_op/arg, mem16_a24be_fetch_word ...), which give what a
// RAM or bank area holds and 0 for anything served by a handler.
extern uint32_t fetch_window_start;
extern uint32_t fetch_window_size;

// ---------------------------------------------------------------------------
// Building and switching.

int memory_init();  // 1 when every CPU's tables are built, 0 on failure
void memory_shutdown();
void memory_set_context(int cpu);

// One range into one table; returns 1, or 0 after printing why it failed.
int memory_populate(MemorySpace* space, bool is_write, uint32_t start, uint32_t end, uint8_t handler);

// Map checks, zero-filled blocks and map entry (steps of memory_init).
int memory_verify_maps();
int memory_verify_port_maps();
int memory_allocate_blocks();
int memory_enter_maps();
int memory_enter_port_maps();

// Enter one range with a handler word; return 1, or 0 after printing why not.
int memory_assign_handler(MemorySpace* space, bool is_write, uint32_t start, uint32_t end, uintptr_t handler);
int memory_assign_port_handler(MemorySpace* space, bool is_write, uint32_t start, uint32_t end, uintptr_t handler);

// Host address of a CPU address: its zero-filled block, else its region; NULL
// when neither holds the address.
uint8_t* memory_pointer_of(int cpu, uint32_t address);

// Address bits of a CPU type's memory space, from its read_byte accessor.
struct ReadmemToBits {
  int bits;
  int (*read_byte)(uint32_t address);
};
extern const ReadmemToBits readmem_to_bits[18];
int memory_bits_of_cpu_type(int type);  // 0 when the accessor has no row
int port_bits_of_cpu_type(int type);

// ---------------------------------------------------------------------------
// Run-time installation, fetch control, bank slots.  A width mismatch, or an
// install the tables cannot take, prints "fatal: ..." and exits with code 1.

uint8_t* install_mem_read_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<ReadHandler8> handler);
uint8_t* install_mem_read16_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<ReadHandler16> handler);
uint8_t* install_mem_read32_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<ReadHandler32> handler);
uint8_t* install_mem_write_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<WriteHandler8> handler);
uint8_t* install_mem_write16_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<WriteHandler16> handler);
uint8_t* install_mem_write32_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<WriteHandler32> handler);
void install_port_read_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<ReadHandler8> handler);
void install_port_read16_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<ReadHandler16> handler);
void install_port_read32_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<ReadHandler32> handler);
void install_port_write_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<WriteHandler8> handler);
void install_port_write16_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<WriteHandler16> handler);
void install_port_write32_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<WriteHandler32> handler);

FetchHook memory_set_fetch_hook(int cpu, FetchHook hook);  // returns the previous hook
// A separate opcode image; size 0 means it is as long as the CPU's region.
void memory_set_fetch_base(int cpu, uint8_t* base, uint32_t size = 0);
void memory_set_pcrel_range(int cpu, uint32_t start, uint32_t end);
// For a fetch hook that sets the bases itself: the PCs the new bases cover.
void memory_set_fetch_window(uint32_t start, uint32_t size);
void memory_set_bank_read_handler(int bank, uint32_t offset, HandlerArg<ReadHandler8> handler);
void memory_set_bank_write_handler(int bank, uint32_t offset, HandlerArg<WriteHandler8> handler);

// ---------------------------------------------------------------------------
// Save-state registration of RAM-like memory and of the banks the maps name.

struct SaveRange {
  SaveRange* next;
  uint32_t start;
  uint32_t end;    // inclusive
  uint32_t flags;  // bits 0-7 read kind, 8-15 write kind: 0 unmapped, 1 RAM-like, 2 other
};

int memory_register_state();
// Merge one range into a sorted, disjoint list; returns 0 when out of memory.
int save_range_insert(SaveRange** list, uint32_t start, uint32_t end, uint32_t flags);
void save_range_free(SaveRange** list);
void memory_register_range(int cpu, uint32_t start, uint32_t end);

// ---------------------------------------------------------------------------
// Internals shared by the memory sources.

namespace memory_detail {

inline uint16_t load16(const uint8_t* p) { uint16_t v; std::memcpy(&v, p, 2); return v; }
inline uint32_t load32(const uint8_t* p) { uint32_t v; std::memcpy(&v, p, 4); return v; }
inline void store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline void store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// The CPU whose context is loaded (-1 none), its region length and whether its
// memory space has 20 address bits or fewer.
extern int context_cpu;
extern uint32_t context_ram_size;
extern bool context_small_space;

// Common tail of every set_op_base once the handler byte at the PC is known.
void apply_op_base(unsigned handler, int width_index);
// Recompute the fetch window for the area of handler byte e.
void update_fetch_window(unsigned handler, int width_index);
// The 8-bit reader of bank n (1 to 24), to tell a plain bank slot from a re-pointed one.
GenericHandler bank_reader(unsigned bank);
// The zero-filled block of a CPU holding an address, or NULL; the start of the
// CPU's next block above an address, 0 when none.
const ZeroBlock* block_at(int cpu, uint32_t address);
uint64_t next_block_after(int cpu, uint32_t address);
// The stretch from address up to at most end that one buffer serves: a block,
// the region, or none (data NULL, up to the next block).
struct MemoryPiece {
  uint8_t* data;
  const ZeroBlock* block;
  uint32_t end;
};
MemoryPiece memory_piece(int cpu, uint32_t address, uint32_t end);
// Reload the active CPU's table pointers (after its tables moved).
void reload_active_tables();
// The fixed handlers, for tests and bank re-pointing.
void init_fixed_handlers();

}  // namespace memory_detail

// ---------------------------------------------------------------------------
// The accessor family: one template over data bus width, address bits, byte
// order and space.  Each named accessor below is one member of it.

template <int Bus, int AddrBits, bool BigEndian, bool Port>
struct BusLayout {
  static_assert(Bus == 8 || Bus == 16 || Bus == 32, "bus width");
  static constexpr int kShift = Bus == 32 ? 2 : Bus == 16 ? 1 : 0;
  static constexpr int kTableBits = AddrBits - kShift;
  static constexpr int kL1 = kTableBits < 20 ? 12 : (kTableBits + 4) / 2;
  static constexpr int kL2 = kTableBits - kL1;
  static constexpr int kWidth = Bus == 32 ? 2 : Bus == 16 ? 1 : 0;
  static constexpr int kSpace = Port ? 1 : 0;
  static constexpr uint32_t kByteXor = BigEndian ? uint32_t(Bus / 8 - 1) : 0;
  static constexpr uint32_t kWordXor = (BigEndian && Bus == 32) ? 2 : 0;

  static const uint8_t* read_table() { return Port ? port_read_table : mem_read_table; }
  static const uint8_t* write_table() { return Port ? port_write_table : mem_write_table; }
  static uint32_t mask() { return Port ? port_address_mask : mem_address_mask; }
  static const HandlerSlot* read_slots() { return memory_handlers[kSpace][0][kWidth]; }
  static const HandlerSlot* write_slots() { return memory_handlers[kSpace][1][kWidth]; }

  static unsigned lookup(const uint8_t* table, uint32_t a) {
    unsigned e = table[a >> (kShift + kL2)];
    if (e >= HANDLER_SUBTABLE)
      e = table[(1u << kL1) + ((e - HANDLER_SUBTABLE) << kL2) + ((a >> kShift) & ((1u << kL2) - 1))];
    return e;
  }

  // Lane shift of the byte at o within its bus word, and of the 16-bit word.
  static unsigned byte_shift(uint32_t o) {
    if constexpr (Bus == 16) return BigEndian ? ((~o & 1) << 3) : ((o & 1) << 3);
    else return BigEndian ? ((~o & 3) << 3) : ((o & 3) << 3);
  }
  static unsigned word_shift(uint32_t o) { return BigEndian ? ((~o & 2) << 3) : ((o & 2) << 3); }

  static int read_byte(uint32_t address) {
    const uint32_t a = address & mask();
    const unsigned e = lookup(read_table(), a);
    if constexpr (Bus == 8) {
      if (e == HANDLER_RAM) return bank_base[HANDLER_RAM][a];
      const HandlerSlot& s = read_slots()[e];
      return reinterpret_cast<ReadHandler8>(s.handler)(a - s.start);
    } else {
      const HandlerSlot& s = read_slots()[e];
      const uint32_t o = a - s.start;
      if (e <= HANDLER_RAM) return bank_base[e][o ^ kByteXor];
      const unsigned sh = byte_shift(o);
      if constexpr (Bus == 16)
        return (reinterpret_cast<ReadHandler16>(s.handler)(o >> 1, uint16_t(~(0xffu << sh))) >> sh) & 0xff;
      else
        return (reinterpret_cast<ReadHandler32>(s.handler)(o >> 2, ~(0xffu << sh)) >> sh) & 0xff;
    }
  }

  static void write_byte(uint32_t address, int data) {
    const uint32_t a = address & mask();
    const unsigned e = lookup(write_table(), a);
    if constexpr (Bus == 8) {
      if (e == HANDLER_RAM) {
        bank_base[HANDLER_RAM][a] = uint8_t(data);
        return;
      }
      const HandlerSlot& s = write_slots()[e];
      reinterpret_cast<WriteHandler8>(s.handler)(a - s.start, uint8_t(data));
    } else {
      const HandlerSlot& s = write_slots()[e];
      const uint32_t o = a - s.start;
      if (e <= HANDLER_RAM) {
        bank_base[e][o ^ kByteXor] = uint8_t(data);
        return;
      }
      const unsigned sh = byte_shift(o);
      if constexpr (Bus == 16)
        reinterpret_cast<WriteHandler16>(s.handler)(o >> 1, uint16_t((data & 0xff) << sh), uint16_t(~(0xffu << sh)));
      else
        reinterpret_cast<WriteHandler32>(s.handler)(o >> 2, uint32_t(data & 0xff) << sh, ~(0xffu << sh));
    }
  }

  // Words: the bus drops address bit 0, so a word always lies in one bus word.
  static int read_word(uint32_t address) {
    static_assert(Bus >= 16, "no word accessor on an 8-bit bus");
    const uint32_t a = address & mask() & ~1u;
    const unsigned e = lookup(read_table(), a);
    const HandlerSlot& s = read_slots()[e];
    const uint32_t o = a - s.start;
    if (e <= HANDLER_RAM) return memory_detail::load16(bank_base[e] + (o ^ kWordXor));
    if constexpr (Bus == 16) {
      return reinterpret_cast<ReadHandler16>(s.handler)(o >> 1, 0);
    } else {
      const unsigned sh = word_shift(o);
      return (reinterpret_cast<ReadHandler32>(s.handler)(o >> 2, ~(0xffffu << sh)) >> sh) & 0xffff;
    }
  }

  static void write_word(uint32_t address, int data) {
    static_assert(Bus >= 16, "no word accessor on an 8-bit bus");
    const uint32_t a = address & mask() & ~1u;
    const unsigned e = lookup(write_table(), a);
    const HandlerSlot& s = write_slots()[e];
    const uint32_t o = a - s.start;
    if (e <= HANDLER_RAM) {
      memory_detail::store16(bank_base[e] + (o ^ kWordXor), uint16_t(data));
      return;
    }
    if constexpr (Bus == 16) {
      reinterpret_cast<WriteHandler16>(s.handler)(o >> 1, uint16_t(data), 0);
    } else {
      const unsigned sh = word_shift(o);
      reinterpret_cast<WriteHandler32>(s.handler)(o >> 2, uint32_t(data & 0xffff) << sh, ~(0xffffu << sh));
    }
  }

  static uint32_t read_dword(uint32_t address) {
    static_assert(Bus == 32, "double words only on a 32-bit bus");
    const uint32_t a = address & mask() & ~3u;
    const unsigned e = lookup(read_table(), a);
    const HandlerSlot& s = read_slots()[e];
    const uint32_t o = a - s.start;
    if (e <= HANDLER_RAM) return memory_detail::load32(bank_base[e] + o);
    return reinterpret_cast<ReadHandler32>(s.handler)(o >> 2, 0);
  }

  static void write_dword(uint32_t address, uint32_t data) {
    static_assert(Bus == 32, "double words only on a 32-bit bus");
    const uint32_t a = address & mask() & ~3u;
    const unsigned e = lookup(write_table(), a);
    const HandlerSlot& s = write_slots()[e];
    const uint32_t o = a - s.start;
    if (e <= HANDLER_RAM) {
      memory_detail::store32(bank_base[e] + o, data);
      return;
    }
    reinterpret_cast<WriteHandler32>(s.handler)(o >> 2, data, 0);
  }

  // Re-points the fetch bases at the memory area of pc (nothing while no
  // memory context is loaded).
  static void set_op_base(uint32_t pc) {
    static_assert(!Port, "ports have no opcode base");
    if (mem_read_table == nullptr) return;
    if (fetch_hook) {
      fetch_window_size = 0;
      pc = fetch_hook(pc);
      if (pc == FETCH_HOOK_DONE) return;
    }
    memory_detail::apply_op_base(lookup(mem_read_table, pc & mem_address_mask), kWidth);
  }

  // Opcode and operand fetch: straight from the bases inside the fetch window,
  // through the checked reader outside it.
  static bool in_window(uint32_t a, uint32_t size) {
    const uint32_t off = a - fetch_window_start;
    return off < fetch_window_size && fetch_window_size - off >= size;
  }
  static int fetch_op_byte(uint32_t pc) {
    const uint32_t a = pc & mem_address_mask;
    if (in_window(a, 1)) return op_fetch_base[a ^ kByteXor];
    return fetch_checked(a, 1);
  }
  static int fetch_arg_byte(uint32_t pc) {
    const uint32_t a = pc & mem_address_mask;
    if (in_window(a, 1)) return arg_fetch_base[a ^ kByteXor];
    return fetch_checked(a, 1);
  }
  static int fetch_op_word(uint32_t pc) {
    static_assert(Bus >= 16, "no word fetch on an 8-bit bus");
    const uint32_t a = pc & mem_address_mask & ~1u;
    if (in_window(a, 2)) return memory_detail::load16(op_fetch_base + (a ^ kWordXor));
    return fetch_checked(a, 2);
  }
  static int fetch_arg_word(uint32_t pc) {
    static_assert(Bus >= 16, "no word fetch on an 8-bit bus");
    const uint32_t a = pc & mem_address_mask & ~1u;
    if (in_window(a, 2)) return memory_detail::load16(arg_fetch_base + (a ^ kWordXor));
    return fetch_checked(a, 2);
  }

  // Outside the window: what a RAM or bank area holds, found through the read
  // table; 0 for anything served by a handler (nothing is called).
  [[gnu::noinline]] static int fetch_checked(uint32_t a, int size) {
    if (!mem_read_table) return 0;
    const unsigned e = lookup(mem_read_table, a);
    if (e < HANDLER_BANK1 || e > HANDLER_RAM || !bank_base[e]) return 0;
    const HandlerSlot& s = read_slots()[e];
    if constexpr (Bus == 8) {
      if (e == HANDLER_RAM) return bank_base[HANDLER_RAM][a];
      if (s.handler != memory_detail::bank_reader(e)) return 0;
      return bank_base[e][a - s.start];
    } else {
      const uint32_t o = a - s.start;
      if (size == 1) return bank_base[e][o ^ kByteXor];
      return memory_detail::load16(bank_base[e] + (o ^ kWordXor));
    }
  }
};

// The layouts.
using Mem8A16 = BusLayout<8, 16, false, false>;
using Mem8A20 = BusLayout<8, 20, false, false>;
using Mem8A21 = BusLayout<8, 21, false, false>;
using Mem8A24 = BusLayout<8, 24, false, false>;
using Mem16A16Be = BusLayout<16, 16, true, false>;
using Mem16A24Be = BusLayout<16, 24, true, false>;
using Mem16A32Be = BusLayout<16, 32, true, false>;
using Mem16A16Le = BusLayout<16, 16, false, false>;
using Mem16A17Le = BusLayout<16, 17, false, false>;
using Mem16A29Le = BusLayout<16, 29, false, false>;
using Mem16A32Le = BusLayout<16, 32, false, false>;
using Mem32A24Be = BusLayout<32, 24, true, false>;
using Mem32A29Be = BusLayout<32, 29, true, false>;
using Mem32A32Be = BusLayout<32, 32, true, false>;
using Mem32A26Le = BusLayout<32, 26, false, false>;
using Mem32A29Le = BusLayout<32, 29, false, false>;
using Mem32A32Le = BusLayout<32, 32, false, false>;
using Mem32A18Be = BusLayout<32, 18, true, false>;
using Port8A16 = BusLayout<8, 16, false, true>;
using Port16A16Be = BusLayout<16, 16, true, true>;
using Port16A16Le = BusLayout<16, 16, false, true>;
using Port32A16Be = BusLayout<32, 16, true, true>;
using Port32A16Le = BusLayout<32, 16, false, true>;
using Port32A24Le = BusLayout<32, 24, false, true>;

// Named accessors, one set per layout.
#define VORN_MEMORY_ACCESSORS_8(stem, L)                                     \
  inline int stem##_read_byte(uint32_t address) { return L::read_byte(address); } \
  inline void stem##_write_byte(uint32_t address, int data) { L::write_byte(address, data); }
#define VORN_MEMORY_ACCESSORS_16(stem, L)                                    \
  VORN_MEMORY_ACCESSORS_8(stem, L)                                            \
  inline int stem##_read_word(uint32_t address) { return L::read_word(address); } \
  inline void stem##_write_word(uint32_t address, int data) { L::write_word(address, data); }
#define VORN_MEMORY_ACCESSORS_32(stem, L)                                    \
  VORN_MEMORY_ACCESSORS_16(stem, L)                                           \
  inline uint32_t stem##_read_dword(uint32_t address) { return L::read_dword(address); } \
  inline void stem##_write_dword(uint32_t address, uint32_t data) { L::write_dword(address, data); }
#define VORN_MEMORY_OP_BASE(stem, L) \
  inline void stem##_set_op_base(uint32_t pc) { L::set_op_base(pc); }

VORN_MEMORY_ACCESSORS_8(mem8_a16, Mem8A16)
VORN_MEMORY_ACCESSORS_8(mem8_a20, Mem8A20)
VORN_MEMORY_ACCESSORS_8(mem8_a21, Mem8A21)
VORN_MEMORY_ACCESSORS_8(mem8_a24, Mem8A24)
VORN_MEMORY_ACCESSORS_16(mem16_a16be, Mem16A16Be)
VORN_MEMORY_ACCESSORS_16(mem16_a24be, Mem16A24Be)
VORN_MEMORY_ACCESSORS_16(mem16_a32be, Mem16A32Be)
VORN_MEMORY_ACCESSORS_16(mem16_a16le, Mem16A16Le)
VORN_MEMORY_ACCESSORS_16(mem16_a17le, Mem16A17Le)
VORN_MEMORY_ACCESSORS_16(mem16_a29le, Mem16A29Le)
VORN_MEMORY_ACCESSORS_16(mem16_a32le, Mem16A32Le)
VORN_MEMORY_ACCESSORS_32(mem32_a24be, Mem32A24Be)
VORN_MEMORY_ACCESSORS_32(mem32_a29be, Mem32A29Be)
VORN_MEMORY_ACCESSORS_32(mem32_a32be, Mem32A32Be)
VORN_MEMORY_ACCESSORS_32(mem32_a26le, Mem32A26Le)
VORN_MEMORY_ACCESSORS_32(mem32_a29le, Mem32A29Le)
VORN_MEMORY_ACCESSORS_32(mem32_a32le, Mem32A32Le)
VORN_MEMORY_ACCESSORS_32(mem32_a18be, Mem32A18Be)
VORN_MEMORY_ACCESSORS_8(port8_a16, Port8A16)
VORN_MEMORY_ACCESSORS_16(port16_a16be, Port16A16Be)
VORN_MEMORY_ACCESSORS_16(port16_a16le, Port16A16Le)
VORN_MEMORY_ACCESSORS_32(port32_a16be, Port32A16Be)
VORN_MEMORY_ACCESSORS_32(port32_a16le, Port32A16Le)
VORN_MEMORY_ACCESSORS_32(port32_a24le, Port32A24Le)

VORN_MEMORY_OP_BASE(mem8_a16, Mem8A16)
VORN_MEMORY_OP_BASE(mem8_a20, Mem8A20)
VORN_MEMORY_OP_BASE(mem8_a21, Mem8A21)
VORN_MEMORY_OP_BASE(mem8_a24, Mem8A24)
VORN_MEMORY_OP_BASE(mem16_a16be, Mem16A16Be)
VORN_MEMORY_OP_BASE(mem16_a24be, Mem16A24Be)
VORN_MEMORY_OP_BASE(mem16_a32be, Mem16A32Be)
VORN_MEMORY_OP_BASE(mem16_a16le, Mem16A16Le)
VORN_MEMORY_OP_BASE(mem16_a17le, Mem16A17Le)
VORN_MEMORY_OP_BASE(mem16_a29le, Mem16A29Le)
VORN_MEMORY_OP_BASE(mem16_a32le, Mem16A32Le)
VORN_MEMORY_OP_BASE(mem32_a24be, Mem32A24Be)
VORN_MEMORY_OP_BASE(mem32_a29be, Mem32A29Be)
VORN_MEMORY_OP_BASE(mem32_a32be, Mem32A32Be)
VORN_MEMORY_OP_BASE(mem32_a26le, Mem32A26Le)
VORN_MEMORY_OP_BASE(mem32_a29le, Mem32A29Le)
VORN_MEMORY_OP_BASE(mem32_a32le, Mem32A32Le)
VORN_MEMORY_OP_BASE(mem32_a18be, Mem32A18Be)

#undef VORN_MEMORY_ACCESSORS_8
#undef VORN_MEMORY_ACCESSORS_16
#undef VORN_MEMORY_ACCESSORS_32
#undef VORN_MEMORY_OP_BASE

// Fetch readers of the cores of this build.
inline int mem8_a16_fetch_op(uint32_t pc) { return Mem8A16::fetch_op_byte(pc); }
inline int mem8_a16_fetch_arg(uint32_t pc) { return Mem8A16::fetch_arg_byte(pc); }
inline int mem16_a24be_fetch_word(uint32_t pc) { return Mem16A24Be::fetch_op_word(pc); }
inline int mem32_a24be_fetch_word(uint32_t pc) { return Mem32A24Be::fetch_op_word(pc); }
inline int mem32_a32be_fetch_word(uint32_t pc) { return Mem32A32Be::fetch_op_word(pc); }
