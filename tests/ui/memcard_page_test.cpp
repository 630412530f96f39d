// The memory-card page of a Neo-Geo game, scripted through "Config Menu"
// and the setup menu, on card files in a temporary directory.
#include "ui/ui_memcard_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cpuexec.h"
#include "drivers/neogeo/neogeo_memcard.h"
#include "msdos/config.h"
#include "support/temp_dir.h"
#include "ui/ui_frame.h"
#include "ui/ui_key_fixture.h"
#include "ui/ui_setup_menu.h"

namespace {

// Counts the calls of the replaced reset hook. It stands outside the fixture because the hook is a
// lambda without captures, which can't reach a member.
int resets;

class MemcardPageTest : public vorn_test::UiKeyTest {
 protected:
  void SetUp() override {
    UiKeyTest::SetUp();
    host_settings.joystick = 0;
    // The whole set of directories is saved, so the test can point the card directory into its
    // temporary one and put everything back at the end.
    saved_dirs_ = directory_settings;
    directory_settings.memcard_dir = dir_.path() + "/MEMCARD";
    std::filesystem::create_directories(directory_settings.memcard_dir);
    // With the BIOS record as its parent the fixture's game counts as a Neo-Geo game, the kind
    // this page is for.
    game_.game.parent = &neogeo_bios_record;
    resets = 0;
    // The manager item asks for a machine reset. Counting the request here keeps it from reaching
    // machine_request_reset, which TearDown puts back.
    ui_setup_reset = [] { resets++; };
    ui_memcard_number = 0;
    ui_memcard_result = 0;
    // The setup menu reopens on the remembered item. open_page counts its steps from the top, so
    // it needs this at 0.
    ui_setup_menu_remembered = 0;
    // As the machine start leaves the card: cleared, card 0, then the
    // NVRAM load reads card 0 if its file is there.
    neo_memcard = NeoMemcardState{};
    neo_memcard_init();
    // The temporary directory holds no card yet, so nothing is read here. A test that writes card
    // 0 afterwards still begins without an inserted card.
    neo_nvram(nullptr, 0);
    ui_state_init();
    // The recorder comes last, since ui_state_init would undo the orientation state it depends on.
    record();
  }
  void TearDown() override {
    ui_setup_reset = machine_request_reset;
    ui_setup_menu_remembered = 0;
    directory_settings = saved_dirs_;
    game_.game.parent = &empty_game_record;
    UiKeyTest::TearDown();
  }
  // Runs one emulated frame per script entry; the text of each frame.
  std::vector<std::string> run(std::vector<std::vector<int>> frames) {
    // The count is taken before the script is moved away, which may leave the vector empty.
    const size_t n = frames.size();
    keys(std::move(frames));
    std::vector<std::string> shown;
    for (size_t i = 0; i < n; i++) {
      rec_->clear();
      EXPECT_EQ(ui_frame_update(nullptr), 0);
      std::string text;
      // The rows are joined with line breaks, so a test can also look for a message that runs over
      // two rows.
      for (const auto& [y, row] : rec_->text_rows(Machine->uifontwidth)) text += row + "\n";
      shown.push_back(text);
      host_frame_present();
    }
    return shown;
  }
  // Config Menu, up three items from the top to "Memory Card", select: the
  // page shows from the frame after.
  void open_page() {
    // The empty entries release the key, so each Up is a new press. Going up from the first item
    // wraps to the bottom of the menu.
    const std::vector<std::string> s = run({{KEY_TAB}, {}, {KEY_UP}, {}, {KEY_UP}, {}, {KEY_UP}, {KEY_ENTER}, {}});
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(s.back().find("Load Memory Card 000"), std::string::npos) << s.back();
  }
  static std::string card_path(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "MEMCARD/MEMCARD.%03d", n);
    return name;
  }

  vorn_test::TempDir dir_;
  DirectorySettings saved_dirs_;
};

bool shows(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

TEST_F(MemcardPageTest, CardNumbersWrapAndShowThreeDigits) {
  open_page();
  // A key in entry i shows its effect in entry i + 1, so the odd entries are checked. Left from
  // 000 wraps to 999. The last Left is held for two frames but counts once: a second step would
  // leave the number at 999, not 0.
  const std::vector<std::string> s =
      run({{KEY_LEFT}, {}, {KEY_RIGHT}, {}, {KEY_RIGHT}, {}, {KEY_LEFT}, {KEY_LEFT}, {}});
  EXPECT_TRUE(shows(s[1], "Load Memory Card 999")) << s[1];
  EXPECT_TRUE(shows(s[3], "Load Memory Card 000")) << s[3];
  EXPECT_TRUE(shows(s[5], "Load Memory Card 001")) << s[5];
  EXPECT_TRUE(shows(s[7], "Load Memory Card 000")) << s[7];
  EXPECT_EQ(ui_memcard_number, 0);
}

TEST_F(MemcardPageTest, LoadsEjectingAndSavingTheCardInsertedFirst) {
  dir_.write(card_path(2), std::string(NEO_MEMCARD_SIZE, 'x'));
  open_page();
  std::vector<std::string> s = run({{KEY_RIGHT}, {}, {KEY_RIGHT}, {KEY_ENTER}, {}});
  EXPECT_TRUE(shows(s.back(), "Load OK!")) << s.back();
  EXPECT_EQ(neo_memcard.inserted, 1);
  EXPECT_EQ(neo_memcard.card_number, 2);
  EXPECT_EQ(neo_memcard.data[100], 'x');
  neo_memcard.data[5] = 'y';  // the game writes to the card

  // Select on the result: back to the menu; card 3 has no file.
  s = run({{KEY_ENTER}, {}, {KEY_RIGHT}, {KEY_ENTER}, {}, {}});
  EXPECT_TRUE(shows(s[1], "Load Memory Card 002")) << s[1];
  EXPECT_TRUE(shows(s.back(), "Failed To Load Memory Card!")) << s.back();
  EXPECT_TRUE(shows(s[4], "Failed To Load Memory Card!")) << "the result stays until selected";
  EXPECT_EQ(neo_memcard.inserted, 0);
  EXPECT_EQ(neo_memcard.card_number, -1);
  const std::string saved = dir_.read(card_path(2));
  ASSERT_EQ(saved.size(), NEO_MEMCARD_SIZE);
  EXPECT_EQ(saved[5], 'y') << "the previous card was saved on eject";
  EXPECT_FALSE(dir_.exists(card_path(3)));
}

TEST_F(MemcardPageTest, CreatingAnExistingCardFailsAndLeavesItsFile) {
  const std::string old(NEO_MEMCARD_SIZE, 'o');
  dir_.write(card_path(0), old);
  open_page();
  // Two steps down from Load, past Eject, lead to Create. The card number is still 0, whose file
  // exists.
  std::vector<std::string> s = run({{KEY_DOWN}, {}, {KEY_DOWN}, {KEY_ENTER}, {}});
  EXPECT_TRUE(shows(s.back(), "Failed To Create Memory Card!\n(It already exists ?)\n")) << s.back();
  EXPECT_EQ(dir_.read(card_path(0)), old);

  // Back to the menu; card 1 is new.
  s = run({{KEY_ENTER}, {}, {KEY_RIGHT}, {KEY_ENTER}, {}});
  EXPECT_TRUE(shows(s[1], "Create Memory Card")) << s[1];
  EXPECT_TRUE(shows(s.back(), "Memory Card Created OK!")) << s.back();
  EXPECT_EQ(dir_.read(card_path(1)), std::string(NEO_MEMCARD_SIZE, '\0'));
}

TEST_F(MemcardPageTest, EjectShowsItsResult) {
  dir_.write(card_path(0), std::string(NEO_MEMCARD_SIZE, 'z'));
  open_page();
  // The first Enter loads card 0, the second dismisses that result, and Down with Enter then
  // ejects the card.
  const std::vector<std::string> s = run({{KEY_ENTER}, {}, {KEY_ENTER}, {}, {KEY_DOWN}, {KEY_ENTER}, {}});
  EXPECT_EQ(neo_memcard.inserted, 0);
  EXPECT_EQ(neo_memcard.card_number, -1);
  EXPECT_TRUE(shows(s.back(), "Memory Card Ejected!")) << s.back();
}

TEST_F(MemcardPageTest, TheManagerItemAsksForAResetAndClosesTheMenu) {
  open_page();
  // Up from Load wraps to the return item at the bottom; the second Up reaches the manager item
  // above it.
  run({{KEY_UP}, {}, {KEY_UP}, {KEY_ENTER}, {}});
  EXPECT_EQ(neo_memcard.manager_request, 1);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(ui_setup_menu_state(), 0);
}

TEST_F(MemcardPageTest, ReturnAndCancelGoBackConfigMenuCloses) {
  struct Case {
    const char* what;
    std::vector<std::vector<int>> keys;
    bool menu_open;
  } cases[] = {
      {"Return to Main Menu", {{KEY_UP}, {KEY_ENTER}, {}}, true},
      {"UI Cancel", {{KEY_ESC}, {}}, true},
      {"Config Menu", {{KEY_TAB}, {}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Menu closed; the state init drops the orientation nesting the
    // recorder's box fill relies on, so both are made again.
    rec_.reset();
    ui_state_init();
    record();
    open_page();
    // Cleared after the page is open, so the check below sees only a refresh asked for by leaving
    // it.
    full_refresh_pending = 0;
    const std::vector<std::string> s = run(c.keys);
    EXPECT_EQ(full_refresh_pending, 1);
    EXPECT_EQ(ui_setup_menu_state() != 0, c.menu_open);
    if (c.menu_open) {
      EXPECT_TRUE(shows(s.back(), "|Memory Card|")) << "the setup menu on its item: " << s.back();
    }
  }
}

TEST_F(MemcardPageTest, AnUnknownResultShowsTheInternalError) {
  ui_memcard_result = 9;
  rec_->clear();
  // The page returns the state it was given, 3, so it stays open even on a result it doesn't know.
  EXPECT_EQ(ui_memcard_page(nullptr, 3), 3);
  std::string text;
  for (const auto& [y, row] : rec_->text_rows(Machine->uifontwidth)) text += row + "\n";
  EXPECT_TRUE(shows(text, "DAMN!! Internal Error!")) << text;
}

}  // namespace
