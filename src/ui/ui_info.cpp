// The start-up screens, the game information and history pages, and the
// scrolling text box.
#include "ui/ui_info.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "cpuintrf.h"
#include "driver.h"
#include "input.h"
#include "inptport.h"
#include "machine.h"
#include "osdepend.h"
#include "sound/sndintrf.h"
#include "ui/datafile.h"
#include "ui/ui_draw.h"
#include "ui/ui_textbuf.h"
#include "ui/uitext.h"
#include "version.h"
#include "video/copybitmap.h"

namespace {

// UI strings used here.
constexpr UiStringId STR_NAME = 0;
constexpr UiStringId STR_NOTICE_1 = 1;
constexpr UiStringId STR_NOTICE_2 = 2;
constexpr UiStringId STR_NOTICE_3 = 3;
constexpr UiStringId STR_RETURN_TO_MAIN = 4;
constexpr UiStringId STR_ANY_KEY = 6;
constexpr UiStringId STR_CPU = 13;
constexpr UiStringId STR_SOUND = 16;
constexpr UiStringId STR_SOUND_CPU = 17;
constexpr UiStringId STR_STEREO = 18;
constexpr UiStringId STR_VECTOR_GAME = 19;
constexpr UiStringId STR_RESOLUTION = 20;
constexpr UiStringId STR_NO_HISTORY = 31;
constexpr UiStringId STR_UP_ARROW = 34;
constexpr UiStringId STR_DOWN_ARROW = 35;
constexpr UiStringId STR_SELECTED_LEFT = 36;
constexpr UiStringId STR_SELECTED_RIGHT = 37;
constexpr UiStringId STR_KNOWN_PROBLEMS = 38;
constexpr UiStringId STR_NOT_WORKING = 45;
constexpr UiStringId STR_PROTECTION = 46;
constexpr UiStringId STR_WORKING_RELATIVES = 47;
constexpr UiStringId STR_TYPE_OK = 48;

// The imperfection lines of the warning, in their order.
constexpr struct {
  uint32_t flag;
  UiStringId text;
} kImperfections[] = {
    {GAME_FLAG_IMPERFECT_COLORS, 39},   {GAME_FLAG_WRONG_COLORS, 40},    {GAME_FLAG_IMPERFECT_GRAPHICS, 41},
    {GAME_FLAG_IMPERFECT_SOUND, 42},    {GAME_FLAG_NO_SOUND, 43},        {GAME_FLAG_NO_COCKTAIL, 44},
};

const char* str(UiStringId id) { return ui_string_lookup(id); }

// A null bitmap is accepted and only the redraw is marked.
void fill_black(HostBitmap* bitmap) {
  if (bitmap != nullptr) bitmap_fill_pen(bitmap, ui_colortable[0], nullptr);
  screen_mark_full_redraw();
}

// "%d.%03d kHz" below 1 MHz, else "%d.%06d MHz".
void add_clock(UiTextBuffer& t, int clock) {
  // The remainder is padded with zeros to keep its place value: 894886 gives "894.886 kHz" and
  // 4000000 gives "4.000000 MHz".
  if (clock < 1000000)
    t.add("%d.%03d kHz", clock / 1000, clock % 1000);
  else
    t.add("%d.%06d MHz", clock / 1000000, clock % 1000000);
}

// Typing O then K (or "UI Left" then "UI Right"); true when cancelled.
bool type_ok_wait() {
  bool first_typed = false;
  for (;;) {
    host_frame_present();
    if (ui_key_down_once(IPT_UI_CANCEL) || osd_quit_requested) return true;
    // Every key is read every turn, so that one held from an earlier turn
    // does not count as typed later.
    const bool o = code_down_once(KEYCODE_O) != 0;
    const bool left = ui_key_down_once(IPT_UI_LEFT) != 0;
    const bool k = code_down_once(KEYCODE_K) != 0;
    const bool right = ui_key_down_once(IPT_UI_RIGHT) != 0;
    // Tested before first_typed is set, so O and K pressed in the same turn do not pass. Once O
    // has been seen it stays valid, whatever other keys come between it and the K.
    if (first_typed && (k || right)) return false;
    if (o || left) first_typed = true;
  }
}

bool not_working(const GameRecord* g) { return (g->flags & (GAME_FLAG_NOT_WORKING | GAME_FLAG_PROTECTION)) != 0; }

// A game without a parent may hold either NULL or the shared empty record.
bool has_parent(const GameRecord* g) { return g->parent != nullptr && g->parent != &empty_game_record; }

// ---- history page

char* history_text;        // UI_HISTORY_SIZE bytes while the page shows a text
// Kept apart from the pointer because a failed load leaves that NULL: without this flag the page
// would try to load again on every frame.
bool history_shown;        // the text was loaded for this visit
int history_scroll;

void history_free() {
  delete[] history_text;
  history_text = nullptr;
  history_shown = false;
}

void history_load(int width) {
  // Set before anything can fail, so that one visit makes one attempt.
  history_shown = true;
  history_scroll = 0;
  history_text = new (std::nothrow) char[UI_HISTORY_SIZE];
  if (history_text == nullptr) return;
  char closing[UI_NOTICE_LINE_SIZE];
  UiTextBuffer c(closing, sizeof closing);
  ui_append_return_line(c);
  c.text("\n");
  // The closing line is built first, and its length is held back from the loaded text so that it
  // still fits behind it.
  const int room = std::max(1, UI_HISTORY_SIZE - static_cast<int>(c.length()));
  history_text[0] = '\0';
  // An error and an empty text count alike: the buffer is freed, and the NULL makes
  // ui_history_page say that there is no history.
  if (datafile_load_game_text(Machine->gamedrv, history_text, room) != 0 || history_text[0] == '\0') {
    delete[] history_text;
    history_text = nullptr;
    return;
  }
  // Wrapping turns blanks into line breaks in place, so the text does not grow. It comes before
  // the closing line is added, which therefore stays whole.
  ui_wrap_text(history_text, width);
  const size_t used = std::strlen(history_text);
  std::snprintf(history_text + used, UI_HISTORY_SIZE - used, "%s", closing);
}

}  // namespace

void ui_append_return_line(UiTextBuffer& t) {
  t.add("\n\t%s %s %s", str(STR_SELECTED_LEFT), str(STR_RETURN_TO_MAIN), str(STR_SELECTED_RIGHT));
}

// ---- texts

const char* ui_disclaimer_text() {
  // The returned pointer stays valid after the call, but the next call overwrites the text.
  static char text[UI_NOTICE_SIZE];
  char line[UI_NOTICE_LINE_SIZE];
  UiTextBuffer second(line, sizeof line);
  // The notice string is itself the format and takes the description. The finished line goes into
  // the full text through %s, so a percent sign in it is not read as a format again.
  second.add(str(STR_NOTICE_2), Machine->gamedrv->description);
  UiTextBuffer t(text, sizeof text);
  t.add("%s\n\n%s\n\n%s", str(STR_NOTICE_1), line, str(STR_NOTICE_3));
  return text;
}

const char* ui_warnings_text() {
  static char text[UI_INFO_TEXT_SIZE];
  UiTextBuffer t(text, sizeof text);
  const GameRecord* game = Machine->gamedrv;
  const uint32_t flags = game->flags;
  if ((flags & GAME_FLAG_WARNING_MASK) == 0) return text;

  t.add("%s\n\n", str(STR_KNOWN_PROBLEMS));
  for (const auto& line : kImperfections)
    if (flags & line.flag) t.add("%s\n", str(line.text));

  if (flags & (GAME_FLAG_NOT_WORKING | GAME_FLAG_PROTECTION)) {
    if (flags & GAME_FLAG_NOT_WORKING) {
      // Drops the heading and the imperfections collected so far: for a game that does not work
      // only this line, and the protection line if it applies, are kept. Protection alone leaves
      // the imperfections standing.
      t.clear();
      t.add("%s\n", str(STR_NOT_WORKING));
    }
    if (flags & GAME_FLAG_PROTECTION) t.add("%s\n", str(STR_PROTECTION));

    const GameRecord* base = game;
    // A clone is compared through its parent, so that its siblings are found too. A parent flagged
    // as not being a game is passed over, and the game itself is then the base.
    if (has_parent(game) && (game->parent->flags & GAME_FLAG_NOT_A_GAME) == 0) base = game->parent;
    bool first = true;
    for (const GameRecord** g = game_list; g != nullptr && *g != nullptr; g++) {
      // Passes the base and its direct clones. For a clone B of A, that is A, B and each other
      // game whose parent is A.
      if (*g != base && (*g)->parent != base) continue;
      if (not_working(*g)) continue;
      // The heading waits for the first hit, so it does not appear when no relative works.
      if (first) t.add("\n\n%s\n\n", str(STR_WORKING_RELATIVES));
      first = false;
      t.add("%s\n", (*g)->name);
    }
  }
  t.add("\n\n%s", str(STR_TYPE_OK));
  return text;
}

const char* ui_game_info_text(bool standalone) {
  static char text[UI_INFO_TEXT_SIZE];
  UiTextBuffer t(text, sizeof text);
  const GameRecord* game = Machine->gamedrv;
  const MachineDesc* drv = Machine->drv;
  t.add("%s\n%s %s\n\n%s:\n", game->description, game->year, game->manufacturer, str(STR_CPU));

  for (int i = 0; i < MAX_CPU && drv->cpus[i].cpu_type != 0; i++) {
    const CpuConfig& cpu = drv->cpus[i];
    // The audio flag shares the field with the type and must be masked off before the name is
    // looked up.
    t.add("%s ", cputype_name(static_cast<int>(cpu.cpu_type & ~CPU_FLAG_AUDIO)));
    add_clock(t, cpu.clock);
    if (cpu.cpu_type & CPU_FLAG_AUDIO) t.add(" (%s)", str(STR_SOUND_CPU));
    t.text("\n");
  }

  t.add("\n%s", str(STR_SOUND));
  if (drv->sound_attributes & SOUND_SUPPORTS_STEREO) t.add(" (%s)", str(STR_STEREO));
  t.text(":\n");
  for (int i = 0; i < MAX_SOUND && drv->sound_entries[i].type != SOUND_NONE; i++) {
    const SoundEntry* entry = &drv->sound_entries[i];
    const int chips = sndintrf_chip_count(entry);
    // A count of 0 puts no number before the name, and a clock of 0 below leaves out the
    // frequency.
    if (chips != 0) t.add("%dx", chips);
    t.text(sndintrf_type_name(entry));
    const int clock = sndintrf_chip_clock(entry);
    if (clock != 0) {
      t.text(" ");
      add_clock(t, clock);
    }
    t.text("\n");
  }

  if (drv->video_attributes & VIDEO_TYPE_VECTOR) {
    t.add("\n%s\n", str(STR_VECTOR_GAME));
  } else {
    const ClipRect& v = Machine->visible_area;
    t.add("\n%s:\n", str(STR_RESOLUTION));
    // The bounds are inclusive, hence the + 1: columns 0 to 319 make 320.
    t.add("%d x %d (%s) %f Hz\n", v.max_x - v.min_x + 1, v.max_y - v.min_y + 1,
          (game->flags & ORIENT_SWAPXY) ? "V" : "H", static_cast<double>(drv->fps));
  }

  if (standalone) {
    t.add("\n\t%s %s", str(STR_NAME), vorn_version_text);
    t.add("\n\t%s", str(STR_ANY_KEY));
  } else {
    ui_append_return_line(t);
  }
  return text;
}

// ---- start-up screens

int ui_disclaimer_screen(HostBitmap* bitmap) {
  const char* text = ui_disclaimer_text();
  fill_black(bitmap);
  ui_popup_text(bitmap, text);
  if (type_ok_wait()) return 1;
  fill_black(bitmap);
  host_frame_present();
  return 0;
}

int ui_warnings_screen(HostBitmap* bitmap) {
  if (Machine->gamedrv->flags & GAME_FLAG_WARNING_MASK) {
    const char* text = ui_warnings_text();
    fill_black(bitmap);
    ui_popup_text(bitmap, text);
    if (type_ok_wait()) return 1;
  }
  fill_black(bitmap);
  // Keys still held from the screens before do not end the next one.
  for (uint32_t i = 0; i <= code_table_count() && code_poll_any() != CODE_NONE; i++) {
  }
  while (ui_game_info_page(bitmap, 0) == 1) {
    host_frame_present();
    if (osd_quit_requested) return 1;
  }
  fill_black(bitmap);
  for (int i = 0; i < 4; i++) host_frame_present();
  return 0;
}

// ---- pages

int ui_game_info_page(HostBitmap* bitmap, int state) {
  // State 0 is the start-up use, where 1 means keep showing and 0 means a key was pressed. Any
  // other state is the menu use, with the results of ui_text_page_keys.
  if (state == 0) {
    const char* text = ui_game_info_text(true);
    ui_draw_box(bitmap, 0, 0, Machine->uiwidth, Machine->uiheight);
    ui_popup_text(bitmap, text);
    if (code_poll_any() == CODE_NONE) return 1;
    screen_mark_full_redraw();
    return 0;
  }
  ui_popup_text(bitmap, ui_game_info_text(false));
  return ui_text_page_keys(state);
}

int ui_text_page_keys(int state) {
  // All three keys are read before any decision, so a press is not left over for the page that
  // follows.
  const bool back = ui_key_down_once(IPT_UI_SELECT) != 0;
  const bool cancel = ui_key_down_once(IPT_UI_CANCEL) != 0;
  const bool close = ui_key_down_once(IPT_UI_CONFIGURE) != 0;
  if (!back && !cancel && !close) return state;
  screen_mark_full_redraw();
  // 0 goes back one level and -1 closes; back and cancel win when pressed together with the
  // configure key.
  return back || cancel ? 0 : -1;
}

int ui_history_position() { return history_scroll; }

void ui_history_reset() {
  history_free();
  history_scroll = 0;
}

int ui_history_page(HostBitmap* bitmap, int state) {
  const int fw = std::max(1, Machine->uifontwidth);
  const int fh = std::max(1, Machine->uifontheight);
  const int width = std::max(1, Machine->uiwidth / fw - 3);
  // Lines are one and a half font heights apart, and 8 of those that would fit are given up. An
  // area 224 high with a font 8 high gives (448 - 8) / 24 = 18, less 8, so 10 lines.
  const int lines = std::max(1, (2 * Machine->uiheight - fh) / (3 * fh) - 8);

  if (!history_shown) history_load(width);
  if (history_text != nullptr) {
    ui_scroll_text(bitmap, &history_scroll, width, lines, history_text);
  } else {
    char text[UI_NOTICE_SIZE];
    UiTextBuffer t(text, sizeof text);
    t.add("\t%s\n\n\t%s %s %s", str(STR_NO_HISTORY), str(STR_SELECTED_LEFT), str(STR_RETURN_TO_MAIN),
          str(STR_SELECTED_RIGHT));
    ui_popup_text(bitmap, text);
  }

  if (ui_key_down_repeat(IPT_UI_UP, 4) && history_scroll > 0)
    history_scroll = history_scroll == 2 ? 0 : history_scroll - 1;
  // No upper limit is applied here; ui_scroll_text cuts the position back on the next frame.
  if (ui_key_down_repeat(IPT_UI_DOWN, 4)) history_scroll = history_scroll == 0 ? 2 : history_scroll + 1;

  const int r = ui_text_page_keys(state);
  // Leaving the page by any key frees the text, so the next visit loads it again and starts at the
  // top.
  if (r <= 0) history_free();
  return r;
}

// ---- text handling

void ui_wrap_text(char* text, int width) {
  if (width < 1) width = 1;
  int count = 0;       // characters on the current line
  char* blank = nullptr;  // its last blank
  for (char* p = text; *p != '\0'; p++) {
    if (*p == '\n') {
      count = 0;
      blank = nullptr;
      continue;
    }
    if (count == width) {
      // The line is exactly full and the next character is a blank, which can become the break
      // itself.
      if (*p == ' ') {
        *p = '\n';
        count = 0;
        blank = nullptr;
        continue;
      }
      if (blank == nullptr) return;  // no blank to break at: the rest stays
      *blank = '\n';
      // The characters after the broken blank, the current one included, already belong to the new
      // line. With width 5, "ab cdef" is full at the e; the blank at index 2 becomes the break and
      // the count is 5 - 2 = 3, for c, d and e.
      count = static_cast<int>(p - blank);
      blank = nullptr;
      continue;
    }
    if (*p == ' ') blank = p;
    count++;
  }
}

void ui_scroll_text(HostBitmap* bitmap, int* position, int width_chars, int lines, const char* text) {
  const int fw = Machine->uifontwidth;
  const int fh = Machine->uifontheight;
  if (fw < 1 || fh < 1) return;
  if (width_chars < 1) width_chars = 1;
  if (lines < 1) lines = 1;

  // The extra character leaves half a character of margin on each side, and the height leaves half
  // a line above the first line and below the last.
  const int box_width = (width_chars + 1) * fw;
  const int box_x = std::max(0, (Machine->uiwidth - box_width) / 2);
  const int box_height = (3 * lines + 1) * fh / 2;
  const int box_y = (Machine->uiheight - box_height) / 2;
  ui_draw_box(bitmap, box_x, box_y, box_width, box_height);

  int n = 0;
  // Only line breaks are counted, so a last line without one is not included; history_load ends
  // its closing line with one.
  for (const char* p = text; *p != '\0'; p++) n += *p == '\n' ? 1 : 0;
  int pos = *position;
  if (pos > 0) {
    if (n <= lines) {
      pos = 0;
    } else {
      // The up arrow takes one line, and the limit keeps the last page full: 30 lines in a box of
      // 10 leave 9, so the position stops at 30 - 9 = 21.
      lines--;
      pos = std::min(pos, n - lines);
    }
  }
  if (pos < 0) pos = 0;
  *position = pos;

  // The visible lines, each copied with its own terminator.
  static std::vector<char> work;
  static std::vector<UiTextLine> list;
  // Sized for the whole text at once, because the list below points into this buffer and growing
  // it later could move the lines. Each copied line needs its length plus one terminator, which
  // takes the place of the line break.
  work.assign(std::strlen(text) + 1, '\0');
  list.clear();
  int slot = 0;
  auto slot_y = [&](int k) { return box_y + (3 * k + 1) * fh / 2; };
  auto centred = [&](const char* s) {
    list.push_back({s, 0, (Machine->uiwidth - static_cast<int>(std::strlen(s)) * fw) / 2, slot_y(slot)});
    slot++;
  };
  if (pos != 0) centred(str(STR_UP_ARROW));
  // More lines remain than fit, so the last slot goes to the down arrow and one text line fewer is
  // shown.
  const bool down_arrow = lines < n - pos;
  const int shown = down_arrow ? lines - 1 : lines;

  const char* p = text;
  for (int skip = 0; skip < pos && *p != '\0'; skip++) {
    const char* nl = std::strchr(p, '\n');
    p = nl != nullptr ? nl + 1 : p + std::strlen(p);
  }
  size_t used = 0;
  for (int i = 0; i < shown && *p != '\0'; i++) {
    const char* nl = std::strchr(p, '\n');
    const size_t len = nl != nullptr ? static_cast<size_t>(nl - p) : std::strlen(p);
    char* line = work.data() + used;
    std::memcpy(line, p, len);
    line[len] = '\0';
    used += len + 1;
    // The tab only marks the line as centred: it is skipped in the drawn text and left out of the
    // width.
    if (line[0] == '\t')
      list.push_back({line + 1, 0, (Machine->uiwidth - static_cast<int>(len - 1) * fw) / 2, slot_y(slot)});
    else
      list.push_back({line, 0, box_x + fw / 2, slot_y(slot)});
    slot++;
    p = nl != nullptr ? nl + 1 : p + len;
  }
  if (down_arrow) centred(str(STR_DOWN_ARROW));
  list.push_back({nullptr, 0, 0, 0});
  ui_draw_text_lines(bitmap, list.data());
}
