// The ROM loader on synthetic games: every load form into its region, the
// post-processing, the report lines and the table errors, with sets as loose
// files and as zip archives written by Python's zipfile and Info-ZIP zip.
#include <allegro.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "driver.h"
#include "input.h"
#include "machine.h"
#include "msdos/main.h"
#include "osdepend.h"
#include "romload.h"
#include "support/input_fake.h"
#include "support/romsets.h"
#include "unzip.h"

using namespace romtest;

namespace {

// Standard output without the progress lines (texts ended by a carriage return).
std::string without_progress(const std::string& text) {
  // Collects one line at a time and drops it at a carriage return, so "loading a.bin\r" followed
  // by blanks and "\r" leaves nothing. Text after the last newline is kept by the final addition.
  std::string out, line;
  for (char c : text) {
    line += c;
    if (c == '\r') line.clear();
    if (c == '\n') {
      out += line;
      line.clear();
    }
  }
  return out + line;
}

class RomLoadTest : public testing::Test {
 protected:
  // The loader works through globals: Machine, the run options, the message flag, the key hook and
  // the random seed. Each is set to a known value here, so the result of a test does not depend on
  // the one before. Sound is on by default, through the sample rate.
  void SetUp() override {
    saved_ = *Machine;
    Machine->gamedrv = &game;
    Machine->drv = &desc;
    Machine->sample_rate = 44100;
    run_options.skip_warnings = 0;
    startup_message_shown = 0;
    rom_key_wait_ready = nullptr;
    rom_random_seed(7);
    mem_region_free_all();
  }
  void TearDown() override {
    // The regions hang on Machine->memory_region, so they are freed before the saved copy
    // overwrites those pointers.
    mem_region_free_all();
    *Machine = saved_;
    run_options.skip_warnings = 0;
    startup_message_shown = 0;
    rom_key_wait_ready = nullptr;
  }

  // Loads the table as the running game's; keeps the output.
  int load(std::vector<RomModule> table) {
    table_ = std::move(table);
    // The end marker is added before data() is taken, since push_back may move the elements. The
    // table is a member because game.rom still points into it after load() returns.
    table_.push_back(ROM_LIST_END());
    game.rom = table_.data();
    // Standard output and the log are kept apart: out has the report without progress texts,
    // raw_out has everything printed, and log has what was logged.
    OutputCapture cap;
    const int result = readroms();
    raw_out = cap.stdout_text();
    out = without_progress(raw_out);
    log = cap.log_text();
    return result;
  }
  void rom(const std::string& name, const Bytes& data, const std::string& set = "game") {
    dir.write("ROMS/" + set + "/" + name, data);
  }

  Workspace ws;
  // A reference into ws, so ws must be declared first.
  const TempDir& dir = ws.dir;
  MachineDesc desc{};
  GameRecord parent{"src/test", &empty_game_record, "parent", "Parent", "2001", "Test", &desc,
                    nullptr,    nullptr,            nullptr,  0};
  GameRecord game{"src/test", &empty_game_record, "game", "Game", "2001", "Test", &desc, nullptr, nullptr,
                  nullptr,    0};
  std::string raw_out, out, log;

 private:
  std::vector<RomModule> table_;
  MachineRuntime saved_{};
};

TEST_F(RomLoadTest, PlainLoadFillAndErase) {
  const Bytes a = pattern(0x20, 1);
  rom("a.bin", a);
  // The file covers 0x00 to 0x1f and the fill 0x30 to 0x3f. The gap between them is touched by
  // neither and must read as 0.
  ASSERT_EQ(load({ROM_REGION(0x40, REGION_GFX1), FILL(0x30, 0x10, 0x5a), ROM_LOAD("a.bin", 0, 0x20, crc_of(a))}), 0);
  Bytes expected = a;
  expected.resize(0x30, 0);
  expected.resize(0x40, 0x5a);
  EXPECT_EQ(region_bytes(REGION_GFX1), expected);
  EXPECT_EQ(out, "");
  // The progress text is overwritten with blanks after the load, so a report line that follows
  // starts on a clean line.
  EXPECT_EQ(raw_out, "loading a.bin       \r                    \r");
}

// The expected regions are built by hand from the file bytes, apart from the loader's own
// arithmetic. The three regions cover single bytes into every second place, words with their two
// bytes exchanged, and words from four files side by side.
TEST_F(RomLoadTest, ByteInterleaveReversedWordsAnd64BitInterleave) {
  const Bytes even = pattern(0x10, 1), odd = pattern(0x10, 2), w = pattern(0x20, 3);
  Bytes f[4];
  for (int i = 0; i < 4; ++i) {
    f[i] = pattern(0x10, 10 + static_cast<uint32_t>(i));
    rom("f" + std::to_string(i), f[i]);
  }
  rom("even.bin", even);
  rom("odd.bin", odd);
  rom("w.bin", w);
  ASSERT_EQ(load({ROM_REGION(0x20, REGION_GFX1), ROM_LOAD16_BYTE("even.bin", 0, 0x10, crc_of(even)),
                  ROM_LOAD16_BYTE("odd.bin", 1, 0x10, crc_of(odd)), ROM_REGION(0x20, REGION_GFX2),
                  ROM_LOAD16_WORD_SWAP("w.bin", 0, 0x20, crc_of(w)), ROM_REGION(0x40, REGION_GFX1 + 2),
                  ROM_LOAD64_WORD("f0", 0, 0x10, crc_of(f[0])), ROM_LOAD64_WORD("f1", 2, 0x10, crc_of(f[1])),
                  ROM_LOAD64_WORD("f2", 4, 0x10, crc_of(f[2])), ROM_LOAD64_WORD("f3", 6, 0x10, crc_of(f[3]))}),
            0);
  EXPECT_EQ(out, "");
  Bytes pairs(0x20), swapped(0x20), wide(0x40);
  for (int i = 0; i < 0x10; ++i) {
    pairs[2 * i] = even[i];
    pairs[2 * i + 1] = odd[i];
    swapped[2 * i] = w[2 * i + 1];
    swapped[2 * i + 1] = w[2 * i];
  }
  // Each group of eight bytes takes one word from each of the four files. For k = 1, file = 2 and
  // j = 0, byte 12 of the region is byte 2 of f2.
  for (int k = 0; k < 8; ++k)
    for (int file = 0; file < 4; ++file)
      for (int j = 0; j < 2; ++j) wide[8 * k + 2 * file + j] = f[file][2 * k + j];
  EXPECT_EQ(region_bytes(REGION_GFX1), pairs);
  EXPECT_EQ(region_bytes(REGION_GFX2), swapped);
  EXPECT_EQ(region_bytes(REGION_GFX1 + 2), wide);
}

// ROM_CONTINUE goes on from where the last read of the file ended and keeps the spacing of its
// load, while ROM_RELOAD starts again at the first byte of the file.
TEST_F(RomLoadTest, ContinueInheritsTheInterleaveAndReloadReadsAgain) {
  const Bytes p = pattern(0x20, 4), z = pattern(0x20, 5), r = pattern(0x10, 6);
  rom("p.bin", p);
  rom("z.bin", z);
  rom("r.bin", r);
  ASSERT_EQ(load({ROM_REGION(0x40, REGION_GFX1), ROM_LOAD64_WORD("p.bin", 0, 0x10, crc_of(p)), ROM_CONTINUE(4, 0x10),
                  ROM_REGION(0x40, REGION_CPU2), ROM_LOAD("z.bin", 0, 0x10, crc_of(z)), ROM_CONTINUE(0x30, 0x10),
                  ROM_REGION(0x30, REGION_USER1), ROM_LOAD("r.bin", 0, 8, crc_of(r)), ROM_CONTINUE(0x20, 8),
                  ROM_RELOAD(0x10, 0x10)}),
            0);
  EXPECT_EQ(out, "") << "the reload is not checked against the length";
  Bytes interleaved(0x40, 0), split(0x40, 0), reloaded(0x30, 0);
  for (int k = 0; k < 8; ++k)
    for (int j = 0; j < 2; ++j) {
      interleaved[8 * k + j] = p[2 * k + j];
      // The second half of the file keeps the step of 8 but starts at offset 4, so file bytes 0x10
      // and 0x11 land at 4 and 5, the next two at 12 and 13.
      interleaved[8 * k + 4 + j] = p[0x10 + 2 * k + j];
    }
  std::copy(z.begin(), z.begin() + 0x10, split.begin());
  std::copy(z.begin() + 0x10, z.end(), split.begin() + 0x30);
  std::copy(r.begin(), r.begin() + 8, reloaded.begin());
  std::copy(r.begin() + 8, r.end(), reloaded.begin() + 0x20);
  // The reload puts all 0x10 bytes between the two earlier pieces, starting with the first byte of
  // the file. It does not go on from the place where ROM_CONTINUE stopped.
  std::copy(r.begin(), r.end(), reloaded.begin() + 0x10);
  EXPECT_EQ(region_bytes(REGION_GFX1), interleaved);
  EXPECT_EQ(region_bytes(REGION_CPU2), split);
  EXPECT_EQ(region_bytes(REGION_USER1), reloaded);
}

// A nibble load writes only its own half of each byte. The first table shows the other half
// surviving from the fill, the second shows two files sharing each byte.
TEST_F(RomLoadTest, NibbleLanesKeepTheOtherHalf) {
  const Bytes hi = pattern(0x10, 7), lo = pattern(0x10, 8);
  rom("hi.bin", hi);
  rom("lo.bin", lo);
  ASSERT_EQ(load({ROM_REGION(0x10, REGION_PROMS), FILL(0, 0x10, 0x3c),
                  ROMX_LOAD("hi.bin", 0, 0x10, crc_of(hi), ROM_NIBBLE | ROM_BITSHIFT(4))}),
            0);
  Bytes expected(0x10);
  // The shift moves the low half of the file byte up, and the cast drops its old high half. A file
  // byte of 0xa7 over the fill 0x3c gives 0x7c.
  for (int i = 0; i < 0x10; ++i) expected[i] = static_cast<uint8_t>((hi[i] << 4) | 0x0c);
  EXPECT_EQ(region_bytes(REGION_PROMS), expected);

  mem_region_free_all();
  ASSERT_EQ(load({ROM_REGION(0x10, REGION_PROMS), ROMX_LOAD("hi.bin", 0, 0x10, crc_of(hi), ROM_NIBBLE | ROM_BITSHIFT(4)),
                  ROMX_LOAD("lo.bin", 0, 0x10, crc_of(lo), ROM_NIBBLE)}),
            0);
  for (int i = 0; i < 0x10; ++i) expected[i] = static_cast<uint8_t>((hi[i] << 4) | (lo[i] & 0x0f));
  EXPECT_EQ(region_bytes(REGION_PROMS), expected);
}

TEST_F(RomLoadTest, CopyFromAnEarlierRegionAndWithinTheRegion) {
  const Bytes g = pattern(0x20, 9);
  rom("g.bin", g);
  ASSERT_EQ(load({ROM_REGION(0x20, REGION_GFX1), ROM_LOAD("g.bin", 0, 0x20, crc_of(g)), ROM_REGION(0x10, REGION_GFX2),
                  COPY(REGION_GFX1, 0x10, 0, 0x10), COPY(REGION_GFX2, 0, 4, 8)}),
            0);
  Bytes expected(g.begin() + 0x10, g.end());
  // Bytes 0 to 7 are copied onto 4 to 11, so source and target overlap. The target must receive
  // the bytes as they were before the copy, which memmove gives.
  std::memmove(expected.data() + 4, expected.data(), 8);
  EXPECT_EQ(region_bytes(REGION_GFX2), expected);
}

// The same four bytes go through each combination of region flags and CPU type. For a CPU region
// the processor in the machine decides the order, and the flags count only where that CPU slot is
// empty.
TEST_F(RomLoadTest, RegionsAreSwappedAndInvertedAfterLoading) {
  struct Case {
    const char* label;
    int region;
    uint32_t flags;
    uint32_t cpu_type;
    Bytes expected;
  };
  const Case cases[] = {
      {"16-bit big-endian", REGION_GFX1, 0x5, 0, {0x34, 0x12, 0x78, 0x56}},
      {"16-bit big-endian inverted", REGION_GFX1, 0xd, 0, {0xcb, 0xed, 0x87, 0xa9}},
      {"inverted only", REGION_GFX1, 0x8, 0, {0xed, 0xcb, 0xa9, 0x87}},
      {"32-bit big-endian", REGION_USER1, 0x6, 0, {0x78, 0x56, 0x34, 0x12}},
      {"16-bit little-endian", REGION_GFX1, 0x1, 0, {0x12, 0x34, 0x56, 0x78}},
      {"68000 program", REGION_CPU1, 0, CPU_68000, {0x34, 0x12, 0x78, 0x56}},
      {"Z80 program keeps its order", REGION_CPU1, 0x5, CPU_Z80 | CPU_FLAG_AUDIO, {0x12, 0x34, 0x56, 0x78}},
      {"CPU region without a CPU follows its flags", REGION_CPU1 + 1, 0x5, CPU_68000, {0x34, 0x12, 0x78, 0x56}},
  };
  const Bytes data = {0x12, 0x34, 0x56, 0x78};
  rom("d.bin", data);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    mem_region_free_all();
    // Clears the CPU of the previous case. Machine and game already point at desc, so assigning to
    // it is enough.
    desc = MachineDesc{};
    desc.cpus[0].cpu_type = c.cpu_type;
    ASSERT_EQ(load({ROM_REGION(4, static_cast<uint32_t>(c.region), c.flags), ROM_LOAD("d.bin", 0, 4, crc_of(data))}), 0);
    EXPECT_EQ(region_bytes(c.region), c.expected);
  }
}

// The second region copies from a big-endian program region. It must get the bytes in file order,
// which only works if no region is swapped until all of them are loaded.
TEST_F(RomLoadTest, PostProcessingComesAfterEveryRegionIsLoaded) {
  desc.cpus[0].cpu_type = CPU_68000;
  const Bytes data = {0x12, 0x34, 0x56, 0x78};
  rom("d.bin", data);
  ASSERT_EQ(load({ROM_REGION(4, REGION_CPU1), ROM_LOAD("d.bin", 0, 4, crc_of(data)), ROM_REGION(4, REGION_GFX1),
                  COPY(REGION_CPU1, 0, 0, 4)}),
            0);
  EXPECT_EQ(region_bytes(REGION_CPU1), (Bytes{0x34, 0x12, 0x78, 0x56}));
  EXPECT_EQ(region_bytes(REGION_GFX1), data);
}

TEST_F(RomLoadTest, SoundOnlyRegionsAreSkippedWithoutSound) {
  const Bytes s = pattern(0x10, 3);
  rom("s.bin", s);
  const std::vector<RomModule> table = {ROM_REGION(0x10, REGION_SOUND1, REGIONFLAG_SOUNDONLY),
                                        ROM_LOAD("s.bin", 0, 0x10, crc_of(s)), ROM_LOAD("absent.bin", 0, 0x10, 0x1234)};
  // A sample rate of 0 means no sound. The region is then passed over with its files, so even the
  // required absent.bin causes no error and no report line.
  Machine->sample_rate = 0;
  ASSERT_EQ(load(table), 0);
  EXPECT_EQ(mem_region_base(REGION_SOUND1), nullptr);
  EXPECT_EQ(mem_region_size(REGION_SOUND1), 0u);
  EXPECT_EQ(out, "");
  Machine->sample_rate = 22050;
  // With sound on, the same table fails because of the missing file, so the success above came
  // from the skip alone.
  EXPECT_NE(load(table), 0);
  EXPECT_EQ(out, "absent.bin   NOT FOUND\nERROR: required files are missing, the game cannot be run.\n");
}

TEST_F(RomLoadTest, EraseValueAndRandomBytesForMissingFiles) {
  // Draws the bytes in advance and then sets the same seed again, so the loader's fill for the
  // missing file must produce this same sequence.
  rom_random_seed(99);
  Bytes noise(0x20);
  rom_random_fill(noise.data(), noise.size());
  rom_random_seed(99);
  // The erase value sits in bits 8 to 15 of the flags. The file covers 0x10 to 0x2f, so 0x77
  // remains on both sides of the random bytes.
  ASSERT_EQ(load({ROM_REGION(0x40, REGION_GFX1, REGIONFLAG_ERASE | (0x77 << 8)),
                  ROM_LOAD_OPTIONAL("gone.bin", 0x10, 0x20, 0x5555)}),
            0);
  Bytes expected(0x40, 0x77);
  std::copy(noise.begin(), noise.end(), expected.begin() + 0x10);
  EXPECT_EQ(region_bytes(REGION_GFX1), expected);
  EXPECT_EQ(out, "OPTIONAL gone.bin     NOT FOUND\nWARNING: the game might not run correctly.\nPress any key to continue\n");
}

TEST_F(RomLoadTest, ReportLinesPerProblem) {
  const uint32_t kCrc = 0x1badc0de;
  // forge_crc() brings the 0x1c pattern bytes to the 0x20 bytes of the entry with a chosen CRC, so
  // the texts in the table can contain a fixed number.
  const Bytes good = forge_crc(pattern(0x1c, 1), kCrc);
  ASSERT_EQ(crc_of(good), kCrc);
  const std::string warn = "WARNING: the game might not run correctly.\nPress any key to continue\n";
  struct Case {
    const char* label;
    std::optional<Bytes> file;
    uint32_t crc;
    uint32_t flags;
    int result;
    std::string out;
  };
  const Bytes shorter = pattern(0x10, 2);
  const Case cases[] = {
      {"good", good, kCrc, 0, 0, ""},
      {"missing", std::nullopt, kCrc, 0, 1,
       "a.bin        NOT FOUND\nERROR: required files are missing, the game cannot be run.\n"},
      {"missing optional", std::nullopt, kCrc, ROM_OPTIONAL, 0, "OPTIONAL a.bin        NOT FOUND\n" + warn},
      {"missing, no good dump known", std::nullopt, 0, 0, 0,
       "a.bin        NOT FOUND (NO GOOD DUMP KNOWN)\n" + warn},
      {"present, no good dump known", good, 0, 0, 0,
       "a.bin        NO GOOD DUMP KNOWN\n" + warn},
      {"needs redump", forge_crc(pattern(0x1c, 5), ~kCrc), kCrc, 0, 0,
       "a.bin        ROM NEEDS REDUMP\n" + warn},
      {"wrong crc", pattern(0x20, 3), kCrc, 0, 0,
       "a.bin        WRONG CRC (expected: 1badc0de found: " + [] {
         char t[9];
         snprintf(t, sizeof t, "%08x", crc_of(pattern(0x20, 3)));
         return std::string(t);
       }() + ")\n" + warn},
      {"too short and different", shorter, kCrc, 0, 0,
       "a.bin        WRONG LENGTH (expected: 00000020 found: 00000010)\n" + [&] {
         char t[80];
         snprintf(t, sizeof t, "a.bin        WRONG CRC (expected: 1badc0de found: %08x)\n", crc_of(shorter));
         return std::string(t);
       }() + warn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case begins with no set on disk, a reset file layer and no regions. A file left from
    // the case before would turn "missing" into "present".
    std::filesystem::remove_all(dir / "ROMS");
    ws.reset_file_layer();
    mem_region_free_all();
    startup_message_shown = 0;
    if (c.file) rom("a.bin", *c.file);
    const int result = load({ROM_REGION(0x20, REGION_GFX1), ROMX_LOAD("a.bin", 0, 0x20, c.crc, c.flags)});
    // Only zero or not zero is compared for the return value. The message flag is compared exactly
    // and must be 1 for errors and 0 for warnings.
    EXPECT_EQ(result != 0, c.result != 0);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(startup_message_shown, c.result);
    EXPECT_EQ(mem_region_base(REGION_GFX1) == nullptr, c.result != 0) << "errors free the regions";
  }
}

TEST_F(RomLoadTest, ReportWithoutKeyWaitWhenWarningsAreSkipped) {
  run_options.skip_warnings = 1;
  ASSERT_EQ(load({ROM_REGION(0x20, REGION_GFX1), ROM_LOAD("a.bin", 0, 0x20, 0)}), 0);
  EXPECT_EQ(out, "a.bin        NOT FOUND (NO GOOD DUMP KNOWN)\nWARNING: the game might not run correctly.\n");
  // No key is waited for at all: a wait without a keyboard would have left a line in the log.
  EXPECT_EQ(log, "");
}

int key_wait_calls;
// Says that the keyboard is there for three polls and then gone. The fourth call ends the wait,
// which is why the test expects a count of 4.
int keyboard_for_three_polls() { return ++key_wait_calls <= 3; }

TEST_F(RomLoadTest, KeyWaitEndsWhenInputEnds) {
  // With no hook set, the prompt is still printed, but the loader logs that it goes on without a
  // key. Both loads succeed, since a missing file with no known good dump is only a warning.
  EXPECT_EQ(load({ROM_REGION(0x20, REGION_GFX1), ROM_LOAD("a.bin", 0, 0x20, 0)}), 0);
  EXPECT_NE(log.find("going on without a key"), std::string::npos) << "no keyboard: no wait";
  key_wait_calls = 0;
  rom_key_wait_ready = keyboard_for_three_polls;
  mem_region_free_all();
  EXPECT_EQ(load({ROM_REGION(0x20, REGION_GFX1), ROM_LOAD("a.bin", 0, 0x20, 0)}), 0);
  EXPECT_EQ(key_wait_calls, 4);
  EXPECT_NE(out.find("Press any key to continue\n"), std::string::npos);
}

// The keyboard behind the report's key wait and the progress hook.
class RomLoadKeysTest : public RomLoadTest {
 protected:
  // The base fixture sets up the globals first, then the input code table and the library input on
  // top of it. TearDown undoes them in the opposite order, after the fake keys are released.
  void SetUp() override {
    RomLoadTest::SetUp();
    ASSERT_EQ(code_init(), 0);
    osd_input_init();
  }
  void TearDown() override {
    lib.release_all();
    osd_input_close();
    code_table_free();
    RomLoadTest::TearDown();
  }
  vorn_test::FakeInputLibrary lib;
};

// The key hook is a plain function without arguments, so the script it plays has to be in globals.
// Each case sets them before its load.
vorn_test::FakeInputLibrary* scripted;
int polls;
std::vector<std::pair<int, int>> presses;  // (poll, library key) pressed before that poll
// Presses the keys due at this poll and then reports a keyboard for up to ten polls. The limit
// keeps a wait that misses its key from hanging: it would end at poll 11 and fail the count check.
int scripted_keyboard() {
  ++polls;
  for (const auto& [poll, key] : presses)
    if (poll == polls) scripted->key(key, true);
  return polls <= 10;
}

// The file a.bin is present and correct, yet it is reported as not found, because holding both
// keys makes the loader give up on the files. The stop is therefore reported as missing files, and
// the region is freed as after any such error.
TEST_F(RomLoadKeysTest, LeftCtrlAndCHeldWhileLoadingStopIt) {
  const Bytes a = pattern(0x10, 1);
  rom("a.bin", a);
  lib.key(KEY_LCONTROL, true);
  lib.key(KEY_C, true);
  EXPECT_NE(load({ROM_REGION(0x20, REGION_GFX1), ROM_LOAD("a.bin", 0, 0x10, crc_of(a)),
                  ROM_LOAD_OPTIONAL("b.bin", 0x10, 0x10, 0x1234)}),
            0);
  EXPECT_EQ(out,
            "a.bin        NOT FOUND\nOPTIONAL b.bin        NOT FOUND\n"
            "ERROR: required files are missing, the game cannot be run.\n");
  EXPECT_EQ(mem_region_base(REGION_GFX1), nullptr);
}

// Left Ctrl by itself must not end the wait, or Ctrl+C could not be typed. C pressed while Ctrl is
// still down ends it with a failure; any other key ends it with success.
TEST_F(RomLoadKeysTest, KeyWaitIgnoresLeftCtrlAloneAndCtrlCAfterItFails) {
  struct Case {
    const char* label;
    std::vector<std::pair<int, int>> presses;
    int polls;
    bool fails;
  };
  const Case cases[] = {
      {"any other key", {{3, KEY_A}}, 3, false},
      {"left Ctrl alone waits on", {{2, KEY_LCONTROL}, {5, KEY_B}}, 5, false},
      {"left Ctrl, then C", {{2, KEY_LCONTROL}, {4, KEY_C}}, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    lib.release_all();
    code_poll_any();  // forget the releases
    mem_region_free_all();
    scripted = &lib;
    polls = 0;
    presses = c.presses;
    rom_key_wait_ready = scripted_keyboard;
    const int result = load({ROM_REGION(0x20, REGION_GFX1), ROM_LOAD("a.bin", 0, 0x20, 0)});
    EXPECT_EQ(result != 0, c.fails);
    EXPECT_EQ(polls, c.polls);
    EXPECT_EQ(out, "a.bin        NOT FOUND (NO GOOD DUMP KNOWN)\nWARNING: the game might not run correctly.\n"
                   "Press any key to continue\n");
    EXPECT_NE(mem_region_base(REGION_GFX1), nullptr) << "warnings keep the regions";
  }
}

// Three files, three places: the game's own directory, the parent's directory, and the parent's
// archive, where the member has another name and only its CRC fits.
TEST_F(RomLoadTest, FilesComeFromParentsAndByCrcFromZips) {
  std::string why;
  if (!have_python_zipfile(&why)) GTEST_SKIP() << why;
  game.parent = &parent;
  const Bytes own = pattern(0x10, 1), shared = pattern(0x10, 2), renamed = pattern(0x10, 3);
  rom("own.bin", own);
  rom("shared.bin", shared, "parent");
  ASSERT_TRUE(python_zip(dir / "ROMS/parent.zip", {{"other-name.bin", renamed, true}}));
  ASSERT_EQ(load({ROM_REGION(0x30, REGION_GFX1), ROM_LOAD("own.bin", 0, 0x10, crc_of(own)),
                  ROM_LOAD("shared.bin", 0x10, 0x10, crc_of(shared)), ROM_LOAD("crc.bin", 0x20, 0x10, crc_of(renamed))}),
            0);
  EXPECT_EQ(out, "");
  Bytes expected = own;
  expected.insert(expected.end(), shared.begin(), shared.end());
  expected.insert(expected.end(), renamed.begin(), renamed.end());
  EXPECT_EQ(region_bytes(REGION_GFX1), expected);
}

// One table is loaded from three archives that differ in tool, compression, letter case of the
// names and a directory inside the archive. None of this may change the bytes or cause a report
// line.
TEST_F(RomLoadTest, SetsZippedByOtherToolsLoadByteExactly) {
  std::string why;
  if (!have_python_zipfile(&why)) GTEST_SKIP() << why;
  if (!have_infozip(&why)) GTEST_SKIP() << why;
  desc.cpus[0].cpu_type = CPU_68000;
  const Bytes even = pattern(0x8000, 1), odd = pattern(0x8000, 2), snd = Bytes(0x10000, 0x11);
  const auto table = [&] {
    return std::vector<RomModule>{ROM_REGION(0x10000, REGION_CPU1), ROM_LOAD16_BYTE("prg.even", 0, 0x8000, crc_of(even)),
                                  ROM_LOAD16_BYTE("prg.odd", 1, 0x8000, crc_of(odd)),
                                  ROM_REGION(0x10000, REGION_SOUND1), ROM_LOAD("snd.bin", 0, 0x10000, crc_of(snd))};
  };
  Bytes expected(0x10000);
  for (int i = 0; i < 0x8000; ++i) {
    // The even file comes first in the 68000's big-endian words. The swap after loading exchanges
    // each pair, so the odd byte ends up in front.
    expected[2 * i] = odd[i];  // the 68000 region ends up in host word order
    expected[2 * i + 1] = even[i];
  }
  dir.write("src/PRG.EVEN", even);
  dir.write("src/prg.odd", odd);
  dir.write("src/snd.bin", snd);
  const std::function<bool()> makers[] = {
      [&] {
        return python_zip(dir / "ROMS/game.zip",
                          {{"PRG.EVEN", even, false}, {"prg.odd", odd, true}, {"sub/snd.bin", snd, true}});
      },
      [&] { return infozip(dir / "ROMS/game.zip", dir / "src", {"PRG.EVEN", "prg.odd", "snd.bin"}); },
      [&] { return infozip(dir / "ROMS/game.zip", dir / "src", {"PRG.EVEN", "prg.odd", "snd.bin"}, "-q -X -0"); },
  };
  for (const auto& make : makers) {
    // Each round starts from an empty ROMS directory and a reset file layer, so that the archive
    // just made is the one being read.
    std::filesystem::remove_all(dir / "ROMS");
    make_dirs(dir / "ROMS");
    ASSERT_TRUE(make());
    ws.reset_file_layer();
    mem_region_free_all();
    ASSERT_EQ(load(table()), 0) << out;
    EXPECT_EQ(out, "");
    EXPECT_EQ(region_bytes(REGION_CPU1), expected);
    EXPECT_EQ(region_bytes(REGION_SOUND1), snd);
  }
}

// A faulty table has to stop the load with one exact message. All cases use a 0x40 byte region or
// none, and a.bin exists with the right CRC, so no file problem adds a line of its own.
TEST_F(RomLoadTest, TableErrorsStopTheLoadWithTheirMessage) {
  const Bytes a = pattern(0x20, 1);
  rom("a.bin", a);
  const uint32_t crc = crc_of(a);
  struct Case {
    const char* label;
    std::vector<RomModule> table;
    std::string out;
  };
  const std::string def = "Error in RomModule definition: ";
  const Case cases[] = {
      {"no header", {ROM_LOAD("a.bin", 0, 0x20, crc)}, "Error: missing ROM_REGION header\n"},
      {"continue alone", {ROM_REGION(0x40, REGION_GFX1), ROM_CONTINUE(0, 0x10)},
       def + "ROM_CONTINUE not preceded by ROM_LOAD\n"},
      {"reload alone", {ROM_REGION(0x40, REGION_GFX1), ROM_RELOAD(0, 0x10)}, def + "ROM_RELOAD not preceded by ROM_LOAD\n"},
      {"fill past the end", {ROM_REGION(0x40, REGION_GFX1), FILL(0x30, 0x20, 0)}, def + "FILL out of memory region space\n"},
      {"fill of nothing", {ROM_REGION(0x40, REGION_GFX1), FILL(0, 0, 0)}, def + "FILL has an invalid length\n"},
      {"copy past the target", {ROM_REGION(0x40, REGION_GFX1), COPY(REGION_GFX1, 0, 0x30, 0x20)},
       def + "COPY out of target memory region space\n"},
      {"copy of nothing", {ROM_REGION(0x40, REGION_GFX1), COPY(REGION_GFX1, 0, 0, 0)}, def + "COPY has an invalid length\n"},
      {"copy from nowhere", {ROM_REGION(0x40, REGION_GFX1), COPY(REGION_GFX2, 0, 0, 0x10)},
       def + "COPY from an invalid region\n"},
      {"copy past the source", {ROM_REGION(0x40, REGION_GFX1), COPY(REGION_GFX1, 0x38, 0, 0x10)},
       def + "COPY out of source memory region space\n"},
      {"odd length for words", {ROM_REGION(0x40, REGION_GFX1), ROMX_LOAD("a.bin", 0, 0x11, crc, ROM_GROUPWORD)},
       def + "a.bin length not an even multiple of group size\n"},
      {"load past the end", {ROM_REGION(0x40, REGION_GFX1), ROM_LOAD("a.bin", 0x30, 0x20, crc)},
       def + "a.bin out of memory region space\n"},
      {"interleave past the end", {ROM_REGION(0x40, REGION_GFX1), ROM_LOAD16_BYTE("a.bin", 2, 0x20, crc)},
       def + "a.bin out of memory region space\n"},
      {"continue past the end",
       {ROM_REGION(0x40, REGION_GFX1), ROM_LOAD("a.bin", 0, 0x10, crc), ROM_CONTINUE(0x38, 0x10)},
       def + "a.bin out of memory region space\n"},
      {"load of nothing", {ROM_REGION(0x40, REGION_GFX1), ROM_LOAD("a.bin", 0, 0, crc)}, def + "a.bin has an invalid length\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    mem_region_free_all();
    EXPECT_NE(load(c.table), 0);
    EXPECT_EQ(out, c.out);
  }
}

TEST_F(RomLoadTest, RunningOutOfRegionSlotsIsReported) {
  std::vector<RomModule> table;
  // The loop makes 33 regions for 32 slots, so the last one, REGION_CPU1 + 32 = 161, is the one
  // named in the message.
  for (uint32_t n = REGION_CPU1; n <= REGION_CPU1 + 32; ++n) table.push_back(ROM_REGION(0x10, n));
  EXPECT_NE(load(table), 0);
  EXPECT_EQ(out, "Error: unable to allocate memory for region 161\n");
}

// Checks the length format and the functions that walk a table. The walkers return null at the end
// of their level: regions at the list's end, files at the next region, chunks at the next entry
// that is no continuation.
TEST(RomTable, PackedLengthsAndWalkers) {
  // The low eight bits hold a value and the three bits above them a power of 16: 0x308 is 8 * 16^3
  // = 0x8000, 0x501 is 1 * 16^5 and 0x318 is 0x18 * 16^3.
  EXPECT_EQ(rom_pack_length(0x8000), 0x308u);
  EXPECT_EQ(rom_pack_length(0x100000), 0x501u);
  EXPECT_EQ(rom_pack_length(0x18000), 0x318u);
  EXPECT_EQ(rom_pack_length(0), 0u);
  EXPECT_EQ(rom_unpack_length(0x7ff), 0u);
  // Flags share the word with the packed length, so unpacking has to ignore them.
  EXPECT_EQ(rom_unpack_length(0x308 | ROM_SKIP(1) | ROM_OPTIONAL), 0x8000u);
  // 0x123 needs nine bits and is not a multiple of 16, so neither part of the format can hold it.
  EXPECT_EQ(rom_pack_length(0x123), ROM_LENGTH_MASK) << "no packed form";

  static const RomModule table[] = {
      ROM_REGION(0x100, REGION_CPU1), ROM_LOAD("a", 0, 0x10, 1), ROM_CONTINUE(0x20, 0x10), FILL(0x40, 0x10, 0),
      ROM_LOAD("b", 0x50, 0x10, 2), ROM_RELOAD(0x60, 0x10), ROM_CONTINUE(0x70, 0x10),
      ROM_REGION(0x10, REGION_GFX1), COPY(REGION_CPU1, 0, 0, 0x10),
      ROM_REGION(0x10, REGION_GFX2), ROM_LOAD("c", 0, 0x8, 3), ROM_LIST_END()};
  GameRecord g{"src/test", &empty_game_record, "g", "G", "2001", "T", nullptr, nullptr, nullptr, table, 0};
  const RomModule* r1 = romlist_region_start(&g);
  ASSERT_EQ(r1, &table[0]);
  const RomModule* r2 = romlist_region_advance(r1);
  ASSERT_EQ(r2, &table[7]);
  const RomModule* r3 = romlist_region_advance(r2);
  ASSERT_EQ(r3, &table[9]);
  EXPECT_EQ(romlist_region_advance(r3), nullptr);

  EXPECT_EQ(romlist_file_start(r1), &table[1]);
  // The continuation and the fill between the two loads are stepped over. A region with only a
  // copy in it, as at table[7], has no file at all.
  EXPECT_EQ(romlist_file_advance(&table[1]), &table[4]);
  EXPECT_EQ(romlist_file_advance(&table[4]), nullptr);
  EXPECT_EQ(romlist_file_start(r2), nullptr);
  EXPECT_EQ(romlist_file_start(r3), &table[10]);

  EXPECT_EQ(romlist_chunk_start(&table[1]), &table[1]);
  EXPECT_EQ(romlist_chunk_start(&table[3]), nullptr);
  EXPECT_EQ(romlist_chunk_advance(&table[1]), &table[2]);
  EXPECT_EQ(romlist_chunk_advance(&table[2]), nullptr);
  EXPECT_EQ(romlist_chunk_advance(&table[4]), nullptr) << "a reload ends the chunks";
  // The length of a file is the sum of its chunks, 0x10 + 0x10. For the second file the reload and
  // what follows it read the same bytes again, so they add nothing.
  EXPECT_EQ(romlist_file_length(&table[1]), 0x20u);
  EXPECT_EQ(romlist_file_length(&table[4]), 0x10u);
  GameRecord none{"src/test", &empty_game_record, "n", "N", "2001", "T", nullptr, nullptr, nullptr, nullptr, 0};
  EXPECT_EQ(romlist_region_start(&none), nullptr);
}

}  // namespace

namespace {

// This is the highest memory use of the process so far, in kilobytes on Linux. It does not go
// down, so the tests compare it before and after a load to see how far the load raised the peak.
long max_rss_kb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// A member whose directory entry claims another length than the table's is
// reported from the directory alone: a zip bomb is never inflated.
TEST_F(RomLoadTest, MembersListedWithAnotherLengthAreNotInflated) {
  std::string why;
  if (!have_python_zipfile(&why)) GTEST_SKIP() << why;
  const Bytes data = pattern(0x1000, 9);
  struct Case {
    uint32_t listed;
    const char* line;
  } cases[] = {
      {0xfffffffe, "a.bin        WRONG LENGTH (expected: 00001000 found: fffffffe)\n"},
      {0x800, "a.bin        WRONG LENGTH (expected: 00001000 found: 00000800)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string zip = dir / "ROMS/game.zip";
    make_dirs(dir / "ROMS");
    ASSERT_TRUE(python_zip(zip, {{"a.bin", data, true}}));
    Bytes bytes = read_file(zip);
    const ZipLayout layout = zip_layout(bytes);
    ASSERT_EQ(layout.entries.size(), 1u);
    // The uncompressed size is stored twice: at offset 24 of the directory entry and at offset 22
    // of the local header, whose position is at offset 42 of the entry. Both are changed so that
    // the two records agree.
    put32(bytes, layout.entries[0] + 24, c.listed);
    put32(bytes, get32(bytes, layout.entries[0] + 42) + 22, c.listed);
    dir.write("ROMS/game.zip", bytes);
    ws.reset_file_layer();
    mem_region_free_all();
    const long rss_before = max_rss_kb();
    EXPECT_EQ(load({ROM_REGION(0x1000, REGION_GFX1), ROM_LOAD("a.bin", 0, 0x1000, crc_of(data))}), 0);
    EXPECT_EQ(out, std::string(c.line) + "WARNING: the game might not run correctly.\nPress any key to continue\n");
    // The limit is 64 MB, far below the claimed size and with room for the loader's normal
    // buffers.
    EXPECT_LT(max_rss_kb() - rss_before, 64 * 1024) << "kB more at the peak";
  }
}

// A loose file far longer than its entry (sparse, so that the test needs no
// disk): only the entry's length is read, and the length line reports it.
TEST_F(RomLoadTest, LooseFileLongerThanExpectedIsNotReadWhole) {
  const Bytes head = pattern(0x1000, 11);
  rom("a.bin", head);
  // Just over 2 GiB, so the length no longer fits a signed 32-bit number and must still be printed
  // as 80001000. The added part reads as zeros.
  std::filesystem::resize_file(dir / "ROMS/game/a.bin", 0x80001000ull);
  const long rss_before = max_rss_kb();
  EXPECT_EQ(load({ROM_REGION(0x1000, REGION_GFX1), ROM_LOAD("a.bin", 0, 0x1000, crc_of(head))}), 0);
  EXPECT_LT(max_rss_kb() - rss_before, 64 * 1024) << "kB more at the peak";
  EXPECT_EQ(out,
            "a.bin        WRONG LENGTH (expected: 00001000 found: 80001000)\n"
            "WARNING: the game might not run correctly.\nPress any key to continue\n");
  EXPECT_EQ(region_bytes(REGION_GFX1), head) << "the file's first bytes, as from a file of the right length";
}

// Every file of a clone and its parent asks for both archives by name and
// by CRC: a broken archive is named once.
TEST_F(RomLoadTest, BrokenZipIsToldOnce) {
  game.parent = &parent;
  make_dirs(dir / "ROMS");
  // A hundred equal bytes have no zip directory, so opening either archive fails.
  for (const char* set : {"game", "parent"}) dir.write("ROMS/" + std::string(set) + ".zip", Bytes(100, 'x'));
  EXPECT_NE(load({ROM_REGION(0x3000, REGION_GFX1), ROM_LOAD("a.bin", 0, 0x1000, 0x12345678),
                  ROM_LOAD("b.bin", 0x1000, 0x1000, 0x23456789), ROM_LOAD("c.bin", 0x2000, 0x1000, 0x3456789a)}),
            0);
  for (const char* set : {"game", "parent"}) {
    const std::string told =
        "Error in zipfile ROMS/" + std::string(set) + ".zip\nThe zipfile seems to be corrupt, please check it\n";
    size_t count = 0;
    // Counts every occurrence of the message by searching on from one place past the last hit.
    // Three missing files look into both archives, so a message per attempt would give more than
    // one.
    for (size_t at = out.find(told); at != std::string::npos; at = out.find(told, at + 1)) ++count;
    EXPECT_EQ(count, 1u) << out;
  }
}

}  // namespace

namespace {

// The report's wait on a terminal: standard input is a pseudo-terminal whose
// other side types after a moment.
class RomLoadTerminalTest : public RomLoadTest {
 protected:
  // Puts the slave side of the pseudo-terminal in place of standard input, so the real terminal
  // wait can run while the test types on the master side. The terminal settings are noted before
  // any wait can change them.
  void SetUp() override {
    RomLoadTest::SetUp();
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    saved_stdin_ = dup(0);
    dup2(slave_, 0);
    tcgetattr(slave_, &before_);
    rom_terminal_key_wait = osd_terminal_key_wait;
  }
  void TearDown() override {
    rom_terminal_key_wait = nullptr;
    // Standard input is put back before the pseudo-terminal is closed, and the copy is closed only
    // after it has been used.
    dup2(saved_stdin_, 0);
    close(saved_stdin_);
    close(slave_);
    close(master_);
    RomLoadTest::TearDown();
  }
  // Loads a table with a warning while the other side types `typed`.
  int load_typing(const std::string& typed) {
    // Typing needs a thread of its own, because load() blocks in the wait. The 200 ms give the
    // load time to reach the prompt. The thread uses typed by reference, so it is joined before
    // the function returns.
    std::thread typist([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      ssize_t n = write(master_, typed.data(), typed.size());
      (void)n;
    });
    const auto start = std::chrono::steady_clock::now();
    const int result = load({ROM_REGION(0x20, REGION_GFX1), ROM_LOAD("a.bin", 0, 0x20, 0)});
    waited_ = std::chrono::steady_clock::now() - start;
    typist.join();
    return result;
  }
  bool terminal_restored() {
    termios now;
    tcgetattr(slave_, &now);
    // A wait for a single key changes the local and input modes, for example line buffering and
    // echo. These have to be as before afterwards, or the user's shell would be left with them.
    return now.c_lflag == before_.c_lflag && now.c_iflag == before_.c_iflag;
  }

  int master_ = -1, slave_ = -1, saved_stdin_ = -1;
  termios before_{};
  std::chrono::steady_clock::duration waited_{};
};

TEST_F(RomLoadTerminalTest, WaitsForOneKeyAndCtrlCStopsTheLoad) {
  EXPECT_EQ(load_typing("x"), 0);
  // A little less than the typist's 200 ms, to allow for the thread starting before the clock is
  // read. A load that did not wait would end far sooner.
  EXPECT_GE(waited_, std::chrono::milliseconds(150));
  EXPECT_NE(out.find("Press any key to continue\n"), std::string::npos);
  EXPECT_TRUE(terminal_restored());
  EXPECT_EQ(log.find("no keyboard input"), std::string::npos);

  // 0x03 is the byte that Ctrl+C sends. It has to make the load fail, and the terminal modes must
  // be restored on this way out too.
  EXPECT_NE(load_typing("\x03"), 0);
  EXPECT_TRUE(terminal_restored());
}

using RomLoadTerminalDeathTest = RomLoadTerminalTest;

// The statement runs in a child process that sends SIGTERM to itself during the wait. The child
// must really die of the signal, so the handler has to restore the terminal and then let the
// signal take effect. Parent and child share the pseudo-terminal, so the parent can check its
// modes.
TEST_F(RomLoadTerminalDeathTest, TerminationDuringTheWaitRestoresTheTerminal) {
  EXPECT_EXIT(
      {
        install_fatal_signal_handlers();
        std::thread([] {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          kill(getpid(), SIGTERM);
        }).detach();
        osd_terminal_key_wait();
        _exit(0);
      },
      testing::KilledBySignal(SIGTERM), "");
  EXPECT_TRUE(terminal_restored());
}

TEST_F(RomLoadTerminalTest, WithoutATerminalItGoesOnAtOnce) {
  const int null_input = open("/dev/null", O_RDONLY);
  // Replaces the pseudo-terminal from SetUp with an input that is no terminal. TearDown puts the
  // real standard input back.
  dup2(null_input, 0);
  close(null_input);
  // -1 means that there is no terminal to wait on. The loader then logs this and goes on, and the
  // load counts as a success.
  EXPECT_EQ(osd_terminal_key_wait(), -1);
  EXPECT_EQ(load({ROM_REGION(0x20, REGION_GFX1), ROM_LOAD("a.bin", 0, 0x20, 0)}), 0);
  EXPECT_NE(log.find("no keyboard input"), std::string::npos);
}

}  // namespace
