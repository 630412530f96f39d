// The program as a whole, run as a separate process: the real program on its
// own game list, and the same entry on the synthetic list with the headless
// host.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

struct ProgramRun {
  int exit_code;
  std::string out;
};

ProgramRun run_program(const char* binary, const std::string& args) {
  const std::string cmd = std::string(binary) + " " + args + " </dev/null 2>&1";
  ProgramRun r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(Program, WithoutArgumentsEndsWithZero) {
  vorn_test::TempDir dir;
  EXPECT_EQ(run_program(VORN_BINARY, "").exit_code, 0);
}

// An unknown name runs the game whose description is nearest (the empty list
// is covered by the game-choice tests); here it has no ROMs and ends with 1.
TEST(Program, UnknownGameRunsTheNearestByFuzzyCompare) {
  vorn_test::TempDir dir;
  const ProgramRun r = run_program(VORN_BINARY, "nosuchgame");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out.rfind("fuzzy name compare, running ", 0), 0u) << r.out;
  const std::string missing = "ERROR: required files are missing, the game cannot be run.\n";
  ASSERT_GE(r.out.size(), missing.size());
  EXPECT_EQ(r.out.substr(r.out.size() - missing.size()), missing) << r.out;
}

// Input recordings are named without extension; the file layer may keep
// them as given or as INP/<name>.inp, so both places are written and read.
class SyntheticProgramTest : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directory("INP"); }

  ProgramRun run(const std::string& args) { return run_program(VORN_SYNTHETIC_BINARY, args); }

  void write_recording(const std::string& name, const std::string& bytes) {
    dir.write(name, bytes);
    dir.write("INP/" + name + ".inp", bytes);
  }
  std::string recording(const std::string& name) {
    if (dir.exists(name)) return dir.read(name);
    return dir.read("INP/" + name + ".inp");
  }
  // The short name in the header of a recording the program wrote.
  std::string recorded_game(const std::string& name) {
    const std::string bytes = recording(name);
    EXPECT_EQ(bytes.size(), 32u);
    return std::string(bytes.c_str());
  }

  vorn_test::TempDir dir;
};

TEST_F(SyntheticProgramTest, ShortNameIgnoresCaseDirectoryAndExtension) {
  struct {
    const char* argument;
    const char* game;
  } cases[] = {
      {"synth", "synth"},
      {"SYNTHJ", "synthj"},
      {"roms/synthneo.zip", "synthneo"},
      {"'c:\\roms\\blank.zip'", "blank"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    const ProgramRun r = run(std::string(c.argument) + " -record out");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(recorded_game("out"), c.game);
  }
}

TEST_F(SyntheticProgramTest, FuzzyMatchNamesTheGameItRuns) {
  ProgramRun r = run("league -record out");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "fuzzy name compare, running synthneo\n");
  EXPECT_EQ(recorded_game("out"), "synthneo");
  // Three games score alike: the working clone of a real game wins.
  r = run("fighter -record out");
  EXPECT_EQ(r.out, "fuzzy name compare, running synthj\n");
  // A path with the other separator is cut too, so this is no fuzzy pick.
  r = run("dir/synth -record out");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(recorded_game("out"), "synth");
}

TEST_F(SyntheticProgramTest, PlaybackHeaderChoosesTheGame) {
  write_recording("rec", std::string("synthneo") + std::string(24, '\0'));
  ProgramRun r = run("synth -playback rec -record out");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "Playing back previously recorded game synthneo (Synthetic Neo League) [press return]\n");
  EXPECT_EQ(recorded_game("out"), "synthneo");

  write_recording("short", "blank");  // shorter than a header, no NUL
  r = run("synth -playback short -record out");
  EXPECT_EQ(recorded_game("out"), "blank");
}

TEST_F(SyntheticProgramTest, PlaybackWithoutUsableHeaderLeavesTheChoiceToTheCommandLine) {
  const char* recordings[][2] = {
      {"empty", ""},
      {"star", "*synthneo"},
      {"other", "SYNTHNEO"},  // the header compares case-sensitively
      {"unknown", "zzz"},
  };
  for (const auto& rec : recordings) {
    SCOPED_TRACE(rec[0]);
    write_recording(rec[0], rec[1]);
    const ProgramRun r = run(std::string("synth -playback ") + rec[0] + " -record out");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(recorded_game("out"), "synth");
  }
}

TEST_F(SyntheticProgramTest, PlaybackWithoutAGameToRunEndsWithOne) {
  const struct {
    const char* bytes;
    const char* line;
  } cases[] = {
      {"zzz", "recorded with game \"zzz\", which is not in the game list\n"},
      {"*", "the recording names no game; give the game's name as well\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    // Named like a game, the file still is no game argument.
    write_recording("synth", c.bytes);
    const std::string path = dir.path() + "/synth";
    ProgramRun r = run("-playback " + path);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, path + ": " + c.line);
    r = run("-playback " + path + " synthj -record out");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(recorded_game("out"), "synthj");
  }
}

TEST_F(SyntheticProgramTest, RecordTakesTheLastFileNamed) {
  ProgramRun r = run("synth -record first -record second");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(recorded_game("second"), "synth");
  EXPECT_EQ(recording("first"), "");
  r = run("synth -record");
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(SyntheticProgramTest, NoSoundMeansNoSampleRateWhateverWasAsked) {
  const struct {
    const char* options;
    const char* rate;
  } cases[] = {
      {"-soundcard 0 -samplerate 22050", "sample rate 0\n"},
      {"-samplerate 22050 -soundcard 0", "sample rate 0\n"},
      {"-soundcard 1 -samplerate 22050", "sample rate 22050\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const ProgramRun r = run_program((std::string("VORN_SYNTHETIC_SHOW_RATE=1 ") + VORN_SYNTHETIC_BINARY).c_str(),
                                     std::string("synth ") + c.options);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, c.rate);
  }
}

TEST_F(SyntheticProgramTest, AudioLibraryFailureEndsWithOne) {
  const ProgramRun r = run_program((std::string("VORN_SYNTHETIC_NO_AUDIO=1 ") + VORN_SYNTHETIC_BINARY).c_str(), "synth");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Unable to initialize SEAL\n");
}

TEST_F(SyntheticProgramTest, LogIsWrittenOnlyWhenAsked) {
  EXPECT_EQ(run("synth").exit_code, 0);
  EXPECT_FALSE(dir.exists("error.log"));
  EXPECT_EQ(run("synth -log -LOG").exit_code, 0);
  EXPECT_TRUE(dir.exists("error.log"));
}

}  // namespace

namespace {

// Option values are never the game's name or the front end's pattern, and an
// unknown option is said on standard error: in a game run it is ignored, with
// nothing else to do it is a usage error.
TEST_F(SyntheticProgramTest, CommandLineTable) {
  dir.write("afile", "");
  const struct {
    const char* args;
    const char* game;  // recorded into "out"; null when the run records nothing
    int exit_code;
    const char* out;   // standard output and error; null: not compared
  } cases[] = {
      {"-soundcard 0 synthj -record out", "synthj", 0, ""},
      {"-rompath ROMS2 synthneo -record out", "synthneo", 0, ""},
      {"-samplerate 22050 -inp INP -language english blank -record out", "blank", 0, ""},
      {"-224x288_h 95 -cf x.dat synthj -record out", "synthj", 0, ""},
      // Switches take no value: the next word is the game.
      {"-cheat synthj -record out", "synthj", 0, ""},
      {"-noartwork synthneo -record out", "synthneo", 0, ""},
      {"-rompath ROMS2 -verifyroms synth", nullptr, 0, "100%\r1 romsets found, 1 were OK.\n"},
      {"synth -nosuchoption -record out", "synth", 0, "Unknown option -nosuchoption: ignored\n"},
      {"-soundcard 0 synth -nosamplerate 5 -record out", "synth", 0, "Unknown option -nosamplerate: ignored\n"},
      {"-nosuchoption", nullptr, 1, nullptr},
      {"-soundcard 0", nullptr, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    std::filesystem::remove("INP/out.inp");
    std::filesystem::remove("out");
    const ProgramRun r = run(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code);
    if (c.out != nullptr) {
      EXPECT_EQ(r.out, c.out);
    }
    if (c.game != nullptr) {
      EXPECT_EQ(recorded_game("out"), c.game);
    }
  }
  // The usage error names the option before the help; the help alone is no error.
  ProgramRun r = run("-nosuchoption");
  EXPECT_EQ(r.out.rfind("Unknown option -nosuchoption\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("Usage:"), std::string::npos);
  r = run("-soundcard 0");
  EXPECT_EQ(r.out.find("Unknown option"), std::string::npos);
  EXPECT_NE(r.out.find("Usage:"), std::string::npos);
}

// A recording being played back is never emptied by the recording of the
// same run; a recording that cannot be opened or created ends the run.
TEST_F(SyntheticProgramTest, PlaybackAndRecordFilesTable) {
  const std::string header = std::string("synth") + std::string(27, '\0');
  const std::string recording_bytes = header + std::string(64, '\x11');
  dir.write("afile", "");
  std::filesystem::create_directory("sub");
  const struct {
    const char* args;
    const char* out;
  } cases[] = {
      {"-playback rec -record rec", "Cannot record to rec: it is the recording being played back\n"},
      {"synth -playback rec -record hard", "Cannot record to hard: it is the recording being played back\n"},
      {"-playback rec -record INP/rec.inp", "Cannot record to INP/rec.inp: it is the recording being played back\n"},
      {"-playback rec -record sub/../INP/rec.inp",
       "Cannot record to sub/../INP/rec.inp: it is the recording being played back\n"},
      {"-playback missing", "Cannot play back missing: no such recording\n"},
      {"synth -playback missing", "Cannot play back missing: no such recording\n"},
      {"synth -record afile/x", "Cannot record to afile/x: afile: Not a directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    dir.write("INP/rec.inp", recording_bytes);
    std::filesystem::remove("INP/hard.inp");
    std::filesystem::create_hard_link("INP/rec.inp", "INP/hard.inp");
    const ProgramRun r = run(c.args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(dir.read("INP/rec.inp"), recording_bytes);
  }
  // Another file records while the recording plays.
  dir.write("INP/rec.inp", recording_bytes);
  const ProgramRun r = run("-playback rec -record other");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(recorded_game("other"), "synth");
  EXPECT_EQ(dir.read("INP/rec.inp"), recording_bytes);
}

}  // namespace
