/*
 * Models a serial EEPROM as one global state driven through its pins. With the reset line at 0, a
 * rising clock either appends the latched data-in bit to the command string or, during a read,
 * shifts out the next bit. A completed command acts on the contents or the lock and empties the
 * string. A non-zero reset drops a partial command and ends a read. eeprom_setup comes first,
 * because the clock and the file transfers do nothing without the config and size it stores.
 */
#include "devices/eeprom.h"

#include <algorithm>
#include <cstring>

#include "osdepend.h"
#include "state.h"
#include "ui/ui_message.h"

EEPROMState eeprom;

const EEPROMConfig eeprom_default_config = {6, 16, "*110", "*101", "*111", "*10000xxxx", "*10011xxxx", 0};

namespace {

// Contents size in bytes; -1 when it cannot fit at all.
int64_t contents_size(const EEPROMConfig* c) {
  // The limits keep the shift within 64 bits: at most 64 << 30, which is 2 to the 36th.
  if (c->address_bits < 0 || c->address_bits > 30 || c->data_bits < 0 || c->data_bits > 64) return -1;
  // The default of 6 address and 16 data bits gives 16 << 6 = 1024 bits, or 128 bytes.
  return (int64_t{c->data_bits} << c->address_bits) / 8;
}

bool wide() { return eeprom.config->data_bits == 16; }

// Words are stored high byte first: word 5 is in bytes 10 and 11. An address outside the array
// reads 0, and write_word ignores it.
uint32_t read_word(int address) {
  const int64_t at = wide() ? 2 * int64_t{address} : address;
  if (at < 0 || at + (wide() ? 1 : 0) >= EEPROM_MAX_BYTES) return 0;
  return wide() ? uint32_t{eeprom.data[at]} << 8 | eeprom.data[at + 1] : eeprom.data[at];
}

void write_word(int address, uint32_t value) {
  const int64_t at = wide() ? 2 * int64_t{address} : address;
  if (at < 0 || at + (wide() ? 1 : 0) >= EEPROM_MAX_BYTES) return;
  if (wide()) {
    eeprom.data[at] = static_cast<uint8_t>(value >> 8);
    eeprom.data[at + 1] = static_cast<uint8_t>(value);
  } else {
    eeprom.data[at] = static_cast<uint8_t>(value);
  }
}

const char* buffer() { return reinterpret_cast<const char*>(eeprom.serial_buffer); }

// The number the bits at [from, from + n) of the buffer spell, first bit highest.
uint32_t bits_at(int from, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; i++) v = (v << 1) | (eeprom.serial_buffer[from + i] == '1' ? 1u : 0u);
  return v;
}

// Leaves the word unshifted. Data out looks at the bit just above the word, so it gives 0 until
// the first step_read brings up the top bit.
void load_word_for_read() {
  eeprom.data_bits = read_word(eeprom.address);
  errorlog_printf("EEPROM read %04x from address %02x\n", eeprom.data_bits, eeprom.address);
}

int address_mask() {
  // Clamped because eeprom_setup stores the config even when it refuses the size, and the shift
  // must stay valid.
  const int a = std::clamp(eeprom.config->address_bits, 0, 30);
  return (1 << a) - 1;
}

// Any state file contents: back into the range the device relies on.
void after_state_load() {
  // The last index is kept for the terminator, so the string functions stop inside the buffer
  // whatever was loaded.
  eeprom.serial_count = std::clamp(eeprom.serial_count, 0, EEPROM_SERIAL_LENGTH - 1);
  eeprom.serial_buffer[eeprom.serial_count] = 0;
  eeprom.serial_buffer[EEPROM_SERIAL_LENGTH - 1] = 0;
  if (eeprom.config != nullptr) eeprom.address = eeprom.address & address_mask();
  eeprom.clock_count = std::max(eeprom.clock_count, 0);
}

void step_read() {
  const EEPROMConfig* c = eeprom.config;
  // A whole word has been shifted out. In multi-read the next one is loaded here and its top bit
  // is brought up by the shift below, so words follow without a gap; the address wraps to 0 after
  // the last.
  if (eeprom.clock_count == c->data_bits && c->multi_read) {
    eeprom.address = (eeprom.address + 1) & address_mask();
    load_word_for_read();
    eeprom.clock_count = 0;
  }
  // Ones fill in from below, so without multi-read the clocks after the last data bit read 1.
  eeprom.data_bits = (eeprom.data_bits << 1) | 1;
  eeprom.clock_count++;
}

}  // namespace

void eeprom_setup(const EEPROMConfig* config) {
  eeprom.config = config;
  eeprom.set_up = 0;
  const int64_t size = contents_size(config);
  if (size < 0 || size > EEPROM_MAX_BYTES) {
    ui_post_message("EEPROM larger than eeprom allows");
    return;
  }
  // Set only once the size is accepted; after a refusal it stays 0 and the file transfers move
  // nothing.
  eeprom.set_up = static_cast<int>(size);
  std::memset(eeprom.data, 0xff, static_cast<size_t>(size));
  eeprom.serial_count = 0;
  eeprom.serial_buffer[0] = 0;
  eeprom.latch = 0;
  // With reset active, clocks are ignored until the driver writes 0 to the reset line.
  eeprom.reset_line = 1;
  eeprom.clock_line = 1;
  eeprom.address = 0;
  eeprom.reading = 0;
  // A part with no unlock command starts open, since nothing could open it later.
  eeprom.locked = config->cmd_unlock != nullptr ? 1 : 0;
  state_save_add_u8("eeprom", 0, "data", eeprom.data, EEPROM_MAX_BYTES);
  state_save_add_u8("eeprom", 0, "serial buffer", eeprom.serial_buffer, EEPROM_SERIAL_LENGTH);
  state_save_add_int("eeprom", 0, "clock line", &eeprom.clock_line);
  state_save_add_int("eeprom", 0, "reset line", &eeprom.reset_line);
  state_save_add_int("eeprom", 0, "locked", &eeprom.locked);
  state_save_add_int("eeprom", 0, "serial count", &eeprom.serial_count);
  state_save_add_int("eeprom", 0, "latch", &eeprom.latch);
  state_save_add_int("eeprom", 0, "reset delay", &eeprom.reset_delay);
  state_save_add_int("eeprom", 0, "clock count", &eeprom.clock_count);
  state_save_add_int("eeprom", 0, "data bits", reinterpret_cast<int*>(&eeprom.data_bits));
  state_save_add_int("eeprom", 0, "address", &eeprom.address);
  const auto& funcs = state_save_registry().postload;
  // A repeated setup must not register the hook twice.
  if (std::none_of(funcs.begin(), funcs.end(), [](const StateSaveFunc& f) { return f.func == after_state_load; }))
    state_save_postload_add(after_state_load);
}

// Matches the first n bits against the whole pattern. For "*110" and the bits 00110, the star
// skips both zeros, then 1, 1 and 0 match and both sides end together.
bool eeprom_pattern_match(const char* buf, const char* pattern, int n) {
  if (pattern == nullptr || n <= 0) return false;
  while (n > 0) {
    const char b = *buf, c = *pattern;
    if (b == 0 || c == 0) return b == c;
    switch (c) {
      case '0':
      case '1':
        if (b != c) return false;
        buf++;
        pattern++;
        n--;
        break;
      case 'x':
      case 'X':
        buf++;
        pattern++;
        n--;
        break;
      case '*': {
        const char c2 = pattern[1];
        if (c2 != '0' && c2 != '1') return false;
        if (b == c2) {
          // Only the star is dropped; the bit stays and is compared with the pattern character on
          // the next round.
          pattern++;
        } else {
          buf++;
          n--;
        }
        break;
      }
      default:
        return false;  // not a pattern character: never matches
    }
  }
  // The bits are used up, so a pattern with characters left has matched only in part.
  return *pattern == 0;
}

// The buffer is empty again; it stays terminated at its count, as a state
// loaded into it is.
namespace {
void restart_serial() {
  eeprom.serial_count = 0;
  eeprom.serial_buffer[0] = 0;
}
}  // namespace

void eeprom_write_bit(int bit) {
  if (eeprom.config == nullptr) return;
  // One place is kept for the terminator, so 39 bits fit and further ones are dropped.
  if (eeprom.serial_count >= EEPROM_SERIAL_LENGTH - 1) {
    errorlog_printf("error: EEPROM serial buffer overflow\n");
    return;
  }
  eeprom.serial_buffer[eeprom.serial_count++] = bit ? '1' : '0';
  eeprom.serial_buffer[eeprom.serial_count] = 0;

  const EEPROMConfig* c = eeprom.config;
  const int len = static_cast<int>(std::strlen(buffer()));
  const int a = c->address_bits, d = c->data_bits;
  // The address is the tail of the string, so only the bits before it are matched. With the
  // default config, 0110 000101 has length 10: the first 4 bits match the read pattern and the
  // last 6 give address 5.
  if (eeprom.serial_count > a && eeprom_pattern_match(buffer(), c->cmd_read, len - a)) {
    eeprom.address = static_cast<int>(bits_at(len - a, a));
    load_word_for_read();
    eeprom.clock_count = 0;
    eeprom.reading = 1;
    restart_serial();
  } else if (eeprom.serial_count > a && eeprom_pattern_match(buffer(), c->cmd_erase, len - a)) {
    const int address = static_cast<int>(bits_at(len - a, a));
    errorlog_printf("EEPROM erase address %02x\n", address);
    if (eeprom.locked)
      errorlog_printf("Error: EEPROM is locked\n");
    else
      write_word(address, 0);
    restart_serial();
  } else if (eeprom.serial_count > a + d && eeprom_pattern_match(buffer(), c->cmd_write, len - a - d)) {
    // Address and value follow the command, so a write runs when its last data bit arrives: with
    // the default config, 3 + 6 + 16 = 25 bits from the first 1.
    const int address = static_cast<int>(bits_at(len - a - d, a));
    const uint32_t value = bits_at(len - d, d);
    errorlog_printf("EEPROM write %04x to address %02x\n", value, address);
    if (eeprom.locked)
      errorlog_printf("Error: EEPROM is locked\n");
    else
      write_word(address, value);
    restart_serial();
  } else if (eeprom_pattern_match(buffer(), c->cmd_lock, len)) {
    errorlog_printf("EEPROM lock\n");
    eeprom.locked = 1;
    restart_serial();
  } else if (eeprom_pattern_match(buffer(), c->cmd_unlock, len)) {
    errorlog_printf("EEPROM unlock\n");
    eeprom.locked = 0;
    restart_serial();
  }
}

void eeprom_data_in_w(int state) { eeprom.latch = state; }

void eeprom_clock_w(int state) {
  // State 3 counts as a rising edge whatever the line was before.
  const bool rising = (state != 0 && eeprom.clock_line == 0) || state == 3;
  if (rising && eeprom.reset_line == 0 && eeprom.config != nullptr) {
    if (eeprom.reading)
      step_read();
    else
      eeprom_write_bit(eeprom.latch);
  }
  eeprom.clock_line = state;
}

int eeprom_data_out_r() {
  if (eeprom.reading) {
    const int shift = eeprom.config->data_bits;
    // Bit data_bits is the one step_read last moved out of the word. Widths of 32 and more read 0,
    // as the register has only 32 bits.
    return shift >= 0 && shift < 32 ? static_cast<int>((eeprom.data_bits >> shift) & 1) : 0;
  }
  // Outside a read, the first five polls after a reset return 0 and later ones 1.
  if (eeprom.reset_delay > 0) {
    eeprom.reset_delay--;
    return 0;
  }
  return 1;
}

void eeprom_reset_w(int state) {
  eeprom.reset_line = state;
  // Releasing reset changes only the line; the clearing happens on a non-zero write.
  if (state == 0) return;
  if (eeprom.serial_count != 0) errorlog_printf("EEPROM reset, buffer = %s\n", buffer());
  restart_serial();
  eeprom.reading = 0;
  eeprom.reset_delay = 5;
}

void eeprom_read_file(FakeFileHandle* file) {
  if (file != nullptr && eeprom.set_up > 0) osd_file_read(file, eeprom.data, eeprom.set_up);
}

void eeprom_write_file(FakeFileHandle* file) {
  if (file != nullptr && eeprom.set_up > 0) osd_file_write(file, eeprom.data, eeprom.set_up);
}

void eeprom_load_contents(const uint8_t* data, int length) {
  std::memcpy(eeprom.data, data, static_cast<size_t>(std::clamp(length, 0, EEPROM_MAX_BYTES)));
}

void eeprom_default_nvram(FakeFileHandle* file, int read_or_write) {
  if (read_or_write) {
    eeprom_write_file(file);
    return;
  }
  // Setup must precede the file read: it fills the contents with 0xff, which is what remains
  // without a file, and sets the length to read.
  eeprom_setup(&eeprom_default_config);
  if (file != nullptr) eeprom_read_file(file);
}
