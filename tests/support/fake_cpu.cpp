/*
 * Implements a CPU interface row as free functions over one set of live registers, one cycle
 * counter, an event log and step scripts kept per CPU. The FakeCpu constructor swaps the row into
 * the CPU table and clears this state, which all FakeCpu objects share; the destructor puts the
 * saved row back. The id that init stores in the live registers travels with them through context
 * copies, and it selects the script to run and labels each event.
 */
#include "support/fake_cpu.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace vorn_test {

namespace {

FakeCpuContext live_regs;
int fake_icount;
std::vector<FakeCpuEvent> event_log;
std::map<int, std::vector<FakeCpuStep>> scripts;
bool auto_ack = true;

void record(FakeCpuEvent::Kind kind, int a = 0, int b = 0) { event_log.push_back({kind, live_regs.id, a, b}); }

void fake_init() {
  live_regs.id = active_cpu;
  record(FakeCpuEvent::INIT);
}
void fake_reset(void*) {
  const int id = live_regs.id;
  const IrqAckCallback ack = live_regs.ack;
  // The id and the callback outlive the wipe: script lookup and the event log depend on the id,
  // and without the callback execute would take no interrupts.
  live_regs = FakeCpuContext{};
  live_regs.id = id;
  live_regs.ack = ack;
  record(FakeCpuEvent::RESET);
}
void fake_shutdown() { record(FakeCpuEvent::SHUTDOWN); }

int fake_execute(int cycles) {
  // Lines are taken before the first step, so one raised by a step waits for a later execute.
  // Taking a line does not lower it here. The callback runs while the arguments are evaluated, so
  // a line change it makes is logged ahead of the ACK.
  if (auto_ack && live_regs.ack != nullptr) {
    for (int line = 0; line < 8; line++) {
      if (live_regs.irq_state[line]) record(FakeCpuEvent::ACK, line, live_regs.ack(line));
    }
    if (live_regs.nmi_state) record(FakeCpuEvent::ACK, CPU_NMI_LINE, live_regs.ack(CPU_NMI_LINE));
  }
  fake_icount = cycles;
  auto& steps = scripts[live_regs.id];
  // Only a script that is empty from the start uses up the budget. One that runs out midway stops
  // early: 100 cycles asked with a single step of 30 reports 30.
  if (steps.empty()) fake_icount = 0;
  while (fake_icount > 0 && !steps.empty()) {
    // Taken out of the list before its action runs, so the action can push more steps for this CPU
    // and they run within the same budget.
    FakeCpuStep step = std::move(steps.front());
    steps.erase(steps.begin());
    // A step is charged in full even past the budget: two steps of 60 against 100 leave -20, and
    // 120 is returned.
    fake_icount -= step.cycles;
    live_regs.pc++;
    if (step.action) step.action();
  }
  const int ran = cycles - fake_icount;
  record(FakeCpuEvent::EXECUTE, cycles, ran);
  return ran;
}

unsigned fake_get_context(void* dst) {
  // A null destination only asks for the size, so nothing is copied or logged.
  if (dst != nullptr) {
    std::memcpy(dst, &live_regs, sizeof live_regs);
    record(FakeCpuEvent::GET_CONTEXT);
  }
  return sizeof live_regs;
}

void fake_set_context(void* src) {
  if (src == nullptr) return;
  std::memcpy(&live_regs, src, sizeof live_regs);
  record(FakeCpuEvent::SET_CONTEXT);
}

unsigned fake_get_reg(int reg) {
  switch (reg) {
    case CPU_REG_PC:
    case FAKE_PC: return live_regs.pc;
    case FAKE_SP: return live_regs.sp;
    case FAKE_R0: case FAKE_R1: case FAKE_R2: case FAKE_R3: return live_regs.regs[reg - FAKE_R0];
    default: return 0;
  }
}

void fake_set_reg(int reg, unsigned value) {
  switch (reg) {
    case CPU_REG_PC:
    case FAKE_PC: live_regs.pc = value; break;
    case FAKE_SP: live_regs.sp = value; break;
    case FAKE_R0: case FAKE_R1: case FAKE_R2: case FAKE_R3: live_regs.regs[reg - FAKE_R0] = value; break;
    default: break;
  }
}

void fake_set_irq_line(int line, int state) {
  // Logged before the range check, so a line that does not exist shows up in the events but
  // changes no state.
  record(FakeCpuEvent::SET_IRQ_LINE, line, state);
  if (line == CPU_NMI_LINE)
    live_regs.nmi_state = state;
  else if (line >= 0 && line < 8)
    live_regs.irq_state[line] = state;
}

void fake_set_irq_ack_callback(IrqAckCallback ack) { live_regs.ack = ack; }

const char* fake_get_info(void* context, int code) {
  static char buffer[8][32];
  static int which;
  const FakeCpuContext& r = context != nullptr ? *static_cast<const FakeCpuContext*>(context) : live_regs;
  static const unsigned char layout[] = {FAKE_PC, FAKE_SP, 0xff, FAKE_R0, FAKE_R1, FAKE_R2, FAKE_R3, 0};
  // The buffer moves on at every call, even one that returns a fixed text, so a register text
  // stays intact for the next seven calls.
  char* out = buffer[which = (which + 1) % 8];
  switch (code) {
    case CPU_INFO_NAME: return "Fake";
    case CPU_INFO_CORE_FAMILY: return "Fake CPU";
    case CPU_INFO_CORE_VERSION: return "1.0";
    case CPU_INFO_CORE_FILE: return "tests/support/fake_cpu.cpp";
    case CPU_INFO_CORE_CREDITS: return "test core";
    case CPU_INFO_REG_LAYOUT: return reinterpret_cast<const char*>(layout);
    case CPU_INFO_FLAGS: return "....";
    case FAKE_PC: std::snprintf(out, 32, "PC:%04X", r.pc); return out;
    case FAKE_SP: std::snprintf(out, 32, "SP:%04X", r.sp); return out;
    case FAKE_R0: case FAKE_R1: case FAKE_R2: case FAKE_R3:
      std::snprintf(out, 32, "R%d:%08X", code - FAKE_R0, r.regs[code - FAKE_R0]);
      return out;
    default: return "";
  }
}

unsigned fake_dasm(char* buffer, unsigned pc) {
  std::snprintf(buffer, 32, "nop ; %04X", pc);
  return 1;
}

}  // namespace

// The bus constants and memory accessors are those of the type's own row, so
// the memory system builds the type's tables for it.
CpuInterface FakeCpu::row(int type) {
  // A type outside the table borrows the bus data of CPU_DUMMY, though the row still carries the
  // number passed in.
  const CpuInterface& bus = cpuintrf[type >= 0 && type < CPU_COUNT ? type : CPU_DUMMY];
  return CpuInterface{
      type, fake_init, fake_reset, fake_shutdown, fake_execute, nullptr,
      fake_get_context, fake_set_context, nullptr, nullptr, fake_get_reg, fake_set_reg,
      fake_set_irq_line, fake_set_irq_ack_callback, fake_get_info, fake_dasm,
      1, 0, &fake_icount, 1.0, -1, bus.databus_width,
      bus.read_byte, bus.write_byte, 0, bus.set_op_base,
      0, bus.address_bits, bus.endianess, bus.align_unit, bus.max_inst_len,
  };
}

FakeCpu::FakeCpu(int type) : type_(type) {
  // row() reads the bus data while the type's own entry is still in the table, and that entry is
  // then kept for the destructor.
  saved_ = cpuintrf_replace_row(type, row(type));
  live_regs = FakeCpuContext{};
  event_log.clear();
  scripts.clear();
  auto_ack = true;
}

FakeCpu::~FakeCpu() {
  cpuintrf_replace_row(type_, saved_);
  scripts.clear();
}

std::vector<FakeCpuStep>& FakeCpu::script(int cpu) { return scripts[cpu]; }
const std::vector<FakeCpuEvent>& FakeCpu::events() const { return event_log; }

int FakeCpu::count(FakeCpuEvent::Kind kind, int cpu) const {
  int n = 0;
  for (const FakeCpuEvent& e : event_log)
    if (e.kind == kind && (cpu < 0 || e.cpu == cpu)) n++;
  return n;
}

void FakeCpu::clear_events() { event_log.clear(); }
FakeCpuContext& FakeCpu::live() { return live_regs; }
void FakeCpu::set_auto_acknowledge(bool on) { auto_ack = on; }

}  // namespace vorn_test
