// Front-end commands: help, game lists, verification, ROM identification.
#include "fronthlp.h"

#include <dirent.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "audit.h"
#include "common.h"
#include "config.h"
#include "cpuintrf.h"
#include "driver.h"
#include "fileio.h"
#include "info.h"
#include "romload.h"
#include "sound/sndintrf.h"
#include "unzip.h"
#include "version.h"

namespace {


enum ListCommand {
  LIST_NONE,
  LIST_LIST,
  LIST_FULL,
  LIST_INFO,
  LIST_DETAILS,
  LIST_GAMELIST,
  LIST_GAMES,
  LIST_CLONES,
  LIST_SAMDIR,
  LIST_CRC,
  LIST_DUPCRC,
  LIST_WRONGMERGE,
  LIST_ROMSIZE,
  LIST_CPU,
  LIST_WRONGORIENTATION,
  LIST_WRONGFPS,
  LIST_ROMS,
  LIST_SAMPLES,
  LIST_SOURCEFILE
};

// One command-line word and what it sets in FrontEnd. Fields left at LIST_NONE or 0 set nothing,
// so a list word and a verify word on the same line do not cancel each other.
struct CommandWord {
  const char* word;
  ListCommand list;
  int verify;
  int identify;
  bool needs_pattern;
};

// The verify numbers are sums of the mode bits below: 13 is 1 + 4 + 8, 5 is 1 + 4 and 6 is 2 + 4.
// Identify 1 prints every match, 2 prints a single verdict for the path.
constexpr CommandWord command_words[] = {
    {"-list", LIST_LIST, 0, 0, false},
    {"-listfull", LIST_FULL, 0, 0, false},
    {"-listinfo", LIST_INFO, 0, 0, false},
    {"-listdetails", LIST_DETAILS, 0, 0, false},
    {"-gamelist", LIST_GAMELIST, 0, 0, false},
    {"-listgames", LIST_GAMES, 0, 0, false},
    {"-listclones", LIST_CLONES, 0, 0, false},
    {"-listsamdir", LIST_SAMDIR, 0, 0, false},
    {"-listcrc", LIST_CRC, 0, 0, false},
    {"-listdupcrc", LIST_DUPCRC, 0, 0, false},
    {"-listwrongmerge", LIST_WRONGMERGE, 0, 0, false},
    {"-listromsize", LIST_ROMSIZE, 0, 0, false},
    {"-listcpu", LIST_CPU, 0, 0, false},
    {"-wrongorientation", LIST_WRONGORIENTATION, 0, 0, false},
    {"-wrongfps", LIST_WRONGFPS, 0, 0, false},
    {"-listroms", LIST_ROMS, 0, 0, true},
    {"-listsamples", LIST_SAMPLES, 0, 0, true},
    {"-sourcefile", LIST_SOURCEFILE, 0, 0, true},
    {"-verifyroms", LIST_NONE, 1, 0, true},
    {"-verifysets", LIST_NONE, 13, 0, true},
    {"-vset", LIST_NONE, 5, 0, true},
    {"-verifysamples", LIST_NONE, 6, 0, true},
    {"-vsam", LIST_NONE, 6, 0, true},
    {"-romident", LIST_NONE, 0, 1, true},
    {"-isknown", LIST_NONE, 0, 2, true},
};

// Verify mode bits.
constexpr int VERIFY_ROMS = 1;
constexpr int VERIFY_NO_VERDICT = 2;
// Correct sets get a line of their own too; without this bit they are just counted.
constexpr int VERIFY_SHOW_GOOD = 4;
// The per-file report goes to print_nothing; the verdict lines of verify_sets still appear.
constexpr int VERIFY_QUIET_FILES = 8;

// Identification status of "-isknown".
enum IdentifyStatus { ID_NONE = 0, ID_KNOWN = 1, ID_UNKNOWN = 2, ID_PARTKNOWN = 3 };

// Collects the result over the files looked at: the first known or unknown file sets it, and one
// of the other kind turns it into ID_PARTKNOWN, where it stays. The value indexes the verdicts
// table in identify_files, so the enum's order matters.
int identify_status = ID_NONE;
// A file to identify was missing or could not be read: exit code 1.
bool identify_failed = false;
bool identify_quiet = false;

// Games that -wrongorientation leaves out although their picture is no wider than it is high.
constexpr const char* wrong_orientation_exceptions[] = {
    "crater",   "mpatrol",  "troangel", "travrusa", "kungfum",  "battroad", "vigilant",
    "sonson",   "brkthru",  "darwin",   "exprraid", "sidetrac", "targ",     "spectar",
    "venture",  "mtrap",    "pepper2",  "hardhat",  "fax",      "circus",   "robotbwl",
    "crash",    "ripcord",  "starfire", "fireone",  "renegade", "battlane", "megatack",
    "killcom",  "challeng", "kaos",     "formatz",  "bankp",    "liberatr", "toki",
    "stactics", "sprint1",  "sprint2",  "nitedrvr", "punchout", "spnchout", "armwrest",
    "route16",  "stratvox", "irobot",   "leprechn", "starcrus", "astrof",   "tomahawk",
};

// Printed through "%s", since the text contains a bare percent sign.
const char gamelist_explanation[] =
    "\n"
    "This list is generated automatically and is not 100% accurate (particularly in\n"
    "the Screen Flip column). Please let us know of any errors so we can correct\n"
    "them.\n"
    "\n"
    "Here are the meanings of the columns:\n"
    "\n"
    "Working\n"
    "=======\n"
    "  NO: Emulation is still in progress; the game does not work correctly. This\n"
    "  means anything from major problems to a black screen.\n"
    "\n"
    "Correct Colors\n"
    "==============\n"
    "    YES: Colors should be identical to the original.\n"
    "  CLOSE: Colors are nearly correct.\n"
    "     NO: Colors are completely wrong. \n"
    "  \n"
    "  Note: In some cases, the color PROMs for some games are not yet available.\n"
    "  This causes a NO GOOD DUMP KNOWN message on startup (and, of course, the game\n"
    "  has wrong colors). The game will still say YES in this column, however,\n"
    "  because the code to handle the color PROMs has been added to the driver. When\n"
    "  the PROMs are available, the colors will be correct.\n"
    "\n"
    "Sound\n"
    "=====\n"
    "  PARTIAL: Sound support is incomplete or not entirely accurate. \n"
    "\n"
    "  Note: Some original games contain analog sound circuitry, which is difficult\n"
    "  to emulate. Therefore, these emulated sounds may be significantly different.\n"
    "\n"
    "Screen Flip\n"
    "===========\n"
    "  Many games were offered in cocktail-table models, allowing two players to sit\n"
    "  across from each other; the game's image flips 180 degrees for each player's\n"
    "  turn. Some games also have a \"Flip Screen\" DIP switch setting to turn the\n"
    "  picture (particularly useful with vertical games).\n"
    "  In many cases, this feature has not yet been emulated.\n"
    "\n"
    "Internal Name\n"
    "=============\n"
    "  This is the unique name that must be used when running the game from a\n"
    "  command line.\n"
    "\n"
    "  Note: Each game's ROM set must be placed in the ROM path, either in a .zip\n"
    "  file or in a subdirectory with the game's Internal Name. The former is\n"
    "  suggested, because the files will be identified by their CRC instead of\n"
    "  requiring specific names.\n"
    "\n";

const char gamelist_rule[] =
    "+----------------------------------+-------+-------+-------+-------+----------+\n";

// Counts up to the null pointer that ends game_list, which the loops in the other functions also
// rely on.
int game_count() {
  int n = 0;
  while (game_list[n]) n++;
  return n;
}

// A clone: its parent record is a game.
bool is_clone(const GameRecord* game) {
  // A set whose parent is flagged GAME_FLAG_NOT_A_GAME counts as an original, so it stays in lists
  // made with -noclones.
  return game->parent && !(game->parent->flags & GAME_FLAG_NOT_A_GAME);
}

bool has_vector_screen(const GameRecord* game) {
  return game->machine->video_attributes & VIDEO_TYPE_VECTOR;
}

// The area's edges are inclusive: 0 to 255 is 256 pixels.
int visible_width(const GameRecord* game) {
  const ClipRect& v = game->machine->visible_area;
  return v.max_x - v.min_x + 1;
}

int visible_height(const GameRecord* game) {
  const ClipRect& v = game->machine->visible_area;
  return v.max_y - v.min_y + 1;
}

// Every ROM file entry of a game, region by region.
template <typename Fn>
void for_each_rom_file(const GameRecord* game, Fn fn) {
  for (const RomModule* region = romlist_region_start(game); region;
       region = romlist_region_advance(region)) {
    for (const RomModule* file = romlist_file_start(region); file;
         file = romlist_file_advance(file)) {
      fn(file);
    }
  }
}

std::vector<const RomModule*> rom_files(const GameRecord* game) {
  std::vector<const RomModule*> files;
  for_each_rom_file(game, [&](const RomModule* f) { files.push_back(f); });
  return files;
}

// The description as the lists show it: cut at " (", "The X" as "X, The".
std::string short_description(const char* description) {
  // The variant is cut off before the article moves, so "The X (set 2)" ends as "X, The".
  std::string text = description;
  size_t cut = text.find(" (");
  if (cut != std::string::npos) text.resize(cut);
  if (text.compare(0, 4, "The ") == 0) text = text.substr(4) + ", The";
  return text;
}

// The description from its first "(", or empty.
std::string description_variant(const char* description) {
  const char* paren = strchr(description, '(');
  return paren ? std::string(paren) : std::string();
}

// Holds what frontend_run read from the command line; run_list, verify_sets or identify_files then
// works from it. The game index in their loops is a place in game_list as it stands after any
// sorting.
struct FrontEnd {
  int argc;
  char** argv;
  // At most 8 characters and the closing zero. Empty means that no game was named, and
  // pattern_compare takes it as "*".
  char pattern[9] = {0};
  ListCommand list = LIST_NONE;
  bool show_clones = true;
  int sort = 0;  // 1 by description, 2 by short name
  int verify = 0;
  int identify = 0;

  // pattern_compare works like strcmp: 0 is a match. The clone filter has an effect only when
  // -noclones was given.
  bool listed(const GameRecord* game, bool clone_filter) const {
    if (clone_filter && !show_clones && is_clone(game)) return false;
    return pattern_compare(pattern, game->name) == 0;
  }

  int run_list();
  int list_games_brief();
  void list_full();
  void list_games();
  void list_details();
  void list_status();
  void list_clones();
  void list_dupcrc();
  void list_wrongmerge();
  void list_cpu();
  int list_roms(bool samples);
  int verify_sets();
  int identify_files();
};

static bool path_exists(const char* path) {
  struct stat st;
  // lstat looks at a link itself, so a link to nothing still counts as an existing path.
  return lstat(path, &st) == 0;
}

void print_help() {
  printf("V.O.R.N. v%s - Vornotron\n\n", vorn_version_text);
  disclaimer_print();
  printf(
      "Usage:  VORN gamename [options]\n\n"
      "        VORN -list      for a brief list of supported games\n"
      "        VORN -listfull  for a full list of supported games\n\n"
      "See README.md for a complete list of options.\n");
}

int FrontEnd::list_games_brief() {
  printf("\nVORN currently supports the following games:\n\n");
  int shown = 0;
  for (int i = 0; game_list[i]; i++) {
    if (!listed(game_list[i], true)) continue;
    printf("%-8s", game_list[i]->name);
    shown++;
    // Eight names to a row: the newline follows the eighth, and the check after the loop closes a
    // row left short.
    printf(shown % 8 == 0 ? "\n" : "  ");
  }
  if (shown % 8) printf("\n");
  printf("\n");
  int total = game_count();
  if (shown != total) printf("Total ROM sets displayed: %4d - ", shown);
  printf("Total ROM sets supported: %4d\n", total);
  return 0;
}

void FrontEnd::list_full() {
  printf("Name:     Description:\n");
  for (int i = 0; game_list[i]; i++) {
    const GameRecord* game = game_list[i];
    if (!listed(game, true)) continue;
    std::string text = short_description(game->description);
    std::string variant = description_variant(game->description);
    // Without clones the remaining set stands for its whole family, so the part that tells
    // variants apart is dropped.
    if (show_clones && !variant.empty()) text += " " + variant;
    printf("%-10s\"%s\"\n", game->name, text.c_str());
  }
}

void FrontEnd::list_games() {
  for (int i = 0; game_list[i]; i++) {
    const GameRecord* game = game_list[i];
    if (!show_clones && is_clone(game)) continue;
    // listed() cannot serve here because the pattern is matched against the description, of which
    // pattern_compare sees the first 8 characters.
    if (pattern_compare(pattern, game->description) != 0) continue;
    std::string text = short_description(game->description);
    std::string variant = description_variant(game->description);
    if (show_clones && !variant.empty()) text += " " + variant;
    printf("%-5s%-36s %s\n", game->year, game->manufacturer, text.c_str());
  }
}

void FrontEnd::list_details() {
  printf(" romname driver     ");
  for (int i = 1; i <= MAX_CPU; i++) printf("cpu %d    ", i);
  for (int i = 1; i <= MAX_SOUND; i++) printf("sound %d     ", i);
  printf("name\n");
  printf("-------- ---------- ");
  for (int i = 0; i < MAX_CPU; i++) printf("-------- ");
  for (int i = 0; i < MAX_SOUND; i++) printf("----------- ");
  printf("--------------------------\n");

  for (int i = 0; game_list[i]; i++) {
    const GameRecord* game = game_list[i];
    if (!listed(game, true)) continue;
    const char* source = game->source_file;
    // Drops the first 12 characters of the source path; the length check keeps a shorter string
    // from being read past its end.
    printf("%-8s %-10s ", game->name, strlen(source) > 12 ? source + 12 : "");
    const MachineDesc* m = game->machine;
    for (int c = 0; c < MAX_CPU; c++) {
      uint32_t type = m->cpus[c].cpu_type;
      // Brackets mark a CPU flagged for audio. Both forms fill at least 9 columns, as the
      // heading's dashes do.
      if (type & CPU_FLAG_AUDIO)
        printf("[%-6s] ", cputype_name(type & CPU_TYPE_MASK));
      else
        printf("%-8s ", cputype_name(type & CPU_TYPE_MASK));
    }
    for (int s = 0; s < MAX_SOUND; s++) {
      const SoundEntry* entry = &m->sound_entries[s];
      int count = sndintrf_chip_count(entry);
      if (count)
        printf("%dx%-9s ", count, sndintrf_type_name(entry));
      else
        printf("%-11s ", sndintrf_type_name(entry));
    }
    printf("%s\n", game->description);
  }
}

void FrontEnd::list_status() {
  printf("This is the complete list of games supported by VORN %s.\n", vorn_version_text);
  if (!show_clones)
    printf(
        "Variants of the same game are not included, you can use the -listclones command\n"
        "to get a list of the alternate versions of a given game.\n");
  printf("%s", gamelist_explanation);
  printf("%s", gamelist_rule);
  printf("|                                  |       |Correct|       |Screen | Internal |\n");
  printf("| Game Name                        |Working|Colors | Sound | Flip  |   Name   |\n");
  printf("%s", gamelist_rule);

  constexpr uint32_t broken = GAME_FLAG_NOT_WORKING | GAME_FLAG_PROTECTION;
  for (int i = 0; game_list[i]; i++) {
    const GameRecord* game = game_list[i];
    if (!listed(game, true)) continue;
    std::string text = short_description(game->description) + " ";
    if (show_clones) text += description_variant(game->description);
    // Cut and padded to 33 characters, so a long title cannot push the columns of the table apart.
    printf("| %-33.33s", text.c_str());

    uint32_t flags = game->flags;
    if (flags & broken) {
      // The family is the parent game and its clones. The search covers the whole of game_list,
      // not just the listed games, and the broken game cannot match itself. One working member
      // turns "No" into "No(1)", explained by the footnote.
      const GameRecord* head = is_clone(game) ? game->parent : game;
      bool working_variant = false;
      for (int j = 0; game_list[j] && !working_variant; j++) {
        const GameRecord* other = game_list[j];
        bool family = other == head || (is_clone(other) && other->parent == head);
        if (family && !(other->flags & broken)) working_variant = true;
      }
      printf(working_variant ? "| No(1) " : "|   No  ");
    } else {
      printf("|  Yes  ");
    }
    if (flags & GAME_FLAG_WRONG_COLORS)
      printf("|   No  ");
    else if (flags & GAME_FLAG_IMPERFECT_COLORS)
      printf("| Close ");
    else
      printf("|  Yes  ");
    if (flags & GAME_FLAG_NO_SOUND)
      printf("|   No  ");
    else if (flags & GAME_FLAG_IMPERFECT_SOUND)
      printf("|Partial");
    else
      printf("|  Yes  ");
    printf((flags & GAME_FLAG_NO_COCKTAIL) ? "|   No  " : "|  Yes  ");
    printf("| %-8s |\n", game->name);
  }
  printf("%s\n", gamelist_rule);
  printf("(1) There are variants of the game (usually bootlegs) that work correctly\n");
}

void FrontEnd::list_clones() {
  printf("Name:    Clone of:\n");
  for (int i = 0; game_list[i]; i++) {
    const GameRecord* game = game_list[i];
    if (!is_clone(game)) continue;
    // The pattern may name the clone or its parent, so a parent's name lists its whole family of
    // clones.
    if (pattern_compare(pattern, game->name) == 0 ||
        pattern_compare(pattern, game->parent->name) == 0)
      printf("%-8s %-8s\n", game->name, game->parent->name);
  }
}

// Finds equal CRCs stored under different file names in two games. Starting j after i reports a
// pair of games once and leaves out repeats within one game.
void FrontEnd::list_dupcrc() {
  for (int i = 0; game_list[i]; i++) {
    for (const RomModule* r : rom_files(game_list[i])) {
      uint32_t crc = r->crc;
      if (crc == 0) continue;
      for (int j = i + 1; game_list[j]; j++) {
        for (const RomModule* s : rom_files(game_list[j])) {
          if (s->crc == crc && strcmp(r->name, s->name) != 0)
            printf("%08x %-12s %-8s <-> %-12s %-8s\n", crc, r->name,
                   game_list[i]->name, s->name, game_list[j]->name);
        }
      }
    }
  }
}

// Compares the files of related sets. The same name with another CRC is reported first; then,
// unless the name was matched, the same CRC under another name.
void FrontEnd::list_wrongmerge() {
  for (int i = 0; game_list[i]; i++) {
    const GameRecord* a = game_list[i];
    for (const RomModule* r : rom_files(a)) {
      uint32_t crc = r->crc;
      if (crc == 0) continue;
      for (int j = 0; game_list[j]; j++) {
        const GameRecord* b = game_list[j];
        if (j == i) continue;
        // b is a clone of a, or shares a's parent pointer and comes later in the list, which keeps
        // such a pair from being compared twice.
        bool related = (is_clone(b) && b->parent == a) || (b->parent == a->parent && j > i);
        if (!related) continue;
        std::vector<const RomModule*> files = rom_files(b);
        bool matched = false;
        for (const RomModule* s : files) {
          if (strcmp(s->name, r->name) != 0) continue;
          uint32_t other = s->crc;
          // A zero or complemented CRC passes as a match, not as a conflict; identify_by_crc
          // likewise accepts the complement and prints it as (BAD).
          if (other == 0 || other == crc || other == ~crc)
            matched = true;
          else
            printf("%-12s %08x %-8s <-> %08x %-8s\n", r->name, crc, a->name, other,
                   b->name);
        }
        if (matched) continue;
        for (const RomModule* s : files) {
          if (strcmp(s->name, r->name) != 0 && s->crc == crc)
            printf("%08x %-12s %-8s <-> %-12s %-8s\n", crc, r->name, a->name,
                   s->name, b->name);
        }
      }
    }
  }
}

// A tab-separated table: a row for each year from 1980 to 1995, a column for each of the CPU types
// 1 to 3. A game counts once, by its first CPU.
void FrontEnd::list_cpu() {
  for (int t = 1; t <= 3; t++) printf("\t%s", cputype_name(t));
  printf("\n");
  for (int year = 1980; year <= 1995; year++) {
    printf("%d", year);
    for (int t = 1; t <= 3; t++) {
      int count = 0;
      for (int i = 0; game_list[i]; i++) {
        const GameRecord* game = game_list[i];
        // atoi stops at the first non-digit: a year such as "198?" reads as 198 and falls in no
        // row.
        if (is_clone(game) || atoi(game->year) != year) continue;
        if ((game->machine->cpus[0].cpu_type & CPU_TYPE_MASK) == static_cast<uint32_t>(t))
          count++;
      }
      printf("\t%d", count);
    }
    printf("\n");
  }
}

int FrontEnd::list_roms(bool samples) {
  for (int i = 0; game_list[i]; i++) {
    // The whole name must match apart from case; wildcards do not work here, as they do in the
    // lists that go through pattern_compare.
    if (strcasecmp(game_list[i]->name, pattern) == 0) {
      if (!samples) rom_requirements_print(game_list[i]->rom, pattern);
      return 0;
    }
  }
  printf("Game \"%s\" not supported!\n", pattern);
  return 1;
}

// The result becomes the exit code: 0, or 1 when -listroms or -listsamples names an unsupported
// game.
int FrontEnd::run_list() {
  switch (list) {
    case LIST_LIST:
      return list_games_brief();
    case LIST_FULL:
      list_full();
      break;
    case LIST_INFO:
      listinfo_write(stdout);
      break;
    case LIST_DETAILS:
      list_details();
      break;
    case LIST_GAMELIST:
      list_status();
      break;
    case LIST_GAMES:
      list_games();
      break;
    case LIST_CLONES:
      list_clones();
      break;
    case LIST_SAMDIR:
      printf("Name:     Samples dir:\n");
      break;
    case LIST_CRC:
      // Covers all games; neither the pattern nor -noclones narrows this list.
      for (int i = 0; game_list[i]; i++) {
        for_each_rom_file(game_list[i], [&](const RomModule* f) {
          printf("%08x %-12s %s\n", f->crc, f->name,
                 game_list[i]->description);
        });
      }
      break;
    case LIST_DUPCRC:
      list_dupcrc();
      break;
    case LIST_WRONGMERGE:
      list_wrongmerge();
      break;
    case LIST_ROMSIZE:
      for (int i = 0; game_list[i]; i++) {
        const GameRecord* game = game_list[i];
        if (is_clone(game)) continue;
        unsigned total = 0;
        for_each_rom_file(game, [&](const RomModule* f) { total += static_cast<unsigned>(romlist_file_length(f)); });
        printf("%-8s\t%-5s\t%u\n", game->name, game->year, total);
      }
      break;
    case LIST_CPU:
      list_cpu();
      break;
    case LIST_WRONGORIENTATION:
      for (int i = 0; game_list[i]; i++) {
        const GameRecord* game = game_list[i];
        if (is_clone(game) || has_vector_screen(game)) continue;
        if (visible_width(game) > visible_height(game)) continue;
        bool excepted = false;
        for (const char* name : wrong_orientation_exceptions)
          if (strcmp(name, game->name) == 0) excepted = true;
        if (!excepted)
          printf("%s %dx%d\n", game->name, visible_width(game), visible_height(game));
      }
      break;
    case LIST_WRONGFPS:
      for (int i = 0; game_list[i]; i++) {
        const GameRecord* game = game_list[i];
        if (is_clone(game) || has_vector_screen(game)) continue;
        int height = visible_height(game);
        // Picks tall raster pictures, 245 to 256 lines, that run faster than 57 frames a second.
        if (game->machine->fps > 57.0f && height >= 245 && height <= 256)
          printf("%s %dx%d %fHz\n", game->name, visible_width(game), height,
                 static_cast<double>(game->machine->fps));
      }
      break;
    case LIST_ROMS:
      return list_roms(false);
    case LIST_SAMPLES:
      return list_roms(true);
    case LIST_SOURCEFILE:
      for (int i = 0; game_list[i]; i++) {
        if (pattern_compare(pattern, game_list[i]->name) == 0)
          printf("%-8s %s\n", game_list[i]->name, game_list[i]->source_file);
      }
      break;
    case LIST_NONE:
      break;
  }
  return 0;
}

// Has the signature of print_nothing, so verify_sets can hand either one to romset_verify_print.
int print_stdout(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = vprintf(format, args);
  va_end(args);
  return n;
}

// Goes through the matching sets and returns the exit code: 0 when those found are OK, 1 when none
// was found, 2 when at least one is bad.
int FrontEnd::verify_sets() {
  // Counted beforehand for the percentage. The division by it is reached just for a matching game,
  // so it is at least 1 there.
  int matching = 0;
  for (int i = 0; game_list[i]; i++)
    if (pattern_compare(pattern, game_list[i]->name) == 0) matching++;

  bool roms = verify & VERIFY_ROMS;
  int good = 0, bad = 0, not_found = 0, progress = 0;
  for (int i = 0; game_list[i]; i++) {
    const GameRecord* game = game_list[i];
    if (pattern_compare(pattern, game->name) != 0) continue;
    options_setup_paths(argc, argv, i, nullptr);
    if (roms) {
      int verdict = romset_verify_print(
          i, (verify & VERIFY_QUIET_FILES) ? print_nothing : print_stdout);
      // A missing set gets no verdict line, and the final totals leave it out; not_found only
      // decides which message is printed when nothing was found.
      if (verdict == AUD_NOTFOUND || verdict == AUD_CLONE_NOTFOUND) {
        not_found++;
      } else {
        // The line is begun here and ended by the verdict below, so the conditions of both must
        // agree.
        if (verdict == AUD_INCORRECT || verdict == AUD_BEST_AVAILABLE ||
            (verify & VERIFY_SHOW_GOOD)) {
          printf("romset %s ", game->name);
          if (is_clone(game)) printf("[%s] ", game->parent->name);
        }
        if (!(verify & VERIFY_NO_VERDICT)) {
          if (verdict == AUD_INCORRECT) {
            printf("is bad\n");
            bad++;
          } else if (verdict == AUD_CORRECT) {
            if (verify & VERIFY_SHOW_GOOD) printf("is good\n");
            good++;
          } else if (verdict == AUD_BEST_AVAILABLE) {
            printf("is best available\n");
            good++;
          }
        }
      }
    }
    progress += 100;
    // The percentage goes to stderr and overwrites itself, apart from the report on stdout. With
    // three sets it reads 33, 66 and 100.
    fprintf(stderr, "%d%%\r", progress / matching);
  }

  if (good + bad == 0) {
    printf("%s ", roms ? "romset" : "sampleset");
    if (not_found)
      printf("\"%8s\" not found!\n", pattern);
    else
      printf("\"%8s\" not supported!\n", pattern);
    return 1;
  }
  printf("%d %s found, %d were OK.\n", good + bad, roms ? "romsets" : "samplesets", good);
  return bad ? 2 : 0;
}

int FrontEnd::identify_files() {
  identify_quiet = identify == 2;
  // The path comes from the arguments, because pattern holds 8 characters at most and has lost its
  // directory and extension.
  const int plain = first_plain_argument(argc, argv);
  if (plain >= argc) return 0;
  const char* path = argv[plain];
  identify_status = ID_NONE;
  identify_failed = false;
  identify_path(path, 1);
  if (identify == 2) {
    // Indexed by identify_status; the first entry also appears when the files looked at were all
    // judged "NOT A ROM", which leaves the status at ID_NONE.
    static const char* const verdicts[] = {"ERROR     ", "KNOWN     ", "UNKNOWN   ",
                                           "PARTKNOWN "};
    printf("%s%s\n", verdicts[identify_status], path);
  }
  // An unknown ROM is no failure; what counts is a path that could not be read.
  return identify_failed ? 1 : 0;
}

// Longer than three characters and ending in ".zip", so ".zip" alone counts.
bool ends_with_zip(const std::string& path) {
  return path.size() > 3 && strcasecmp(path.c_str() + path.size() - 4, ".zip") == 0;
}

// Files above this length are no ROMs.
constexpr uint64_t max_identify_length = 0xffffffffull;
constexpr size_t identify_chunk = 64 * 1024;

}  // namespace

// A printer that swallows its output, for callers that want the verdict without the report.
int print_nothing(const char*, ...) { return 0; }

int pattern_compare(const char* pattern, const char* name) {
  char text[2][9];
  const char* source[2] = {pattern, name};
  for (int t = 0; t < 2; t++) {
    char* s = text[t];
    // strncpy writes no closing zero when the source has 8 characters or more, hence the next
    // line.
    strncpy(s, source[t], 8);
    s[8] = '\0';
    if (s[0] == '\0') strcpy(s, "*");
    char* star = strchr(s, '*');
    // Everything from the star on becomes "?", so "c*r" means the same as "c*".
    if (star) {
      for (char* p = star; p < s + 8; p++) *p = '?';
      s[8] = '\0';
    }
    size_t len = strlen(s);
    // The fill starts one place after the closing zero, which therefore still ends the text.
    for (size_t p = len + 1; p < 8; p++) s[p] = ' ';
  }
  for (int p = 0; p < 8; p++) {
    if (text[0][p] == '?' && text[1][p] != '?')
      text[0][p] = text[1][p];
    else if (text[1][p] == '?' && text[0][p] != '?')
      text[1][p] = text[0][p];
  }
  return strcasecmp(text[0], text[1]);
}

int compare_by_description(const void* a, const void* b) {
  const GameRecord* ga = *static_cast<const GameRecord* const*>(a);
  const GameRecord* gb = *static_cast<const GameRecord* const*>(b);
  return strcmp(ga->description, gb->description);
}

int compare_by_name(const void* a, const void* b) {
  const GameRecord* ga = *static_cast<const GameRecord* const*>(a);
  const GameRecord* gb = *static_cast<const GameRecord* const*>(b);
  return strcmp(ga->name, gb->name);
}

void identify_by_crc(const char* name, uint32_t crc, uint32_t length) {
  if (!identify_quiet) {
    const char* base = name;
    // Keeps what follows the last slash or backslash, since names from a zip may contain either.
    for (const char* p = name; *p; p++)
      if (*p == '/' || *p == '\\') base = p + 1;
    printf("%-12s ", base);
  }
  int found = 0;
  for (int i = 0; game_list[i]; i++) {
    for_each_rom_file(game_list[i], [&](const RomModule* f) {
      uint32_t entry = f->crc;
      // Stays null when the entry does not match. A stored CRC that is the exact complement is
      // marked (BAD) and still counts as found.
      const char* form = nullptr;
      if (entry == crc)
        form = "= %-12s  %s\n";
      else if (entry == ~crc)
        form = "= (BAD) %-12s  %s\n";
      if (!form) return;
      if (!identify_quiet) {
        if (found) printf("             ");
        printf(form, f->name, game_list[i]->description);
      }
      found++;
    });
  }
  if (found) {
    if (identify_status == ID_NONE) identify_status = ID_KNOWN;
    if (identify_status == ID_UNKNOWN) identify_status = ID_PARTKNOWN;
    return;
  }
  // Halving until odd leaves 1 for a power of two: 4096 ends at 1 and may be a ROM, 6144 ends at 3
  // and is called no ROM. That verdict leaves identify_status alone.
  uint32_t rest = length;
  while (rest && !(rest & 1)) rest >>= 1;
  if (rest >= 2) {
    if (!identify_quiet) printf("NOT A ROM\n");
  } else {
    if (!identify_quiet) printf("NO MATCH\n");
    if (identify_status == ID_NONE) identify_status = ID_UNKNOWN;
    if (identify_status == ID_KNOWN) identify_status = ID_PARTKNOWN;
  }
}

void identify_file(const char* path) {
  FILE* f = osd_open_regular_file(path);
  if (!f) {
    struct stat st;
    // Saved at once, because the stat call below may overwrite errno.
    const int error = errno;
    printf("%s: %s\n", path, stat(path, &st) == 0 && !S_ISREG(st.st_mode) ? "not a regular file" : strerror(error));
    identify_failed = true;
    return;
  }
  // 64 bits wide, so that a file over the 32-bit limit is noticed instead of wrapping round.
  uint64_t length = 0;
  uLong crc = crc32(0L, Z_NULL, 0);
  std::vector<unsigned char> buffer(identify_chunk);
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), f)) > 0) {
    length += n;
    if (length > max_identify_length) break;
    crc = crc32(crc, buffer.data(), static_cast<uInt>(n));
  }
  // Has to be asked before fclose ends the stream. fread returns 0 at the end of the file and on
  // an error alike.
  bool failed = ferror(f) != 0;
  fclose(f);
  if (failed) {
    printf("%s: %s\n", path, "read error");
    identify_failed = true;
  }
  // An empty file is passed over in silence and leaves the status unchanged.
  if (failed || length == 0) return;
  if (length > max_identify_length) {
    if (!identify_quiet) {
      const char* base = strrchr(path, '/');
      printf("%-12s NOT A ROM\n", base ? base + 1 : path);
    }
    return;
  }
  identify_by_crc(path, static_cast<uint32_t>(crc), static_cast<uint32_t>(length));
}

// Takes a directory, a zip or a plain file. descend is 1 for the path the user gave and 0 for what
// lies in it, so subdirectories are not entered.
void identify_path(const char* path, int descend) {
  struct stat st;
  if (stat(path, &st) != 0) {
    printf("%s: %s\n", path, strerror(errno));
    identify_failed = true;
    return;
  }
  if (S_ISDIR(st.st_mode)) {
    if (!descend) return;
    DIR* dir = opendir(path);
    if (!dir) {
      printf("%s: %s\n", path, strerror(errno));
      return;
    }
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) {
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    }
    closedir(dir);
    // readdir gives no fixed order; sorting makes the report come out the same for the same files.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) identify_path((std::string(path) + "/" + n).c_str(), 0);
    return;
  }
  std::string p = path;
  if (ends_with_zip(p)) {
    ZipArchive* zip = zip_archive_open(path);
    if (!zip) {
      // A zip that cannot be opened at all (not its contents) fails the run.
      if (FILE* probe = osd_open_regular_file(path))
        fclose(probe);
      else
        identify_failed = true;
      return;
    }
    // CRC and length come from the zip's directory, so nothing is unpacked here. Entries of length
    // 0, such as folders, are skipped.
    while (const ZipDirEntry* entry = zip_dir_next(zip)) {
      if (entry->uncompressed_size != 0)
        identify_by_crc((p + "/" + entry->name).c_str(), entry->crc32,
                        entry->uncompressed_size);
    }
    zip_archive_close(zip);
    return;
  }
  identify_file(path);
}

// Reads the command line in passes whose order matters: slashes are turned into dashes, then the
// pattern is found, and then the command words, some of which count only with a pattern. Returns
// an exit code, or FRONTEND_RUN_GAME when a game is to be started.
int frontend_run(int argc, char** argv) {
  FrontEnd fe{argc, argv};
  // On Linux "/" begins a path: "/name" is read as "-name" only when name is
  // an option and nothing exists at that path.
  for (int i = 1; i < argc; i++)
    if (argv[i][0] == '/' && is_option_name(argv[i] + 1) && !path_exists(argv[i])) argv[i][0] = '-';

  // The value of a value option (the directory after -rompath) is no pattern.
  for (int i = 1; i < argc && fe.pattern[0] == '\0'; i++) {
    const char* a = argv[i];
    // Steps over the option and its value together with the loop's own i++.
    if (option_takes_value(a)) {
      i++;
      continue;
    }
    if (a[0] == '-' || a[0] == '\0') continue;
    if (a[0] == '.') {
      // A path such as "./x.zip" names a file; other words beginning with
      // "." are passed over.
      if (!path_exists(a)) continue;
      while (*a == '.' || *a == '/') a++;
      // Nothing is left of a path such as "..", so it stands for every game.
      if (*a == '\0') a = "*";
    }
    int n = 0;
    // Stops at the extension: "crater.zip" gives "crater".
    while (n < 8 && a[n] && a[n] != '.') {
      fe.pattern[n] = a[n];
      n++;
    }
    fe.pattern[n] = '\0';
  }

  bool help = false;
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    for (const CommandWord& c : command_words) {
      if (strcasecmp(a, c.word) != 0) continue;
      // Without a pattern the word has no effect, so "-verifyroms" alone ends in the help text.
      if (c.needs_pattern && fe.pattern[0] == '\0') continue;
      if (c.list != LIST_NONE) fe.list = c.list;
      if (c.verify) fe.verify = c.verify;
      if (c.identify) fe.identify = c.identify;
    }
    if (strcasecmp(a, "-noclones") == 0) fe.show_clones = false;
    if (strcasecmp(a, "-sortname") == 0) fe.sort = 1;
    if (strcasecmp(a, "-sortdriver") == 0) fe.sort = 2;
    if (strcasecmp(a, "-?") == 0 || strcasecmp(a, "-h") == 0 || strcasecmp(a, "-help") == 0)
      help = true;
  }
  // A recording to play back may name the game itself.
  bool playback = false;
  for (int i = 1; i + 1 < argc; i++)
    if (strcasecmp(argv[i], "-playback") == 0) playback = true;
  const std::vector<const char*> unknown = unknown_options(argc, argv);
  // Without a game, a list or a help request an unknown option is a usage
  // error; otherwise it is ignored, with a word.
  if (!help && fe.pattern[0] == '\0' && !playback && fe.list == LIST_NONE && fe.verify == 0) {
    for (const char* u : unknown) fprintf(stderr, "Unknown option %s\n", u);
    print_help();
    return unknown.empty() ? 0 : 1;
  }
  if (help) {
    print_help();
    return 0;
  }
  for (const char* u : unknown) fprintf(stderr, "Unknown option %s: ignored\n", u);

  if (fe.sort) {
    // Sorts game_list itself and so must precede the calls below, which walk it in order.
    // game_count leaves out the closing null pointer, which keeps its place at the end.
    qsort(game_list, game_count(), sizeof(game_list[0]),
          fe.sort == 1 ? compare_by_description : compare_by_name);
  }
  // When several kinds are given, a list comes before verifying and verifying before identifying.
  if (fe.list != LIST_NONE) return fe.run_list();
  if (fe.verify) return fe.verify_sets();
  if (fe.identify) return fe.identify_files();
  return FRONTEND_RUN_GAME;
}
