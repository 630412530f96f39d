// Two headless runs of a synthetic game: the first changes settings as the
// user interface would and leaves default.cfg and the game's cfg, byte for
// byte as the layout says; the second starts with those settings.
#include "cfgfile_fixture.h"
#include "support/fake_cpu.h"

using namespace cfgtest;

namespace {

const ControlCode kJ1B2 = joycode(0, JOYCODE_BUTTON1 + 1);

int run_number;
int frames_seen;

// What the second run found at its driver init, after the cfg load.
struct Seen {
  ControlSequence button, pause;
  uint16_t lives, service;
  uint32_t dial_extension;
  uint32_t coins[COIN_COUNTERS];
  uint32_t tickets;
  int cfg_found;
} seen;

void driver_init() {
  InputPort* p = Machine->input_ports;
  seen.button = p[1].seq;
  seen.lives = p[kLivesEntry].default_value;
  seen.service = p[kServiceEntry].default_value;
  seen.dial_extension = p[kDialExtension].type;
  seen.pause = default_input_table[row_of(IPT_UI_PAUSE)].seq;
  for (int i = 0; i < COIN_COUNTERS; i++) seen.coins[i] = coin_count[i];
  seen.tickets = ticket_dispenser_count;
  seen.cfg_found = game_cfg_found;
}

// The first run's user: remaps button 1 and Pause, sets 5 lives, flips the
// service switch, raises the dial's sensitivity; two coins go in.
void frame_end() {
  if (run_number != 1 || ++frames_seen != 1) return;
  InputPort* p = Machine->input_ports;
  p[1].seq = make_seq({KEYCODE_A, CODE_OR, kJ1B2});
  p[kLivesEntry].default_value = 0x08;
  p[kServiceEntry].default_value = 0x00;
  p[kDialExtension].type = ipt_extension(75, 20);
  default_input_table[row_of(IPT_UI_PAUSE)].seq = make_seq({KEYCODE_F1});
  for (int v : {1, 0, 1}) coin_meter_write(0, v);
  coin_count[3] = 0x01020304;
  ticket_dispenser_count = 5;
}

TEST(cfgfile_Run, SettingsOfOneRunAreWrittenAndTheNextRunStartsWithThem) {
  vorn_test::TempDir dir;
  vorn_test::FakeCpu fake(CPU_Z80);
  vorn_test::SyntheticGame game("cfgrun", "Cfg Run Game");
  game.game.input_ports = kDefs;
  game.game.driver_init = driver_init;
  game.machine.on_frame_end = frame_end;
  vorn_test::GameListScope list({&game.game});
  vorn_test::HeadlessHost host;
  host.quit_after_frames(3);
  for (int i = 0; i < COIN_COUNTERS; i++) coin_count[i] = coin_last[i] = coin_lockout[i] = 0;
  ticket_dispenser_count = 0;

  // The files as the layout gives them.
  CfgBytes want_default;
  want_default.text("VORNDEF").u8(7);
  for (const DefaultInputEntry& row : default_input_table_builtin()) {
    if (row.type == IPT_END) break;
    want_default.u32(row.type).seq_of(row.seq);
    if (row.type == IPT_UI_PAUSE)
      want_default.seq({saved(KEYCODE_F1)});
    else
      want_default.seq_of(row.seq);
  }
  CfgBytes want_game;
  want_game.text("VORNCFG").u8(8).u32(kEntries);
  built_entries(want_game);
  want_game.entry(PORT_START, 0, 0).seq({});
  want_game.entry(IPT_BUTTON1, 0x01, 0x01).seq({saved(KEYCODE_A), saved(CODE_OR), saved(kJ1B2)});
  want_game.entry(IPT_COIN1, 0x02, 0x02).seq({saved(CODE_DEFAULT)});
  want_game.entry(IPT_DIPSWITCH_NAME, 0x0c, 0x08).seq({});
  want_game.entry(IPT_DIPSWITCH_SETTING, 0, 0x04).seq({});
  want_game.entry(IPT_DIPSWITCH_SETTING, 0, 0x08).seq({});
  want_game.entry(IPT_DIPSWITCH_NAME | IPF_TOGGLE, 0x10, 0x00).seq({saved(KEYCODE_F2)});
  want_game.entry(PORT_START, 0, 0).seq({});
  want_game.entry(IPT_DIAL | IPF_PLAYER2, 0xff, 0x80).seq({saved(CODE_DEFAULT)});
  want_game.entry(ipt_extension(75, 20), 0x00, 0xff).seq({saved(CODE_DEFAULT)});
  want_game.u32(2).u32(0).u32(0).u32(0x01020304).u32(5);
  for (int i = 0; i < 32; i++) want_game.u8(255);

  run_number = 1;
  frames_seen = 0;
  ASSERT_EQ(game_session_run(0), 0);
  EXPECT_EQ(seen.cfg_found, 0);
  EXPECT_EQ(dir.read("CFG/default.cfg"), want_default.b);
  EXPECT_EQ(dir.read("CFG/cfgrun.cfg"), want_game.b);
  EXPECT_TRUE(same(default_input_table[row_of(IPT_UI_PAUSE)].seq, make_seq({KEYCODE_P})))
      << "the built-in table is back after the run";

  for (int i = 0; i < COIN_COUNTERS; i++) coin_count[i] = 0;
  ticket_dispenser_count = 0;
  run_number = 2;
  ASSERT_EQ(game_session_run(0), 0);
  EXPECT_EQ(seen.cfg_found, 1);
  EXPECT_TRUE(same(seen.button, make_seq({KEYCODE_A, CODE_OR, kJ1B2})));
  EXPECT_TRUE(same(seen.pause, make_seq({KEYCODE_F1})));
  EXPECT_EQ(seen.lives, 0x08);
  EXPECT_EQ(seen.service, 0x00);
  EXPECT_EQ(seen.dial_extension, ipt_extension(75, 20));
  EXPECT_EQ(seen.coins[0], 2u);
  EXPECT_EQ(seen.coins[3], 0x01020304u);
  EXPECT_EQ(seen.tickets, 5u);
  // Nothing changed in the second run: the same files again.
  EXPECT_EQ(dir.read("CFG/default.cfg"), want_default.b);
  EXPECT_EQ(dir.read("CFG/cfgrun.cfg"), want_game.b);
}

}  // namespace
