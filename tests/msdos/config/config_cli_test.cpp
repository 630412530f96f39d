// "vorn.cfg" as a game run leaves it: every key in order with its default,
// read back unchanged, overridden by the command line, ignored with
// "-ignorecfg".  The program runs over the synthetic game list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/frontend_process.h"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class config_FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vorn_cfgfile_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A game run without sound; the dummy CPU stops it at machine start.
  ProcessResult run_game(std::vector<std::string> extra) {
    std::vector<std::string> args = {"zeta", "-soundcard", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    ProcessResult r = run_process(VORN_FETEST_BINARY, args, dir_.string());
    EXPECT_FALSE(r.timed_out);
    return r;
  }

  std::string cfg() { return read_file(dir_ / "vorn.cfg"); }
  std::string log() { return read_file(dir_ / "error.log"); }
  void set_cfg(const std::string& text) { std::ofstream(dir_ / "vorn.cfg") << text; }

  fs::path dir_;
};

TEST_F(config_FileTest, FirstRunWritesEveryKeyAndSecondRunKeepsIt) {
  const std::string expected = read_file(fs::path(VORN_TEST_SRCDIR) / "data/msdos/config/first_run.cfg");
  ASSERT_FALSE(expected.empty());
  run_game({});
  EXPECT_EQ(cfg(), expected);
  run_game({"-noscanlines", "-samplerate", "11025"});
  EXPECT_EQ(cfg(), expected);
}

TEST_F(config_FileTest, FrontEndCommandsReadNoOptions) {
  ProcessResult r = run_process(VORN_FETEST_BINARY, {"-list"}, dir_.string());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_FALSE(fs::exists(dir_ / "vorn.cfg"));
}

TEST_F(config_FileTest, CommandLineOverridesFileAndGameSection) {
  set_cfg("[config]\ncheatfile = file.dat\njoystick = standard\n\n[zeta]\njoystick = dual\n");
  run_game({"-log"});
  EXPECT_NE(log().find("cheatfile = file.dat - cheatdir = .\n"), std::string::npos) << log();
  EXPECT_NE(log().find("using joystick dual = 32504144\n"), std::string::npos) << log();
  // "-cheat" is the switch: the word after it is no cheat directory.
  run_game({"-log", "/cf", "line.dat", "-joy", "none", "-cheat", "cdir"});
  EXPECT_NE(log().find("cheatfile = line.dat - cheatdir = .\n"), std::string::npos) << log();
  EXPECT_NE(log().find("using joystick none = 00000000\n"), std::string::npos) << log();
  EXPECT_NE(cfg().find("cheatfile = file.dat\n"), std::string::npos);
}

TEST_F(config_FileTest, IgnoreConfigAddsOnlyEmulateThree) {
  run_game({"-ignorecfg"});
  EXPECT_EQ(cfg(), "emulate_three = no\n");

  set_cfg("[config]\ncheatfile = file.dat\n");
  run_game({"-IGNORECFG", "-log"});
  EXPECT_EQ(cfg(), "emulate_three = no\n[config]\ncheatfile = file.dat\n");
  EXPECT_NE(log().find("cheatfile = CHEAT.DAT - cheatdir = .\n"), std::string::npos) << log();
}

}  // namespace
