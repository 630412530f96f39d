// The setup menu: its items for the running game, and key scripts through
// the menu and the page protocol.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/input/input_fixture.h"
#include "cpuexec.h"
#include "support/draw_recorder.h"
#include "ui/ui_draw.h"
#include "ui/ui_setup_menu.h"
#include "ui/uitext.h"
#include "video/gfx.h"

namespace {

using vorn_test::DrawRecorder;
using vorn_test::def_analog_ext;
using vorn_test::def_bit;
using vorn_test::def_end;
using vorn_test::def_start;

// Fixture for the menu's state machine. ui_setup_menu_run takes a state and returns the next: -1
// asks to open, 0 means closed, and an open menu is 1 plus the item in the low 12 bits with the
// page state above them. Page state 0 is the menu itself. frame_with() runs one such step with a
// key.
class SetupMenuTest : public vorn_test::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // The remembered item and the page hook are globals, so a test must not start with what an
    // earlier one left.
    ui_setup_menu_remembered = 0;
    ui_setup_page_hook = nullptr;
    Machine->uiwidth = 320;
    Machine->uiheight = 224;
    font_ = ui_font_create();
    ASSERT_NE(font_, nullptr);
    Machine->uifont = font_;
    ui_orientation_enter();  // keeps the recorder's box_fill in place
    rec_ = std::make_unique<DrawRecorder>();
  }
  void TearDown() override {
    rec_.reset();
    ui_orientation_leave();
    Machine->uifont = nullptr;
    gfxset_free(font_);
    // A hook left behind would answer from the result list of a finished test.
    ui_setup_page_hook = nullptr;
    ui_setup_menu_remembered = 0;
    InputTest::TearDown();
  }

  std::vector<int> actions() {
    return std::vector<int>(ui_setup_menu_actions(), ui_setup_menu_actions() + ui_setup_menu_count());
  }
  // Finds an item by its action, so that tests need not know its place. It returns -1 when the
  // list does not have it.
  int index_of(int action) {
    for (int i = 0; i < ui_setup_menu_count(); i++)
      if (ui_setup_menu_actions()[i] == action) return i;
    return -1;
  }
  // One frame with the key held (0: none), then the key let go.
  int frame_with(int state, int library_key = 0) {
    if (library_key != 0) hold(library_key);
    const int next = ui_setup_menu_run(nullptr, state);
    if (library_key != 0) {
      release(library_key);
      // Asks for each menu key once while it is up, so that the once-only check forgets the press
      // and the same key counts as new in the next frame.
      for (int type : {IPT_UI_UP, IPT_UI_DOWN, IPT_UI_SELECT, IPT_UI_CANCEL, IPT_UI_CONFIGURE})
        ui_key_down_once(type);
    }
    return next;
  }
  // The item the menu state shows, -1 when not on the menu itself.
  static int menu_item(int state) { return state >= 1 && state - 1 < 4096 ? state - 1 : -1; }

  GfxSet* font_ = nullptr;
  std::unique_ptr<DrawRecorder> rec_;
};

// The list for a game with no extras. The position is the item number used in the states below, so
// "3 + 1" is the item at index 3.
const std::vector<int> plain_items = {SETUP_GENERAL_INPUT, SETUP_GAME_INPUT, SETUP_DIP_SWITCHES, SETUP_BOOKKEEPING,
                                      SETUP_GAME_INFO,     SETUP_HISTORY,    SETUP_RESET,        SETUP_RETURN};

TEST_F(SetupMenuTest, ItemsFollowTheGame) {
  // Puts one more record between the game and the BIOS record, so the parent chain must be
  // followed past the first step.
  static GameRecord clone{};
  clone.parent = &neogeo_bios_record;
  struct Case {
    const char* what;
    uint32_t analog_type;  // 0: no analog input
    int cheat;
    int joystick;
    const GameRecord* parent;
    std::vector<int> want;
  } cases[] = {
      {"plain game", 0, 0, 0, &empty_game_record, plain_items},
      {"analog input", IPT_DIAL, 0, 0, &empty_game_record,
       {1, 2, 0, SETUP_ANALOG, 5, 6, 7, SETUP_RESET, SETUP_RETURN}},
      {"analog input only with cheats, cheats off", IPT_PEDAL | IPF_CHEAT, 0, 0, &empty_game_record, plain_items},
      {"analog input only with cheats, cheats on", IPT_PEDAL | IPF_CHEAT, 1, 0, &empty_game_record,
       {1, 2, 0, SETUP_ANALOG, 5, 6, 7, SETUP_CHEAT, SETUP_RESET, SETUP_RETURN}},
      {"joystick to calibrate", 0, 0, vorn_test::kFakeJoystickType, &empty_game_record,
       {1, 2, 0, SETUP_CALIBRATE, 5, 6, 7, SETUP_RESET, SETUP_RETURN}},
      {"neo-geo game", 0, 0, 0, &neogeo_bios_record, {1, 2, 0, 5, 6, 7, SETUP_MEMCARD, SETUP_RESET, SETUP_RETURN}},
      {"neo-geo clone of a clone", 0, 0, 0, &clone, {1, 2, 0, 5, 6, 7, SETUP_MEMCARD, SETUP_RESET, SETUP_RETURN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Frees the ports of the case before and clears the pointers before new ones are built.
    inport_array_free(Machine->input_ports);
    inport_array_free(Machine->input_ports_default);
    Machine->input_ports = Machine->input_ports_default = nullptr;
    if (c.analog_type != 0)
      ports({def_start(), def_bit(0xff, 0, c.analog_type), def_analog_ext(0, 0xff, 50, 10), def_end()});
    else
      ports({def_start(), def_bit(0x01, 0x01, IPT_BUTTON1), def_end()});
    run_options.cheat = c.cheat;
    host_settings.joystick = c.joystick;
    game_.game.parent = c.parent;
    // The list is a snapshot of the ports, options and parent, so it is built again after they
    // change.
    ui_setup_menu_build();
    EXPECT_EQ(actions(), c.want);
    // The item texts end with a null entry just past the last item.
    EXPECT_EQ(ui_setup_menu_items()[ui_setup_menu_count()], nullptr);
    EXPECT_STREQ(ui_setup_menu_items()[0], ui_string_lookup(49));
    EXPECT_STREQ(ui_setup_menu_items()[ui_setup_menu_count() - 1], ui_string_lookup(58));
  }
}

class SetupMenuRun : public SetupMenuTest {
 protected:
  void SetUp() override {
    SetupMenuTest::SetUp();
    // The joystick setting is forced off because it is a global that changes the list. The assert
    // then stops a test whose fixed item numbers would no longer fit.
    host_settings.joystick = 0;
    ui_setup_menu_build();
    ASSERT_EQ(actions(), plain_items);
  }
};

TEST_F(SetupMenuRun, UpAndDownWrapAround) {
  int s = frame_with(-1);
  EXPECT_EQ(menu_item(s), 0);
  // The list has eight items, so the last is number 7.
  s = frame_with(s, KEY_UP);
  EXPECT_EQ(menu_item(s), 7) << "up from the first item";
  s = frame_with(s, KEY_DOWN);
  EXPECT_EQ(menu_item(s), 0) << "down from the last item";
  s = frame_with(s, KEY_DOWN);
  EXPECT_EQ(menu_item(s), 1);
}

TEST_F(SetupMenuRun, ResetGameResetsAndStaysOnItsItem) {
  // The hook is a plain function and cannot capture, so the counter is static and is set to zero
  // by hand.
  static int resets;
  resets = 0;
  ui_setup_reset = [] { resets++; };
  const int reset = index_of(SETUP_RESET);
  const int s = frame_with(reset + 1, KEY_ENTER);
  // The real reset is put back before the checks, so a failure cannot leave the counting one in
  // place.
  ui_setup_reset = machine_request_reset;
  EXPECT_EQ(menu_item(s), reset);
  EXPECT_EQ(resets, 1);
}

TEST_F(SetupMenuRun, ReturnToGameReopensAtTheTopAndCancelWhereItWas) {
  const int ret = index_of(SETUP_RETURN);
  EXPECT_EQ(frame_with(ret + 1, KEY_ENTER), 0);
  EXPECT_EQ(menu_item(frame_with(-1)), 0);

  // Closing with Cancel or the Config Menu key keeps the current item for the next opening, unlike
  // the return item, which starts at the top.
  EXPECT_EQ(frame_with(3 + 1, KEY_ESC), 0);
  EXPECT_EQ(menu_item(frame_with(-1)), 3);
  EXPECT_EQ(frame_with(5 + 1, KEY_TAB), 0) << "Config Menu closes it too";
  EXPECT_EQ(menu_item(frame_with(-1)), 5);
}

TEST_F(SetupMenuRun, PagesGoBackCloseOrStay) {
  static std::vector<int> results;
  static std::vector<std::pair<int, int>> calls;  // action, page state
  results.clear();
  calls.clear();
  ui_setup_page_hook = [](int action, HostBitmap*, int state) {
    calls.push_back({action, state});
    // Hands out the scripted page results in order. The list needs one for each frame in which a
    // page runs, since front() on an empty vector is undefined.
    const int r = results.front();
    results.erase(results.begin());
    return r;
  };
  const int dip = index_of(SETUP_DIP_SWITCHES);
  int s = frame_with(dip + 1, KEY_ENTER);
  // The dip item is number 2, so the state is 4096 + 2 + 1 = 4099.
  EXPECT_EQ(s, dip + 4096 + 1) << "page state 1";
  EXPECT_TRUE(calls.empty()) << "the page runs from the next frame";

  results = {2, 0};
  s = frame_with(s);
  // The page's result replaces the page state and the item stays: 2 x 4096 + 2 + 1 = 8195.
  EXPECT_EQ(s, ((2 << 12) | dip) + 1) << "2: stays, in page state 2";
  s = frame_with(s);
  EXPECT_EQ(menu_item(s), dip) << "0: back on the item";
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{SETUP_DIP_SWITCHES, 1}, {SETUP_DIP_SWITCHES, 2}}));

  // -1 closes the menu; the next opening is on the page in its state.
  s = frame_with(dip + 1, KEY_ENTER);
  // The third result is for the frame that opens the menu again, because the remembered page runs
  // at once in that frame.
  results = {3, -1, 0};
  s = frame_with(s);
  EXPECT_EQ(frame_with(s), 0);
  s = frame_with(-1);
  // The page gets 3, the state it had before it closed the menu, and not the -1 it returned.
  EXPECT_EQ(calls.back(), (std::pair<int, int>{SETUP_DIP_SWITCHES, 3}));
  EXPECT_EQ(menu_item(s), dip);
}

TEST_F(SetupMenuRun, RememberedItemBeyondTheListOpensAtTheTop) {
  // Item 11 does not exist in a list of eight, so both the item and its page state are dropped.
  ui_setup_menu_remembered = (2 << 12) | 11;  // a page of a longer list
  EXPECT_EQ(menu_item(frame_with(-1)), 0);
}

TEST_F(SetupMenuRun, ReturnToGameAndCancelInOneFrameRememberNoMinusOne) {
  const int ret = index_of(SETUP_RETURN);
  // Holds Cancel by hand, since frame_with() presses one key, so that both keys are down in the
  // same frame.
  hold(KEY_ESC);
  EXPECT_EQ(frame_with(ret + 1, KEY_ENTER), 0);
  release(KEY_ESC);
  EXPECT_EQ(ui_setup_menu_remembered, 0);
  // Clears the once-only check for Cancel now that the key is up. frame_with() asked while it was
  // still held.
  ui_key_down_once(IPT_UI_CANCEL);
  EXPECT_EQ(menu_item(frame_with(-1)), 0);
}

TEST_F(SetupMenuRun, MenuIsDrawnWithTheSelectedItem) {
  frame_with(2 + 1);
  bool saw_marker = false;
  // Looks for the first glyph of the selection marker. The cast matters because a plain char above
  // 127 may be negative and would not match the glyph code.
  for (const DrawgfxCall& d : rec_->draws())
    if (d.code == static_cast<unsigned char>(ui_string_lookup(36)[0])) saw_marker = true;
  EXPECT_TRUE(saw_marker);
  EXPECT_FALSE(rec_->boxes().empty());
}

}  // namespace
