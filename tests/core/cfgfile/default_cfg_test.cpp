// default.cfg: the user's changes to the default input table, in every
// version read, the old-code translation, and damaged files.
#include <filesystem>

#include "cfgfile_fixture.h"

using namespace cfgtest;

namespace {

// The helpers read the live table that the loads change and the built-in one it is compared with.
// Both are indexed through row_of, which searches the live table, so they rely on the two tables
// having their rows in the same order. The type asked for must be in the table, as row_of gives -1
// for an unknown one.
class cfgfile_Default : public CfgMachine {
 protected:
  ControlSequence row_seq(uint32_t type) { return default_input_table[row_of(type)].seq; }
  ControlSequence builtin_seq(uint32_t type) { return default_input_table_builtin()[row_of(type)].seq; }
  // Compares the sequences row by row, not the types, so it tells whether a load left any change
  // or a save took all of them back.
  bool table_is_builtin() {
    for (int i = 0; i < DEFAULT_INPUT_ROWS; i++)
      if (!same(default_input_table[i].seq, default_input_table_builtin()[i].seq)) return false;
    return true;
  }
};

// Codes from 0xff01 up index a table for their part: keyboard 0xff60 is 95 steps on,
// KEYCODE_LCONTROL, while joystick 0xff05 is 4 steps past the first joystick code, 105, so 109.
// The cases sit on the first and last entries, the two codes behind each table, and the markers at
// the top of the range.
TEST_F(cfgfile_Default, OldCodesTranslateByTheirTables) {
  struct Case {
    OldCodePart part;
    uint16_t old_code;
    ControlCode code;
  };
  const Case cases[] = {
      {OLD_PART_KEYBOARD, 0x0000, CODE_NONE},      {OLD_PART_KEYBOARD, 0xff01, KEYCODE_A},
      {OLD_PART_KEYBOARD, 0xff60, KEYCODE_LCONTROL}, {OLD_PART_KEYBOARD, 0xff66, KEYCODE_CAPSLOCK},
      {OLD_PART_KEYBOARD, 0xff67, CODE_NO_STANDARD}, {OLD_PART_KEYBOARD, 0xff68, CODE_NONE},
      {OLD_PART_KEYBOARD, 0xffff, CODE_DEFAULT},   {OLD_PART_KEYBOARD, 0xfffe, CODE_NONE},
      {OLD_PART_KEYBOARD, 0xfffd, CODE_PREVIOUS},  {OLD_PART_KEYBOARD, 0xfffc, CODE_NOT},
      {OLD_PART_KEYBOARD, 0xfffb, CODE_OR},        {OLD_PART_JOYSTICK, 0x0000, CODE_NONE},
      {OLD_PART_JOYSTICK, 0xff01, 105},            {OLD_PART_JOYSTICK, 0xff05, joycode(0, JOYCODE_BUTTON1)},
      {OLD_PART_JOYSTICK, 0xff28, 144},            {OLD_PART_JOYSTICK, 0xff29, CODE_NO_STANDARD},
      {OLD_PART_JOYSTICK, 0xff2a, CODE_NONE},      {OLD_PART_JOYSTICK, 0xffff, CODE_DEFAULT},
      {OLD_PART_JOYSTICK, 0xfffb, CODE_OR},
  };
  for (const Case& c : cases) {
    // Set anew for each case, so that a result left from the case before cannot pass for this one.
    ControlCode code = 0;
    EXPECT_TRUE(cfg_translate_old_code(c.part, c.old_code, &code)) << std::hex << c.old_code;
    EXPECT_EQ(code, c.code) << std::hex << c.part << " " << c.old_code;
  }
  // Anything else is a host code, entered into the code table by kind.
  ControlCode key = 0, joy = 0, again = 0;
  // The same number goes in as a key, as a joystick code and as a key again: the kinds must get
  // separate entries, and the repeat must find the first entry instead of adding another.
  ASSERT_TRUE(cfg_translate_old_code(OLD_PART_KEYBOARD, 0xff69, &key));
  ASSERT_TRUE(cfg_translate_old_code(OLD_PART_JOYSTICK, 0xff69, &joy));
  ASSERT_TRUE(cfg_translate_old_code(OLD_PART_KEYBOARD, 0xff69, &again));
  EXPECT_GE(key, CODE_STANDARD_COUNT);
  EXPECT_NE(joy, key);
  EXPECT_EQ(again, key);
  EXPECT_EQ(code_table_entry(key)->kind, CODE_KIND_KEY);
  EXPECT_EQ(code_table_entry(key)->host_code, 0xff69u);
  EXPECT_EQ(code_table_entry(joy)->kind, CODE_KIND_JOY);
}

// A record holds a type, the default at the time of the save and the user's sequence. The user's
// sequence is taken only when the stored default equals the present one, so a row whose default
// has since changed keeps its new default.
TEST_F(cfgfile_Default, CurrentVersionTakesChangesWhoseDefaultStillHolds) {
  CfgBytes f;
  f.text("VORNDEF").u8(7);
  f.u32(IPT_UI_PAUSE).seq({saved(KEYCODE_P)}).seq({saved(KEYCODE_F1)});
  f.u32(IPT_UI_RESET_MACHINE).seq({saved(KEYCODE_F4)}).seq({saved(KEYCODE_A)});  // its default was F3
  // Host key 0x4242 has no standard code, so the load gives it a code table entry numbered past
  // the standard ones. The save must turn that entry back into the host form, 0x20004242.
  f.u32(IPT_COIN1).seq({saved(KEYCODE_5)}).seq({saved_host_key(0x4242), saved(CODE_NOT), saved(KEYCODE_LSHIFT)});
  f.u32(0x7777).seq({}).seq({saved(KEYCODE_B)});  // no such row
  write_default_cfg(f);
  default_cfg_load();
  EXPECT_TRUE(same(row_seq(IPT_UI_PAUSE), make_seq({KEYCODE_F1})));
  EXPECT_TRUE(same(row_seq(IPT_UI_RESET_MACHINE), make_seq({KEYCODE_F3})));
  const ControlSequence coin = row_seq(IPT_COIN1);
  EXPECT_GE(coin.code[0], CODE_STANDARD_COUNT);
  EXPECT_EQ(code_table_entry(coin.code[0])->host_code, 0x4242u);
  EXPECT_EQ(coin.code[1], CODE_NOT);
  EXPECT_EQ(coin.code[2], KEYCODE_LSHIFT);

  // The save writes the built-in and the changed sequences, then puts the
  // built-in table back.
  default_cfg_save();
  EXPECT_TRUE(table_is_builtin());
  CfgBytes want;
  want.text("VORNDEF").u8(7);
  // The save goes by the table's rows, not by the records read: the refused reset change comes out
  // as the default twice, and the record of type 0x7777 is gone.
  for (const DefaultInputEntry& row : default_input_table_builtin()) {
    if (row.type == IPT_END) break;
    want.u32(row.type).seq_of(row.seq);
    if (row.type == IPT_UI_PAUSE)
      want.seq({saved(KEYCODE_F1)});
    else if (row.type == IPT_COIN1)
      want.seq({saved_host_key(0x4242), saved(CODE_NOT), saved(KEYCODE_LSHIFT)});
    else
      want.seq_of(row.seq);
  }
  EXPECT_EQ(dir_.read("CFG/default.cfg"), want.b);
}

TEST_F(cfgfile_Default, Version4KeyAndJoystickPartsOfOneCode) {
  // P1 Button 1 was LCTRL or J1 B1; the user made it the 0 key.
  CfgBytes f;
  f.text("VORNDEF").u8(4);
  // Each sequence is one key code and one joystick code, 4 bytes, so the record takes 12. The two
  // parts of the default have to be joined before they can equal the row's present sequence.
  f.u32(IPT_BUTTON1).old_seq(1, {old_key(KEYCODE_LCONTROL)}, {old_joy(joycode(0, JOYCODE_BUTTON1))});
  // The joystick part is empty, so the result is the key alone, with no OR behind it.
  f.old_seq(1, {old_key(KEYCODE_0)}, {0});
  write_default_cfg(f);
  default_cfg_load();
  EXPECT_TRUE(same(row_seq(IPT_BUTTON1), make_seq({KEYCODE_0})));
}

TEST_F(cfgfile_Default, Versions5And6JoinTheirPartsWithOr) {
  const ControlCode j1_up = joycode(0, JOYCODE_UP), j1_b2 = joycode(0, JOYCODE_BUTTON1 + 1);
  // Version 5: two codes a part; P1 Up was UP or J1 Up.
  CfgBytes f5;
  f5.text("VORNDEF").u8(5);
  f5.u32(IPT_JOYSTICK_UP).old_seq(2, {old_key(KEYCODE_UP)}, {old_joy(j1_up)});
  f5.old_seq(2, {old_key(KEYCODE_A), old_key(KEYCODE_B)}, {old_joy(j1_b2)});
  write_default_cfg(f5);
  default_cfg_load();
  EXPECT_TRUE(same(row_seq(IPT_JOYSTICK_UP), make_seq({KEYCODE_A, KEYCODE_B, CODE_OR, j1_b2})));
  // The save puts the built-in table back, so the version 6 load starts from an unchanged row and
  // not from the version 5 result.
  default_cfg_save();

  // Version 6: eight a part; full parts make 17 codes and the last is dropped.
  CfgBytes f6;
  f6.text("VORNDEF").u8(6);
  f6.u32(IPT_JOYSTICK_UP).old_seq(8, {old_key(KEYCODE_UP)}, {old_joy(j1_up)});
  // Eight keys, the OR and seven joystick codes fill the 16 places, and 112 falls off. All 32
  // bytes of the sequence must still be consumed, or the next record would be read from the wrong
  // offset.
  f6.old_seq(8,
             {old_key(KEYCODE_A), old_key(KEYCODE_B), old_key(KEYCODE_C), old_key(KEYCODE_D), old_key(KEYCODE_E),
              old_key(KEYCODE_F), old_key(KEYCODE_G), old_key(KEYCODE_H)},
             {old_joy(105), old_joy(106), old_joy(107), old_joy(108), old_joy(109), old_joy(110), old_joy(111),
              old_joy(112)});
  // Behind the first record, a second one, read from the right place.
  f6.u32(IPT_UI_PAUSE).old_seq(8, {old_key(KEYCODE_P)}, {}).old_seq(8, {OLD_NOT, old_key(KEYCODE_P)}, {});
  write_default_cfg(f6);
  default_cfg_load();
  EXPECT_TRUE(same(row_seq(IPT_JOYSTICK_UP),
                   make_seq({KEYCODE_A, KEYCODE_B, KEYCODE_C, KEYCODE_D, KEYCODE_E, KEYCODE_F, KEYCODE_G, KEYCODE_H,
                             CODE_OR, 105, 106, 107, 108, 109, 110, 111})));
  EXPECT_TRUE(same(row_seq(IPT_UI_PAUSE), make_seq({CODE_NOT, KEYCODE_P})));
}

TEST_F(cfgfile_Default, OldPartsOfDifferentKindsAreNotJoined) {
  // A keyboard part of the default marker gives way to a standard joystick
  // part; a joystick part on a host code is dropped behind keys; a part up to
  // its first none.
  CfgBytes f;
  f.text("VORNDEF").u8(5);
  f.u32(IPT_BUTTON2).old_seq(2, {old_key(KEYCODE_LALT)}, {old_joy(joycode(0, JOYCODE_BUTTON1 + 1))});
  // The default marker is not joined with OR here: the two joystick codes replace it.
  f.old_seq(2, {OLD_DEFAULT}, {old_joy(joycode(0, JOYCODE_BUTTON1)), old_joy(joycode(0, JOYCODE_LEFT))});
  f.u32(IPT_BUTTON3).old_seq(2, {old_key(KEYCODE_SPACE)}, {old_joy(joycode(0, JOYCODE_BUTTON1 + 2))});
  // The 0 ends the keyboard part after Q. Joystick code 0x0345 is a host code, so the whole part
  // goes, including the standard 105 behind it.
  f.old_seq(2, {old_key(KEYCODE_Q), 0}, {0x0345, old_joy(105)});
  f.u32(IPT_BUTTON4).old_seq(2, {old_key(KEYCODE_LSHIFT)}, {old_joy(joycode(0, JOYCODE_BUTTON1 + 3))});
  // Both parts begin with a code that translates to none, 0 and 0xfffe, so W and 106 are not
  // reached. The empty result still counts as the user's change and clears the row.
  f.old_seq(2, {0, old_key(KEYCODE_W)}, {0xfffe, old_joy(106)});
  write_default_cfg(f);
  default_cfg_load();
  EXPECT_TRUE(same(row_seq(IPT_BUTTON2), make_seq({joycode(0, JOYCODE_BUTTON1), joycode(0, JOYCODE_LEFT)})));
  EXPECT_TRUE(same(row_seq(IPT_BUTTON3), make_seq({KEYCODE_Q})));
  EXPECT_TRUE(same(row_seq(IPT_BUTTON4), make_seq({})));
}

TEST_F(cfgfile_Default, DamagedHeadsAreIgnored) {
  // The record is a valid version 7 one that would change Pause, so an unchanged table shows that
  // the head alone stopped the load.
  const std::string record = CfgBytes().u32(IPT_UI_PAUSE).seq({saved(KEYCODE_P)}).seq({saved(KEYCODE_F1)}).b;
  // Versions 3 and 8 lie just outside the range read, 4 to 7. The last two heads have a readable
  // version but the wrong text, one of them only in its case.
  const std::string heads[] = {"", "VORN", "VORNDEF", std::string("VORNDEF\x03", 8), std::string("VORNDEF\x08", 8),
                               std::string("VORNCFG\x07", 8), std::string("vorndef\x07", 8)};
  for (const std::string& head : heads) {
    write_default_cfg(CfgBytes{head + record});
    default_cfg_load();
    EXPECT_TRUE(table_is_builtin()) << head;
    default_cfg_save();
  }
}

TEST_F(cfgfile_Default, ShortFilesKeepTheRecordsReadBefore) {
  CfgBytes f;
  f.text("VORNDEF").u8(7);
  f.u32(IPT_UI_PAUSE).seq({saved(KEYCODE_P)}).seq({saved(KEYCODE_F1)});
  // The head is 8 bytes and each record 16: type 4, then twice a count of 2 and a code of 4. The
  // first record therefore ends at 24 and the file at 40.
  const size_t first_end = f.b.size();
  f.u32(IPT_UI_SHOW_GFX).seq({saved(KEYCODE_F4)}).seq({saved(KEYCODE_G)});
  // Lengths 8 to 39 cut the file at each byte behind the head. Pause changes from 24 on; the
  // second record is never whole, so its row keeps F4 even when only the last byte is lacking.
  for (size_t len = 8; len < f.b.size(); len++) {
    write_default_cfg(CfgBytes{f.b.substr(0, len)});
    default_cfg_load();
    EXPECT_EQ(same(row_seq(IPT_UI_PAUSE), make_seq({KEYCODE_F1})), len >= first_end) << len;
    EXPECT_TRUE(same(row_seq(IPT_UI_SHOW_GFX), make_seq({KEYCODE_F4}))) << len;
    // Restores the table for the next length; otherwise an F1 left from an earlier load could
    // satisfy the Pause check.
    default_cfg_save();
  }
}

TEST_F(cfgfile_Default, LongSequencesKeepSixteenCodesAndSkipTheRest) {
  vorn_test::LogCapture log;
  CfgBytes f;
  f.text("VORNDEF").u8(7);
  // The count says 20, so 16 codes are kept and the 16 bytes of the other four are read past; the
  // G of the next record shows that reading went on at the right place.
  f.u32(IPT_UI_PAUSE).seq({saved(KEYCODE_P)}).u16(20);
  for (int i = 0; i < 20; i++) f.u32(saved(KEYCODE_A + i));
  f.u32(IPT_UI_SHOW_GFX).seq({saved(KEYCODE_F4)}).seq({saved(KEYCODE_G)});
  // A count far past the file's end stops the reading.
  f.u32(IPT_UI_THROTTLE).seq({saved(KEYCODE_F10)}).u16(0xffff).u32(saved(KEYCODE_T));
  write_default_cfg(f);
  default_cfg_load();
  ControlSequence want;
  // Fills all SEQ_MAX places, so no clearing is needed and no CODE_NONE ends the sequence.
  for (int i = 0; i < SEQ_MAX; i++) want.code[i] = KEYCODE_A + i;
  EXPECT_TRUE(same(row_seq(IPT_UI_PAUSE), want));
  EXPECT_TRUE(same(row_seq(IPT_UI_SHOW_GFX), make_seq({KEYCODE_G})));
  // The count of 0xffff promises 262140 bytes and 4 are there: the record is dropped whole, not
  // taken with the one code that could be read.
  EXPECT_TRUE(same(row_seq(IPT_UI_THROTTLE), make_seq({KEYCODE_F10})));
  EXPECT_TRUE(log.contains("cfg: sequence of 20 codes, the codes past 16 are skipped\n"));
}

// A control panel that rewrites P1 Button 1 before default.cfg is read.
void panel_rewrite(DefaultInputEntry* rows) {
  for (int i = 0; rows[i].type != IPT_END; i++)
    if (rows[i].type == IPT_BUTTON1) rows[i].seq = make_seq({KEYCODE_LCONTROL});
}

TEST_F(cfgfile_Default, TheControlPanelRewriteIsTheDefaultOfTheFile) {
  // The result of this call is kept to build the changed copy and to put back at the end. The copy
  // is a local whose address is handed over, so it must not stay installed after the test.
  const HostInputOps* headless = host_input_override(nullptr);
  HostInputOps panel = *headless;
  panel.hotrod_defaults = panel_rewrite;
  host_input_override(&panel);
  CfgBytes f;
  f.text("VORNDEF").u8(7);
  // The stored default is LCTRL alone, which matches the row only after the panel's rewrite.
  // Button 2, which the panel leaves alone, is still compared with its ordinary default.
  f.u32(IPT_BUTTON1).seq({saved(KEYCODE_LCONTROL)}).seq({saved(KEYCODE_X)});
  f.u32(IPT_BUTTON2).seq({saved(KEYCODE_LALT), saved(CODE_OR), saved(joycode(0, 5))}).seq({saved(KEYCODE_Y)});
  write_default_cfg(f);
  default_cfg_load();
  EXPECT_TRUE(same(row_seq(IPT_BUTTON1), make_seq({KEYCODE_X})));
  EXPECT_TRUE(same(row_seq(IPT_BUTTON2), make_seq({KEYCODE_Y})));
  default_cfg_save();
  // The save goes back to the rewritten row, and the record it wrote carries that same sequence as
  // its default, so the next load with this panel accepts the change.
  EXPECT_TRUE(same(row_seq(IPT_BUTTON1), make_seq({KEYCODE_LCONTROL})));
  const std::string file = dir_.read("CFG/default.cfg");
  const std::string rec = CfgBytes().u32(IPT_BUTTON1).seq({saved(KEYCODE_LCONTROL)}).seq({saved(KEYCODE_X)}).b;
  EXPECT_NE(file.find(rec), std::string::npos);
  host_input_override(headless);
}

TEST_F(cfgfile_Default, AFailedWriteStillRestoresTheTable) {
  CfgBytes f;
  f.text("VORNDEF").u8(7).u32(IPT_UI_PAUSE).seq({saved(KEYCODE_P)}).seq({saved(KEYCODE_F1)});
  write_default_cfg(f);
  default_cfg_load();
  // The row must differ from the built-in one first, or the check after the save would pass
  // without any restoring.
  ASSERT_TRUE(same(row_seq(IPT_UI_PAUSE), make_seq({KEYCODE_F1})));
  // A plain file named CFG makes opening CFG/default.cfg fail for root too, which taking away
  // permissions would not.
  std::filesystem::remove_all(dir_.path() + "/CFG");
  dir_.write("CFG", "a file where the directory should be");
  default_cfg_save();
  EXPECT_TRUE(table_is_builtin());
}

}  // namespace
