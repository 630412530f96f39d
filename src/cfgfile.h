// The cfg files that keep the player's input settings between runs, in the
// cfg directory, all numbers big-endian:
//
//   default.cfg  "VORNDEF" 7: for every row of the default input table the
//                type, the row's built-in sequence and its sequence in use.
//   <game>.cfg   "VORNCFG" 8: the count n of the game's input entries, its n
//                entries as built, its n live entries (sequences, DIP switch
//                and toggle settings, analog sensitivity and key delta), the
//                four coin counters, the dispensed-ticket count and the
//                mixer block of the sound system.
//
// A sequence is a 16-bit count and that many codes in their saved 32-bit
// form.  Older files (default.cfg 4-6, game cfg 5-7) hold sequences as a
// keyboard and a joystick part of N old 16-bit codes each; they are read and
// translated, and only the newest version is written.
#pragma once

#include <cstdint>

#include "input.h"

struct FakeFileHandle;

// Loads default.cfg, then the game's cfg; 1 when the game's file was found
// (whatever it held), 0 when there is none.  Ends with one port update.
int game_cfg_load();
// Saves default.cfg (and restores the default input table), then the game's cfg.
void game_cfg_save();

void default_cfg_load();
void default_cfg_save();

// Kinds of parts of an old-format sequence.
enum OldCodePart { OLD_PART_KEYBOARD, OLD_PART_JOYSTICK };

// The code an old 16-bit code of the given part stands for; CODE_NONE for
// the codes that mean none, and false when the old code is a host code that
// cannot be entered into the code table.
bool cfg_translate_old_code(OldCodePart part, uint16_t old_code, ControlCode* code);
