// ctc_pio_program.asm, assembled with z80asm, runs on a headless machine with
// a real Z80, a CTC and a PIO on its daisy chain.  The machine's wiring: each
// chip's interrupt callback posts its new state as an assert of line 0, and
// the acknowledge hook answers those posts in order with
// (position in the daisy list << 8) | state.  CTC channel 2's zero count
// clocks a peripheral on the PIO's far side.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "cpu/z80/z80.h"
#include "cpuexec.h"
#include "devices/z80ctc.h"
#include "devices/z80pio.h"
#include "machine.h"
#include "memory.h"
#include "support/z80asm.h"

namespace {

constexpr int kCtcDevice = 0, kPioDevice = 1;  // positions in the daisy list
const std::string kMessage = "VORN CTC+PIO OK!";

std::deque<int> answers;  // one per posted assert, oldest first
int unanswered;

// The peripheral: it takes port A's byte while A's ready is high and sends
// port B a byte while B's ready is high, one step per millisecond.
struct Peripheral {
  int ready[2] = {};
  std::string received;
  std::vector<uint8_t> to_send;
  size_t sent = 0;
} peripheral;

void post(int device, int state) {
  if (cpu_set_irq_line(0, 0, IRQ_STATE_ASSERT) != nullptr) answers.push_back(device << 8 | state);
}
void ctc_irq(int state) { post(kCtcDevice, state); }
void pio_irq(int state) { post(kPioDevice, state); }
int answer_ack(int) {
  if (answers.empty()) {
    unanswered++;
    return 0;
  }
  const int a = answers.front();
  answers.pop_front();
  return a;
}

void ready_a(int level) { peripheral.ready[0] = level; }
void ready_b(int level) { peripheral.ready[1] = level; }
void peripheral_clock(uint32_t, uint8_t data) {
  if (!data) return;
  if (peripheral.ready[0]) peripheral.received += static_cast<char>(pio0_port_a_read(0));
  if (peripheral.ready[1] && peripheral.sent < peripheral.to_send.size())
    pio0_port_b_write(0, peripheral.to_send[peripheral.sent++]);
}

const CtcConfig kCtc = {1, {4000000}, {0}, {ctc_irq}, {ctc0_trigger1_write}, {nullptr}, {peripheral_clock}};
const PioConfig kPio = {1, {pio_irq}, {ready_a}, {ready_b}};

void chips_init() {
  ctc_init(&kCtc);
  pio_init(&kPio);
}
// Every machine reset removes the acknowledge hooks.
void machine_reset() {
  answers.clear();
  cpu_set_irq_ack_hook(0, answer_ack);
}

Z80DaisyEntry daisy[] = {{ctc_reset, ctc_daisy_ack, ctc_daisy_reti, 0},
                         {pio_reset, pio_daisy_ack, pio_daisy_reti, 0},
                         {nullptr, nullptr, nullptr, -1}};

const MapEntry kPortRead[] = {map_start(MAP_PORT_READ8),
                              {0x00, 0x03, MapHandlerWord(ReadHandler8(ctc0_read))},
                              {0x10, 0x13, MapHandlerWord(ReadHandler8(pio0_read))},
                              MAP_END};
const MapEntry kPortWrite[] = {map_start(MAP_PORT_WRITE8),
                               {0x00, 0x03, MapHandlerWord(WriteHandler8(ctc0_write))},
                               {0x10, 0x13, MapHandlerWord(WriteHandler8(pio0_write))},
                               MAP_END};

}  // namespace

TEST(devices_CtcPioMachine, AssembledProgramRunsBothChipsOnTheDaisyChain) {
  if (!vorn_test::have_z80asm()) GTEST_SKIP() << "z80asm is not installed";
  vorn_test::Z80ProgramGame prog("ctcpio", "CTC and PIO");
  std::string log;
  ASSERT_TRUE(prog.assemble("devices/ctc_pio_program.asm", log)) << log;
  MachineDesc& machine = prog.game.machine;
  machine.cpus[0] = CpuConfig{CPU_Z80, 4000000, vorn_test::Z80ProgramGame::read_map,
                              vorn_test::Z80ProgramGame::write_map, kPortRead, kPortWrite, nullptr, 0, nullptr, 0, daisy};
  machine.on_reset = machine_reset;
  prog.game.game.driver_init = chips_init;

  unanswered = 0;
  peripheral = Peripheral{};
  for (int i = 0; i < 16; i++) peripheral.to_send.push_back(static_cast<uint8_t>(0x5a + 37 * i));
  std::string out;
  ASSERT_EQ(prog.run(30, out), 0) << out;
  const auto& m = prog.ram_at_end();
  ASSERT_EQ(m.size(), 0x8000u);

  // 30 frames of 1/60 s: 62.5 periods of 8 ms, 12.5 of 40 ms.
  const int c0 = m[0] | m[1] << 8, c1 = m[2] | m[3] << 8;
  EXPECT_GE(c0, 61);
  EXPECT_LE(c0, 63);
  EXPECT_GE(c1, 11);
  EXPECT_LE(c1, 13);
  EXPECT_EQ(m[4], 0) << "a routine of channel 2 or 3 ran";
  EXPECT_EQ(unanswered, 0);
  EXPECT_EQ(peripheral.received, kMessage) << "each byte once, in order";
  EXPECT_EQ(m[5], 16);
  EXPECT_EQ(m[6], 16);
  EXPECT_EQ(std::vector<uint8_t>(m.begin() + 0x10, m.begin() + 0x20), peripheral.to_send);
  EXPECT_EQ(peripheral.sent, 16u);
}
