/*
 * Captures the output of listinfo_write in a memory stream and returns it as a string.
 */
#include "support/listinfo_text.h"

#include <cstdio>
#include <cstdlib>

#include "info.h"

namespace vorn_test {

std::string listinfo_text(const GameRecord* const* games) {
  char* buf = nullptr;
  size_t len = 0;
  FILE* out = open_memstream(&buf, &len);
  if (out == nullptr) return "";
  listinfo_write(out, games);
  // Closing flushes the stream; buf and len are final only afterwards.
  std::fclose(out);
  std::string s(buf, len);
  std::free(buf);
  return s;
}

}  // namespace vorn_test
