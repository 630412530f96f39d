/*
 * Opens and closes the player's files, turning the file layer's error texts into messages and a
 * keep flag for the caller. A read goes through open_read, the caller's reads and close_read; a
 * write goes through open_write and close_write, whose result tells whether the save succeeded.
 */
#include "userfile.h"

#include <cstdio>
#include <cstring>

#include "osdepend.h"

void user_file_say(const std::string& line) {
  std::fputs(line.c_str(), stderr);
  // The text is passed as an argument, so a percent sign in a file name is not taken for a format.
  errorlog_printf("%s", line.c_str());
}

FakeFileHandle* user_file_open_read(const char* game, const char* filename, int type, bool* keep) {
  FakeFileHandle* file = osd_fopen(game, filename, type, 0);
  *keep = file == nullptr && !osd_last_open_problem().empty();
  if (*keep) user_file_say(osd_last_open_problem() + "; it is not replaced\n");
  return file;
}

bool user_file_read_failed(FakeFileHandle* file, bool* keep) {
  const int error = osd_file_error(file);
  if (error == 0) return false;
  user_file_say(file->source_path + ": " + std::strerror(error) + "; it is not replaced\n");
  *keep = true;
  return true;
}

void user_file_close_read(FakeFileHandle* file, bool* keep) {
  // The check must come before the close, since it takes the error and the path from the open
  // handle.
  user_file_read_failed(file, keep);
  osd_file_close(file);
}

FakeFileHandle* user_file_open_write(const char* game, const char* filename, int type, const char* shown) {
  FakeFileHandle* file = osd_fopen(game, filename, type, 1);
  // Without a reason the file layer refused it on purpose (high scores while recording).
  if (file == nullptr && !osd_last_open_problem().empty())
    user_file_say(std::string(shown) + " not saved: " + osd_last_open_problem() + "\n");
  return file;
}

bool user_file_close_write(FakeFileHandle* file, const char* shown) {
  if (osd_file_close(file) == 0) return true;
  user_file_say(std::string(shown) + " not saved: " + osd_last_close_problem() + "\n");
  return false;
}
