#include "ui/ui_message.h"

#include <cstdarg>
#include <cstdio>

#include "machine.h"

char ui_message_text[80];
int ui_message_countdown;

namespace {

// Formats into the buffer and sets the countdown to seconds x frames per
// second, truncated toward zero; without a running machine (front-end
// commands) there is no frame rate, and the message is only kept.
void post(float seconds, const char* format, va_list args) {
  std::vsnprintf(ui_message_text, sizeof ui_message_text, format, args);
  const MachineDesc* desc = Machine ? Machine->drv : nullptr;
  ui_message_countdown = desc ? static_cast<int>(seconds * desc->fps) : 0;
}

}  // namespace

void ui_post_message(const char* format, ...) {
  va_list args;
  va_start(args, format);
  post(2.0f, format, args);
  va_end(args);
}

void ui_post_message_timed(int seconds, const char* format, ...) {
  va_list args;
  va_start(args, format);
  post(static_cast<float>(seconds), format, args);
  va_end(args);
}
