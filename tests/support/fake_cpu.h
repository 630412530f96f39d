// A scriptable fake CPU core for tests: a small register set, an execute that
// runs a script of steps per CPU, and a record of what the core was asked to
// do (context copies, resets, line changes, interrupts taken).
//
//   vorn_test::FakeCpu fake(CPU_Z80);     // installs the row for that type
//   fake.script(0).push_back({100, [] { ... }});
//
// The row is restored when the FakeCpu goes away.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "cpuintrf.h"

namespace vorn_test {

struct FakeCpuContext {
  int id;  // CPU number, set by init
  uint32_t pc;
  uint32_t sp;
  uint32_t regs[4];
  int irq_state[8];
  int nmi_state;
  IrqAckCallback ack;
};

// Register numbers of the fake core (besides CPU_REG_PC).
enum FakeCpuReg { FAKE_PC = 1, FAKE_SP = 2, FAKE_R0 = 3, FAKE_R1, FAKE_R2, FAKE_R3 };

struct FakeCpuStep {
  int cycles;                   // charged before the action runs
  std::function<void()> action;  // may be empty
};

struct FakeCpuEvent {
  enum Kind { INIT, RESET, SHUTDOWN, EXECUTE, GET_CONTEXT, SET_CONTEXT, SET_IRQ_LINE, ACK } kind;
  int cpu;    // id of the live registers when it happened
  int a = 0;  // EXECUTE: cycles asked; SET_IRQ_LINE/ACK: line
  int b = 0;  // EXECUTE: cycles run; SET_IRQ_LINE: state; ACK: vector returned
};

class FakeCpu {
 public:
  explicit FakeCpu(int type = CPU_Z80);
  ~FakeCpu();
  FakeCpu(const FakeCpu&) = delete;
  FakeCpu& operator=(const FakeCpu&) = delete;

  // The row as installed (tests may adjust a copy and install it themselves).
  static CpuInterface row(int type);

  // Steps still to run for a CPU; execute pops them in order.  Without steps
  // an execute runs its whole budget.
  std::vector<FakeCpuStep>& script(int cpu);

  // Everything the core was asked to do, in order.
  const std::vector<FakeCpuEvent>& events() const;
  int count(FakeCpuEvent::Kind kind, int cpu = -1) const;
  void clear_events();

  // The registers loaded in the core now.
  static FakeCpuContext& live();

  // When on (the default), an execute first takes every asserted line:
  // it calls the acknowledge callback and records the vector.
  void set_auto_acknowledge(bool on);

 private:
  int type_;
  CpuInterface saved_;
};

}  // namespace vorn_test
