// The player's own files that a run reads at its start and writes again at
// its end: cfg, NVRAM, memory-card and high-score files.  A file that is
// there but cannot be read is never replaced, and every file that cannot be
// read or saved is named, with the reason, on standard error and in the
// diagnostic log.
#pragma once

#include <string>

struct FakeFileHandle;

// Opens a file for reading as osd_fopen does.  Null when there is none or it
// cannot be opened; *keep is set when a file is there that cannot be read
// (said), and cleared otherwise.
FakeFileHandle* user_file_open_read(const char* game, const char* filename, int type, bool* keep);
// True, after saying so and setting *keep, when a read of the file failed.
bool user_file_read_failed(FakeFileHandle* file, bool* keep);
// user_file_read_failed, then the file is closed.
void user_file_close_read(FakeFileHandle* file, bool* keep);

// Opens a file for writing (through a temporary file where the type has
// one); null, after "<shown> not saved: <reason>", when it cannot be made.
FakeFileHandle* user_file_open_write(const char* game, const char* filename, int type, const char* shown);
// Closes a file of user_file_open_write; false, after "<shown> not saved:
// <reason>", when its data did not reach the disk.
bool user_file_close_write(FakeFileHandle* file, const char* shown);

// A line for the player on standard error, also put into the log.
void user_file_say(const std::string& line);
