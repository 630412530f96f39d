// The per-game CPS video settings: one row per name, the lookup by the
// running game's short name with "cps2" as the fallback, and values from
// every column.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "driver.h"
#include "drivers/cps1/cps_config.h"
#include "machine.h"

namespace {

// The walk ends at the row with a null name. insert() gives false for a repeated name, and
// comparing the returned pointer with c shows that the lookup reaches this very row.
TEST(CpsConfig, RowsAreUniqueAndEachNameFindsItsOwnRow) {
  std::set<std::string> names;
  int rows = 0;
  for (const Cps1GameConfig* c = cps1_config_table; c->name != nullptr; c++, rows++) {
    EXPECT_TRUE(names.insert(c->name).second) << c->name;
    EXPECT_EQ(cps1_config_lookup(c->name), c) << c->name;
  }
  // The null-name row sits at index CPS1_CONFIG_ROWS and is not counted, so adding a row means
  // raising the constant too. A new first or last row also changes the names checked below.
  EXPECT_EQ(rows, CPS1_CONFIG_ROWS);
  EXPECT_EQ(cps1_config_table[CPS1_CONFIG_ROWS].name, nullptr);
  EXPECT_STREQ(cps1_config_table[0].name, "forgottn");
  EXPECT_STREQ(cps1_config_table[CPS1_CONFIG_ROWS - 1].name, "xmcotajr");
}

class CpsConfigLookup : public testing::Test {
 protected:
  // The game records in the test are locals, so Machine->gamedrv must not still point at them once
  // the test body returns. Clearing the selected row keeps it from reaching a later test.
  void TearDown() override {
    Machine->gamedrv = saved_;
    cps1_game_config = nullptr;
  }
  // The search takes no argument: it works from Machine->gamedrv and leaves its row in
  // cps1_game_config, so the record has to be set first.
  void run(const GameRecord* game) {
    Machine->gamedrv = game;
    cps1_find_game_config();
  }
  const GameRecord* saved_ = Machine->gamedrv;
};

TEST_F(CpsConfigLookup, GamesWithoutARowTakeTheCps2Row) {
  const Cps1GameConfig* cps2 = cps1_config_lookup("cps2");
  ASSERT_NE(cps2, nullptr);
  EXPECT_EQ(cps2->bank[0], 4);
  EXPECT_EQ(cps2->bank[1], 4);
  EXPECT_EQ(cps2->bank[2], 4);
  EXPECT_EQ(cps2->kludge, 0);

  // The compare is exact and case-sensitive.
  for (const char* name : {"sfa", "SF2", "nosuchgame", ""}) EXPECT_EQ(cps1_config_lookup(name), cps2) << name;

  // A clone takes its own name's row, never its parent's.
  GameRecord parent{};
  parent.parent = &empty_game_record;
  parent.name = "ssf2";
  // ssf2 has its own row and ssf2u has none, so a search that climbed to the parent would end on
  // ssf2 and fail the check.
  GameRecord clone = parent;
  clone.parent = &parent;
  clone.name = "ssf2u";
  run(&clone);
  EXPECT_EQ(cps1_game_config, cps2);
  run(&parent);
  EXPECT_STREQ(cps1_game_config->name, "ssf2");
  // With no game set, the search must replace the ssf2 row left by the previous call with the
  // fallback.
  run(nullptr);
  EXPECT_EQ(cps1_game_config, cps2);
}

TEST(CpsConfig, SpotValuesInEveryColumn) {
  const Cps1GameConfig* sf2ue = cps1_config_lookup("sf2ue");
  EXPECT_EQ(sf2ue->layer_control, 0xdc);
  EXPECT_EQ(sf2ue->priority[0], 0xda);
  EXPECT_EQ(sf2ue->priority[3], 0xd4);
  EXPECT_EQ(cps1_config_lookup("sf2")->layer_control, 0x54);

  const Cps1GameConfig* mercs = cps1_config_lookup("mercsj");
  EXPECT_EQ(mercs->scroll2_first, 0x600);
  EXPECT_EQ(mercs->scroll2_last, 0x5bff);
  EXPECT_EQ(mercs->scroll3_first, 0x700);
  EXPECT_EQ(mercs->scroll3_last, 0x17ff);
  EXPECT_EQ(mercs->kludge, 4);
  for (int p : mercs->priority) EXPECT_EQ(p, 0);

  const Cps1GameConfig* c1941 = cps1_config_lookup("1941");
  EXPECT_EQ(c1941->scroll3_first, 0x400);
  EXPECT_EQ(c1941->scroll3_last, 0x7ff);
  EXPECT_EQ(c1941->layer_enable_mask[3], 0x14);
  EXPECT_EQ(c1941->layer_enable_mask[4], 0x14);

  // The fallback row has 4 in all three banks, so only the 0 in the third tells this row from it.
  const Cps1GameConfig* ssf2 = cps1_config_lookup("ssf2tbj");
  EXPECT_EQ(ssf2->bank[0], 4);
  EXPECT_EQ(ssf2->bank[1], 4);
  EXPECT_EQ(ssf2->bank[2], 0);

  const Cps1GameConfig* dwj = cps1_config_lookup("dwj");
  EXPECT_EQ(dwj->bank[0], 0);
  EXPECT_EQ(dwj->bank[1], 1);
  EXPECT_EQ(dwj->bank[2], 1);

  const Cps1GameConfig* dino = cps1_config_lookup("dinoj");
  EXPECT_EQ(dino->priority[2], 0x40);
  for (int m : {0, 1, 2}) EXPECT_EQ(dino->layer_enable_mask[m], 0x16);

  EXPECT_EQ(cps1_config_lookup("ffightj")->scroll2_first, 1);
  EXPECT_EQ(cps1_config_lookup("ffightu")->layer_enable_mask[3], 0x30);
  EXPECT_EQ(cps1_config_lookup("mtwins")->scroll3_first, 0xe00);
  EXPECT_EQ(cps1_config_lookup("msword")->scroll2_first, 0x2800);
}

// The special case of every family that has one.
TEST(CpsConfig, SpecialCasesByFamily) {
  // ssf2 must stay at 0 although ssf2t and ssf2xj have 9, so a match on the start of a name would
  // fail here.
  const struct {
    const char* name;
    int kludge;
  } cases[] = {
      {"forgottn", 7}, {"lostwrld", 7}, {"ghouls", 1},   {"daimakai", 1}, {"3wonders", 2}, {"wonder3", 2},
      {"knights", 3},  {"knightsj", 3}, {"mercs", 4},    {"pang3", 5},    {"pang3j", 5},   {"xmcota", 8},
      {"xmcotajr", 8}, {"ssf2t", 9},    {"ssf2xj", 9},   {"ssf2", 0},     {"sf2t", 0},     {"strider", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(cps1_config_lookup(c.name)->kludge, c.kludge) << c.name;
}

}  // namespace
