// The option reader in-process: the switch and value rules, the game's own
// section, write-back of missing keys, conversions and clamps.
#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config.h"
#include "config_file.h"
#include "driver.h"
#include "osdepend.h"

namespace fs = std::filesystem;

namespace {

// The limits are inclusive, so this is a 384 x 224 screen. The lambda starts from a zeroed
// description and fills in what the options need.
MachineDesc raster_machine = [] {
  MachineDesc m{};
  m.visible_area = {0, 383, 16, 239};
  return m;
}();

// The vector flag makes the option reader honour "-vectorres", which it ignores for the raster
// game.
MachineDesc vector_machine = [] {
  MachineDesc m{};
  m.video_attributes = VIDEO_TYPE_VECTOR;
  return m;
}();

// The short name "rgame" is also the name of the game's own section in vorn.cfg.
GameRecord raster_game = {"src/drivers/test.c", &empty_game_record, "rgame", "Raster Game",
                          "1990", "Tester", &raster_machine, nullptr, nullptr, nullptr, 0};
GameRecord vector_game = {"src/drivers/test.c", &empty_game_record, "vgame", "Vector Game",
                          "1990", "Tester", &vector_machine, nullptr, nullptr, nullptr, 0};
// Ends with a null entry. The positions matter: parse() passes 0 for the raster game and 1 for the
// vector game.
const GameRecord* test_games[] = {&raster_game, &vector_game, nullptr};

// Gathers each logged text until a test clears it. It is a global because the hook is a plain
// function with no object to write to.
std::string log_text;
void log_hook(const char* text) { log_text += text; }

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives each test its own directory, game list and log, and puts the process-wide state back
// afterwards. A test usually calls use_file(), then parse(), then looks at the settings or at
// flushed_file().
class config_OptionsTest : public ::testing::Test {
 protected:
  // Runs once for the suite. SYSTEM_NONE brings Allegro up without a platform driver, so no
  // display is needed.
  static void SetUpTestSuite() { install_allegro(SYSTEM_NONE, &errno, atexit); }

  void SetUp() override {
    old_dir_ = fs::current_path();
    // The process id and test name keep tests that run side by side out of each other's directory.
    dir_ = fs::temp_directory_path() /
           ("vorn_options_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Makes relative file names land in the test's directory. The old path has been saved above,
    // before the change.
    fs::current_path(dir_);
    old_games_ = driver_set_game_list(test_games);
    // These are globals, so values parsed by an earlier test would otherwise still be set.
    run_options = RunOptions{};
    ignore_config_file = 0;
    log_text.clear();
    errorlog_set_hook(log_hook);
  }

  // The directory is left before it is removed, and the old game list is restored because the rest
  // of the process shares it.
  void TearDown() override {
    config_file_forget();
    errorlog_set_hook(nullptr);
    driver_set_game_list(old_games_);
    fs::current_path(old_dir_);
    fs::remove_all(dir_);
  }

  // Starts from a file with the given text.
  void use_file(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // option code is pointed at the file.
    std::ofstream(dir_ / "vorn.cfg", std::ios::binary) << text;
    config_file_use((dir_ / "vorn.cfg").c_str());
  }

  // Flushes first, so that keys added by the parse are in the file when it is read. A flush result
  // of 0 means success.
  std::string flushed_file() {
    EXPECT_EQ(config_file_flush(), 0);
    return read_file(dir_ / "vorn.cfg");
  }

  // Parses the options of a run of game 0 (or 1) with these arguments.
  void parse(std::vector<std::string> args, int game = 0, const char* romdir = "") {
    // The strings are members because argv_ points into them. They are complete before the
    // pointers are taken, as a later insertion could move them.
    args_ = std::move(args);
    args_.insert(args_.begin(), "vorn");
    argv_.clear();
    for (std::string& a : args_) argv_.push_back(a.data());
    // argv ends with a null pointer as in main(); it is not part of the count passed on.
    argv_.push_back(nullptr);
    options_parse(static_cast<int>(args_.size()), argv_.data(), game, romdir);
  }

  fs::path dir_, old_dir_;
  const GameRecord** old_games_ = nullptr;
  std::vector<std::string> args_;
  std::vector<char*> argv_;
};

// Switches store 1 for the plain form, 0 for "no" and -1 for "auto". Case does not matter and the
// last form given wins. Words without the dash and near misses such as "-noscanlinesx" leave the
// default.
TEST_F(config_OptionsTest, SwitchForms) {
  struct Case {
    std::vector<std::string> args;
    int scanlines;
    int mmx;
  } cases[] = {
      {{}, 1, -1},
      {{"-noscanlines"}, 0, -1},
      {{"-NoScanlines"}, 0, -1},
      {{"-scanlines", "-noscanlines"}, 0, -1},
      {{"-noscanlines", "-scanlines"}, 1, -1},
      {{"-autommx"}, 1, -1},
      {{"-nommx"}, 1, 0},
      {{"-MMX"}, 1, 1},
      {{"-autoscanlines", "-mmx"}, -1, 1},
      {{"scanlines", "-scanline", "-noscanlinesx"}, 1, -1},
  };
  for (const Case& c : cases) {
    // A fresh empty file for each case keeps keys written for one case from being read by the
    // next.
    use_file("");
    parse(c.args);
    EXPECT_EQ(host_settings.scanlines, c.scanlines) << c.args.size();
    EXPECT_EQ(host_settings.mmx, c.mmx) << c.args.size();
  }
}

TEST_F(config_OptionsTest, SwitchNeverTakesTheNextArgument) {
  use_file("");
  // "-nosamples" is a switch; "-samplerate" still finds its value.
  parse({"-nosamples", "-samplerate", "22050"});
  EXPECT_EQ(run_options.samples, 0);
  EXPECT_EQ(run_options.samplerate, 22050);
}

// Yes, no and auto are matched in any case and give 1, 0 and -1. A number is taken as it stands,
// so 7 stays 7, and the unknown word "maybe" gives 0.
TEST_F(config_OptionsTest, FileTextsOfSwitches) {
  use_file(
      "[config]\nscanlines = NO\nstretch = Auto\nvsync = YES\nwaitvsync = 7\n"
      "triplebuffer = maybe\n");
  parse({});
  EXPECT_EQ(host_settings.scanlines, 0);
  EXPECT_EQ(host_settings.stretch, -1);
  EXPECT_EQ(host_settings.vsync, 1);
  EXPECT_EQ(host_settings.waitvsync, 7);
  EXPECT_EQ(host_settings.triplebuffer, 0);
}

// A value in the game's section hides the one in [config]. Missing keys are written back, but not
// into the game's section.
TEST_F(config_OptionsTest, GameSectionWinsAndIsNeverWritten) {
  use_file("[config]\nsamplerate = 22050\n\n[rgame]\nsamplerate = 11025\nscanlines = no\n");
  parse({});
  EXPECT_EQ(run_options.samplerate, 11025);
  EXPECT_EQ(host_settings.scanlines, 0);
  std::string text = flushed_file();
  size_t own = text.find("[rgame]");
  ASSERT_NE(own, std::string::npos);
  // Cuts out the text from [rgame] to the next section or the end of the file. stretch was in
  // neither section, so finding it here would mean a default went to the wrong place.
  size_t next = text.find('[', own + 1);
  std::string section = text.substr(own, next == std::string::npos ? std::string::npos : next - own);
  EXPECT_EQ(section.find("stretch"), std::string::npos) << section;
  EXPECT_NE(text.find("samplerate = 22050"), std::string::npos);
}

// Game 0 is rgame, so the value under [vgame] is not used and the default of 44100 stands.
TEST_F(config_OptionsTest, OtherGamesSectionIsIgnored) {
  use_file("[vgame]\nsamplerate = 11025\n");
  parse({});
  EXPECT_EQ(run_options.samplerate, 44100);
}

TEST_F(config_OptionsTest, CommandLineBeatsFileAndGameSection) {
  use_file("[config]\nsamplerate = 22050\n[rgame]\nsamplerate = 11025\n");
  parse({"-samplerate", "30000"});
  EXPECT_EQ(run_options.samplerate, 30000);
  // "-sr" and "-samplerate" set the same option; here the later one, 9000, counts.
  parse({"-sr", "8000", "-samplerate", "9000"});
  EXPECT_EQ(run_options.samplerate, 9000);
  // Each parse starts over from the file: the result is the game section's 11025, not the 9000 of
  // the previous call.
  parse({"-samplerate"});  // as the last argument it changes nothing
  EXPECT_EQ(run_options.samplerate, 11025);
}

// -777 for an integer and 9999.0 for a real stand for "no value". Such a key gets its default, and
// the default replaces it in the file; the ordinary 3 of skiplines is kept.
TEST_F(config_OptionsTest, SentinelValuesCountAsAbsent) {
  use_file("[config]\nvgafreq = -777\nbeam = 9999.0\nskiplines = 3\n");
  parse({});
  EXPECT_EQ(host_settings.vgafreq, -1);
  EXPECT_EQ(run_options.beam, 0x10000);
  EXPECT_EQ(host_settings.skiplines, 3);
  std::string text = flushed_file();
  EXPECT_NE(text.find("vgafreq = -1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("beam = 1.000000\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("-777"), std::string::npos);
}

// Values are clamped, not refused: sample rate 5000 to 50000, volume -32 to 0, gamma 0.5 to 2,
// beam 1 to 16, flicker 0 to 100, frame skip 0 to 11. Beam is stored in 16.16 fixed point: 2.5 *
// 65536 = 0x28000. A depth of 24 becomes 0, while 15 and 32 are kept. A numeric frame skip turns
// automatic skipping off, "auto" leaves it on.
TEST_F(config_OptionsTest, ConversionsAndLimits) {
  struct Case {
    std::vector<std::string> args;
    int samplerate, volume, beam, depth, frameskip, autoframeskip;
    float gamma, flicker;
  } cases[] = {
      {{}, 44100, 0, 0x10000, 0, 0, 1, 1.0f, 0.0f},
      {{"-samplerate", "4000", "-volume", "10", "-gamma", "3", "-beam", "0.5"},
       5000, 0, 0x10000, 0, 0, 1, 2.0f, 0.0f},
      {{"-samplerate", "60000", "-volume", "-40", "-gamma", "0.1", "-beam", "20", "-flicker",
        "150"},
       50000, -32, 0x100000, 0, 0, 1, 0.5f, 100.0f},
      {{"-beam", "2.5", "-flicker", "-3", "-volume", "-12"}, 44100, -12, 0x28000, 0, 0, 1, 1.0f,
       0.0f},
      {{"-depth", "24"}, 44100, 0, 0x10000, 0, 0, 1, 1.0f, 0.0f},
      {{"-depth", "15"}, 44100, 0, 0x10000, 15, 0, 1, 1.0f, 0.0f},
      {{"-depth", "32", "-frameskip", "3"}, 44100, 0, 0x10000, 32, 3, 0, 1.0f, 0.0f},
      {{"-fs", "AUTO"}, 44100, 0, 0x10000, 0, 0, 1, 1.0f, 0.0f},
      {{"-frameskip", "99"}, 44100, 0, 0x10000, 0, 11, 0, 1.0f, 0.0f},
      {{"-frameskip", "-4"}, 44100, 0, 0x10000, 0, 0, 0, 1.0f, 0.0f},
      {{"-samplerate", "fast"}, 5000, 0, 0x10000, 0, 0, 1, 1.0f, 0.0f},
      // Text that is no number gives the default; beyond the range, the limit.
      {{"-beam", "nan", "-gamma", "NaN", "-flicker", "-nan"}, 44100, 0, 0x10000, 0, 0, 1, 1.0f, 0.0f},
      {{"-beam", "1e999", "-gamma", "-inf"}, 44100, 0, 0x100000, 0, 0, 1, 0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    use_file("");
    parse(c.args);
    // Joins the first two arguments, so a case needs either none or at least two.
    SCOPED_TRACE(c.args.empty() ? std::string("none") : c.args[0] + " " + c.args[1]);
    EXPECT_EQ(run_options.samplerate, c.samplerate);
    EXPECT_EQ(host_settings.volume, c.volume);
    EXPECT_EQ(run_options.beam, c.beam);
    EXPECT_EQ(run_options.depth, c.depth);
    EXPECT_EQ(host_settings.frameskip, c.frameskip);
    EXPECT_EQ(host_settings.autoframeskip, c.autoframeskip);
    EXPECT_FLOAT_EQ(host_settings.gamma, c.gamma);
    EXPECT_FLOAT_EQ(run_options.flicker, c.flicker);
  }
}

// The number check also covers values from the file, in [config] and in the game's section alike.
// The default is used and the log says so.
TEST_F(config_OptionsTest, RealsOfTheFileThatAreNoNumberGiveTheirDefault) {
  use_file("[config]\nbeam = nan\ngamma = nan\n[rgame]\nflicker = nan\n");
  parse({});
  EXPECT_EQ(run_options.beam, 0x10000);
  EXPECT_FLOAT_EQ(host_settings.gamma, 1.0f);
  EXPECT_FLOAT_EQ(run_options.flicker, 0.0f);
  EXPECT_NE(log_text.find("beam is not a number, using 1.000000\n"), std::string::npos) << log_text;
}

// "-hotrodse" takes precedence over "-hotrod", and "-nohotrod" does not undo it: that last case
// still gives 2.
TEST_F(config_OptionsTest, HotrodLayouts) {
  struct Case {
    std::vector<std::string> args;
    int hotrod;
  } cases[] = {{{}, 0}, {{"-hotrod"}, 1}, {{"-hotrodse"}, 2}, {{"-hotrod", "-hotrodse"}, 2},
               {{"-hotrodse", "-nohotrod"}, 2}};
  for (const Case& c : cases) {
    use_file("");
    parse(c.args);
    EXPECT_EQ(host_settings.hotrod, c.hotrod);
  }
}

// The switch is stored negated: giving "-ym3812opl" clears emulated_ym3812, which is 1 by default.
TEST_F(config_OptionsTest, InvertedOplSwitch) {
  use_file("");
  parse({});
  EXPECT_EQ(run_options.emulated_ym3812, 1);
  parse({"-ym3812opl"});
  EXPECT_EQ(run_options.emulated_ym3812, 0);
}

// "-cheat" and "-artwork" are switches on the command line; their
// directories come from section "directory" only.
TEST_F(config_OptionsTest, CheatAndArtworkAreSwitchesAndTheirDirectoriesFileKeys) {
  // "roms2" and "ART2" follow a switch and must not become directories, so the defaults "." and
  // "ARTWORK" remain. In the last case the game's own section supplies the cheat directory ahead
  // of [directory].
  const struct {
    const char* file;
    std::vector<std::string> args;
    int cheat, artwork;
    const char *cheat_dir, *artwork_dir;
  } cases[] = {
      {"", {"-cheat", "roms2"}, 1, 1, ".", "ARTWORK"},
      {"", {"-cheat", "-log"}, 1, 1, ".", "ARTWORK"},
      {"", {"-artwork", "ART2", "-noartwork"}, 0, 0, ".", "ARTWORK"},
      {"[directory]\ncheat = cdir\nartwork = adir\n", {"-cheat", "-noartwork"}, 1, 0, "cdir", "adir"},
      {"[directory]\ncheat = cdir\n\n[rgame]\ncheat = own\n", {}, 0, 1, "own", "ARTWORK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    use_file(c.file);
    log_text.clear();
    parse(c.args);
    EXPECT_EQ(run_options.cheat, c.cheat);
    EXPECT_EQ(run_options.artwork, c.artwork);
    EXPECT_EQ(directory_settings.cheat_dir, c.cheat_dir);
    EXPECT_EQ(directory_settings.artwork_dir, c.artwork_dir);
    EXPECT_NE(log_text.find(std::string("cheatdir = ") + c.cheat_dir + "\n"), std::string::npos) << log_text;
  }
}

// The centring shifts are clamped where they are read: no sum of the
// arcade-monitor timing can overflow.
TEST_F(config_OptionsTest, CentringIsClampedAtTheOption) {
  // The limits are 255 either way for centerx and 1023 for centery. -99999999999 does not fit in
  // an int and still ends at -1023.
  const struct {
    std::vector<std::string> args;
    int centerx, centery;
  } cases[] = {
      {{}, 0, 0},
      {{"-centerx", "-3", "-centery", "12"}, -3, 12},
      {{"-centerx", "2147483647", "-centery", "2147483647"}, 255, 1023},
      {{"-centerx", "-2147483648", "-centery", "-99999999999"}, -255, -1023},
  };
  for (const auto& c : cases) {
    use_file("");
    parse(c.args);
    EXPECT_EQ(host_settings.centerx, c.centerx);
    EXPECT_EQ(host_settings.centery, c.centery);
  }
}

// The short forms reach the same settings as the long keys. The cheat file list is kept as one
// text, semicolon included.
TEST_F(config_OptionsTest, ShortKeys) {
  use_file("");
  parse({"-cf", "a.dat;b.dat", "-joy", "Standard", "-fs", "2", "-sr", "11025"});
  EXPECT_EQ(host_settings.cheatfile_option, "a.dat;b.dat");
  EXPECT_EQ(host_settings.joystick, 0x53544420);
  EXPECT_EQ(host_settings.frameskip, 2);
  EXPECT_EQ(run_options.samplerate, 11025);
  EXPECT_NE(log_text.find("using joystick Standard = 53544420\n"), std::string::npos);
}

// Names are looked up without regard to case. An unknown name gives a fixed fallback: "vga" the
// same id as vesa3, "wheel" the 0 of none, "tv" the 0 of standard.
TEST_F(config_OptionsTest, LookupTables) {
  struct Case {
    const char* vesamode;
    int vesa_id;
    const char* joystick;
    int joystick_id;
    const char* monitor;
    int monitor_id;
  } cases[] = {
      {"vesa1", 0x56424531, "none", 0, "standard", 0},
      {"VESA2B", 0x56423242, "auto", -1, "NTSC", 1},
      {"vesa2l", 0x5642324c, "tgxlpt3", 0x54475833, "pal", 2},
      {"vesa3", 0x56424533, "sidewinder", 0x53574147, "arcade", 3},
      {"vga", 0x56424533, "wheel", 0, "tv", 0},
  };
  for (const Case& c : cases) {
    use_file("");
    log_text.clear();
    parse({"-vesamode", c.vesamode, "-joystick", c.joystick, "-monitor", c.monitor});
    EXPECT_EQ(host_settings.vesamode, c.vesa_id) << c.vesamode;
    EXPECT_EQ(host_settings.joystick, c.joystick_id) << c.joystick;
    EXPECT_EQ(host_settings.monitor, c.monitor_id) << c.monitor;
  }
  // The log is cleared for each case, so these messages come from the last one, the case with the
  // unknown names.
  EXPECT_NE(log_text.find("vga is not a valid entry for vesamode\n"), std::string::npos);
  EXPECT_NE(log_text.find("wheel is not a valid entry for a joystick\n"), std::string::npos);
}

// A size can follow "-resolution" or be a switch of its own, and the later one wins. A tweaked key
// such as "-224x288_h" selects its size too. A zero or too large width, or a text without an "x",
// is logged and leaves 0 x 0. "-vectorres" replaces the size for the vector game alone.
TEST_F(config_OptionsTest, Resolutions) {
  struct Case {
    std::vector<std::string> args;
    int game;
    int width, height, vector_width, vector_height;
    bool logged;
  } cases[] = {
      {{}, 0, 0, 0, 0, 0, false},
      {{"-640x480"}, 0, 640, 480, 640, 480, false},
      {{"-resolution", "800X600"}, 0, 800, 600, 800, 600, false},
      {{"-800"}, 0, 0, 0, 0, 0, false},
      {{"-224x288_h", "95"}, 0, 224, 288, 224, 288, false},
      {{"-resolution", "1024x768", "-320x240"}, 0, 320, 240, 320, 240, false},
      {{"-resolution", "0x480"}, 0, 0, 0, 0, 0, true},
      {{"-resolution", "5000x480"}, 0, 0, 0, 0, 0, true},
      {{"-resolution", "640"}, 0, 0, 0, 0, 0, true},
      {{"-resolution", "640x480", "-vectorres", "1024x768"}, 0, 640, 480, 640, 480, false},
      {{"-resolution", "640x480", "-vectorres", "1024x768"}, 1, 1024, 768, 1024, 768, false},
  };
  for (const Case& c : cases) {
    use_file("");
    log_text.clear();
    // Cleared by hand, so that a case expecting 0 cannot see the vector size of the case before
    // it.
    run_options.vector_width = run_options.vector_height = 0;
    parse(c.args, c.game);
    SCOPED_TRACE(c.args.empty() ? std::string("none") : c.args.back());
    EXPECT_EQ(host_settings.gfx_width, c.width);
    EXPECT_EQ(host_settings.gfx_height, c.height);
    EXPECT_EQ(run_options.vector_width, c.vector_width);
    EXPECT_EQ(run_options.vector_height, c.vector_height);
    EXPECT_EQ(log_text.find("is not valid") != std::string::npos, c.logged) << log_text;
  }
}

// The values are cut to a byte, not clamped: 300 & 0xff is 44. Keys that are not given keep their
// built-in values, here 84 and 9.
TEST_F(config_OptionsTest, TweakedValuesKeepTheirLowByte) {
  use_file("[tweaked]\n640x480arc_h = 300\n");
  parse({"-224x288_h", "90"});
  EXPECT_EQ(host_settings.tweaked[tweaked_key_index("224x288_h")], 90);
  EXPECT_EQ(host_settings.tweaked[tweaked_key_index("224x288_v")], 84);
  EXPECT_EQ(host_settings.tweaked[tweaked_key_index("640x480arc_h")], 300 & 0xff);
  EXPECT_EQ(host_settings.tweaked[tweaked_key_index("640x480arc_v")], 9);
  // An unknown name gives -1, so the result must be checked before it is used as an index.
  EXPECT_EQ(tweaked_key_index("nosuchmode_h"), -1);
}

// The directory the game was found in becomes the ROM path for this run. It is not written back,
// while the missing samplepath is.
TEST_F(config_OptionsTest, RomPathFromGameDirectory) {
  use_file("");
  parse({}, 0, "ROMS2");
  EXPECT_EQ(directory_settings.rompath, "ROMS2");
  EXPECT_EQ(directory_settings.samplepath, ".;SAMPLES");
  std::string text = flushed_file();
  EXPECT_EQ(text.find("rompath"), std::string::npos) << text;
  EXPECT_NE(text.find("samplepath = .;SAMPLES\n"), std::string::npos);
}

// "-romdir" is kept apart from the ROM path: it sets romdir and romdir_given, and its last use
// wins. The sample path comes from the game's section ahead of the default.
TEST_F(config_OptionsTest, RomPathAndRomDir) {
  use_file("[directory]\nrompath = /a;/b\n[rgame]\nsamplepath = own\n");
  parse({"-romdir", "x1", "-ROMDIR", "x2"});
  EXPECT_EQ(directory_settings.rompath, "/a;/b");
  EXPECT_EQ(directory_settings.samplepath, "own");
  EXPECT_TRUE(directory_settings.romdir_given);
  EXPECT_EQ(directory_settings.romdir, "x2");
  // Without a value "-romdir" counts as not given, and the flag from the first parse must be gone.
  parse({"-rompath", "c:\\roms", "-romdir"});
  EXPECT_EQ(directory_settings.rompath, "c:\\roms");
  EXPECT_FALSE(directory_settings.romdir_given);
}

// This call is made before a game is chosen, so the "inp" under [rgame] plays no part although
// rgame is on the command line.
TEST_F(config_OptionsTest, InputDirectoryReadBeforeTheGame) {
  use_file("[rgame]\ninp = OWN\n");
  std::vector<char*> argv = {const_cast<char*>("vorn"), const_cast<char*>("rgame")};
  options_read_inp_dir(2, argv.data());
  EXPECT_EQ(directory_settings.inp_dir, "INP");
  std::vector<std::string> args = {"vorn", "-inp", "rec"};
  std::vector<char*> argv2 = {args[0].data(), args[1].data(), args[2].data()};
  options_read_inp_dir(3, argv2.data());
  EXPECT_EQ(directory_settings.inp_dir, "rec");
  // The first call wrote the default INP into a new section. "rec" from the command line was used
  // but not saved.
  EXPECT_EQ(flushed_file(), "[rgame]\ninp = OWN\n\n[directory]\ninp = INP\n");
}

// The file's 22050 is passed over while the command line still works. The one key written goes
// above the first section, and the user's lines stay as they were.
TEST_F(config_OptionsTest, IgnoreConfigReadsAndWritesNothingButEmulateThree) {
  use_file("[config]\nsamplerate = 22050\n");
  ignore_config_file = 1;
  parse({"-volume", "-5"});
  EXPECT_EQ(run_options.samplerate, 44100);
  EXPECT_EQ(host_settings.volume, -5);
  EXPECT_EQ(flushed_file(), "emulate_three = no\n[config]\nsamplerate = 22050\n");
}

// The settings must hold their own copies of the text. Were they to point into the stored
// configuration, rewriting a key could change or free the text under them. The second key covers a
// value that came from a default.
TEST_F(config_OptionsTest, TextSettingsSurviveRewritingTheirKey) {
  use_file("[config]\ncheatfile = mine.dat\n");
  parse({});
  config_set_value("config", "cheatfile", "other.dat");
  config_set_value("config", "historyfile", "other.dat");
  EXPECT_EQ(host_settings.cheatfile_option, "mine.dat");
  EXPECT_EQ(host_settings.historyfile_option, "HISTORY.DAT");
}

}  // namespace
