/*
 * Runs a listed game in a temporary workspace and keeps what it prints. The constructor looks up
 * the game and its set and creates the folders for output; each run then sets the global options,
 * limits the frames and starts the session by list index. The options go back to their defaults
 * afterwards.
 */
#include "support/synthetic_sets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "config.h"
#include "machine.h"

namespace vorn_test {

std::string synthetic_set_dir() { return VORN_SYNTHETIC_DIR; }
std::string synthetic_busy_set_dir() { return VORN_SYNTHETIC_BUSY_DIR; }

SyntheticSetRun::SyntheticSetRun(const char* game, int samplerate, const std::string& dir)
    : ws_(dir.c_str()), samplerate_(samplerate), dir_(dir) {
  // For an unknown name record_ stays null and index_ stays -1, so available() must hold before
  // run() or cfg_exists() is called.
  for (int i = 0; game_list[i] != nullptr; i++)
    if (std::strcmp(game_list[i]->name, game) == 0) {
      record_ = game_list[i];
      index_ = i;
    }
  // The workspace is already the current directory, so dir should be absolute.
  set_built_ = std::filesystem::is_directory(dir_ + "/" + game);
  for (const char* dir : {"CFG", "NVRAM", "SNAP"}) ws_.dir.mkdir(dir);
  host.use_machine_rate();
}

SyntheticSetRun::~SyntheticSetRun() { run_options = RunOptions{}; }

std::string SyntheticSetRun::why() const {
  if (record_ == nullptr) return "the game is not on the list";
  return "no synthetic set in " + dir_ + " (m68k binutils or z80asm missing at build time?)";
}

bool SyntheticSetRun::cfg_exists() const {
  return romtest::file_exists(ws_.dir / ("CFG/" + std::string(record_->name) + ".cfg"));
}

bool SyntheticSetRun::make_cfg() { return run(1) == 0 && cfg_exists(); }

int SyntheticSetRun::run(int frames) {
  // Starts from the defaults, so options left by an earlier test have no effect.
  run_options = RunOptions{};
  run_options.samplerate = samplerate_;
  host.quit_after_frames(frames);
  testing::internal::CaptureStdout();
  const int result = game_session_run(index_);
  out_ = testing::internal::GetCapturedStdout();
  run_options = RunOptions{};
  return result;
}

}  // namespace vorn_test
