// Command lines made of the input's bytes (arguments split at NUL, "/" kept
// out so that no path outside the working directory is named): the front end,
// then, when it would run a game, the option parse.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <allegro.h>

#include "config.h"
#include "config_file.h"
#include "fileio.h"
#include "fronthlp.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!freopen("/dev/null", "w", stdout)) return 0;
  fuzz::enter_private_directory("cmdline");
  install_allegro(SYSTEM_NONE, &errno, atexit);
  driver_set_game_list(vorn_test::synthetic_standard_list());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kMaxArguments = 24;
  std::vector<std::string> args = {"vorn"};
  std::string current;
  for (size_t i = 0; i < size && args.size() < kMaxArguments; i++) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += data[i] == '/' ? '_' : static_cast<char>(data[i]);
    }
  }
  if (!current.empty() && args.size() < kMaxArguments) args.push_back(current);
  // A leading "/" stands for "-" when the byte is 0x01: the path rule is fuzzed too.
  for (std::string& a : args)
    if (!a.empty() && a[0] == '\x01') a[0] = '/';
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());

  // The list order is sorted by some commands; every run starts from the same list.
  driver_set_game_list(vorn_test::synthetic_standard_list());
  config_file_forget();
  const int result = frontend_run(argc, argv.data());
  if (result == FRONTEND_RUN_GAME) {
    options_read_inp_dir(argc, argv.data());
    options_parse(argc, argv.data(), 0, "");
    if (run_options.language_file) osd_file_close(run_options.language_file);
    run_options.language_file = nullptr;
  }
  config_file_forget();
  return 0;
}
