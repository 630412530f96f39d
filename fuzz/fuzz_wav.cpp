// WAV samples of any bytes through the sample reader.
#include <cstdint>

#include <memory>

#include "common.h"
#include "fileio.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FakeFileHandle file;
  fuzz::load_bytes(file, data, size);
  std::unique_ptr<GameSample> sample = riff_wave_load(&file);
  // The data read never exceeds what the file holds.
  if (sample && (sample->data.size() > size || static_cast<size_t>(sample->length) != sample->data.size()))
    __builtin_trap();
  return 0;
}
