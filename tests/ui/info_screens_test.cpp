// The start-up screens and the information pages: their texts, the keys that
// end them (scripted per host frame), the history page's scrolling, and whole
// runs where the notice shows only without the game's cfg file.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cpuintrf.h"
#include "machine.h"
#include "osdepend.h"
#include "sound/adpcm.h"
#include "sound/qsound.h"
#include "sound/sndintrf.h"
#include "support/fake_cpu.h"
#include "support/game_run_ground.h"
#include "support/synthetic_games.h"
#include "support/temp_dir.h"
#include "support/trace.h"
#include "ui/datafile.h"
#include "ui/ui_info.h"
#include "ui/uitext.h"
#include "ui/ui_page_fixture.h"

namespace {

using namespace vorn_test;

// Texts are looked up by number when the check runs, so the expectations follow the string table.
// Only the few written out literally must be changed together with it.
std::string s(int id) { return ui_string_lookup(id); }

class InfoTextTest : public UiPageTest {
 protected:
  // Machine gets pointers to the game's records, so g must outlive the calls under test, and a
  // flag changed later is seen without another use(). The visible area is assigned on its own, so
  // it has to be set in g before this call.
  void use(SyntheticGame& g) {
    Machine->gamedrv = &g.game;
    Machine->drv = &g.machine;
    Machine->visible_area = g.machine.visible_area;
  }
};

TEST_F(InfoTextTest, WarningTexts) {
  // Base has three clones, of which only "working" stays free of flags. Neo has the BIOS record as
  // its parent and must count as the head of its own family, with neoclone as its relative. Other
  // and alone stand outside these families, so neither name may turn up in a list.
  SyntheticGame base("base"), broken("broken", "Broken", &base.game), working("working", "Working", &base.game),
      guarded("guarded", "Guarded", &base.game), other("other"), neo("neo", "Neo", &neogeo_bios_record),
      neoclone("neoclone", "Neo Clone", &neo.game), alone("alone");
  // These two keep their flags while a different member of the family is under test, which shows
  // that flagged relatives are left out: broken's list is "base, working" without guarded, and
  // guarded's leaves out broken.
  broken.game.flags = GAME_FLAG_NOT_WORKING;
  guarded.game.flags = GAME_FLAG_PROTECTION;
  // Relatives are found through the driver list, and the expected names stand in its order: base
  // before working.
  GameListScope list{&base.game, &broken.game, &working.game, &guarded.game, &other.game,
                     &neo.game,  &neoclone.game, &alone.game};
  const std::string tail = "\n\n" + s(48);
  const std::string relatives = "\n\n" + s(47) + "\n\n";
  const struct Case {
    const char* what;
    SyntheticGame* game;
    uint32_t flags;
    std::string want;
  } cases[] = {
      {"colours and sound, in table order", &base, GAME_FLAG_NO_SOUND | GAME_FLAG_IMPERFECT_COLORS,
       s(38) + "\n\n" + s(39) + "\n" + s(43) + "\n" + tail},
      {"every imperfection", &base, 0x7e0,
       s(38) + "\n\n" + s(39) + "\n" + s(40) + "\n" + s(41) + "\n" + s(42) + "\n" + s(43) + "\n" + s(44) + "\n" + tail},
      {"not working, a clone: no header, the working family", &broken, GAME_FLAG_NOT_WORKING,
       "THIS GAME DOESN'T WORK PROPERLY\n" + relatives + "base\nworking\n" + tail},
      {"not working drops the imperfection lines", &broken, GAME_FLAG_NOT_WORKING | GAME_FLAG_IMPERFECT_COLORS,
       s(45) + "\n" + relatives + "base\nworking\n" + tail},
      {"protection adds its line to the header", &guarded, GAME_FLAG_PROTECTION,
       s(38) + "\n\n" + s(46) + "\n" + relatives + "base\nworking\n" + tail},
      {"parent is the BIOS: the game is the base", &neo, GAME_FLAG_PROTECTION,
       s(38) + "\n\n" + s(46) + "\n" + relatives + "neoclone\n" + tail},
      {"no working relative: no list", &alone, GAME_FLAG_NOT_WORKING, s(45) + "\n" + tail},
      {"no flags: no warning", &base, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flags are put back after each case, so the next one sees the family as it was set up
    // above and not with the flags of the case before.
    const uint32_t saved = c.game->game.flags;
    c.game->game.flags = c.flags;
    use(*c.game);
    EXPECT_EQ(std::string(ui_warnings_text()), c.want);
    c.game->game.flags = saved;
  }
}

TEST_F(InfoTextTest, ManyRelativesAreCutAtTheBufferSize) {
  SyntheticGame base("base");
  base.game.flags = GAME_FLAG_PROTECTION;
  // The record list below stores the address of each clone's game. Owning the clones through
  // pointers keeps those addresses fixed while this vector grows.
  std::vector<std::unique_ptr<SyntheticGame>> clones;
  std::vector<std::string> names;
  // The names are complete before the next loop takes c_str() from them; a later push_back could
  // move the strings and leave earlier pointers dangling.
  for (int i = 0; i < 300; i++) names.push_back("clone" + std::to_string(i));
  std::vector<const GameRecord*> records{&base.game};
  for (const std::string& n : names) {
    clones.push_back(std::make_unique<SyntheticGame>(n.c_str(), "Clone", &base.game));
    records.push_back(&clones.back()->game);
  }
  // The list is handed over as a bare pointer without a count, so a null entry has to mark its
  // end.
  records.push_back(nullptr);
  // The call returns the list that was set before. It is put back ahead of the checks, before the
  // local records go out of scope.
  const GameRecord** saved = driver_set_game_list(records.data());
  use(base);
  const std::string text = ui_warnings_text();
  driver_set_game_list(saved);
  // The names alone would need 10 * 7 + 90 * 8 + 200 * 9 = 2590 characters with their line breaks,
  // more than fit. The text stops at 2047, which with the terminating zero makes 2048 bytes.
  EXPECT_EQ(text.size(), 2047u);
  EXPECT_EQ(text.rfind(s(38), 0), 0u);
  // The line breaks on both sides make this match whole lines, so "clone10" can't stand in for
  // "clone1".
  EXPECT_NE(text.find("\nclone0\nclone1\n"), std::string::npos);
  EXPECT_EQ(text.find(s(48)), std::string::npos) << "the closing line did not fit";
}

TEST_F(InfoTextTest, GameInformationText) {
  SyntheticGame g("synth", "Synthetic Game");
  // The three clocks cover both units: 8000000 gives "8.000000 MHz" and 3579545 gives "3.579545
  // MHz", while 640000, below one million, gives "640.000 kHz". The audio flag on the second CPU
  // adds the note in brackets.
  g.cpu(0, CPU_Z80, 8000000).cpu(1, CPU_Z80 | CPU_FLAG_AUDIO, 3579545).cpu(2, CPU_Z80, 640000);
  // The first number is the chip count, which becomes the "2x" prefix; the clock is still given
  // for one chip. The sound entries keep the addresses of these configurations, so they must live
  // as long as the machine.
  static const OKIM6295Config oki{2, {640000, 640000}, {0, 0}, {50, 50}};
  static const QSoundConfig qsound{4000000, 0, {100, 100}};
  g.machine.sound_entries[0] = {SOUND_OKI6295, &oki};
  g.machine.sound_entries[1] = {SOUND_QSOUND, &qsound};
  g.machine.sound_attributes = SOUND_SUPPORTS_STEREO;
  g.machine.fps = 59.633331f;
  // The limits are inclusive: 447 - 64 + 1 = 384 and 239 - 16 + 1 = 224.
  g.machine.visible_area = ClipRect{64, 447, 16, 239};
  use(g);
  const std::string z80 = cputype_name(CPU_Z80);
  const std::string body = "Synthetic Game\n2001 Test\n\n" + s(13) + ":\n" + z80 + " 8.000000 MHz\n" + z80 +
                           " 3.579545 MHz (" + s(17) + ")\n" + z80 + " 640.000 kHz\n\n" + s(16) + " (" + s(18) +
                           "):\n2x" + sndintrf_type_name(&g.machine.sound_entries[0]) + " 640.000 kHz\n" +
                           sndintrf_type_name(&g.machine.sound_entries[1]) + " 4.000000 MHz\n\n" + s(20) +
                           ":\n384 x 224 (H) 59.633331 Hz\n";
  // Both forms share the same body. With true the version line and the start-up prompt follow;
  // with false the line for returning to the menu does.
  EXPECT_EQ(std::string(ui_game_info_text(true)), body + "\n\t" + s(0) + " R 1.09(Sep 18 2001)\n\t" + s(6));
  EXPECT_EQ(std::string(ui_game_info_text(false)), body + "\n\t" + s(36) + " " + s(4) + " " + s(37));

  // Swapping the axes changes only the letter from H to V. The size is still given as 384 x 224,
  // not turned round.
  g.game.flags = ORIENT_SWAPXY;
  EXPECT_NE(std::string(ui_game_info_text(false)).find("384 x 224 (V)"), std::string::npos);
  // A vector game has no fixed resolution to report, so one line replaces the whole block of size
  // and refresh rate, heading included.
  g.machine.video_attributes = VIDEO_TYPE_VECTOR;
  const std::string vector = ui_game_info_text(false);
  EXPECT_NE(vector.find("\n\n" + s(19) + "\n"), std::string::npos);
  EXPECT_EQ(vector.find(s(20)), std::string::npos);
}

TEST_F(InfoTextTest, NoticeNamesTheGame) {
  SyntheticGame g("synth", "Synthetic \"Quoted\" Game");
  use(g);
  char second[256];
  // The second text is itself a printf format whose %s takes the game's description, so the
  // expected sentence is built from it in the same way.
  std::snprintf(second, sizeof second, s(2).c_str(), "Synthetic \"Quoted\" Game");
  EXPECT_EQ(std::string(ui_disclaimer_text()), s(1) + "\n\n" + second + "\n\n" + s(3));
  const std::string long_name(400, 'n');
  SyntheticGame l("long", long_name.c_str());
  use(l);
  const std::string text = ui_disclaimer_text();
  // The cut hits only the middle sentence: the format's words before %s plus 400 letters exceed
  // 255, so whatever follows the name is lost, but the closing paragraph is still appended in
  // full.
  EXPECT_EQ(text, s(1) + "\n\n" + std::string(s(2).substr(0, s(2).find("%s")) + long_name).substr(0, 255) +
                      "\n\n" + s(3))
      << "the second sentence is cut at 255 characters";
}

// ---- start-up screens, keys scripted per host frame

class StartupScreenTest : public UiPageTest {};

TEST_F(StartupScreenTest, NoticeWantsOThenK) {
  // Each inner list holds the keys that are down in one host frame. A key counts when it goes
  // down, not while it is held, and K counts only after an earlier frame has taken O.
  const struct Case {
    const char* what;
    std::vector<std::vector<int>> keys;  // frame 0 is held before the first frame
    int result;
    // Entry 0 comes before the first frame, so "UI Left then UI Right", with its last key in entry
    // 3, takes 3 frames. A script of five entries that never satisfies the screen lasts 5.
    int frames;  // host frames shown until the screen ended
  } cases[] = {
      {"O then K", {{}, {KEY_O}, {KEY_K}}, 0, 2},
      {"O held into K", {{}, {KEY_O}, {KEY_O, KEY_K}}, 0, 2},
      {"UI Left then UI Right", {{}, {KEY_LEFT}, {}, {KEY_RIGHT}}, 0, 3},
      {"O then UI Right", {{}, {KEY_O}, {KEY_RIGHT}}, 0, 2},
      {"K then O does nothing", {{}, {KEY_K}, {KEY_O}, {}, {}}, 1, 5},
      {"O and K in one frame does nothing", {{}, {KEY_O, KEY_K}, {}}, 1, 3},
      {"K held from before O does not count", {{}, {KEY_K}, {KEY_K, KEY_O}, {KEY_K}}, 1, 4},
      {"UI Cancel", {{}, {KEY_ESC}, {KEY_O}, {KEY_K}}, 1, 1},
      {"UI Cancel after O", {{}, {KEY_O}, {KEY_ESC}, {KEY_K}}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A script that ran out in the case before leaves the flag raised, and the next screen would
    // end at once.
    osd_quit_requested = 0;
    // The host's frame counter runs on through all cases, so only the difference belongs to this
    // one.
    const int before = host_->frames();
    script(c.keys);
    EXPECT_EQ(ui_disclaimer_screen(nullptr), c.result);
    // An accepted notice shows one more frame, blank; a script that runs
    // out raises the quit flag, which ends the wait as a cancel does.
    EXPECT_EQ(host_->frames() - before, c.frames + (c.result == 0 ? 1 : 0));
    osd_quit_requested = 0;
  }
}

TEST_F(StartupScreenTest, WarningThenInformationScreen) {
  const struct Case {
    const char* what;
    uint32_t flags;
    std::vector<std::vector<int>> keys;
    int result;
    // The first number counts the frames until the last key goes down, the second the four more
    // that follow an accepted information screen. In the held-key case X is released in entry 3
    // and A goes down in entry 4, giving 4 + 4. A cancelled run has no such tail.
    int frames;  // to the end of the screens
  } cases[] = {
      // Without flags: straight to the information, which stays until a key.
      {"no flags: any key", 0, {{}, {}, {}, {KEY_X}}, 0, 3 + 4},
      {"no flags: O is a key too", 0, {{}, {KEY_O}}, 0, 1 + 4},
      {"a key held from before does not count", 0, {{KEY_X}, {KEY_X}, {KEY_X}, {}, {KEY_A}}, 0, 4 + 4},
      {"no key: the script's end cancels", 0, {{}, {}, {}}, 1, 3},
      {"warning: O, K, then any key", GAME_FLAG_NO_SOUND, {{}, {KEY_O}, {KEY_K}, {}, {KEY_Z}}, 0, 4 + 4},
      {"warning: K then O does nothing", GAME_FLAG_NO_SOUND, {{}, {KEY_K}, {KEY_O}, {}}, 1, 4},
      {"warning: UI Cancel", GAME_FLAG_NOT_WORKING, {{}, {KEY_ESC}}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    osd_quit_requested = 0;
    game_.game.flags = c.flags;
    const int before = host_->frames();
    script(c.keys);
    EXPECT_EQ(ui_warnings_screen(nullptr), c.result);
    EXPECT_EQ(host_->frames() - before, c.frames);
    osd_quit_requested = 0;
  }
  game_.game.flags = 0;
}

TEST_F(StartupScreenTest, InformationScreenDrawsTheGameAndTheVersion) {
  script({{}, {KEY_SPACE}});
  rec_->clear();
  // The page returns 1 while it stays open, here because the script has not yet reached the space
  // key.
  EXPECT_EQ(ui_game_info_page(nullptr, 0), 1) << "no key yet";
  // The version text also stands literally in GameInformationText, so both have to change
  // together.
  EXPECT_TRUE(shows("R 1.09(Sep 18 2001)"));
  EXPECT_TRUE(shows(s(6)));
  // The box over the whole UI area comes first.
  const std::vector<BoxFillCall> boxes = rec_->boxes();
  ASSERT_FALSE(boxes.empty());
  // The recorder keeps the fills in the order they were drawn. The first is one pixel high and 320
  // wide, the upper edge of a box that spans the full width.
  const BoxFillCall& top = boxes[0];
  EXPECT_EQ(top.width, 320);
  EXPECT_EQ(top.height, 1);
}

// ---- whole runs: the notice only without the cfg file

class StartupRunTest : public testing::Test, protected vorn_test::GameRunGround {
 protected:
  void SetUp() override { fresh_run_with_files(); }
  void TearDown() override {
    // The run options and the quit flag are global and would carry over into the next test.
    run_options = RunOptions{};
    osd_quit_requested = 0;
  }
  // Runs the game; true when it started (its NVRAM was loaded).
  bool run() {
    trace().clear();
    // A declined game also ends with 0, so the return value can't tell whether it started. The
    // trace has to, and it is cleared first so that an earlier run's NVRAM load isn't found.
    EXPECT_EQ(run_quietly(), 0);
    const auto& t = trace();
    return std::any_of(t.begin(), t.end(), [](const std::string& e) { return e.rfind("game nvram load", 0) == 0; });
  }

};

TEST_F(StartupRunTest, NoticeOnlyWithoutTheCfgFile) {
  const struct Case {
    const char* what;
    bool cfg;
    std::vector<std::vector<int>> keys;
    bool started;
  } cases[] = {
      {"first run: one key is not enough", false, {{}, {KEY_X}, {}, {}}, false},
      {"first run: O, K, a key", false, {{}, {KEY_O}, {KEY_K}, {}, {KEY_X}, {}}, true},
      {"first run: UI Cancel", false, {{}, {KEY_ESC}, {KEY_O}, {KEY_K}, {}, {KEY_X}}, false},
      {"later run: the information only", true, {{}, {KEY_X}, {}, {}}, true},
      {"later run: UI Cancel is a key too", true, {{}, {KEY_ESC}, {}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one directory, and an accepted run leaves its cfg file behind. When there is
    // no file the call fails without harm.
    std::remove((dir.path() + "/CFG/synth.cfg").c_str());
    if (c.cfg) {
      host.answer_startup_screens(true);  // a first run answered by the host leaves the cfg file
      // One frame is enough for the preparing run to start and write the file. The limit is lifted
      // again afterwards, so it can't cut the scripted run short.
      host.quit_after_frames(1);
      ASSERT_TRUE(run());
      ASSERT_TRUE(dir.exists("CFG/synth.cfg"));
      host.quit_after_frames(0);
    }
    // The host must stop answering the screens itself, or the scripted keys would decide nothing.
    host.answer_startup_screens(false);
    KeyScript script(lib, host, c.keys);
    EXPECT_EQ(run(), c.started);
    EXPECT_EQ(dir.exists("CFG/synth.cfg"), c.cfg || c.started) << "a declined game writes no cfg file";
    osd_quit_requested = 0;
  }
}

TEST_F(StartupRunTest, TheHostAnswersTheScreensUncounted) {
  game.game.flags = GAME_FLAG_IMPERFECT_SOUND;  // the warning too
  host.quit_after_frames(3);
  const int before = host.frames();
  ASSERT_TRUE(run());
  // The same three frames are counted independently by the host, by the synthetic game's drawing
  // and in the trace, so a start-up frame leaking into one of them shows up.
  EXPECT_EQ(host.frames() - before, 3) << "the screens' frames are left out";
  EXPECT_EQ(synthetic_frames_drawn(), 3);
  const auto& t = trace();
  EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const std::string& e) { return e.rfind("host frame", 0) == 0; }),
            3);
}

// ---- history page and scrolling text

class HistoryTest : public UiPageTest {
 protected:
  void SetUp() override {
    UiPageTest::SetUp();
    saved_history_ = host_settings.historyfile_option;
    saved_info_ = host_settings.vorninfofile_option;
    host_settings.historyfile_option = "HISTORY.DAT";
    host_settings.vorninfofile_option = "VORNINFO.DAT";
    // The index of a data file is kept between calls. Without this a test could look up its newly
    // written file through the index of an earlier one.
    datafile_forget_indexes();
    ui_history_reset();
  }
  void TearDown() override {
    ui_history_reset();
    datafile_forget_indexes();
    host_settings.historyfile_option = saved_history_;
    host_settings.vorninfofile_option = saved_info_;
    UiPageTest::TearDown();
  }
  // A history entry for the fixture's game.
  void history(const std::string& bio) { dir_.write("HISTORY.DAT", "$info=synth\n$bio\n" + bio + "\n$end\n"); }
  // The first text line drawn below the box's top (arrows excluded).
  std::string first_line() const {
    // Each row is taken by copy because its trailing blanks are trimmed before the comparison in
    // the tests.
    for (std::string r : rows()) {
      if (r == s(34) || r == s(35)) continue;
      while (!r.empty() && r.back() == ' ') r.pop_back();
      return r;
    }
    return "";
  }
  // n paragraphs "P<i>": the reader keeps an empty line as a line break.
  static std::string paragraphs(int n) {
    std::string t;
    for (int i = 0; i < n; i++) t += "P" + std::to_string(i) + "\n\n";
    return t;
  }

  TempDir dir_;
  GameListScope list_{&game_.game};
  std::string saved_history_, saved_info_;
};

TEST_F(HistoryTest, DownAndUpStepPastTheArrowLine) {
  history(paragraphs(40));
  // 320 x 224 with the 6 x 8 font: 50 characters, (448 - 8) / 24 - 8 = 10 lines.
  int st = frame(ui_history_page, 1);
  EXPECT_EQ(ui_history_position(), 0);
  EXPECT_EQ(first_line(), "P0");
  EXPECT_FALSE(shows(s(34)));
  EXPECT_TRUE(shows(s(35)));
  std::vector<int> down;
  // The first step goes from 0 to 2. At position 1 the up arrow would cover P0's row and P1 would
  // stay where it was, so nothing would seem to move. Stepping up skips 1 for the same reason.
  for (int i = 0; i < 4; i++) {
    st = frame(ui_history_page, st, KEY_DOWN);
    down.push_back(ui_history_position());
  }
  EXPECT_EQ(down, (std::vector<int>{2, 3, 4, 5}));
  frame(ui_history_page, st);
  EXPECT_TRUE(shows(s(34)));
  // The position is the number of lines skipped, and each paragraph here fills one line, so
  // position 5 begins with P5.
  EXPECT_EQ(first_line(), "P5") << "the first text line below the up arrow";
  std::vector<int> up;
  for (int i = 0; i < 4; i++) {
    st = frame(ui_history_page, st, KEY_UP);
    up.push_back(ui_history_position());
  }
  EXPECT_EQ(up, (std::vector<int>{4, 3, 2, 0}));
  st = frame(ui_history_page, st, KEY_UP);
  EXPECT_EQ(ui_history_position(), 0) << "no further than the top";
  // UI Cancel makes the page return 0, one level back, unlike the -1 with which Config Menu closes
  // everything.
  EXPECT_EQ(frame(ui_history_page, st, KEY_ESC), 0);
}

TEST_F(HistoryTest, NeverPastTheLastPage) {
  history(paragraphs(20));  // 40 text lines and the closing lines
  int st = frame(ui_history_page, 1);
  for (int i = 0; i < 100; i++) st = frame(ui_history_page, st, KEY_DOWN);
  // Drawing the text is what limits the position, so a frame without a key comes before the
  // position is read. The same holds after the extra Down below.
  frame(ui_history_page, st);
  const int last = ui_history_position();
  frame(ui_history_page, st, KEY_DOWN);
  frame(ui_history_page, st);
  EXPECT_EQ(ui_history_position(), last);
  EXPECT_TRUE(shows(s(34)));
  EXPECT_FALSE(shows(s(35))) << "the end shows no down arrow";
  EXPECT_TRUE(shows(s(4))) << "the closing line shows";
}

TEST_F(HistoryTest, ShortTextShowsNoArrowsAndStays) {
  history("Short story.");
  int st = frame(ui_history_page, 1);
  st = frame(ui_history_page, st, KEY_DOWN);
  frame(ui_history_page, st);
  EXPECT_EQ(ui_history_position(), 0);
  EXPECT_FALSE(shows(s(34)));
  EXPECT_FALSE(shows(s(35)));
  EXPECT_TRUE(shows("Short story."));
}

TEST_F(HistoryTest, NoTextSaysSo) {
  int st = frame(ui_history_page, 1);
  EXPECT_TRUE(shows(s(31)));
  EXPECT_EQ(frame(ui_history_page, st, KEY_TAB), -1) << "Config Menu closes";
  history("Now there is one.");
  // The file was written after the page had already looked for it, so the old index has to go
  // before the entry can be found.
  datafile_forget_indexes();
  frame(ui_history_page, 1);
  EXPECT_TRUE(shows("Now there is one.")) << "leaving the page loads the text again";
}

TEST_F(HistoryTest, WrappingAtTheWidth) {
  const struct Case {
    const char* what;
    const char* text;
    int width;
    const char* want;
  } cases[] = {
      {"at the last blank", "aaa bbb ccc", 8, "aaa bbb\nccc"},
      {"the blank itself at the width", "aaaa bbbb", 4, "aaaa\nbbbb"},
      {"line breaks start a count", "aa\naaaa bb", 5, "aa\naaaa\nbb"},
      {"a line without blank stops it", "aaaaaaa bb cc dd", 4, "aaaaaaa bb cc dd"},
      {"stops at the first such line only after it", "ab cd efghijk lm no", 4, "ab\ncd\nefghijk lm no"},
      {"short lines stay", "a b c", 10, "a b c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string t = c.text;
    // Wrapping works in place by turning blanks into line breaks, so the length never changes but
    // the text must be writable. With width 4, "ab cd efghijk lm no" breaks before "cd" and before
    // "efghijk"; that word has no blank within the width, so the wrapping ends there and "lm no"
    // stays unbroken.
    ui_wrap_text(t.data(), c.width);
    EXPECT_EQ(t, c.want);
  }
}

TEST_F(HistoryTest, UnwrappedEightKilobytesScrollToTheEnd) {
  // A first word longer than a line stops the wrapping: the rest stays as
  // read, up to the whole buffer.
  std::string bio(200, 'w');
  bio += "\n\n";
  while (bio.size() < 9000) bio += "x y z " + std::to_string(bio.size()) + "\n\n";
  history(bio);
  int st = frame(ui_history_page, 1);
  // Every second frame presses Down, which makes 1500 steps. The lines take at least ten
  // characters each with their break, so eight kilobytes hold fewer than that and the end is
  // surely reached.
  for (int i = 0; i < 3000; i++) st = frame(ui_history_page, st, i % 2 == 0 ? KEY_DOWN : 0);
  frame(ui_history_page, st);
  EXPECT_GT(ui_history_position(), 100);
  EXPECT_FALSE(shows(s(35)));
  EXPECT_TRUE(shows(s(4)));

  // The scroll box on its own with a text filling the buffer.
  std::string raw(UI_HISTORY_SIZE - 1, 'r');
  for (size_t i = 100; i < raw.size(); i += 100) raw[i] = '\n';
  // The start lies far beyond the end on purpose: the call must write the limited position back
  // through the pointer.
  int pos = 1000;
  rec_->clear();
  ui_scroll_text(nullptr, &pos, 40, 10, raw.c_str());
  EXPECT_EQ(pos, 81 - 9) << "81 line breaks, 9 lines below the up arrow";
}

TEST_F(HistoryTest, TinyUiArea) {
  // With the 6 x 8 font this is 8 characters by 5 rows. The line formula from the first scrolling
  // test would give (80 - 8) / 24 - 8 = -5, so the page has to cope with a count below zero and
  // still scroll.
  Machine->uiwidth = 48;
  Machine->uiheight = 40;
  history(paragraphs(30));
  int st = frame(ui_history_page, 1);
  for (int i = 0; i < 10; i++) st = frame(ui_history_page, st, KEY_DOWN);
  EXPECT_GT(st, 0);
  EXPECT_GT(ui_history_position(), 0);
  const std::vector<BoxFillCall> boxes = rec_->boxes();
  for (const BoxFillCall& b : boxes) {
    // A box wider than the area would get a negative left edge if it were simply centred.
    EXPECT_GE(b.x, 0);
    EXPECT_LE(b.x + b.width, 48 + 16);
  }
}

}  // namespace
