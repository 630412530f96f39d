/*
 * Checks two kinds of lookup on static game data: whether a game's parent is a real game, and how
 * many CPUs and sound chips a machine lists. The parent test points one clone at several records
 * in turn. The counting test fills a zeroed machine step by step, since a zero type ends a list.
 */
#include <gtest/gtest.h>

#include "driver.h"

namespace {

TEST(GameRecords, SpecialRecordsAreNoRealParents) {
  const GameRecord real = {"src/drivers/test.cpp", &empty_game_record, "real", "Real", "1991", "Test",
                           nullptr, nullptr, nullptr, nullptr, 0};
  // Carries a second bit beside the flag, so a plain comparison of the whole word with the flag
  // would miss it.
  const GameRecord bios_flagged = {"src/drivers/test.cpp", &empty_game_record, "bios", "Bios", "1991", "Test",
                                   nullptr, nullptr, nullptr, nullptr, GAME_FLAG_NOT_A_GAME | 0x8};
  const struct {
    const char* name;
    const GameRecord* parent;
    bool real;
  } cases[] = {
      {"empty record", &empty_game_record, false},
      {"Neo-Geo BIOS", &neogeo_bios_record, false},
      {"another not-a-game record", &bios_flagged, false},
      {"a game", &real, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GameRecord clone = {"src/drivers/test.cpp", c.parent, "clone", "Clone", "1991", "Test",
                              nullptr, nullptr, nullptr, nullptr, 0};
    EXPECT_EQ(game_has_real_parent(&clone), c.real);
  }
  // The parent chain ends at the empty record.
  EXPECT_EQ(empty_game_record.parent, nullptr);
  EXPECT_STREQ(empty_game_record.name, "");
  EXPECT_EQ(neogeo_bios_record.parent, &empty_game_record);
  EXPECT_STREQ(neogeo_bios_record.name, "neogeo");
  EXPECT_FALSE(game_has_real_parent(&empty_game_record));
}

TEST(MachineDescriptions, ListsEndAtTheFirstEmptyEntry) {
  MachineDesc m{};
  EXPECT_EQ(machine_cpu_count(&m), 0);
  EXPECT_EQ(machine_sound_count(&m), 0);
  m.cpus[0].cpu_type = CPU_68000;
  m.cpus[1].cpu_type = 0xc001;  // a Z80 with audio and 16-bit port flags
  m.cpus[3].cpu_type = CPU_Z80; // behind the end
  m.sound_entries[0].type = 3;
  EXPECT_EQ(machine_cpu_count(&m), 2);
  EXPECT_EQ(cpu_type_number(m.cpus[1].cpu_type), CPU_Z80);
  EXPECT_EQ(machine_sound_count(&m), 1);
  // Every slot is in use now, so no empty entry ends the lists and the counts must stop at the
  // array sizes.
  for (CpuConfig& c : m.cpus) c.cpu_type = CPU_Z80 | CPU_FLAG_AUDIO;
  for (SoundEntry& s : m.sound_entries) s.type = 1;
  EXPECT_EQ(machine_cpu_count(&m), MAX_CPU);
  EXPECT_EQ(machine_sound_count(&m), MAX_SOUND);
  // Flags alone are no CPU.
  m.cpus[2].cpu_type = CPU_FLAG_AUDIO;
  EXPECT_EQ(machine_cpu_count(&m), 2);
}

}  // namespace
