/*
 * Supplies the texts of the user interface by number and lets a language file replace them.
 * uisting_init drops the former translations, then goes through the file line by line and uses the
 * current section name to decide whether a line describes the language or starts a pair of texts.
 * In a pair, the English line finds the number and the next line is stored as a heap copy in that
 * number's slot. Lookup prefers the slot and falls back to the built-in text when it is null. A
 * pointer it returned for a translation dies when that translation is replaced or freed, so it
 * must be fetched again after a language change.
 */
#include "ui/uitext.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "osdepend.h"
#include "ui/text_line.h"

// The position in this list is the number the callers pass, such as 49 for "Input (general)". A
// text inserted or removed in the middle renumbers all that follow. The English wording also
// serves as the key in language files, so changing it makes existing translations of that text
// miss.
const char* const ui_default_strings[UI_STRING_COUNT + 1] = {
    // general texts, units, slider names
    " Tavrel",
    "Usage of emulators in conjunction with ROMs you don't own is forbidden by copyright law.",
    "IF YOU ARE NOT LEGALLY ENTITLED TO PLAY \"%s\" ON THIS EMULATOR, PRESS ESC.",
    "Otherwise, type OK to continue",
    "Return to Main Menu",
    "Return to Prior Menu",
    "Press Any Key",
    "On",
    "Off",
    "NA",
    "OK",
    "INVALID",
    "(none)",
    "CPU",
    "Address",
    "Value",
    "Sound",
    "sound",
    "stereo",
    "Vector Game",
    "Screen Resolution",
    "Text",
    "Volume",
    "Relative",
    "ALL CHANNELS",
    "Brightness",
    "Gamma",
    "Vector Flicker",
    "Vector Intensity",
    "Overclock",
    "ALL CPUS",
    "History not available",
    // menu glyphs: triangles left and right, arrows up, down, right, left
    "\x11",
    "\x10",
    "\x18",
    "\x19",
    "\x1a",
    "\x1b",
    // known problems
    "There are known problems with this game:",
    "The colors aren't 100% accurate.",
    "The colors are completely wrong.",
    "The video emulation isn't 100% accurate.",
    "The sound emulation isn't 100% accurate.",
    "The game lacks sound.",
    "Screen flipping in cocktail mode is not supported.",
    "THIS GAME DOESN'T WORK PROPERLY",
    "The game has protection which isn't fully emulated.",
    "There are working clones of this game. They are:",
    "Type OK to continue",
    // setup menu
    "Input (general)",
    "Dip Switches",
    "Analog Controls",
    "Calibrate Joysticks",
    "Bookkeeping Info",
    "Input (this game)",
    "Game Information",
    "Game History",
    "Reset Game",
    "Return to Game",
    "Cheat",
    "Memory Card",
    // analog controls, bookkeeping
    "Key/Joy Speed",
    "Reverse",
    "Sensitivity",
    "Tickets dispensed",
    "Coin",
    "(locked)",
    // memory card
    "Load Memory Card",
    "Eject Memory Card",
    "Create Memory Card",
    "Call Memory Card Manager (RESET)",
    "Failed To Load Memory Card!",
    "Load OK!",
    "Memory Card Ejected!",
    "Memory Card Created OK!",
    "Failed To Create Memory Card!",
    "(It already exists ?)",
    "DAMN!! Internal Error!",
    // cheat engine
    "Enable/Disable a Cheat",
    "Add/Edit a Cheat",
    "Start a New Cheat Search",
    "Continue Search",
    "View Last Results",
    "Restore Previous Results",
    "Configure Watchpoints",
    "General Help",
    "Options",
    "Reload Database",
    "Watchpoint",
    "Disabled",
    "Cheats",
    "Watchpoints",
    "More Info",
    "More Info for",
    "Name",
    "Description",
    "Activation Key",
    "Code",
    "Max",
    "Set",
    "Cheat conflict found: disabling",
    "Help not available yet",
    "Number of bytes",
    "Display Type",
    "Label Type",
    "Label",
    "X Position",
    "Y Position",
    "Watch",
    "Hex",
    "Decimal",
    "Binary",
    "Lives (or another value)",
    "Timers (+/- some value)",
    "Energy (greater or less)",
    "Status (bits or flags)",
    "Slow But Sure (changed or not)",
    "Default Search Speed",
    "Fast",
    "Medium",
    "Slow",
    "Very Slow",
    "All Memory",
    "Select Memory Areas",
    "Matches found",
    "Search not initialized",
    "No previous values saved",
    "Previous values already restored",
    "Restoration successful",
    "Select a value",
    "All values saved",
    "One match found - added to list",
    nullptr,
};

UiLanguageInfo ui_language_info;

namespace {

constexpr int LINE_SIZE = 255;  // 254 characters and the terminator
constexpr UiStringId FORMAT_STRING_ID = 2;

// Owned heap copies; null means that the default applies.
char* translations[UI_STRING_SLOTS];

// Reads the next line or piece of one, without the CR of a DOS line end.
char* read_line(char* buffer, FakeFileHandle* file) {
  // The buffer must have room for LINE_SIZE characters. A longer line arrives in several calls,
  // each piece being handled as a line of its own.
  if (osd_file_gets(buffer, LINE_SIZE, file) == nullptr) return nullptr;
  return text_line_drop_cr(buffer);
}

// Without a newline strcspn gives the index of the terminator, so the line stays as it is.
void cut_newline(char* line) { line[std::strcspn(line, "\n")] = 0; }

// String 2 is printed as a format with the game's description: its
// conversions must be one %s, besides any %%.
bool takes_one_text(const char* format) {
  int texts = 0;
  for (const char* p = format; *p; p++) {
    if (*p != '%') continue;
    p++;
    if (*p == '%') continue;
    // Only a bare %s is accepted, so a width as in "%5s" is refused. A lone % at the end meets the
    // terminator here and returns, which keeps the loop from stepping past the end of the text.
    if (*p != 's') return false;
    texts++;
  }
  // "100%% %s" passes; a text with no %s or with two does not, as exactly one argument is supplied
  // when it is printed.
  return texts == 1;
}

// The copy is made before the old text is freed, so a refusal or a failed allocation leaves the
// slot as it was. When a text is translated twice, the later one stays.
void store_translation(UiStringId id, const char* text) {
  if (id == FORMAT_STRING_ID && !takes_one_text(text)) {
    errorlog_printf("language file: translation of string %d refused, it must hold one %%s\n", id);
    return;
  }
  const size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(n));
  if (copy == nullptr) return;
  std::memcpy(copy, text, n);
  std::free(translations[id]);
  translations[id] = copy;
}

// A longer value is cut to 254 characters and is terminated in any case.
void copy_field(char (&field)[255], const char* value) {
  std::snprintf(field, sizeof field, "%s", value);
}

// Splits "key=value" in place by turning the first '=' into a terminator. Keys must match exactly,
// so a space before the '=' makes the key unknown, and unknown keys are ignored. A version without
// a number leaves the field at 0.
void read_language_info(char* line) {
  char* equals = std::strchr(line, '=');
  if (equals == nullptr) return;
  *equals = 0;
  const char* key = line;
  char* value = equals + 1;
  cut_newline(value);
  if (std::strcmp(key, "Version") == 0)
    std::sscanf(value, "%d", &ui_language_info.version);
  else if (std::strcmp(key, "Language") == 0)
    copy_field(ui_language_info.language, value);
  else if (std::strcmp(key, "Author") == 0)
    copy_field(ui_language_info.author, value);
  else if (std::strcmp(key, "Font") == 0)
    copy_field(ui_language_info.font, value);
}

// A line equal to a default is followed by that id's translation.
void read_string_pair(char* line, char* buffer, FakeFileHandle* file) {
  cut_newline(line);
  // The comparison is exact and heeds case, which keeps "Sound" and "sound" apart. A line that
  // matches nothing is skipped, and the line after it is then tried as a default itself.
  for (UiStringId id = 0; id < UI_STRING_COUNT; id++) {
    if (std::strcmp(line, ui_default_strings[id]) != 0) continue;
    // The translation is taken from the file here, before the caller's loop sees it, so it may
    // begin with ';' or '[' without being read as a comment or a section.
    char* translation = read_line(buffer, file);
    if (translation == nullptr) return;
    cut_newline(translation);
    store_translation(id, translation);
    return;
  }
}

}  // namespace

// Old translations and language details go first, even when no file is given, so nothing of the
// former language remains.
int uisting_init(FakeFileHandle* file) {
  ui_strings_free();
  ui_language_info = UiLanguageInfo{};
  if (file == nullptr) return 0;

  char section[LINE_SIZE] = "";
  char line[LINE_SIZE];
  char next[LINE_SIZE];
  while (read_line(line, file) != nullptr) {
    if (line[0] == ';' || line[0] == '\n' || line[0] == 0) continue;
    if (line[0] == '[') {
      const char* name = line + 1;
      // The name ends at the bracket, or at the line's end if the bracket is missing. It is
      // shorter than the line it came from, and section is as large as line, so name and
      // terminator fit.
      const size_t n = std::strcspn(name, "]\n");
      std::memcpy(section, name, n);
      section[n] = 0;
      continue;
    }
    if (std::strcmp(section, "LangInfo") == 0)
      read_language_info(line);
    else if (std::strcmp(section, "Strings") == 0)
      read_string_pair(line, next, file);
  }
  return 0;
}

// The range test comes before the array access, so a bad number gives an empty text and never
// null.
const char* ui_string_lookup(UiStringId id) {
  if (id < 0 || id >= UI_STRING_COUNT) return "";
  return translations[id] ? translations[id] : ui_default_strings[id];
}

// Setting the slot to null makes lookup use the default again and allows this to be called
// repeatedly.
void ui_strings_free() {
  for (char*& slot : translations) {
    std::free(slot);
    slot = nullptr;
  }
}
