// The game information listing of "-listinfo".

#include "info.h"

#include <cstring>
#include <string>
#include <utility>

#include "cpuintrf.h"
#include "driver.h"
#include "sound/sndintrf.h"
#include "romload.h"
#include "ui/datafile.h"
#include "inptport.h"

namespace {

// Input types as the listing reads them (low byte of a definition's type word).
constexpr int kInputEnd = 1;
constexpr int kJoyFirst = 3, kJoyLast = 6;
// These code ranges are inclusive and contiguous, so a button or coin number is the offset from
// the first code plus one: type 17 is button 3.
constexpr int kDoubleJoyFirst = 7, kDoubleJoyLast = 14;
constexpr int kButtonFirst = 15, kButtonLast = 22;
constexpr int kPaddle = 26;
constexpr int kDial = 28;
constexpr int kTrackballX = 30, kTrackballY = 31;
constexpr int kStickX = 32, kStickY = 33;
constexpr int kCoinFirst = 40, kCoinLast = 43;
constexpr int kService = 48;
constexpr int kTilt = 49;
constexpr int kDipName = 50;
constexpr int kDipSetting = 51;
// Tested on the whole type word, while the codes above are compared only after masking with 0xff.
constexpr uint32_t kFourWay = 0x80000;
constexpr uint32_t kPlayerShift = 16;

// A marker pointer with all bits set, not a string: it may be compared but must not be read
// through.
const char* const kDefaultName = reinterpret_cast<const char*>(~uintptr_t(0));

// Writes s in double quotes with C-style escapes. A null pointer or the default-name marker gives
// an empty pair of quotes, so the field keeps its place in the line.
void quoted(std::FILE* out, const char* s) {
  std::fputc('"', out);
  if (s && s != kDefaultName) {
    // Bytes are read as unsigned so that values above 126 give two hex digits: 0xe9 becomes \xe9,
    // where a signed char would be widened to a negative number first.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; p++) {
      switch (*p) {
        case '\a': std::fputs("\\a", out); break;
        case '\b': std::fputs("\\b", out); break;
        case '\t': std::fputs("\\t", out); break;
        case '\n': std::fputs("\\n", out); break;
        case '\v': std::fputs("\\v", out); break;
        case '\f': std::fputs("\\f", out); break;
        case '\r': std::fputs("\\r", out); break;
        case '"': std::fputs("\\\"", out); break;
        case '\\': std::fputs("\\\\", out); break;
        default:
          if (*p < 32 || *p > 126)
            std::fprintf(out, "\\x%02x", *p);
          else
            std::fputc(*p, out);
      }
    }
  }
  std::fputc('"', out);
}

// Chip names are written without quotes, so blanks, quotes and the parentheses that delimit a
// block become underscores: "Z80 (A)" is written as Z80__A_. A null name is written as the word
// null.
void chip_name(std::FILE* out, const char* s) {
  if (!s) {
    std::fputs("null", out);
    return;
  }
  for (const char* p = s; *p; p++) {
    const char c = *p;
    std::fputc((c == ' ' || (c >= '\t' && c <= '\r') || c == '"' || c == '(' || c == ')') ? '_' : c,
               out);
  }
}

// Guards the unquoted year field: a year such as "198?" fails here and its line is left out.
bool all_digits(const char* s) {
  for (; *s; s++)
    if (*s < '0' || *s > '9')
      return false;
  return true;
}

// Each named range counts from 1: region 0x83 is cpu3, 0x8a is gfx2 and 0x92 is sound1. Numbers
// outside the ranges are written in hex.
void region_name(std::FILE* out, int n) {
  if (n >= 0x81 && n <= 0x88)
    std::fprintf(out, " region cpu%d", n - 0x80);
  else if (n >= 0x89 && n <= 0x90)
    std::fprintf(out, " region gfx%d", n - 0x88);
  else if (n == 0x91)
    std::fputs(" region proms", out);
  else if (n >= 0x92 && n <= 0x99)
    std::fprintf(out, " region sound%d", n - 0x91);
  else if (n >= 0x9a && n <= 0xa1)
    std::fprintf(out, " region user%d", n - 0x99);
  else
    std::fprintf(out, " region 0x%x", unsigned(n));
}

// Turns a null name into an empty string, so callers can compare it and test its first character.
const char* file_name(const RomModule* f) { return f->name ? f->name : ""; }

// The parent's file that a file with this CRC and name merges with: the last
// one with the same CRC and name, else the first with the same CRC.
const RomModule* merge_entry(const GameRecord* parent, uint32_t crc, const char* name) {
  // The whole parent set is walked even after a match, because a later file with both the CRC and
  // the name takes precedence over the first file with the CRC alone.
  const RomModule* first = nullptr;
  const RomModule* named = nullptr;
  for (const RomModule* r = romlist_region_start(parent); r; r = romlist_region_advance(r))
    for (const RomModule* f = romlist_file_start(r); f; f = romlist_file_advance(f)) {
      if (f->crc != crc)
        continue;
      if (!first)
        first = f;
      if (std::strcmp(file_name(f), name) == 0)
        named = f;
    }
  return named ? named : first;
}

// One line per file, each repeating the number and flags of the region it belongs to. A record
// without a ROM list writes nothing, not even romof.
void rom_lines(std::FILE* out, const GameRecord* game) {
  if (!game->rom)
    return;
  // The empty record can stand as a parent, but it is no set to name in romof.
  const GameRecord* parent = game->parent;
  if (parent && parent != &empty_game_record)
    std::fprintf(out, "\tromof %s\n", parent->name);
  for (const RomModule* region = romlist_region_start(game); region;
       region = romlist_region_advance(region)) {
    for (const RomModule* f = romlist_file_start(region); f; f = romlist_file_advance(f)) {
      const char* name = file_name(f);
      const uint32_t crc = f->crc;
      std::fputs("\trom (", out);
      if (name[0])
        std::fprintf(out, " name %s", name);
      // A zero CRC identifies no contents, so such a file is never matched: it would pair with the
      // parent's other zero entries. The merge name is the parent's, which may differ from this
      // file's own name.
      if (crc && parent)
        if (const RomModule* m = merge_entry(parent, crc, name))
          std::fprintf(out, " merge %s", file_name(m));
      std::fprintf(out, " size %llu", static_cast<unsigned long long>(romlist_file_length(f)));
      std::fprintf(out, " crc %08x", unsigned(crc));
      region_name(out, rom_region_number(region));
      const uint32_t flags = rom_region_flags(region);
      // The two words stand for exactly one flag value each; a combination such as 0x30 falls
      // through to hex.
      if (flags == 0x10)
        std::fputs(" flags dispose", out);
      else if (flags == 0x20)
        std::fputs(" flags soundonly", out);
      else if (flags)
        std::fprintf(out, " flags 0x%x", unsigned(flags));
      std::fprintf(out, " offs %x", unsigned(f->offset));
      std::fputs(" )\n", out);
    }
  }
}

// Shared by the game blocks and the BIOS block. Name and year go out bare, the free texts go
// through quoted, and absent fields give no line.
void name_lines(std::FILE* out, const GameRecord* game) {
  std::fprintf(out, "\tname %s\n", game->name);
  if (game->description) {
    std::fputs("\tdescription ", out);
    quoted(out, game->description);
    std::fputc('\n', out);
  }
  if (game->year && all_digits(game->year))
    std::fprintf(out, "\tyear %s\n", game->year);
  if (game->manufacturer) {
    std::fputs("\tmanufacturer ", out);
    quoted(out, game->manufacturer);
    std::fputc('\n', out);
  }
}

// CPUs come first, then sound chips, both in slot order. An unused slot is skipped rather than
// ending the scan, so gaps in the tables are allowed.
void chip_lines(std::FILE* out, const MachineDesc* drv) {
  for (int i = 0; i < MAX_CPU; i++) {
    const uint32_t type = drv->cpus[i].cpu_type;
    if (type == 0)
      continue;
    std::fputs("\tchip (", out);
    // The audio flag is part of the CPU type word, which is why the name lookup below takes the
    // number extracted from it.
    std::fputs((type & CPU_FLAG_AUDIO) ? " type cpu flags audio" : " type cpu", out);
    std::fputs(" name ", out);
    chip_name(out, cputype_name(cpu_type_number(type)));
    std::fprintf(out, " clock %d", drv->cpus[i].clock);
    std::fputs(" )\n", out);
  }
  for (int i = 0; i < MAX_SOUND; i++) {
    const SoundEntry* e = &drv->sound_entries[i];
    if (e->type == SOUND_NONE)
      continue;
    const int count = sndintrf_chip_count(e);
    const int clock = sndintrf_chip_clock(e);
    // One line per chip: an entry with two chips gives two identical lines, and a count of 0 or
    // less still gives one.
    for (int k = 0; k < (count > 1 ? count : 1); k++) {
      std::fputs("\tchip ( type audio name ", out);
      chip_name(out, sndintrf_type_name(e));
      if (clock)
        std::fprintf(out, " clock %d", clock);
      std::fputs(" )\n", out);
    }
  }
}

// Size and aspect ratio are given as the player sees them, so both are swapped for a game turned
// by ORIENT_SWAPXY. Vector screens have no pixel size to report.
void video_line(std::FILE* out, const GameRecord* game, const MachineDesc* drv) {
  const uint32_t attr = drv->video_attributes;
  const bool vertical = (game->flags & ORIENT_SWAPXY) != 0;
  std::fputs("\tvideo (", out);
  std::fputs((attr & VIDEO_TYPE_VECTOR) ? " screen vector" : " screen raster", out);
  std::fprintf(out, " orientation %s", vertical ? "vertical" : "horizontal");
  if (!(attr & VIDEO_TYPE_VECTOR)) {
    // The area's limits are inclusive, hence the + 1: columns 0 to 287 and rows 0 to 223 make 288
    // x 224, written as x 224 y 288 when vertical.
    int x = drv->visible_area.max_x - drv->visible_area.min_x + 1;
    int y = drv->visible_area.max_y - drv->visible_area.min_y + 1;
    if (vertical)
      std::swap(x, y);
    std::fprintf(out, " x %d y %d", x, y);
  }
  // The aspect ratio is packed in the attribute word, horizontal part in bits 24-31 and vertical
  // part in bits 16-23.
  int ax = int((attr >> 24) & 0xff), ay = int((attr >> 16) & 0xff);
  if (vertical)
    std::swap(ax, ay);
  // Without a stored ratio 4:3 is assumed. This comes after the swap, so the default is chosen in
  // its final order, 3:4 for a vertical game.
  if (ax == 0 && ay == 0) {
    ax = vertical ? 3 : 4;
    ay = vertical ? 4 : 3;
  }
  std::fprintf(out, " aspectx %d aspecty %d", ax, ay);
  std::fprintf(out, " freq %f", double(drv->fps));
  std::fputs(" )\n", out);
}

// An audio CPU counts as sound even with no sound entry. The stereo attribute matters only once
// some sound was found; otherwise the count is 0.
void sound_line(std::FILE* out, const MachineDesc* drv) {
  bool any = false;
  for (int i = 0; i < MAX_SOUND; i++)
    any |= drv->sound_entries[i].type != SOUND_NONE;
  for (int i = 0; i < MAX_CPU; i++)
    any |= (drv->cpus[i].cpu_type & CPU_FLAG_AUDIO) != 0;
  const int channels = !any ? 0 : (drv->sound_attributes & SOUND_SUPPORTS_STEREO) ? 2 : 1;
  std::fprintf(out, "\tsound ( channels %d )\n", channels);
}

// Condenses the list into one line: the highest player, button and coin numbers seen, and a single
// control name. When a game has several kinds of control, the last one in the list is named.
void input_line(std::FILE* out, const InputPortDef* defs) {
  int players = 0, buttons = 0, coins = 0;
  bool service = false, tilt = false;
  const char* control = nullptr;
  for (const InputPortDef* d = defs; d && (d->type & 0xff) != kInputEnd; d++) {
    const int type = int(d->type & 0xff);
    const bool four = (d->type & kFourWay) != 0;
    // The player field is two bits counted from zero, so the listing's numbers run from 1 to 4.
    const int player = int((d->type >> kPlayerShift) & 3) + 1;
    if (player > players)
      players = player;
    if (type >= kJoyFirst && type <= kJoyLast)
      control = four ? "joy4way" : "joy8way";
    else if (type >= kDoubleJoyFirst && type <= kDoubleJoyLast)
      control = four ? "doublejoy4way" : "doublejoy8way";
    else if (type == kPaddle)
      control = "paddle";
    else if (type == kDial)
      control = "dial";
    else if (type == kTrackballX || type == kTrackballY)
      control = "trackball";
    else if (type == kStickX || type == kStickY)
      control = "stick";
    if (type >= kButtonFirst && type <= kButtonLast && type - kButtonFirst + 1 > buttons)
      buttons = type - kButtonFirst + 1;
    if (type >= kCoinFirst && type <= kCoinLast && type - kCoinFirst + 1 > coins)
      coins = type - kCoinFirst + 1;
    service |= type == kService;
    tilt |= type == kTilt;
  }
  std::fprintf(out, "\tinput ( players %d", players);
  if (control)
    std::fprintf(out, " control %s", control);
  if (buttons)
    std::fprintf(out, " buttons %d", buttons);
  if (coins)
    std::fprintf(out, " coins %d", coins);
  if (service)
    std::fputs(" service yes", out);
  if (tilt)
    std::fputs(" tilt yes", out);
  std::fputs(" )\n", out);
}

// The settings of a switch must follow its name row directly: the first row of another type ends
// its entries.
void dipswitch_lines(std::FILE* out, const InputPortDef* defs) {
  for (const InputPortDef* d = defs; d && (d->type & 0xff) != kInputEnd; d++) {
    if ((d->type & 0xff) != kDipName)
      continue;
    std::fputs("\tdipswitch ( name ", out);
    quoted(out, d->name);
    const InputPortDef* def = nullptr;
    for (const InputPortDef* s = d + 1; (s->type & 0xff) == kDipSetting; s++) {
      std::fputs(" entry ", out);
      quoted(out, s->name);
      // The name row holds the value set at the factory, and each setting row holds its own value
      // in the same field. If several settings match, the last is the default; if none does, the
      // default is left out.
      if (s->default_value == d->default_value)
        def = s;
    }
    if (def) {
      std::fputs(" default ", out);
      quoted(out, def->name);
    }
    std::fputs(" )\n", out);
  }
}

// The worse flag is tested first, so a game marked with both wrong and imperfect colours is listed
// as preliminary. Sound follows the same order.
void driver_line(std::FILE* out, const GameRecord* game, const MachineDesc* drv) {
  const uint32_t f = game->flags;
  std::fputs("\tdriver (", out);
  std::fputs((f & GAME_FLAG_NOT_WORKING) ? " status preliminary" : " status good", out);
  std::fputs((f & GAME_FLAG_WRONG_COLORS)       ? " color preliminary"
             : (f & GAME_FLAG_IMPERFECT_COLORS) ? " color imperfect"
                                                : " color good",
             out);
  std::fputs((f & GAME_FLAG_NO_SOUND)          ? " sound preliminary"
             : (f & GAME_FLAG_IMPERFECT_SOUND) ? " sound imperfect"
                                               : " sound good",
             out);
  std::fprintf(out, " palettesize %d", drv->total_colors);
  std::fputs((drv->video_attributes & VIDEO_SUPPORTS_DIRTY) ? " blit dirty" : " blit plain", out);
  std::fputs(" )\n", out);
}

void game_block(std::FILE* out, const GameRecord* game) {
  std::fputs("game (\n", out);
  name_lines(out, game);
  // Static to keep 16 KB off the stack. The buffer is shared by all blocks, so the text must be
  // written out before the next game is loaded.
  static char history[16384];
  if (datafile_load_game_text(game, history, sizeof history) == 0) {
    // Ends the text inside the buffer even when the loader filled it completely.
    history[sizeof history - 1] = 0;
    std::fputs("\thistory ", out);
    quoted(out, history);
    std::fputc('\n', out);
  }
  // A parent that is not itself a game, such as a BIOS set, gets no cloneof line, although
  // rom_lines still names it in romof.
  if (game->parent && !(game->parent->flags & GAME_FLAG_NOT_A_GAME))
    std::fprintf(out, "\tcloneof %s\n", game->parent->name);
  rom_lines(out, game);
  // Without a machine description the block ends after the names, history and ROM lines.
  if (const MachineDesc* drv = game->machine) {
    chip_lines(out, drv);
    video_line(out, game, drv);
    sound_line(out, drv);
    input_line(out, game->input_ports);
    dipswitch_lines(out, game->input_ports);
    driver_line(out, game, drv);
  }
  std::fputs(")\n\n", out);
}

}  // namespace

void listinfo_write(std::FILE* out) { listinfo_write(out, game_list); }

void listinfo_write(std::FILE* out, const GameRecord* const* games) {
  // A null list is accepted and leaves just the resource block.
  for (const GameRecord* const* g = games; g && *g; g++)
    game_block(out, *g);
  std::fputs("resource (\n", out);
  name_lines(out, &neogeo_bios_record);
  rom_lines(out, &neogeo_bios_record);
  std::fputs(")\n\n", out);
}
