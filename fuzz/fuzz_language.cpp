// Feeds arbitrary bytes to the UI language file reader, then looks every id
// up and frees the translations.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "osdepend.h"
#include "ui/uitext.h"

namespace {
std::string file_stem;  // the file without ".lng"
volatile size_t sink;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enter_private_directory("language");
  file_stem = std::filesystem::current_path() / "fuzz";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = fopen((file_stem + ".lng").c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);

  FakeFileHandle* file = osd_fopen(nullptr, file_stem.c_str(), HOSTFILE_LANGUAGE, 0);
  if (!file) return 0;
  uisting_init(file);
  osd_file_close(file);
  size_t total = 0;
  for (int id = -1; id <= UI_STRING_COUNT; id++) total += std::strlen(ui_string_lookup(id));
  total += std::strlen(ui_language_info.language) + std::strlen(ui_language_info.font) +
           std::strlen(ui_language_info.author);
  sink = total;
  ui_strings_free();
  return 0;
}
