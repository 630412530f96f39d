// Feeds arbitrary bytes to the database reader, first as the history file,
// then as the information file: the index is built again for each input and
// the text of every game of a small list is read into a small and a large
// buffer.
#include <cstdint>
#include <cstdio>
#include <string>

#include "driver.h"
#include "fuzz_support.h"
#include "osdepend.h"
#include "ui/datafile.h"

namespace {

const GameRecord parent = {"fuzz", &empty_game_record, "synth", "Synthetic", "2001", "Fuzz",
                           nullptr, nullptr, nullptr, nullptr, 0};
const GameRecord clone = {"fuzz", &parent, "synthj", "Synthetic (Japan)", "2001", "Fuzz",
                          nullptr, nullptr, nullptr, nullptr, 0};
const GameRecord other = {"fuzz", &empty_game_record, "zeta", "Zeta", "2001", "Fuzz",
                          nullptr, nullptr, nullptr, nullptr, 0};
const GameRecord* games[] = {&parent, &clone, &other, nullptr};

std::string history_path, info_path;

void write_file(const char* name, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(name, "wb");
  if (!f) return;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
}

void read_all_texts() {
  datafile_forget_indexes();
  static char small[24], large[4096];
  for (const GameRecord* const* g = games; *g != nullptr; ++g) {
    datafile_load_game_text(*g, small, sizeof small);
    datafile_load_game_text(*g, large, sizeof large);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enter_private_directory("datafile");
  history_path = std::filesystem::current_path() / "history.dat";
  info_path = std::filesystem::current_path() / "info.dat";
  host_settings.historyfile_option = history_path;
  host_settings.vorninfofile_option = info_path;
  driver_set_game_list(games);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  write_file(history_path.c_str(), data, size);
  std::remove(info_path.c_str());
  read_all_texts();
  std::remove(history_path.c_str());
  write_file(info_path.c_str(), data, size);
  read_all_texts();
  std::remove(info_path.c_str());
  return 0;
}
