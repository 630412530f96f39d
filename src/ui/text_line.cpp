/*
 * Shortens the line in place; the length tests come first, so an empty line is untouched.
 */
#include "ui/text_line.h"

#include <cstring>

char* text_line_drop_cr(char* line) {
  size_t n = std::strlen(line);
  if (n >= 2 && line[n - 2] == '\r' && line[n - 1] == '\n') {
    line[n - 2] = '\n';
    line[n - 1] = 0;
  } else if (n >= 1 && line[n - 1] == '\r') {
    line[n - 1] = 0;
  }
  return line;
}
