// The 15.75 kHz drivers against the register stand-in: the Generic driver's
// VGA writes, the ATI driver's detection from the video BIOS, its clock
// choice and its Mach64 programming.
#include <string>
#include <vector>

#include "msdos/video/display_fixture.h"

namespace vorn_test {
namespace {

// fit_mach64 hands this base to both the BIOS setup and the card, which have to agree; the search
// test expects it back in mach64_info.io_base.
constexpr uint16_t kMach64Base = 0xec00;

// A video BIOS whose clock table (at 0x200, found through the word at 0x48)
// describes the given clock chip.
std::vector<uint8_t> mach64_bios(int clock_type, int clock_number, int ref_frequency, int ref_divider,
                                 int memory_clock = 4000) {
  std::vector<uint8_t> image(VIDEO_BIOS_SIZE, 0);
  // Stores the low byte first, the order of words in PC memory: 1432 is 0x0598 and becomes 0x98,
  // 0x05. It writes two bytes, so an offset must leave room for both inside the image.
  auto put16 = [&](size_t at, int v) {
    image[at] = static_cast<uint8_t>(v);
    image[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  put16(0x48, 0x101);  // rounded down to 0x100
  // The pointer to the clock table lies 0x10 past the rounded address, at 0x110.
  // DriverSearchFallsBackToGeneric overwrites these two bytes to move the table.
  put16(0x110, 0x200);
  // Offsets within the table: type at 0, minimum and maximum frequency at 2 and 4, clock number at
  // 6, reference frequency and divider at 8 and 0x0a, memory clock at 0x12. Frequencies count in
  // 10 kHz, so 1432 is 14.32 MHz and the limits are 10 and 80 MHz.
  image[0x200] = static_cast<uint8_t>(clock_type);
  put16(0x202, 1000);
  put16(0x204, 8000);
  image[0x206] = static_cast<uint8_t>(clock_number);
  put16(0x208, ref_frequency);
  put16(0x20a, ref_divider);
  put16(0x212, memory_clock);
  return image;
}

class Arcade : public DisplayTest {
 protected:
  // Describes the same card twice, to the BIOS and to the register model, and keeps the two in
  // step: without block I/O both get base 0. The card stays a member of the fixture, and tests
  // that alter one of its fields afterwards install it again.
  void fit_mach64(std::vector<uint8_t> image, uint32_t chip_id = 0x00004354, bool block_io = true) {
    VideoBiosSetup bios;
    bios.mach64 = true;
    bios.mach64_block = block_io ? 1 : 0;
    bios.mach64_base = block_io ? kMach64Base : 0;
    bios.image = std::move(image);
    vbios_setup(bios);
    card.block_io = block_io;
    card.io_base = block_io ? kMach64Base : 0;
    card.chip_id = chip_id;
    card.mem_cntl = 3;
    card.config_stat0 = 5;
    mach64_install(&card);
  }
  // The VESA mode that the display sets before the driver's setmode.
  void set_vesa_mode(int depth, int virtual_w) {
    screen_set_color_depth(depth);
    ASSERT_EQ(screen_set_mode(GFX_ID_VESA3, 640, 480, virtual_w, 0), 0);
    // Cleared after the mode is set, so that the logs hold just what the driver's own setmode does
    // and can be compared entry by entry.
    port_log_clear();
    vbios_log_clear();
  }
  Mach64Card card;
};

// Keeps the order of the writes. Selecting a register for reading is itself a write to the index
// port and therefore stays in the result.
std::vector<PortAccess> writes(const std::vector<PortAccess>& log) {
  std::vector<PortAccess> out;
  for (const PortAccess& a : log) {
    if (a.write) out.push_back(a);
  }
  return out;
}

PortAccess out8(uint16_t port, uint8_t value) { return PortAccess{true, 8, port, value}; }

// The 17 registers as the Generic driver writes them after centring.
std::vector<PortAccess> generic_writes(uint8_t hretrace_start, uint8_t offset) {
  // CRTC 0x11 has to come first with bit 7 clear, because that bit write-protects CRTC 0 to 7. The
  // 0xa4 further down sets it again once those registers are loaded.
  std::vector<PortAccess> w = {out8(0x3d4, 0x11), out8(0x3d5, 0x0c), out8(0x3c2, 0xe3)};
  const uint8_t crtc[][2] = {
      {0x00, 0xc1}, {0x01, 0x9f}, {0x02, 0xa0}, {0x03, 0x96}, {0x04, hretrace_start}, {0x05, 0x94},
      {0x06, 0x09}, {0x07, 0x11}, {0x08, 0x00}, {0x09, 0x40}, {0x10, 0xf2},           {0x11, 0xa4},
      {0x12, 0xef}, {0x13, offset}, {0x15, 0xf1}, {0x16, 0xf6},
  };
  for (const auto& r : crtc) {
    w.push_back(out8(0x3d4, r[0]));
    w.push_back(out8(0x3d5, r[1]));
  }
  return w;
}

TEST_F(Arcade, GenericDriverWritesItsRegisterList) {
  set_vesa_mode(16, 1280);
  const ArcadeMonitorDriver& generic = arcade_drivers[1];
  ASSERT_EQ(generic.setmode(0, 640, 480), 1);
  // Reads: the character clocks, the line length, the offset, the protection.
  std::vector<PortAccess> want = {out8(0x3d4, 0x01), out8(0x3d4, 0x13)};
  // Each CRTC read needs its index written to 0x3d4 first, so the two reads leave these entries
  // ahead of the register list.
  std::vector<PortAccess> expected_writes = want;
  for (const PortAccess& a : generic_writes(0xa0, 0x40)) expected_writes.push_back(a);
  EXPECT_EQ(writes(port_log()), expected_writes);
  // The card now holds the list, CRTC 0 to 7 included.
  EXPECT_EQ(vga_crtc(0x00), 0xc1);
  EXPECT_EQ(vga_crtc(0x04), 0xa0);
  EXPECT_EQ(vga_crtc(0x06), 0x09);
  EXPECT_EQ(vga_crtc(0x11), 0xa4);
  EXPECT_EQ(vga_misc_output(), 0xe3);
  // The line length asked for, then doubled.
  ASSERT_EQ(vbios_log().size(), 2u);
  // VBE function 0x4f06 asks for the line length when bx is 1 and sets it to cx pixels when bx is
  // 0. 1280 is read and 2560 set, so successive displayed lines lie two lines apart in the frame
  // buffer.
  EXPECT_EQ(vbios_log()[0].in, (RealModeRegs{0x4f06, 1, 0, 0}));
  EXPECT_EQ(vbios_log()[0].out.cx, 1280);
  EXPECT_EQ(vbios_log()[1].in, (RealModeRegs{0x4f06, 0, 2560, 0}));
  EXPECT_EQ(vbios_line_pixels(), 2560);
  EXPECT_EQ(arcade_interlaced, 0);
}

TEST_F(Arcade, GenericDoublesTheOffsetWithoutLineLengthSupport) {
  VideoBiosSetup no_line_length;
  no_line_length.line_length = false;
  vbios_setup(no_line_length);
  set_vesa_mode(16, 640);
  ASSERT_EQ(arcade_drivers[1].setmode(0, 640, 480), 1);
  // 640 pixels of 2 bytes are 1280 bytes, or 160 units of 8; doubled that is 320, 0x140, of which
  // the 8-bit register keeps 0x40.
  const uint8_t offset = static_cast<uint8_t>(640 * 2 / 8 * 2);
  EXPECT_EQ(vga_crtc(0x13), offset);
  EXPECT_EQ(vbios_log().size(), 1u);  // no length is set
}

TEST_F(Arcade, GenericCentringMovesTheRetrace) {
  struct Case {
    int centerx, htotal, want_start;
  };
  // Above 150 characters of total the shift counts double.
  const Case cases[] = {{2, 193, 0x9f + 4}, {2, 140, 0x9f + 2}, {-3, 193, 0xa0}, {5, 193, 0x9f + 10}};
  // With a total of 193 a centerx of 2 moves the start by 4, from 0x9f to 0xa3, while a total of
  // 140 moves it by 2. A centerx of -3 would give 0x99 and is held at 0xa0, one past the display
  // end.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "centerx " << c.centerx << " total " << c.htotal);
    host_settings.centerx = c.centerx;
    set_tweaked("640x480arc_h", c.htotal);
    set_vesa_mode(16, 1280);
    ASSERT_EQ(arcade_drivers[1].setmode(0, 640, 480), 1);
    EXPECT_EQ(vga_crtc(0x04), c.want_start);
    const int width = c.htotal > 150 ? 20 : 10;
    // The pulse is 20 characters wide, or 10 for a short total, and may not end beyond the total.
    // For the first case 163 + 20 = 183; the register keeps the low five bits, 0x17.
    const int end = std::min(c.want_start + width, c.htotal);
    EXPECT_EQ(vga_crtc(0x05) & 0x1f, end & 0x1f);
  }
}

TEST_F(Arcade, GenericCentringMovesTheVerticalRetraceAndItsOverflowBits) {
  host_settings.centery = 20;  // 242 + 20 = 262: bit 8 set
  VgaRegister list[GENERIC_REGISTER_COUNT];
  std::copy(std::begin(generic_640x480_registers), std::end(generic_640x480_registers), list);
  // Entry 0 of the list is the miscellaneous output and the CRTC registers follow in write order,
  // so entry 1 is the horizontal total and entry 7 the low byte of the vertical total. The 9
  // stands for 265, its bit 8 being in the overflow register, entry 8.
  list[1].value = 193;
  list[7].value = 9;
  vga_regs_center(list);
  EXPECT_EQ(list[11].value, 262 & 0xff);
  EXPECT_EQ(list[8].value & 0x84, 0x04);  // vertical retrace start bit 8 in overflow bit 2
  // The retrace ends two lines after its start, at 264, and the register holds just the low four
  // bits of that. The upper half, 0xa0, must survive because it carries the write protection.
  EXPECT_EQ(list[12].value, ((264 & 0x0f) | 0xa0));
  EXPECT_EQ(list[15].value, 241);  // display end + 2 comes first
  // 265 & 0xff is the 9 put into entry 7 above.
  EXPECT_EQ(list[16].value, 265 & 0xff);  // end of blanking held at the total
}

TEST_F(Arcade, GenericRefusesOtherModes) {
  set_vesa_mode(16, 1280);
  EXPECT_EQ(arcade_drivers[1].setmode(0, 800, 600), 0);
  EXPECT_TRUE(log.contains("15.75KHz: Unsupported 800x600 mode\n"));
  screen_set_color_depth(16);
  ASSERT_EQ(screen_set_mode(GFX_ID_VESA3, 720, 480, 0, 0), 0);
  // The request is for 640x480, but the screen really is 720 wide: 720 / 8 - 1 = 89 character
  // clocks where 640 would give 79. The driver goes by the card's registers as well as by its
  // arguments.
  EXPECT_EQ(arcade_drivers[1].setmode(0, 640, 480), 0);
  EXPECT_TRUE(log.contains("15.75KHz: Unsupported 640x480 mode (89 char. clocks)\n"));
}

TEST_F(Arcade, DriverSearchPrefersAMach64WithAnInternalClock) {
  fit_mach64(mach64_bios(4, 2, 1432, 33));
  const ArcadeMonitorDriver* found = nullptr;
  host_settings.triplebuffer = 1;
  ASSERT_EQ(arcade_driver_find(&found), 1);
  EXPECT_EQ(found, &arcade_drivers[0]);
  // Triple buffering survives with the Mach64 driver, whereas the fall-back to the Generic driver
  // switches it off.
  EXPECT_EQ(host_settings.triplebuffer, 1);
  EXPECT_EQ(mach64_info.io_base, kMach64Base);
  EXPECT_EQ(mach64_info.ref_frequency, 1432);
  EXPECT_EQ(mach64_info.ref_divider, 33);
  EXPECT_EQ(mach64_info.clock_number, 2);
  EXPECT_EQ(mach64_info.chip_type, 3);
  EXPECT_EQ(mach64_info.memory_size, 2);
  EXPECT_EQ(mach64_info.memory_type, 5);
  EXPECT_TRUE(log.contains("15.75KHz: type of MACH64 clk: Internal (4)\n15.75KHz: MACH64 ref Freq:1432\n"
                           "15.75KHz: MACH64 ref Div:33\n15.75KHz: MACH64 min Freq:1000\n"
                           "15.75KHz: MACH64 max Freq:8000\n15.75KHz: MACH64 Mem Clk 4000\n"));
  EXPECT_TRUE(log.contains("15.75KHz: Chip ID :17236\n15.75KHz: Chip Rev :0\n15.75KHz: Chip Type :3\n"));
  EXPECT_TRUE(log.contains("15.75KHz: Found Mach64 based card with internal clock\n"));
  // The scratch register was tested and given back.
  EXPECT_EQ(mach64_register(MACH64_SCRATCH_REG0), 0u);
}

TEST_F(Arcade, DriverSearchFallsBackToGeneric) {
  struct Case {
    const char* what;
    std::vector<uint8_t> image;
    bool scratch_faulty;
    const char* logged;
  };
  std::vector<uint8_t> far_pointer = mach64_bios(4, 0, 1432, 33);
  // The memory clock word at offset 0x12 would then be read from 0x800a.
  far_pointer[0x110] = 0xf8;  // table at 0x7ff8, its last word past the image
  far_pointer[0x111] = 0x7f;
  const Case cases[] = {
      {"external clock chip", mach64_bios(1, 0, 1432, 33), false,
       "15.75KHz: Clock type not supported, only internal clocks implemented\n"},
      {"scratch register that forgets", mach64_bios(4, 0, 1432, 33), true, "15.75KHz: Not Mach64 Chipset\n"},
      {"clock table beyond the BIOS", far_pointer, false, "15.75KHz: Not Mach64 Chipset\n"},
      {"zero reference divider", mach64_bios(4, 0, 1432, 0), false, "15.75KHz: Not Mach64 Chipset\n"},
      {"zero reference frequency", mach64_bios(4, 0, 0, 33), false, "15.75KHz: Not Mach64 Chipset\n"},
      {"clock number without a register", mach64_bios(4, 5, 1432, 33), false, "15.75KHz: Not Mach64 Chipset\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    fit_mach64(c.image);
    // fit_mach64 does not touch this flag, so it is set in each round, false included, and the
    // card is installed once more with it.
    card.scratch_faulty = c.scratch_faulty;
    mach64_install(&card);
    const ArcadeMonitorDriver* found = nullptr;
    // Set again for each case, because the previous round's fall-back cleared it.
    host_settings.triplebuffer = 1;
    ASSERT_EQ(arcade_driver_find(&found), 1);
    EXPECT_EQ(found, &arcade_drivers[1]);
    EXPECT_EQ(host_settings.triplebuffer, 0);
    EXPECT_TRUE(log.contains(c.logged)) << log.text();
  }
}

TEST_F(Arcade, NoMach64WithoutItsBios) {
  const ArcadeMonitorDriver* found = nullptr;
  ASSERT_EQ(arcade_driver_find(&found), 1);
  EXPECT_EQ(found, &arcade_drivers[1]);
  // The search makes this one BIOS call and, with no Mach64 BIOS behind it, goes no further.
  ASSERT_EQ(vbios_log().size(), 1u);
  EXPECT_EQ(vbios_log()[0].in, (RealModeRegs{0xa012, 0, 0, 0}));
}

TEST_F(Arcade, ClockChoiceByQ) {
  struct Case {
    int ref_divider, max_frequency, target;
    // Expected results. The factor is 2 to the power of post, except that external 1 turns 8, 4
    // and 1 into 12, 6 and 3. n is Q times the factor, rounded to nearest; reached is 2864 x n /
    // (divider x factor), rounded down.
    int n, post, external, reached;
  };
  // Reference 14.32 MHz; Q = target x divider / 2864 picks the divider range.
  const Case cases[] = {
      {33, 8000, 1400, 194, 3, 1, 1403},    // Q 16.1: factor 12
      {33, 8000, 2000, 184, 3, 0, 1996},    // Q 23.0: factor 8
      {33, 8000, 3000, 207, 2, 1, 2994},    // Q 34.6: factor 6
      {33, 8000, 5000, 230, 2, 0, 4990},    // Q 57.6: factor 4
      {33, 8000, 7000, 242, 0, 1, 7000},    // Q 80.7: factor 3
      {33, 8000, 8000, 184, 1, 0, 7984},    // Q 92.2: factor 2
      {50, 8000, 8000, 140, 0, 0, 8019},    // Q 139.7: factor 1
      {33, 30000, 30000, 255, 0, 0, 22130}, // Q 345.7: held at 255
      {33, 8000, 500, 138, 3, 1, 998},      // below the minimum: 1000 asked
      {33, 8000, 9000, 184, 1, 0, 7984},    // above the maximum: 8000 asked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target << " / " << c.ref_divider);
    mach64_info = Mach64Info{};
    mach64_info.ref_frequency = 1432;
    mach64_info.ref_divider = c.ref_divider;
    mach64_info.min_frequency = 1000;
    mach64_info.max_frequency = c.max_frequency;
    // For target 1400 and divider 33, Q is 16.13 and 12 x Q gives n = 194, so 2864 x 194 / 396 =
    // 1403. In these rows the factor is the largest that keeps n within 255: at 2000, 12 x 23.04 =
    // 276 is too much, and 8 gives 184.
    const Mach64Clock got = mach64_clock_calc(c.target);
    EXPECT_EQ(got.n, c.n);
    EXPECT_EQ(got.post_divider, c.post);
    EXPECT_EQ(got.external_divider, c.external);
    EXPECT_EQ(got.frequency, c.reached);
  }
  // The log is not cleared between the rounds, so these lines of the first and the eighth case are
  // still in it.
  EXPECT_TRUE(log.contains("15.75KHz: Q:16\n15.75KHz: MACH64 N val:194\n15.75KHz: MACH64 Post Div val:3\n"
                           "15.75KHz: MACH64 external div:1\n"));
  EXPECT_TRUE(log.contains("15.75KHz: Q:345\n15.75KHz: Q too big\n"));
}

// The clock synthesiser's traffic: (register, value, write) from the byte
// accesses of CLOCK_CNTL.
struct PllAccess {
  int reg;
  int value;
  bool write;
  bool operator==(const PllAccess&) const = default;
};

std::vector<PllAccess> pll_traffic(const std::vector<PortAccess>& log, uint16_t clock_port) {
  std::vector<PllAccess> out;
  int address = 0;
  bool write = false;
  for (const PortAccess& a : log) {
    // The CLOCK_CNTL bytes are the ones wanted here; wider accesses go to other uses and would not
    // decode.
    if (a.width != 8) continue;
    // Byte 1 selects: the register number from bit 2 up, and bit 1 set for a write. 0x26 thus
    // announces a write to register 9. The selection stays in force for the data accesses that
    // follow.
    if (a.write && a.port == clock_port + 1) {
      address = static_cast<int>(a.value >> 2);
      write = (a.value & 2) != 0;
    } else if (a.port == clock_port + 2 && a.write == write) {
      // Byte 2 carries the data. An access whose direction differs from the announced one is left
      // out.
      out.push_back({address, static_cast<int>(a.value), write});
    }
  }
  return out;
}

TEST_F(Arcade, Mach64ProgrammingForAnInterlacedPicture) {
  fit_mach64(mach64_bios(4, 2, 1432, 33));
  const ArcadeMonitorDriver* found = nullptr;
  ASSERT_EQ(arcade_driver_find(&found), 1);
  ASSERT_EQ(found, &arcade_drivers[0]);
  set_vesa_mode(16, 640);
  host_settings.waitinterlace = 1;
  host_settings.vsync = 1;
  host_settings.waitvsync = 1;
  ASSERT_EQ(found->setmode(0, 640, 480), 1) << log.text();

  // 110 characters at 14 MHz, scaled by the 14.03 MHz reached.
  EXPECT_EQ(mach64_register(MACH64_CRTC_H_TOTAL_DISP) & 0x00ff00ffu, 110u | 79u << 16);
  // The display ends at character 79, which is 640 / 8 - 1, and the sync pulse starts 6 characters
  // later at 85 and is 12 wide.
  EXPECT_EQ(mach64_register(MACH64_CRTC_H_SYNC_STRT_WID) & 0x00ffffffu, (79u + 6) | 12u << 16 | 1u << 21);
  EXPECT_EQ(mach64_register(MACH64_CRTC_V_TOTAL_DISP), 530u | 479u << 16);
  EXPECT_EQ(mach64_register(MACH64_CRTC_V_SYNC_STRT_WID) & 0x00ffffffu, 484u | 3u << 16 | 1u << 21);
  // The pitch sits in the top ten bits and counts 8 pixels a unit: 640 / 8 = 80.
  EXPECT_EQ(mach64_register(MACH64_CRTC_OFF_PITCH) >> 22, 80u);
  const uint32_t gen = mach64_register(MACH64_CRTC_GEN_CNTL);
  EXPECT_EQ(gen & 0xf0000u, 0xf0000u);
  EXPECT_EQ(gen & 2u, 2u);  // interlaced
  EXPECT_EQ(gen & 0x03000000u, 0x03000000u);  // display back on
  EXPECT_EQ(arcade_interlaced, 1);
  EXPECT_EQ(host_settings.vsync, 0);  // the interlace wait paces instead
  EXPECT_EQ(host_settings.waitvsync, 0);

  const uint16_t clock_port = mach64_port(MACH64_CLOCK_CNTL);
  // The order matters. Bit 2 of register 5 is set before the change and cleared after it. For
  // clock 2, n goes to register 9, post divider 3 to bits 4 and 5 of register 6, and the external
  // divider to bit 6 of register 11; registers 5, 6 and 11 are read before they are written.
  const std::vector<PllAccess> want = {
      {5, 0, false},     {5, 0x04, true}, {6, 0, false},   {9, 194, true},
      {6, 3 << 4, true}, {11, 0, false},  {11, 1 << 6, true}, {5, 0x00, true},
  };
  EXPECT_EQ(pll_traffic(port_log(), clock_port), want);
  EXPECT_EQ(mach64_pll(9), 194);
  EXPECT_EQ(mach64_selected_clock(), 2);
  // The sequence must end by selecting the clock just programmed: the low two bits of 0x42 are
  // clock 2.
  EXPECT_EQ(port_log().back(), (PortAccess{true, 8, clock_port, 0x42}));
  // The display was switched off (upper control bits cleared) while programming.
  bool blanked = false;
  for (const PortAccess& a : port_log()) {
    if (a.write && a.port == mach64_port(MACH64_CRTC_GEN_CNTL) && (a.value & 0xffff0000u) == 0) blanked = true;
  }
  EXPECT_TRUE(blanked);
  EXPECT_TRUE(log.contains("15.75KHz: tgt MHz:1400, act MHz:1403, tgt HzTot:110, act HzTot:110\n"));
  EXPECT_TRUE(log.contains("15.75KHz: Offset:80 ,Interlace:1 ,Dis. Double:0\n"));
  EXPECT_TRUE(log.contains("15.75KHz: Decided NOT to program the DSP\n"));

  // The interlace wait takes two retraces per frame.
  static int retraces;
  // The hook's lambda captures nothing, so the counter has to be static; it is zeroed here because
  // a static keeps its value when the test is repeated in one process.
  retraces = 0;
  screen_set_retrace_hook([] { retraces++; });
  arcade_interlace_wait();
  EXPECT_EQ(retraces, 2);
}

TEST_F(Arcade, Mach64SoftwareDoublingAndHardwareDoubleScan) {
  fit_mach64(mach64_bios(4, 0, 1432, 33));
  const ArcadeMonitorDriver* found = nullptr;
  ASSERT_EQ(arcade_driver_find(&found), 1);
  set_vesa_mode(16, 640);
  ASSERT_EQ(found->setmode(1, 640, 480), 1);
  // Half of the interlaced picture's figures: 530 / 2 = 265 and 480 / 2 - 1 = 239.
  EXPECT_EQ(mach64_register(MACH64_CRTC_V_TOTAL_DISP), 265u | 239u << 16);
  // Twice the pitch of 80, so the display skips every second line of the frame buffer, which
  // software doubling has made a copy.
  EXPECT_EQ(mach64_register(MACH64_CRTC_OFF_PITCH) >> 22, 160u);
  EXPECT_EQ(mach64_register(MACH64_CRTC_GEN_CNTL) & 2u, 0u);
  EXPECT_EQ(arcade_interlaced, 0);
  EXPECT_TRUE(log.contains("15.75KHz: Mode is using software doubling, disabling interlace and halfing y res\n"));

  card.gen_cntl_extra = 1;  // the BIOS mode doubles its lines
  mach64_install(&card);
  set_vesa_mode(16, 640);
  log.clear();
  ASSERT_EQ(found->setmode(0, 640, 480), 1);
  // Bit 0 is the double scan that gen_cntl_extra brought in and bit 1 the interlace; both must be
  // off.
  EXPECT_EQ(mach64_register(MACH64_CRTC_GEN_CNTL) & 3u, 0u);
  EXPECT_TRUE(log.contains("15.75KHz: Mode is using hardware doubling, disabling interlace, disabling hardware doubling\n"));
}

TEST_F(Arcade, Mach64DisplayFifoOnVtAndGtChips) {
  struct Case {
    // The low word spells the chip in ASCII, 0x4754 being GT and 0x5654 VT, and the top byte is
    // the revision. The cases show that both count: a GT of revision 0 and a CT of revision 1 are
    // left alone.
    uint32_t chip_id;
    int depth, memory_clock;
    int want_clocks;  // 0: not programmed
  };
  const Case cases[] = {
      {0x01004754, 16, 4000, 3679},  {0x01004754, 16, 10000, 3655}, {0x02005654, 15, 4000, 3679},
      {0x00004754, 16, 4000, 0},     {0x01004354, 16, 4000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.chip_id << std::dec << " " << c.depth << " bit");
    // Distinct values in both halves show which bits change: the upper halves must survive
    // programming, and reset must bring back the lower ones. They are renewed in each round before
    // fit_mach64 installs the card.
    card.dsp_on_off = 0xabcd1111;
    card.dsp_config = 0x12342222;
    fit_mach64(mach64_bios(4, 1, 1432, 33, c.memory_clock), c.chip_id);
    const ArcadeMonitorDriver* found = nullptr;
    ASSERT_EQ(arcade_driver_find(&found), 1);
    set_vesa_mode(c.depth, 640);
    ASSERT_EQ(found->setmode(0, 640, 480), 1);
    if (c.want_clocks == 0) {
      EXPECT_EQ(mach64_register(MACH64_DSP_CONFIG), 0x12342222u);
      continue;
    }
    EXPECT_EQ(mach64_register(MACH64_DSP_ON_OFF), 0xabcd0000u | 206);
    EXPECT_EQ(mach64_register(MACH64_DSP_CONFIG), 0x12340000u | static_cast<uint32_t>(c.want_clocks));
    found->reset();
    EXPECT_EQ(mach64_register(MACH64_DSP_ON_OFF), 0xabcd1111u);
    EXPECT_EQ(mach64_register(MACH64_DSP_CONFIG), 0x12342222u);
  }
}

TEST_F(Arcade, Mach64WithSparseIo) {
  fit_mach64(mach64_bios(4, 0, 1432, 33), 0x4354, false);
  const ArcadeMonitorDriver* found = nullptr;
  ASSERT_EQ(arcade_driver_find(&found), 1);
  EXPECT_EQ(found, &arcade_drivers[0]);
  EXPECT_FALSE(mach64_info.block_io);
  set_vesa_mode(16, 640);
  ASSERT_EQ(found->setmode(0, 640, 480), 1);
  // Without block I/O the registers lie 1024 ports apart from 0x2ec, so register 7 is at 748 +
  // 7168 = 7916.
  EXPECT_EQ(mach64_port(MACH64_CRTC_GEN_CNTL), 0x2ec + 7 * 1024);
  EXPECT_EQ(mach64_register(MACH64_CRTC_V_TOTAL_DISP), 530u | 479u << 16);
}

TEST_F(Arcade, Mach64RefusesOtherHeights) {
  fit_mach64(mach64_bios(4, 0, 1432, 33));
  const ArcadeMonitorDriver* found = nullptr;
  ASSERT_EQ(arcade_driver_find(&found), 1);
  screen_set_color_depth(16);
  ASSERT_EQ(screen_set_mode(GFX_ID_VESA3, 640, 400, 0, 0), 0);
  // The height is taken from the mode in force, 400 lines, and not from the 480 in the request.
  EXPECT_EQ(found->setmode(0, 640, 480), 0);
  EXPECT_TRUE(log.contains("15.75KHz: Unsupported SVGA 15.75KHz height (400)\n"));
}

}  // namespace
}  // namespace vorn_test
