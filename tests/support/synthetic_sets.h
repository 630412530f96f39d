// Runs a game of the built-in list on its synthetic set (the sets the build
// writes into synthetic/ of the build tree, tools/synthset) with the real
// loader, machine and video, on a headless host, in a fresh workspace whose
// ROM path is the synthetic folder.
//
//   vorn_test::SyntheticSetRun run("forgottn");
//   if (!run.available()) GTEST_SKIP() << run.why();
//   ASSERT_TRUE(run.make_cfg());      // later runs find the cfg file in place
//   run.host.on_frame([&] { ... });
//   run.run(20);                      // game_session_run's result; run.out()
#pragma once

#include <string>

#include "driver.h"
#include "support/headless_host.h"
#include "support/romsets.h"

namespace vorn_test {

// The folder of the synthetic sets of this build tree, and that of the
// busy scenes' sets (the same set names).
std::string synthetic_set_dir();
std::string synthetic_busy_set_dir();

class SyntheticSetRun {
 public:
  explicit SyntheticSetRun(const char* game, int samplerate = 44100, const std::string& dir = synthetic_set_dir());
  ~SyntheticSetRun();
  SyntheticSetRun(const SyntheticSetRun&) = delete;
  SyntheticSetRun& operator=(const SyntheticSetRun&) = delete;

  // False when the game is not on the list or its set was not built.
  bool available() const { return record_ != nullptr && set_built_; }
  std::string why() const;
  const GameRecord* record() const { return record_; }

  // A one-frame run that leaves the game's cfg file behind; false when the
  // run failed or wrote none.
  bool make_cfg();
  bool cfg_exists() const;
  // Runs the game for this many frames; game_session_run's result, with the
  // standard output of the run in out().
  int run(int frames);
  const std::string& out() const { return out_; }
  // A file of the workspace (NVRAM/<game>.nv, SNAP/...).
  std::string path(const std::string& rel) const { return ws_.dir / rel; }

  HeadlessHost host;

 private:
  romtest::Workspace ws_;
  const GameRecord* record_ = nullptr;
  int index_ = -1;
  bool set_built_ = false;
  int samplerate_;
  std::string dir_;
  std::string out_;
};

}  // namespace vorn_test
