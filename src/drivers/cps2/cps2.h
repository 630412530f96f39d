// The CPS2 board: the 68000 maps, the opcode image built from two ROM images,
// the EEPROM port, the frame interrupt and the machine description.
#pragma once

#include <cstdint>

#include "cpu/m68000/asmintf.h"
#include "devices/eeprom.h"
#include "driver.h"
#include "memory.h"

// 68000 handlers.
uint16_t cps2_eeprom_port_r(uint32_t offset, uint16_t mem_mask);
void cps2_eeprom_port_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
uint16_t cps2_qsound_volume_r(uint32_t offset, uint16_t mem_mask);
uint16_t cps2_unknown_r(uint32_t offset, uint16_t mem_mask);

// PC-relative operand readers: the opcode image inside the CPU's range, the
// memory map outside it.
int cps2_pcrel_read_byte(uint32_t address);
int cps2_pcrel_read_word(uint32_t address);
uint32_t cps2_pcrel_read_long(uint32_t address);
extern M68kPcrelReaders cps2_pcrel_readers;

int cps2_frame_irq();
// The interrupt-loop counter cps2_frame_irq asks (cpu_getiloops).
extern int (*cps2_getiloops)();
void cps2_driver_init();
void cps2_nvram(FakeFileHandle* file, int write);


extern const MapEntry cps2_readmem[];
extern const MemoryWriteEntry cps2_writemem[];
extern const EEPROMConfig cps2_eeprom_config;
extern const MachineDesc machine_driver_cps2;
