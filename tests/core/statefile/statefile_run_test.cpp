// Save and load requests inside a whole run: a two-CPU synthetic game on the
// headless host saves a position, runs on so that its memory, its banked RAM,
// its CPUs' registers and its own items change, loads the position, and
// every registered item is back at the saved point.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cpuexec.h"
#include "machine.h"
#include "memory.h"
#include "osdepend.h"
#include "ui/ui_message.h"
#include "region.h"
#include "romload.h"
#include "state.h"
#include "support/fake_cpu.h"
#include "support/headless_host.h"
#include "support/synthetic_games.h"
#include "support/temp_dir.h"

namespace {

using Snapshot = std::map<std::string, std::vector<uint8_t>>;

// The bytes of every item of the current tag, read through its own pointer.
void snapshot_tag(Snapshot& into) {
  const int tag = state_save_tag_get();
  for (auto& [module, m] : state_save_registry().modules)
    for (int i = 0; i < STATE_SAVE_INSTANCES; i++)
      for (auto& [name, e] : m.instances[i]) {
        if (e.tag != tag) continue;
        const uint8_t* p = static_cast<const uint8_t*>(e.data_pointer());
        const size_t n = e.type == SS_INT ? sizeof(int) : size_t(state_save_element_size(e.type)) * e.count;
        into[module + "/" + std::to_string(i) + "/" + name] = p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>{};
      }
}

Snapshot at_save, at_load, before_load;
const void* bank_at_save;
const void* bank_at_load;

const void* bank_pointer() {
  auto& banks = state_save_registry().modules["bank"].instances[1];
  auto e = banks.find("ram");
  return e == banks.end() ? nullptr : e->second.data_pointer();
}
void snapshot_saved() {
  snapshot_tag(at_save);
  if (state_save_tag_get() == 0) bank_at_save = bank_pointer();
}
void snapshot_loaded() {
  snapshot_tag(at_load);
  if (state_save_tag_get() == 0) bank_at_load = bank_pointer();
}

// The game's own items, changed every frame.
struct GameItems {
  uint8_t u8[3];
  int8_t s8;
  uint16_t u16[2];
  int16_t s16;
  uint32_t u32;
  int32_t s32;
  int n;
  double dbl[2];
} items;
int frame_number;
uint32_t pc_before_load[2];
std::vector<int> counter_seen;  // items.n at each frame end, before the change

// Banked RAM of CPU 0, outside its region.
uint8_t bank_a[0x100];
uint8_t bank_b[0x100];

void game_init() {
  std::memset(&items, 0, sizeof items);
  state_save_add_u8("game", 0, "u8", items.u8, 3);
  state_save_add_s8("game", 0, "s8", &items.s8, 1);
  state_save_add_u16("game", 0, "u16", items.u16, 2);
  state_save_add_s16("game", 0, "s16", &items.s16, 1);
  state_save_add_u32("game", 0, "u32", &items.u32, 1);
  state_save_add_s32("game", 0, "s32", &items.s32, 1);
  state_save_add_int("game", 0, "n", &items.n);
  state_save_add_double("game", 0, "dbl", items.dbl, 2);
  state_save_presave_add(snapshot_saved);
  state_save_postload_add(snapshot_loaded);
  std::memset(bank_a, 0, sizeof bank_a);
  std::memset(bank_b, 0, sizeof bank_b);
  bank_base[1] = bank_a;
}

void (*fake_init)();
void fake_init_registering() {
  fake_init();
  vorn_test::FakeCpuContext& r = vorn_test::FakeCpu::live();
  state_save_add_u32("fakecpu", active_cpu, "pc", &r.pc, 1);
  state_save_add_u32("fakecpu", active_cpu, "sp", &r.sp, 1);
  state_save_add_u32("fakecpu", active_cpu, "regs", r.regs, 4);
  state_save_presave_add(snapshot_saved);
  state_save_postload_add(snapshot_loaded);
}

void frame_end() {
  ++frame_number;
  counter_seen.push_back(items.n);
  items.n++;
  items.u8[frame_number % 3] += 3;
  items.s8--;
  items.u16[1] += 0x101;
  items.s16 -= 7;
  items.u32 = items.u32 * 3 + 1;
  items.s32 -= frame_number << 20;
  items.dbl[0] += 0.5;
  items.dbl[1] = -items.dbl[0];
  if (frame_number == 3) machine_request_state(STATE_REQUEST_SAVE, '1');
  if (frame_number == 5) bank_base[1] = bank_b;  // the bank is switched after the save
  if (frame_number == 7) {
    before_load.clear();
    const int tag = state_save_tag_get();
    state_save_tag_set(0);
    snapshot_tag(before_load);
    state_save_tag_set(tag);
    for (int cpu = 0; cpu < 2; cpu++) pc_before_load[cpu] = cpunum_get_reg(cpu, vorn_test::FAKE_PC);
    machine_request_state(STATE_REQUEST_LOAD, '1');
  }
}

const MapEntry kRead[] = {map_start(MAP_MEM_READ8),
                          {0x0000, 0x3fff, HANDLER_ROM},
                          {0x8000, 0x87ff, HANDLER_RAM},
                          {0xc000, 0xc0ff, HANDLER_BANK1},
                          MAP_END};
const MemoryWriteEntry kWrite[] = {write_map_start(MAP_MEM_WRITE8),
                                   {0x0000, 0x3fff, HANDLER_ROM},
                                   {0x8000, 0x87ff, HANDLER_RAM},
                                   {0xc000, 0xc0ff, HANDLER_BANK1},
                                   WRITE_MAP_END};
const MapEntry kRead2[] = {map_start(MAP_MEM_READ8), {0x0000, 0x3fff, HANDLER_ROM}, {0x8000, 0x83ff, HANDLER_RAM},
                           MAP_END};
const MemoryWriteEntry kWrite2[] = {write_map_start(MAP_MEM_WRITE8), {0x0000, 0x3fff, HANDLER_ROM},
                                    {0x8000, 0x83ff, HANDLER_RAM}, WRITE_MAP_END};
const RomModule kRoms[] = {ROM_REGION(0x10000, REGION_CPU1), ROM_REGION(0x10000, REGION_CPU2), ROM_LIST_END()};

TEST(statefile_Run, LoadBringsEveryItemBackToTheSavedPoint) {
  vorn_test::TempDir dir;
  vorn_test::FakeCpu fake(CPU_Z80);
  CpuInterface row = vorn_test::FakeCpu::row(CPU_Z80);
  fake_init = row.init;
  row.init = fake_init_registering;
  cpuintrf_replace_row(CPU_Z80, row);

  vorn_test::SyntheticGame game("ssrun", "State Run Game");
  game.cpu(0, CPU_Z80, 1000000).cpu(1, CPU_Z80, 500000);
  game.machine.cpus[0].memory_read = kRead;
  game.machine.cpus[0].memory_write = kWrite;
  game.machine.cpus[1].memory_read = kRead2;
  game.machine.cpus[1].memory_write = kWrite2;
  game.machine.on_frame_end = frame_end;
  game.game.driver_init = game_init;
  game.game.rom = kRoms;
  vorn_test::GameListScope list({&game.game});

  // Each CPU writes its RAM, its registers and (CPU 0) the banked RAM.
  for (int cpu = 0; cpu < 2; cpu++) {
    for (int k = 0; k < 4000; k++) {
      fake.script(cpu).push_back({700, [cpu, k] {
        vorn_test::FakeCpuContext& r = vorn_test::FakeCpu::live();
        r.regs[k % 4] += static_cast<uint32_t>(k + 1);
        r.sp = 0x8000 - static_cast<uint32_t>(k % 64);
        mem8_a16_write_byte(0x8000 + (k * 7) % (cpu == 0 ? 0x800 : 0x400), k & 0xff);
        if (cpu == 0) mem8_a16_write_byte(0xc000 + k % 0x100, (k * 3) & 0xff);
      }});
    }
  }

  at_save.clear();
  at_load.clear();
  frame_number = 0;
  counter_seen.clear();
  ui_message_text[0] = 0;
  vorn_test::HeadlessHost host;
  host.quit_after_frames(10);
  testing::internal::CaptureStdout();
  ASSERT_EQ(game_session_run(0), 0);
  testing::internal::GetCapturedStdout();

  // Everything registered was saved, with each CPU's own registers (the
  // memory system saves all that is not ROM or a bank window).
  ASSERT_TRUE(dir.exists("STA/ssrun-1.sta"));
  for (const char* key : {"game/0/u8", "game/0/n", "game/0/dbl", "fakecpu/0/pc", "fakecpu/1/regs",
                          "memory/0/00004000-0000bfff", "memory/1/00004000-0000ffff", "bank/1/ram",
                          "cpu/0/irq enable"})
    EXPECT_EQ(at_save.count(key), 1u) << key;
  EXPECT_EQ(at_save.size(), at_load.size());
  for (auto& [key, bytes] : at_save) {
    ASSERT_EQ(at_load.count(key), 1u) << key;
    EXPECT_EQ(at_load[key], bytes) << key;
  }
  EXPECT_NE(at_save["fakecpu/0/pc"], at_save["fakecpu/1/pc"]);
  EXPECT_NE(at_save["fakecpu/0/regs"], at_save["fakecpu/1/regs"]);

  // The machine had moved on before the load.
  for (const char* key : {"game/0/u8", "game/0/s8", "game/0/u16", "game/0/s16", "game/0/u32", "game/0/s32",
                          "game/0/n", "game/0/dbl", "memory/0/00004000-0000bfff", "memory/1/00004000-0000ffff",
                          "bank/1/ram"})
    EXPECT_NE(before_load[key], at_save[key]) << key;

  for (int cpu = 0; cpu < 2; cpu++) {
    uint32_t saved_pc;
    const std::vector<uint8_t>& b = at_save["fakecpu/" + std::to_string(cpu) + "/pc"];
    ASSERT_EQ(b.size(), 4u);
    std::memcpy(&saved_pc, b.data(), 4);
    EXPECT_GT(pc_before_load[cpu], saved_pc) << "CPU " << cpu;
  }

  // The bank was switched after the save: the saved contents went into the
  // bank in use at the load.
  EXPECT_EQ(bank_at_save, bank_a);
  EXPECT_EQ(bank_at_load, bank_b);

  // The game's counter goes on from the saved point after the load.
  ASSERT_EQ(counter_seen.size(), 10u);
  EXPECT_EQ(counter_seen[6], 6);
  EXPECT_EQ(counter_seen[7], 3) << "frame 8 sees the value of the frame-3 save";
  EXPECT_EQ(counter_seen[9], 5);
  // The save's own line once it was written; the load refused nothing.
  EXPECT_STREQ(ui_message_text, "Save to position 1");
}

}  // namespace
