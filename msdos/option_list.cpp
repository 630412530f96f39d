// Every option the program knows: its name, short form, kind, the section of
// "vorn.cfg" that holds it, default and values.  The README's option list is
// this table; the front end asks it which "/name" arguments are options.
#include <strings.h>

#include <cctype>
#include <cstring>
#include <vector>

#include "config.h"

// Holds the option table and tells, for the words of a command line, which are options, which of
// them take the next word as a value, and which are unknown. The lookups walk the rows from the
// top and ignore case. option_takes_value is the shared rule by which first_plain_argument and
// unknown_options step over values, so both split a line in the same way. "cheat" and "artwork"
// have two rows each, a switch and a directory; the switch row has to come first, since
// is_option_name takes the kind from the first match.
const OptionDoc option_docs[] = {
    {"scanlines", nullptr, OPTION_KIND_SWITCH, "config", "yes", "yes, no, auto", "scan-line display"},
    {"stretch", nullptr, OPTION_KIND_SWITCH, "config", "yes", "yes, no, auto", "stretch the game on the screen"},
    {"artwork", nullptr, OPTION_KIND_SWITCH, "config", "yes", "yes, no, auto", "artwork overlays and backdrops"},
    {"samples", nullptr, OPTION_KIND_SWITCH, "config", "yes", "yes, no, auto", "sample sets"},
    {"vsync", nullptr, OPTION_KIND_SWITCH, "config", "no", "yes, no, auto", "frames synchronised to the monitor's refresh"},
    {"waitvsync", nullptr, OPTION_KIND_SWITCH, "config", "no", "yes, no, auto", "wait for one retrace per shown frame"},
    {"triplebuffer", nullptr, OPTION_KIND_SWITCH, "config", "no", "yes, no, auto", "triple buffering"},
    {"tweak", nullptr, OPTION_KIND_SWITCH, "config", "no", "yes, no, auto", "tweaked VGA modes (read, no effect)"},
    {"vesamode", nullptr, OPTION_KIND_TEXT, "config", "vesa3", "vesa1, vesa2b, vesa2l, vesa3", "VESA driver"},
    {"mmx", nullptr, OPTION_KIND_SWITCH, "config", "auto", "yes, no, auto", "MMX line loops"},
    {"dirty", nullptr, OPTION_KIND_SWITCH, "config", "auto", "yes, no, auto", "dirty-rectangle blitting"},
    {"antialias", nullptr, OPTION_KIND_SWITCH, "config", "yes", "yes, no, auto", "vector anti-aliasing"},
    {"translucency", nullptr, OPTION_KIND_SWITCH, "config", "yes", "yes, no, auto", "vector translucency"},
    {"vgafreq", nullptr, OPTION_KIND_INTEGER, "config", "-1", "any integer (read, no effect)", "tweaked-mode frequency"},
    {"alwayssynced", nullptr, OPTION_KIND_SWITCH, "config", "no", "yes, no, auto", "tweaked-mode synchronisation (read, no effect)"},
    {"depth", nullptr, OPTION_KIND_TEXT, "config", "auto", "auto, 8, 15, 16, 32", "screen depth"},
    {"skiplines", nullptr, OPTION_KIND_INTEGER, "config", "0", "any integer", "lines skipped at the top"},
    {"skipcolumns", nullptr, OPTION_KIND_INTEGER, "config", "0", "any integer", "columns skipped at the left"},
    {"beam", nullptr, OPTION_KIND_REAL, "config", "1.000000", "1.0 to 16.0", "vector beam width"},
    {"flicker", nullptr, OPTION_KIND_REAL, "config", "0.000000", "0.0 to 100.0", "vector flicker"},
    {"gamma", nullptr, OPTION_KIND_REAL, "config", "1.000000", "0.5 to 2.0", "display gamma"},
    {"frameskip", "fs", OPTION_KIND_TEXT, "config", "auto", "auto, 0 to 11", "frames skipped of 12"},
    {"norotate", nullptr, OPTION_KIND_SWITCH, "config", "no", "yes, no, auto", "keep the game's orientation"},
    {"ror", nullptr, OPTION_KIND_SWITCH, "config", "no", "yes, no, auto", "rotate right"},
    {"rol", nullptr, OPTION_KIND_SWITCH, "config", "no", "yes, no, auto", "rotate left"},
    {"flipx", nullptr, OPTION_KIND_SWITCH, "config", "no", "yes, no, auto", "mirror horizontally"},
    {"flipy", nullptr, OPTION_KIND_SWITCH, "config", "no", "yes, no, auto", "mirror vertically"},
    {"soundcard", nullptr, OPTION_KIND_INTEGER, "config", "-1", "-1 asks, 0 no sound, else a device number", "audio device"},
    {"ym3812opl", nullptr, OPTION_KIND_SWITCH, "config", "no", "yes, no, auto", "use a real OPL chip"},
    {"samplerate", "sr", OPTION_KIND_INTEGER, "config", "44100", "5000 to 50000", "sample rate in Hz"},
    {"stereo", nullptr, OPTION_KIND_SWITCH, "config", "yes", "yes, no, auto", "stereo output"},
    {"volume", nullptr, OPTION_KIND_INTEGER, "config", "0", "-32 to 0", "attenuation in dB"},
    {"sampleratedetect", nullptr, OPTION_KIND_SWITCH, "config", "yes", "yes, no, auto", "measure the sound card's real rate"},
    {"resamplefilter", nullptr, OPTION_KIND_SWITCH, "config", "yes", "yes, no, auto", "mixer rate-conversion filter"},
    {"mouse", nullptr, OPTION_KIND_SWITCH, "config", "yes", "yes, no, auto", "mouse input"},
    {"joystick", "joy", OPTION_KIND_TEXT, "config", "none", "none, auto, standard, dual, 4button, 6button, 8button, fspro, wingex, sidewinder, gamepadpro, grip, grip4, sneslpt1-3, psxlpt1-3, n64lpt1-3, wingwarrior, segaisa, segapci, db9lpt1-3, tgxlpt1-3", "joystick driver"},
    {"steadykey", nullptr, OPTION_KIND_SWITCH, "config", "no", "yes, no, auto", "steady keyboard snapshot"},
    {"hotrod", nullptr, OPTION_KIND_SWITCH, "config", "no", "yes, no, auto", "HotRod control-panel layout"},
    {"hotrodse", nullptr, OPTION_KIND_SWITCH, "config", "no", "yes, no, auto", "HotRod SE layout"},
    {"cheat", nullptr, OPTION_KIND_SWITCH, "config", "no", "yes, no, auto", "cheat engine"},
    {"cheatfile", "cf", OPTION_KIND_TEXT, "config", "CHEAT.DAT", "files separated by ;", "cheat files"},
    {"historyfile", nullptr, OPTION_KIND_TEXT, "config", "HISTORY.DAT", "a file name", "history database"},
    {"vorninfofile", nullptr, OPTION_KIND_TEXT, "config", "VORNINFO.DAT", "a file name", "information database"},
    {"resolution", nullptr, OPTION_KIND_TEXT, "config", "auto", "auto or WxH, each 1 to 4096", "screen size"},
    {"vectorres", nullptr, OPTION_KIND_TEXT, "config", "auto", "auto or WxH, each 1 to 4096", "screen size of vector games"},
    {"language", nullptr, OPTION_KIND_TEXT, "config", "english", "a name; the file name.lng", "UI language file"},
    {"monitor", nullptr, OPTION_KIND_TEXT, "config", "standard", "standard, ntsc, pal, arcade", "monitor kind"},
    {"centerx", nullptr, OPTION_KIND_INTEGER, "config", "0", "-255 to 255", "horizontal centring"},
    {"centery", nullptr, OPTION_KIND_INTEGER, "config", "0", "-1023 to 1023", "vertical centring"},
    {"waitinterlace", nullptr, OPTION_KIND_SWITCH, "config", "no", "yes, no, auto", "interlace wait of arcade-monitor modes"},
    {"inp", nullptr, OPTION_KIND_TEXT, "directory", "INP", "a directory", "input recordings"},
    {"hi", nullptr, OPTION_KIND_TEXT, "directory", "HI", "a directory", "high scores"},
    {"sta", nullptr, OPTION_KIND_TEXT, "directory", "STA", "a directory", "save states"},
    {"cheat", nullptr, OPTION_KIND_TEXT, "directory", ".", "a directory; vorn.cfg only (-cheat is the switch)", "cheat files"},
    {"memcard", nullptr, OPTION_KIND_TEXT, "directory", "MEMCARD", "a directory", "memory cards"},
    {"nvram", nullptr, OPTION_KIND_TEXT, "directory", "NVRAM", "a directory", "NVRAM files"},
    {"artwork", nullptr, OPTION_KIND_TEXT, "directory", "ARTWORK", "a directory; vorn.cfg only (-artwork is the switch)", "artwork"},
    {"cfg", nullptr, OPTION_KIND_TEXT, "directory", "CFG", "a directory", "cfg files"},
    {"snap", nullptr, OPTION_KIND_TEXT, "directory", "SNAP", "a directory", "snapshots"},
    {"rompath", nullptr, OPTION_KIND_TEXT, "directory", ".;ROMS", "directories separated by ;", "ROM sets"},
    {"samplepath", nullptr, OPTION_KIND_TEXT, "directory", ".;SAMPLES", "directories separated by ;", "sample sets"},
    {"romdir", nullptr, OPTION_KIND_TEXT, "", "", "a set directory or zip", "set used in place of the game's name"},
    {"record", nullptr, OPTION_KIND_TEXT, "", "", "a file name", "record the input"},
    {"playback", nullptr, OPTION_KIND_TEXT, "", "", "a file name", "play a recording back"},
    {"ignorecfg", nullptr, OPTION_KIND_SWITCH, "", "", "", "neither read nor write vorn.cfg"},
    {"log", nullptr, OPTION_KIND_SWITCH, "", "", "", "write error.log"},
    {"224x288_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "95", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"224x288_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "84", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"240x256_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "103", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"240x256_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "35", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"256x240_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "85", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"256x240_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "67", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"256x256_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "108", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"256x256_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "35", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"256x256_hor_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "85", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"256x256_hor_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "96", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"288x224_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "95", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"288x224_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "12", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"240x320_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "90", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"240x320_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "140", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"320x240_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "95", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"320x240_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "12", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"336x240_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "95", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"336x240_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "12", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"384x224_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "108", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"384x224_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "12", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"384x240_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "108", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"384x240_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "12", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"384x256_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "108", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"384x256_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "35", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"224x288arc_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "93", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"224x288arc_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "56", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"288x224arc_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "93", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"288x224arc_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "9", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"256x240arc_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "93", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"256x240arc_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "9", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"256x256arc_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "93", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"256x256arc_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "23", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"320x240arc_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "105", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"320x240arc_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "9", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"320x256arc_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "105", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"320x256arc_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "23", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"352x240arc_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "106", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"352x240arc_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "9", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"352x256arc_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "106", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"352x256arc_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "23", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"368x224arc_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "106", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"368x224arc_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "9", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"368x240arc_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "106", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"368x240arc_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "9", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"368x256arc_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "106", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"368x256arc_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "23", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"512x224arc_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "191", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"512x224arc_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "9", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"512x256arc_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "191", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"512x256arc_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "23", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"512x448arc_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "191", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"512x448arc_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "9", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"512x512arc_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "191", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"512x512arc_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "23", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"640x480arc_h", nullptr, OPTION_KIND_INTEGER, "tweaked", "193", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"640x480arc_v", nullptr, OPTION_KIND_INTEGER, "tweaked", "9", "0 to 255 (low 8 bits kept)", "VGA CRTC total"},
    {"list", nullptr, OPTION_KIND_COMMAND, "", "", "", "brief list of games"},
    {"listfull", nullptr, OPTION_KIND_COMMAND, "", "", "", "full list"},
    {"listinfo", nullptr, OPTION_KIND_COMMAND, "", "", "", "game information"},
    {"listdetails", nullptr, OPTION_KIND_COMMAND, "", "", "", "details"},
    {"gamelist", nullptr, OPTION_KIND_COMMAND, "", "", "", "game list"},
    {"listgames", nullptr, OPTION_KIND_COMMAND, "", "", "", "games with year and maker"},
    {"listclones", nullptr, OPTION_KIND_COMMAND, "", "", "", "clones"},
    {"listsamdir", nullptr, OPTION_KIND_COMMAND, "", "", "", "sample directories"},
    {"listcrc", nullptr, OPTION_KIND_COMMAND, "", "", "", "ROM CRCs"},
    {"listdupcrc", nullptr, OPTION_KIND_COMMAND, "", "", "", "duplicate CRCs"},
    {"listwrongmerge", nullptr, OPTION_KIND_COMMAND, "", "", "", "wrong merges"},
    {"listromsize", nullptr, OPTION_KIND_COMMAND, "", "", "", "ROM sizes"},
    {"listcpu", nullptr, OPTION_KIND_COMMAND, "", "", "", "CPUs"},
    {"wrongorientation", nullptr, OPTION_KIND_COMMAND, "", "", "", "orientation check"},
    {"wrongfps", nullptr, OPTION_KIND_COMMAND, "", "", "", "frame-rate check"},
    {"listroms", nullptr, OPTION_KIND_COMMAND, "", "", "", "ROMs of the named games"},
    {"listsamples", nullptr, OPTION_KIND_COMMAND, "", "", "", "samples of the named games"},
    {"sourcefile", nullptr, OPTION_KIND_COMMAND, "", "", "", "driver source"},
    {"verifyroms", nullptr, OPTION_KIND_COMMAND, "", "", "", "verify ROM sets"},
    {"verifysets", nullptr, OPTION_KIND_COMMAND, "", "", "", "verify sets, short"},
    {"vset", nullptr, OPTION_KIND_COMMAND, "", "", "", "verify sets, short"},
    {"verifysamples", nullptr, OPTION_KIND_COMMAND, "", "", "", "verify sample sets"},
    {"vsam", nullptr, OPTION_KIND_COMMAND, "", "", "", "verify sample sets"},
    {"romident", nullptr, OPTION_KIND_COMMAND, "", "", "", "identify ROM files"},
    {"isknown", nullptr, OPTION_KIND_COMMAND, "", "", "", "whether files are known"},
    {"noclones", nullptr, OPTION_KIND_COMMAND, "", "", "", "lists without clones"},
    {"sortname", nullptr, OPTION_KIND_COMMAND, "", "", "", "lists sorted by name"},
    {"sortdriver", nullptr, OPTION_KIND_COMMAND, "", "", "", "lists sorted by driver"},
    {"help", nullptr, OPTION_KIND_COMMAND, "", "", "", "this help"},
    {"h", nullptr, OPTION_KIND_COMMAND, "", "", "", "this help"},
    {"?", nullptr, OPTION_KIND_COMMAND, "", "", "", "this help"},
};

// The count follows from the size of the table, so adding or removing a row needs no other change
// here. The division works only where the array's full type is known, as it is below its
// definition.
const size_t option_doc_count = sizeof option_docs / sizeof option_docs[0];

namespace {

// Every entry of that name or short form is a value option: a name that is
// also a switch ("cheat", "artwork") is the switch on the command line.
bool names_value_option(const char* text) {
  // Stays false when no row matches, so an unknown name, or the empty text left from a bare "-",
  // counts as taking no value.
  bool value = false;
  // The loop goes on after a match, because a second row of the same name may be a switch.
  // Stopping at the first value row would make the answer depend on the order of the rows.
  for (const OptionDoc& o : option_docs) {
    // strcasecmp gives 0 for equal, so a row is skipped when its name differs and its short form
    // differs or is null. The null test has to come before the comparison, since strcasecmp must
    // not get a null pointer. "SR" and "SampleRate" both reach the samplerate row.
    if (strcasecmp(text, o.name) != 0 && !(o.short_name && strcasecmp(text, o.short_name) == 0)) continue;
    // A switch or command row settles the answer at once, even if a value row was seen before it.
    // For "cheat" the config row is a switch, so the text row in "directory" does not count, and
    // "-cheat game" leaves "game" as a plain argument.
    if (o.kind == OPTION_KIND_SWITCH || o.kind == OPTION_KIND_COMMAND) return false;
    // In this table that leaves the text, integer and real rows. The answer is provisional until
    // the remaining rows have been seen.
    value = true;
  }
  // True means that at least one row matched and that no matching row was a switch or command;
  // "fs" gives true through the frameskip row.
  return value;
}

}  // namespace

// The dash is tested first, so a plain word such as "volume" gives false although a row has that
// name. Exactly one dash is dropped: "-volume" looks up "volume", while "--volume" looks up
// "-volume" and finds no row. arg must not be null; an empty string gives false without a lookup.
bool option_takes_value(const char* arg) { return arg[0] == '-' && names_value_option(arg + 1); }

// Gives the index of the first word that is neither an option nor an option's value, or argc when
// there is none. For "vorn -sr 22050 -cheat game" it passes 1 and 2 together, then the switch at
// 3, and returns 4. Compare the result with argc before using it as an index.
int first_plain_argument(int argc, char* const* argv) {
  // Starts at 1 because argv[0] is by convention the program's own name.
  for (int i = 1; i < argc; i++) {
    // An empty argument counts as plain too, since its first character is the terminator and not a
    // dash.
    if (argv[i][0] != '-') return i;
    // Steps over the value without looking at it, so a value that begins with a dash is not taken
    // for an option: in "-volume -12 game" the "-12" is skipped. When the option is the last
    // argument, i passes argc and the loop ends.
    if (option_takes_value(argv[i])) i++;
  }
  // The result is argc itself and not the loop's last index, which a value option at the end of
  // the line would leave at argc + 1.
  return argc;
}

// Collects the arguments that start with a dash but name no option, in the order typed and with
// repeats kept. "vorn -novsync -bogus -sr 22050 game" gives "-bogus" alone: "-novsync" is a switch
// with a prefix, and 22050 is skipped as the value of "-sr".
std::vector<const char*> unknown_options(int argc, char* const* argv) {
  // Holds the pointers from argv, not copies of the text, so the result can be used only as long
  // as those strings live.
  std::vector<const char*> unknown;
  // Goes through the whole line, unlike first_plain_argument, so options typed after the game's
  // name are checked as well.
  for (int i = 1; i < argc; i++) {
    // Plain words are not judged here. A bare "-" does go on, and since its empty rest names
    // nothing it is reported.
    if (argv[i][0] != '-') continue;
    // Tested before is_option_name so that the value is skipped together with its option; in
    // "-skiplines -8" the "-8" would otherwise be reported. After an unknown option nothing is
    // skipped, as the table cannot tell whether a value belongs to it, so the next word is judged
    // by itself.
    if (option_takes_value(argv[i]))
      i++;
    else if (!is_option_name(argv[i] + 1))
      unknown.push_back(argv[i]);
  }
  // Empty when each word with a dash was either recognised or skipped as a value.
  return unknown;
}

// Takes the text without its leading mark and accepts a resolution, a name or short form in the
// table, or a switch with "no" or "auto" before it. The resolution test does not check the numbers
// themselves, and it lets "640x480" pass although no row has that name. Its cast keeps isdigit
// defined for bytes above 127, which can be negative as plain char.
bool is_option_name(const char* text) {
  // A resolution argument: a digit first and an "x" in it.
  if (std::isdigit(static_cast<unsigned char>(text[0])) && std::strpbrk(text, "xX")) return true;
  // Finds the first row whose name or short form equals the whole of rest, or gives null. It
  // serves twice below: for the full text and for what follows a prefix.
  auto names = [text](const char* rest) {
    // The row has to be bound by reference, because the address returned must be that of the
    // table's row and not of a copy that ends with the loop.
    for (const OptionDoc& o : option_docs) {
      // The first match wins, which matters for names with two rows: "cheat" and "artwork" give
      // their switch rows, which stand before the directory rows. In the other order "nocheat"
      // would be refused by the kind test below.
      if (strcasecmp(rest, o.name) == 0 || (o.short_name && strcasecmp(rest, o.short_name) == 0)) return &o;
    }
    // The cast gives both returns the same type. The lambda's return type is deduced, and a bare
    // nullptr would not agree with the pointer returned in the loop.
    return static_cast<const OptionDoc*>(nullptr);
  };
  // The whole text is tried before a prefix is taken off. "norotate" and "noclones" are rows of
  // their own; cut to "rotate" and "clones" they would match nothing. The kind does not matter
  // here, so commands such as "listfull" pass as well.
  if (names(text)) return true;
  // A text can start with only one of the two, so their order has no effect.
  for (const char* prefix : {"no", "auto"}) {
    const size_t n = std::strlen(prefix);
    // Compares just the first n characters, in either case, so "NoVsync" counts. A text shorter
    // than the prefix differs at its terminator, which keeps text + n inside the string.
    if (strncasecmp(text, prefix, n) != 0) continue;
    // For "autovsync" n is 4 and the lookup gets "vsync"; for "no" alone it gets an empty text,
    // which matches no row.
    const OptionDoc* o = names(text + n);
    // A prefix makes sense only before a switch. "nostereo" passes, but "nofs" finds the frameskip
    // row, a text option, and is refused; so is "autolist", whose row is a command.
    if (o && o->kind == OPTION_KIND_SWITCH) return true;
  }
  // Reached by misspelt names and by value options or commands behind a prefix.
  return false;
}
