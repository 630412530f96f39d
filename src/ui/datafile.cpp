// History and information databases: tokenizer, index, entry reader.
#include "ui/datafile.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "osdepend.h"

namespace {

// The attached file and the offset of the next byte the reader takes.
struct Reader {
  FakeFileHandle* file = nullptr;
  int64_t offset = 0;
};
// The one reading position all functions here share. The offset must follow the stream exactly,
// because index entries are made from it, so bytes are read through take, put_back and step_back,
// and a direct seek must set it as well.
Reader reader;

// Set by datafile_build_index when the index filled up before the file ended.
bool index_left_out = false;

struct Database {
  // Holds offsets into the file, so it outlasts the open handle but is valid only for the same
  // file contents. If its allocation fails it stays null, and the next lookup tries again.
  std::unique_ptr<DatafileIndexEntry[]> index;  // null until built
};
Database history_db, info_db;

int take() {
  const int c = osd_file_getc(reader.file);
  // The end of the file takes no byte, so the offset does not move.
  if (c >= 0) reader.offset++;
  return c;
}

void put_back(int c) {
  // Ignoring the end-of-file result lets callers put back whatever take gave them without a test.
  if (c < 0) return;
  osd_file_ungetc(c, reader.file);
  reader.offset--;
}

// Goes back n bytes (more than the one push-back the stream keeps).
void step_back(int n) {
  if (osd_file_seek(reader.file, -n, SEEK_CUR) == 0) reader.offset -= n;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A word that begins with tag, ignoring case.
bool begins_with(const char* word, const char* tag) {
  // Only the start of the word has to match, so "$information" also passes for "$info". A word
  // shorter than the tag fails.
  for (; *tag; ++word, ++tag)
    if (*word == '\0' || lower(*word) != lower(*tag)) return false;
  return true;
}

bool same_name(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (lower(*a) != lower(*b)) return false;
  // Equal only if both names end together; a name that merely begins the other does not count.
  return *a == *b;
}

const GameRecord* listed_game(const char* name) {
  if (game_list == nullptr) return nullptr;
  for (const GameRecord** g = game_list; *g != nullptr; ++g)
    if ((*g)->name != nullptr && same_name((*g)->name, name)) return *g;
  return nullptr;
}

bool word_end(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == '='; }

int single(char* token, const char* text, int kind) {
  std::strcpy(token, text);
  return kind;
}

// Looks for the tag in every index entry of game and its parents.
bool read_family(const GameRecord* game, char* buffer, int size, const DatafileIndexEntry* index,
                 const char* tag) {
  // The game's own entry comes first and the nearest parent with the tag wins, so a clone without
  // text shows its parent's.
  for (const GameRecord* g = game; g != nullptr && g != &empty_game_record; g = g->parent)
    if (datafile_read_entry(g, buffer, size, index, tag) == 0) return true;
  return false;
}

// One database: opened for each lookup, indexed on first use.
bool load_from(Database& db, const std::string& name, const char* tag, const GameRecord* game, char* buffer,
               int size) {
  FakeFileHandle* file = osd_fopen(nullptr, name.c_str(), HOSTFILE_HISTORY, 0);
  if (file == nullptr) return false;
  datafile_attach(file);
  if (!db.index) {
    db.index.reset(new (std::nothrow) DatafileIndexEntry[DATAFILE_INDEX_SIZE]);
    if (db.index) {
      if (datafile_build_index(db.index.get()) == 0)
        errorlog_printf("%s: no entry names a game of this build\n", name.c_str());
      if (index_left_out)
        errorlog_printf("%s: index full at %d entries, later entries left out\n", name.c_str(),
                        DATAFILE_INDEX_USED);
    }
  }
  const bool found = db.index && read_family(game, buffer, size, db.index.get(), tag);
  osd_file_close(file);
  // The reader must not keep a pointer to the closed file; with null attached, datafile_read_entry
  // refuses to read.
  datafile_attach(nullptr);
  return found;
}

}  // namespace

void datafile_attach(FakeFileHandle* file) {
  reader.file = file;
  reader.offset = file != nullptr ? osd_file_tell(file) : 0;
  if (reader.offset < 0) reader.offset = 0;
}

// Skips blanks and single line ends, then returns the next token's kind, with its text and the
// offset of its first byte. The token buffer must hold DATAFILE_WORD_MAX characters and a
// terminator.
int datafile_read_token(char* token, int64_t* offset) {
  token[0] = '\0';
  for (;;) {
    const int64_t start = reader.offset;
    *offset = start;
    int c = take();
    if (c < 0) return DATAFILE_TOKEN_END;
    if (c == ',') return single(token, ",", DATAFILE_TOKEN_COMMA);
    if (c == '=') return single(token, "=", DATAFILE_TOKEN_EQUALS);
    if (c == '\n') {
      const int next = take();
      // The second line end goes back to begin the next token, so three in a row count as two
      // empty lines.
      put_back(next);
      if (next == '\n') return single(token, "\n", DATAFILE_TOKEN_EMPTY_LINE);
      continue;
    }
    if (c == '\r') {
      const int next = take();
      if (next == '\r') {
        put_back(next);
        return single(token, "\n", DATAFILE_TOKEN_EMPTY_LINE);
      }
      if (next == '\n') {
        const int third = take();
        if (third == '\r') {
          const int fourth = take();
          if (fourth == '\n') {
            step_back(2);  // the next line end starts at the second CR
            *offset = reader.offset;
            return single(token, "\n", DATAFILE_TOKEN_EMPTY_LINE);
          }
          // No empty line after all: the second CR and the byte after it go back to be read again,
          // or the CR alone at the end of the file.
          step_back(fourth < 0 ? 1 : 2);
        } else {
          put_back(third);
        }
        continue;
      }
      put_back(next);
      continue;
    }
    if (c < '!') continue;  // blanks, tabs and other control bytes

    int length = 0;
    for (;;) {
      // An overlong word is cut, but still read to its end, so its tail does not turn up as
      // another word.
      if (length < DATAFILE_WORD_MAX) token[length++] = static_cast<char>(c);
      c = take();
      if (c < 0) break;
      if (word_end(c)) {
        put_back(c);
        break;
      }
    }
    token[length] = '\0';
    return DATAFILE_TOKEN_WORD;
  }
}

// Makes one entry for each "$info=" list that names a listed game and returns their number. The
// array needs room for DATAFILE_INDEX_USED entries and the null one that ends it.
int datafile_build_index(DatafileIndexEntry* index) {
  index_left_out = false;
  int count = 0;
  if (reader.file != nullptr && osd_file_seek(reader.file, 0, SEEK_SET) == 0) {
    reader.offset = 0;
    char token[DATAFILE_TOKEN_SIZE];
    int64_t offset;
    int t = datafile_read_token(token, &offset);
    while (t != DATAFILE_TOKEN_END && count < DATAFILE_INDEX_USED) {
      if (t != DATAFILE_TOKEN_WORD || !begins_with(token, "$info")) {
        t = datafile_read_token(token, &offset);
        continue;
      }
      t = datafile_read_token(token, &offset);
      if (t != DATAFILE_TOKEN_EQUALS) continue;
      // The first name of the list that is a game of this build; a token
      // that ends the list is looked at again.
      t = datafile_read_token(token, &offset);
      while (t == DATAFILE_TOKEN_WORD) {
        if (const GameRecord* game = listed_game(token)) {
          // The offset is that of the name itself. In "$info=aaa,bbb" at the start of a file, with
          // only bbb listed, the entry holds 10, and reading starts there.
          index[count++] = {offset, game};
          t = datafile_read_token(token, &offset);
          break;
        }
        t = datafile_read_token(token, &offset);
        if (t != DATAFILE_TOKEN_COMMA) break;
        t = datafile_read_token(token, &offset);
      }
    }
    if (count == DATAFILE_INDEX_USED) {
      while ((t = datafile_read_token(token, &offset)) != DATAFILE_TOKEN_END) {
        if (t == DATAFILE_TOKEN_WORD && begins_with(token, "$info")) {
          index_left_out = true;
          break;
        }
      }
    }
  }
  index[count] = {0, nullptr};
  return count;
}

// Returns 0 when the tag was found, even if its text had to be cut, and 1 otherwise, with an empty
// buffer if there is one to write to. Needs a file attached and an index built from it.
int datafile_read_entry(const GameRecord* game, char* buffer, int size, const DatafileIndexEntry* index,
                        const char* tag) {
  if (buffer == nullptr || size < 1) return 1;
  buffer[0] = '\0';
  if (index == nullptr || game == nullptr || reader.file == nullptr) return 1;
  const DatafileIndexEntry* entry = index;
  while (entry->game != nullptr && entry->game != game) ++entry;
  if (entry->game == nullptr) return 1;
  if (osd_file_seek(reader.file, entry->offset, SEEK_SET) != 0) return 1;
  reader.offset = entry->offset;

  char token[DATAFILE_TOKEN_SIZE];
  int64_t offset;
  for (;;) {
    const int t = datafile_read_token(token, &offset);
    if (t == DATAFILE_TOKEN_END) return 1;
    if (t != DATAFILE_TOKEN_WORD) continue;
    if (begins_with(token, tag)) break;
    // Reaching the next "$info" means this entry lacks the tag; going on would return another
    // game's text.
    if (begins_with(token, "$info")) return 1;
  }

  int used = 0;
  bool after_empty_line = false;
  for (;;) {
    const int t = datafile_read_token(token, &offset);
    if (t == DATAFILE_TOKEN_END) break;
    // A word with "$" ends the text only right after an empty line; anywhere else it is copied as
    // part of the text.
    if (t == DATAFILE_TOKEN_WORD && token[0] == '$' && after_empty_line) break;
    const int length = static_cast<int>(std::strlen(token));
    const bool empty_line = t == DATAFILE_TOKEN_EMPTY_LINE;
    // A comma follows its word: the blank after the word goes.
    const int drop = t == DATAFILE_TOKEN_COMMA && used > 0 && buffer[used - 1] == ' ' ? 1 : 0;
    // Each token but an empty line is followed by a blank. For "Hello " and a comma, used is 6,
    // the drop is 1 and the growth 1, giving "Hello, " with used at 7.
    const int grow = length + (empty_line ? 0 : 1) - drop;
    // Stopping at equality keeps a byte for the terminator, so the text is cut between tokens, not
    // inside one.
    if (used + grow >= size) break;
    used -= drop;
    std::memcpy(buffer + used, token, static_cast<size_t>(length));
    used += length;
    if (!empty_line) buffer[used++] = ' ';
    buffer[used] = '\0';
    after_empty_line = empty_line;
  }
  return 0;
}

int datafile_load_game_text(const GameRecord* game, char* buffer, int size) {
  if (buffer == nullptr || size < 1) return 1;
  buffer[0] = '\0';
  const bool history = load_from(history_db, host_settings.historyfile_option, "$bio", game, buffer, size);
  // The second text is written over the first one's terminator. If the second lookup fails, the
  // buffer still ends there and the first text stays whole.
  const int used = static_cast<int>(std::strlen(buffer));
  bool information = false;
  if (size - used >= 1)
    information = load_from(info_db, host_settings.vorninfofile_option, "$vorn", game, buffer + used, size - used);
  return history || information ? 0 : 1;
}

// Needed when a database file is replaced or another is chosen, since the stored offsets fit only
// the file they were built from. The next lookup builds the index again.
void datafile_forget_indexes() {
  history_db.index.reset();
  info_db.index.reset();
  index_left_out = false;
}
