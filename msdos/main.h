// The program: entry, game choice, the fatal-signal handler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The program's entry (called by main with the arguments as typed).
int vorn_main(int argc, char** argv);

// Distance between a typed game name and a description; lower is better.
int fuzzy_name_score(const char* typed, const char* description);

// The game named by the first bytes of an input recording (n bytes, at most
// 32 count): its index in game_list, or -1 when the bytes name no game.
// *has_header tells whether the bytes are a header at all (first byte an
// ASCII letter or digit).
int game_from_playback_header(const uint8_t* bytes, size_t n, bool* has_header);

// Reads the header of an open input recording and gives the game it names,
// or -1.  A file without header is put back to its start; one whose header
// names no game stays behind the bytes read.
struct FakeFileHandle;
int game_from_playback_file(FakeFileHandle* file);

// The game argument split into its directory part and its bare name.
struct GameArgument {
  std::string directory;
  std::string name;
};
GameArgument split_game_argument(const std::string& argument);

// The game chosen for a bare name: exact short name (ignoring case), else the
// best fuzzy match (*fuzzy set); -1 when game_list is empty.
int choose_game_by_name(const std::string& bare_name, bool* fuzzy);

// Waits on a terminal standard input for one key, in raw mode that is undone
// on every way out (signals too): 0 for a key, 1 for Ctrl+C, -1 at once when
// standard input is no terminal.
int osd_terminal_key_wait();
// Puts the terminal back as it was (safe in a signal handler).
void osd_terminal_restore();

// Signals: INT, TERM and HUP end the run at the next frame while the run loop
// may do so; the process then ends as the signal would.
void install_fatal_signal_handlers();
// (osd_run_loop_enter and osd_run_loop_leave: src/osdepend.h)
void osd_blocking_wait_enter();
void osd_blocking_wait_leave();
// The deferred INT or TERM, 0 when none.
int osd_pending_signal();
// Ends the process as the deferred signal would (returns when none).
void osd_raise_pending_signal();
