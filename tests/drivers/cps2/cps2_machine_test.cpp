/*
 * Checks the CPS2 driver by reaching its handlers mostly through the 68000 and Z80 memory maps
 * rather than by direct calls. Most tests call start(), which fills the two 68000 images with
 * known byte patterns, boots the CPUs and runs the driver init, then write to an address and
 * compare the read-back value or the driver global behind it. Bank select, layer priority, EEPROM
 * line hooks and the interrupt loop-count hook are globals that outlive a test, so a test that
 * alters a hook puts it back itself. The last test pins the machine description and the EEPROM
 * configuration value by value.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "common.h"
#include "drivers/cps1/cps1_board_fixture.h"
#include "cpuexec.h"
#include "cpuintrf.h"
#include "drivers/cps1/cps1.h"
#include "drivers/cps1/cps_video.h"
#include "drivers/cps2/cps2.h"
#include "sound/sndintrf.h"
#include "video/gfx.h"
#include "machine.h"
#include "memory.h"
#include "region.h"
#include "state.h"
#include "support/log_capture.h"
#include "support/state_items.h"
#include "timer.h"

namespace {

// The image ends exactly where the RAM at 0x400000 begins, which lets the PC-relative test read a
// long that straddles both.
constexpr uint32_t kRom = 0x400000;

// A CPS2 board on the real memory system: data image D in CPU 1, the XOR
// image in USER 1, the game init run, input ports 0 to 2 fixed.
class Cps2Board : public cps1test::CpsBoardBase {
 protected:
  // A failed ASSERT leaves only this function. A user1_size of 0 creates no USER 1 region, and a
  // size below kRom gives the mismatch that the short-image test needs.
  void start(const char* name = "cps2test", uint32_t user1_size = kRom) {
    begin_board(name, &machine_driver_cps2);
    ASSERT_EQ(mem_region_alloc(REGION_CPU1, kRom, 0), 0);
    uint8_t* d = mem_region_base(REGION_CPU1);
    // The two fills use different multipliers so that D, the XOR image and their combination are
    // distinguishable. The first bytes here are 0x01 and 0x06, against 0x40 and 0x43 in USER 1.
    for (uint32_t a = 0; a < kRom; a++) d[a] = uint8_t(a * 5 + 1);
    if (user1_size) {
      ASSERT_EQ(mem_region_alloc(REGION_USER1, user1_size, 0), 0);
      uint8_t* x = mem_region_base(REGION_USER1);
      for (uint32_t a = 0; a < user1_size; a++) x[a] = uint8_t(a * 3 + 0x40);
    }
    ASSERT_EQ(mem_region_alloc(REGION_CPU2, 0x50000, 0), 0);
    ASSERT_EQ(mem_region_alloc(REGION_GFX1, 0x200000, 0), 0);
    start_cpus();
    if (!started_) return;
    // The init rewrites USER 1 in place, so both regions must be filled before it runs.
    cps2_driver_init();
    set_ports({0x1230, 0x1231, 0xab37});
  }

  void TearDown() override {
    // The short-image test leaves this global false, and cps2_video_start() would then fail in
    // whatever test runs next.
    cps2_opcode_image_ready = true;
    CpsBoardBase::TearDown();
  }

  void set_ports(const std::array<uint16_t, 3>& values) { set_port_values(values.data(), values.size()); }

  // Word i of a region as the 68000 sees it.
  static uint16_t word(int region, uint32_t byte) {
    uint16_t w;
    // Regions hold 68000 words in host byte order, so a plain copy is enough. On a little-endian
    // host the bytes 0x01, 0x06 give 0x0601.
    std::memcpy(&w, mem_region_base(region) + byte, 2);
    return w;
  }
};

// ---- handlers through the map

using Cps2Map = Cps2Board;

TEST_F(Cps2Map, FixedReads) {
  start();
  struct Case {
    const char* what;
    uint32_t address;
    int expected;
  } const cases[] = {
      {"port 0", 0x804000, 0x1230},
      {"port 1", 0x804010, 0x1231},
      {"unknown register", 0x8040b0, 0xffff},
      {"unknown register, second word", 0x8040b2, 0xffff},
      {"volume of any game but ssf2tb", 0x804030, 0xe021},
  };
  for (const Case& c : cases) EXPECT_EQ(read16(c.address), c.expected) << c.what;
}

TEST_F(Cps2Map, VolumeOnlyForTheExactName) {
  const struct {
    const char* name;
    int expected;
  } cases[] = {{"ssf2tb", 0x2021}, {"ssf2tbj", 0xe021}, {"sfa", 0xe021}};
  // The volume handler is called directly, without start(), because the game's name is its only
  // input here. "ssf2tbj" shares the first six letters with "ssf2tb", so a prefix comparison would
  // fail.
  Machine->gamedrv = &record_;
  for (const auto& c : cases) {
    record_.name = c.name;
    EXPECT_EQ(cps2_qsound_volume_r(0, 0), c.expected) << c.name;
  }
}

TEST_F(Cps2Map, EepromBitReplacesPortBitZero) {
  start();
  eeprom_setup(&cps2_eeprom_config);
  // Whichever level the EEPROM output has, one of these two port values has the opposite bit 0, so
  // a handler that let the port bit through would fail one round.
  for (uint16_t port : {uint16_t(0xab37), uint16_t(0xab36)}) {
    set_ports({0, 0, port});
    EXPECT_EQ(read16(0x804020), (port & ~1) | eeprom_data_out_r()) << std::hex << port;
  }
}

TEST_F(Cps2Map, EepromWritesDriveOnlyTheLinesAndLowByteOnlyTheCoins) {
  start();
  eeprom_setup(&cps2_eeprom_config);
  struct Case {
    const char* what;
    bool byte;
    uint32_t address;
    int data;
    bool coins_change;
  } const cases[] = {
      {"word write", false, 0x804040, 0x7001, false},
      {"high byte", true, 0x804040, 0x70, false},
      {"low byte", true, 0x804041, 0x01, true},
  };
  // The three EEPROM lines, recorded in call order.
  static std::vector<std::string> lines;
  // The hooks are plain function pointers, so the lambdas cannot capture and the record has to be
  // static. data_in is reduced to 0 or 1 since it may arrive as a masked bit, while clock and
  // reset must be exactly 1 and 0.
  const CpsEepromLines saved = cps_eeprom_lines;
  cps_eeprom_lines.data_in = [](int s) { lines.push_back("data_in " + std::to_string(s != 0)); };
  cps_eeprom_lines.clock = [](int s) { lines.push_back("clock " + std::to_string(s)); };
  cps_eeprom_lines.reset = [](int s) { lines.push_back("reset " + std::to_string(s)); };
  const std::vector<std::string> driven = {"data_in 1", "clock 1", "reset 0"};
  for (const Case& c : cases) {
    // Cleared for each case so that a coin change from one write cannot pass for the effect of the
    // next. Note that the word write 0x7001 carries the same low byte as the coin case, yet must
    // leave the coins alone.
    std::memset(coin_count, 0, sizeof coin_count);
    std::memset(coin_lockout, 0, sizeof coin_lockout);
    lines.clear();
    if (c.byte)
      write8(c.address, c.data);
    else
      write16(c.address, c.data);
    EXPECT_EQ(coin_count[0], c.coins_change ? 1u : 0u) << c.what;
    for (int i = 0; i < 4; i++) EXPECT_EQ(coin_lockout[i] != 0, c.coins_change) << c.what << " lock " << i;
    EXPECT_EQ(lines, c.coins_change ? std::vector<std::string>{} : driven) << c.what;
  }
  cps_eeprom_lines = saved;
}

// A read command clocked in through 0x804040 brings a stored word out at 0x804020.
TEST_F(Cps2Map, EepromReadCommandThroughThePorts) {
  start();
  eeprom_setup(&cps2_eeprom_config);
  uint8_t contents[128] = {};
  // EEPROM word n sits at byte 2n, high byte first, so word 5 is 0xa53c.
  contents[2 * 5] = 0xa5;
  contents[2 * 5 + 1] = 0x3c;
  eeprom_load_contents(contents, 128);
  // Clocks in one bit: the data line (0x1000) is set while the clock (0x2000) is low, then the
  // clock rises with the data unchanged. 0x4000 stays set throughout, since dropping it would
  // reset the chip in mid-command. A 1 is thus written as 0x5000, then 0x7000.
  auto bit = [&](int b) {
    const int d = 0x4000 | (b ? 0x1000 : 0);
    write16(0x804040, d);
    write16(0x804040, d | 0x2000);
  };
  write16(0x804040, 0x0000);  // reset
  write16(0x804040, 0x4000);
  for (char ch : std::string("0110")) bit(ch == '1');
  // Six address bits follow the command, highest first: 5 goes in as 000101.
  for (int i = 5; i >= 0; i--) bit((5 >> i) & 1);
  uint16_t got = 0;
  // Each further clock brings out one bit of the word, highest first, so it must be read after the
  // rising edge and shifted in from the right.
  for (int i = 0; i < 16; i++) {
    bit(0);
    got = uint16_t(got << 1 | (read16(0x804020) & 1));
  }
  EXPECT_EQ(got, 0xa53c);
}

TEST_F(Cps2Map, RegisterRangesReachOneBlockAndRamAreasHold) {
  start();
  write16(0x804100 + 2 * 0x12, 0x1357);
  EXPECT_EQ(cps_regs[0x12], 0x1357);
  const uint32_t ram[] = {0x400000, 0x40000a, 0x660000, 0x662000, 0x662008, 0x662020, 0x663ffe, 0x664000, 0x900000,
                          0x92fffe, 0xff0000, 0xfffffe};
  for (uint32_t a : ram) {
    write16(a, int(a & 0xffff) ^ 0x5a5a);
    EXPECT_EQ(read16(a), int(a & 0xffff) ^ 0x5a5a) << std::hex << a;
  }
  // Address 0x40000a is byte 10 of its block, hence word 5, and holds 0x5a50.
  EXPECT_EQ(cps2_output_regs[5], 0x000a ^ 0x5a5a);
  write16(0x8040a0, 0x1234);  // stores nothing, reads nothing back
}

TEST_F(Cps2Map, ObjectRamBanks) {
  start();
  for (int bank : {0, 1}) {
    write16(0x8040e0, bank);
    write16(0x700010, 0x1100 + bank);
    // 0x700000 reaches the selected bank and the four mirrors reach the other one. Byte offset
    // 0x10 is word 8 and 0x20 is word 0x10. The mirror's address is part of the value (0x70a000
    // gives 0x70a0 plus the bank), so a stale value from the previous mirror cannot pass.
    uint16_t* current = bank ? cps_objram2 : cps_objram1;
    uint16_t* other = bank ? cps_objram1 : cps_objram2;
    EXPECT_EQ(current[8], 0x1100 + bank) << bank;
    for (uint32_t mirror : {0x708000u, 0x70a000u, 0x70c000u, 0x70e000u}) {
      write16(mirror + 0x20, int(mirror >> 8) + bank);
      EXPECT_EQ(other[0x10], (mirror >> 8) + bank) << std::hex << mirror;
      EXPECT_EQ(read16(mirror + 0x20), int(mirror >> 8) + bank) << std::hex << mirror;
    }
  }
}

TEST_F(Cps2Map, SharedRamIsTheZ80sC000Block) {
  start();
  z80_write(0xc003, 0x9e);
  // Z80 byte n of the block appears in the low half of the 68000 word at 0x618000 + 2n: 0xc003 is
  // at 0x618006, and 0x618010 is 0xc008.
  EXPECT_EQ(read16(0x618006) & 0xff, 0x9e);
  write16(0x618010, 0x0042);
  EXPECT_EQ(z80_read(0xc008), 0x42);
  z80_write(0xf000, 0x77);
  const int unmapped = read16(0xf1e000);
  EXPECT_NE(unmapped & 0xff, 0x77);
}

// ---- opcode image and PC-relative readers

TEST_F(Cps2Map, OpcodeImageIsTheXorOfBothImages) {
  start();
  const uint8_t* fetch = cpu_memory[0].fetch_base;
  ASSERT_EQ(fetch, mem_region_base(REGION_USER1));
  for (uint32_t a : {0u, 0x1234u, kRom - 2}) {
    // The original XOR word is recomputed from the fill formula because the init has overwritten
    // it. At address 0 it is 0x4340, and with D's 0x0601 the opcode word becomes 0x4541.
    const uint16_t x = uint16_t(((a * 3 + 0x40) & 0xff) | (((a + 1) * 3 + 0x40) & 0xff) << 8);
    EXPECT_EQ(word(REGION_USER1, a), uint16_t(x ^ word(REGION_CPU1, a))) << a;
  }
}

TEST_F(Cps2Map, PcrelReadersInsideAndOutsideTheRange) {
  start();
  on(0);
  const uint32_t a = 0x2468;
  const uint16_t p = word(REGION_USER1, a);
  EXPECT_EQ(cps2_pcrel_read_word(a), p);
  EXPECT_EQ(cps2_pcrel_read_byte(a), p >> 8);
  EXPECT_EQ(cps2_pcrel_read_byte(a + 1), p & 0xff);
  EXPECT_EQ(cps2_pcrel_read_long(a), uint32_t(p) << 16 | word(REGION_USER1, a + 2));
  // The last word and long of the range.
  const uint32_t last = kRom - 2;
  EXPECT_EQ(cps2_pcrel_read_word(last), word(REGION_USER1, last));
  // The long at 0x3ffffe takes its high word from the opcode image and its low word from RAM at
  // 0x400000, so the range check has to be made per word.
  write16(0x400000, 0x7531);
  EXPECT_EQ(cps2_pcrel_read_long(last), uint32_t(word(REGION_USER1, last)) << 16 | 0x7531u)
      << "second word through the map";
  // Outside the range the map answers.
  write16(0xff0100, 0xbeef);
  write16(0xff0102, 0xcafe);
  EXPECT_EQ(cps2_pcrel_read_word(0xff0100), 0xbeef);
  EXPECT_EQ(cps2_pcrel_read_byte(0xff0101), 0xef);
  EXPECT_EQ(cps2_pcrel_read_long(0xff0100), 0xbeefcafeu);
  // A plain data read of the ROM sees D.
  EXPECT_EQ(read16(a), word(REGION_CPU1, a));
}

TEST_F(Cps2Map, ShortXorImageCombinesNothingAndFailsTheVideoStart) {
  start("cps2test", 0x1000);
  EXPECT_FALSE(cps2_opcode_image_ready);
  EXPECT_TRUE(log.contains("USER 1 holds 4096 bytes, CPU 1 4194304"));
  // USER 1 still holds its fill bytes, so nothing was combined even for the 4096 bytes that do
  // exist. The init only records the mismatch in the flag; cps2_video_start() turns it into a
  // failed start.
  EXPECT_EQ(word(REGION_USER1, 0), uint16_t(0x40 | 0x43 << 8));
  EXPECT_NE(cpu_memory[0].fetch_base, mem_region_base(REGION_USER1));
  EXPECT_NE(cps2_video_start(), 0);
}

// The bank select, its latched copy and the layer priority travel with a
// state: a load brings back the bank the saved run drew from.
TEST_F(Cps2Map, BankSelectAndPriorityAreStateItems) {
  start();
  cps2_objram_bank = 1;
  cps2_objram_bank_latched = 1;
  cps2_layer_priority = 0x1234;
  const vorn_test::StateItems saved = vorn_test::state_items_take("cps2", 0);
  ASSERT_EQ(saved.count("cps2"), 1u);
  // Zeroed between taking and putting, so the values checked below can only come from the saved
  // items.
  cps2_objram_bank = cps2_objram_bank_latched = cps2_layer_priority = 0;
  ASSERT_TRUE(vorn_test::state_items_put(saved, 0));
  EXPECT_EQ(cps2_objram_bank, 1);
  EXPECT_EQ(cps2_objram_bank_latched, 1);
  EXPECT_EQ(cps2_layer_priority, 0x1234);
}

// A machine started after another begins with bank 0 and no priorities,
// whatever the one before left.
TEST_F(Cps2Map, InitStartsFromBankZero) {
  // Dirtied before start() so that the driver init has something to clear. The write to 0x700000
  // then shows that the memory map follows bank 0 as well as the variable.
  cps2_objram_bank = cps2_objram_bank_latched = 1;
  cps2_layer_priority = 0x1234;
  start();
  EXPECT_EQ(cps2_objram_bank, 0);
  EXPECT_EQ(cps2_objram_bank_latched, 0);
  EXPECT_EQ(cps2_layer_priority, 0);
  write16(0x700000, 0x4321);
  EXPECT_EQ(cps_objram1[0], 0x4321);
}

// ---- frame interrupt

int fake_iloops = 0;
// Replaces the count of interrupt calls left in the frame. The machine description asks for one
// call a frame, so the earlier-call cases need a faked count.
int fake_getiloops() { return fake_iloops; }

// The last call returns level 2 whatever the registers hold and leaves the counter alone. An
// earlier call is ignored if bit 0x200 of register 0x27 is set; otherwise it returns level 4 and
// counts register 0x29 down, 5 to 4, stopping at 0 instead of wrapping to 0xffff.
TEST_F(Cps2Map, FrameInterrupt) {
  start();
  struct Case {
    const char* what;
    int iloops;
    uint16_t reg27, reg29;
    int expected;
    uint16_t after29;
  } const cases[] = {
      {"last call of the frame", 0, 0, 5, 2, 5},
      {"last call, raster bit set", 0, 0x200, 5, 2, 5},
      {"earlier call, raster off", 1, 0x200, 5, ignore_interrupt(), 5},
      {"earlier call, counting", 2, 0, 5, 4, 4},
      {"earlier call, counter at 0", 1, 0, 0, 4, 0},
  };
  cps2_getiloops = fake_getiloops;
  for (const Case& c : cases) {
    fake_iloops = c.iloops;
    cps_regs[0x27] = c.reg27;
    cps_regs[0x29] = c.reg29;
    EXPECT_EQ(cps2_frame_irq(), c.expected) << c.what;
    EXPECT_EQ(cps_regs[0x29], c.after29) << c.what;
  }
  cps2_getiloops = cpu_getiloops;
}

// ---- machine description

TEST(Cps2Machine, DescriptionValues) {
  const MachineDesc& m = machine_driver_cps2;
  EXPECT_EQ(m.cpus[0].cpu_type, uint32_t(CPU_68000));
  EXPECT_EQ(m.cpus[0].clock, 11800000);
  EXPECT_EQ(m.cpus[0].vblank_interrupt, &cps2_frame_irq);
  EXPECT_EQ(m.cpus[0].vblank_interrupts_per_frame, 1);
  EXPECT_EQ(m.cpus[0].reset_param, &cps2_pcrel_readers);
  EXPECT_EQ(m.cpus[1].cpu_type, uint32_t(CPU_Z80));
  EXPECT_EQ(m.cpus[1].clock, 8000000);
  EXPECT_EQ(m.cpus[1].memory_read, qsound_readmem);
  EXPECT_EQ(m.cpus[1].memory_write, qsound_writemem);
  EXPECT_EQ(m.cpus[1].vblank_interrupt, nullptr);
  EXPECT_EQ(m.cpus[1].timed_interrupt, &interrupt);
  EXPECT_EQ(m.cpus[1].timed_interrupts_per_second, 250);
  // Compared as bits so that the float must match exactly; this pattern is about 59.6333 frames a
  // second.
  EXPECT_EQ(std::bit_cast<uint32_t>(m.fps), 0x426E8888u);
  EXPECT_EQ(m.vblank_duration, 400);
  EXPECT_EQ(m.slices_per_frame, 1);
  EXPECT_EQ(m.screen_width, 512);
  EXPECT_EQ(m.screen_height, 256);
  // Both limits are inclusive: 64 to 447 is 384 pixels and 16 to 239 is 224 lines, centred in the
  // 512 by 256 screen.
  EXPECT_EQ(m.visible_area.min_x, 64);
  EXPECT_EQ(m.visible_area.max_x, 447);
  EXPECT_EQ(m.visible_area.min_y, 16);
  EXPECT_EQ(m.visible_area.max_y, 239);
  EXPECT_EQ(m.total_colors, 4096);
  EXPECT_EQ(m.video_attributes, VIDEO_NEEDS_6BITS_PER_GUN | 0x10u);
  EXPECT_EQ(m.on_video_start, &cps2_video_start);
  EXPECT_EQ(m.sound_attributes, 1u);
  EXPECT_EQ(m.sound_entries[0].type, SOUND_QSOUND);
  EXPECT_EQ(m.sound_entries[1].type, SOUND_NONE);
  EXPECT_EQ(m.on_nvram, &cps2_nvram);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(cps2_gfx_decode_list[i].layout, cps_gfx_decode_list[i].layout);
    EXPECT_EQ(cps2_gfx_decode_list[i].total_color_codes, cps_gfx_decode_list[i].total_color_codes);
  }
  const EEPROMConfig& e = cps2_eeprom_config;
  // Six address bits of 16-bit words make 64 words, the 128 bytes that the read-command test
  // loads. That test also clocks in the read command "0110" literally, so a change here must be
  // made there too.
  EXPECT_EQ(e.address_bits, 6);
  EXPECT_EQ(e.data_bits, 16);
  EXPECT_STREQ(e.cmd_read, "0110");
  EXPECT_STREQ(e.cmd_write, "0101");
  EXPECT_STREQ(e.cmd_erase, "0111");
}

}  // namespace
