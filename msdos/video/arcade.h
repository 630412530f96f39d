// 15.75 kHz arcade-monitor modes: drivers that reprogram the timing of the
// 640x480 VESA mode, the ATI Mach64 one (clock synthesiser, CRTC, display
// FIFO) and a generic one (standard VGA CRTC, doubled line length).
#pragma once

#include <cstdint>

struct ArcadeMonitorDriver {
  char name[64];
  int (*detect)();            // non-zero when usable
  int (*adjust)(int width);   // virtual width to ask of the VESA driver
  int (*setmode)(int double_lines, int width, int height);  // 1 on success
  void (*reset)();            // at display close
};

extern const ArcadeMonitorDriver arcade_drivers[2];  // "ATI", "Generic"

// Stores the first driver whose detect accepts: 1, or 0 (none).
int arcade_driver_find(const ArcadeMonitorDriver** out);

extern int arcade_interlaced;
void arcade_interlace_set(int flag);
// After every blit: two retraces while an interlaced display is waited for.
void arcade_interlace_wait();

// One entry of a VGA register list.
struct VgaRegister {
  uint32_t port;
  uint8_t index;
  uint8_t value;
};
constexpr int GENERIC_REGISTER_COUNT = 17;
extern const VgaRegister generic_640x480_registers[GENERIC_REGISTER_COUNT];

void vga_regs_write(const VgaRegister* list, int count);
// Centres a 17-entry list in the order of generic_640x480_registers.
void vga_regs_center(VgaRegister* list);

// The Mach64 synthesiser setting for a pixel clock (10 kHz units).
struct Mach64Clock {
  int n;
  int post_divider;
  int external_divider;
  int frequency;  // reached, 10 kHz units
};
struct Mach64Info {
  bool block_io;
  uint16_t io_base;
  int clock_type, clock_number;
  int ref_frequency, ref_divider, min_frequency, max_frequency, memory_clock;
  int chip_id, chip_revision, chip_type;
  int memory_size, memory_type;
  bool fifo_programmed;
  uint16_t saved_fifo_on_off, saved_fifo_config;
};
extern Mach64Info mach64_info;
Mach64Clock mach64_clock_calc(int frequency);
