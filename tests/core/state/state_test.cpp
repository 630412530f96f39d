/*
 * Registers variables, resolver callbacks and save/load functions through the state_save calls,
 * then reads the registry they fill to see what was kept. That registry and the current tag are
 * shared by the whole process, so the registry tests run on a fixture that clears both around each
 * body. The tag is ambient: it is set first, and the adds that follow are recorded under it. The
 * byte-swap test at the end works on plain arrays and needs no registry.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "osdepend.h"
#include "state.h"
#include "support/log_capture.h"

using vorn_test::LogCapture;

namespace {

// Entries hold raw pointers to arrays local to a test body. Clearing afterwards drops them once
// those arrays are gone, and clearing beforehand gives a known empty start with tag 0.
class StateRegistryTest : public testing::Test {
 protected:
  void SetUp() override { state_save_registry_clear(); }
  void TearDown() override { state_save_registry_clear(); }

  // Registry order: modules by name, instances 0-24, entries by name.
  static std::vector<std::string> layout() {
    std::vector<std::string> out;
    // Nothing is sorted here, so the result shows the order the containers themselves keep. An
    // instance without entries adds no line.
    for (auto& [module, m] : state_save_registry().modules)
      for (int i = 0; i < STATE_SAVE_INSTANCES; i++)
        for (auto& [name, e] : m.instances[i]) out.push_back(module + "/" + std::to_string(i) + "/" + name);
    return out;
  }
};

// Items are added out of order on purpose. "Z" (0x5a) must come before the name starting with
// 0xe9, which a comparison of signed chars would put first, as a negative value.
TEST_F(StateRegistryTest, ModulesAndEntriesAreKeptInByteOrder) {
  uint8_t a[2], b[2], c[2], d[2];
  state_save_add_u8("z80", 0, "pc", a, 2);
  state_save_add_u8("cpu", 1, "b", b, 2);
  state_save_add_u8("cpu", 1, "a", c, 2);
  state_save_add_u8("cpu", 0, "\xe9t\xe9", d, 2);  // bytes above 0x7f sort last
  state_save_add_u8("cpu", 0, "Z", d, 2);
  EXPECT_EQ(layout(), (std::vector<std::string>{"cpu/0/Z", "cpu/0/\xe9t\xe9", "cpu/1/a", "cpu/1/b", "z80/0/pc"}));
}

TEST_F(StateRegistryTest, EachAddRecordsItsTypeCountAndTag) {
  int8_t s8[3];
  uint16_t u16[4];
  int16_t s16[1];
  uint32_t u32[5];
  int32_t s32[6];
  int i = 0;
  double dbl[2];
  uint8_t u8[1];
  state_save_tag_set(3);
  state_save_add_s8("m", 0, "s8", s8, 3);
  state_save_add_u8("m", 0, "u8", u8, 1);
  state_save_add_s16("m", 0, "s16", s16, 1);
  state_save_add_u16("m", 0, "u16", u16, 4);
  state_save_add_s32("m", 0, "s32", s32, 6);
  state_save_add_u32("m", 0, "u32", u32, 5);
  state_save_add_int("m", 0, "int", &i);
  state_save_add_double("m", 0, "dbl", dbl, 2);
  state_save_tag_set(0);
  // size is the width of one element, not of the whole item: dbl has count 2 and size 8, so it
  // covers 16 bytes.
  struct Want {
    const char* name;
    int type, count, size;
    void* data;
  } want[] = {
      {"s8", SS_INT8, 3, 1, s8},      {"u8", SS_UINT8, 1, 1, u8},     {"s16", SS_INT16, 1, 2, s16},
      {"u16", SS_UINT16, 4, 2, u16},  {"s32", SS_INT32, 6, 4, s32},   {"u32", SS_UINT32, 5, 4, u32},
      {"int", SS_INT, 1, 4, &i},      {"dbl", SS_DOUBLE, 2, 8, dbl},
  };
  auto& entries = state_save_registry().modules["m"].instances[0];
  for (const Want& w : want) {
    SCOPED_TRACE(w.name);
    const StateSaveEntry& e = entries.at(w.name);
    EXPECT_EQ(e.type, w.type);
    EXPECT_EQ(e.count, w.count);
    EXPECT_EQ(e.tag, 3);
    EXPECT_EQ(e.data_pointer(), w.data);
    EXPECT_EQ(state_save_element_size(e.type), w.size);
  }
}

// The second add differs in pointer, type and count, so the checks on data and type tell a kept
// first entry from an overwritten one.
TEST_F(StateRegistryTest, DuplicateItemIsLoggedAndIgnored) {
  uint8_t first[4], second[4];
  LogCapture log;
  state_save_add_u8("bank", 3, "ram", first, 4);
  state_save_add_u16("bank", 3, "ram", reinterpret_cast<uint16_t*>(second), 2);
  EXPECT_TRUE(log.contains("Duplicate save state registration entry (bank, 3, ram)\n"));
  const StateSaveEntry& e = state_save_registry().modules["bank"].instances[3].at("ram");
  EXPECT_EQ(e.data, first);
  EXPECT_EQ(e.type, SS_UINT8);
  EXPECT_EQ(state_save_registry().modules["bank"].instances[3].size(), 1u);
  // The same name in another instance is another item.
  state_save_add_u8("bank", 4, "ram", second, 4);
  EXPECT_EQ(log.count("Duplicate"), 1);
}

// 25 and -1 are the nearest values outside 0-24. The empty module map shows that a refused add
// does not even leave an empty "m" behind.
TEST_F(StateRegistryTest, InstancesOutsideTheRangeAreRefused) {
  uint8_t x;
  LogCapture log;
  state_save_add_u8("m", 25, "x", &x, 1);
  state_save_add_u8("m", -1, "x", &x, 1);
  EXPECT_TRUE(state_save_registry().modules.empty());
  EXPECT_EQ(log.count("out of range"), 2);
}

// The resolver is a plain function that gets only a number, so the pointers it picks from have to
// live outside the test body.
uint8_t* bank_pointer[2];
void* resolve_bank(int n) { return bank_pointer[n]; }

TEST_F(StateRegistryTest, ResolvedItemsFollowTheirPointerUntilUsed) {
  uint8_t first[16], second[16];
  bank_pointer[1] = first;
  // The 1 after resolve_bank is the argument handed to it, here selecting bank_pointer[1]. Eight
  // 16-bit elements cover the 16 bytes of each array.
  state_save_add_resolved("bank", 1, "ram", SS_UINT16, resolve_bank, 1, 8);
  const StateSaveEntry& e = state_save_registry().modules["bank"].instances[1].at("ram");
  EXPECT_EQ(e.data_pointer(), first);
  bank_pointer[1] = second;
  EXPECT_EQ(e.data_pointer(), second);
  EXPECT_EQ(e.count, 8);
  EXPECT_EQ(e.type, SS_UINT16);
}

void func_a() {}
void func_b() {}

// A function counts as a duplicate only within the same list and tag: func_a is accepted under
// tags 0 and 1, and again under tag 1 as a postload function.
TEST_F(StateRegistryTest, FunctionsRunNewestFirstAndMayRepeatUnderAnotherTag) {
  state_save_presave_add(func_a);
  state_save_presave_add(func_b);
  state_save_tag_set(1);
  state_save_presave_add(func_a);
  state_save_postload_add(func_a);
  const auto& pre = state_save_registry().presave;
  ASSERT_EQ(pre.size(), 3u);
  EXPECT_EQ(pre[0].func, func_a);
  EXPECT_EQ(pre[0].tag, 1);
  EXPECT_EQ(pre[1].func, func_b);
  EXPECT_EQ(pre[2].func, func_a);
  EXPECT_EQ(pre[2].tag, 0);
  EXPECT_EQ(state_save_registry().postload.size(), 1u);
}

// The second add runs in the child process of the death test, so neither the exit nor the log hook
// reaches this one. The 2 in the expected message is the current tag.
TEST_F(StateRegistryTest, DuplicateFunctionUnderOneTagEndsTheProgram) {
  state_save_tag_set(2);
  state_save_postload_add(func_a);
  // The log line is passed on to the standard error stream of the child.
  EXPECT_EXIT(
      {
        errorlog_set_hook([](const char* text) { std::fputs(text, stderr); });
        state_save_postload_add(func_a);
      },
      testing::ExitedWithCode(1), "Duplicate save state function \\(2, 0x[0-9a-f]+\\)\n");
  state_save_tag_set(0);
}

TEST_F(StateRegistryTest, ClearEmptiesEverything) {
  uint8_t x;
  state_save_tag_set(2);
  state_save_add_u8("m", 0, "x", &x, 1);
  state_save_presave_add(func_a);
  // Given a size so that the check for an empty buffer below can fail.
  state_save_registry().buffer.resize(24);
  state_save_registry_clear();
  EXPECT_TRUE(state_save_registry().modules.empty());
  EXPECT_TRUE(state_save_registry().presave.empty());
  EXPECT_TRUE(state_save_registry().buffer.empty());
  EXPECT_EQ(state_save_tag_get(), 0);
  state_save_presave_add(func_a);  // no longer a duplicate
}

// The count is in elements, not bytes: two 16-bit swaps touch four bytes, and 5 to 8 stay as they
// were.
TEST(StateSwap, ElementsAreReversedInPlace) {
  uint8_t d[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  state_save_swap16(d, 2);
  EXPECT_EQ(std::vector<uint8_t>(d, d + 8), (std::vector<uint8_t>{2, 1, 4, 3, 5, 6, 7, 8}));
  uint8_t e[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  state_save_swap32(e, 2);
  EXPECT_EQ(std::vector<uint8_t>(e, e + 8), (std::vector<uint8_t>{4, 3, 2, 1, 8, 7, 6, 5}));
  uint8_t f[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  state_save_swap64(f, 1);
  EXPECT_EQ(std::vector<uint8_t>(f, f + 8), (std::vector<uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}));
}

}  // namespace
