// The UI strings: the built-in English texts by id and their translations
// from the language file ("%s.lng", option "language").
#pragma once

struct FakeFileHandle;

// Index of a UI text, 0 to 131.
using UiStringId = int;

constexpr int UI_STRING_COUNT = 132;
// One translation slot per id and one spare.
constexpr int UI_STRING_SLOTS = UI_STRING_COUNT + 1;

// The defaults in id order, then a null end marker.  Ids 32 to 37 are the
// menu glyphs; id 2 is a format with one %s (the game's description).
extern const char* const ui_default_strings[UI_STRING_COUNT + 1];

// The [LangInfo] section of the language file, kept as read.
struct UiLanguageInfo {
  int version;
  char language[255];
  char font[255];
  char author[255];
};
extern UiLanguageInfo ui_language_info;

// Reads the translations from an open language file (null: none, the
// defaults stay).  A malformed file never fails: always 0.
int uisting_init(FakeFileHandle* file);
// The translation of id where there is one, else its default; an empty text
// for an id outside 0 to 131.
const char* ui_string_lookup(UiStringId id);
// Frees every translation: each id gives its default again.
void ui_strings_free();
