// The history and information databases: plain text files of entries, each
// opened by a "$info=" list of game names and holding tagged texts ("$bio" in
// the history file, "$vorn" in the information file).  An index of each file
// (the offset of the first name of every list that names a game of this
// build) is built on first use and kept for the run.
#pragma once

#include <cstdint>

#include "driver.h"

struct FakeFileHandle;

constexpr int DATAFILE_INDEX_SIZE = 3000;        // entries, the end entry included
constexpr int DATAFILE_INDEX_USED = DATAFILE_INDEX_SIZE - 1;
constexpr int DATAFILE_TOKEN_SIZE = 264;         // token buffer
constexpr int DATAFILE_WORD_MAX = DATAFILE_TOKEN_SIZE - 2;  // room for the reader's blank

// One index entry; the end entry has a null game.
struct DatafileIndexEntry {
  int64_t offset;          // of the game-name token in the "$info=" list
  const GameRecord* game;
};

// Token kinds of datafile_read_token.
enum DatafileToken : int {
  DATAFILE_TOKEN_END = -1,
  DATAFILE_TOKEN_COMMA = 0,
  DATAFILE_TOKEN_EQUALS = 1,
  DATAFILE_TOKEN_WORD = 2,
  DATAFILE_TOKEN_EMPTY_LINE = 3,
};

// The open database the token reader works on; its reading offset starts at
// the file's current position.
void datafile_attach(FakeFileHandle* file);

// Reads one token from the attached file into token (DATAFILE_TOKEN_SIZE
// bytes): a word (at most DATAFILE_WORD_MAX characters), "," , "=" or "\n" for
// an empty line, "" at the end.  offset receives where the token begins.
int datafile_read_token(char* token, int64_t* offset);

// Indexes the attached file from its start into index (DATAFILE_INDEX_SIZE
// entries); the number of entries made.
int datafile_build_index(DatafileIndexEntry* index);

// Copies the text under tag (compared case-insensitively over its length) of
// the game's entry into buffer (size bytes with the terminator): 0 when the tag
// was found, 1 otherwise.
int datafile_read_entry(const GameRecord* game, char* buffer, int size, const DatafileIndexEntry* index,
                        const char* tag);

// The game's history text followed by its information text, trying the game
// and then its parents in each file: 0 when either file gave a text, 1 when
// neither did (buffer empty).
int datafile_load_game_text(const GameRecord* game, char* buffer, int size);

// Test hook: forgets both indexes (the files are indexed again on next use).
void datafile_forget_indexes();
