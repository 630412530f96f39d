// The UI strings: the default table, lookups, and the language file reader on
// files written by the test (each also in its CR LF form).
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "config.h"
#include "machine.h"
#include "osdepend.h"
#include "support/fake_cpu.h"
#include "support/headless_host.h"
#include "support/log_capture.h"
#include "support/synthetic_games.h"
#include "support/temp_dir.h"
#include "ui/text_line.h"
#include "ui/uitext.h"

namespace {

using Translations = std::map<int, std::string>;

// Every id gives its translation in want, or else its default.
void expect_lookups(const Translations& want) {
  // All ids are walked, not just those in want, so a file line that also changed some other string
  // fails here.
  for (int id = 0; id < UI_STRING_COUNT; id++) {
    auto it = want.find(id);
    EXPECT_STREQ(ui_string_lookup(id), it != want.end() ? it->second.c_str() : ui_default_strings[id])
        << "id " << id;
  }
}

// Puts a CR before each LF, so "On\nAn\n" becomes "On\r\nAn\r\n"; a last line without a newline
// gets no CR either.
std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Translations are kept in the UI code's global state, so TearDown frees them even when a failed
// assertion ends a test early.
class uitext_File : public testing::Test {
 protected:
  void TearDown() override { ui_strings_free(); }

  // Reads a language file with this text; 0 from uisting_init is checked.
  void read_file(const std::string& text) {
    // The open below asks for "test" as a language file, so the name on disk must carry the .lng
    // extension.
    dir_.write("test.lng", text);
    FakeFileHandle* f = osd_fopen(nullptr, "test", HOSTFILE_LANGUAGE, 0);
    // A fatal failure leaves only this helper; the calling test goes on with its own checks.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(uisting_init(f), 0);
    osd_file_close(f);
  }

  vorn_test::TempDir dir_;
};

TEST(uitext_Table, HoldsTheDefaultsInIdOrder) {
  // This must hold before the duplicate check at the end, which builds a std::string from each
  // entry and can't do so from a null pointer.
  for (int id = 0; id < UI_STRING_COUNT; id++) ASSERT_NE(ui_default_strings[id], nullptr) << id;
  // The table has one entry more than there are ids: a closing null.
  EXPECT_EQ(ui_default_strings[UI_STRING_COUNT], nullptr);
  const std::map<int, std::string> spots = {
      {0, " Tavrel"},
      {2, "IF YOU ARE NOT LEGALLY ENTITLED TO PLAY \"%s\" ON THIS EMULATOR, PRESS ESC."},
      {16, "Sound"}, {17, "sound"}, {31, "History not available"},
      {32, "\x11"}, {33, "\x10"}, {34, "\x18"}, {35, "\x19"}, {36, "\x1a"}, {37, "\x1b"},
      {38, "There are known problems with this game:"}, {48, "Type OK to continue"},
      {49, "Input (general)"}, {57, "Reset Game"}, {60, "Memory Card"}, {66, "(locked)"},
      {67, "Load Memory Card"}, {77, "DAMN!! Internal Error!"}, {78, "Enable/Disable a Cheat"},
      {100, "Cheat conflict found: disabling"}, {113, "Timers (+/- some value)"},
      {131, "One match found - added to list"},
  };
  for (const auto& [id, text] : spots) EXPECT_EQ(ui_default_strings[id], text) << "id " << id;
  // A file line picks the first equal default: a repeated text could never
  // be translated under its second id.
  std::set<std::string> seen;
  // insert reports false in second when the text is already in the set, which names the later id
  // of the pair.
  for (int id = 0; id < UI_STRING_COUNT; id++) EXPECT_TRUE(seen.insert(ui_default_strings[id]).second) << id;
}

TEST(uitext_Table, LookupOutsideTheIdsIsEmpty) {
  // UI_STRING_COUNT is the index of the table's closing null, so the lookup has to answer "" there
  // instead of handing out the entry.
  for (int id : {-1, UI_STRING_COUNT, UI_STRING_COUNT + 1, INT_MIN, INT_MAX}) {
    ASSERT_NE(ui_string_lookup(id), nullptr) << id;
    EXPECT_STREQ(ui_string_lookup(id), "") << id;
  }
}

TEST(uitext_Table, NoFileKeepsTheDefaults) {
  EXPECT_EQ(uisting_init(nullptr), 0);
  expect_lookups({});
}

// want holds just the ids the file changes; expect_lookups takes the others to be at their
// defaults.
struct FileCase {
  const char* what;
  std::string text;
  Translations want;
};

// 254 characters fill one piece of a line as the reader takes it, so whatever follows on the same
// line is read as a line of its own.
const std::string long_x(254, 'x');
const std::string long_y(254, 'y');

// In [Strings] a line equal to a default makes the next line its translation, taken as it stands
// even if it is empty or starts with ';' or '['. A line that matches no default is skipped alone:
// after the 254 x's, "Reset Game" is tried as a key and "Neu" becomes string 57. String 2 is used
// as a format, so its translation must hold one %s and no other conversion, with %% allowed.
const FileCase file_cases[] = {
    {"a line that is no default translates nothing", "[Strings]\nPause\nPausa\n", {}},
    {"a default line translates its id only", "[Strings]\nReset Game\nReinicio\n", {{57, "Reinicio"}}},
    {"texts differing in case are two ids", "[Strings]\nsound\nson\nSound\nSon\n",
     {{17, "son"}, {16, "Son"}}},
    {"a later translation replaces an earlier one", "[Strings]\nOn\nAn\nOn\nEin\n", {{7, "Ein"}}},
    {"the file ends right after a key line", "[Strings]\nOff", {}},
    {"the file ends right after a key line and its newline", "[Strings]\nOff\n", {}},
    {"a translation may start with ';'", "[Strings]\nCheat\n;Truco\n", {{59, ";Truco"}}},
    {"a translation may look like a section", "[Strings]\nCode\n[Codigo]\nName\nNombre\n",
     {{97, "[Codigo]"}, {94, "Nombre"}}},
    {"an empty translation line is a translation", "[Strings]\nOn\n\nOff\nAus\n", {{7, ""}, {8, "Aus"}}},
    {"comments and empty lines between pairs", "; header\n\n[Strings]\n;On\nX\n\nOff\nAus\n", {{8, "Aus"}}},
    {"the last translation without a newline", "[Strings]\nValue\nWert", {{15, "Wert"}}},
    {"a key line with a trailing blank is no default", "[Strings]\nOn \nAn\n", {}},
    {"a menu glyph", "[Strings]\n\x10\n>\n", {{33, ">"}}},
    {"section names compare case-sensitively", "[strings]\nOn\nAn\n", {}},
    {"lines of other sections are ignored", "[Other]\nReset Game\nX\n[LangInfo]\nOn\nAn\n", {}},
    {"the section changes back", "[Other]\nOn\nAn\n[Strings]\nOff\nAus\n", {{8, "Aus"}}},
    {"a long key line is read in pieces", "[Strings]\n" + long_x + "Reset Game\nNeu\n", {{57, "Neu"}}},
    {"a long translation keeps its first piece and the rest is a line",
     "[Strings]\nOff\n" + long_y + "On\nAn\n", {{8, long_y}, {7, "An"}}},
    {"string 2 with several conversions is refused", "[Strings]\n" + std::string(ui_default_strings[2]) +
     "\n%s%s%n\n", {}},
    {"string 2 with one %s and %% is taken", "[Strings]\n" + std::string(ui_default_strings[2]) +
     "\n100%% \"%s\"\n", {{2, "100%% \"%s\""}}},
    {"string 2 with another conversion is refused", "[Strings]\n" + std::string(ui_default_strings[2]) +
     "\nJuego %d\n", {}},
    {"string 2 without a %s is refused", "[Strings]\n" + std::string(ui_default_strings[2]) +
     "\nESC\n", {}},
    {"string 2 ending in a lone % is refused", "[Strings]\n" + std::string(ui_default_strings[2]) +
     "\n%s %\n", {}},
    {"other strings take % signs as text", "[Strings]\nGamma\n%s%n%d\n", {{26, "%s%n%d"}}},
};

TEST_F(uitext_File, TranslationTable) {
  for (const FileCase& c : file_cases) {
    // Both forms must give the same lookups, so no CR may stay on a key or a translation.
    for (bool dos : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (dos ? " (CR LF)" : ""));
      read_file(dos ? crlf(c.text) : c.text);
      expect_lookups(c.want);
      ui_strings_free();
    }
  }
}

TEST_F(uitext_File, RefusedFormatIsLogged) {
  // The capture has to start before the read, since the refusal is logged while the file is being
  // read.
  vorn_test::LogCapture log;
  read_file("[Strings]\n" + std::string(ui_default_strings[2]) + "\n%s%s%n\n");
  EXPECT_NE(log.text().find("string 2"), std::string::npos) << log.text();
}

TEST_F(uitext_File, LanguageInfo) {
  struct Case {
    const char* what;
    std::string text;
    int version;
    const char* language;
    const char* author;
    // Null stands for the value of 249 f's, which is built at run time.
    const char* font;
  };
  // In the last case "Font=" and 249 f's make 254 characters, the longest line read in one piece.
  const Case cases[] = {
      {"every key", "[LangInfo]\nVersion=3\nLanguage=Deutsch\nAuthor=A. Autor\nFont=vga\n", 3, "Deutsch",
       "A. Autor", "vga"},
      {"blanks around the '=' make another key", "[LangInfo]\nVersion = 3\nLanguage =X\n", 0, "", "", ""},
      {"the value runs to the end of the line", "[LangInfo]\nAuthor=a=b ; c \n", 0, "", "a=b ; c ", ""},
      {"keys compare case-sensitively", "[LangInfo]\nversion=4\nLANGUAGE=x\n", 0, "", "", ""},
      {"a line without '=' and an empty value", "[LangInfo]\nVersion\nFont=\n", 0, "", "", ""},
      {"a later value replaces an earlier one", "[LangInfo]\nVersion=1\nVersion=12\n", 12, "", "", ""},
      {"other sections hold no info", "[Strings]\nVersion=3\n[Info]\nLanguage=x\n", 0, "", "", ""},
      {"a value as long as a line", "[LangInfo]\nFont=" + std::string(249, 'f') + "\n", 0, "", "",
       nullptr},
  };
  for (const Case& c : cases) {
    for (bool dos : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (dos ? " (CR LF)" : ""));
      read_file(dos ? crlf(c.text) : c.text);
      EXPECT_EQ(ui_language_info.version, c.version);
      EXPECT_STREQ(ui_language_info.language, c.language);
      EXPECT_STREQ(ui_language_info.author, c.author);
      EXPECT_EQ(std::string(ui_language_info.font), c.font ? c.font : std::string(249, 'f'));
      // Info lines must not change any string.
      expect_lookups({});
    }
  }
}

// The second file has neither a [LangInfo] section nor an "On" line, so version 2 and "An" must
// vanish by the second read alone, with no ui_strings_free in between.
TEST_F(uitext_File, ReadingAgainStartsFromTheDefaults) {
  read_file("[LangInfo]\nVersion=2\n[Strings]\nOn\nAn\nOff\nAus\n");
  read_file("[Strings]\nOff\nNein\n");
  EXPECT_EQ(ui_language_info.version, 0);
  expect_lookups({{8, "Nein"}});
}

TEST_F(uitext_File, FreeGivesEveryDefaultBack) {
  std::string text = "[Strings]\n";
  // Each translation is "%s" and the id: string 2 would be refused without its single %s, and the
  // number makes a mix-up of two ids show.
  for (int id = 0; id < UI_STRING_COUNT; id++) text += std::string(ui_default_strings[id]) + "\n%s " + std::to_string(id) + "\n";
  read_file(text);
  Translations all;
  for (int id = 0; id < UI_STRING_COUNT; id++) all[id] = "%s " + std::to_string(id);
  expect_lookups(all);
  ui_strings_free();
  expect_lookups({});
}

TEST(uitext_Line, DropsTheCrOfALineEnd) {
  // Only one CR goes, and only directly before the newline or the end of the text: "a\r\r\n" keeps
  // its first CR, and the one inside "a\rb\n" stays.
  const std::pair<const char*, const char*> cases[] = {
      {"abc\r\n", "abc\n"}, {"abc\n", "abc\n"}, {"\r\n", "\n"}, {"abc\r", "abc"}, {"\r", ""},
      {"", ""},            {"a\rb\n", "a\rb\n"}, {"a\r\r\n", "a\r\n"}, {"abc", "abc"},
  };
  for (const auto& [in, want] : cases) {
    char buffer[16];
    // The line is changed in place, so the literal is first copied into a writable buffer.
    std::strcpy(buffer, in);
    EXPECT_STREQ(text_line_drop_cr(buffer), want) << '"' << in << '"';
  }
}

// A game run with "-language": the core reads the file at machine start and
// frees the translations at shutdown.
std::string seen_at_init;
// Runs as the game's driver_init, while the session is still up; after the session the
// translations are gone and could no longer be seen.
void record_lookup() { seen_at_init = ui_string_lookup(57); }

TEST(uitext_Run, GameShowsTheLanguageFileAndFreesItAtTheEnd) {
  // The config file calls below are Allegro's, so the library is installed first, with no system
  // driver.
  install_allegro(SYSTEM_NONE, &errno, atexit);
  vorn_test::TempDir dir;
  dir.write("vorn.cfg", "");
  set_config_file("vorn.cfg");
  dir.write("deutsch.lng", "[LangInfo]\r\nLanguage=Deutsch\r\n[Strings]\r\nReset Game\r\nNeustart\r\n");
  vorn_test::FakeCpu fake{CPU_Z80};
  vorn_test::HeadlessHost host;
  // Ends the session by itself after two frames, so that game_session_run returns.
  host.quit_after_frames(2);
  vorn_test::SyntheticGame game{"langgame", "Language Game"};
  game.game.driver_init = record_lookup;
  vorn_test::GameListScope list{&game.game};

  run_options = RunOptions{};
  std::vector<std::string> args = {"vorn", "langgame", "-language", "deutsch"};
  // The pointers lead into the strings of args, so args must stay unchanged while argv is in use.
  // The closing null follows the C convention and is not part of the count passed on.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  options_parse(static_cast<int>(args.size()), argv.data(), 0, "");
  // Parsing the options already opens the language file; the handle stays open over the session
  // and is closed at the end of this test.
  ASSERT_NE(run_options.language_file, nullptr);

  seen_at_init.clear();
  testing::internal::CaptureStdout();
  const int result = game_session_run(0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(seen_at_init, "Neustart");
  // The info block outlasts the translations: the language name is still there after shutdown,
  // while the strings are back to their defaults.
  EXPECT_STREQ(ui_language_info.language, "Deutsch");
  expect_lookups({});

  osd_file_close(run_options.language_file);
  run_options = RunOptions{};
  // Allegro's current config file is global, so it is moved off the one this test wrote.
  set_config_file("unused.cfg");
}

}  // namespace
