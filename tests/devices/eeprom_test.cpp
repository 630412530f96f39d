// The serial EEPROM from the game's side: command bits clocked in, data-out
// streams, locking, reset timing, NVRAM files and save-state items.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "devices/eeprom.h"
#include "osdepend.h"
#include "state.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "ui/ui_message.h"

namespace {

// Drives the serial EEPROM through its line-level calls: a script string becomes data, clock,
// reset and read operations, whose effect is checked in the data-out bits, the contents, the log
// and the NVRAM files. The chip is one global, eeprom, so tests that use it set it up anew. These
// two configurations differ in shape, 64 words of 16 bits against 128 bytes, but both fill 128
// bytes.
const EEPROMConfig cps2 = {6, 16, "0110", "0101", "0111", nullptr, nullptr, 0};
const EEPROMConfig cps1_qsound = {7, 8, "0110", "0101", "0111", nullptr, nullptr, 0};

class Eeprom : public testing::Test {
 protected:
  // The registry outlives a test, so it is emptied on both sides; the save-state test looks at the
  // first registered instance and must find its own.
  Eeprom() { state_save_registry_clear(); }
  ~Eeprom() override { state_save_registry_clear(); }

  // All 0xff but word 3 (16-bit) = 0xa55a, byte 3 (8-bit) = 0x5a.
  static void setup_with_word3(const EEPROMConfig* c) {
    eeprom_setup(c);
    uint8_t contents[128];
    std::memset(contents, 0xff, sizeof contents);
    if (c->data_bits == 16) {
      contents[6] = 0xa5;
      contents[7] = 0x5a;
    } else {
      contents[3] = 0x5a;
    }
    eeprom_load_contents(contents, sizeof contents);
  }

  // Words lie high byte first: with 16-bit data, word 3 is data[6] << 8 | data[7], or 0xa5 and
  // 0x5a giving 0xa55a. With 8-bit data the address is the index itself.
  static int word(const EEPROMConfig* c, int a) {
    return c->data_bits == 16 ? eeprom.data[2 * a] << 8 | eeprom.data[2 * a + 1] : eeprom.data[a];
  }

  // '0'/'1' a data bit and a clock edge; 'k' a clock edge; 'p' a clock write
  // of 3 (line left high); 'r' a data-out read; 'R' reset asserted, 'L'
  // released.  Returns the data-out reads.
  static std::string run(const std::string& script) {
    std::string out;
    for (char c : script) {
      switch (c) {
        case '0':
        case '1':
          eeprom_data_in_w(c - '0');
          [[fallthrough]];
        case 'k':
          // Writing 0 and then 1 makes a rising edge whatever level the line had before. The data
          // bit has to be set by then, which is why that case falls through to here.
          eeprom_clock_w(0);
          eeprom_clock_w(1);
          break;
        case 'p':
          // A write of 3 clocks once more although the line is already high; the
          // cps2_read_by_pulses case gets a new bit from each.
          eeprom_clock_w(3);
          break;
        case 'r':
          out += static_cast<char>('0' + eeprom_data_out_r());
          break;
        case 'R':
          eeprom_reset_w(1);
          break;
        case 'L':
          eeprom_reset_w(0);
          break;
        default:
          break;
      }
    }
    return out;
  }

  vorn_test::LogCapture log;
};

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; i++) r += s;
  return r;
}

struct BitCase {
  const char* what;
  const EEPROMConfig* config;
  std::string script;
  // One character for each 'r' in the script, in order.
  std::string reads;
  int address, value;  // word to check afterwards
  const char* log;     // a line the log must hold, or null
};

class EepromBits : public Eeprom, public testing::WithParamInterface<BitCase> {};

TEST_P(EepromBits, DataOutAndContents) {
  const BitCase& c = GetParam();
  setup_with_word3(c.config);
  EXPECT_EQ(run(c.script), c.reads);
  // Checked after reads and refused commands too, where the word must come out unchanged.
  EXPECT_EQ(word(c.config, c.address), c.value);
  if (c.log != nullptr) {
    EXPECT_TRUE(log.contains(c.log)) << log.text();
  }
}

// In cps2_write, L releases reset, 0101 is the write command, 000101 is address 5 and the last
// sixteen bits are 0xcaf0. In cps2_read the first 'r' gives 0, the next sixteen give
// 1010010101011010, which is 0xa55a, and the last three give 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, EepromBits,
    testing::Values(
        // 0 before the first clock, bits 15..0, then 1s: no multi-read.
        BitCase{"cps2_read", &cps2, "L0110000011r" + repeat("kr", 19), "01010010101011010111", 3, 0xa55a,
                "EEPROM read a55a from address 03\n"},
        BitCase{"cps2_read_by_pulses", &cps2, "L0110000011r" + repeat("pr", 4), "01010", 3, 0xa55a, nullptr},
        BitCase{"cps2_write", &cps2, "L0101000101" "1100101011110000", "", 5, 0xcaf0,
                "EEPROM write caf0 to address 05\n"},
        BitCase{"cps2_erase_clears_both_bytes", &cps2, "L0111000011", "", 3, 0x0000,
                "EEPROM erase address 03\n"},
        BitCase{"busy_for_five_reads_after_reset", &cps2, "L0101000101" "1100101011110000" "RLrrrrrr", "000001", 5,
                0xcaf0, nullptr},
        BitCase{"clocks_during_reset_do_nothing", &cps2, "R0110000011Lrrrrrr", "000001", 3, 0xa55a, nullptr},
        BitCase{"reset_logs_pending_bits", &cps2, "L011R", "", 3, 0xa55a, "EEPROM reset, buffer = 011\n"},
        BitCase{"cps1_write_then_read_back", &cps1_qsound,
                "L0101" "0000010" "10100101" "RL0110" "0000010" "r" + repeat("kr", 9), "0101001011", 2, 0xa5,
                "EEPROM write 00a5 to address 02\n"},
        BitCase{"cps1_read_byte", &cps1_qsound, "L0110" "0000011" "r" + repeat("kr", 8), "001011010", 3, 0x5a,
                nullptr},
        // The default configuration starts locked; leading zeros are skipped by '*'.
        BitCase{"default_locked_erase_refused", &eeprom_default_config, "L111000011", "", 3, 0xa55a,
                "Error: EEPROM is locked\n"},
        BitCase{"default_unlock_then_erase", &eeprom_default_config, "L111000011" "100110000" "00111000011", "", 3,
                0x0000, "EEPROM unlock\n"},
        BitCase{"default_lock_again", &eeprom_default_config, "L100110000" "0100000000" "111000011", "", 3, 0xa55a,
                "EEPROM lock\n"},
        BitCase{"overflow_drops_bits", &cps2, "L" + repeat("0", 40), "", 3, 0xa55a,
                "error: EEPROM serial buffer overflow\n"}),
    [](const auto& info) { return std::string(info.param.what); });

// Command, address and data take 4 + 6 + 16 = 26 bits. Word 3 must stay 0xa55a through the first
// 25 and become 0x1234 with the last, which also empties the serial buffer.
TEST_F(Eeprom, WriteLandsOnTheTwentySixthBitAndNotEarlier) {
  setup_with_word3(&cps2);
  const std::string bits = "0101" "000011" "0001001000110100";
  run("L");
  for (size_t i = 0; i < bits.size(); i++) {
    run(bits.substr(i, 1));
    EXPECT_EQ(word(&cps2, 3), i + 1 < bits.size() ? 0xa55a : 0x1234) << i;
  }
  EXPECT_EQ(eeprom.serial_count, 0);
}

TEST_F(Eeprom, OverflowLogsEveryDroppedBitUntilReset) {
  setup_with_word3(&cps2);
  run("L" + repeat("0", 42));
  // The buffer keeps 39 bits, so 42 clocked in leave three dropped and three log lines. The reset
  // below empties it, or the read command would not be recognized.
  EXPECT_EQ(eeprom.serial_count, 39);
  EXPECT_EQ(log.count("error: EEPROM serial buffer overflow\n"), 3);
  run("RL0110000011r");
  EXPECT_TRUE(eeprom.reading);
}

struct MatchCase {
  const char* buffer;
  const char* pattern;
  int n;
  bool match;
};

// n is the number of bits received, and the pattern must account for exactly that many: "0110"
// fails with n = 3. A '*' skips leading zeros, or none, and x or X takes either bit, so
// "*10011xxxx" matches the nine bits 100110101.
TEST_F(Eeprom, PatternMatcher) {
  const MatchCase cases[] = {
      {"0110", "0110", 4, true},      {"0111", "0110", 4, false},   {"0110", "0110", 3, false},
      {"0110", nullptr, 4, false},    {"0110", "0110", 0, false},   {"00110", "*110", 5, true},
      {"110", "*110", 3, true},       {"0000", "*110", 4, false},   {"1010", "1x1X", 4, true},
      {"011", "0110", 4, false},      {"0110", "011", 4, false},    {"1", "*z", 1, false},
      {"0110", "01z0", 4, false},     {"0110", "*", 4, false},      {"100110101", "*10011xxxx", 9, true},
  };
  for (const MatchCase& c : cases)
    EXPECT_EQ(eeprom_pattern_match(c.buffer, c.pattern, c.n), c.match)
        << c.buffer << " " << (c.pattern ? c.pattern : "null") << " " << c.n;
}

class EepromFiles : public Eeprom {
 protected:
  // Members are built before this body runs, so dir is in place when the relative NVRAM directory
  // is made.
  EepromFiles() { mkdir("NVRAM", 0755); }
  static void python(const std::string& code) {
    // The code goes to the shell in single quotes, so it must contain none itself; its Python
    // strings use double quotes.
    const std::string cmd = "/usr/bin/python3 -c '" + code + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  vorn_test::TempDir dir;
};

TEST_F(EepromFiles, BigEndianWordsLoadAndWriteBackIdentical) {
  // Python writes the file, so the byte order is not judged by the code under test. Word 3 is 3 *
  // 0x0101 + 0x1234 = 0x1537, whose unequal bytes would expose a swap.
  python("import struct; open(\"NVRAM/sf2.nv\",\"wb\").write(struct.pack(\">64H\", *[(i * 0x0101 + 0x1234) & 0xffff for i in range(64)]))");
  FakeFileHandle* f = osd_fopen("sf2", nullptr, HOSTFILE_NVRAM, 0);
  ASSERT_NE(f, nullptr);
  eeprom_default_nvram(f, 0);
  osd_file_close(f);
  for (int a : {0, 1, 3, 63}) EXPECT_EQ(word(&eeprom_default_config, a), (a * 0x0101 + 0x1234) & 0xffff) << a;
  const std::string original = dir.read("NVRAM/sf2.nv");
  f = osd_fopen("sf2", nullptr, HOSTFILE_NVRAM, 1);
  ASSERT_NE(f, nullptr);
  eeprom_default_nvram(f, 1);
  osd_file_close(f);
  EXPECT_EQ(dir.read("NVRAM/sf2.nv"), original);
}

TEST_F(EepromFiles, ShortFileLeavesTheRestFF) {
  python("open(\"NVRAM/sf2.nv\",\"wb\").write(bytes([1,2,3,4,5]))");
  FakeFileHandle* f = osd_fopen("sf2", nullptr, HOSTFILE_NVRAM, 0);
  ASSERT_NE(f, nullptr);
  eeprom_setup(&cps2);
  eeprom_read_file(f);
  osd_file_close(f);
  EXPECT_EQ(word(&cps2, 0), 0x0102);
  EXPECT_EQ(eeprom.data[4], 5);
  // The file ends in the middle of word 2, so that word's low byte is the first one left at 0xff.
  for (int i = 5; i < 128; i++) EXPECT_EQ(eeprom.data[i], 0xff) << i;
}

TEST_F(EepromFiles, NoFileStartsAllFF) {
  eeprom_default_nvram(nullptr, 0);
  for (int i = 0; i < 128; i++) EXPECT_EQ(eeprom.data[i], 0xff) << i;
  EXPECT_EQ(eeprom.locked, 1);
}

TEST_F(EepromFiles, OversizedConfigIsRefusedAndMovesNoBytes) {
  const EEPROMConfig big = {10, 16, "0110", "0101", "0111", nullptr, nullptr, 0};  // 2048 bytes
  eeprom_setup(&cps2);
  // A known pattern, so that a byte moved by the refused setup or by the file calls below would
  // show.
  std::memset(eeprom.data, 0x5a, EEPROM_MAX_BYTES);
  ui_message_text[0] = 0;
  eeprom_setup(&big);
  EXPECT_STREQ(ui_message_text, "EEPROM larger than eeprom allows");
  EXPECT_EQ(eeprom.data[0], 0x5a);  // nothing set up

  dir.write("NVRAM/big.nv", std::string(4096, '\x11'));
  FakeFileHandle* f = osd_fopen("big", nullptr, HOSTFILE_NVRAM, 0);
  ASSERT_NE(f, nullptr);
  eeprom_read_file(f);
  osd_file_close(f);
  for (int i = 0; i < EEPROM_MAX_BYTES; i++) ASSERT_EQ(eeprom.data[i], 0x5a) << i;
  f = osd_fopen("big", nullptr, HOSTFILE_NVRAM, 1);
  ASSERT_NE(f, nullptr);
  eeprom_write_file(f);
  osd_file_close(f);
  // Opening for writing emptied the 4096-byte file, and the refused configuration then wrote
  // nothing into it.
  EXPECT_EQ(dir.read("NVRAM/big.nv"), "");
  // Commands on its addresses stay inside the contents.
  run("L0101" "1111111111" "1111111111111111" "L0110" "1111111111" "r");
}

TEST_F(Eeprom, SaveStateItemsAndTheirClampAfterALoad) {
  eeprom_setup(&cps2);
  const auto& items = state_save_registry().modules.at("eeprom").instances[0];
  for (const char* name : {"data", "serial buffer", "clock line", "reset line", "locked", "serial count", "latch",
                           "reset delay", "clock count", "data bits", "address"})
    EXPECT_EQ(items.count(name), 1u) << name;
  EXPECT_EQ(items.at("data").count, 1024);
  EXPECT_EQ(items.at("serial buffer").count, 40);
  EXPECT_EQ(items.count("reading"), 0u);
  // Stands in for a bad saved state: no terminator in the buffer, a count far past its end and a
  // negative address. The post-load functions must bring these back to 39 bits, a terminator at
  // index 39 and an address among the 64 words.
  std::memset(eeprom.serial_buffer, '1', sizeof eeprom.serial_buffer);
  eeprom.serial_count = 12345;
  eeprom.address = -7;
  for (const StateSaveFunc& fn : state_save_registry().postload) fn.func();
  EXPECT_EQ(eeprom.serial_count, 39);
  EXPECT_EQ(eeprom.serial_buffer[39], 0);
  EXPECT_GE(eeprom.address, 0);
  EXPECT_LT(eeprom.address, 64);
  // With the count held at 39 the buffer is full, so one more bit must be dropped and logged
  // rather than stored.
  run("L1");
  EXPECT_TRUE(log.contains("error: EEPROM serial buffer overflow\n"));
}

}  // namespace
