// Backup RAM with its lock, the memory card on the 68000's bus, the card
// files and the NVRAM handler, in a temporary directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "drivers/neogeo/neogeo_memcard.h"
#include "msdos/config.h"
#include "osdepend.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

using vorn_test::LogCapture;
using vorn_test::TempDir;

// Drives the backup RAM, card and NVRAM functions directly and checks the memory, the log text and
// the files they leave on disk. Every test uses a fixture that points the global directory
// settings at its own directory and the global neo_sram at its own zeroed buffer, then restores
// the settings. Whole sessions are imitated by start_machine and stop_machine, which hand an open
// NVRAM file to neo_nvram for reading or writing. In the masks a set bit keeps the old bit, so
// 0x00ff changes the high byte alone.
constexpr uint16_t MASK_WORD = 0x0000;
constexpr uint16_t MASK_EVEN = 0x00ff;  // byte write to the even address (high byte)
constexpr uint16_t MASK_ODD = 0xff00;   // byte write to the odd address (low byte)

class NeoBackupRam : public ::testing::Test {
 protected:
  // The state under test is global and outlives a test, so it is reset here, with the directories
  // in place before neo_memcard_init runs.
  void SetUp() override {
    saved_ = directory_settings;
    directory_settings.memcard_dir = dir_.path() + "/MEMCARD";
    directory_settings.nvram_dir = dir_.path() + "/NVRAM";
    std::filesystem::create_directories(directory_settings.memcard_dir);
    std::filesystem::create_directories(directory_settings.nvram_dir);
    sram_.fill(0);
    neo_sram = sram_.data();
    neo_sram_locked = 0;
    neo_memcard = NeoMemcardState{};
    neo_memcard_init();
  }
  void TearDown() override {
    directory_settings = saved_;
    // The buffer dies with the fixture, so the global pointer must not keep its address.
    neo_sram = nullptr;
    neo_sram_locked = 0;
  }
  // The offset counts 16-bit words, not bytes: 0x0fff is the pair of bytes at 0x1ffe.
  uint16_t word(uint32_t offset) const { return neo_sram_16_r(offset, 0); }
  // The path is relative to the temporary directory, as dir_.read and dir_.write take it; card 7
  // gives MEMCARD/MEMCARD.007.
  std::string card_file(int n) const {
    char name[32];
    std::snprintf(name, sizeof name, "MEMCARD/MEMCARD.%03d", n);
    return name;
  }
  // Directory order is unspecified, so comparing the result with a list is reliable only while one
  // entry is expected.
  std::vector<std::string> listing(const std::string& sub) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path() + "/" + sub))
      names.push_back(e.path().filename().string());
    return names;
  }
  // The machine stop: the core opens the NVRAM file and hands it over.
  static void stop_machine() {
    FakeFileHandle* f = osd_fopen("neotest", nullptr, HOSTFILE_NVRAM, 1);
    // A failed assertion returns from this helper only; the calling test goes on.
    ASSERT_NE(f, nullptr);
    // Saving covers the card as well as the backup RAM: a first stop also creates the file of card
    // 0.
    neo_nvram(f, 1);
    osd_file_close(f);
  }
  static void start_machine() {
    // The handle is null when there is no file yet, and it is passed on like that because
    // neo_nvram has to handle a first start.
    FakeFileHandle* f = osd_fopen("neotest", nullptr, HOSTFILE_NVRAM, 0);
    neo_nvram(f, 0);
    if (f != nullptr) osd_file_close(f);
  }

  TempDir dir_;
  DirectorySettings saved_;
  // Aligned for 16-bit access, since the handlers address this byte buffer by words.
  alignas(2) std::array<uint8_t, NEO_SRAM_SIZE> sram_{};
};

struct SramCase {
  const char* name;
  int locked;
  // Word offset; the log shows the byte address, so offset 8 appears as 0010.
  uint32_t offset;
  uint16_t data;
  uint16_t mask;
  uint16_t expect;     // the word afterwards (it starts as 0x1234)
  const char* logged;  // a log line, or null for none
};

// An odd byte write of 0x00cd under mask 0xff00 keeps 0x12 from 0x1234 and gives 0x12cd. A locked
// write must leave the word alone and log a warning.
TEST_F(NeoBackupRam, SramWritesMaskAndLock) {
  const SramCase cases[] = {
      {"word write", 0, 8, 0xabcd, MASK_WORD, 0xabcd, nullptr},
      {"byte write to the odd address", 0, 0, 0x00cd, MASK_ODD, 0x12cd, nullptr},
      {"byte write to the even address", 0, 0, 0xab00, MASK_EVEN, 0xab34, nullptr},
      {"last word", 0, 0x7fff, 0x5555, MASK_WORD, 0x5555, nullptr},
      {"locked word write", 1, 8, 0xabcd, MASK_WORD, 0x1234,
       "warning: write abcd to SRAM 0010 while it was protected\n"},
      {"locked byte write", 1, 0, 0x00cd, MASK_ODD, 0x1234, "to SRAM 0000 while it was protected\n"},
  };
  for (const SramCase& c : cases) {
    SCOPED_TRACE(c.name);
    neo_sram_locked = 0;
    neo_sram_16_w(c.offset, 0x1234, MASK_WORD);
    // Locking comes after the starting value is written, or that write would be refused too.
    if (c.locked) neo_sram_lock_16_w(0, 0, 0);
    LogCapture log;
    neo_sram_16_w(c.offset, c.data, c.mask);
    EXPECT_EQ(word(c.offset), c.expect);
    if (c.logged != nullptr)
      EXPECT_TRUE(log.contains(c.logged)) << log.text();
    else
      EXPECT_EQ(log.text(), "");
    neo_sram_unlock_16_w(0, 0, 0);
    EXPECT_EQ(neo_sram_locked, 0);
  }
}

struct CardCase {
  const char* name;
  int inserted;
  // Counts card bytes, one to each 68000 word: offset 1 is 0x800000 + 2 * 1 + 1 = 0x800003.
  uint32_t offset;
  uint16_t data;
  uint16_t mask;
  uint8_t expect_byte;   // card byte at offset afterwards (it starts as 0x11)
  uint16_t expect_read;  // what the 68000 then reads there
};

// The card drives the low byte and the high byte reads as ff, so 0x5a reads back as 0xff5a. Only a
// write with exactly the odd byte mask stores anything; a word write does not, although it covers
// the low byte.
TEST_F(NeoBackupRam, CardOnTheLowByteLane) {
  const CardCase cases[] = {
      {"no card: reads ffff, write ignored", 0, 0, 0x5a, MASK_ODD, 0x11, 0xffff},
      {"odd byte write to 0x800003", 1, 1, 0x005a, MASK_ODD, 0x5a, 0xff5a},
      {"word write stores nothing", 1, 1, 0x005a, MASK_WORD, 0x11, 0xff11},
      {"even byte write stores nothing", 1, 1, 0x5a00, MASK_EVEN, 0x11, 0xff11},
      {"last card byte", 1, 2047, 0x00a5, MASK_ODD, 0xa5, 0xffa5},
  };
  for (const CardCase& c : cases) {
    SCOPED_TRACE(c.name);
    neo_memcard.data.fill(0x11);
    neo_memcard.inserted = c.inserted;
    neo_memcard_16_w(c.offset, c.data, c.mask);
    EXPECT_EQ(neo_memcard.data[c.offset], c.expect_byte);
    EXPECT_EQ(neo_memcard_16_r(c.offset, 0), c.expect_read);
  }
}

TEST_F(NeoBackupRam, EjectTwiceSavesOnceAndForgetsTheCard) {
  neo_memcard.inserted = 1;
  neo_memcard.card_number = 7;
  neo_memcard.data[0] = 0x42;
  neo_memcard_eject();
  EXPECT_EQ(neo_memcard.inserted, 0);
  EXPECT_EQ(neo_memcard.card_number, -1);
  EXPECT_EQ(neo_memcard.data[0], 0);
  // The buffer is already zero here, so 0x42 in the file shows that saving came before clearing.
  const std::string saved = dir_.read(card_file(7));
  ASSERT_EQ(saved.size(), NEO_MEMCARD_SIZE);
  EXPECT_EQ(saved[0], 0x42);
  // The second eject touches nothing, not even a file of card -1.
  dir_.write(card_file(7), "kept");
  neo_memcard_eject();
  EXPECT_EQ(dir_.read(card_file(7)), "kept");
  EXPECT_EQ(listing("MEMCARD").size(), 1u);
}

// Create returns 1 for a new file and 0 when one exists, even one of the wrong length, which stays
// untouched.
TEST_F(NeoBackupRam, CreateWritesZerosAndKeepsAnExistingCard) {
  EXPECT_EQ(neo_memcard_create(3), 1);
  EXPECT_EQ(dir_.read(card_file(3)), std::string(NEO_MEMCARD_SIZE, '\0'));
  dir_.write(card_file(3), "existing card");
  EXPECT_EQ(neo_memcard_create(3), 0);
  EXPECT_EQ(dir_.read(card_file(3)), "existing card");
}

TEST_F(NeoBackupRam, LoadReadsTheCardFile) {
  EXPECT_EQ(neo_memcard_load(5), 0);  // none yet: nothing changes
  std::string bytes(NEO_MEMCARD_SIZE, '\0');
  // The values wrap at 256 (byte 37 is 259, stored as 3) and repeat only after 256 bytes, so
  // shifted data would show.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  dir_.write(card_file(5), bytes);
  neo_memcard.data.fill(0xee);
  EXPECT_EQ(neo_memcard_load(5), 1);
  // Loading fills the buffer only; inserted and card_number do not reveal that card 5 was read.
  EXPECT_EQ(neo_memcard.inserted, 0);
  EXPECT_EQ(neo_memcard.card_number, 0);
  EXPECT_EQ(std::string(neo_memcard.data.begin(), neo_memcard.data.end()), bytes);
}

// A short file still counts as loaded: bytes past its end keep their former value, here 0xee, and
// a log line gives the shortfall.
TEST_F(NeoBackupRam, ShortCardFileLoadsWhatItHolds) {
  dir_.write(card_file(2), "\x01\x02\x03");
  neo_memcard.data.fill(0xee);
  LogCapture log;
  EXPECT_EQ(neo_memcard_load(2), 1);
  EXPECT_EQ(neo_memcard.data[0], 1);
  EXPECT_EQ(neo_memcard.data[2], 3);
  EXPECT_EQ(neo_memcard.data[3], 0xee);
  EXPECT_EQ(neo_memcard.data[2047], 0xee);
  EXPECT_TRUE(log.contains("MEMCARD.002 holds 3 of 2048 bytes")) << log.text();
}

TEST_F(NeoBackupRam, FirstRunCreatesCardZeroAndNvramHighByteFirst) {
  start_machine();  // no NVRAM file, no card: backup RAM cleared, card buffer empty
  EXPECT_FALSE(dir_.exists(card_file(0)));
  neo_sram_16_w(0, 0x00cd, MASK_ODD);  // 0xd00001
  neo_sram_16_w(1, 0xbeef, MASK_WORD);
  neo_sram_16_w(0x0fff, 0x1122, MASK_WORD);  // last word of the file
  neo_sram_16_w(0x1000, 0x3344, MASK_WORD);  // beyond the file
  stop_machine();
  EXPECT_EQ(dir_.read(card_file(0)), std::string(NEO_MEMCARD_SIZE, '\0'));
  const std::string nv = dir_.read("NVRAM/neotest.nv");
  ASSERT_EQ(nv.size(), NEO_NVRAM_FILE_SIZE);
  // The explicit length is needed because the first byte is zero and would otherwise end the
  // string at once.
  EXPECT_EQ(nv.substr(0, 4), std::string("\x00\xcd\xbe\xef", 4));
  EXPECT_EQ(nv.substr(0x1ffe), "\x11\x22");

  // The next start reads it back; the rest of the 64 KB stays zero.
  sram_.fill(0);
  start_machine();
  EXPECT_EQ(word(0), 0x00cd);
  EXPECT_EQ(word(1), 0xbeef);
  EXPECT_EQ(word(0x0fff), 0x1122);
  EXPECT_EQ(word(0x1000), 0);
}

TEST_F(NeoBackupRam, StartWithoutNvramFileClearsAllBackupRam) {
  sram_.fill(0x77);
  start_machine();
  // Samples the first word, the first one beyond the NVRAM file's range and the last of the 64 KB.
  for (uint32_t w : {0u, 0x1000u, 0x7fffu}) EXPECT_EQ(word(w), 0) << w;
}

TEST_F(NeoBackupRam, ShortNvramFileLoadsWhatItHolds) {
  dir_.write("NVRAM/neotest.nv", std::string("\x12\x34\x56\x78", 4));
  LogCapture log;
  start_machine();
  EXPECT_EQ(word(0), 0x1234);
  EXPECT_EQ(word(1), 0x5678);
  EXPECT_EQ(word(2), 0);
  EXPECT_TRUE(log.contains("NVRAM file holds 4 of 8192 bytes")) << log.text();
}

TEST_F(NeoBackupRam, FailedSaveKeepsOldFilesAndLeavesNoTemporary) {
  const std::string old_card(NEO_MEMCARD_SIZE, '\x5c');
  const std::string old_nv(NEO_NVRAM_FILE_SIZE, '\x3e');
  dir_.write(card_file(0), old_card);
  dir_.write("NVRAM/neotest.nv", old_nv);
  // The size limit applies to the whole process and its hard part is lowered too, so it is
  // confined to a child.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Files may not grow past 1000 bytes: both writes fail part way.
    rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Exceeding the limit would kill the child by default; ignoring the signal makes the write
    // return an error instead.
    signal(SIGXFSZ, SIG_IGN);
    neo_memcard.data.fill(0x99);
    sram_.fill(0x88);
    FakeFileHandle* f = osd_fopen("neotest", nullptr, HOSTFILE_NVRAM, 1);
    if (f == nullptr) _exit(2);
    neo_nvram(f, 1);
    // The NVRAM failure is reported by the close. _exit keeps the child from running the parent's
    // cleanup or the remaining tests; status 2 means the open failed, 3 that the close reported
    // success.
    _exit(osd_file_close(f) == -1 ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Compared inside EXPECT_TRUE so that a mismatch does not print kilobytes of binary data.
  EXPECT_TRUE(dir_.read(card_file(0)) == old_card);
  EXPECT_TRUE(dir_.read("NVRAM/neotest.nv") == old_nv);
  EXPECT_EQ(listing("MEMCARD"), std::vector<std::string>{"MEMCARD.000"});
  EXPECT_EQ(listing("NVRAM"), std::vector<std::string>{"neotest.nv"});
}

}  // namespace
