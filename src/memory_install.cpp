// Run-time changes of the memory layout: handler installers, the fetch hook,
// fetch base and PC-relative range, and the re-pointing of 8-bit bank slots.
#include <cstdio>
#include <cstdlib>

#include "cpuintrf.h"
#include "memory.h"

using namespace memory_detail;

namespace {

// Changes how a CPU's addresses are served after the tables have been built. The installers check
// the CPU and bus width, check the handler number, assign the range and then refresh the active
// tables if that CPU is the current one. The bank setters instead rewrite one slot of
// memory_handlers from the static arrays, which must be filled by then. Bad arguments to
// installers and bank setters print a message and end the process, while the fetch and PC-relative
// setters ignore an invalid CPU number.
[[noreturn]] void fatal_invalid_cpu(const char* name, int cpu) {
  std::printf("fatal: %s called for invalid cpu %d\n", name, cpu);
  std::exit(1);
}

// A null memory read_table marks a CPU whose memory isn't set up, and it is tested for port
// requests too. The width must match exactly: a 16-bit installer on an 8-bit space ends the
// process.
MemorySpace* checked_space(const char* name, int cpu, bool port, int width) {
  if (cpu < 0 || cpu >= cpu_count || cpu_memory[cpu].memory.read_table == nullptr) fatal_invalid_cpu(name, cpu);
  MemorySpace* space = port ? &cpu_memory[cpu].ports : &cpu_memory[cpu].memory;
  if (space->data_bits != width) {
    std::printf("fatal: %s called on %d-bit cpu\n", name, space->data_bits);
    std::exit(1);
  }
  return space;
}

// Handler numbers without a function to call (reads of ROM and RAM with ROM
// become RAM on memory spaces; the port spaces have no such conversion).
bool usable_number(uintptr_t h, bool port, bool write) {
  // Values from HANDLER_DYNAMIC upward are function addresses rather than slot numbers, so there
  // is nothing to look up.
  if (h >= HANDLER_DYNAMIC) return true;
  if (h == HANDLER_NONE || h == 29 || h == 30) return false;
  // Only port reads are refused here. Port writes to these two numbers pass, since both have a
  // write handler in the port space.
  if (port && !write && (h == HANDLER_ROM || h == HANDLER_RAMROM)) return false;
  return true;
}

// h is either a fixed slot number or a function address. The returned pointer is the one for start
// in this CPU's memory, looked up after the assignment.
uint8_t* install(const char* name, int width, bool write, int cpu, uint32_t start, uint32_t end, uintptr_t h) {
  MemorySpace* space = checked_space(name, cpu, false, width);
  if (!usable_number(h, false, write)) {
    std::printf("fatal: %s called with handler %d\n", name, int(h));
    std::exit(1);
  }
  if (!memory_assign_handler(space, write, start, end, h)) std::exit(1);
  // The current CPU runs on the active tables, so they are reloaded after the change; for other
  // CPUs nothing active needs refreshing.
  if (cpu == context_cpu) reload_active_tables();
  return memory_pointer_of(cpu, start);
}

void install_port(const char* name, int width, bool write, int cpu, uint32_t start, uint32_t end, uintptr_t h) {
  MemorySpace* space = checked_space(name, cpu, true, width);
  if (!usable_number(h, true, write)) {
    std::printf("fatal: %s called with handler %d\n", name, int(h));
    std::exit(1);
  }
  if (!memory_assign_port_handler(space, write, start, end, h)) std::exit(1);
  if (cpu == context_cpu) reload_active_tables();
}

}  // namespace

// The typed HandlerArg and the literal width belong together in each of these wrappers: the type
// fixes the function signature at compile time, and the width is compared with the CPU's bus at
// run time.
uint8_t* install_mem_read_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<ReadHandler8> h) {
  return install("install_mem_read_handler", 8, false, cpu, start, end, h.value);
}
uint8_t* install_mem_read16_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<ReadHandler16> h) {
  return install("install_mem_read16_handler", 16, false, cpu, start, end, h.value);
}
uint8_t* install_mem_read32_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<ReadHandler32> h) {
  return install("install_mem_read32_handler", 32, false, cpu, start, end, h.value);
}
uint8_t* install_mem_write_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<WriteHandler8> h) {
  return install("install_mem_write_handler", 8, true, cpu, start, end, h.value);
}
uint8_t* install_mem_write16_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<WriteHandler16> h) {
  return install("install_mem_write16_handler", 16, true, cpu, start, end, h.value);
}
uint8_t* install_mem_write32_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<WriteHandler32> h) {
  return install("install_mem_write32_handler", 32, true, cpu, start, end, h.value);
}
// The port versions return nothing, as there is no memory pointer to hand back.
void install_port_read_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<ReadHandler8> h) {
  install_port("install_port_read_handler", 8, false, cpu, start, end, h.value);
}
void install_port_read16_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<ReadHandler16> h) {
  install_port("install_port_read16_handler", 16, false, cpu, start, end, h.value);
}
void install_port_read32_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<ReadHandler32> h) {
  install_port("install_port_read32_handler", 32, false, cpu, start, end, h.value);
}
void install_port_write_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<WriteHandler8> h) {
  install_port("install_port_write_handler", 8, true, cpu, start, end, h.value);
}
void install_port_write16_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<WriteHandler16> h) {
  install_port("install_port_write16_handler", 16, true, cpu, start, end, h.value);
}
void install_port_write32_handler(int cpu, uint32_t start, uint32_t end, HandlerArg<WriteHandler32> h) {
  install_port("install_port_write32_handler", 32, true, cpu, start, end, h.value);
}

// Returns the hook that was replaced, so a caller can restore it later. Null means either that
// none was set or that the CPU number is invalid.
FetchHook memory_set_fetch_hook(int cpu, FetchHook hook) {
  if (cpu < 0 || cpu >= MAX_CPU) return nullptr;
  const FetchHook previous = cpu_memory[cpu].fetch_hook;
  cpu_memory[cpu].fetch_hook = hook;
  // The current CPU's hook is also held in a global, which has to change together with the stored
  // one.
  if (cpu == context_cpu) fetch_hook = hook;
  return previous;
}

void memory_set_fetch_base(int cpu, uint8_t* base, uint32_t size) {
  if (cpu < 0 || cpu >= MAX_CPU) return;
  cpu_memory[cpu].fetch_base = base;
  // Size 0 stands for the whole region, so ram_size must already be known at this call. A null
  // base forces size 0, whatever was passed. opcode_copy uses this pair as its bounds.
  cpu_memory[cpu].fetch_size = base == nullptr ? 0 : size != 0 ? size : cpu_memory[cpu].ram_size;
}

void memory_set_pcrel_range(int cpu, uint32_t start, uint32_t end) {
  if (cpu < 0 || cpu >= MAX_CPU) return;
  pcrel_start[cpu] = start;
  pcrel_end[cpu] = end;
}

// There is a single window for all CPUs, and each call replaces the previous one.
void memory_set_fetch_window(uint32_t start, uint32_t size) {
  fetch_window_start = start;
  fetch_window_size = size;
}

// Bank slots of the 8-bit memory arrays: an access at address a of the bank's
// range then reaches handler h at a - start.
void memory_set_bank_read_handler(int bank, uint32_t offset, HandlerArg<ReadHandler8> handler) {
  const uintptr_t h = handler.value;
  const bool ram = h == HANDLER_RAM || h == HANDLER_ROM || h == HANDLER_RAMROM;
  // The order of the tests matters: a function address fails h < HANDLER_DYNAMIC and so never
  // indexes the static array. ROM and RAM with ROM have no reader there, hence the exception for
  // ram.
  if (bank < HANDLER_BANK1 || bank > HANDLER_BANK24 || (h < HANDLER_DYNAMIC && !ram && handler_static_read[h] == nullptr)) {
    std::printf("fatal: memory_set_bank_read_handler called with bank %d, handler %d\n", bank, int(h));
    std::exit(1);
  }
  HandlerSlot& slot = memory_handlers[0][0][0][bank];
  if (ram) {
    // RAM is addressed from the start of the region, not of the bank. With offset 0x4000, start
    // wraps to 0xFFFFC000, and an access at 0x8000 arrives at 0xC000.
    slot.start = 0 - offset;
    slot.handler = handler_static_read[HANDLER_RAM];
  } else if (h >= HANDLER_BANK1 && h <= HANDLER_BANK24) {
    // Uses the target bank's start, so the first address of that bank's range arrives at offset.
    // Passing the bank's own number with offset 0 brings back its normal reader.
    slot.start = bank_records[h].read_start - offset;
    slot.handler = handler_static_read[h];
  } else {
    // Here the bank's own start counts: with read_start 0x8000 and offset 0x100, an access at
    // 0x8005 reaches the handler as 0x105.
    slot.start = bank_records[bank].read_start - offset;
    slot.handler = h < 32 ? handler_static_read[h] : reinterpret_cast<GenericHandler>(h);
  }
}

void memory_set_bank_write_handler(int bank, uint32_t offset, HandlerArg<WriteHandler8> handler) {
  const uintptr_t h = handler.value;
  if (bank < HANDLER_BANK1 || bank > HANDLER_BANK24 || (h < HANDLER_DYNAMIC && handler_static_write[h] == nullptr)) {
    std::printf("fatal: memory_set_bank_write_handler called with bank %d, handler %d\n", bank, int(h));
    std::exit(1);
  }
  HandlerSlot& slot = memory_handlers[0][1][0][bank];
  // Unlike reads, each of the three keeps its own writer, so ROM still logs and drops the byte.
  // With offset 0 the handler sees the full address.
  if (h == HANDLER_RAM || h == HANDLER_ROM || h == HANDLER_RAMROM) {
    slot.start = 0 - offset;
    slot.handler = handler_static_write[h];
  } else if (h >= HANDLER_BANK1 && h <= HANDLER_BANK24) {
    // Write ranges are recorded apart from read ranges, so write_start must be used here even if
    // both happen to match.
    slot.start = bank_records[h].write_start - offset;
    slot.handler = handler_static_write[h];
  } else {
    slot.start = bank_records[bank].write_start - offset;
    slot.handler = h < 32 ? handler_static_write[h] : reinterpret_cast<GenericHandler>(h);
  }
}
