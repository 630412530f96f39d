/*
 * Models in memory the I/O ports of a VGA and an optional Mach64 card, so that register
 * programming can run and be inspected without hardware. Writes are logged and then decoded, reads
 * decoded and then logged; the Mach64 gets first claim on a port and the VGA's index and data
 * pairs take the rest. One Ports object holds both chips, the log and the current mode. Setting a
 * mode refills the VGA's CRTC and the card's CRTC registers, and installing a card gives it the
 * mode already set.
 */
#include "ports.h"

#include <array>
#include <cstddef>

namespace {

// CRTC of the standard 640x480 mode; offset, display ends and overflow bits
// are then fitted to the mode that is set.
constexpr std::array<uint8_t, 25> kStandardCrtc = {
    0x5f, 0x4f, 0x50, 0x82, 0x54, 0x80, 0x0b, 0x3e, 0x00, 0x40, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0xea, 0x8c, 0xdf, 0x28, 0x00, 0xe7, 0x04, 0xe3, 0xff,
};
constexpr uint8_t kStandardMisc = 0xe3;
constexpr uint16_t kSparseDefaultBase = 0x2ec;

// Most index registers are a full byte and their arrays have 256 entries, so no index a program
// writes can leave them. The attribute index is masked to 5 bits where it is used.
struct Vga {
  std::array<uint8_t, 256> crtc{};
  uint8_t crtc_index = 0;
  uint8_t misc = kStandardMisc;
  std::array<uint8_t, 32> attribute{};
  bool attribute_data = false;  // flip-flop: false = next write is an index
  uint8_t attribute_index = 0;
  std::array<uint8_t, 256> sequencer{};
  uint8_t sequencer_index = 0;
  std::array<uint8_t, 256> graphics{};
  uint8_t graphics_index = 0;
};

struct Mach64 {
  bool present = false;
  Mach64Card card;
  std::array<uint32_t, MACH64_REGISTERS> reg{};
  std::array<uint8_t, 64> pll{};
  uint8_t pll_address = 0;
  bool pll_write = false;
  int selected_clock = 0;
};

struct Ports {
  Vga vga;
  Mach64 mach64;
  std::vector<PortAccess> log;
  // Kept apart from the registers so that a card installed later can be loaded with the same mode.
  int width = 640, height = 480, line_pixels = 640, depth = 16;
};
Ports ports;

// Sparse index of each block register, -1 when it has no sparse address.
constexpr std::array<int8_t, MACH64_REGISTERS> sparse_of = [] {
  std::array<int8_t, MACH64_REGISTERS> s{};
  // 0 is a real sparse index, so unmapped registers need -1.
  for (auto& v : s) v = -1;
  const int pairs[][2] = {
      {MACH64_CRTC_H_TOTAL_DISP, 0},   {MACH64_CRTC_H_SYNC_STRT_WID, 1}, {MACH64_CRTC_V_TOTAL_DISP, 2},
      {MACH64_CRTC_V_SYNC_STRT_WID, 3}, {MACH64_CRTC_VLINE_CRNT_VLINE, 4}, {MACH64_CRTC_OFF_PITCH, 5},
      {MACH64_CRTC_GEN_CNTL, 7},       {MACH64_DSP_CONFIG, 8},           {MACH64_DSP_ON_OFF, 9},
      {MACH64_OVR_WID_LEFT_RIGHT, 9},  {MACH64_OVR_WID_TOP_BOTTOM, 10},  {MACH64_SCRATCH_REG0, 17},
      {MACH64_CLOCK_CNTL, 18},         {MACH64_MEM_CNTL, 20},            {MACH64_DAC_CNTL, 24},
      {MACH64_CONFIG_CHIP_ID, 27},     {MACH64_CONFIG_STAT0, 28},
  };
  for (const auto& p : pairs) s[p[0]] = static_cast<int8_t>(p[1]);
  return s;
}();

// The register a sparse index decodes to.  Sparse 9 answers as the left/right
// overscan: the display FIFO registers are reached by block I/O only.
int block_of_sparse(int sparse) {
  if (sparse == 9) return MACH64_OVR_WID_LEFT_RIGHT;
  for (int r = 0; r < MACH64_REGISTERS; r++) {
    if (sparse_of[r] == sparse) return r;
  }
  return -1;
}

// A card without a base of its own answers at the default one. Block I/O does not come through
// here.
uint16_t sparse_base() {
  return ports.mach64.card.io_base != 0 ? ports.mach64.card.io_base : kSparseDefaultBase;
}

// Register and byte lane of a port on the Mach64, false when it is not one.
bool mach64_decode(uint16_t port, int* reg, int* lane) {
  const Mach64& m = ports.mach64;
  if (!m.present) return false;
  if (m.card.block_io) {
    // Block I/O lays the registers out four bytes apart: offset 0x12 is register 4, lane 2.
    const int offset = port - m.card.io_base;
    if (offset < 0 || offset >= 4 * MACH64_REGISTERS) return false;
    *reg = offset / 4;
    *lane = offset % 4;
    return true;
  }
  const int offset = port - sparse_base();
  // Sparse registers lie 1024 ports apart, and only the first four ports of each step answer. With
  // the default base, 0x52ed is offset 0x5001: index 20, the memory control register, lane 1.
  if (offset < 0 || offset % 1024 >= 4) return false;
  *reg = block_of_sparse(offset / 1024);
  *lane = offset % 1024;
  return *reg >= 0;
}

void mach64_write_byte(int reg, int lane, uint8_t value) {
  Mach64& m = ports.mach64;
  // The clock register is also the way into the PLL: lane 1 sets the address and the write enable,
  // and lane 2 then carries the data. Writing 0x16 to lane 1 selects PLL register 5 for writing.
  if (reg == MACH64_CLOCK_CNTL) {
    if (lane == 0) m.selected_clock = value & 3;
    if (lane == 1) {
      m.pll_address = (value >> 2) & 0x3f;
      m.pll_write = (value & 2) != 0;
    }
    if (lane == 2 && m.pll_write) m.pll[m.pll_address] = value;
  }
  // A faulty scratch register drops writes, so a program that writes a pattern and reads it back
  // sees a mismatch.
  if (reg == MACH64_SCRATCH_REG0 && m.card.scratch_faulty) return;
  if (reg == MACH64_CONFIG_CHIP_ID) return;  // read-only
  // Replaces one byte and keeps the other three: lane 2 changes bits 16 to 23.
  const int shift = lane * 8;
  m.reg[reg] = (m.reg[reg] & ~(0xffu << shift)) | (static_cast<uint32_t>(value) << shift);
}

uint8_t mach64_read_byte(int reg, int lane) {
  const Mach64& m = ports.mach64;
  // Reads the PLL register last addressed, whether or not writing was enabled.
  if (reg == MACH64_CLOCK_CNTL && lane == 2) return m.pll[m.pll_address];
  return static_cast<uint8_t>(m.reg[reg] >> (lane * 8));
}

void crtc_write(uint8_t value) {
  Vga& v = ports.vga;
  const int i = v.crtc_index;
  if ((v.crtc[0x11] & 0x80) && i <= 7) {
    // Registers 0 to 7 are write-protected; only the line-compare bit of the
    // overflow register gets through.
    if (i == 7) v.crtc[7] = static_cast<uint8_t>((v.crtc[7] & ~0x10) | (value & 0x10));
    return;
  }
  v.crtc[i] = value;
}

void write_byte(uint16_t port, uint8_t value) {
  Vga& v = ports.vga;
  int reg = 0, lane = 0;
  if (mach64_decode(port, &reg, &lane)) {
    mach64_write_byte(reg, lane, value);
    return;
  }
  switch (port) {
    case 0x3c0:
      // One port takes index and data in turn. Reading 0x3da resets the turn, so a program does
      // that first to be sure its next write is an index.
      if (!v.attribute_data) {
        v.attribute_index = value;
      } else {
        v.attribute[v.attribute_index & 0x1f] = value;
      }
      v.attribute_data = !v.attribute_data;
      break;
    case 0x3c2: v.misc = value; break;
    case 0x3c4: v.sequencer_index = value; break;
    case 0x3c5: v.sequencer[v.sequencer_index] = value; break;
    case 0x3ce: v.graphics_index = value; break;
    case 0x3cf: v.graphics[v.graphics_index] = value; break;
    case 0x3d4: v.crtc_index = value; break;
    case 0x3d5: crtc_write(value); break;
    default: break;
  }
}

uint8_t read_byte(uint16_t port) {
  Vga& v = ports.vga;
  int reg = 0, lane = 0;
  if (mach64_decode(port, &reg, &lane)) return mach64_read_byte(reg, lane);
  switch (port) {
    case 0x3c0: return v.attribute_index;
    case 0x3c1: return v.attribute[v.attribute_index & 0x1f];
    case 0x3c4: return v.sequencer_index;
    case 0x3c5: return v.sequencer[v.sequencer_index];
    case 0x3cc: return v.misc;
    case 0x3ce: return v.graphics_index;
    case 0x3cf: return v.graphics[v.graphics_index];
    case 0x3d4: return v.crtc_index;
    case 0x3d5: return v.crtc[v.crtc_index];
    case 0x3da:
      v.attribute_data = false;
      return 0;
    default: return 0xff;  // nothing answers
  }
}

void record(bool write, int width, uint16_t port, uint32_t value) {
  // Entries pile up until port_log_clear or a reset. A word or long access is one entry, though it
  // reaches several registers or lanes.
  ports.log.push_back(PortAccess{write, width, port, value});
}

int bytes_per_pixel(int depth) { return depth == 32 ? 4 : depth == 8 ? 1 : 2; }

// Mach64 pixel width field of CRTC_GEN_CNTL.
uint32_t pixel_width_code(int depth) {
  switch (depth) {
    case 8: return 2;
    case 15: return 3;
    case 32: return 6;
    default: return 4;
  }
}

void mach64_load_mode() {
  Mach64& m = ports.mach64;
  const Ports& p = ports;
  // Horizontal values count characters of 8 pixels. For 640x480 the display ends are 79 and 479,
  // and the totals 99 and 524, each display end in the upper half of its register.
  const uint32_t h_chars = static_cast<uint32_t>(p.width / 8);
  m.reg[MACH64_CRTC_H_TOTAL_DISP] = ((h_chars - 1) & 0x1ff) << 16 | ((h_chars + 19) & 0x1ff);
  m.reg[MACH64_CRTC_V_TOTAL_DISP] = static_cast<uint32_t>((p.height - 1) & 0x7ff) << 16 |
                                    static_cast<uint32_t>((p.height + 44) & 0x7ff);
  // The pitch is in units of 8 pixels, in the top ten bits: 640 pixels give 80.
  m.reg[MACH64_CRTC_OFF_PITCH] = static_cast<uint32_t>((p.line_pixels / 8) & 0x3ff) << 22;
  m.reg[MACH64_CRTC_GEN_CNTL] = 0x03000000u | pixel_width_code(p.depth) << 8 | m.card.gen_cntl_extra;
}

}  // namespace

void outportb(uint16_t port, uint8_t value) {
  record(true, 8, port, value);
  write_byte(port, value);
}

void outportw(uint16_t port, uint16_t value) {
  record(true, 16, port, value);
  int reg = 0, lane = 0;
  if (mach64_decode(port, &reg, &lane)) {
    mach64_write_byte(reg, lane, static_cast<uint8_t>(value));
    // A word at lane 3 has no next lane in this register, so its high byte is dropped.
    if (lane < 3) mach64_write_byte(reg, lane + 1, static_cast<uint8_t>(value >> 8));
    return;
  }
  // Index in the low byte, data in the high byte.
  write_byte(port, static_cast<uint8_t>(value));
  // Writing 0x0c11 to 0x3d4 selects CRTC register 0x11 and stores 0x0c there, which also lifts the
  // write protection of registers 0 to 7.
  write_byte(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

void outportl(uint16_t port, uint32_t value) {
  record(true, 32, port, value);
  int reg = 0, lane = 0;
  // Long accesses reach only the Mach64, and only at a register's first byte; others are logged
  // without effect.
  if (mach64_decode(port, &reg, &lane) && lane == 0) {
    // Low byte first, so one long write to the clock register sets the PLL address before its data
    // byte arrives.
    for (int b = 0; b < 4; b++) mach64_write_byte(reg, b, static_cast<uint8_t>(value >> (8 * b)));
  }
}

uint8_t inportb(uint16_t port) {
  const uint8_t v = read_byte(port);
  record(false, 8, port, v);
  return v;
}

uint16_t inportw(uint16_t port) {
  const uint16_t v = static_cast<uint16_t>(read_byte(port) | read_byte(static_cast<uint16_t>(port + 1)) << 8);
  record(false, 16, port, v);
  return v;
}

uint32_t inportl(uint16_t port) {
  // All ones is the answer when no register takes the access.
  uint32_t v = 0xffffffffu;
  int reg = 0, lane = 0;
  if (mach64_decode(port, &reg, &lane) && lane == 0) {
    v = 0;
    for (int b = 0; b < 4; b++) v |= static_cast<uint32_t>(mach64_read_byte(reg, b)) << (8 * b);
  }
  record(false, 32, port, v);
  return v;
}

const std::vector<PortAccess>& port_log() { return ports.log; }
void port_log_clear() { ports.log.clear(); }

uint8_t vga_crtc(int index) { return ports.vga.crtc[static_cast<uint8_t>(index)]; }
uint8_t vga_misc_output() { return ports.vga.misc; }
uint8_t vga_attribute(int index) { return ports.vga.attribute[index & 0x1f]; }

int mach64_sparse_index(int reg) { return reg >= 0 && reg < MACH64_REGISTERS ? sparse_of[reg] : -1; }

void mach64_install(const Mach64Card* card) {
  Mach64& m = ports.mach64;
  // Wipes the previous card first, so a null card simply removes it.
  m = Mach64{};
  if (card == nullptr) return;
  m.present = true;
  m.card = *card;
  m.reg[MACH64_CONFIG_CHIP_ID] = card->chip_id;
  m.reg[MACH64_MEM_CNTL] = card->mem_cntl;
  m.reg[MACH64_CONFIG_STAT0] = card->config_stat0;
  m.reg[MACH64_DSP_CONFIG] = card->dsp_config;
  m.reg[MACH64_DSP_ON_OFF] = card->dsp_on_off;
  // Comes after the card is copied, because it adds the card's extra bits to the general control
  // register.
  mach64_load_mode();
}

bool mach64_present() { return ports.mach64.present; }

// The inverse of mach64_decode for lane 0, for a register the card's addressing mode can reach.
uint16_t mach64_port(int reg) {
  const Mach64Card& c = ports.mach64.card;
  if (c.block_io) return static_cast<uint16_t>(c.io_base + 4 * reg);
  return static_cast<uint16_t>(sparse_base() + 1024 * mach64_sparse_index(reg));
}

uint32_t mach64_register(int reg) { return reg >= 0 && reg < MACH64_REGISTERS ? ports.mach64.reg[reg] : 0; }
uint8_t mach64_pll(int reg) { return ports.mach64.pll[reg & 0x3f]; }
int mach64_selected_clock() { return ports.mach64.selected_clock; }

void video_ports_set_mode(int width, int height, int line_pixels, int depth) {
  ports.width = width;
  ports.height = height;
  ports.line_pixels = line_pixels;
  ports.depth = depth;
  Vga& v = ports.vga;
  v.crtc.fill(0);
  // Written straight into the array, since crtc_write would block registers 0 to 7: the table's
  // value for 0x11 has the protection bit set.
  for (size_t i = 0; i < kStandardCrtc.size(); i++) v.crtc[i] = kStandardCrtc[i];
  v.misc = kStandardMisc;
  v.crtc[0x01] = static_cast<uint8_t>(width / 8 - 1);
  const int vde = height - 1;
  v.crtc[0x12] = static_cast<uint8_t>(vde);
  v.crtc[0x07] = static_cast<uint8_t>((v.crtc[0x07] & ~0x42) | ((vde >> 8) & 1) << 1 | ((vde >> 9) & 1) << 6);
  // Bytes per line over 8: 640 pixels at 16 bits give 160.
  v.crtc[0x13] = static_cast<uint8_t>(line_pixels * bytes_per_pixel(depth) / 8);
  v.attribute_data = false;
  if (ports.mach64.present) mach64_load_mode();
}

void video_ports_reset() {
  // Also removes the card and empties the log.
  ports = Ports{};
  video_ports_set_mode(640, 480, 640, 16);
}

namespace {
// Runs the reset during static initialisation, after ports is built above, so a mode is in place
// before main.
const bool ports_ready = (video_ports_reset(), true);
}  // namespace
