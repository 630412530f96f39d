// The screens shown before a game starts (the legal notice, the known
// problems and the game information), the game-information and history pages
// of the setup menu, and the scrolling text box of the history page.
#pragma once

struct HostBitmap;
class UiTextBuffer;

constexpr int UI_NOTICE_SIZE = 1024;     // the notice, terminator included
constexpr int UI_NOTICE_LINE_SIZE = 256; // its formatted second sentence
constexpr int UI_INFO_TEXT_SIZE = 2048;  // game information and warnings
constexpr int UI_HISTORY_SIZE = 8192;    // the history page's text buffer

// The texts, built for the running game into buffers of their own (valid
// until the next call of the same function).
const char* ui_disclaimer_text();
// Empty when the game has none of the flags that call for the warning.
const char* ui_warnings_text();
// standalone: the start-up form (version line and "press any key") rather
// than the menu page's return line.
const char* ui_game_info_text(bool standalone);

// The legal notice: 1 when the user pressed "UI Cancel" (the game is not
// started), 0 once O then K (or "UI Left" then "UI Right") were typed.
int ui_disclaimer_screen(HostBitmap* bitmap);
// The known-problems warning when the game has any, then the information
// screen until a key is pressed: 1 when cancelled, 0 to go on.
int ui_warnings_screen(HostBitmap* bitmap);

// Setup-menu pages.  Called with state 0 the game-information page is the
// start-up screen: 1 while no key was pressed, 0 once one was.
int ui_game_info_page(HostBitmap* bitmap, int state);
int ui_history_page(HostBitmap* bitmap, int state);
// The history page's scroll position (0 = top).
int ui_history_position();
// Forgets the page's text (at each game start), so the next showing loads it.
void ui_history_reset();

// Appends the centred "return to the menu" line that closes a page's text.
void ui_append_return_line(UiTextBuffer& text);

// The keys of a page that shows one text: "UI Select" or "UI Cancel" back
// (0), "Config Menu" close (-1), else state; leaving marks a full redraw.
int ui_text_page_keys(int state);

// Draws text in a box of width_chars x lines from the scroll position, which
// it clamps to the text and stores back.
void ui_scroll_text(HostBitmap* bitmap, int* position, int width_chars, int lines, const char* text);

// Wraps text in place at width characters: in each line the last blank
// before the (width + 1)-th character becomes a line break; a line without
// one stops the wrapping and leaves the rest as it is.
void ui_wrap_text(char* text, int width);
