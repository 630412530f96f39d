// Sound command latches: the main CPU writes a byte or word, the sound CPU
// reads it.  A write is delivered by a zero-length timer at the end of the
// writer's time slice; a value overwritten before it was read is logged.
#pragma once

#include <cstdint>

constexpr int SOUND_LATCHES = 4;

// Latch n is 1 to 4; offsets are ignored.
template <int N>
uint8_t sound_cmd_latch_r(uint32_t offset);
template <int N>
uint16_t sound_cmd_latch_word_r(uint32_t offset, uint16_t mem_mask);
template <int N>
void sound_cmd_latch_w(uint32_t offset, uint8_t data);
// A set mask bit keeps the bit of the last word written.
template <int N>
void sound_cmd_latch_word_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
// Sets the latch to the cleared value at once.
template <int N>
void sound_cmd_latch_clear();
// The value the clear operations copy into a latch (all four).
void sound_cmd_latch_set_clear_value(int value);

// Registers the values of latches 1 to count (those the machine maps, with
// byte writes) with the save state; a duplicate call is ignored by the
// registry.
void sound_cmd_latch_register_state(int count);

// The forms the machines map.
uint8_t sound_cmd_latch1_r(uint32_t offset);
void sound_cmd_latch1_w(uint32_t offset, uint8_t data);
