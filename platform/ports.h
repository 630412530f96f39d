// I/O ports of the video card: a VGA (miscellaneous output, CRTC, attribute
// controller, input status) and, when fitted, an ATI Mach64 with its clock
// synthesiser.  Every access is recorded; reads answer from a register set
// that a mode set loads with the standard values of that mode.
#pragma once

#include <cstdint>
#include <vector>

void outportb(uint16_t port, uint8_t value);
void outportw(uint16_t port, uint16_t value);
void outportl(uint16_t port, uint32_t value);
uint8_t inportb(uint16_t port);
uint16_t inportw(uint16_t port);
uint32_t inportl(uint16_t port);

struct PortAccess {
  bool write;
  int width;  // 8, 16 or 32
  uint16_t port;
  uint32_t value;
  bool operator==(const PortAccess&) const = default;
};

// Every access since the last clear, in order.
const std::vector<PortAccess>& port_log();
void port_log_clear();

// VGA registers as they stand (no access is recorded).
uint8_t vga_crtc(int index);
uint8_t vga_misc_output();
uint8_t vga_attribute(int index);

// Mach64 register numbers (block I/O index); the sparse index is looked up.
enum Mach64Reg {
  MACH64_CRTC_H_TOTAL_DISP = 0,
  MACH64_CRTC_H_SYNC_STRT_WID = 1,
  MACH64_CRTC_V_TOTAL_DISP = 2,
  MACH64_CRTC_V_SYNC_STRT_WID = 3,
  MACH64_CRTC_VLINE_CRNT_VLINE = 4,
  MACH64_CRTC_OFF_PITCH = 5,
  MACH64_CRTC_GEN_CNTL = 7,
  MACH64_DSP_CONFIG = 8,
  MACH64_DSP_ON_OFF = 9,
  MACH64_OVR_WID_LEFT_RIGHT = 17,
  MACH64_OVR_WID_TOP_BOTTOM = 18,
  MACH64_SCRATCH_REG0 = 33,
  MACH64_CLOCK_CNTL = 36,
  MACH64_MEM_CNTL = 44,
  MACH64_DAC_CNTL = 49,
  MACH64_CONFIG_CHIP_ID = 56,
  MACH64_CONFIG_STAT0 = 57,
};
constexpr int MACH64_REGISTERS = 64;

// Sparse I/O index of a register, -1 when it has none.
int mach64_sparse_index(int reg);

// The Mach64 card: where its registers answer and what they hold at start.
struct Mach64Card {
  bool block_io = true;
  uint16_t io_base = 0;  // 0 with sparse I/O means 0x2ec
  bool scratch_faulty = false;  // the scratch register does not keep what is written
  uint32_t chip_id = 0;         // CONFIG_CHIP_ID
  uint32_t mem_cntl = 0;
  uint32_t config_stat0 = 0;
  uint32_t gen_cntl_extra = 0;  // bits ORed into CRTC_GEN_CNTL at every mode set
  uint32_t dsp_config = 0;
  uint32_t dsp_on_off = 0;
};

// Fits a Mach64 (null removes it).  Its registers take the card's values and
// those of the mode in use.
void mach64_install(const Mach64Card* card);
bool mach64_present();
// The port of a Mach64 register as the card decodes it.
uint16_t mach64_port(int reg);
// A register or a clock-synthesiser register as it stands (not recorded).
uint32_t mach64_register(int reg);
uint8_t mach64_pll(int reg);
// The clock last selected through byte 0 of CLOCK_CNTL.
int mach64_selected_clock();

// Loads the standard register set of a width x height mode with lines of
// the given length (pixels) and bits per pixel; called by every mode set.
void video_ports_set_mode(int width, int height, int line_pixels, int depth);
// Back to the power-on state: no Mach64, 640x480 registers, empty log.
void video_ports_reset();
