// The game cfg: the live input entries, coin counters, tickets and mixer
// block in every version read, the port update at the end of the load, and
// files that do not fit the game.
#include <functional>

#include "cfgfile_fixture.h"

using namespace cfgtest;

namespace {

const ControlCode kJ1B1 = joycode(0, JOYCODE_BUTTON1);
const ControlCode kJ1B2 = joycode(0, JOYCODE_BUTTON1 + 1);

// The live entries of a player who changed things: button 1 on A or J1 B2,
// 5 lives, the service switch flipped, the dial at sensitivity 75, delta 20.
CfgBytes& changed_live_entries(CfgBytes& f) {
  // The entries follow the order of the game's own ports, because the loader pairs them by
  // position: the button comes back as live(1), the coin as live(2).
  f.entry(PORT_START, 0, 0).seq({});
  f.entry(IPT_BUTTON1, 0x01, 0x01).seq({saved(KEYCODE_A), saved(CODE_OR), saved(kJ1B2)});
  f.entry(IPT_COIN1, 0x02, 0x02).seq({saved(CODE_DEFAULT)});
  // Lives is a two-bit field under mask 0x0c. The game's own default is 0x04, so 0x08 selects the
  // other setting.
  f.entry(IPT_DIPSWITCH_NAME, 0x0c, 0x08).seq({});
  f.entry(IPT_DIPSWITCH_SETTING, 0, 0x04).seq({});
  f.entry(IPT_DIPSWITCH_SETTING, 0, 0x08).seq({});
  f.entry(IPT_DIPSWITCH_NAME | IPF_TOGGLE, 0x10, 0x00).seq({saved(KEYCODE_F2)});
  f.entry(PORT_START, 0, 0).seq({});
  f.entry(IPT_DIAL | IPF_PLAYER2, 0xff, 0x80).seq({saved(CODE_DEFAULT)});
  f.entry(ipt_extension(75, 20), 0x00, 0xff).seq({saved(CODE_DEFAULT)});
  return f;
}

// The same changes in the older layout, where an entry holds separate key and joystick lists sized
// by n. No CODE_OR is stored: the loader joins the two lists, so old and new files must end in the
// same live sequence.
CfgBytes& changed_live_entries_old(CfgBytes& f, int n) {
  f.entry(PORT_START, 0, 0).old_seq(n, {}, {});
  f.entry(IPT_BUTTON1, 0x01, 0x01).old_seq(n, {old_key(KEYCODE_A)}, {old_joy(kJ1B2)});
  f.entry(IPT_COIN1, 0x02, 0x02).old_seq(n, {OLD_DEFAULT}, {});
  f.entry(IPT_DIPSWITCH_NAME, 0x0c, 0x08).old_seq(n, {}, {});
  f.entry(IPT_DIPSWITCH_SETTING, 0, 0x04).old_seq(n, {}, {});
  f.entry(IPT_DIPSWITCH_SETTING, 0, 0x08).old_seq(n, {}, {});
  f.entry(IPT_DIPSWITCH_NAME | IPF_TOGGLE, 0x10, 0x00).old_seq(n, {old_key(KEYCODE_F2)}, {});
  f.entry(PORT_START, 0, 0).old_seq(n, {}, {});
  f.entry(IPT_DIAL | IPF_PLAYER2, 0xff, 0x80).old_seq(n, {OLD_DEFAULT}, {});
  f.entry(ipt_extension(75, 20), 0x00, 0xff).old_seq(n, {OLD_DEFAULT}, {});
  return f;
}

// Goes after the live entries: four coin counters, the ticket count, then 32 mixer bytes. Counters
// and tickets take 5 * 4 = 20 bytes, an offset the short file test relies on.
CfgBytes& counters_and_levels(CfgBytes& f) {
  f.u32(1).u32(2).u32(3).u32(0x01020304).u32(5);
  for (int i = 0; i < 32; i++) f.u8(i < 16 ? 100 : 50);
  return f;
}

// The entries go in twice: first the game's defaults as built, by which the loader decides whether
// the file fits, then the live ones with the player's changes.
CfgBytes changed_file_v8() {
  CfgBytes f;
  f.text("VORNCFG").u8(8).u32(kEntries);
  built_entries(f);
  changed_live_entries(f);
  return counters_and_levels(f);
}

// Holds two opposite checks on the global state after a load. expect_changes_taken repeats the
// values written by the changed_live_entries functions and counters_and_levels, so these must be
// edited together. expect_nothing_taken compares with the game's defaults and the counter values
// present before the load.
class cfgfile_Game : public CfgMachine {
 protected:
  void expect_changes_taken(const char* what) {
    EXPECT_TRUE(same(live(1).seq, make_seq({KEYCODE_A, CODE_OR, kJ1B2}))) << what;
    EXPECT_EQ(live(kLivesEntry).default_value, 0x08) << what;
    EXPECT_EQ(live(kServiceEntry).default_value, 0x00) << what;
    EXPECT_EQ(live(kDialExtension).type, ipt_extension(75, 20)) << what;
    EXPECT_EQ(coin_count[0], 1u) << what;
    EXPECT_EQ(coin_count[3], 0x01020304u) << what;
    EXPECT_EQ(ticket_dispenser_count, 5u) << what;
    // These two are not in the file. A load that gets as far as the counters clears them; before
    // it, coin_lockout[0] is 1.
    for (int i = 0; i < COIN_COUNTERS; i++) {
      EXPECT_EQ(coin_last[i], 0u) << what;
      EXPECT_EQ(coin_lockout[i], 0u) << what;
    }
    // The port update at the end of the load shows the new settings.
    EXPECT_EQ(inport_value(0), 0x01 | 0x02 | 0x08) << what;
  }
  void expect_nothing_taken(const char* what) {
    for (int i = 0; i < kEntries; i++) {
      EXPECT_EQ(live(i).type, Machine->input_ports_default[i].type) << what << " " << i;
      EXPECT_EQ(live(i).default_value, Machine->input_ports_default[i].default_value) << what << " " << i;
      EXPECT_TRUE(same(live(i).seq, Machine->input_ports_default[i].seq)) << what << " " << i;
    }
    // The values in place before the load. A full load would give 1, 0 and 5 instead, so none of
    // them can be mistaken for a value that was read.
    EXPECT_EQ(coin_count[0], 100u) << what;
    EXPECT_EQ(coin_lockout[0], 1u) << what;
    EXPECT_EQ(ticket_dispenser_count, 77u) << what;
    // The default bits together: button 0x01, coin 0x02, lives 0x04 and service switch 0x10. After
    // the changes the port reads 0x0b.
    EXPECT_EQ(inport_value(0), 0x17) << what;
  }
};

TEST_F(cfgfile_Game, NoFileGivesZeroAndStillUpdatesThePorts) {
  // 0 means that no file was found. A file that exists gives 1, even when its contents are
  // ignored.
  EXPECT_EQ(load(), 0);
  expect_nothing_taken("no file");
}

TEST_F(cfgfile_Game, CurrentVersionRestoresEntriesCountersAndTickets) {
  write_game_cfg(changed_file_v8());
  EXPECT_EQ(load(), 1);
  expect_changes_taken("version 8");
}

TEST_F(cfgfile_Game, OlderVersionsAreTranslated) {
  for (int version : {5, 6, 7}) {
    // The list size n: 1 for version 5, 2 for version 6 and 8 for version 7.
    const int n = version == 5 ? 1 : version == 6 ? 2 : 8;
    CfgBytes f;
    f.text("VORNCFG").u8(version).u32(kEntries);
    built_entries_old(f, n);
    changed_live_entries_old(f, n);
    write_game_cfg(counters_and_levels(f));
    // Restarting the fixture puts entries and counters back, so one version's load can't satisfy
    // the checks of the next. The cfg file just written outlives the restart.
    TearDown();
    SetUp();
    EXPECT_EQ(load(), 1);
    expect_changes_taken(version == 5 ? "version 5" : version == 6 ? "version 6" : "version 7");
  }
}

TEST_F(cfgfile_Game, SaveWritesTheDocumentedLayout) {
  write_game_cfg(changed_file_v8());
  ASSERT_EQ(load(), 1);
  // Changed in memory after the load, so the bytes expected below must come from the live counters
  // and not from a copy of the file read before.
  coin_count[1] = 0xa0b0c0d0;
  ticket_dispenser_count = 6;
  game_cfg_save();
  CfgBytes want;
  want.text("VORNCFG").u8(8).u32(kEntries);
  // The defaults are saved unmodified although the live entries differ, since the next load
  // compares them with the game.
  built_entries(want);
  changed_live_entries(want);
  want.u32(1).u32(0xa0b0c0d0).u32(3).u32(0x01020304).u32(6);
  for (int i = 0; i < 32; i++) want.u8(255);  // no mixer channel in use
  EXPECT_EQ(dir_.read("CFG/cfgtest.cfg"), want.b);
  EXPECT_EQ(dir_.read("CFG/default.cfg"), unchanged_default_cfg().b);
}

TEST_F(cfgfile_Game, FilesForOtherDefinitionsAreIgnored) {
  struct Case {
    const char* what;
    std::function<CfgBytes()> file;
  };
  auto with_built = [](int version, uint32_t n, const std::function<void(CfgBytes&)>& built) {
    CfgBytes f;
    f.text("VORNCFG").u8(version).u32(n);
    built(f);
    changed_live_entries(f);
    // The callee returns a reference to the local f, but a lambda with a deduced return type
    // returns a plain CfgBytes. The caller therefore gets a copy, not a dangling reference.
    return counters_and_levels(f);
  };
  auto standard = [](CfgBytes& f) { built_entries(f); };
  const Case cases[] = {
      {"other magic", [&] { CfgBytes f = changed_file_v8(); f.b[3] = 'X'; return f; }},
      {"default.cfg magic", [&] { CfgBytes f = changed_file_v8(); f.b.replace(4, 3, "DEF"); return f; }},
      {"version 4", [&] { return with_built(4, kEntries, standard); }},
      {"version 9", [&] { return with_built(9, kEntries, standard); }},
      {"one entry more", [&] { return with_built(8, kEntries + 1, standard); }},
      {"one entry less", [&] { return with_built(8, kEntries - 1, standard); }},
      {"a DIP switch default changed", [&] {
         return with_built(8, kEntries, [](CfgBytes& f) {
           CfgBytes b;
           built_entries(b);
           const std::string lives = CfgBytes().entry(IPT_DIPSWITCH_NAME, 0x0c, 0x04).b;
           // Both strings are a bare entry without its sequence and equally long, so only the
           // default value changes, from 0x04 to 0x0c, and the bytes behind it stay in place.
           b.b.replace(b.b.find(lives), lives.size(), CfgBytes().entry(IPT_DIPSWITCH_NAME, 0x0c, 0x0c).b);
           f.b += b.b;
         });
       }},
      {"a default sequence changed", [&] {
         return with_built(8, kEntries, [](CfgBytes& f) {
           f.entry(PORT_START, 0, 0).seq({});
           f.entry(IPT_BUTTON1, 0x01, 0x01).seq({saved(KEYCODE_A)});
           CfgBytes rest;
           built_entries(rest);
           const std::string two = CfgBytes().entry(IPT_COIN1, 0x02, 0x02).b;
           f.b += rest.b.substr(rest.b.find(two));
         });
       }},
      {"a type changed", [&] {
         return with_built(8, kEntries, [](CfgBytes& f) {
           CfgBytes b;
           built_entries(b);
           const std::string coin = CfgBytes().entry(IPT_COIN1, 0x02, 0x02).b;
           // Mask and default value stay equal, so the difference in type alone has to be enough
           // to reject the file.
           b.b.replace(b.b.find(coin), coin.size(), CfgBytes().entry(IPT_COIN2, 0x02, 0x02).b);
           f.b += b.b;
         });
       }},
      {"cut in the default entries", [&] { CfgBytes f = changed_file_v8(); f.b.resize(40); return f; }},
      {"empty", [&] { return CfgBytes{}; }},
  };
  for (const Case& c : cases) {
    write_game_cfg(c.file());
    TearDown();
    SetUp();
    EXPECT_EQ(load(), 1) << c.what << ": the file exists";
    expect_nothing_taken(c.what);
  }
}

TEST_F(cfgfile_Game, LiveEntriesOfAnotherKindAreSkipped) {
  vorn_test::LogCapture log;
  CfgBytes f;
  f.text("VORNCFG").u8(8).u32(kEntries);
  built_entries(f);
  f.entry(PORT_START, 0, 0).seq({});
  // The extra flags turn type 0x0000000f into 0x0010030f, as the log line expected below shows.
  // Default value 0x00 and key A both differ from the game's, so taking either would be noticed.
  f.entry(IPT_BUTTON1 | IPF_IMPULSE | (3 << 8), 0x01, 0x00).seq({saved(KEYCODE_A)});  // flags differ
  f.entry(IPT_COIN1, 0x06, 0x00).seq({saved(KEYCODE_B)});                            // mask differs
  f.entry(IPT_DIPSWITCH_NAME, 0x0c, 0x08).seq({});
  f.entry(IPT_DIPSWITCH_SETTING, 0, 0x04).seq({});
  f.entry(IPT_DIPSWITCH_SETTING, 0, 0x08).seq({});
  f.entry(IPT_DIPSWITCH_NAME | IPF_TOGGLE, 0x10, 0x00).seq({saved(KEYCODE_F2)});
  f.entry(PORT_START, 0, 0).seq({});
  f.entry(IPT_DIAL | IPF_PLAYER2, 0xff, 0x80).seq({saved(CODE_DEFAULT)});
  f.entry(IPT_EXTENSION | IPF_CHEAT, 0x00, 0xff).seq({});  // flags differ
  write_game_cfg(counters_and_levels(f));
  ASSERT_EQ(load(), 1);
  EXPECT_EQ(live(1).type, uint32_t(IPT_BUTTON1));
  EXPECT_EQ(live(1).default_value, 0x01);
  EXPECT_TRUE(same(live(1).seq, make_seq({CODE_DEFAULT})));
  EXPECT_EQ(live(2).mask, 0x02);
  EXPECT_TRUE(same(live(2).seq, make_seq({CODE_DEFAULT})));
  EXPECT_EQ(live(kDialExtension).type, ipt_extension(50, 10));
  // The entries that match are taken, and the counters follow.
  EXPECT_EQ(live(kLivesEntry).default_value, 0x08);
  EXPECT_EQ(live(kServiceEntry).default_value, 0x00);
  EXPECT_EQ(ticket_dispenser_count, 5u);
  EXPECT_TRUE(log.contains("cfg: entry 1 (type 0010030f, mask 0001) is not the game's (type 0000000f, mask 0001), skipped\n"))
      << log.text();
  EXPECT_EQ(log.count("is not the game's"), 3);
}

TEST_F(cfgfile_Game, AnalogSettingsComeFromTheFileWithinTheirRange) {
  struct Case {
    int sensitivity, delta, want_sensitivity, want_delta;
  };
  // Sensitivity has a lower limit of 1 and delta has none: 0, 0 loads as 1, 0. The other two pairs
  // are within range and come back as written.
  for (const Case& c : {Case{0, 0, 1, 0}, Case{255, 255, 255, 255}, Case{1, 7, 1, 7}}) {
    CfgBytes f;
    f.text("VORNCFG").u8(8).u32(kEntries);
    built_entries(f);
    CfgBytes live_part;
    changed_live_entries(live_part);
    const std::string ext = CfgBytes().entry(ipt_extension(75, 20), 0x00, 0xff).b;
    live_part.b.replace(live_part.b.find(ext), ext.size(),
                        CfgBytes().entry(ipt_extension(c.sensitivity, c.delta), 0x00, 0xff).b);
    f.b += live_part.b;
    write_game_cfg(counters_and_levels(f));
    TearDown();
    SetUp();
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(live(kDialExtension).type, ipt_extension(c.want_sensitivity, c.want_delta)) << c.sensitivity;
    EXPECT_EQ(live(kDialEntry).type, uint32_t(IPT_DIAL | IPF_PLAYER2));
  }
}

TEST_F(cfgfile_Game, ShortFilesKeepWhatWasRead) {
  const CfgBytes full = changed_file_v8();
  CfgBytes upto_live;
  upto_live.text("VORNCFG").u8(8).u32(kEntries);
  built_entries(upto_live);
  CfgBytes upto_counters = upto_live;
  changed_live_entries(upto_counters);
  const size_t live_start = upto_live.b.size();
  const size_t counters_start = upto_counters.b.size();
  // An entry's size depends on the number of its codes and not on their values, so zeros will do:
  // the port start with an empty sequence, then the button with three codes.
  const size_t button_end = live_start + CfgBytes().entry(0, 0, 0).seq({}).b.size() +
                            CfgBytes().entry(0, 0, 0).seq({0, 0, 0}).b.size();

  for (size_t len = 0; len < full.b.size(); len++) {
    write_game_cfg(CfgBytes{full.b.substr(0, len)});
    TearDown();
    SetUp();
    ASSERT_EQ(load(), 1) << len;
    const std::string at = std::to_string(len);
    // Even one byte short of the button's end nothing is taken, because an entry is used only once
    // its whole sequence was read. The port start before it carries no change.
    if (len < button_end) {
      expect_nothing_taken(at.c_str());
      continue;
    }
    EXPECT_TRUE(same(live(1).seq, make_seq({KEYCODE_A, CODE_OR, kJ1B2}))) << len;
    if (len < counters_start) {
      EXPECT_EQ(coin_count[0], 100u) << len;
      EXPECT_EQ(ticket_dispenser_count, 77u) << len;
    } else {
      // With the live entries complete, the counters are cleared and then filled as far as the
      // file goes: at counters_start + 3 the first counter is 0, at + 4 it is 1.
      EXPECT_EQ(coin_lockout[0], 0u) << len;
      EXPECT_EQ(coin_count[0], len >= counters_start + 4 ? 1u : 0u) << len;
      // The tickets follow four counters of 4 bytes and need 4 bytes themselves, hence 20. With 19
      // the count is 0.
      EXPECT_EQ(ticket_dispenser_count, len >= counters_start + 20 ? 5u : 0u) << len;
    }
  }
}

TEST_F(cfgfile_Game, LongSequenceKeepsSixteenCodesAndTheNextEntryIsRead) {
  CfgBytes f;
  f.text("VORNCFG").u8(8).u32(kEntries);
  built_entries(f);
  CfgBytes live_part;
  changed_live_entries(live_part);
  const std::string button = CfgBytes().entry(IPT_BUTTON1, 0x01, 0x01).seq({saved(KEYCODE_A), saved(CODE_OR), saved(kJ1B2)}).b;
  CfgBytes long_button;
  long_button.entry(IPT_BUTTON1, 0x01, 0x01).u16(40);
  for (int i = 0; i < 40; i++) long_button.u32(saved(KEYCODE_A + i % 26));
  live_part.b.replace(live_part.b.find(button), button.size(), long_button.b);
  f.b += live_part.b;
  write_game_cfg(counters_and_levels(f));
  ASSERT_EQ(load(), 1);
  ControlSequence want;
  for (int i = 0; i < SEQ_MAX; i++) want.code[i] = KEYCODE_A + i;
  EXPECT_TRUE(same(live(1).seq, want));
  // Holds only if the surplus codes were read past. Left in the stream, they would be taken for
  // the entries that follow.
  EXPECT_EQ(live(kLivesEntry).default_value, 0x08);
  EXPECT_EQ(ticket_dispenser_count, 5u);
}

TEST_F(cfgfile_Game, HostCodesOfTheFileAreEnteredIntoTheCodeTable) {
  CfgBytes f;
  f.text("VORNCFG").u8(8).u32(kEntries);
  built_entries(f);
  CfgBytes live_part;
  changed_live_entries(live_part);
  const std::string coin = CfgBytes().entry(IPT_COIN1, 0x02, 0x02).seq({saved(CODE_DEFAULT)}).b;
  live_part.b.replace(live_part.b.find(coin), coin.size(),
                      CfgBytes().entry(IPT_COIN1, 0x02, 0x02).seq({saved_host_joy(0x10203), 0x40000000u}).b);
  f.b += live_part.b;
  write_game_cfg(counters_and_levels(f));
  ASSERT_EQ(load(), 1);
  const ControlCode c = live(2).seq.code[0];
  // Codes from CODE_STANDARD_COUNT up are those added at run time. The assert ends the test before
  // a standard code reaches the table lookups below.
  ASSERT_GE(c, CODE_STANDARD_COUNT);
  EXPECT_EQ(code_table_entry(c)->host_code, 0x10203u);
  EXPECT_EQ(code_table_entry(c)->kind, CODE_KIND_JOY);
  EXPECT_EQ(live(2).seq.code[1], CODE_NONE) << "an unknown kind reads as none";
}

}  // namespace
