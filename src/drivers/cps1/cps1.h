// The CPS1 board family: the 68000 and Z80 memory maps, the board's I/O
// handlers, the interrupt functions, the machine descriptions, the game init
// and the NVRAM handlers.
#pragma once

#include <cstdint>

#include "devices/eeprom.h"
#include "driver.h"
#include "memory.h"
#include "sound/adpcm.h"
#include "sound/qsound.h"
#include "sound/ym2151intf.h"

// Board state (reset by cps1_driver_init at each machine start).
extern int cps1_sound_latch2;
extern int dial_reference[2];
// The QSound board's Z80 RAM at 0xc000-0xcfff and 0xf000-0xffff, filled in
// by the memory system; null on the OKI board.
extern uint8_t* qsound_sharedram1;
extern uint8_t* qsound_sharedram2;
constexpr uint32_t QSOUND_SHAREDRAM_BYTES = 0x1000;

// 68000 handlers.
uint16_t cps1_input_r(uint32_t offset, uint16_t mem_mask);
uint16_t cps1_input5_r(uint32_t offset, uint16_t mem_mask);
uint16_t cps1_input6_r(uint32_t offset, uint16_t mem_mask);
uint16_t cps1_dial0_r(uint32_t offset, uint16_t mem_mask);
uint16_t cps1_dial1_r(uint32_t offset, uint16_t mem_mask);
void cps1_dial0_reset_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void cps1_dial1_reset_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void cps1_coinctrl_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void cps1_coinctrl2_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void cps1_sound_command_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void cps1_sound_latch2_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
uint16_t cps1_qsound_rom_r(uint32_t offset, uint16_t mem_mask);
uint16_t qsound_sharedram1_r(uint32_t offset, uint16_t mem_mask);
void qsound_sharedram1_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
uint16_t qsound_sharedram2_r(uint32_t offset, uint16_t mem_mask);
void qsound_sharedram2_w(uint32_t offset, uint16_t data, uint16_t mem_mask);

// Z80 handlers.
uint8_t cps1_sound_latch2_r(uint32_t offset);
void cps1_snd_bankswitch_w(uint32_t offset, uint8_t data);
void qsound_banksw_w(uint32_t offset, uint8_t data);

// Interrupts.
int cps1_vblank_irq();
int cps1_qsound_vblank_irq();
void cps1_ym2151_irq(int state);

void cps1_driver_init();
// Saves the sound Z80's bank window (the OKI and the QSound boards alike).
void cps_sound_bank_register_state();
void cps1_qsound_nvram(FakeFileHandle* file, int write);
void cps1_pang3_nvram(FakeFileHandle* file, int write);

// cps_video_update in the machine descriptions' video update slot; the CPS
// update takes no full-refresh flag.
void cps_video_update_hook(HostBitmap* bitmap, int full_refresh);

// Maps.
extern const MapEntry cps1_readmem[];
extern const MemoryWriteEntry cps1_writemem[];
extern const MapEntry cps1_sound_readmem[];
extern const MemoryWriteEntry cps1_sound_writemem[];
extern const MapEntry qsound_readmem[];
extern const MemoryWriteEntry qsound_writemem[];

// Chip configurations.
extern const YM2151Config cps1_ym2151_config;
extern const OKIM6295Config cps1_okim6295_config_forgottn;
extern const OKIM6295Config cps1_okim6295_config;
extern const QSoundConfig cps1_qsound_config;
extern const EEPROMConfig cps1_qsound_eeprom_config;
extern const EEPROMConfig cps1_pang3_eeprom_config;

// Machine descriptions.
extern const MachineDesc machine_driver_qsound;
extern const MachineDesc machine_driver_forgottn;
extern const MachineDesc machine_driver_cps1;
extern const MachineDesc machine_driver_sf2;
extern const MachineDesc machine_driver_sf2accp2;
extern const MachineDesc machine_driver_pang3;
