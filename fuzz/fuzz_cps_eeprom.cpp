// The CPS boards' NVRAM files of any bytes: the first byte picks the CPS1
// QSound, pang3 or CPS2 handler, which sets its serial EEPROM up and reads
// the rest of the input as the file; the game then reads every word back
// through the serial lines, writes and erases one, and the handler saves the
// contents into an NVRAM file of a private directory.
#include <cstdint>

#include "devices/eeprom.h"
#include "drivers/cps1/cps1.h"
#include "drivers/cps2/cps2.h"
#include "fileio.h"
#include "fuzz_support.h"
#include "state.h"

namespace {

void (*const kHandlers[])(FakeFileHandle*, int) = {cps1_qsound_nvram, cps1_pang3_nvram, cps2_nvram};

void clock_bits(uint32_t bits, int count) {
  for (int i = count - 1; i >= 0; i--) {
    eeprom_data_in_w((bits >> i) & 1);
    eeprom_clock_w(0);
    eeprom_clock_w(1);
  }
}

// A command of the CPS configurations (read 0110, write 0101, erase 0111),
// its address and its data, after a reset that empties the serial buffer.
void command(uint32_t op, int address, int address_bits, uint32_t value = 0, int data_bits = 0) {
  eeprom_reset_w(1);
  eeprom_reset_w(0);
  clock_bits(op, 4);
  clock_bits(uint32_t(address), address_bits);
  if (data_bits > 0) clock_bits(value, data_bits);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enter_private_directory("cps_eeprom");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  state_save_registry_clear();
  void (*handler)(FakeFileHandle*, int) = kHandlers[data[0] % 3];
  FakeFileHandle file;
  fuzz::load_bytes(file, data + 1, size - 1);
  handler(&file, 0);
  if (eeprom.config != nullptr) {
    const int address_bits = eeprom.config->address_bits;
    const int data_bits = eeprom.config->data_bits == 16 ? 16 : 8;
    uint32_t folded = 0;
    for (int address = 0; address < (1 << address_bits); address++) {
      command(0x6, address, address_bits);
      uint32_t word = 0;
      for (int i = 0; i < data_bits; i++) {
        eeprom_clock_w(0);
        eeprom_clock_w(1);
        word = word << 1 | uint32_t(eeprom_data_out_r());
      }
      folded ^= word;
    }
    const int target = int(folded) & ((1 << address_bits) - 1);
    command(0x5, target, address_bits, folded, data_bits);
    command(0x7, (target + 1) & ((1 << address_bits) - 1), address_bits);
    eeprom_reset_w(1);
  }
  if (FakeFileHandle* out = osd_fopen("cps", nullptr, HOSTFILE_NVRAM, 1)) {
    handler(out, 1);
    osd_file_close(out);
  }
  return 0;
}
