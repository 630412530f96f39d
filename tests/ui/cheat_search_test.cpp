// The memory search: the comparisons, the areas chosen by speed, the tables,
// restoring, and the results page.
#include <functional>
#include <string>
#include <vector>

#include "inptport.h"
#include "memory.h"
#include "support/log_capture.h"
#include "ui/cheat_fixture.h"

using namespace vorn_test;

namespace {

// One row feeds one call of search_compare. value and delta travel through the globals
// search_value and search_delta, the other inputs are arguments, and want is the new match byte: 0
// drops the address, anything else keeps it.
struct CompareCase {
  const char* what;
  int kind, mode, value, delta;
  // Plain ints so that a row can be written as 255 or 0xEF; the test narrows them to uint8_t at
  // the call.
  int last, current, start, match;
  int want;
};
// The rows pin the edges. Lives 0 does not wrap round to accept 255, and Timers -1 does not accept
// 0 to 255 although that is -1 in byte arithmetic. Status works on single bits: 0x0F against 0x1F
// differs in 0x10, so E turns match 0xff into 0xEF and NE turns it into 0x10.
const CompareCase compare_cases[] = {
    {"Lives 3 keeps 3", SEARCH_LIVES, 0, 3, 0, 0, 3, 0, 0xff, 0xff},
    {"Lives 3 keeps 2", SEARCH_LIVES, 0, 3, 0, 0, 2, 0, 0xff, 0xff},
    {"Lives 3 drops 1", SEARCH_LIVES, 0, 3, 0, 0, 1, 0, 0xff, 0},
    {"Lives 3 drops 4", SEARCH_LIVES, 0, 3, 0, 0, 4, 0, 0xff, 0},
    {"Lives 3 with shift keeps 3", SEARCH_LIVES, 1, 3, 0, 0, 3, 0, 0xff, 0xff},
    {"Lives 3 with shift drops 2", SEARCH_LIVES, 1, 3, 0, 0, 2, 0, 0xff, 0},
    {"Lives 0 keeps 0", SEARCH_LIVES, 0, 0, 0, 0, 0, 0, 0xff, 0xff},
    {"Lives 0 drops 255", SEARCH_LIVES, 0, 0, 0, 0, 255, 0, 0xff, 0},
    {"Timers -1 keeps 10 to 9", SEARCH_TIMERS, 0, 0, -1, 10, 9, 0, 0xff, 0xff},
    {"Timers -1 drops 0 to 255", SEARCH_TIMERS, 0, 0, -1, 0, 255, 0, 0xff, 0},
    {"Timers -1 drops 10 to 10", SEARCH_TIMERS, 0, 0, -1, 10, 10, 0, 0xff, 0},
    {"Timers +2 keeps 7 to 9", SEARCH_TIMERS, 0, 0, 2, 7, 9, 0, 0xff, 0xff},
    {"Energy E on 5 to 4", SEARCH_ENERGY, 0, 0, 0, 5, 4, 0, 0xff, 0},
    {"Energy L on 5 to 4", SEARCH_ENERGY, 1, 0, 0, 5, 4, 0, 0xff, 0xff},
    {"Energy G on 5 to 4", SEARCH_ENERGY, 2, 0, 0, 5, 4, 0, 0xff, 0},
    {"Energy LE on 5 to 4", SEARCH_ENERGY, 3, 0, 0, 5, 4, 0, 0xff, 0xff},
    {"Energy GE on 5 to 4", SEARCH_ENERGY, 4, 0, 0, 5, 4, 0, 0xff, 0},
    {"Energy NE on 5 to 4", SEARCH_ENERGY, 5, 0, 0, 5, 4, 0, 0xff, 0xff},
    {"Energy FE on 5 to 4", SEARCH_ENERGY, 6, 0, 0, 5, 4, 0, 0xff, 0xff},
    {"Energy FE keeps equal", SEARCH_ENERGY, 6, 0, 0, 5, 5, 0, 0xff, 0xff},
    {"Energy FE drops two less", SEARCH_ENERGY, 6, 0, 0, 5, 3, 0, 0xff, 0},
    {"Energy FE drops one more", SEARCH_ENERGY, 6, 0, 0, 5, 6, 0, 0xff, 0},
    {"Energy GE keeps equal", SEARCH_ENERGY, 4, 0, 0, 5, 5, 0, 0xff, 0xff},
    {"Energy compares unsigned", SEARCH_ENERGY, 2, 0, 0, 0x7f, 0x80, 0, 0xff, 0xff},
    {"Status E leaves the unchanged bits", SEARCH_STATUS, 0, 0, 0, 0x0F, 0x1F, 0, 0xff, 0xEF},
    {"Status NE leaves the changed bit", SEARCH_STATUS, 1, 0, 0, 0x0F, 0x1F, 0, 0xff, 0x10},
    {"Status E drops the last bit in question", SEARCH_STATUS, 0, 0, 0, 0x0F, 0x1F, 0, 0x10, 0},
    {"Slow E keeps a byte back at its start", SEARCH_SLOW, 0, 0, 0, 9, 7, 7, 0xff, 0xff},
    {"Slow E drops a byte equal only to the last", SEARCH_SLOW, 0, 0, 0, 9, 9, 7, 0xff, 0},
    {"Slow NE keeps a byte off its start", SEARCH_SLOW, 1, 0, 0, 9, 9, 7, 0xff, 0xff},
    {"Slow NE drops a byte at its start", SEARCH_SLOW, 1, 0, 0, 9, 7, 7, 0xff, 0},
};

TEST(SearchCompare, Table) {
  for (const CompareCase& c : compare_cases) {
    SCOPED_TRACE(c.what);
    // search_compare reads these two as globals, so they must be set before each call.
    search_value = c.value;
    search_delta = c.delta;
    EXPECT_EQ(search_compare(c.kind, c.mode, uint8_t(c.last), uint8_t(c.current), uint8_t(c.start), uint8_t(c.match)),
              c.want);
  }
  // The globals outlive the test; a leftover value would change what later searches match.
  search_value = 0;
  search_delta = 0;
}

// Nothing here assigns the pointer, so it starts null. What sets its map entry apart is that the
// entry carries the pointer's address, which is enough for Slow to include it.
uint8_t* function_base;
// The body is empty because the tests only need a handler that is none of the HANDLER_ constants.
void write_function(uint32_t, uint8_t) {}

// RAM, ROM, no-op, banks 1 and 3, RAMROM, and functions with and without a base.
const MemoryWriteEntry kMixedMap[] = {write_map_start(MAP_MEM_WRITE8),
                                      {0x0000, 0x3fff, HANDLER_ROM},
                                      {0x4000, 0x5fff, HANDLER_BANK1},
                                      {0x6000, 0x6fff, HANDLER_BANK3},
                                      {0x8000, 0x87ff, HANDLER_RAM},
                                      {0x9000, 0x90ff, HANDLER_NOP},
                                      {0xa000, 0xa0ff, HANDLER_RAMROM},
                                      {0xb000, 0xb0ff, write_function, &function_base},
                                      {0xc000, 0xc0ff, write_function},
                                      WRITE_MAP_END};

// Lets a test install write maps and change the speed freely, and undoes both afterwards.
class SearchAreaTest : public CheatTest {
 protected:
  void SetUp() override {
    CheatTest::SetUp();
    saved_speed_ = search_speed;
  }
  void TearDown() override {
    search_speed = saved_speed_;
    // The maps are detached because a test may install one that lives on its own stack, which
    // would leave a dangling pointer in the machine once the test returns.
    game.machine.cpus[0].memory_write = nullptr;
    game.machine.cpus[1].memory_write = nullptr;
    CheatTest::TearDown();
  }
  int saved_speed_ = 1;
};

// search_areas_by_speed yields one flag per map entry, in map order, with the start and end
// markers left out: the ten entries of kMixedMap give eight flags. Each speed from Medium to All
// Memory keeps what the one before it flagged and adds to it.
TEST_F(SearchAreaTest, FlagsBySpeed) {
  game.machine.cpus[0].memory_write = kMixedMap;
  game.machine.cpus[1].memory_write = kMixedMap;
  const struct Case {
    const char* what;
    int speed, cpu;
    const GameRecord* parent;
    std::vector<uint8_t> flags;  // ROM, BANK1, BANK3, RAM, NOP, RAMROM, function with base, without
  } cases[] = {
      {"Fast: RAM", 0, 0, &empty_game_record, {0, 0, 0, 1, 0, 0, 0, 0}},
      {"Fast under the Neo-Geo BIOS adds bank 1 on CPU 0", 0, 0, &neogeo_bios_record, {0, 1, 0, 1, 0, 0, 0, 0}},
      {"Fast under the Neo-Geo BIOS, CPU 1: RAM", 0, 1, &neogeo_bios_record, {0, 0, 0, 1, 0, 0, 0, 0}},
      {"Medium: banks and RAM", 1, 0, &empty_game_record, {0, 1, 1, 1, 0, 0, 0, 0}},
      {"Slow: a function only with a base", 2, 0, &empty_game_record, {0, 1, 1, 1, 0, 1, 1, 0}},
      {"Very Slow: all but ROM and no-op", 3, 0, &empty_game_record, {0, 1, 1, 1, 0, 1, 1, 1}},
      {"All Memory", 4, 0, &empty_game_record, {1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The parent record is what makes a game count as running under the Neo-Geo BIOS, so it is set
    // before the flags are computed, as is the speed.
    game.game.parent = c.parent;
    search_speed = c.speed;
    search_areas_by_speed(c.cpu);
    EXPECT_EQ(search_area_flags, c.flags);
  }
  // The fixture's own TearDown does not put the parent back, so the test does.
  game.game.parent = &empty_game_record;
}

// Medium flags the two banks and the RAM, and each table must get a buffer for exactly those
// ranges, so that one area index means the same memory in all tables.
TEST_F(SearchAreaTest, TablesHoldTheFlaggedAreas) {
  game.machine.cpus[0].memory_write = kMixedMap;
  search_speed = 1;
  search_areas_by_speed(0);
  ASSERT_EQ(search_tables_alloc(0), 0);
  const std::vector<std::pair<int, int>> want = {{0x4000, 0x5fff}, {0x6000, 0x6fff}, {0x8000, 0x87ff}};
  for (int t = 0; t < SEARCH_TABLES; ++t) {
    SCOPED_TRACE(t);
    std::vector<std::pair<int, int>> got;
    // A slot without a buffer is unused and is skipped; end is the last address inside the area.
    for (const SearchArea& a : search_tables[t])
      if (a.buffer) got.emplace_back(a.start, a.end);
    EXPECT_EQ(got, want);
  }
  // Clearing one table must leave the buffers of the others in place.
  search_table_clear(SEARCH_START);
  EXPECT_EQ(search_tables[SEARCH_START][0].buffer, nullptr);
  EXPECT_NE(search_tables[SEARCH_LAST][0].buffer, nullptr);
}

// The flags grow with the map, 70 entries giving 70 flags, while each table stops at
// SEARCH_AREA_MAX areas and the rest is only logged.
TEST_F(SearchAreaTest, FortyEntriesAreFlaggedAndSixtyFourSearched) {
  std::vector<MemoryWriteEntry> map = {write_map_start(MAP_MEM_WRITE8)};
  for (uint32_t i = 0; i < 70; ++i) map.push_back({i * 0x10, i * 0x10 + 0xf, HANDLER_RAM});
  map.push_back(WRITE_MAP_END);
  game.machine.cpus[0].memory_write = map.data();
  search_speed = 0;
  search_areas_by_speed(0);
  EXPECT_EQ(search_area_flags, std::vector<uint8_t>(70, 1));
  // The capture has to exist before the allocation, which is what writes the message.
  LogCapture log;
  ASSERT_EQ(search_tables_alloc(0), 0);
  int areas = 0;
  for (const SearchArea& a : search_tables[SEARCH_MATCH]) areas += a.buffer != nullptr;
  EXPECT_EQ(areas, SEARCH_AREA_MAX);
  EXPECT_TRUE(log.contains("areas past 64 not searched"));
  // 41 elements are the start marker and 40 areas. Shrinking and then adding one element stays
  // within the vector's capacity, so the pointer given to the machine remains valid.
  map.resize(41);
  map.push_back(WRITE_MAP_END);
  search_areas_by_speed(0);
  EXPECT_EQ(search_area_flags, std::vector<uint8_t>(40, 1));
}

// Stale state is planted first, a CPU of 1, a restore state of 3 and allocated tables, so that the
// checks show the start really resets it.
TEST_F(SearchAreaTest, EngineStartAndStop) {
  game.machine.cpus[0].memory_write = kMixedMap;
  search_speed = 0;
  search_cpu = 1;
  search_restore_state = 3;
  ASSERT_EQ(search_tables_alloc(1), 0);
  cheat_engine_start();
  EXPECT_EQ(search_cpu, 0);
  EXPECT_EQ(search_restore_state, 0);
  EXPECT_EQ(search_tables[SEARCH_START][0].buffer, nullptr) << "the tables are freed";
  EXPECT_EQ(search_area_flags, (std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 0})) << "CPU 0's areas at Fast";
  // The start released the tables, so they are allocated again to give the stop something to free.
  ASSERT_EQ(search_tables_alloc(0), 0);
  cheat_engine_stop();
  for (int t = 0; t < SEARCH_TABLES; ++t) EXPECT_EQ(search_tables[t][0].buffer, nullptr);
}

// The area runs from 0 to 0x7fffff inclusive, which is 0x800000 bytes. It is a single area, so the
// second slot stays empty.
TEST_F(SearchAreaTest, AllMemoryOnTwentyFourBitsIsOneAreaOfEightMegabytes) {
  search_speed = 4;
  ASSERT_EQ(search_tables_alloc(1), 0);
  EXPECT_EQ(search_tables[SEARCH_START][0].start, 0);
  EXPECT_EQ(search_tables[SEARCH_START][0].end, 0x7fffff);
  EXPECT_EQ(search_tables[SEARCH_START][1].buffer, nullptr);
  EXPECT_EQ(search_alloc_failed, 0);
}

// The search pages on a scripted keyboard, over CPU 0's RAM at 8000-83FF.
const MemoryWriteEntry kRamMap[] = {write_map_start(MAP_MEM_WRITE8), {0x0000, 0x7fff, HANDLER_ROM},
                                    {0x8000, 0x83ff, HANDLER_RAM}, WRITE_MAP_END};

// Drives the pages as the menu would. A page takes the selected item, counted from 1, and returns
// the next state: a positive item to stay, 0 to go back to the prior menu, -1 when Tab closes it.
class SearchPageTest : public CheatInputTest {
 protected:
  void SetUp() override {
    CheatInputTest::SetUp();
    // The map and the speed must be in place before cheat_engine_start, which derives CPU 0's area
    // flags from them.
    game.machine.cpus[0].memory_write = kRamMap;
    screen_ = osd_alloc_bitmap(384, 224, 16);
    search_energy_mode = 0;  // the settings outlive engine runs
    search_speed = 1;
    cheat_engine_start();
  }
  void TearDown() override {
    osd_release_bitmap(screen_);
    game.machine.cpus[0].memory_write = nullptr;
    search_energy_mode = 0;
    CheatInputTest::TearDown();
  }
  // One frame of a page with the key pressed, then one with it released.
  int tap(const std::function<int(HostBitmap*, int)>& page, int state, int key) {
    lib_.key(key, true);
    state = page(screen_, state);
    lib_.key(key, false);
    // Once the page has been left, the state no longer names an item, so the release frame is not
    // drawn.
    return state > 0 ? page(screen_, state) : state;
  }
  // Counts the bytes still in the search. Any nonzero match byte counts, since a status search can
  // leave single bits such as 0x10. The end is inclusive, so 8000-83FF gives 0x400 before anything
  // is dropped.
  int candidates() {
    int n = 0;
    for (const SearchArea& a : search_tables[SEARCH_MATCH])
      if (a.buffer)
        for (int k = 0; k <= a.end - a.start; ++k) n += a.buffer[k] != 0;
    return n;
  }
  // Text whose countdown has run out reads as empty, so an old message cannot pass for a new one.
  std::string message() const { return ui_message_countdown > 0 ? ui_message_text : ""; }
  HostBitmap* screen_;
};

constexpr int kEnergyItem = 4;  // state of the Energy item

// Restoring goes back one step only. It is refused before a search and right after the start,
// works once after a continued search, and is then refused again without touching the tables.
TEST_F(SearchPageTest, RestoreFollowsTheSearch) {
  search_restore();
  EXPECT_EQ(message(), "Search not initialized");
  tap(search_start_page, kEnergyItem, KEY_ENTER);
  EXPECT_EQ(message(), "All values saved");
  EXPECT_EQ(candidates(), 0x400);
  search_restore();
  EXPECT_EQ(message(), "No previous values saved");

  cheat_bus[0][0x8010] = 0x22;  // changed: "E" drops it
  tap(search_continue_page, kEnergyItem, KEY_ENTER);
  EXPECT_EQ(message(), "Matches found: 1023");
  // Continuing also moves the last values forward to the current ones, so the restore below must
  // bring back both the matches and the old 0x00.
  EXPECT_EQ(search_tables[SEARCH_LAST][0].buffer[0x10], 0x22);
  search_restore();
  EXPECT_EQ(message(), "Restoration successful");
  EXPECT_EQ(candidates(), 0x400);
  EXPECT_EQ(search_tables[SEARCH_LAST][0].buffer[0x10], 0x00);
  search_restore();
  EXPECT_EQ(message(), "Previous values already restored");
  EXPECT_EQ(candidates(), 0x400);
}

// A search that ends with a single match puts it in the cheat list by itself, with no key on the
// results page.
TEST_F(SearchPageTest, LivesAtTheStartAddsTheOnlyMatch) {
  cheat_bus[0][0x8123] = 0x03;
  tap(search_start_page, 2, KEY_RIGHT);
  EXPECT_EQ(search_value, 1);
  search_value = 3;
  lib_.key(KEY_LSHIFT, true);  // exactly 3
  tap(search_start_page, 2, KEY_ENTER);
  lib_.key(KEY_LSHIFT, false);
  EXPECT_EQ(message(), "One match found - added to list");
  ASSERT_EQ(cheat_count, 1);
  // The name is built as address, CPU in brackets and value in hex; the same value becomes the
  // subcheat's data.
  EXPECT_STREQ(cheat_table[0].name, "8123 (0) = 03");
  const Subcheat& s = cheat_table[0].subcheats[0];
  EXPECT_EQ(s.cpu, 0);
  EXPECT_EQ(s.address, 0x8123u);
  EXPECT_EQ(s.data, 0x03);
  EXPECT_EQ(s.type, 0);
  // TearDown does not reset the searched value, so it is cleared here.
  search_value = 0;
}

// 600 of the 1024 bytes go from 1 to 0 and pass "L"; the other 424 stay 0 and are dropped. The
// page lists the first 500 plus the return item, though the match table still holds all 600.
TEST_F(SearchPageTest, ResultsListFiveHundredAndServeTheirKeys) {
  for (int i = 0; i < 600; ++i) cheat_bus[0][0x8000 + i] = 1;  // 600 bytes fall, the rest stays
  tap(search_start_page, kEnergyItem, KEY_ENTER);
  for (int i = 0; i < 600; ++i) cheat_bus[0][0x8000 + i] = 0;
  search_energy_mode = 1;  // L
  tap(search_continue_page, kEnergyItem, KEY_ENTER);
  EXPECT_EQ(message(), "Matches found: 600");

  search_results_page(screen_, 1);
  ASSERT_EQ(cheat_page_items.size(), size_t(SEARCH_RESULTS_SHOWN + 1));
  EXPECT_EQ(cheat_page_items[0], "8000 = 01 00");
  // Item 499 is 0x8000 + 499 = 0x81F3. The first value is the byte before the fall, the second the
  // one after it.
  EXPECT_EQ(cheat_page_items[499], "81F3 = 01 00");
  EXPECT_EQ(cheat_page_items[500], "Return to Prior Menu");

  tap(search_results_page, 3, KEY_D);  // 8002 leaves the list
  EXPECT_EQ(candidates(), 599);
  // The rows close up after the removal, so item 3, at index 2, now stands for 8003 and the next
  // keys act on that address.
  search_results_page(screen_, 3);
  EXPECT_EQ(cheat_page_items[2], "8003 = 01 00");

  tap(search_results_page, 3, KEY_W);
  EXPECT_EQ(cheat_watches[0].address, 0x8003);
  EXPECT_EQ(cheat_watches[0].owner, -1);
  EXPECT_EQ(cheat_watches[0].bytes, 1);
  EXPECT_EQ(cheat_watches[0].display_type, 0);
  EXPECT_EQ(cheat_watches[0].label_type, 0);
  EXPECT_EQ(watches_in_use, 1);

  tap(search_results_page, 3, KEY_A);
  ASSERT_EQ(cheat_count, 1);
  // The cheat takes the earlier value 01, not the 00 now in memory.
  EXPECT_STREQ(cheat_table[0].name, "8003 (0) = 01");

  // Item 501 is the return item after the 500 results.
  EXPECT_EQ(tap(search_results_page, 501, KEY_ENTER), 0);
}

// A flag flipped by hand lasts only until the areas are next chosen by speed, which rebuilds the
// whole list: {1, 1} falls back to {0, 1}.
TEST_F(SearchPageTest, AreaPageFlipsAndSpeedOverwrites) {
  search_area_page(screen_, 1);
  EXPECT_EQ(cheat_page_items,
            (std::vector<std::string>{"0000-7FFF ROM", "8000-83FF RAM", "Return to Prior Menu"}));
  EXPECT_EQ(cheat_page_values[0], "Off");
  EXPECT_EQ(cheat_page_values[1], "On");
  tap(search_area_page, 1, KEY_RIGHT);
  EXPECT_EQ(search_area_flags, (std::vector<uint8_t>{1, 1}));
  search_areas_by_speed(0);
  EXPECT_EQ(search_area_flags, (std::vector<uint8_t>{0, 1}));
}

// Both settings wrap: with two CPUs, 1 steps on to 0, and the value goes from 0 down to 255 and
// back. The selection wraps too, from item 1 up to item 7, the return item.
TEST_F(SearchPageTest, StartPageStepsTheCpuAndTheValue) {
  tap(search_start_page, 1, KEY_RIGHT);
  EXPECT_EQ(search_cpu, 1);
  tap(search_start_page, 1, KEY_RIGHT);
  EXPECT_EQ(search_cpu, 0);
  tap(search_start_page, 2, KEY_LEFT);
  EXPECT_EQ(search_value, 255);
  tap(search_start_page, 2, KEY_RIGHT);
  EXPECT_EQ(search_value, 0);
  EXPECT_EQ(tap(search_start_page, 1, KEY_UP), 7);
  EXPECT_EQ(tap(search_start_page, 7, KEY_ENTER), 0);
  EXPECT_EQ(tap(search_start_page, 3, KEY_TAB), -1);
}

// Item n shows its setting in cheat_page_values[n - 1]. Left from delta 0 gives -1, and left from
// Energy "E", mode 0, wraps to "FE", mode 6.
TEST_F(SearchPageTest, ContinuePageShowsAndStepsItsModes) {
  search_continue_page(screen_, 1);
  EXPECT_EQ(cheat_page_values,
            (std::vector<std::string>{"0", "00 (0)", "+0", "E", "E", "E"}));
  tap(search_continue_page, 3, KEY_LEFT);
  tap(search_continue_page, 4, KEY_LEFT);
  tap(search_continue_page, 5, KEY_RIGHT);
  tap(search_continue_page, 6, KEY_RIGHT);
  tap(search_continue_page, 1, KEY_RIGHT);  // the CPU stays here
  search_continue_page(screen_, 1);
  EXPECT_EQ(cheat_page_values,
            (std::vector<std::string>{"0", "00 (0)", "-1", "FE", "NE", "NE"}));
  // These three are not reset by TearDown, unlike the energy mode, so they are put back here.
  search_delta = 0;
  search_status_mode = 0;
  search_slow_mode = 0;
}

}  // namespace
