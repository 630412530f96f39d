// The sound output's start as the program sees it: the device prompt without
// a terminal, the null output, and a card that cannot be opened.
#include <gtest/gtest.h>

#include "support/frontend_process.h"
#include "support/temp_dir.h"

namespace {

// Runs the program on the synth game in a temporary directory of its own, so no run sees files of
// another. Rate detection is off because it would add over a second to each run.
ProcessResult run(const std::vector<std::string>& args) {
  vorn_test::TempDir dir;
  std::vector<std::string> all = {"-nosampleratedetect"};
  all.insert(all.end(), args.begin(), args.end());
  all.push_back("synth");
  return run_process(VORN_SOUND_PROGRAM, all, dir.path(), 60);
}

TEST(SoundProgram, PromptWithoutInputRunsSilently) {
  const ProcessResult r = run({});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  // rfind from position 0 returns 0 only if the output begins with this text, so nothing may be
  // printed before the prompt.
  EXPECT_EQ(r.out.rfind("\nSelect the audio device:\n   0. No sound\n   1. Null output\n   2. Allegro digital sound\n\n", 0),
            0u)
      << r.out;
}

TEST(SoundProgram, NullOutputRuns) {
  const ProcessResult r = run({"-soundcard", "1"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("initialization failed"), std::string::npos) << r.out;
}

TEST(SoundProgram, CardThatCannotBeOpenedEndsTheRun) {
  const ProcessResult r = run({"-soundcard", "2"});
  // Device 2 depends on the host's hardware: exit code 0 means it opened, and there is no failure
  // to examine.
  if (r.exit_code == 0) GTEST_SKIP() << "this machine has a sound card";
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("audio initialization failed\nUnable to initialize system\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Null output"), std::string::npos) << "no other device is tried";
}

}  // namespace
