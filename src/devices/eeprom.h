// The bit-serial EEPROM of the CPS boards: clock, data-in and reset lines
// driven by the game, one data-out line read back.  Bits collect as a string
// of '0'/'1' that is matched after every bit against the configured command
// patterns.  One EEPROM in the system.
#pragma once

#include <cstdint>

struct FakeFileHandle;

// Patterns: '0', '1', 'x'/'X' (any bit), '*' then '0' or '1' (skip leading
// bits up to the first equal to it); null = command absent.
struct EEPROMConfig {
  int32_t address_bits;
  int32_t data_bits;  // 16: 16-bit words; anything else: bytes
  const char* cmd_read;
  const char* cmd_write;
  const char* cmd_erase;
  const char* cmd_lock;
  const char* cmd_unlock;
  int32_t multi_read;
};

constexpr int EEPROM_MAX_BYTES = 1024;
constexpr int EEPROM_SERIAL_LENGTH = 40;

struct EEPROMState {
  uint8_t data[EEPROM_MAX_BYTES];
  uint8_t serial_buffer[EEPROM_SERIAL_LENGTH];
  int serial_count;
  int latch;
  int clock_line;
  int reset_line;
  int locked;
  uint32_t data_bits;  // output shift register of a read
  int address;
  int clock_count;
  int reset_delay;
  int reading;
  int set_up;  // bytes the file transfers may move: min(size, 1024), 0 when refused
  const EEPROMConfig* config;
};
extern EEPROMState eeprom;

void eeprom_setup(const EEPROMConfig* config);
void eeprom_data_in_w(int state);
void eeprom_clock_w(int state);
int eeprom_data_out_r();
void eeprom_reset_w(int state);
void eeprom_read_file(FakeFileHandle* file);
void eeprom_write_file(FakeFileHandle* file);
void eeprom_load_contents(const uint8_t* data, int length);
void eeprom_default_nvram(FakeFileHandle* file, int read_or_write);

bool eeprom_pattern_match(const char* buffer, const char* pattern, int n);
void eeprom_write_bit(int bit);

// The configuration eeprom_default_nvram sets up.
extern const EEPROMConfig eeprom_default_config;
