// Neo-Geo machine: both CPUs' maps, the vblank and raster interrupts, the
// sound-command handshake, the program and sound-ROM banks, the driver init
// and the machine reset.
#pragma once

#include <cstdint>

#include "driver.h"
#include "input.h"
#include "memory.h"

struct TimerRecord;

#include "sound/ym2610intf.h"

// Banks of the core's bank table that the driver points.
constexpr int NEO_BANK_WORK_RAM = 1;
constexpr int NEO_BANK_BIOS = 3;
constexpr int NEO_BANK_PROGRAM = 4;  // the window at 0x200000
constexpr int NEO_BANK_Z80_8000 = 5;
constexpr int NEO_BANK_Z80_C000 = 6;
constexpr int NEO_BANK_Z80_E000 = 7;
constexpr int NEO_BANK_Z80_F000 = 8;

constexpr int NEO_LINES_PER_FRAME = 262;
constexpr int NEO_PIXELS_PER_LINE = 384;
constexpr int32_t NEO_IRQ2_NEVER = 1000;

extern uint32_t neo_irq2_pos;
extern int32_t irq2start;
extern int32_t current_rasterline;
extern int32_t current_scanline;
extern int32_t neo_vblank_pending;
extern int32_t neo_irq2_pending;
extern int32_t neo_irq2_line_flag;
extern int32_t neo_control_read_flag;
extern int32_t neo_sound_pending;
extern uint8_t neo_sound_reply;
extern int32_t neo_controller_select;
extern int32_t neo_alt_bios;

// The driver reaches the CPUs' interrupt inputs, the scheduler and the input
// ports through these; tests replace them with recorders and fake ports.
struct NeoMachineHooks {
  TimerRecord* (*set_irq_line)(int cpu, int line, int state);
  void (*generate_interrupt)(int cpu, int code);
  void (*spin_for_time)(double duration);
  uint16_t (*read_port)(int port);
  int (*getiloops)();                      // interrupt calls left in the frame
  int (*code_down_once)(ControlCode code);  // the raster-mode hotkey
};
extern NeoMachineHooks neo_hooks;
extern const NeoMachineHooks neo_default_hooks;

// 68000 handlers.
uint16_t neo_controller1_16_r(uint32_t offset, uint16_t mem_mask);
uint16_t neo_system_16_r(uint32_t offset, uint16_t mem_mask);
uint16_t neo_status_16_r(uint32_t offset, uint16_t mem_mask);
uint16_t neo_controller2_16_r(uint32_t offset, uint16_t mem_mask);
uint16_t neo_controller3_16_r(uint32_t offset, uint16_t mem_mask);
uint16_t neo_control_16_r(uint32_t offset, uint16_t mem_mask);
void neo_control_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void neo_irq2pos_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void neo_irq_ack_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void neo_bankswitch_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void neo_sound_command_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void neo_select_controller_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);

// Z80 ports (16-bit port addresses; the high byte is a window's bank number).
uint8_t neo_sound_port_r(uint32_t port);
void neo_sound_port_w(uint32_t port, uint8_t data);

// Points bank n at base and refreshes the opcode base when the active CPU
// fetches from that bank.
void neo_set_bank(int n, uint8_t* base);
// Raises or drops the 68000's interrupt from the two pending flags.
void neo_update_interrupts();
// The auto-animation step at vblank of one routine's counter (NEO_ANIM_*):
// with speed s the frame advances every s + 1 vblanks, bit 3 of the IRQ2
// control holding it.
void neo_animation_step(int routine);

// The standard BIOS's memory-card manager; the timer callback that puts the
// 68000 there after a reset that took the manager request.
constexpr uint32_t NEO_BIOS_CARD_MANAGER = 0xc1500a;
void neo_enter_card_manager(int param);

// Callbacks of the machine rows, the game records and the YM2610.
void neo_driver_init();
void neo_machine_reset();
int neo_vblank_irq();
int neo_raster_irq(int mode);
int neo_raster_irq_mode0();
int neo_raster_irq_mode1();
void neo_ym2610_irq(int state);

extern YM2610Config neo_ym2610_config;

// Maps and the three machine rows.
extern const MapEntry neo_readmem[];
extern const MemoryWriteEntry neo_writemem[];
extern const MapEntry neo_sound_readmem[];
extern const MemoryWriteEntry neo_sound_writemem[];
extern const MapEntry neo_sound_readport[];
extern const MapEntry neo_sound_writeport[];
extern const MachineDesc neo_machine_standard;
extern const MachineDesc neo_machine_raster;
extern const MachineDesc neo_machine_raster_polled;
