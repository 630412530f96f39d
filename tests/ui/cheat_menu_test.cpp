// The cheat menu and its pages on a scripted keyboard, one page call per
// frame; what the pages show is read from their texts and, for the pop-ups,
// from the characters drawn.
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "inptport.h"
#include "support/draw_recorder.h"
#include "ui/cheat_fixture.h"

using namespace vorn_test;

namespace {

// Calls the menu pages as plain functions of a bitmap and a selected item, counted from 1. A
// positive result is the item for the next frame, 0 means the page was left and -1 that the whole
// menu is to close. Pages keep state of their own between calls, such as an open subpage or text
// entry, so the order of the taps matters.
class CheatMenuTest : public CheatInputTest {
 protected:
  void SetUp() override {
    CheatInputTest::SetUp();
    // Set after the base SetUp, which would otherwise put its 64 x 32 screen back.
    Machine->uiwidth = 384;
    Machine->uiheight = 224;
    screen_ = osd_alloc_bitmap(384, 224, 16);
  }
  void TearDown() override {
    osd_release_bitmap(screen_);
    CheatInputTest::TearDown();
  }
  using Page = std::function<int(HostBitmap*, int)>;
  // One frame of a page with the keys held, then one with them released.
  int tap(const Page& page, int state, std::initializer_list<int> keys) {
    for (int k : keys) lib_.key(k, true);
    state = page(screen_, state);
    for (int k : keys) lib_.key(k, false);
    // A page that has closed is not called again, since that would open it anew.
    if (state > 0) return page(screen_, state);
    // Polling the keys once while they are up lets the input layer see the release; without it the
    // next press of the same key would not count as new.
    for (int type : {IPT_UI_SELECT, IPT_UI_CANCEL, IPT_UI_CONFIGURE}) ui_key_down_once(type);  // let go
    return state;
  }
  int tap(const Page& page, int state, int key) { return tap(page, state, {key}); }
  static Page editor(int cheat) {
    return [cheat](HostBitmap* b, int s) { return cheat_edit_page(b, s, cheat); };
  }
  static Page value_page(int cheat) {
    return [cheat](HostBitmap* b, int s) { return cheat_value_page(b, s, cheat); };
  }
  // The line drawn after "Select a value" by one frame of the value page.
  std::string shown_value(int cheat, int key = 0) {
    // Key 0 stands for no key, so the page is drawn with its value unchanged.
    if (key) lib_.key(key, true);
    std::map<int, std::string> rows;
    {
      // The recorder is confined to this block, so the later frame that releases the key is not
      // recorded.
      DrawRecorder rec;
      cheat_value_page(screen_, 1, cheat);
      rows = rec.text_rows(Machine->uifontwidth);
    }
    if (key) lib_.key(key, false);
    cheat_value_page(screen_, 1, cheat);  // the key let go
    // Rows are ordered by their position, so the entry after the heading is the line below it.
    // Blanks and bars are stripped from both ends, which turns "| 05 (5) |" into "05 (5)".
    for (auto r = rows.begin(); r != rows.end(); ++r)
      if (r->second.find("Select a value") != std::string::npos && std::next(r) != rows.end()) {
        std::string text = std::next(r)->second;
        const size_t first = text.find_first_not_of(" |");
        const size_t last = text.find_last_not_of(" |");
        return first == std::string::npos ? "" : text.substr(first, last - first + 1);
      }
    // A text no page draws, so a missing value is told apart from an empty one.
    return "(no value drawn)";
  }
  HostBitmap* screen_;
};

// Items of the cheat editor for a cheat's first subcheat.
constexpr int kAddressItem = 5, kValueItem = 6, kCodeItem = 7;

// Left and Right move through the list of known type codes and not by one: 75 is followed by 100,
// 44 by 60 and 113 by 998, and 0 and 999 are joined at the ends.
TEST_F(CheatMenuTest, EditorCodeStepsThroughTheListedTypes) {
  start_with("synth:0:10:01:000:A\n");
  const Subcheat& s = cheat_table[0].subcheats[0];
  const struct {
    int from, key, want;
  } cases[] = {{0, KEY_LEFT, 999}, {999, KEY_RIGHT, 0}, {100, KEY_LEFT, 75}, {75, KEY_RIGHT, 100},
               {11, KEY_RIGHT, 15}, {44, KEY_RIGHT, 60}, {113, KEY_RIGHT, 998}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    // Each row sets its starting type itself, so a failed step does not carry over into the next
    // row.
    cheat_set_type(&cheat_table[0].subcheats[0], c.from, 0);
    tap(editor(0), kCodeItem, c.key);
    EXPECT_EQ(s.type, c.want);
  }
  cheat_edit_page(screen_, kCodeItem, 0);
  // Items count from 1 and the text vectors from 0, hence the - 1.
  EXPECT_EQ(cheat_page_values[kCodeItem - 1], "998");
}

// Typed digits enter from the right and CPU 1 keeps 24 bits, so after seven digits the first has
// been pushed out: 1234567 leaves 234567.
TEST_F(CheatMenuTest, EditorTypesAnAddressOnTwentyFourBits) {
  start_with("synth:1:FF0000:01:000:A\n");
  tap(editor(0), kAddressItem, KEY_ENTER);
  for (int key : {KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7}) tap(editor(0), kAddressItem, key);
  EXPECT_EQ(cheat_table[0].subcheats[0].address, 0x234567u);
  cheat_edit_page(screen_, kAddressItem, 0);
  EXPECT_EQ(cheat_page_values[kAddressItem - 1], "234567");
  tap(editor(0), kAddressItem, KEY_ENTER);  // typing ends
  tap(editor(0), kAddressItem, KEY_8);
  EXPECT_EQ(cheat_table[0].subcheats[0].address, 0x234567u);
  // With Alt held, Right adds 0x100 here: 0x234567 becomes 0x234667.
  tap(editor(0), kAddressItem, {KEY_ALT, KEY_RIGHT});
  EXPECT_EQ(cheat_table[0].subcheats[0].address, 0x234667u);
}

// FF plus 1 wraps to 00, and Alt with Left then takes 0x10 away, giving F0. For type 062 the same
// item edits the maximum in place of the data, so 5 becomes 6 there.
TEST_F(CheatMenuTest, EditorValueWrapsAtEightBits) {
  start_with("synth:0:10:FF:000:A\nsynth:0:10:05:062:B\n");
  tap(editor(0), kValueItem, KEY_RIGHT);
  EXPECT_EQ(cheat_table[0].subcheats[0].data, 0x00);
  tap(editor(0), kValueItem, {KEY_ALT, KEY_LEFT});
  EXPECT_EQ(cheat_table[0].subcheats[0].data, 0xF0);
  cheat_edit_page(screen_, kValueItem, 1);
  EXPECT_EQ(cheat_page_items[kValueItem - 1], "Max");
  EXPECT_EQ(cheat_page_values[kValueItem - 1], "05 (5)");
  tap(editor(1), kValueItem, KEY_RIGHT);
  EXPECT_EQ(cheat_table[1].subcheats[0].maximum, 6);
}

// The first Right may land on any preset, so its index is looked up and the second Right must give
// the one after it, with the last followed by the first.
TEST_F(CheatMenuTest, EditorNamesAndKeys) {
  start_with("synth:0:10:01:000:A\n");
  cheat_edit_page(screen_, 1, 0);
  EXPECT_EQ(cheat_page_values[2], "(none)");
  tap(editor(0), 1, KEY_RIGHT);
  const std::string first = cheat_table[0].name;
  tap(editor(0), 1, KEY_RIGHT);
  int i = 0;
  while (i < CHEAT_PRESET_COUNT && first != cheat_preset_names[i]) ++i;
  ASSERT_LT(i, CHEAT_PRESET_COUNT);
  EXPECT_STREQ(cheat_table[0].name, cheat_preset_names[(i + 1) % CHEAT_PRESET_COUNT]);

  tap(editor(0), 3, KEY_ENTER);  // the activation key
  tap(editor(0), 3, KEY_F5);
  EXPECT_EQ(cheat_table[0].activation_key, int(KEYCODE_F5));
  tap(editor(0), 3, KEY_PGDN);  // a later key replaces it
  cheat_edit_page(screen_, 3, 0);
  EXPECT_EQ(cheat_page_values[2], "PGDN");
  // While the item waits for a key, Cancel clears the binding and ends the waiting; the second
  // Cancel is then an ordinary one and leaves the editor.
  EXPECT_EQ(tap(editor(0), 3, KEY_ESC), 3) << "Cancel removes the key and stays";
  EXPECT_EQ(cheat_table[0].activation_key, -1);
  EXPECT_EQ(tap(editor(0), 3, KEY_ESC), 0);
}

TEST_F(CheatMenuTest, EditorTypesTextButNoColon) {
  start_with("synth:0:10:01:000:A\n");
  tap(editor(0), 2, KEY_ENTER);  // the description
  // The colon is dropped because it separates the fields of a cheat file line, and 8 is Backspace.
  // The text goes h, h, hi, hi! and back to hi.
  for (int c : {int('h'), int(':'), int('i'), int('!'), 8}) {
    lib_.type_char(c);
    cheat_edit_page(screen_, 2, 0);
  }
  EXPECT_STREQ(cheat_table[0].comment, "hi");
  // Name and description together stop at 1900 characters.
  for (int i = 0; i < 1910; ++i) {
    lib_.type_char('x');
    cheat_edit_page(screen_, 2, 0);
  }
  // The name "A" takes one character, so the description stops at 1899 although 1910 more were
  // typed.
  EXPECT_EQ(strlen(cheat_table[0].comment) + strlen(cheat_table[0].name), 1900u);
  cheat_edit_page(screen_, 2, 0);
  EXPECT_EQ(cheat_page_values[1].size(), 29u) << "the shown text is cut";
  EXPECT_EQ(tap(editor(0), 2, KEY_ESC), 0);
}

// A line of type 500 joins the cheat above it as another subcheat. Each subcheat fills four editor
// items starting at item 4, so the second one's CPU is item 4 + 4 = 8.
TEST_F(CheatMenuTest, EditorAddsAndDeletesSubcheats) {
  start_with("synth:0:10:01:000:A\nsynth:0:11:02:500:x\n");
  tap(editor(0), 8, KEY_A);  // the second subcheat's CPU: a new one before it
  // last_subcheat is an index, so 2 means three subcheats; the one from the file has moved from 1
  // to 2.
  ASSERT_EQ(cheat_table[0].last_subcheat, 2);
  EXPECT_EQ(cheat_table[0].subcheats[2].address, 0x11u);
  tap(editor(0), 8, KEY_D);
  tap(editor(0), 8, KEY_D);
  ASSERT_EQ(cheat_table[0].last_subcheat, 0);
  tap(editor(0), 4, KEY_D);  // the last one stays
  EXPECT_EQ(cheat_table[0].last_subcheat, 0);
}

// The codes sit at the edges of each group of keys. 105 is the first past the table, and it, -1
// and 0x8000 all give "(none)". Codes 69 and 70 share one name.
TEST_F(CheatMenuTest, KeyNames) {
  const struct {
    int code;
    const char* name;
  } cases[] = {{0, "A"},       {25, "Z"},      {26, "0"},       {35, "9"},      {36, "[0]"},   {45, "[9]"},
               {46, "F1"},     {57, "F12"},    {58, "ESC"},     {62, "BACKSPACE"}, {69, "\\"},  {70, "\\"},
               {74, "SPACE"},  {90, "[ENT]"},  {93, "LSHIFT"},  {98, "RALT"},   {104, "MENU"}, {105, "(none)"},
               {-1, "(none)"}, {0x8000, "(none)"}};
  for (const auto& c : cases) EXPECT_STREQ(cheat_key_name(c.code), c.name) << c.code;
  // An empty name follows the last preset and is not part of the count.
  EXPECT_EQ(std::string(cheat_preset_names[CHEAT_PRESET_COUNT]), "");
  EXPECT_STREQ(cheat_preset_names[CHEAT_PRESET_COUNT - 1], "---> <ENTER> To Edit <---");
}

// A chosen-value cheat starts at its maximum, 5, and type 062 runs from 1, so the first Right
// wraps from 05 to 01. shown_value makes two page calls, one with the key down and one with it up,
// so each call counts as a single press.
TEST_F(CheatMenuTest, ChosenValuesOfferTheirRange) {
  start_with("synth:0:10:05:062:Pick\nsynth:0:11:99:064:Stage\n");
  std::vector<std::string> offered = {shown_value(0)};
  for (int i = 0; i < 6; ++i) offered.push_back(shown_value(0, KEY_RIGHT));
  EXPECT_EQ(offered, (std::vector<std::string>{"05 (5)", "01 (1)", "02 (2)", "03 (3)", "04 (4)", "05 (5)", "01 (1)"}));
  EXPECT_EQ(shown_value(0, KEY_LEFT), "05 (5)");
  lib_.key(KEY_ENTER, true);
  EXPECT_EQ(cheat_value_page(screen_, 1, 0), 0);
  lib_.key(KEY_ENTER, false);
  // The Left above went back from 01 to 05, and Select stores that value and switches the cheat
  // on.
  EXPECT_EQ(cheat_table[0].subcheats[0].data, 5);
  EXPECT_TRUE(cheat_table[0].flags & CHEAT_ACTIVE);

  // BCD, shown one higher: 00 to 99 stored, 01 to 100 shown.
  EXPECT_EQ(shown_value(1), "01");
  // Stored 00 shows as 01, so Left wraps to stored 99, shown as 100, and Right comes back to 01.
  EXPECT_EQ(shown_value(1, KEY_LEFT), "100");
  EXPECT_EQ(shown_value(1, KEY_RIGHT), "01");
  std::vector<std::string> bcd;
  for (int i = 0; i < 11; ++i) bcd.push_back(shown_value(1, KEY_RIGHT));
  EXPECT_EQ(bcd, (std::vector<std::string>{"02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"}));
  lib_.key(KEY_ENTER, true);
  cheat_value_page(screen_, 1, 1);
  lib_.key(KEY_ENTER, false);
  // The last value shown was 12, one above what is stored. As BCD that is 0x11, where plain binary
  // would give 0x0B.
  EXPECT_EQ(cheat_table[1].subcheats[0].data, 0x11);
}

// Down is held for 260 frames while the frames of its repeats are noted. The gaps shrink from 9 to
// 5, 3 and 2, which are speeds of 8, 4, 2 and 1 plus the extra frame.
TEST_F(CheatMenuTest, KeyRepeatSpeedsUp) {
  lib_.key(KEY_DOWN, true);
  std::vector<int> fired;
  for (int frame = 0; frame < 260; ++frame)
    if (cheat_key_repeat(IPT_UI_DOWN, 8)) fired.push_back(frame);
  lib_.key(KEY_DOWN, false);
  // A call with the key up reports nothing.
  EXPECT_EQ(cheat_key_repeat(IPT_UI_DOWN, 8), 0);
  // The gaps between repeats, by the frame of the repeat.
  std::map<int, int> gaps;
  // Starting at 2 leaves out the gap after the first press, which is the initial delay and not a
  // repeat.
  for (size_t i = 2; i < fired.size(); ++i) gaps[fired[i]] = fired[i] - fired[i - 1];
  auto gaps_in = [&](int from, int to) {
    std::set<int> g;
    // The first ten frames of each span are skipped, since a gap ending there may have begun at
    // the old speed.
    for (auto& [frame, gap] : gaps)
      if (frame > from + 10 && frame < to) g.insert(gap);
    return g;
  };
  // ui_key_down_repeat fires one frame after its speed runs out.
  EXPECT_EQ(gaps_in(0, 80), std::set<int>{9});
  EXPECT_EQ(gaps_in(80, 160), std::set<int>{5});
  EXPECT_EQ(gaps_in(160, 200), std::set<int>{3});
  EXPECT_EQ(gaps_in(200, 260), std::set<int>{2});
}

// With three labels the return line, item 4, is the one item that can be selected, so every
// movement key has to end there again. The first call asks for item 1 and is moved on to 4.
TEST_F(CheatMenuTest, LabelsCannotBeSelected) {
  start_with("synth:0:0:0:999:One\nsynth:0:0:0:999:Two\nsynth:0:0:0:999:Three\n");
  EXPECT_EQ(cheat_enable_page(screen_, 1), 4);
  EXPECT_EQ(tap(cheat_enable_page, 4, KEY_DOWN), 4);
  EXPECT_EQ(tap(cheat_enable_page, 4, KEY_UP), 4);
  EXPECT_EQ(tap(cheat_enable_page, 4, KEY_PGUP), 4);
  EXPECT_EQ(tap(cheat_enable_page, 4, KEY_PGDN), 4);
  EXPECT_EQ(cheat_page_items[3], "Return to Prior Menu");
}

// Taps call the page and not cheat_frame_update, so a cheat switched on here writes nothing until
// one of the explicit frame loops runs.
TEST_F(CheatMenuTest, EnableListTextsAndSwitching) {
  start_with("synth:0:10:01:000:Plain\nsynth:0:0:0:999:Heading\nsynth:0:11:55:001:Once:Fires once\n"
             "synth:0:12:05:062:Pick\n" + std::string("synth:0:13:01:000:") + std::string(100, 'n') + "\n");
  EXPECT_EQ(cheat_enable_page(screen_, 2), 3) << "a label is passed over";
  EXPECT_EQ(cheat_page_items[0], "Plain");
  // The plus sign marks a cheat that has a comment.
  EXPECT_EQ(cheat_page_items[2], "+Once");
  // The name of 100 characters is cut to 79.
  EXPECT_EQ(cheat_page_items[4], std::string(79, 'n'));
  // One-shot cheats show "Set" where the others show "Off"; the label and the return line have no
  // value.
  EXPECT_EQ(cheat_page_values, (std::vector<std::string>{"Off", "", "Set", "Set", "Off", ""}));

  tap(cheat_enable_page, 1, KEY_RIGHT);
  EXPECT_TRUE(cheat_table[0].flags & CHEAT_ACTIVE);
  tap(cheat_enable_page, 1, KEY_LEFT);
  EXPECT_FALSE(cheat_table[0].flags & CHEAT_ACTIVE);
  EXPECT_EQ(tap(cheat_enable_page, 1, KEY_DOWN), 3);
  EXPECT_EQ(tap(cheat_enable_page, 3, KEY_UP), 1);

  // The one-shot cheat: Left and Right leave it; Select fires it once.
  tap(cheat_enable_page, 3, KEY_RIGHT);
  tap(cheat_enable_page, 3, KEY_LEFT);
  for (int f = 0; f < 3; ++f) cheat_frame_update(nullptr);
  EXPECT_TRUE(cheat_bus_writes.empty());
  tap(cheat_enable_page, 3, KEY_ENTER);
  for (int f = 0; f < 3; ++f) cheat_frame_update(nullptr);
  // Three frames give one write, as the cheat ends after it. The stamp is 0 because this test does
  // not advance cheat_frame.
  EXPECT_EQ(cheat_bus_writes, (std::vector<BusWrite>{{0, 0, 0x11, 0x55}}));
  EXPECT_FALSE(cheat_table[2].flags & CHEAT_ACTIVE);

  // Shift and Select show the comment.
  lib_.key(KEY_LSHIFT, true);
  tap(cheat_enable_page, 3, KEY_ENTER);
  lib_.key(KEY_LSHIFT, false);
  std::map<int, std::string> rows;
  {
    DrawRecorder rec;
    cheat_enable_page(screen_, 3);
    rows = rec.text_rows(Machine->uifontwidth);
  }
  std::string drawn;
  for (auto& [y, text] : rows) drawn += text + "\n";
  EXPECT_NE(drawn.find("Fires once"), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("More Info for"), std::string::npos) << drawn;
  // Cancel closes the comment and not the list, so the selection is still item 3.
  tap(cheat_enable_page, 3, KEY_ESC);
  EXPECT_EQ(cheat_enable_page(screen_, 3), 3);
  EXPECT_EQ(cheat_page_items[0], "Plain") << "back on the list";

  // A chosen-value cheat is one-shot too: Right leaves it, Select opens
  // its value page, and Select there fires it.
  tap(cheat_enable_page, 4, KEY_RIGHT);
  EXPECT_FALSE(cheat_table[3].flags & CHEAT_ACTIVE);
  tap(cheat_enable_page, 4, KEY_ENTER);
  // The first Select opened the value page; this one accepts the value offered at once, which is
  // the maximum of 5.
  tap(cheat_enable_page, 4, KEY_ENTER);
  EXPECT_TRUE(cheat_table[3].flags & CHEAT_ACTIVE);
  EXPECT_EQ(cheat_table[3].subcheats[0].data, 5);
}

// The list returns its own selection, 300, while the editor on top of it keeps a separate one. The
// neighbouring cheat is checked as well, so an edit that lands one entry off is noticed.
TEST_F(CheatMenuTest, EditingTheLastOfThreeHundred) {
  std::string file;
  for (int i = 0; i < 300; ++i) file += "synth:0:" + std::to_string(i) + ":01:000:C" + std::to_string(i) + "\n";
  start_with(file);
  ASSERT_EQ(cheat_count, 300);
  EXPECT_EQ(tap(cheat_edit_list_page, 300, KEY_ENTER), 300);
  tap(cheat_edit_list_page, 300, KEY_DOWN);  // the editor's Description
  cheat_edit_list_page(screen_, 300);
  EXPECT_EQ(cheat_page_values[0], "C299");
  // The editor is on item 2, so four more steps reach item 6, the value.
  for (int i = 0; i < 4; ++i) tap(cheat_edit_list_page, 300, KEY_DOWN);  // its Value
  tap(cheat_edit_list_page, 300, KEY_RIGHT);
  EXPECT_EQ(cheat_table[299].subcheats[0].data, 2);
  EXPECT_EQ(cheat_table[298].subcheats[0].data, 1);
  // Configure closes the editor together with the menu, so the next call starts on the list.
  EXPECT_EQ(tap(cheat_edit_list_page, 300, KEY_TAB), -1);
  EXPECT_EQ(cheat_edit_list_page(screen_, 300), 300) << "the list again";
}

// A inserts before the selected cheat: on item 2 the order becomes A, (none), B. With three cheats
// item 4 is the return line, where the new one is appended and B keeps index 2.
TEST_F(CheatMenuTest, EditListAddsDeletesAndWraps) {
  start_with("synth:0:10:01:000:A\nsynth:0:11:01:000:B\n");
  tap(cheat_edit_list_page, 2, KEY_A);
  ASSERT_EQ(cheat_count, 3);
  EXPECT_STREQ(cheat_table[1].name, "(none)");
  tap(cheat_edit_list_page, 4, KEY_A);  // on "Return to Prior Menu": at the end
  EXPECT_EQ(cheat_count, 4);
  EXPECT_STREQ(cheat_table[2].name, "B");
  // Deleting A leaves three cheats, so the return line is item 4 and Up from item 1 wraps to it.
  tap(cheat_edit_list_page, 1, KEY_D);
  EXPECT_STREQ(cheat_table[0].name, "(none)");
  EXPECT_EQ(tap(cheat_edit_list_page, 1, KEY_UP), 4);
  EXPECT_EQ(tap(cheat_edit_list_page, 4, KEY_DOWN), 1);
  EXPECT_EQ(tap(cheat_edit_list_page, 4, KEY_ENTER), 0);
}

// Configure is handled by the innermost page first: in the enable list it goes back to the cheat
// menu with item 1 selected, and pressed there it gives -1.
TEST_F(CheatMenuTest, ConfigMenuLeavesAPageThenTheMenu) {
  start_with("synth:0:10:01:000:A\n");
  EXPECT_EQ(tap(cheat_top_menu, 1, KEY_ENTER), 1);  // the enable list opens
  cheat_top_menu(screen_, 1);
  EXPECT_EQ(cheat_page_items[0], "A");
  EXPECT_EQ(tap(cheat_top_menu, 1, KEY_TAB), 1) << "back on the cheat menu";
  EXPECT_EQ(cheat_page_items[0], "Enable/Disable a Cheat");
  EXPECT_EQ(tap(cheat_top_menu, 1, KEY_TAB), -1);
  // The menu has ten items, so Up from the first wraps to the return line, item 10.
  EXPECT_EQ(tap(cheat_top_menu, 1, KEY_UP), 10);
  EXPECT_EQ(tap(cheat_top_menu, 10, KEY_ENTER), 0);
  // Item 6 needs a search to have been started; without one it leaves a message and stays.
  EXPECT_EQ(tap(cheat_top_menu, 6, KEY_ENTER), 6);
  EXPECT_EQ(std::string(ui_message_text), "Search not initialized");
}

// Each menu frame holds back the activation keys of the next cheat_frame_update, which lifts that
// again at its end. The menu is therefore called once before K goes down, and then after each
// update.
TEST_F(CheatMenuTest, ActivationKeysWaitWhileTheMenuIsOpen) {
  start_with("synth:0:10:01:000:A\n");
  cheat_table[0].activation_key = KEYCODE_K;
  cheat_top_menu(screen_, 1);  // the frame the menu opened in
  lib_.key(KEY_K, true);
  for (int f = 0; f < 3; ++f) {
    cheat_frame_update(nullptr);
    cheat_top_menu(screen_, 1);
  }
  EXPECT_FALSE(cheat_table[0].flags & CHEAT_ACTIVE);
  lib_.key(KEY_K, false);
  // This update uses up the suppression left by the last menu frame and sees K released, so the
  // press that follows is a new one.
  cheat_frame_update(nullptr);
  lib_.key(KEY_K, true);
  cheat_frame_update(nullptr);  // the menu closed
  EXPECT_TRUE(cheat_table[0].flags & CHEAT_ACTIVE);
}

TEST_F(CheatMenuTest, OptionsStepTheSpeedAndReload) {
  start_with("synth:0:10:01:000:A\n");
  // The speed is a global the fixture does not restore, so the test saves it and puts it back at
  // the end.
  const int saved = search_speed;
  search_speed = 0;
  cheat_options_page(screen_, 2);
  EXPECT_EQ(cheat_page_values[1], "Fast");
  // There are five speeds, 0 to 4, so Left from 0 wraps to 4 and Right returns to 0.
  tap(cheat_options_page, 2, KEY_LEFT);
  EXPECT_EQ(search_speed, 4);
  cheat_options_page(screen_, 2);
  EXPECT_EQ(cheat_page_values[1], "All Memory");
  tap(cheat_options_page, 2, KEY_RIGHT);
  EXPECT_EQ(search_speed, 0);
  // The file is rewritten behind the engine's back; the count goes from 1 to 2 once the reload
  // item has read it again.
  dir.write("cheat.dat", "synth:0:10:01:000:A\nsynth:0:11:01:000:B\n");
  tap(cheat_options_page, 3, KEY_ENTER);
  EXPECT_EQ(cheat_count, 2);
  EXPECT_EQ(tap(cheat_options_page, 1, KEY_ENTER), 1);  // the memory areas
  cheat_options_page(screen_, 1);
  EXPECT_EQ(cheat_page_items.back(), "Return to Prior Menu");
  // Cancel in the memory area list returns to the options with item 1 selected, so the result is 1
  // and not 0.
  EXPECT_EQ(tap(cheat_options_page, 1, KEY_ESC), 1);
  cheat_options_page(screen_, 1);
  EXPECT_EQ(cheat_page_items[0], "Select Memory Areas");
  search_speed = saved;
}

// The text is drawn on the screen and not put in the page's item list, so it is read from the
// recorded characters. Select then closes the page with 0.
TEST_F(CheatMenuTest, HelpPopsUpAndGoesBack) {
  std::map<int, std::string> rows;
  {
    DrawRecorder rec;
    EXPECT_EQ(cheat_help_page(screen_, 1), 1);
    rows = rec.text_rows(Machine->uifontwidth);
  }
  std::string drawn;
  for (auto& [y, text] : rows) drawn += text + "\n";
  EXPECT_NE(drawn.find("Help not available yet"), std::string::npos) << drawn;
  EXPECT_EQ(tap(cheat_help_page, 1, KEY_ENTER), 0);
}

}  // namespace
