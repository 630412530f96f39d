// Watches: their text, placing them for cheats, turning them into cheats and
// saving them, and their owners across the table's inserts and deletes.
#include <string>

#include "inptport.h"
#include "support/draw_recorder.h"
#include "ui/cheat_fixture.h"
#include "ui/ui_draw.h"
#include "video/gfx.h"

using namespace vorn_test;

namespace {

using CheatWatchTest = CheatTest;

// The tests work on the engine's shared globals: the watch slots in cheat_watches, the
// cheat_table, the fake memory in cheat_bus and the watches_in_use mark. Tests on the slots start
// the engine or load a cheat file first, since that start resets the slots, and then fill them by
// hand, with watch_place or by switching a cheat on. A slot with bytes 0 is free. Its owner is a
// table index or -1, so table changes must renumber owners. The page tests further down make one
// page call per frame and look at the returned state.
std::string text_of(const CheatWatch& w) {
  char buffer[512];
  watch_text(&w, buffer, sizeof buffer);
  return buffer;
}

// Display type 0 gives two hex digits a byte, 1 gives three decimal digits (C8 becomes 200) and 2
// gives eight binary digits. Label type 0 adds nothing, 1 adds the address in brackets and 2 the
// label. The address is as wide as the CPU's address space: six digits for CPU 1, four for CPU 0.
TEST_F(CheatWatchTest, Text) {
  cheat_engine_start();
  // Address FF8000 of CPU 1 is expected to read cell 8000 of its fake memory.
  cheat_bus[1][0x8000] = 0x00;
  cheat_bus[1][0x8001] = 0xFF;
  cheat_bus[0][0x0010] = 0x07;
  cheat_bus[0][0x0011] = 0xC8;
  const struct Case {
    const char* what;
    int cpu, address, bytes, display, label_type;
    const char* label;
    std::string expect;
  } cases[] = {
      {"binary with the address", 1, 0xFF8000, 2, 2, 1, "", "00000000 11111111 (FF8000)"},
      {"hex", 0, 0x10, 2, 0, 0, "", "07 C8"},
      {"decimal with a text", 0, 0x10, 2, 1, 2, "lives", "007 200 (lives)"},
      {"16-bit address", 0, 0x10, 1, 0, 1, "", "07 (0010)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CheatWatch w{};
    w.cpu = uint16_t(c.cpu);
    w.address = c.address;
    w.bytes = uint8_t(c.bytes);
    w.display_type = uint8_t(c.display);
    w.label_type = uint8_t(c.label_type);
    snprintf(w.label, sizeof w.label, "%s", c.label);
    EXPECT_EQ(text_of(w), c.expect);
  }
}

TEST_F(CheatWatchTest, TheLongestLineIsBuiltWhole) {
  cheat_engine_start();
  CheatWatch& w = cheat_watches[3];
  w.cpu = 1;
  w.address = 0xFF8000;
  w.bytes = 16;
  w.display_type = 2;
  w.label_type = 2;
  // The label is filled to its limit, so the terminator has to be set by hand behind the last
  // character.
  memset(w.label, 'x', WATCH_LABEL_MAX);
  w.label[WATCH_LABEL_MAX] = '\0';
  watches_in_use = 1;
  const std::string text = text_of(w);
  // Sixteen bytes of eight digits and a space, less the space after the last, make 143 characters;
  // then come " (", the label and ")".
  EXPECT_EQ(text.size(), 16u * 9 - 1 + 2 + WATCH_LABEL_MAX + 1);
  EXPECT_EQ(text.substr(text.size() - 3), "xx)");
  // Nothing is checked after this call: drawing just has to get through a line of this length.
  cheat_draw_watches(nullptr);
}

// What the watches draw, read back from the characters the real font puts
// on the screen.
TEST_F(CheatWatchTest, DrawnWatchesShowTheirWholeLine) {
  GfxSet* font = ui_font_create();
  ASSERT_NE(font, nullptr);
  Machine->uifont = font;
  Machine->uixmin = 0;
  Machine->uiymin = 0;
  cheat_engine_start();
  cheat_bus[1][0x8000] = 0x00;
  cheat_bus[1][0x8001] = 0xFF;
  // The y of both slots stays as the engine start laid it, 0 and 8, which is why the second line
  // is looked up at one font height below.
  CheatWatch& two = cheat_watches[0];
  two.cpu = 1;
  two.address = 0xFF8000;
  two.bytes = 2;
  two.display_type = 2;
  two.label_type = 1;
  CheatWatch& longest = cheat_watches[1];
  longest.cpu = 1;
  longest.address = 0xFF8000;
  longest.bytes = 16;
  longest.display_type = 2;
  longest.label_type = 2;
  memset(longest.label, 'x', WATCH_LABEL_MAX);
  longest.label[WATCH_LABEL_MAX] = '\0';
  std::string bytes = "00000000 11111111";
  // Two cells were set above; the other fourteen of the sixteen bytes read as zero.
  for (int i = 2; i < 16; ++i) bytes += " 00000000";
  // This is a mark and not a count: with the value 1, both filled slots are expected on the
  // screen.
  watches_in_use = 1;
  {
    DrawRecorder rec;
    cheat_draw_watches(nullptr);
    const std::map<int, std::string> rows = rec.text_rows(Machine->uifontwidth);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at(0), "00000000 11111111 (FF8000)");
    EXPECT_EQ(rows.at(Machine->uifontheight), bytes + " (" + std::string(WATCH_LABEL_MAX, 'x') + ")");
  }
  {
    DrawRecorder rec;
    // The slots stay filled and in use, so the empty recording comes from this switch alone.
    watches_shown = 0;
    cheat_draw_watches(nullptr);
    EXPECT_TRUE(rec.draws().empty());
  }
  // Machine must drop the font before it is freed, or it would keep a dangling pointer.
  Machine->uifont = nullptr;
  gfxset_free(font);
}

TEST_F(CheatWatchTest, EngineStartLaysWatchesOnePerLine) {
  cheat_engine_start();
  for (int i = 0; i < WATCH_MAX; ++i) {
    EXPECT_EQ(cheat_watches[i].owner, -1);
    EXPECT_EQ(cheat_watches[i].bytes, 0);
    EXPECT_EQ(cheat_watches[i].y, i * 8);
  }
  EXPECT_EQ(watches_shown, 1);
  EXPECT_EQ(watches_in_use, 0);
}

TEST_F(CheatWatchTest, PlacingStopsAtTwentyAndAtMissingCpus) {
  start_with("synth:0:10:01:000:A\nsynth:0:11:01:500:x\nsynth:1:FF0000:00:998:W\nsynth:0:0:0:999:L\n");
  cheat_watch_subcheats(3);  // a label: neither a bit nor a value type
  EXPECT_EQ(watch_find_free(), 0);
  cheat_watch_subcheats(0);
  // The line of type 500 joined the first cheat as a second subcheat, so one call filled slot 0
  // with address 10 and slot 1 with 11.
  EXPECT_EQ(watch_find_free(), 2);
  EXPECT_EQ(cheat_watches[1].address, 0x11);
  // A watch placed from a cheat's addresses belongs to nobody, unlike one that comes from
  // switching on a watch-only cheat.
  EXPECT_EQ(cheat_watches[1].owner, -1);
  EXPECT_EQ(watches_in_use, 1);
  // Two slots are taken and each round takes two more: 2 + 9 * 2 = 20, so no slot is left.
  for (int i = 0; i < 9; ++i) cheat_watch_subcheats(0);
  EXPECT_EQ(watch_find_free(), -1);
  cheat_activate(2, 1);
  for (const CheatWatch& w : cheat_watches) EXPECT_NE(w.owner, 2);

  // One slot is freed first, so that the next call is refused for its CPU and not because the
  // slots are full.
  cheat_watches[5].bytes = 0;
  watch_place(-1, 7, 0x10);  // no CPU 7
  EXPECT_EQ(cheat_watches[5].bytes, 0);
}

// Type 998 makes a watch-only cheat. Switching it on takes the first free slot, for one byte in
// hex, and writes the cheat's index as owner; switching it off finds the slot by that owner and
// frees it. The reference w looks at the same slot before and after.
TEST_F(CheatWatchTest, WatchOnlyCheatsOwnTheirWatch) {
  start_with("synth:1:FF8000:00:998:W\n");
  cheat_activate(0, 1);
  const CheatWatch& w = cheat_watches[0];
  EXPECT_EQ(w.owner, 0);
  EXPECT_EQ(w.address, 0xFF8000);
  EXPECT_EQ(w.cpu, 1);
  EXPECT_EQ(w.bytes, 1);
  EXPECT_EQ(w.display_type, 0);
  cheat_activate(0, 0);
  EXPECT_EQ(w.owner, -1);
  EXPECT_EQ(w.bytes, 0);
  EXPECT_EQ(w.y, 0);
}

TEST_F(CheatWatchTest, SavedWatchReadsBackAsAWatchOnlyCheat) {
  cheat_engine_start();
  CheatWatch& w = cheat_watches[4];
  w.cpu = 1;
  w.address = 0xFF8010;
  // The saved line has no place for the byte count or the display type, so four binary bytes come
  // back below as one hex byte.
  w.bytes = 4;
  w.display_type = 2;
  watch_save(4);
  watch_save(WATCH_MAX);  // no such watch
  EXPECT_EQ(dir.read("cheat.dat"), "synth:1:FF8010:00:998:Watch - FF8010 (1)\n");
  cheatfile_read_all();
  ASSERT_EQ(cheat_count, 1);
  EXPECT_EQ(cheat_table[0].flags, CHEAT_WATCH_ONLY);
  w.bytes = 0;
  cheat_activate(0, 1);
  EXPECT_EQ(cheat_watches[0].address, 0xFF8010);
  EXPECT_EQ(cheat_watches[0].bytes, 1);
  EXPECT_EQ(cheat_watches[0].display_type, 0);
}

TEST_F(CheatWatchTest, WatchToCheatHoldsTheByte) {
  cheat_engine_start();
  cheat_bus[1][0x8010] = 0x42;
  CheatWatch& w = cheat_watches[0];
  w.cpu = 1;
  w.address = 0xFF8010;
  w.bytes = 1;
  watch_to_cheat(0);
  ASSERT_EQ(cheat_count, 1);
  EXPECT_STREQ(cheat_table[0].name, "Watch - FF8010 (1)");
  const Subcheat& s = cheat_table[0].subcheats[0];
  EXPECT_EQ(s.cpu, 1);
  EXPECT_EQ(s.address, 0xFF8010u);
  // The data is the byte that stood at the address when the watch was converted.
  EXPECT_EQ(s.data, 0x42);
  EXPECT_EQ(s.type, 0);
}

TEST_F(CheatWatchTest, OwnersFollowTheirCheats) {
  start_with("synth:0:10:00:998:A\nsynth:0:11:00:998:B\nsynth:0:12:00:998:C\n");
  // Each cheat takes the next free slot, so slot i starts with owner i.
  for (int i = 0; i < 3; ++i) cheat_activate(i, 1);
  cheat_insert_new(0);  // A, B, C move to 1, 2, 3
  EXPECT_EQ(cheat_watches[0].owner, 1);
  EXPECT_EQ(cheat_watches[2].owner, 3);
  // C moves down from 3 to 2 and its owner with it, while A at 1 keeps its number. With a stale
  // owner, switching C off below would not find its slot.
  cheat_delete(2);  // B goes; its watch stays without owner
  EXPECT_EQ(cheat_watches[1].owner, -1);
  EXPECT_EQ(cheat_watches[1].bytes, 1);
  EXPECT_EQ(cheat_watches[2].owner, 2);
  cheat_activate(2, 0);  // C off frees its watch
  EXPECT_EQ(cheat_watches[2].bytes, 0);
  EXPECT_EQ(cheat_watches[0].owner, 1);
}

// The step wraps at both ends, so with two CPUs either direction from 0 leads to 1. A CPU with the
// audio flag is passed over while the sample rate is 0, and if no other CPU remains the step
// returns where it began.
TEST_F(CheatWatchTest, CpuStepPassesOverSilentAudioCpus) {
  game.machine.cpus[0].cpu_type = CPU_Z80;
  game.machine.cpus[1].cpu_type = CPU_68000 | CPU_FLAG_AUDIO;
  Machine->sample_rate = 0;
  EXPECT_EQ(cheat_cpu_step(0, 1), 0);  // the only other CPU is silent: stays
  EXPECT_EQ(cheat_cpu_step(0, -1), 0);
  Machine->sample_rate = 44100;
  EXPECT_EQ(cheat_cpu_step(0, 1), 1);
  EXPECT_EQ(cheat_cpu_step(0, -1), 1);
  EXPECT_EQ(cheat_cpu_step(1, 1), 0);
  Machine->sample_rate = 0;
  game.machine.cpus[1].cpu_type = CPU_68000;
}

}  // namespace

namespace {

// The watch pages on a scripted keyboard: one call per frame.
class CheatWatchPageTest : public CheatInputTest {
 protected:
  CheatWatchPageTest() : screen_(osd_alloc_bitmap(384, 224, 16)) {}
  ~CheatWatchPageTest() override { osd_release_bitmap(screen_); }
  HostBitmap* screen_;  // the pages draw their menus here
  // One frame of the editor with the key pressed, then one with it released.
  int tap_edit(int state, int watch, int key) {
    lib_.key(key, true);
    state = watch_edit_page(screen_, state, watch);
    lib_.key(key, false);
    // The frame with the key up lets the next tap of the same key count as a new press.
    return watch_edit_page(screen_, state, watch);
  }
};

// Items count from 1, so up from item 1 lands on 9. The byte count runs from 0 to 16 and x from 0
// to the screen width less one, both wrapping. Leaving 0 bytes or returning to it also updates
// watches_in_use. A watch number past the last slot closes the page with 0.
TEST_F(CheatWatchPageTest, EditorStepsWrap) {
  cheat_engine_start();
  CheatWatch& w = cheat_watches[2];
  const int bytes_item = 3, x_item = 7;
  tap_edit(bytes_item, 2, KEY_LEFT);
  EXPECT_EQ(w.bytes, 16);
  EXPECT_EQ(watches_in_use, 1);
  tap_edit(bytes_item, 2, KEY_RIGHT);
  EXPECT_EQ(w.bytes, 0);
  EXPECT_EQ(watches_in_use, 0);
  tap_edit(x_item, 2, KEY_LEFT);
  EXPECT_EQ(w.x, Machine->uiwidth - 1);
  tap_edit(x_item, 2, KEY_RIGHT);
  EXPECT_EQ(w.x, 0);
  EXPECT_EQ(tap_edit(1, 2, KEY_UP), 9);  // from the first item to the last
  EXPECT_EQ(watch_edit_page(screen_, 1, WATCH_MAX), 0);
}

TEST_F(CheatWatchPageTest, EditorTypesAnAddress) {
  cheat_engine_start();
  CheatWatch& w = cheat_watches[0];
  w.cpu = 0;
  const int address_item = 2;
  // Enter opens the entry and the five taps type 1A2B3. Each tap passes the bare item number, so
  // the page itself keeps the typed digits between calls.
  tap_edit(address_item, 0, KEY_ENTER);
  for (int key : {KEY_1, KEY_A, KEY_2, KEY_B, KEY_3}) tap_edit(address_item, 0, key);
  EXPECT_EQ(w.address, 0xA2B3);  // 16 address bits keep the last four digits
  lib_.key(KEY_ESC, true);
  EXPECT_EQ(watch_edit_page(screen_, address_item, 0), 0);
}

TEST_F(CheatWatchPageTest, ShiftDeleteDisablesEveryWatch) {
  cheat_engine_start();
  for (int i = 0; i < WATCH_MAX; ++i) watch_place(-1, 1, 0xFF8000u + unsigned(i));
  EXPECT_EQ(watch_list_items()[3], "Watchpoint 3: FF8003");
  // Both keys are down in the same frame, and one call of the page clears all slots while the
  // cursor stays on item 1.
  lib_.key(KEY_LSHIFT, true);
  lib_.key(KEY_D, true);
  EXPECT_EQ(watch_list_page(screen_, 1), 1);
  const std::vector<std::string>& items = watch_list_items();
  ASSERT_EQ(items.size(), size_t(WATCH_MAX + 1));
  for (int i = 0; i < WATCH_MAX; ++i) EXPECT_EQ(items[i], "Watchpoint " + std::to_string(i) + ": Disabled");
  EXPECT_EQ(items[WATCH_MAX], "Return to Prior Menu");
  EXPECT_EQ(watches_in_use, 0);
}

TEST_F(CheatWatchPageTest, ListSelectOpensTheEditorAndCancelGoesBack) {
  cheat_engine_start();
  lib_.key(KEY_ENTER, true);
  // List states count from 1, so state 4 is watch 3, and 0 means the page is left. The list
  // returns its own state while the editor is open and passes later calls on to it.
  EXPECT_EQ(watch_list_page(screen_, 4), 4);  // the editor opens on watch 3
  lib_.key(KEY_ENTER, false);
  lib_.key(KEY_RIGHT, true);
  watch_list_page(screen_, 4);  // the editor's first item: the CPU
  EXPECT_EQ(cheat_watches[3].cpu, 1);
  lib_.key(KEY_RIGHT, false);
  lib_.key(KEY_ESC, true);
  EXPECT_EQ(watch_list_page(screen_, 4), 4);  // the editor goes back to the list
  lib_.key(KEY_ESC, false);
  // A frame without the key is needed: the next escape is then a new press, which closes the list
  // instead of the editor.
  watch_list_page(screen_, 4);
  lib_.key(KEY_ESC, true);
  EXPECT_EQ(watch_list_page(screen_, 4), 0);
}

}  // namespace
