// State files on a registry of hand-registered items: the signature, the
// layout and byte order of the file, gather and scatter with their functions,
// the swap flag, and every refusal of the load check.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "machine.h"
#include "osdepend.h"
#include "ui/ui_message.h"
#include "state.h"
#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }
// Takes ints so that a byte such as 0xfc can stand in a braced list; only the low 8 bits of a
// value are kept.
void append(Bytes& b, std::initializer_list<int> v) {
  for (int x : v) b.push_back(static_cast<uint8_t>(x));
}
// The terminating NUL goes in too, as the signature's input has it after each name: "cpu" adds
// four bytes.
void append_text(Bytes& b, const char* s) {
  b.insert(b.end(), s, s + std::strlen(s) + 1);
}
uint32_t crc_of(const Bytes& b) { return static_cast<uint32_t>(crc32(0, b.data(), static_cast<uInt>(b.size()))); }
// Puts the value together byte by byte, so the result does not depend on the host's byte order.
// The top byte is widened to unsigned before the shift, as 0x80 or more would not fit a signed
// int. The caller must make sure that at + 3 lies inside the vector.
uint32_t le32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// The registered functions are plain pointers without a context argument, so they record their
// order in this shared list. SetUp empties it; a test with several passes clears it in between.
std::vector<std::string> calls;
void pre_a() { calls.push_back("pre a"); }
void pre_b() { calls.push_back("pre b"); }
void post_a() { calls.push_back("post a"); }
void post_b() { calls.push_back("post b"); }

// Points the global Machine at a game and a machine description owned by the fixture, and puts the
// old values back afterwards. The registry is global too, so it is emptied on both sides of a
// test.
class statefile_File : public testing::Test {
 protected:
  void SetUp() override {
    state_save_registry_clear();
    saved_game_ = Machine->gamedrv;
    saved_rate_ = Machine->sample_rate;
    saved_desc_ = Machine->drv;
    // The rate behind the message countdown: two seconds at 60 frames per second are the 120 that
    // the sound test expects.
    desc_.fps = 60.0f;
    Machine->drv = &desc_;
    game_.name = "sstest";
    game_.parent = &empty_game_record;
    Machine->gamedrv = &game_;
    Machine->sample_rate = 44100;
    ui_message_text[0] = 0;
    calls.clear();
  }
  void TearDown() override {
    // The items hold addresses of the test body's local variables, which are gone by now, so none
    // may stay registered for a later test.
    state_save_registry_clear();
    Machine->gamedrv = saved_game_;
    Machine->sample_rate = saved_rate_;
    Machine->drv = saved_desc_;
  }

  // Saves through the file layer (tags 0 to last_tag, as the scheduler's
  // passes do) and gives the file's bytes.
  Bytes save(int last_tag = 0) {
    FakeFileHandle* f = osd_fopen(Machine->gamedrv->name, "1", HOSTFILE_STATE, 1);
    EXPECT_NE(f, nullptr);
    state_save_save_begin(f);
    // A gather handles the items of the current tag alone, so the buffer is filled by one pass per
    // tag between the begin and the write.
    for (int t = 0; t <= last_tag; t++) {
      state_save_tag_set(t);
      state_save_gather();
    }
    // The tag is global and also marks new registrations; back at 0, items added after a save
    // belong to tag 0 again.
    state_save_tag_set(0);
    state_save_write_file();
    EXPECT_EQ(osd_file_close(f), 0);
    const std::string s = dir_.read(std::string("STA/") + Machine->gamedrv->name + "-1.sta");
    return bytes_of(s);
  }

  // Loads a file image; the load check's result.
  int load(const Bytes& image, int last_tag = 0) {
    FakeFileHandle f;
    // Presents the image as a file already held in memory, so damaged images can be tried without
    // writing them to disk.
    f.kind = FH_LOADED;
    f.data = image;
    // Zero means accepted: the buffer then stays for the scatter passes and has to be freed after
    // the last one. After a refusal there is nothing to scatter or free.
    const int refused = state_save_load_check(&f);
    if (refused == 0) {
      for (int t = 0; t <= last_tag; t++) {
        state_save_tag_set(t);
        state_save_scatter();
      }
      state_save_tag_set(0);
      state_save_buffer_free();
    }
    // Checked on both paths: a refused load must drop its buffer and file by itself, an accepted
    // one by the free above.
    EXPECT_TRUE(state_save_registry().buffer.empty());
    EXPECT_EQ(state_save_registry().file, nullptr);
    return refused;
  }

  // The test framework builds a new fixture for each test, so files saved by one test are not seen
  // by the next.
  vorn_test::TempDir dir_;
  GameRecord game_{};
  const GameRecord* saved_game_ = nullptr;
  int saved_rate_ = 0;
  MachineDesc desc_{};
  const MachineDesc* saved_desc_ = nullptr;
};

TEST_F(statefile_File, SignatureOfOneItemIsTheCrcOfItsDescription) {
  uint8_t x[2] = {};
  state_save_add_u8("m", 0, "x", x, 2);
  // The name "m" with its NUL, instance 0, the entry "x" with its NUL, type code 1 for uint8, then
  // the count 2 as four little-endian bytes: 10 bytes.
  Bytes want = {'m', 0, 0, 'x', 0, 1, 2, 0, 0, 0};
  // Instances without entries still add their number. 10 bytes and 24 more numbers make the 34
  // checked below, which also pins the instance count at 25.
  for (int i = 1; i < STATE_SAVE_INSTANCES; i++) want.push_back(static_cast<uint8_t>(i));
  ASSERT_EQ(want.size(), 34u);
  EXPECT_EQ(state_save_signature(), crc_of(want));
  // The fixed value catches an error that the expected bytes and the code under test might share.
  EXPECT_EQ(state_save_signature(), 0x15dbb559u);  // zlib.crc32 of the same 34 bytes
}

TEST_F(statefile_File, SignatureFollowsSortedModulesInstancesAndEntries) {
  int pc = 0;
  uint16_t a[3] = {};
  double b = 0;
  // Registered out of order on purpose: z80 comes before cpu and instance 2 before instance 0,
  // while the expected bytes below are sorted.
  state_save_add_int("z80", 0, "pc", &pc);
  state_save_add_double("cpu", 2, "b", &b, 1);
  state_save_add_u16("cpu", 0, "a", a, 3);
  Bytes want;
  // Writes a module's name once, then all instance numbers, and lets the callback add the entries
  // that belong right after a number.
  auto module = [&](const char* name, const std::function<void(int)>& entries) {
    append_text(want, name);
    for (int i = 0; i < STATE_SAVE_INSTANCES; i++) {
      want.push_back(static_cast<uint8_t>(i));
      entries(i);
    }
  };
  module("cpu", [&](int i) {
    // Type code 3 is uint16 and the count is 3; in the lines below, 7 is double and 6 is int.
    if (i == 0) append_text(want, "a"), append(want, {3, 3, 0, 0, 0});
    if (i == 2) append_text(want, "b"), append(want, {7, 1, 0, 0, 0});
  });
  module("z80", [&](int i) {
    if (i == 0) append_text(want, "pc"), append(want, {6, 1, 0, 0, 0});
  });
  EXPECT_EQ(state_save_signature(), crc_of(want));
  EXPECT_EQ(state_save_signature(), 0xcd57d120u);
}

TEST_F(statefile_File, EmptyRegistrySavesTheHeaderAlone) {
  const Bytes file = save();
  Bytes want = bytes_of("VORNSAVE");
  // Version 1, no flags, the name padded with zeros to ten bytes, then four signature bytes. With
  // the magic of eight that makes the 24-byte header: of the eight zeros at the end, four are
  // padding and four are the signature.
  append(want, {1, 0, 's', 's', 't', 'e', 's', 't', 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(file, want);
  // Without modules the checksum runs over no bytes, which gives 0.
  EXPECT_EQ(state_save_signature(), 0u);
  EXPECT_TRUE(state_save_registry().buffer.empty());
  EXPECT_EQ(state_save_registry().file, nullptr);
}

TEST_F(statefile_File, SoundOffIsFlaggedAndNameFillsTenBytes) {
  Machine->sample_rate = 0;
  game_.name = "abcdefgh";
  const Bytes file = save();
  ASSERT_EQ(file.size(), 24u);
  EXPECT_EQ(file[9], STATE_FLAG_SOUND_OFF);
  // The explicit length 10 keeps the two padding NULs in the comparison; without it the string
  // would end after "abcdefgh".
  EXPECT_EQ(std::string(file.begin() + 10, file.begin() + 20), std::string("abcdefgh\0\0", 10));
}

TEST_F(statefile_File, ItemsAreLaidOutInRegistryOrderLittleEndian) {
  uint8_t z = 0x5a;
  uint16_t a[2] = {0x1234, 0xabcd};
  int8_t b = -2;
  // In two's complement this is 0xfefdfcfc, hence the bytes fc fc fd fe in the file.
  int32_t c = -0x01020304;
  double d = 1.5;  // 0x3ff8000000000000
  int n = 0x11223344;
  state_save_add_u8("z80", 0, "z", &z, 1);
  state_save_add_s8("cpu", 1, "b", &b, 1);
  state_save_add_u16("cpu", 1, "a", a, 2);
  state_save_add_s32("cpu", 3, "c", &c, 1);
  state_save_add_double("cpu", 0, "d", &d, 1);
  state_save_add_int("cpu", 0, "e", &n);
  const Bytes file = save();
  // The header is copied from the file itself, so this comparison covers the items alone; the
  // signature and the flags are checked separately at the end.
  Bytes want(file.begin(), file.begin() + 24);
  append(want, {0, 0, 0, 0, 0, 0, 0xf8, 0x3f});  // cpu/0/d
  append(want, {0x44, 0x33, 0x22, 0x11});        // cpu/0/e
  append(want, {0x34, 0x12, 0xcd, 0xab});        // cpu/1/a
  append(want, {0xfe});                          // cpu/1/b
  append(want, {0xfc, 0xfc, 0xfd, 0xfe});        // cpu/3/c
  append(want, {0x5a});                          // z80/0/z
  EXPECT_EQ(file, want);
  EXPECT_EQ(le32(file, 20), state_save_signature());
  EXPECT_EQ(file[9], 0);
}

TEST_F(statefile_File, EveryTypeComesBackAfterChanges) {
  int8_t s8[2] = {-1, 2};
  uint8_t u8[3] = {1, 2, 3};
  int16_t s16[2] = {-300, 300};
  uint16_t u16[1] = {0xbeef};
  int32_t s32[1] = {-70000};
  uint32_t u32[2] = {0xdeadbeef, 7};
  int n = -5;
  double d[2] = {3.25, -1e100};
  state_save_add_s8("m", 0, "s8", s8, 2);
  state_save_add_u8("m", 0, "u8", u8, 3);
  state_save_add_s16("m", 0, "s16", s16, 2);
  state_save_add_u16("m", 0, "u16", u16, 1);
  state_save_add_s32("m", 0, "s32", s32, 1);
  state_save_add_u32("m", 0, "u32", u32, 2);
  state_save_add_int("m", 0, "int", &n);
  state_save_add_double("m", 0, "dbl", d, 2);
  const Bytes file = save();
  EXPECT_EQ(file.size(), 24u + 2 + 3 + 4 + 2 + 4 + 8 + 4 + 16);
  // Everything is zeroed first, so the values found after the load can only have come from the
  // file.
  std::memset(s8, 0, sizeof s8), std::memset(u8, 0, sizeof u8), std::memset(s16, 0, sizeof s16);
  std::memset(u16, 0, sizeof u16), std::memset(s32, 0, sizeof s32), std::memset(u32, 0, sizeof u32);
  n = 0, d[0] = d[1] = 0;
  ASSERT_EQ(load(file), 0);
  EXPECT_EQ(s8[0], -1);
  EXPECT_EQ(s8[1], 2);
  EXPECT_EQ(u8[2], 3);
  EXPECT_EQ(s16[0], -300);
  EXPECT_EQ(s16[1], 300);
  EXPECT_EQ(u16[0], 0xbeef);
  EXPECT_EQ(s32[0], -70000);
  EXPECT_EQ(u32[0], 0xdeadbeefu);
  EXPECT_EQ(u32[1], 7u);
  EXPECT_EQ(n, -5);
  EXPECT_EQ(d[0], 3.25);
  EXPECT_EQ(d[1], -1e100);
  EXPECT_STREQ(ui_message_text, "");
}

TEST_F(statefile_File, EachPassHandlesItsTagWithItsFunctionsNewestFirst) {
  uint8_t machine = 1, cpu0 = 2;
  state_save_add_u8("m", 0, "machine", &machine, 1);
  state_save_presave_add(pre_a);
  state_save_postload_add(post_a);
  // From here on, items and functions are registered under tag 1. pre_a and post_a are now
  // registered under both tags, which shows that a pass calls only its own tag's entries.
  state_save_tag_set(1);
  state_save_add_u8("m", 1, "cpu0", &cpu0, 1);
  state_save_presave_add(pre_a);
  state_save_presave_add(pre_b);
  state_save_postload_add(post_a);
  state_save_postload_add(post_b);
  state_save_tag_set(0);

  FakeFileHandle* f = osd_fopen("sstest", "", HOSTFILE_STATE, 1);
  ASSERT_NE(f, nullptr);
  state_save_save_begin(f);
  // The pass for tag 0 is left out, so the byte of "machine" stays 0 in the file although the
  // variable holds 1.
  state_save_tag_set(1);
  state_save_gather();
  EXPECT_EQ(calls, (std::vector<std::string>{"pre b", "pre a"}));
  state_save_tag_set(0);
  state_save_write_file();
  osd_file_close(f);
  const Bytes file = bytes_of(dir_.read("STA/sstest.sta"));
  ASSERT_EQ(file.size(), 26u);
  EXPECT_EQ(file[24], 0) << "tag 0 was not gathered";
  EXPECT_EQ(file[25], 2) << "tag 1's item";

  calls.clear();
  machine = cpu0 = 9;
  Bytes image = file;
  // 7 differs both from the 0 in the file and from the 9 in memory, so finding it in "machine"
  // proves that the tag 0 pass restored it.
  image[24] = 7;
  FakeFileHandle in;
  in.kind = FH_LOADED;
  in.data = image;
  ASSERT_EQ(state_save_load_check(&in), 0);
  state_save_tag_set(0);
  state_save_scatter();
  EXPECT_EQ(machine, 7);
  // The buffer already holds the 2 for this item, but it belongs to tag 1 and must wait for that
  // pass.
  EXPECT_EQ(cpu0, 9);
  EXPECT_EQ(calls, (std::vector<std::string>{"post a"}));
  state_save_tag_set(1);
  state_save_scatter();
  EXPECT_EQ(cpu0, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"post a", "post b", "post a"}));
  state_save_tag_set(0);
  state_save_buffer_free();
  EXPECT_TRUE(state_save_registry().buffer.empty());
}

// File-level storage, because the resolver is a plain function and cannot reach a test's locals.
// The test switches resolved_target to move the item to other memory.
uint8_t resolved_a[4], resolved_b[4];
uint8_t* resolved_target = resolved_a;
void* resolve_target(int) { return resolved_target; }

TEST_F(statefile_File, ResolvedItemsAreLookedUpAtGatherAndScatter) {
  state_save_add_resolved("bank", 1, "ram", SS_UINT8, resolve_target, 1, 4);
  resolved_target = resolved_a;
  std::memcpy(resolved_a, "abcd", 4);
  std::memcpy(resolved_b, "wxyz", 4);
  const Bytes file = save();
  ASSERT_EQ(file.size(), 28u);
  EXPECT_EQ(std::string(file.begin() + 24, file.end()), "abcd");
  resolved_target = resolved_b;  // the bank was switched since
  ASSERT_EQ(load(file), 0);
  // "wxyz" has been overwritten, so the address was asked for again at scatter and not kept from
  // the registration or the save.
  EXPECT_EQ(std::string(resolved_b, resolved_b + 4), "abcd");
  EXPECT_EQ(std::string(resolved_a, resolved_a + 4), "abcd");
}

TEST_F(statefile_File, SwapFlagReversesWideElementsButNotInts) {
  uint8_t u8[2] = {0x12, 0x34};
  uint16_t u16[2] = {0x0102, 0x0304};
  int32_t s32[1] = {0x05060708};
  double d[1] = {2.0};
  int n = 0x0a0b0c0d;
  state_save_add_u8("m", 0, "a", u8, 2);
  state_save_add_u16("m", 0, "b", u16, 2);
  state_save_add_s32("m", 0, "c", s32, 1);
  state_save_add_double("m", 0, "d", d, 1);
  state_save_add_int("m", 0, "e", &n);
  // What a writer of the other byte order puts in the file.
  Bytes image = save();
  image[9] |= STATE_FLAG_SWAP;
  // The header is taken over with only the flag changed, so the signature keeps its little-endian
  // order even in a swapped file.
  Bytes other(image.begin(), image.begin() + 24);
  // The two uint8 values stay as they are; the wider ones are written high byte first, so 0x0102
  // becomes 01 02.
  append(other, {0x12, 0x34, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
  append(other, {0x40, 0, 0, 0, 0, 0, 0, 0});
  // The int stays little-endian despite the flag: 0x0a0b0c0d is 0d 0c 0b 0a. Swapping it as well
  // would load 0x0d0c0b0a.
  append(other, {0x0d, 0x0c, 0x0b, 0x0a});
  ASSERT_EQ(other.size(), image.size());
  u8[0] = u8[1] = 0, u16[0] = u16[1] = 0, s32[0] = 0, d[0] = 0, n = 0;
  ASSERT_EQ(load(other), 0);
  EXPECT_EQ(u8[0], 0x12);
  EXPECT_EQ(u8[1], 0x34);
  EXPECT_EQ(u16[0], 0x0102);
  EXPECT_EQ(u16[1], 0x0304);
  EXPECT_EQ(s32[0], 0x05060708);
  EXPECT_EQ(d[0], 2.0);
  EXPECT_EQ(n, 0x0a0b0c0d);
}

TEST_F(statefile_File, SoundMismatchWarnsAndLoads) {
  uint8_t v = 3;
  state_save_add_u8("m", 0, "v", &v, 1);
  struct Case {
    int saved_rate, loaded_rate;
    const char* message;
  };
  // Only zero against non-zero counts as a mismatch: 11025 against 44100 gives no warning.
  const Case cases[] = {
      {0, 22050, "Warning: Game was saved with sound off, but sound is on.  Result may be interesting."},
      {44100, 0, "Warning: Game was saved with sound on, but sound is off.  Result may be interesting."},
      {0, 0, ""},
      {11025, 44100, ""},
  };
  for (const Case& c : cases) {
    Machine->sample_rate = c.saved_rate;
    v = 3;
    const Bytes file = save();
    Machine->sample_rate = c.loaded_rate;
    v = 4;
    ui_message_text[0] = 0;
    // The case before may have left 120 here, which would hide a wrong countdown in a case without
    // a message.
    ui_message_countdown = 0;
    EXPECT_EQ(load(file), 0);
    EXPECT_EQ(v, 3);
    // The on-screen buffer holds 79 characters of the text, for two seconds.
    EXPECT_EQ(std::string(ui_message_text), std::string(c.message).substr(0, 79))
        << c.saved_rate << " -> " << c.loaded_rate;
    EXPECT_EQ(ui_message_countdown, c.message[0] ? 120 : 0) << c.saved_rate << " -> " << c.loaded_rate;
  }
}

TEST_F(statefile_File, BadFilesAreRefusedWithTheirMessageAndChangeNothing) {
  uint16_t w[4] = {1, 2, 3, 4};
  int n = 5;
  state_save_add_u16("m", 0, "w", w, 4);
  state_save_add_int("m", 1, "n", &n);
  const Bytes good = save();
  ASSERT_EQ(good.size(), 24u + 8 + 4);
  const uint32_t sig = state_save_signature();
  char incompatible[80];
  // The "signature" case flips the lowest bit of byte 20, the low byte of the little-endian
  // signature, so the file's value reads as sig ^ 1.
  std::snprintf(incompatible, sizeof incompatible,
                "Error: Incompatible save file (signature %08x, expected %08x)", sig ^ 1, sig);

  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    std::string message;
  };
  // The cases also fix the order of the checks. A wrong version is reported even when the file is
  // cut to 12 bytes, and a bare magic counts as truncated, not as foreign. The expected length is
  // 24 until the header is complete, then 24 + 8 + 4 = 36.
  const Case cases[] = {
      {"empty file", [](Bytes& b) { b.clear(); }, "Error: This is not a vorn save file"},
      {"short magic", [](Bytes& b) { b.resize(5); }, "Error: This is not a vorn save file"},
      {"other magic", [](Bytes& b) { b[7] = 'X'; }, "Error: This is not a vorn save file"},
      {"lower-case magic", [](Bytes& b) { b[0] = 'v'; }, "Error: This is not a vorn save file"},
      {"version 2", [](Bytes& b) { b[8] = 2; }, "Error: Wrong version in save file (2, 1 expected)"},
      {"version 0", [](Bytes& b) { b[8] = 0; }, "Error: Wrong version in save file (0, 1 expected)"},
      {"version 255, cut short", [](Bytes& b) { b[8] = 255, b.resize(12); },
       "Error: Wrong version in save file (255, 1 expected)"},
      {"signature", [](Bytes& b) { b[20] ^= 1; }, incompatible},
      {"magic alone", [](Bytes& b) { b.resize(8); }, "Error: Save file is truncated (8 bytes, 24 expected)"},
      {"header cut", [](Bytes& b) { b.resize(23); }, "Error: Save file is truncated (23 bytes, 24 expected)"},
      {"header alone", [](Bytes& b) { b.resize(24); }, "Error: Save file is truncated (24 bytes, 36 expected)"},
      {"last byte cut", [](Bytes& b) { b.pop_back(); }, "Error: Save file is truncated (35 bytes, 36 expected)"},
  };
  for (const Case& c : cases) {
    Bytes image = good;
    c.damage(image);
    // The good file holds 1 and 5 where w[0] and n are checked, so a 9 that survives shows that
    // nothing was scattered.
    std::fill(w, w + 4, 9);
    n = 9;
    // Several cases in a row expect the same text; the "-" makes sure that the message found was
    // written by this load.
    std::snprintf(ui_message_text, sizeof ui_message_text, "-");
    EXPECT_EQ(load(image), 1) << c.what;
    EXPECT_EQ(ui_message_text, c.message) << c.what;
    EXPECT_EQ(w[0], 9) << c.what;
    EXPECT_EQ(n, 9) << c.what;
  }
  // A longer file loads; the extra bytes are not looked at.
  Bytes longer = good;
  longer.resize(longer.size() + 10, 0xee);
  EXPECT_EQ(load(longer), 0);
  EXPECT_EQ(w[3], 4);
  EXPECT_EQ(n, 5);
}

TEST_F(statefile_File, EveryShorterPrefixIsRefused) {
  uint32_t a[3] = {1, 2, 3};
  double d = 4;
  state_save_add_u32("a", 0, "a", a, 3);
  // 24 is the highest instance number, so this item is registered at the upper limit.
  state_save_add_double("b", 24, "d", &d, 1);
  const Bytes good = save();
  // The file has 24 + 12 + 8 = 44 bytes, so the cuts fall in the header, between items and in the
  // middle of elements.
  for (size_t len = 0; len < good.size(); len++) {
    const Bytes prefix(good.begin(), good.begin() + static_cast<long>(len));
    EXPECT_EQ(load(prefix), 1) << len;
  }
  EXPECT_EQ(load(good), 0);
}

TEST_F(statefile_File, ItemRegisteredAfterTheSaveMakesTheFileIncompatible) {
  uint8_t a = 1, b = 2;
  state_save_add_u8("m", 0, "a", &a, 1);
  const Bytes file = save();
  const uint32_t before = state_save_signature();
  // One more entry changes the signature: the file still carries the old one, which the message
  // names first, and the registry now expects the new one.
  state_save_add_u8("m", 0, "b", &b, 1);
  a = 7;
  EXPECT_EQ(load(file), 1);
  char want[80];
  std::snprintf(want, sizeof want, "Error: Incompatible save file (signature %08x, expected %08x)", before,
                state_save_signature());
  EXPECT_STREQ(ui_message_text, want);
  EXPECT_EQ(a, 7);
}

TEST_F(statefile_File, WithoutAFileNothingIsSavedOrLoaded) {
  uint8_t v = 1;
  state_save_add_u8("m", 0, "v", &v, 1);
  // Without a file no save begins, so the gather and the write that follow must do nothing and
  // leave no buffer behind.
  state_save_save_begin(nullptr);
  state_save_gather();
  state_save_write_file();
  EXPECT_TRUE(state_save_registry().buffer.empty());
  EXPECT_EQ(state_save_load_check(nullptr), 1);
  state_save_scatter();  // no load in progress
  EXPECT_EQ(v, 1);
}

}  // namespace
