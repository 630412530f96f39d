// Intel 8255 programmable peripheral interface: ports A, B and C and a
// control register per chip, in mode 0 (simple input and output) only.  A
// driver describes up to four chips and maps ppi_chipN_read / ppi_chipN_write
// with the register (0-3) as the offset.
#pragma once

#include <cstdint>

#include "memory.h"

constexpr int PPI_MAX_CHIPS = 4;

struct PpiInterface {
  int32_t count;  // chips, at most PPI_MAX_CHIPS
  ReadHandler8 port_a_read[PPI_MAX_CHIPS];
  ReadHandler8 port_b_read[PPI_MAX_CHIPS];
  ReadHandler8 port_c_read[PPI_MAX_CHIPS];
  WriteHandler8 port_a_write[PPI_MAX_CHIPS];
  WriteHandler8 port_b_write[PPI_MAX_CHIPS];
  WriteHandler8 port_c_write[PPI_MAX_CHIPS];
};

struct PpiChip {
  ReadHandler8 port_read[3];    // A, B, C; null = none
  WriteHandler8 port_write[3];
  int32_t group_a_mode;         // control bits 5-6
  int32_t group_b_mode;         // control bit 2
  int32_t input_mask[3];        // 1 bits are inputs
  int32_t latch[3];             // last value written to the port
};

extern PpiChip ppi_chips[PPI_MAX_CHIPS];
extern int ppi_chip_count;

// Takes the handlers of the interface's chips and makes every port an input
// (control 0x1b) without calling the write handlers.
void ppi_init(const PpiInterface* intf);
int ppi_read(int chip, int reg);
void ppi_write(int chip, int reg, int data);

// The map handlers of chip N.
template <int N>
uint8_t ppi_chip_read(uint32_t offset) {
  return static_cast<uint8_t>(ppi_read(N, static_cast<int>(offset)) & 0xff);
}
template <int N>
void ppi_chip_write(uint32_t offset, uint8_t data) {
  ppi_write(N, static_cast<int>(offset), data & 0xff);
}
inline constexpr ReadHandler8 ppi_chip0_read = ppi_chip_read<0>;
inline constexpr ReadHandler8 ppi_chip1_read = ppi_chip_read<1>;
inline constexpr ReadHandler8 ppi_chip2_read = ppi_chip_read<2>;
inline constexpr ReadHandler8 ppi_chip3_read = ppi_chip_read<3>;
inline constexpr WriteHandler8 ppi_chip0_write = ppi_chip_write<0>;
inline constexpr WriteHandler8 ppi_chip1_write = ppi_chip_write<1>;
inline constexpr WriteHandler8 ppi_chip2_write = ppi_chip_write<2>;
inline constexpr WriteHandler8 ppi_chip3_write = ppi_chip_write<3>;

// Handlers changed after ppi_init; a chip outside the array is ignored.
void ppi_set_port_a_read(int chip, ReadHandler8 handler);
void ppi_set_port_b_read(int chip, ReadHandler8 handler);
void ppi_set_port_c_read(int chip, ReadHandler8 handler);
void ppi_set_port_a_write(int chip, WriteHandler8 handler);
void ppi_set_port_b_write(int chip, WriteHandler8 handler);
void ppi_set_port_c_write(int chip, WriteHandler8 handler);
