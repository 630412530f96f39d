/*
 * Checks how memory regions are allocated, found and freed, by comparing the results of the calls
 * with the slot table in Machine->memory_region. Region constants are found by the type stored in
 * a slot, while a small number is itself the slot's index. The table is global, so the fixture
 * empties it before and after each test.
 */
#include <gtest/gtest.h>

#include "machine.h"
#include "region.h"

namespace {

class RegionTest : public testing::Test {
 protected:
  void SetUp() override { mem_region_free_all(); }
  void TearDown() override { mem_region_free_all(); }
};

TEST_F(RegionTest, NumberedRegionsTakeTheFirstFreeSlot) {
  ASSERT_EQ(mem_region_alloc(REGION_CPU1, 0x100, REGIONFLAG_16BIT | REGIONFLAG_BIGENDIAN), 0);
  ASSERT_EQ(mem_region_alloc(REGION_GFX1, 0x40, 0), 0);
  const RegionSlot* slots = Machine->memory_region;
  EXPECT_EQ(slots[0].type, static_cast<uint32_t>(REGION_CPU1));
  EXPECT_EQ(slots[0].flags, REGIONFLAG_16BIT | REGIONFLAG_BIGENDIAN);
  EXPECT_EQ(slots[1].type, static_cast<uint32_t>(REGION_GFX1));
  EXPECT_EQ(mem_region_base(REGION_CPU1), slots[0].base);
  EXPECT_EQ(mem_region_size(REGION_GFX1), 0x40u);
  mem_region_base(REGION_GFX1)[0x3f] = 0xaa;  // the whole length is usable

  mem_region_free(REGION_CPU1);
  EXPECT_EQ(mem_region_base(REGION_CPU1), nullptr);
  EXPECT_EQ(mem_region_size(REGION_CPU1), 0u);
  // A type of 0 and a null base mark the slot as free. The next allocation takes slot 0 again,
  // although slot 1 is still in use.
  EXPECT_EQ(slots[0].type, 0u);
  ASSERT_EQ(mem_region_alloc(REGION_SOUND1, 8, 0), 0);
  EXPECT_EQ(slots[0].type, static_cast<uint32_t>(REGION_SOUND1));
}

TEST_F(RegionTest, SmallNumbersAddressTheirSlot) {
  ASSERT_EQ(mem_region_alloc(5, 16, 0x15), 0);
  const RegionSlot& slot = Machine->memory_region[5];
  EXPECT_NE(slot.base, nullptr);
  EXPECT_EQ(slot.length, 16u);
  EXPECT_EQ(slot.type, 0u);  // only base and length are recorded
  EXPECT_EQ(slot.flags, 0u);
  EXPECT_EQ(mem_region_base(5), slot.base);
  EXPECT_EQ(mem_region_base(6), nullptr);
}

TEST_F(RegionTest, AbsentRegionsGiveNothingAndFreeingThemIsHarmless) {
  EXPECT_EQ(mem_region_base(REGION_USER1), nullptr);
  EXPECT_EQ(mem_region_size(REGION_USER1), 0u);
  mem_region_free(REGION_USER1);
  mem_region_free(-3);
  EXPECT_EQ(mem_region_base(-3), nullptr);
  // The allocator returns 0 for success and 1 for failure.
  EXPECT_EQ(mem_region_alloc(-3, 4, 0), 1);
}

TEST_F(RegionTest, AllocationFailsWhenEverySlotIsTaken) {
  // Numbers from 0x40 are stored by type and fill the slots in order, so number 0x40 + 31 is in
  // slot 31.
  for (int i = 0; i < MAX_MEMORY_REGIONS; i++) ASSERT_EQ(mem_region_alloc(0x40 + i, 4, 0), 0);
  EXPECT_EQ(mem_region_alloc(REGION_CPU1, 4, 0), 1);
  EXPECT_EQ(mem_region_base(0x40 + 31), Machine->memory_region[31].base);
}

}  // namespace
