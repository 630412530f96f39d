// The on-screen message: one line of text and the number of frames it stays
// on the screen.  A new post replaces the old message at once; the per-frame
// UI draws it and counts it down.
#pragma once

// The text, NUL-terminated; a longer message is cut to 79 characters.
extern char ui_message_text[80];
// Frames the message is still shown; 0 = no message.
extern int ui_message_countdown;

// Shows the formatted text for two seconds of the running machine's frame rate.
void ui_post_message(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Shows the formatted text for the given number of seconds.
void ui_post_message_timed(int seconds, const char* format, ...) __attribute__((format(printf, 2, 3)));
