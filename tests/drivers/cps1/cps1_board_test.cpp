/*
 * Drives the CPS boards' memory maps from the 68000 and the Z80 side and checks what comes back:
 * port words, coin and LED globals, ROM banks, latches and log text. The board tests call start(),
 * which sets up the regions, brings up both CPUs and runs the game init; the bus helpers then
 * switch the active CPU by themselves. Effects that travel through a timer show only after
 * fire_next_timers. Tests that go through several boards in one body call TearDown and SetUp
 * between them, since start() allocates regions and CPUs anew.
 */
#include <cstring>
#include <string>

#include "common.h"
#include "cps1_board_fixture.h"
#include "cpu/z80/z80.h"
#include "ui/ui_message.h"

using namespace cps1test;

namespace {

// Asks the timer system for its next slice and drops the answer; what counts is the side effect
// that writes deferred through a timer take place.
void fire_next_timers() {
  int cpu, cycles;
  timer_pick_next(&cpu, &cycles);
}

// ---- 68000 reads of the input ports and the sound ROM window

struct ReadCase {
  const char* what;
  uint32_t address;
  int expected;
};

class Cps1Reads : public Cps1Board {};

TEST_F(Cps1Reads, InputPortsAndSoundRomThroughTheMap) {
  start(kQSoundBoard);
  const uint8_t* user1 = mem_region_base(REGION_USER1);
  // start() leaves 0x1230 + i in port i. A port read as a byte appears in both halves of the word
  // (port 0: 0x3030), the players' port 4 whole (0x1234). Sound ROM byte n sits at 0xf00000 + 2n
  // under a 0xff high half: byte 0 holds 0 * 7 + 3, so the word is 0xff03.
  const ReadCase cases[] = {
      {"players 1 and 2, whole word", 0x800000, 0x1234},
      {"players 1 and 2 mirror", 0x800010, 0x1234},
      {"system inputs", 0x800018, 0x3030},
      {"DIP bank A", 0x80001a, 0x3131},
      {"DIP bank B", 0x80001c, 0x3232},
      {"DIP bank C", 0x80001e, 0x3333},
      {"no operation", 0x800020, 0},
      {"port 5 before the CPS-B block", 0x800176, 0x3535},
      {"port 5 at the CPS-B end", 0x8001fc, 0x3535},
      {"port 5 on the QSound board", 0xf1c000, 0x3535},
      {"port 6 on the QSound board", 0xf1c002, 0x3636},
      {"sound ROM byte 0", 0xf00000, 0xff00 | user1[0]},
      {"sound ROM byte 0x7fff", 0xf00000 + 2 * 0x7fff, 0xff00 | user1[0x7fff]},
      {"past a 32 KB sound ROM", 0xf00000 + 2 * 0x8000, 0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read16(c.address), c.expected);
  }
}

TEST_F(Cps1Reads, SoundRomWithoutItsRegionPostsAMessage) {
  start(kOkiBoard);
  ui_message_text[0] = 0;
  EXPECT_EQ(read16(0xf00000 + 2 * 0x12), 0);
  const std::string text = ui_message_text;
  EXPECT_NE(text.find(": read sound ROM byte 0012"), std::string::npos) << text;
  // Only the length of the part before the colon is fixed, six characters; its digits may differ.
  EXPECT_EQ(text.size(), std::strlen("000000: read sound ROM byte 0012"));
}

TEST_F(Cps1Reads, ShortSoundRomReadsZeroPastItsEnd) {
  start({&machine_driver_qsound, 0x50000, 0x100});
  EXPECT_EQ(read16(0xf00000 + 2 * 0xff), 0xff00 | mem_region_base(REGION_USER1)[0xff]);
  EXPECT_EQ(read16(0xf00000 + 2 * 0x100), 0);
  EXPECT_EQ(read16(0xf00000 + 2 * 0x7fff), 0);
}

// ---- dials

struct DialCase {
  const char* what;
  uint32_t reset_address, read_address;
  int port;
  uint16_t at_reset, now;
  int low, high;
};

// The result is the port now minus the port at the reset, low byte at read_address and high byte
// two further on: 0x0215 - 0x0010 = 0x0205 gives 05 and 02. One step back gives -1, so both bytes
// read 0xff.
TEST_F(Cps1Reads, DialsCountFromTheLastReset) {
  start(kOkiBoard);
  const DialCase cases[] = {
      {"dial 0 not moved", 0x800040, 0x800052, 5, 0x0123, 0x0123, 0, 0},
      {"dial 0 one step back", 0x800040, 0x800052, 5, 0x0100, 0x00ff, 0xff, 0xff},
      {"dial 0 forward", 0x800040, 0x800052, 5, 0x0010, 0x0215, 0x05, 0x02},
      {"dial 1 not moved", 0x800048, 0x80005a, 6, 0x0777, 0x0777, 0, 0},
      {"dial 1 one step back", 0x800048, 0x80005a, 6, 0x0100, 0x00ff, 0xff, 0xff},
      {"dial 1 forward", 0x800048, 0x80005a, 6, 0x0001, 0x0302, 0x01, 0x03},
  };
  for (const DialCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<uint16_t, 7> values{0, 0, 0, 0, 0, 0, 0};
    values[c.port] = c.at_reset;
    // set_ports runs a frame, so the port already holds at_reset when the reset write takes its
    // reference.
    set_ports(values);
    write16(c.reset_address, 0xffff);  // the value written does not matter
    values[c.port] = c.now;
    set_ports(values);
    EXPECT_EQ(read16(c.read_address), c.low);
    EXPECT_EQ(read16(c.read_address + 2), c.high);
  }
}

// ---- coin control

struct CoinCase {
  const char* what;
  uint32_t address;
  bool byte;  // a byte write at the address, else a word write
  uint16_t data;
  uint32_t meters[4];  // coin_count after the write
  // Compared only as zero or not zero; the exact values are not checked.
  uint32_t locks[4];
  uint32_t leds;
};

TEST_F(Cps1Reads, CoinControlByLane) {
  start(kQSoundBoard);
  // In the high byte of the first word bits 0-1 drive meters 0-1 and bits 2-3 release their locks;
  // the low byte shifted right by one gives the LEDs, 0x0e >> 1 = 7. The second word uses its low
  // byte: 0x0005 turns on meters 2 and 3 and leaves both locks set.
  const CoinCase cases[] = {
      {"word: meters 0-1, locks released, LEDs", 0x800030, false, 0x0f0e, {1, 1, 0, 0}, {0, 0, 0, 0}, 0x7},
      {"word: all off locks both", 0x800030, false, 0x0000, {0, 0, 0, 0}, {0x400, 0x800, 0, 0}, 0x0},
      {"high byte only leaves the LEDs", 0x800030, true, 0x03, {1, 1, 0, 0}, {1, 1, 0, 0}, 0x5},
      {"high byte only, locks released", 0x800030, true, 0x0c, {0, 0, 0, 0}, {0, 0, 0, 0}, 0x5},
      {"low byte only leaves meters and locks", 0x800031, true, 0x08, {0, 0, 0, 0}, {0, 0, 0, 0}, 0x4},
      {"second control word", 0xf1c004, false, 0x0005, {0, 0, 1, 1}, {0, 0, 2, 8}, 0x5},
      {"second control, high byte ignored", 0xf1c004, true, 0xff, {0, 0, 0, 0}, {0, 0, 0, 0}, 0x5},
  };
  for (const CoinCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(coin_count, 0, sizeof coin_count);
    std::memset(coin_last, 0, sizeof coin_last);
    std::memset(coin_lockout, 0, sizeof coin_lockout);
    led_state = 0x5;
    if (c.byte)
      write8(c.address, c.data);
    else
      write16(c.address, c.data);
    for (int i = 0; i < 4; i++) {
      EXPECT_EQ(coin_count[i], c.meters[i]) << "meter " << i;
      EXPECT_EQ(coin_lockout[i] != 0, c.locks[i] != 0) << "lock " << i;
    }
    EXPECT_EQ(led_state, c.leds);
  }
}

// ---- shared RAM of the QSound board

TEST_F(Cps1Reads, SharedRamSeenFromBothSides) {
  start(kQSoundBoard);
  struct Block {
    uint32_t m68k, z80;
  };
  // Z80 byte n of a block is the low half of the 68000 word at 2n: z80 + 1 answers at m68k + 2,
  // and its byte address is m68k + 3. The last byte, 0xfff, lies at m68k + 0x1ffe.
  for (Block b : {Block{0xf18000, 0xc000}, Block{0xf1e000, 0xf000}}) {
    SCOPED_TRACE(b.z80);
    z80_write(b.z80 + 1, 0x11);
    write8(b.m68k + 2, 0x99);  // high byte alone: nothing
    EXPECT_EQ(z80_read(b.z80 + 1), 0x11);
    write8(b.m68k + 3, 0x5a);  // low byte
    EXPECT_EQ(z80_read(b.z80 + 1), 0x5a);
    write16(b.m68k + 2, 0xabcd);  // a word stores its low byte
    EXPECT_EQ(z80_read(b.z80 + 1), 0xcd);
    z80_write(b.z80 + 0xfff, 0x77);
    EXPECT_EQ(read16(b.m68k + 2 * 0xfff), 0xff77);
    EXPECT_EQ(read16(b.m68k + 2), 0xffcd);
  }
}

TEST_F(Cps1Reads, SharedRamOnTheOkiBoardIsOpenBus) {
  start(kOkiBoard);
  EXPECT_EQ(qsound_sharedram1, nullptr);
  EXPECT_EQ(read16(0xf18000), 0xffff);
  EXPECT_EQ(read16(0xf1e002), 0xffff);
  log.clear();
  write16(0xf18000, 0x1234);
  write16(0xf1e000, 0x1234);
  EXPECT_EQ(log.count("without the QSound board"), 2);
}

TEST_F(Cps1Reads, SharedRamPointersOfAnEarlierQSoundRunAreForgotten) {
  static uint8_t stale[QSOUND_SHAREDRAM_BYTES];
  // Set before start(), because the init is what has to drop them; a pointer kept would let the
  // write below put 0x34 into stale[0].
  qsound_sharedram1 = qsound_sharedram2 = stale;
  start(kOkiBoard);
  write16(0xf18000, 0x1234);
  EXPECT_EQ(stale[0], 0);
  EXPECT_EQ(read16(0xf1e000), 0xffff);
}

TEST_F(Cps1Reads, GameInitResetsTheBoardState) {
  cps1_sound_latch2 = 0x44;
  dial_reference[0] = dial_reference[1] = 9;
  start(kOkiBoard);
  EXPECT_EQ(cps1_sound_latch2, 0);
  EXPECT_EQ(dial_reference[0], 0);
  EXPECT_EQ(dial_reference[1], 0);
}

// ---- sound bank switches

struct BankCase {
  const char* what;
  BoardLayout board;
  uint32_t port;
  uint8_t data;
  int bank;             // 16 KB unit of region CPU 2 seen at 0x8000
  const char* logged;  // "" none
};

TEST_F(Cps1Reads, SoundBankSwitches) {
  // The region holds a >> 14 at address a, so a read returns the number of its 16 KB unit; bank 0
  // is unit 4. QSound bank 0x0f is unit 0x13, the last of a 0x50000 region. OKI bank 1 starts at
  // 0x14000 and would end at 0x18000, which a 0x16000 region cannot hold, so unit 4 is seen.
  const BankCase cases[] = {
      {"OKI bank 0", kOkiBoard, 0xf004, 0, 4, ""},
      {"OKI bank 1", kOkiBoard, 0xf004, 1, 5, ""},
      {"OKI 3 masked to bank 1", kOkiBoard, 0xf004, 3, 5, ": write 03 to f004\n"},
      {"OKI 2 masked to bank 0", kOkiBoard, 0xf004, 2, 4, ": write 02 to f004\n"},
      {"OKI 0x20000 region has four banks", {&machine_driver_cps1, 0x20000, 0}, 0xf004, 3, 7,
       ": write 03 to f004\n"},
      {"OKI half bank past the end falls back", {&machine_driver_cps1, 0x16000, 0}, 0xf004, 1, 4,
       "sound bank 14000 lies outside"},
      {"QSound first bank", kQSoundBoard, 0xd003, 0x00, 4, ""},
      {"QSound last bank", kQSoundBoard, 0xd003, 0x0f, 0x13, ""},
      {"QSound low 4 bits count", kQSoundBoard, 0xd003, 0x1f, 0x13, ""},
      {"QSound past a short region", {&machine_driver_qsound, 0x20000, 0}, 0xd003, 0x05, 4,
       "WARNING: Q sound bank overflow (05)\n"},
      {"QSound last whole bank of a short region", {&machine_driver_qsound, 0x20000, 0}, 0xd003, 0x03, 7, ""},
  };
  for (const BankCase& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.board);
    z80_write(c.port, 1);  // a known bank before the case
    // A case that writes 1 itself starts from bank 0, so that its write is not a repeat of the
    // last one.
    z80_write(c.port, c.data == 1 ? 0 : 1);
    log.clear();
    z80_write(c.port, c.data);
    EXPECT_EQ(z80_read(0x8000), c.bank);
    EXPECT_EQ(z80_read(0xbfff), c.bank);
    if (*c.logged)
      EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
    else
      EXPECT_EQ(log.text(), "");
    TearDown();
    SetUp();
  }
}

TEST_F(Cps1Reads, TooSmallSoundRegionKeepsTheBank) {
  // A region of 0x10000 bytes ends where unit 4 would start, so not even bank 0 fits.
  start({&machine_driver_cps1, 0x10000, 0});
  const uint8_t* before = bank_base[HANDLER_BANK1];
  z80_write(0xf004, 1);
  EXPECT_EQ(bank_base[HANDLER_BANK1], before);
  EXPECT_TRUE(log.contains("bank kept")) << log.text();
}

TEST_F(Cps1Reads, BankSwitchMovesTheOpcodeFetchInsideTheBank) {
  for (const BoardLayout& board : {kOkiBoard, kQSoundBoard}) {
    SCOPED_TRACE(board.cpu2_size);
    start(board);
    const uint32_t port = board.machine == &machine_driver_cps1 ? 0xf004 : 0xd003;
    z80_write(port, 0);
    on(1);
    // The PC must lie inside the bank: only then does a switch have fetch bases to move, as the
    // second half of the loop shows.
    activecpu_set_reg(CPU_REG_PC, 0x8123);
    mem8_a16_set_op_base(0x8123);
    ASSERT_EQ(fetch_region_handler, HANDLER_BANK1);
    EXPECT_EQ(mem8_a16_fetch_op(0x8123), 4);
    // No new set_op_base call follows; the bank write itself must move the opcode and argument
    // bases.
    z80_write(port, 1);
    EXPECT_EQ(mem8_a16_fetch_op(0x8123), 5);
    EXPECT_EQ(mem8_a16_fetch_arg(0x8124), 5);
    // Fetching from the fixed ROM, a switch leaves the bases alone.
    activecpu_set_reg(CPU_REG_PC, 0x0100);
    mem8_a16_set_op_base(0x0100);
    const uint8_t* base = op_fetch_base;
    z80_write(port, 0);
    EXPECT_EQ(op_fetch_base, base);
    TearDown();
    SetUp();
  }
}

// ---- sound command path of the OKI board

TEST_F(Cps1Reads, SoundCommandArrivesAfterTheWritersSlice) {
  start(kOkiBoard);
  write16(0x800180, 0x0011);
  fire_next_timers();
  ASSERT_EQ(z80_read(0xf008), 0x11);
  write16(0x800180, 0x12a5);
  EXPECT_EQ(z80_read(0xf008), 0x11);
  fire_next_timers();
  EXPECT_EQ(z80_read(0xf008), 0xa5);
  write8(0x800180, 0x77);  // high byte alone is not a command
  fire_next_timers();
  EXPECT_EQ(z80_read(0xf008), 0xa5);
}

TEST_F(Cps1Reads, SecondLatchIsReadableAtOnce) {
  start(kOkiBoard);
  write16(0x800188, 0x3442);
  EXPECT_EQ(z80_read(0xf00a), 0x42);
  write8(0x800189, 0x43);
  EXPECT_EQ(z80_read(0xf00a), 0x43);
  // Even address, high byte: the latch keeps 0x43.
  write8(0x800188, 0x99);
  EXPECT_EQ(z80_read(0xf00a), 0x43);
}

TEST_F(Cps1Reads, Ym2151IrqDrivesTheZ80Line0) {
  start(kOkiBoard);
  cps1_ym2151_irq(4);
  fire_next_timers();
  on(1);
  EXPECT_NE(z80.irq_state, 0);
  cps1_ym2151_irq(0);
  fire_next_timers();
  on(1);
  EXPECT_EQ(z80.irq_state, 0);
}

TEST(Cps1Interrupts, VblankRaisesLevel2) {
  EXPECT_EQ(cps1_vblank_irq(), 2);
  EXPECT_EQ(cps1_qsound_vblank_irq(), 2);
}

}  // namespace
