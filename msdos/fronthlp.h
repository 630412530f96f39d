// The front end: help, the game lists, set verification and ROM
// identification, answered before a game is chosen.
#pragma once

#include <cstdint>

struct GameRecord;

// The front end's answer when a game is to be run.
constexpr int FRONTEND_RUN_GAME = 1234;

// Handles the command line's front-end command.  Turns a leading "/" of every
// argument into "-" in place.  Returns FRONTEND_RUN_GAME when a game is to be
// run, else the exit code: 0 after help, lists and identification, 1 when a
// named game is unknown or nothing could be verified, 2 when a set is bad.
int frontend_run(int argc, char** argv);

// 0 when name matches the pattern ("*" any rest, "?" any one character or the
// end; only the first 8 characters count, case ignored), else non-zero.
int pattern_compare(const char* pattern, const char* name);

// Sort orders of game_list: descriptions, short names (byte-wise).
int compare_by_description(const void* a, const void* b);
int compare_by_name(const void* a, const void* b);

// A printf-like function that prints nothing.
int print_nothing(const char* format, ...);

// ROM identification against every ROM of game_list.  identify_path looks
// into directories (one level when descend is set) and zip files.
void identify_path(const char* path, int descend);
void identify_file(const char* path);
void identify_by_crc(const char* name, uint32_t crc, uint32_t length);
