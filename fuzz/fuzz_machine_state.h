// A save state of any bytes loaded into a real synthetic machine (the sets
// the build writes into synthetic/, tools/synthset) with its chips, CPUs
// and timers: the game starts on the headless host, loads the input as
// position 1 after its first frame and runs four frames more.  Inputs whose
// flags byte has bit 7 clear get the running registry's signature, so that
// the data behind the header is reached.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "config.h"
#include "cpuexec.h"
#include "driver.h"
#include "fileio.h"
#include "fuzz_support.h"
#include "machine.h"
#include "state.h"
#include "support/headless_host.h"

namespace fuzz {

class MachineStateRun {
 public:
  explicit MachineStateRun(const char* game) : game_(game) {
    for (int i = 0; game_list[i] != nullptr; i++)
      if (std::strcmp(game_list[i]->name, game) == 0) index_ = i;
    if (index_ < 0 || !std::filesystem::is_directory(std::string(VORN_SYNTHETIC_DIR) + "/" + game)) std::abort();
    enter_private_directory(game);
    std::filesystem::create_directories("STA");
    host_.use_machine_rate();
    signature_ = signature_of_a_run();
  }

  void run(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() >= STATE_FILE_HEADER_SIZE && (bytes[9] & 0x80) == 0)
      for (int i = 0; i < 4; i++) bytes[20 + i] = static_cast<char>(signature_ >> (8 * i));
    write_file("STA/" + game_ + "-1.sta", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    session(5);
  }

 private:
  // The registry's signature, from a state this machine saves itself.
  uint32_t signature_of_a_run() {
    host_.on_frame([this] {
      if (++frame_ == 1) machine_request_state(STATE_REQUEST_SAVE, '1');
    });
    session(2);
    host_.on_frame([this] {
      if (++frame_ == 1) machine_request_state(STATE_REQUEST_LOAD, '1');
    });
    FILE* f = std::fopen(("STA/" + game_ + "-1.sta").c_str(), "rb");
    uint8_t head[STATE_FILE_HEADER_SIZE] = {};
    if (f == nullptr || std::fread(head, 1, sizeof head, f) != sizeof head) std::abort();
    std::fclose(f);
    return head[20] | head[21] << 8 | head[22] << 16 | static_cast<uint32_t>(head[23]) << 24;
  }

  void session(int frames) {
    fileio_reset();
    decompose_rom_sample_path(VORN_SYNTHETIC_DIR, "");
    run_options = RunOptions{};
    run_options.samplerate = 44100;
    frame_ = 0;
    host_.quit_after_frames(frames);
    game_session_run(index_);
    run_options = RunOptions{};
  }

  std::string game_;
  int index_ = -1;
  int frame_ = 0;
  uint32_t signature_ = 0;
  vorn_test::HeadlessHost host_;
};

}  // namespace fuzz

// The two entry points of a target for one game.
#define VORN_FUZZ_MACHINE_STATE(game)                                              \
  namespace {                                                                      \
  fuzz::MachineStateRun* machine_state_run;                                        \
  }                                                                                \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {                             \
    machine_state_run = new fuzz::MachineStateRun(game);                           \
    return 0;                                                                      \
  }                                                                                \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {        \
    machine_state_run->run(data, size);                                            \
    return 0;                                                                      \
  }
