#include "userfile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "osdepend.h"

void user_file_say(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n >= 0) {
    std::vector<char> text(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    std::fputs(text.data(), stderr);
    errorlog_printf("%s", text.data());
  }
  va_end(args);
}

FakeFileHandle* user_file_open_read(const char* game, const char* filename, int type, bool* keep) {
  FakeFileHandle* file = osd_fopen(game, filename, type, 0);
  *keep = file == nullptr && !osd_last_open_problem().empty();
  if (*keep) user_file_say("%s; it is not replaced\n", osd_last_open_problem().c_str());
  return file;
}

bool user_file_read_failed(FakeFileHandle* file, bool* keep) {
  const int error = osd_file_error(file);
  if (error == 0) return false;
  user_file_say("%s: %s; it is not replaced\n", file->source_path.c_str(), std::strerror(error));
  *keep = true;
  return true;
}

void user_file_close_read(FakeFileHandle* file, bool* keep) {
  user_file_read_failed(file, keep);
  osd_file_close(file);
}

FakeFileHandle* user_file_open_write(const char* game, const char* filename, int type, const char* shown) {
  FakeFileHandle* file = osd_fopen(game, filename, type, 1);
  // Without a reason the file layer refused it on purpose (high scores while recording).
  if (file == nullptr && !osd_last_open_problem().empty())
    user_file_say("%s not saved: %s\n", shown, osd_last_open_problem().c_str());
  return file;
}

bool user_file_close_write(FakeFileHandle* file, const char* shown) {
  if (osd_file_close(file) == 0) return true;
  user_file_say("%s not saved: %s\n", shown, osd_last_close_problem().c_str());
  return false;
}
