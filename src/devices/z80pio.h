// Z80 PIO: two 8-bit ports (A and B) between a CPU and a peripheral, each in
// output, input, bidirectional or bit-control mode, with a ready/strobe
// handshake and interrupts on the Z80 daisy chain.  One chip.
#pragma once

#include <cstdint>

#include "memory.h"

constexpr int PIO_MAX_CHIPS = 1;

// Port modes; a bit-control mode word leaves PIO_MODE_DIRECTION until the
// direction word follows.
constexpr int PIO_MODE_OUTPUT = 0;
constexpr int PIO_MODE_INPUT = 1;
constexpr int PIO_MODE_BIDIRECTIONAL = 2;
constexpr int PIO_MODE_BIT = 3;
constexpr int PIO_MODE_DIRECTION = 0x13;

// Interrupt control bits (bits 4-7 of the interrupt control word).
constexpr int PIO_INT_ENABLE = 0x80;
constexpr int PIO_INT_AND = 0x40;
constexpr int PIO_INT_HIGH = 0x20;
constexpr int PIO_INT_MASK_FOLLOWS = 0x10;

struct PioConfig {
  int32_t count;  // chips, at most 1
  void (*interrupt[2])(int state);
  void (*ready_a[PIO_MAX_CHIPS])(int level);
  void (*ready_b[PIO_MAX_CHIPS])(int level);
};

struct PioChip {
  int32_t vector[2];
  void (*interrupt)(int state);
  void (*ready_callback[2])(int level);  // may be null
  int32_t mode[2];
  int32_t int_control[2];
  int32_t mask[2];
  int32_t direction[2];  // bit mode: 1 = input
  int32_t ready[2];
  int32_t input[2];   // from the peripheral
  int32_t output[2];  // from the CPU
  int32_t strobe[2];
  int32_t daisy_state[2];  // bit 0 requests, bit 1 under service
};

extern PioChip pio_chip;

void pio_init(const PioConfig* config);
void pio_reset(int chip);
// The CPU side; port 0 is A, any other B.
void pio_control_write(int chip, int port, int data);
int pio_control_read(int chip, int port);
void pio_data_write(int chip, int port, int data);
int pio_data_read(int chip, int port);
// The peripheral side.
void pio_port_write(int chip, int port, int data);
int pio_port_read(int chip, int port);
void pio_strobe_a_write(int chip, int state);
void pio_strobe_b_write(int chip, int state);
// Recomputes the port's interrupt request.
void pio_check_irq(int chip, int port);
// The chip's daisy-chain entry: reset pio_reset, ack, reti, param the chip.
int pio_daisy_ack(int chip);
void pio_daisy_reti(int chip);

// Handlers of chip 0: offset 0 port A data, 1 A control, 2 B data, 3 B control.
void pio0_reset();
void pio0_write(uint32_t offset, uint8_t data);
uint8_t pio0_read(uint32_t offset);
uint8_t pio0_port_a_read(uint32_t offset);
uint8_t pio0_port_b_read(uint32_t offset);
void pio0_port_a_write(uint32_t offset, uint8_t data);
void pio0_port_b_write(uint32_t offset, uint8_t data);
