/*
 * Reprograms a 640x480 mode that is already set so that a 15.75 kHz monitor can show it.
 * arcade_driver_find takes the first driver that accepts the card; its setmode then checks the
 * current timing and replaces it. The ATI path depends on that order, since detection fills
 * mach64_info, from which register addressing, the clock calculation and the reset work. The
 * generic path patches a copy of a register list, centres it in memory and only then writes it to
 * the card.
 */
#include "msdos/video/arcade.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "osdepend.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "platform/vbios.h"

int arcade_interlaced;
// All zero until ati_detect fills it; mach64_clock_calc answers with an empty setting while the
// reference values are zero.
Mach64Info mach64_info;

// Miscellaneous output, then the CRTC timing of 640x480 at 15.75 kHz.
const VgaRegister generic_640x480_registers[GENERIC_REGISTER_COUNT] = {
    {0x3c2, 0x00, 0xe3}, {0x3d4, 0x00, 0xc1}, {0x3d4, 0x01, 0x9f}, {0x3d4, 0x02, 0x9f}, {0x3d4, 0x03, 0x91},
    {0x3d4, 0x04, 0x9f}, {0x3d4, 0x05, 0x1f}, {0x3d4, 0x06, 0x09}, {0x3d4, 0x07, 0x11}, {0x3d4, 0x08, 0x00},
    {0x3d4, 0x09, 0x40}, {0x3d4, 0x10, 0xf2}, {0x3d4, 0x11, 0x46}, {0x3d4, 0x12, 0xef}, {0x3d4, 0x13, 0x00},
    {0x3d4, 0x15, 0xef}, {0x3d4, 0x16, 0x04},
};

namespace {

// Positions in the generic list.
enum {
  // Must follow generic_640x480_registers entry for entry: the centring code finds values by these
  // positions, not by port and index.
  R_MISC, R_HTOTAL, R_HDISPLAY, R_HBLANK_START, R_HBLANK_END, R_HRETRACE_START, R_HRETRACE_END, R_VTOTAL,
  R_OVERFLOW, R_PRESET_ROW, R_MAX_SCAN, R_VRETRACE_START, R_VRETRACE_END, R_VDISPLAY, R_OFFSET,
  R_VBLANK_START, R_VBLANK_END,
};

// A key that is not known reads as 0, not as an error.
int tweaked(const char* key) {
  const int i = tweaked_key_index(key);
  return i >= 0 ? host_settings.tweaked[i] : 0;
}

uint8_t crtc_read(uint8_t index) {
  outportb(0x3d4, index);
  return inportb(0x3d5);
}

// A 10-bit vertical value: low byte in its register, bits 8 and 9 in the
// given overflow bits.
int vertical(const VgaRegister* list, int pos, int bit8, int bit9) {
  // With the generic table, VTOTAL 0x09 and overflow 0x11 give 265: bit 0 adds 256 and bit 5 is
  // clear.
  const int ov = list[R_OVERFLOW].value;
  return list[pos].value | ((ov >> bit8) & 1) << 8 | ((ov >> bit9) & 1) << 9;
}

void set_vertical(VgaRegister* list, int pos, int bit8, int bit9, int value) {
  uint8_t ov = list[R_OVERFLOW].value;
  // The overflow byte is shared by several vertical values, so only the two bits of this one are
  // replaced.
  ov = static_cast<uint8_t>((ov & ~(1 << bit8 | 1 << bit9)) | ((value >> 8) & 1) << bit8 | ((value >> 9) & 1) << bit9);
  list[R_OVERFLOW].value = ov;
  list[pos].value = static_cast<uint8_t>(value);
}

// ---- Generic driver

int generic_detect() {
  // Accepts any card, so this driver has to stay behind the more specific one in arcade_drivers.
  // Triple buffering is switched off as a side effect.
  host_settings.triplebuffer = 0;
  return 1;
}

int generic_adjust(int width) { return 2 * width; }

int generic_setmode(int, int width, int height) {
  if (width != 640 || height != 480) {
    errorlog_printf("15.75KHz: Unsupported %dx%d mode\n", width, height);
    return 0;
  }
  // Register 1 holds the last displayed character, so 79 means 80 characters of 8 pixels, or 640.
  const int chars = crtc_read(0x01);
  if (chars != 79) {
    errorlog_printf("15.75KHz: Unsupported %dx%d mode (%d char. clocks)\n", width, height, chars);
    return 0;
  }
  VgaRegister list[GENERIC_REGISTER_COUNT];
  std::copy(std::begin(generic_640x480_registers), std::end(generic_640x480_registers), list);
  // The totals go in before centring, which limits the sync and blanking positions by them. Only
  // the low byte of the vertical total is replaced; the table's overflow byte still supplies bit
  // 8, so a setting of 9 stands for 265.
  list[R_HTOTAL].value = static_cast<uint8_t>(tweaked("640x480arc_h"));
  list[R_VTOTAL].value = static_cast<uint8_t>(tweaked("640x480arc_v"));

  RealModeRegs r;
  r.ax = 0x4f06;
  r.bx = 1;
  vbios_int10(r);
  const int line_pixels = r.cx;
  const uint8_t offset = crtc_read(0x13);
  // With a line length reported, the offset stays as it is and the BIOS call below doubles the
  // length. With none reported, the register itself is doubled, for example from 80 to 160.
  list[R_OFFSET].value = line_pixels != 0 ? offset : static_cast<uint8_t>(offset * 2);

  arcade_interlaced = 0;
  vga_regs_center(list);
  vga_regs_write(list, GENERIC_REGISTER_COUNT);
  if (line_pixels != 0) {
    // Consecutive lines of the 480-line screen become alternate fields.
    RealModeRegs set;
    // Has to follow the register write, because the list carries the undoubled offset.
    set.ax = 0x4f06;
    set.bx = 0;
    set.cx = static_cast<uint16_t>(2 * line_pixels);
    vbios_int10(set);
  }
  return 1;
}

void generic_reset() {}

// ---- ATI Mach64

uint16_t mach64_io(int reg) {
  const Mach64Info& m = mach64_info;
  // Block I/O places the registers 4 bytes apart. Sparse I/O places them 1024 apart, from 0x2ec if
  // the BIOS gave no base, so sparse index 1 is port 0x6ec.
  if (m.block_io) return static_cast<uint16_t>(m.io_base + 4 * reg);
  const uint16_t base = m.io_base != 0 ? m.io_base : 0x2ec;
  return static_cast<uint16_t>(base + 1024 * mach64_sparse_index(reg));
}

uint32_t mach64_in(int reg) { return inportl(mach64_io(reg)); }
void mach64_out(int reg, uint32_t value) { outportl(mach64_io(reg), value); }

uint8_t pll_read(int reg) {
  const uint16_t port = mach64_io(MACH64_CLOCK_CNTL);
  // The PLL register number goes into the second byte of the clock register from bit 2 up, and the
  // data passes through the third byte. Bit 1 marks a write: register 5 is selected with 0x14 to
  // read and 0x16 to write.
  outportb(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(reg << 2));
  return inportb(static_cast<uint16_t>(port + 2));
}

void pll_write(int reg, uint8_t value) {
  const uint16_t port = mach64_io(MACH64_CLOCK_CNTL);
  outportb(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(reg << 2 | 2));
  outportb(static_cast<uint16_t>(port + 2), value);
}

const char* const clock_type_names[] = {
    "ATI18818-0", "ATI18818-1/ICS2595", "STG1703", "CH8398", "Internal", "AT&T20C408", "IBM-RGB514",
};

// Little-endian, without a bounds check; callers must have checked at + 1 against the size.
uint16_t word_at(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

int ati_detect() {
  Mach64Info& m = mach64_info;
  RealModeRegs r;
  r.ax = 0xa012;
  r.cx = 0;
  vbios_int10(r);
  if ((r.ax & 0xff00) != 0) return 0;
  // The addressing fields must be set before the first mach64_in, which computes its port from
  // them.
  m = Mach64Info{};
  m.block_io = r.cx != 0;
  m.io_base = r.dx;

  // The two patterns are complements, so each bit has to hold both a 0 and a 1. The old content is
  // put back whether or not the test passes.
  const uint32_t saved = mach64_in(MACH64_SCRATCH_REG0);
  bool ok = true;
  for (const uint32_t pattern : {0x55555555u, 0xaaaaaaaau}) {
    mach64_out(MACH64_SCRATCH_REG0, pattern);
    if (mach64_in(MACH64_SCRATCH_REG0) != pattern) {
      ok = false;
      break;
    }
  }
  mach64_out(MACH64_SCRATCH_REG0, saved);
  if (!ok) {
    errorlog_printf("15.75KHz: Not Mach64 Chipset\n");
    return 0;
  }

  // The clock table of the video BIOS; a pointer out of the image, a clock
  // the synthesiser has no register for, or a zero reference is no Mach64.
  std::vector<uint8_t> bios(VIDEO_BIOS_SIZE);
  dos_memory_get(VIDEO_BIOS_ADDRESS, bios.size(), bios.data());
  // The header can lie beyond the image, as the pointer reaches 0xfffe before 0x10 is added. In
  // that case table becomes the image size and the next test rejects it. The 20 bytes required
  // there cover the last word read, at even + 18.
  const size_t header = (word_at(bios, 0x48) & ~1u) + 0x10u;
  size_t table = header + 2 <= bios.size() ? word_at(bios, header) : bios.size();
  if (table + 20 > bios.size()) {
    errorlog_printf("15.75KHz: Not Mach64 Chipset\n");
    return 0;
  }
  // Words are read from the even address, while the two single bytes are taken from the table
  // address itself.
  const size_t even = table & ~size_t{1};
  m.clock_type = static_cast<int8_t>(bios[table]);
  m.clock_number = static_cast<int8_t>(bios[table + 6]);
  m.ref_frequency = word_at(bios, even + 8);
  m.ref_divider = word_at(bios, even + 10);
  m.min_frequency = word_at(bios, even + 2);
  m.max_frequency = word_at(bios, even + 4);
  m.memory_clock = word_at(bios, even + 18);
  const bool known_type = m.clock_type >= 0 && m.clock_type < 7;
  errorlog_printf("15.75KHz: type of MACH64 clk: %s (%d)\n", known_type ? clock_type_names[m.clock_type] : "unknown",
                  m.clock_type);
  errorlog_printf("15.75KHz: MACH64 ref Freq:%d\n", m.ref_frequency);
  errorlog_printf("15.75KHz: MACH64 ref Div:%d\n", m.ref_divider);
  errorlog_printf("15.75KHz: MACH64 min Freq:%d\n", m.min_frequency);
  errorlog_printf("15.75KHz: MACH64 max Freq:%d\n", m.max_frequency);
  errorlog_printf("15.75KHz: MACH64 Mem Clk %d\n", m.memory_clock);
  // The reference values serve as divisors in mach64_clock_calc. The clock number must be 0 to 3
  // because ati_setmode uses it to pick a PLL register and a two-bit field within one byte.
  if (m.ref_frequency == 0 || m.ref_divider == 0 || m.clock_number < 0 || m.clock_number > 3) {
    errorlog_printf("15.75KHz: Not Mach64 Chipset\n");
    return 0;
  }

  const uint32_t id = mach64_in(MACH64_CONFIG_CHIP_ID);
  m.chip_id = static_cast<int>(id & 0xffff);
  m.chip_revision = static_cast<int>(id >> 24);
  errorlog_printf("15.75KHz: Chip ID :%d\n", m.chip_id);
  errorlog_printf("15.75KHz: Chip Rev :%d\n", m.chip_revision);
  // ati_setmode considers the FIFO only for types 5 and 6; an id not listed becomes type 0 and is
  // still accepted.
  switch (m.chip_id) {
    case 0xd7: m.chip_type = 1; break;
    case 0x57: m.chip_type = 2; break;
    case 0x4354: m.chip_type = 3; break;
    case 0x4554: m.chip_type = 4; break;
    case 0x5654:
    case 0x5655: m.chip_type = 5; break;
    case 0x4742:
    case 0x4750:
    case 0x4754:
    case 0x4755:
    case 0x4c42: m.chip_type = 6; break;
    default: m.chip_type = 0; break;
  }
  errorlog_printf("15.75KHz: Chip Type :%d\n", m.chip_type);

  switch (mach64_in(MACH64_MEM_CNTL) & 0xf) {
    case 0: m.memory_size = 0; break;
    case 1: m.memory_size = 1; break;
    case 3: m.memory_size = 2; break;
    case 7: m.memory_size = 3; break;
    case 9: m.memory_size = 4; break;
    case 11: m.memory_size = 5; break;
    default: m.memory_size = 1; break;
  }
  errorlog_printf("15.75KHz: Video Memory %d\n", m.memory_size);
  m.memory_type = static_cast<int>(mach64_in(MACH64_CONFIG_STAT0) & 7);
  errorlog_printf("15.75KHz: Video Memory  Type %d\n", m.memory_type);

  // ati_setmode programs the internal synthesiser, so other clock types are refused. By now
  // mach64_info is filled, so its fields can be set although this driver was not chosen.
  if (m.clock_type != 4) {
    errorlog_printf("15.75KHz: Clock type not supported, only internal clocks implemented\n");
    return 0;
  }
  m.fifo_programmed = false;
  errorlog_printf("15.75KHz: Found Mach64 based card with internal clock\n");
  return 1;
}

int ati_adjust(int width) { return width; }

// Display FIFO for the pixel width in gen_cntl; false for a depth it cannot take.
bool ati_program_fifo(uint32_t gen_cntl) {
  Mach64Info& m = mach64_info;
  const int pixel_width = static_cast<int>((gen_cntl >> 8) & 7);
  int clocks = 0;
  if (pixel_width == 2) {
    clocks = m.memory_clock == 10000 ? 2239 : 2189;
    errorlog_printf("DSP value %d (8bit)\n", clocks);
  } else if (pixel_width == 3 || pixel_width == 4) {
    clocks = m.memory_clock == 10000 ? 3655 : 3679;
    errorlog_printf("DSP value %d (16bit)\n", clocks);
  } else {
    errorlog_printf("15.75KHz: Unsupported colour depth for ATI driver (%d)\n", pixel_width);
    return false;
  }
  int latency = 0;
  if (m.memory_type > 3) {
    latency = m.memory_size < 2 ? 9 : 8;
  } else {
    latency = m.memory_size < 2 ? 8 : 6;
  }
  errorlog_printf("15.75KHz: DSP on:%d DSP off:%d DSP clks :%d  DSP prec:%d  latency :%d\n", 106, 206, clocks, 5,
                  latency);
  const uint32_t on_off = mach64_in(MACH64_DSP_ON_OFF);
  const uint32_t config = mach64_in(MACH64_DSP_CONFIG);
  // Only the low halves are saved, as only they are replaced below; ati_reset merges them with
  // whatever the upper halves hold by then.
  m.saved_fifo_on_off = static_cast<uint16_t>(on_off);
  m.saved_fifo_config = static_cast<uint16_t>(config);
  mach64_out(MACH64_DSP_ON_OFF, (on_off & 0xffff0000u) | 206u);
  mach64_out(MACH64_DSP_CONFIG, (config & 0xffff0000u) | (static_cast<uint32_t>(clocks) & 0x3fff));
  m.fifo_programmed = true;
  return true;
}

// The size and timing checks precede the first timing write, and a colour depth refused later puts
// gen_cntl back, so a return of 0 leaves the timing as it was.
int ati_setmode(int double_lines, int width, int height) {
  const Mach64Info& m = mach64_info;
  const int h_display = static_cast<int>((mach64_in(MACH64_CRTC_H_TOTAL_DISP) >> 16) & 0xff);
  if (width != 640 || height != 480) {
    errorlog_printf("15.75KHz: Unsupported %dx%d mode\n", width, height);
    return 0;
  }
  const uint8_t overflow = crtc_read(0x07);
  // Bits 8 and 9 come from overflow bits 1 and 6; the expected 479 is 0xdf plus 256.
  const int v_end = crtc_read(0x12) | ((overflow >> 1) & 1) << 8 | ((overflow >> 6) & 1) << 9;
  if (v_end != 479) {
    errorlog_printf("15.75KHz: Unsupported SVGA 15.75KHz height (%d)\n", v_end + 1);
    return 0;
  }
  int interlace = 1;
  int disable_double_scan = 0;
  int offset = static_cast<int>(mach64_in(MACH64_CRTC_OFF_PITCH) >> 22);
  const int v_total = tweaked("640x480arc_v") + 256;
  const int v_sync_offset = 2;
  const int v_display = height / 2;
  // Three ways to fit the picture: software-doubled lines are skipped by doubling the pitch,
  // hardware doubling is turned off, and a true 480-line picture is interlaced. The first two show
  // 240 lines.
  if (double_lines) {
    errorlog_printf("15.75KHz: Mode is using software doubling, disabling interlace and halfing y res\n");
    interlace = 0;
    offset *= 2;
  } else if (mach64_in(MACH64_CRTC_GEN_CNTL) & 1) {
    errorlog_printf("15.75KHz: Mode is using hardware doubling, disabling interlace, disabling hardware doubling\n");
    interlace = 0;
    disable_double_scan = 1;
  }

  if (h_display != 79) {
    errorlog_printf("15.75KHz: Unsupported SVGA 15.75KHz mode (%d chars)\n", h_display);
    return 0;
  }
  errorlog_printf("15.75KHz: 640x480 mode Attempting to use 14MHz Clock\n");
  const int h_sync_offset = 6;
  const Mach64Clock clock = mach64_clock_calc(1400);
  const int target_total = tweaked("640x480arc_h") - 83;
  // Scales the total to the clock really reached, so that the line time stays close to the target.
  // A setting of 200 gives a target of 117; with a clock of 1432 this becomes 119, the fraction
  // being dropped.
  const int h_total = static_cast<int>(static_cast<double>(target_total) / 1400.0 * clock.frequency);
  errorlog_printf("15.75KHz: tgt MHz:%d, act MHz:%d, tgt HzTot:%d, act HzTot:%d\n", 1400, clock.frequency,
                  target_total, h_total);

  errorlog_printf("15.75KHz: Offset:%d ,Interlace:%d ,Dis. Double:%d\n", offset, interlace, disable_double_scan);
  uint32_t gen_cntl = mach64_in(MACH64_CRTC_GEN_CNTL);
  // The upper half is cleared while clock and timing change. gen_cntl keeps the full value for the
  // final write, or for backing out.
  mach64_out(MACH64_CRTC_GEN_CNTL, gen_cntl & 0xffff);

  if ((m.chip_type == 5 || m.chip_type == 6) && (m.chip_revision & 7) != 0) {
    errorlog_printf("15.75KHz: Programming the DSP\n");
    if (!ati_program_fifo(gen_cntl)) {
      mach64_out(MACH64_CRTC_GEN_CNTL, gen_cntl);
      return 0;
    }
  } else {
    errorlog_printf("15.75KHz: Decided NOT to program the DSP\n");
  }

  // Hold the synthesiser while clock c takes its N and post divider.
  const int c = m.clock_number;
  const uint8_t pll5 = pll_read(5);
  pll_write(5, static_cast<uint8_t>(pll5 | 0x04));
  const uint8_t pll6 = pll_read(6);
  pll_write(7 + c, static_cast<uint8_t>(clock.n));
  // Each clock owns two bits here and one bit in register 11: clock 2 uses bits 4 and 5 here and
  // bit 6 there. The bits of the other clocks are kept.
  pll_write(6, static_cast<uint8_t>((pll6 & ~(3 << (2 * c))) | (clock.post_divider & 3) << (2 * c)));
  const uint8_t pll11 = pll_read(11);
  pll_write(11, static_cast<uint8_t>(clock.external_divider ? (pll11 | 1 << (c + 4)) : (pll11 & ~(1 << (c + 4)))));
  pll_write(5, static_cast<uint8_t>(pll5 & ~0x04));
  mach64_in(MACH64_DAC_CNTL);

  errorlog_printf("15.75KHz: H total %d, H display %d, H sync offset %d\n", h_total, h_display, h_sync_offset);
  errorlog_printf("15.75KHz: V total %d, V display %d, V sync offset %d\n", v_total, v_display, v_sync_offset);

  constexpr uint32_t kNegativeSync = 1u << 21;
  const uint32_t h_total_disp = mach64_in(MACH64_CRTC_H_TOTAL_DISP);
  mach64_out(MACH64_CRTC_H_TOTAL_DISP, (h_total_disp & 0xff00ff00u) | (static_cast<uint32_t>(h_total) & 0xff) |
                                           (static_cast<uint32_t>(h_display) & 0xff) << 16);
  const uint32_t h_sync = mach64_in(MACH64_CRTC_H_SYNC_STRT_WID);
  // With centerx 0 the sync starts at character 79 + 6 = 85.
  const uint32_t h_start = static_cast<uint32_t>(h_display + h_sync_offset + host_settings.centerx) & 0xff;
  mach64_out(MACH64_CRTC_H_SYNC_STRT_WID, (h_sync & 0xff000000u) | h_start | 12u << 16 | kNegativeSync);
  // interlace doubles as a shift count, since an interlaced frame holds two fields. The last
  // displayed line is 479 interlaced and 239 otherwise; sync starts at 484 or 242. centery is
  // added after the shift, so it counts frame lines when interlaced.
  const uint32_t vt = static_cast<uint32_t>(v_total << interlace) & 0xffff;
  const uint32_t vd = static_cast<uint32_t>((v_display << interlace) - 1) & 0xffff;
  mach64_out(MACH64_CRTC_V_TOTAL_DISP, vt | vd << 16);
  const uint32_t v_sync = mach64_in(MACH64_CRTC_V_SYNC_STRT_WID);
  const uint32_t vs = static_cast<uint32_t>(((v_sync_offset + v_display) << interlace) + host_settings.centery) & 0xffff;
  mach64_out(MACH64_CRTC_V_SYNC_STRT_WID, (v_sync & 0xff000000u) | vs | 3u << 16 | kNegativeSync);
  mach64_out(MACH64_OVR_WID_LEFT_RIGHT, mach64_in(MACH64_OVR_WID_LEFT_RIGHT) & 0xff00ff00u);
  mach64_out(MACH64_OVR_WID_TOP_BOTTOM, mach64_in(MACH64_OVR_WID_TOP_BOTTOM) & 0xff00ff00u);
  const uint32_t pitch = mach64_in(MACH64_CRTC_OFF_PITCH);
  mach64_out(MACH64_CRTC_OFF_PITCH, (pitch & 0xfffffu) | static_cast<uint32_t>(offset) << 22);

  gen_cntl |= 0xf0000u;
  // Bit 1 selects interlace and bit 0 double scan. The register is written after the timing, which
  // brings back the upper half cleared above.
  gen_cntl = interlace ? (gen_cntl | 2u) : (gen_cntl & ~2u);
  arcade_interlace_set(interlace);
  if (disable_double_scan) gen_cntl &= ~1u;
  mach64_out(MACH64_CRTC_GEN_CNTL, gen_cntl);
  outportb(mach64_io(MACH64_CLOCK_CNTL), static_cast<uint8_t>(c | 0x40));
  return 1;
}

// Restores the FIFO settings alone; the clock and CRTC stay as ati_setmode left them. Without a
// programmed FIFO there is nothing saved to write.
void ati_reset() {
  const Mach64Info& m = mach64_info;
  if (!m.fifo_programmed) return;
  mach64_out(MACH64_DSP_ON_OFF, (mach64_in(MACH64_DSP_ON_OFF) & 0xffff0000u) | m.saved_fifo_on_off);
  mach64_out(MACH64_DSP_CONFIG, (mach64_in(MACH64_DSP_CONFIG) & 0xffff0000u) | m.saved_fifo_config);
}

}  // namespace

// The order is the search order.
const ArcadeMonitorDriver arcade_drivers[2] = {
    {"ATI", ati_detect, ati_adjust, ati_setmode, ati_reset},
    {"Generic", generic_detect, generic_adjust, generic_setmode, generic_reset},
};

int arcade_driver_find(const ArcadeMonitorDriver** out) {
  arcade_interlaced = 0;
  for (const ArcadeMonitorDriver& d : arcade_drivers) {
    if (d.detect()) {
      *out = &d;
      return 1;
    }
  }
  *out = nullptr;
  return 0;
}

void arcade_interlace_set(int flag) {
  arcade_interlaced = flag;
  // The ordinary retrace waits are turned off because arcade_interlace_wait does its own. A later
  // call with 0 does not turn them on again.
  if (flag && host_settings.waitinterlace) {
    host_settings.vsync = 0;
    host_settings.waitvsync = 0;
  }
}

void arcade_interlace_wait() {
  if (host_settings.waitinterlace && arcade_interlaced) {
    // One retrace per field, so two make a whole interlaced frame.
    screen_vsync();
    screen_vsync();
  }
}

void vga_regs_write(const VgaRegister* list, int count) {
  // Unlock CRTC registers 0 to 7.
  outportb(0x3d4, 0x11);
  // Bit 7 of register 0x11 is the lock. Centring sets it in the list's own 0x11 entry, which locks
  // registers 0 to 7 again, so a list must place those before it, as the generic one does.
  const uint8_t protect = inportb(0x3d5);
  outportb(0x3d5, static_cast<uint8_t>(protect & 0x7f));
  for (int i = 0; i < count; i++) {
    const VgaRegister& r = list[i];
    const uint16_t port = static_cast<uint16_t>(r.port);
    if (port == 0x3c0) {
      // Index and data share port 0x3c0; reading 0x3da makes the next write an index. Bit 0x20 of
      // the index keeps the display on.
      inportb(0x3da);
      outportb(0x3c0, static_cast<uint8_t>(r.index | 0x20));
      outportb(0x3c0, r.value);
    } else if (port == 0x3c2 || port == 0x3c3) {
      outportb(port, r.value);
    } else {
      outportb(port, r.index);
      outportb(static_cast<uint16_t>(port + 1), r.value);
    }
  }
}

void vga_regs_center(VgaRegister* list) {
  // Horizontal values count characters.
  int width = list[R_MISC].value == 0xe7 ? 11 : 10;
  int shift = host_settings.centerx;
  const int h_total = list[R_HTOTAL].value;
  const int h_display = list[R_HDISPLAY].value;
  // A total above 150 is taken as a line counted in double units, so shift and sync width double
  // to keep their size on the screen.
  if (h_total > 150) {
    shift *= 2;
    width *= 2;
  }
  // The shift can push the sync neither into the displayed part nor past the total. With the
  // table's values and no shift, start is max(159, 160) = 160 and end is min(180, 193) = 180.
  const int hrs = std::max(list[R_HRETRACE_START].value + shift, h_display + 1);
  const int hre = std::min(hrs + width, h_total);
  list[R_HRETRACE_START].value = static_cast<uint8_t>(hrs);
  list[R_HBLANK_START].value = static_cast<uint8_t>(std::min(h_display + 1, hrs));
  const int hbe = std::min(hre + 2, h_total);
  // The blank end has six bits: five here and the sixth in bit 7 of the retrace end. An end of 182
  // gives 0x96 here, and with a retrace end of 180 the other register becomes 0x94.
  list[R_HBLANK_END].value = static_cast<uint8_t>((hbe & 0x1f) | 0x80);
  list[R_HRETRACE_END].value = static_cast<uint8_t>((hre & 0x1f) | ((hbe & 0x20) * 4));

  // Vertical values count lines; bits 8 and 9 live in the overflow register.
  const int v_total = vertical(list, R_VTOTAL, 0, 5);
  const int v_display = vertical(list, R_VDISPLAY, 1, 6);
  const int vrs = std::max(vertical(list, R_VRETRACE_START, 2, 7) + host_settings.centery, v_display + 1);
  set_vertical(list, R_VRETRACE_START, 2, 7, vrs);
  const int vre = std::min(vrs + 2, v_total);
  // Only the low four bits of the end are stored: a start of 242 ends at 244, stored as 0xa4.
  list[R_VRETRACE_END].value = static_cast<uint8_t>((vre & 0x0f) | 0xa0);
  const int vbs = std::min(v_display + 2, vrs);
  list[R_VBLANK_START].value = static_cast<uint8_t>(vbs);
  // Blank start keeps bit 8 in overflow bit 3 but bit 9 in the maximum scan register, so
  // set_vertical cannot store it.
  uint8_t& ov = list[R_OVERFLOW].value;
  ov = static_cast<uint8_t>((ov & ~0x08) | ((vbs >> 8) & 1) << 3);
  uint8_t& max_scan = list[R_MAX_SCAN].value;
  max_scan = static_cast<uint8_t>((max_scan & ~0x20) | ((vbs >> 9) & 1) << 5);
  list[R_VBLANK_END].value = static_cast<uint8_t>(std::min(vre + 2, v_total));
}

Mach64Clock mach64_clock_calc(int frequency) {
  const Mach64Info& m = mach64_info;
  if (m.ref_frequency <= 0 || m.ref_divider <= 0) return Mach64Clock{};
  // The lower bound is itself limited by the maximum, because std::clamp requires ordered bounds.
  const int f = std::clamp(frequency, std::min(m.min_frequency, m.max_frequency), m.max_frequency);
  // Q is the multiplier before any divider. For 1400 with reference 1432 and divider 33 it is
  // 16.13, which selects factor 12: N is 194 and the frequency reached is 1403.
  float q = static_cast<float>(static_cast<double>(f) * m.ref_divider / (2.0 * m.ref_frequency));
  errorlog_printf("15.75KHz: Q:%d\n", static_cast<int>(q));
  // Post divider and external divider by the range of Q; the product of
  // both dividers is the factor.
  struct Range {
    float above;
    int post, external, factor;
  };
  // Each limit is 255 divided by the factor of the next entry. The search therefore finds the
  // largest factor that keeps N within 8 bits, which gives the finest steps.
  static constexpr Range ranges[] = {
      {127.5f, 0, 0, 1}, {85.0f, 1, 0, 2}, {63.75f, 0, 1, 3}, {42.5f, 2, 0, 4},
      {31.875f, 2, 1, 6}, {21.25f, 3, 0, 8}, {0.0f, 3, 1, 12},
  };
  if (q > 255) {
    errorlog_printf("15.75KHz: Q too big\n");
    q = 255;
  }
  const Range* r = ranges;
  while (r + 1 < std::end(ranges) && !(q > r->above)) r++;
  Mach64Clock c{};
  c.post_divider = r->post;
  c.external_divider = r->external;
  const int factor = r->factor;
  c.n = static_cast<int>(q * factor + 0.5);
  // Recomputed from the rounded N in integer arithmetic; ati_setmode scales the line total by this
  // value, not by the requested one.
  c.frequency = c.n * 2 * m.ref_frequency / (factor * m.ref_divider);
  errorlog_printf("15.75KHz: MACH64 N val:%d\n", c.n);
  errorlog_printf("15.75KHz: MACH64 Post Div val:%d\n", c.post_divider);
  errorlog_printf("15.75KHz: MACH64 external div:%d\n", c.external_divider);
  return c;
}
