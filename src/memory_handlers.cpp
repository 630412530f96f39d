// The fixed handlers of slots 1 to 31 (banks, RAM, ROM writes, RAM with ROM,
// no-op, the unmapped loggers) and the table that ties a CPU type's read
// accessor to its address bits.
#include <array>
#include <utility>

#include "cpuintrf.h"
#include "memory.h"
#include "osdepend.h"

// Supplies the functions behind the numbered handler slots and enters their addresses in lookup
// arrays. The big array is indexed by space (0 memory, 1 ports), direction (0 read, 1 write), bus
// width (0, 1, 2 for 8, 16, 32 bits) and slot. init_fixed_handlers clears and fills everything, so
// it has to run before a slot is called or a bank slot is re-pointed. At run time a handler
// receives an offset, works on bank_base and the active CPU's context variables, and moves data,
// logs the access, does both or does nothing.
HandlerSlot memory_handlers[2][2][3][HANDLER_SLOTS];
GenericHandler handler_static_read[32];
GenericHandler handler_static_write[32];

// Rows are matched by the address of the byte accessor, so a CPU type that uses
// mem16_a24be_read_byte gets 24 bits. A new accessor needs a row here, or its CPUs get 0.
const ReadmemToBits readmem_to_bits[18] = {
    {16, mem8_a16_read_byte},    {20, mem8_a20_read_byte},    {21, mem8_a21_read_byte},
    {24, mem8_a24_read_byte},    {16, mem16_a16be_read_byte}, {24, mem16_a24be_read_byte},
    {32, mem16_a32be_read_byte}, {16, mem16_a16le_read_byte}, {17, mem16_a17le_read_byte},
    {29, mem16_a29le_read_byte}, {32, mem16_a32le_read_byte}, {24, mem32_a24be_read_byte},
    {29, mem32_a29be_read_byte}, {32, mem32_a32be_read_byte}, {26, mem32_a26le_read_byte},
    {29, mem32_a29le_read_byte}, {32, mem32_a32le_read_byte}, {18, mem32_a18be_read_byte},
};

int memory_bits_of_cpu_type(int type) {
  // The check comes first because type indexes cpuintrf below. A result of 0 therefore means
  // either an invalid type or an accessor without a row.
  if (type < 0 || type >= CPU_COUNT) return 0;
  for (const ReadmemToBits& row : readmem_to_bits)
    if (row.read_byte == cpuintrf[type].read_byte) return row.bits;
  return 0;
}

int port_bits_of_cpu_type(int) { return 16; }

using namespace memory_detail;

namespace {

uint32_t pc_now() { return activecpu_get_reg(CPU_REG_PC); }

// Whether n bytes at offset x of the active CPU's region exist.
bool in_region(uint64_t x, unsigned n) { return bank_base[HANDLER_RAM] != nullptr && x + n <= context_ram_size; }

// The opcode copy of region offset x, when the opcode image holds it.
uint8_t* opcode_copy(uint64_t x, unsigned n) {
  // A negative context_cpu would index cpu_memory out of bounds, so there is no copy to find in
  // that case.
  if (context_cpu < 0) return nullptr;
  const CpuMemory& m = cpu_memory[context_cpu];
  // The copy lies as far from the RAM byte as op_fetch_base lies from arg_fetch_base. When both
  // bases are equal the distance is 0 and the result is the RAM byte itself. The sum is done on
  // integers because the two bases may belong to different allocations.
  const uintptr_t p = reinterpret_cast<uintptr_t>(bank_base[HANDLER_RAM]) + uintptr_t(x) +
                      (reinterpret_cast<uintptr_t>(op_fetch_base) - reinterpret_cast<uintptr_t>(arg_fetch_base));
  const uintptr_t lo = reinterpret_cast<uintptr_t>(m.fetch_base);
  // p < lo is tested before the subtraction, which would otherwise wrap to a huge value. All n
  // bytes must fit: with a fetch_size of 0x1000, a 2-byte access at distance 0xFFF is refused.
  if (m.fetch_base == nullptr || p < lo || p - lo + n > m.fetch_size) return nullptr;
  return reinterpret_cast<uint8_t*>(p);
}

// ---- 8-bit bus

template <int N>
uint8_t bank_read8(uint32_t o) {
  // The bank number is fixed at compile time, but bank_base is read on each call, so moving a
  // bank's pointer takes effect at the next access without touching the handler tables.
  return bank_base[N][o];
}
template <int N>
void bank_write8(uint32_t o, uint8_t data) {
  bank_base[N][o] = data;
}

// Expands the indexes 0 to MEMORY_BANKS - 1 into one function per bank; the + 1 is there because
// bank numbers start at 1.
template <size_t... I>
constexpr std::array<ReadHandler8, MEMORY_BANKS> make_bank_readers(std::index_sequence<I...>) {
  return {bank_read8<int(I) + 1>...};
}
template <size_t... I>
constexpr std::array<WriteHandler8, MEMORY_BANKS> make_bank_writers(std::index_sequence<I...>) {
  return {bank_write8<int(I) + 1>...};
}
// Index n - 1 holds bank n's reader and writer.
constexpr auto kBankReaders = make_bank_readers(std::make_index_sequence<MEMORY_BANKS>());
constexpr auto kBankWriters = make_bank_writers(std::make_index_sequence<MEMORY_BANKS>());

// Erases the signature so that readers and writers of all widths fit one slot type. The pointer
// must be cast back to its exact original type before it is called.
template <class F>
GenericHandler generic(F f) {
  return reinterpret_cast<GenericHandler>(f);
}

// RAM through a slot (a bank re-pointed at RAM): only inside the region.
uint8_t ram_read8(uint32_t o) { return in_region(o, 1) ? bank_base[HANDLER_RAM][o] : 0; }
// A write outside the region is dropped without a log line, just as ram_read8 returns 0 there.
void ram_write8(uint32_t o, uint8_t data) {
  if (in_region(o, 1)) bank_base[HANDLER_RAM][o] = data;
}

void rom_write8(uint32_t o, uint8_t data) {
  errorlog_printf("cpu #%d (PC=%08X): byte write to ROM %08X = %02X\n", active_cpu, pc_now(), o, data);
}

// The two stores are checked separately, so a byte outside one area can still reach the other. If
// both point at the same byte, it is simply written twice with the same value.
void ramrom_write8(uint32_t o, uint8_t data) {
  if (in_region(o, 1)) bank_base[HANDLER_RAM][o] = data;
  if (uint8_t* p = opcode_copy(o, 1)) *p = data;
}

uint8_t nop_read8(uint32_t) { return 0; }
void nop_write8(uint32_t, uint8_t) {}

// The access is logged in any case; the region is consulted only when context_small_space is set,
// and an offset beyond it reads as 0.
uint8_t unmapped_memory_read8(uint32_t o) {
  errorlog_printf("cpu #%d (PC=%08X): unmapped memory byte read from %08X\n", active_cpu, pc_now(), o);
  return context_small_space && in_region(o, 1) ? bank_base[HANDLER_RAM][o] : 0;
}
void unmapped_memory_write8(uint32_t o, uint8_t data) {
  errorlog_printf("cpu #%d (PC=%08X): unmapped memory byte write to %08X = %02X\n", active_cpu, pc_now(), o, data);
  if (context_small_space && in_region(o, 1)) bank_base[HANDLER_RAM][o] = data;
}
// Ports have no memory behind them, so unlike the memory version there is no fallback to the
// region.
uint8_t unmapped_port_read8(uint32_t o) {
  errorlog_printf("cpu #%d (PC=%08X): unmapped port byte read from %08X\n", active_cpu, pc_now(), o);
  return 0;
}
void unmapped_port_write8(uint32_t o, uint8_t data) {
  errorlog_printf("cpu #%d (PC=%08X): unmapped port byte write to %08X = %02X\n", active_cpu, pc_now(), o, data);
}

// ---- 16- and 32-bit buses: one template over the bus word type

template <class T>
struct Wide;
// Collects what differs between the bus widths: handler types, word size, log formats and
// load/store helpers. The primary template has no definition, so using another word type fails to
// compile.
template <>
struct Wide<uint16_t> {
  using Read = ReadHandler16;
  using Write = WriteHandler16;
  static constexpr unsigned kBytes = 2;
  // The last field takes the inverted mask, so its set bits show which data bits were being
  // written.
  static constexpr const char* kRomWrite = "cpu #%d (PC=%08X): word write to %08X = %04X & %04X\n";
  static constexpr const char* kMemoryRead = "cpu #%d (PC=%08X): unmapped memory word read from %08X & %04X\n";
  static constexpr const char* kMemoryWrite = "cpu #%d (PC=%08X): unmapped memory word write to %08X = %04X & %04X\n";
  static constexpr const char* kPortRead = "cpu #%d (PC=%08X): unmapped port word read from %08X & %04X\n";
  static constexpr const char* kPortWrite = "cpu #%d (PC=%08X): unmapped port word write to %08X = %04X & %04X\n";
  static uint16_t load(const uint8_t* p) { return load16(p); }
  static void store(uint8_t* p, uint16_t v) { store16(p, v); }
};
template <>
struct Wide<uint32_t> {
  using Read = ReadHandler32;
  using Write = WriteHandler32;
  static constexpr unsigned kBytes = 4;
  static constexpr const char* kRomWrite = "cpu #%d (PC=%08X): dword write to %08X = %08X & %08X\n";
  static constexpr const char* kMemoryRead = "cpu #%d (PC=%08X): unmapped memory dword read from %08X & %08X\n";
  static constexpr const char* kMemoryWrite =
      "cpu #%d (PC=%08X): unmapped memory dword write to %08X = %08X & %08X\n";
  static constexpr const char* kPortRead = "cpu #%d (PC=%08X): unmapped port dword read from %08X & %08X\n";
  static constexpr const char* kPortWrite = "cpu #%d (PC=%08X): unmapped port dword write to %08X = %08X & %08X\n";
  static uint32_t load(const uint8_t* p) { return load32(p); }
  static void store(uint8_t* p, uint32_t v) { store32(p, v); }
};

template <class T>
struct WideHandlers {
  using W = Wide<T>;
  // Set bits in mem_mask protect memory and clear bits let data through. With 0x1234 in memory,
  // data 0xABCD and mask 0xFF00, the result is 0x12CD.
  static void masked_store(uint8_t* p, T data, T mem_mask) {
    W::store(p, T((W::load(p) & mem_mask) | (data & T(~mem_mask))));
  }
  static void rom_write(uint32_t o, T data, T mem_mask) {
    // Wide handlers get a word index, so it is scaled to a byte address for the log: index 0x800
    // on a 16-bit bus prints as 00001000. The inner T cast trims the promoted complement, so mask
    // 0xFF00 prints as 00FF and not FFFF00FF.
    errorlog_printf(W::kRomWrite, active_cpu, pc_now(), uint32_t(o * W::kBytes), uint32_t(data), uint32_t(T(~mem_mask)));
  }
  static void ramrom_write(uint32_t o, T data, T mem_mask) {
    // The product is 64 bits wide so that a large index can't wrap back into the region. Index
    // 0x40000000 times 4 stays 0x100000000 and fails the range check, where 32 bits would give 0.
    const uint64_t x = uint64_t(o) * W::kBytes;
    if (in_region(x, W::kBytes)) masked_store(bank_base[HANDLER_RAM] + x, data, mem_mask);
    if (uint8_t* p = opcode_copy(x, W::kBytes)) masked_store(p, data, mem_mask);
  }
  static T nop_read(uint32_t, T) { return 0; }
  static void nop_write(uint32_t, T, T) {}
  static T unmapped_memory_read(uint32_t o, T mem_mask) {
    errorlog_printf(W::kMemoryRead, active_cpu, pc_now(), uint32_t(o * W::kBytes), uint32_t(T(~mem_mask)));
    const uint64_t x = uint64_t(o) * W::kBytes;
    // The full word is returned whatever mem_mask says; the mask only appears in the log.
    return context_small_space && in_region(x, W::kBytes) ? W::load(bank_base[HANDLER_RAM] + x) : 0;
  }
  static void unmapped_memory_write(uint32_t o, T data, T mem_mask) {
    errorlog_printf(W::kMemoryWrite, active_cpu, pc_now(), uint32_t(o * W::kBytes), uint32_t(data),
                    uint32_t(T(~mem_mask)));
    const uint64_t x = uint64_t(o) * W::kBytes;
    if (context_small_space && in_region(x, W::kBytes)) masked_store(bank_base[HANDLER_RAM] + x, data, mem_mask);
  }
  static T unmapped_port_read(uint32_t o, T mem_mask) {
    errorlog_printf(W::kPortRead, active_cpu, pc_now(), uint32_t(o * W::kBytes), uint32_t(T(~mem_mask)));
    return 0;
  }
  static void unmapped_port_write(uint32_t o, T data, T mem_mask) {
    errorlog_printf(W::kPortWrite, active_cpu, pc_now(), uint32_t(o * W::kBytes), uint32_t(data),
                    uint32_t(T(~mem_mask)));
  }

  // width is the table index, not a bit count, and must agree with T: 1 for uint16_t, 2 for
  // uint32_t. Bank and RAM slots are not set here and stay null for these widths.
  static void fill(int width) {
    for (int space = 0; space < 2; space++) {
      HandlerSlot* r = memory_handlers[space][0][width];
      HandlerSlot* w = memory_handlers[space][1][width];
      w[HANDLER_ROM].handler = generic(typename W::Write(rom_write));
      w[HANDLER_RAMROM].handler = generic(typename W::Write(ramrom_write));
      r[HANDLER_NOP].handler = generic(typename W::Read(nop_read));
      w[HANDLER_NOP].handler = generic(typename W::Write(nop_write));
      r[HANDLER_UNMAPPED].handler =
          generic(typename W::Read(space == 0 ? unmapped_memory_read : unmapped_port_read));
      w[HANDLER_UNMAPPED].handler =
          generic(typename W::Write(space == 0 ? unmapped_memory_write : unmapped_port_write));
    }
  }
};

}  // namespace

namespace memory_detail {

// Banks count from 1 while the array counts from 0. Numbers outside 1 to MEMORY_BANKS give null.
GenericHandler bank_reader(unsigned bank) {
  if (bank < 1 || bank > MEMORY_BANKS) return nullptr;
  return generic(kBankReaders[bank - 1]);
}

void init_fixed_handlers() {
  // This wipes every slot, including those above the fixed ones, so handlers entered earlier are
  // lost when this runs again.
  std::memset(memory_handlers, 0, sizeof memory_handlers);
  std::memset(handler_static_read, 0, sizeof handler_static_read);
  std::memset(handler_static_write, 0, sizeof handler_static_write);
  for (int space = 0; space < 2; space++) {
    HandlerSlot* r = memory_handlers[space][0][0];
    HandlerSlot* w = memory_handlers[space][1][0];
    for (int n = 1; n <= MEMORY_BANKS; n++) {
      r[n].handler = generic(kBankReaders[n - 1]);
      w[n].handler = generic(kBankWriters[n - 1]);
    }
    r[HANDLER_RAM].handler = generic(ram_read8);
    w[HANDLER_RAM].handler = generic(ram_write8);
    w[HANDLER_ROM].handler = generic(rom_write8);
    w[HANDLER_RAMROM].handler = generic(ramrom_write8);
    r[HANDLER_NOP].handler = generic(nop_read8);
    w[HANDLER_NOP].handler = generic(nop_write8);
    // Only the unmapped slot differs between the two spaces; the other fixed handlers are shared.
    r[HANDLER_UNMAPPED].handler = generic(space == 0 ? unmapped_memory_read8 : unmapped_port_read8);
    w[HANDLER_UNMAPPED].handler = generic(space == 0 ? unmapped_memory_write8 : unmapped_port_write8);
  }
  WideHandlers<uint16_t>::fill(1);
  WideHandlers<uint32_t>::fill(2);
  // The static arrays keep the plain 8-bit handlers by number. The bank setters copy from them, so
  // re-pointing a slot in memory_handlers never loses the original function.
  for (int n = 1; n <= MEMORY_BANKS; n++) {
    handler_static_read[n] = generic(kBankReaders[n - 1]);
    handler_static_write[n] = generic(kBankWriters[n - 1]);
  }
  handler_static_read[HANDLER_RAM] = generic(ram_read8);
  handler_static_write[HANDLER_RAM] = generic(ram_write8);
  // ROM and RAM with ROM get a writer but no reader here; memory_set_bank_read_handler turns both
  // into RAM before it looks up a reader.
  handler_static_write[HANDLER_ROM] = generic(rom_write8);
  handler_static_write[HANDLER_RAMROM] = generic(ramrom_write8);
  handler_static_read[HANDLER_NOP] = generic(nop_read8);
  handler_static_write[HANDLER_NOP] = generic(nop_write8);
  handler_static_read[HANDLER_UNMAPPED] = generic(unmapped_memory_read8);
  handler_static_write[HANDLER_UNMAPPED] = generic(unmapped_memory_write8);
}

}  // namespace memory_detail
