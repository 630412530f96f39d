// Stand-in for the user interface's on-screen messages until it lands: the
// message is formatted into the buffer the screen would show for two seconds.
#include <cstdarg>
#include <cstdio>

#include "placeholders/stages.h"

char ui_message_text[80];

void ui_post_message(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(ui_message_text, sizeof ui_message_text, format, args);
  va_end(args);
}
