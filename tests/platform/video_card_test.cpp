// The video card stand-in: VGA and Mach64 registers behind their ports, the
// video BIOS calls and image, and the screen's modes, frame buffer and retrace.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <vector>

#include "platform/ports.h"
#include "platform/screen.h"
#include "platform/vbios.h"

namespace {

// Driver ids for screen_set_mode; a mode set with kVesa1 reports itself as "VESA 1.x".
constexpr int32_t kVesa3 = 0x56424533;
constexpr int32_t kVesa1 = 0x56424531;

// Ports, BIOS, screen and mode log are shared by the whole process, so each test starts from a
// reset state and afterwards drops the mode, card, hook and refresh rate it may have set.
class VideoCard : public testing::Test {
 protected:
  void SetUp() override {
    video_ports_reset();
    vbios_reset();
    screen_use_memory();
    screen_mode_log_clear();
  }
  void TearDown() override {
    screen_set_mode(SCREEN_TEXT_MODE, 0, 0, 0, 0);
    mach64_install(nullptr);
    screen_set_retrace_hook(nullptr);
    screen_set_refresh_rate(60.0);
  }
};

// Selects a CRTC register through the index port and reads it through the data port. The index
// stays selected, and the call leaves two entries in the port log.
uint8_t crtc_in(uint8_t index) {
  outportb(0x3d4, index);
  return inportb(0x3d5);
}

TEST_F(VideoCard, CrtcHoldsTheStandardSetOfTheMode) {
  screen_set_color_depth(16);
  ASSERT_EQ(screen_set_mode(kVesa3, 640, 480, 1024, 0), 0);
  // Horizontal display end counts 8-pixel characters less one: 640 / 8 - 1 = 79, and 99 for 800
  // pixels below.
  EXPECT_EQ(crtc_in(0x01), 79);
  EXPECT_EQ(crtc_in(0x12), 0xdf);  // 479 with bit 8 in the overflow register
  // The overflow register holds bit 8 of the last line in 0x02 and bit 9 in 0x40. 479 is 0x1df, so
  // only the first is set.
  EXPECT_EQ(crtc_in(0x07) & 0x42, 0x02);
  // The line offset is in units of 8 bytes here: 1024 * 2 / 8 = 256, which the 8-bit register cuts
  // to 0.
  EXPECT_EQ(crtc_in(0x13), static_cast<uint8_t>(1024 * 2 / 8));
  EXPECT_EQ(crtc_in(0x11) & 0x80, 0x80);  // registers 0 to 7 locked
  EXPECT_EQ(inportb(0x3cc), 0xe3);
  ASSERT_EQ(screen_set_mode(kVesa3, 800, 600, 0, 0), 0);
  EXPECT_EQ(crtc_in(0x01), 99);
  EXPECT_EQ(crtc_in(0x12), (599 & 0xff));
}

TEST_F(VideoCard, LockedCrtcRegistersIgnoreWritesButTheLineCompareBit) {
  outportb(0x3d4, 0x00);
  outportb(0x3d5, 0x12);
  EXPECT_EQ(vga_crtc(0x00), 0x5f);
  outportb(0x3d4, 0x07);
  outportb(0x3d5, 0x00);
  // Of the write of 0 only bit 4 gets through the lock, turning 0x3e into 0x2e.
  EXPECT_EQ(vga_crtc(0x07), 0x3e & ~0x10);
  // Data 0x0c for register 0x11 has bit 7 clear, which lifts the lock; the write to register 0
  // that was ignored above then succeeds.
  outportw(0x3d4, 0x0c11);  // unlock: index low, data high
  outportw(0x3d4, 0x1200);
  EXPECT_EQ(vga_crtc(0x00), 0x12);
}

TEST_F(VideoCard, AttributeControllerFlipFlopResetsOnStatusRead) {
  inportb(0x3da);
  // Port 0x3c0 takes index and data in turn, and reading 0x3da makes the next write an index. 0x30
  // selects register 0x10; the 0x20 bit is not part of the index.
  outportb(0x3c0, 0x30);
  outportb(0x3c0, 0x41);
  EXPECT_EQ(vga_attribute(0x10), 0x41);
  outportb(0x3c0, 0x31);  // index
  inportb(0x3da);         // back to index
  // Without the status read, 0x32 would have gone into register 0x11 as data and 0x07 would have
  // been taken as an index.
  outportb(0x3c0, 0x32);
  outportb(0x3c0, 0x07);
  EXPECT_EQ(vga_attribute(0x12), 0x07);
  EXPECT_EQ(vga_attribute(0x11), 0x00);
}

TEST_F(VideoCard, EveryAccessIsRecordedInOrder) {
  port_log_clear();
  outportb(0x3c2, 0xe7);
  crtc_in(0x09);
  inportl(0x1234);
  // Each entry gives write or read, width in bits, port and value. crtc_in accounts for the middle
  // two, and a port that nothing answers reads as all ones.
  const std::vector<PortAccess> want = {
      {true, 8, 0x3c2, 0xe7}, {true, 8, 0x3d4, 0x09}, {false, 8, 0x3d5, 0x40}, {false, 32, 0x1234, 0xffffffff},
  };
  EXPECT_EQ(port_log(), want);
}

TEST_F(VideoCard, Mach64RegistersAnswerAtBlockAndSparseAddresses) {
  struct Case {
    bool block_io;
    uint16_t base;
    uint16_t chip_id_port;
  };
  // With block I/O the register sits at the base plus 4 * 56, here 0xece0. Sparse addressing adds
  // 1024 * 27 to the base instead, and a base of 0 stands for 0x2ec.
  const Case cases[] = {{true, 0xec00, 0xec00 + 4 * 56}, {false, 0, 0x2ec + 1024 * 27}, {false, 0x1ec, 0x1ec + 1024 * 27}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chip_id_port);
    Mach64Card card;
    card.block_io = c.block_io;
    card.io_base = c.base;
    card.chip_id = 0x01004754;
    mach64_install(&card);
    EXPECT_EQ(mach64_port(MACH64_CONFIG_CHIP_ID), c.chip_id_port);
    EXPECT_EQ(inportl(c.chip_id_port), 0x01004754u);
    // Narrower accesses pick bytes with the lowest first: 0x01004754 has 0x47 at offset 1, and the
    // byte written at offset 3 below replaces the top one.
    EXPECT_EQ(inportb(static_cast<uint16_t>(c.chip_id_port + 1)), 0x47);
    outportl(c.chip_id_port, 0);  // read-only
    EXPECT_EQ(inportl(c.chip_id_port), 0x01004754u);
    const uint16_t scratch = mach64_port(MACH64_SCRATCH_REG0);
    outportl(scratch, 0x55555555);
    EXPECT_EQ(inportl(scratch), 0x55555555u);
    outportb(static_cast<uint16_t>(scratch + 3), 0xaa);
    EXPECT_EQ(mach64_register(MACH64_SCRATCH_REG0), 0xaa555555u);
  }
}

TEST_F(VideoCard, Mach64ClockSynthesiserThroughClockControl) {
  Mach64Card card;
  card.io_base = 0xec00;
  mach64_install(&card);
  const uint16_t clock = mach64_port(MACH64_CLOCK_CNTL);
  // Byte 1 of the clock register holds the synthesiser register number from bit 2 up and the write
  // enable in bit 1; byte 2 carries the data.
  outportb(clock + 1, 7 << 2 | 2);
  outportb(clock + 2, 194);
  EXPECT_EQ(mach64_pll(7), 194);
  // Writing another register in between shows that the read below follows the selected number and
  // does not just return the last data byte.
  outportb(clock + 1, 6 << 2 | 2);
  outportb(clock + 2, 0x30);
  outportb(clock + 1, 7 << 2);  // read
  EXPECT_EQ(inportb(clock + 2), 194);
  outportb(clock + 2, 1);  // ignored without the write bit
  EXPECT_EQ(mach64_pll(7), 194);
  // Byte 0 selects the clock; the 0x40 bit is not part of the number, so 0x43 gives 3.
  outportb(clock, 0x43);
  EXPECT_EQ(mach64_selected_clock(), 3);
}

TEST_F(VideoCard, Mach64CrtcFollowsTheMode) {
  Mach64Card card;
  card.io_base = 0xec00;
  card.gen_cntl_extra = 1;
  mach64_install(&card);
  screen_set_color_depth(15);
  ASSERT_EQ(screen_set_mode(kVesa3, 640, 480, 1024, 0), 0);
  EXPECT_EQ((mach64_register(MACH64_CRTC_H_TOTAL_DISP) >> 16) & 0xff, 79u);
  // The pitch field starts at bit 22 and counts 8 pixels a unit: 1024 / 8 = 128. It follows the
  // virtual width, while the field above follows the visible 640.
  EXPECT_EQ(mach64_register(MACH64_CRTC_OFF_PITCH) >> 22, 128u);
  EXPECT_EQ((mach64_register(MACH64_CRTC_GEN_CNTL) >> 8) & 7, 3u);
  // Bit 0 comes from gen_cntl_extra, which is merged with the bits the mode sets.
  EXPECT_EQ(mach64_register(MACH64_CRTC_GEN_CNTL) & 1, 1u);
}

TEST_F(VideoCard, FaultyScratchRegisterForgets) {
  Mach64Card card;
  card.io_base = 0xec00;
  card.scratch_faulty = true;
  mach64_install(&card);
  outportl(mach64_port(MACH64_SCRATCH_REG0), 0x55555555);
  EXPECT_EQ(inportl(mach64_port(MACH64_SCRATCH_REG0)), 0u);
}

TEST_F(VideoCard, LineLengthIsReportedAndSet) {
  screen_set_color_depth(16);
  ASSERT_EQ(screen_set_mode(kVesa3, 640, 480, 1280, 0), 0);
  // The registers are ax, bx, cx, dx. Function 0x4f06 reads the line length with bx 1 and sets it
  // with bx 0; it answers with pixels in cx and bytes in bx, 1280 * 2 = 2560.
  RealModeRegs get{0x4f06, 1, 0, 0};
  vbios_int10(get);
  EXPECT_EQ(get.ax, 0x004f);
  EXPECT_EQ(get.cx, 1280);
  EXPECT_EQ(get.bx, 2560);
  RealModeRegs set{0x4f06, 0, 2560, 0};
  vbios_int10(set);
  EXPECT_EQ(set.cx, 2560);
  EXPECT_EQ(vbios_line_pixels(), 2560);
  EXPECT_EQ(screen_virtual_width(), 1280);  // the frame buffer keeps its lines

  VideoBiosSetup old_card;
  old_card.line_length = false;
  vbios_setup(old_card);
  RealModeRegs none{0x4f06, 1, 0, 0};
  vbios_int10(none);
  // 0x01 in the high byte of ax reports failure, and cx is left as it was passed.
  EXPECT_EQ(none.ax, 0x014f);
  EXPECT_EQ(none.cx, 0);
}

TEST_F(VideoCard, DisplayStartMovesTheShownPage) {
  screen_set_color_depth(16);
  ASSERT_EQ(screen_set_mode(kVesa3, 320, 240, 1536, 0), 0);
  RealModeRegs start{0x4f07, 0, 512, 0};
  vbios_int10(start);
  EXPECT_EQ(start.ax, 0x004f);
  EXPECT_EQ(screen_display_start_x(), 512);
  ASSERT_EQ(vbios_log().size(), 1u);
  // The log keeps the registers as they were on entry, before ax was overwritten with the result.
  // Its size of 1 also shows that the mode set made no logged BIOS call.
  EXPECT_EQ(vbios_log()[0].in, (RealModeRegs{0x4f07, 0, 512, 0}));
}

TEST_F(VideoCard, Mach64QueryAnswersOnlyOnAMach64Bios) {
  RealModeRegs absent{0xa012, 0, 0, 0};
  vbios_int10(absent);
  // A zero high byte in ax means success, so a BIOS without the query leaves it non-zero.
  EXPECT_NE(absent.ax & 0xff00, 0);
  VideoBiosSetup ati;
  ati.mach64 = true;
  ati.mach64_block = 1;
  ati.mach64_base = 0xec00;
  vbios_setup(ati);
  RealModeRegs present{0xa012, 0, 0, 0};
  vbios_int10(present);
  EXPECT_EQ(present.ax & 0xff00, 0);
  EXPECT_EQ(present.cx, 1);
  EXPECT_EQ(present.dx, 0xec00);
}

TEST_F(VideoCard, BiosImageIsCopiedFromConventionalMemory) {
  VideoBiosSetup setup;
  setup.image.assign(VIDEO_BIOS_SIZE, 0);
  setup.image[0] = 0x55;
  setup.image[1] = 0xaa;
  setup.image[VIDEO_BIOS_SIZE - 1] = 0x77;
  vbios_setup(setup);
  // The read begins 8 bytes before the image and ends 8 bytes after it. The 0xff fill shows that
  // the zeros on both sides were really written by the copy.
  std::vector<uint8_t> bytes(VIDEO_BIOS_SIZE + 16, 0xff);
  dos_memory_get(VIDEO_BIOS_ADDRESS - 8, bytes.size(), bytes.data());
  EXPECT_EQ(bytes[7], 0);
  EXPECT_EQ(bytes[8], 0x55);
  EXPECT_EQ(bytes[9], 0xaa);
  EXPECT_EQ(bytes[8 + VIDEO_BIOS_SIZE - 1], 0x77);
  EXPECT_EQ(bytes[8 + VIDEO_BIOS_SIZE], 0);
}

// ---- the screen

TEST_F(VideoCard, MemoryScreenRefusesWhatTheCardCannotDo) {
  struct Case {
    int32_t id;
    int depth, width, height, virtual_width;
    const char* error;
  };
  // The fourth row needs 4096 * 2048 * 4 bytes, 32 MiB, more than the memory screen offers.
  const Case cases[] = {
      {0x12345678, 16, 640, 480, 0, "Invalid graphics driver"},
      {kVesa3, 24, 640, 480, 0, "Unsupported color depth"},
      {kVesa3, 16, 0, 480, 0, "Resolution not supported"},
      {kVesa3, 32, 4096, 2048, 0, "Not enough video memory"},
      {kVesa1, 16, 640, 480, 3 * 1024, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    screen_set_color_depth(c.depth);
    const int result = screen_set_mode(c.id, c.width, c.height, c.virtual_width, 0);
    EXPECT_EQ(result == 0, *c.error == 0);
    EXPECT_STREQ(screen_error(), c.error);
    EXPECT_EQ(screen_active(), *c.error == 0);
  }
  // These checks read the mode left by the last row of the table, so that row has to stay last.
  EXPECT_STREQ(screen_driver_description(), "VESA 1.x");
  EXPECT_EQ(screen_virtual_width(), 3072);
  EXPECT_EQ(screen_virtual_height(), 480);
}

TEST_F(VideoCard, FrameBufferLinesAreEvenlySpacedAndBounded) {
  screen_set_color_depth(32);
  ASSERT_EQ(screen_set_mode(kVesa3, 320, 240, 512, 0), 0);
  EXPECT_EQ(screen_bytes_per_pixel(), 4);
  // Lines are spaced by the virtual width of 512 pixels, not the visible 320, so code that steps
  // from line to line must use this distance.
  EXPECT_EQ(screen_write_line(1) - screen_write_line(0), 512 * 4);
  EXPECT_EQ(screen_write_line(239) - screen_write_line(0), 239 * 512 * 4);
  EXPECT_EQ(screen_write_line(240), nullptr);
  EXPECT_EQ(screen_write_line(-1), nullptr);
  EXPECT_EQ(screen_write_line(0)[0], 0);  // cleared at the mode set
  ASSERT_EQ(screen_set_mode(SCREEN_TEXT_MODE, 0, 0, 0, 0), 0);
  EXPECT_FALSE(screen_active());
  EXPECT_EQ(screen_write_line(0), nullptr);
  EXPECT_EQ(screen_depth(), 0);
}

TEST_F(VideoCard, AcceptedModesFollowTheCardsList) {
  MemoryScreenSetup setup;
  // The callback alone decides by depth and width here. The log keeps refused mode sets as well as
  // successful ones, which is why it ends with two entries.
  setup.accepts = [](int, int depth, int w, int) { return depth == 15 && w == 640; };
  screen_use_memory(setup);
  screen_set_color_depth(16);
  EXPECT_NE(screen_set_mode(kVesa3, 640, 480, 0, 0), 0);
  screen_set_color_depth(15);
  EXPECT_EQ(screen_set_mode(kVesa3, 640, 480, 0, 0), 0);
  EXPECT_EQ(screen_depth(), 15);
  EXPECT_EQ(screen_bytes_per_pixel(), 2);
  ASSERT_EQ(screen_mode_log().size(), 2u);
  EXPECT_FALSE(screen_mode_log()[0].ok);
  EXPECT_TRUE(screen_mode_log()[1].ok);
}

double now_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

TEST_F(VideoCard, RetraceWaitEndsOnTheNextRefreshBoundary) {
  // Dividing a time by the 5 ms period numbers the refresh it falls in. A call at 1.0032 s is in
  // number 200 and may return only from 1.005 s on, in 201. This needs screen_vsync to place its
  // boundaries at multiples of the period on the same monotonic clock.
  const double hz = 200.0, period = 1.0 / hz;
  screen_set_refresh_rate(hz);
  for (int i = 0; i < 10; i++) {
    const double before = now_seconds();
    screen_vsync();
    const double after = now_seconds();
    // A boundary lies between the call and the return.
    EXPECT_GT(static_cast<int64_t>(after / period), static_cast<int64_t>(before / period)) << i;
  }
}

TEST_F(VideoCard, RetraceHookReplacesTheWait) {
  // The hook captures nothing, so its counter is static; it is set to 0 separately because a
  // static keeps its value if the test is repeated in one process.
  static int calls;
  calls = 0;
  screen_set_retrace_hook([] { calls++; });
  screen_vsync();
  screen_vsync();
  EXPECT_EQ(calls, 2);
}

}  // namespace
