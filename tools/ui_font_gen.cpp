// Turns the UI font's text form (src/ui/ui_font.txt) into the C++ source of
// its 2048 bytes.  Usage: ui_font_gen FONT.txt OUT.cpp
//
// Text form: lines starting with '#' before a glyph and blank lines are
// skipped; a glyph is a line "0xNN ..." followed by 8 rows of 6 characters,
// '#' lit and '.' dark, the leftmost character the top bit of the row's byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

[[noreturn]] void fail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: %s\n", file, line, what);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ui_font_gen FONT.txt OUT.cpp\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) fail(argv[1], 0, "cannot open");
  uint8_t font[256][8] = {};
  bool seen[256] = {};
  std::string text;
  int line_no = 0;
  while (std::getline(in, text)) {
    line_no++;
    if (text.empty() || text[0] == '#') continue;
    if (text.rfind("0x", 0) != 0) fail(argv[1], line_no, "expected a glyph code 0xNN");
    char* end = nullptr;
    const long code = std::strtol(text.c_str() + 2, &end, 16);
    if (end != text.c_str() + 4 || code < 0 || code > 255) fail(argv[1], line_no, "bad glyph code");
    if (seen[code]) fail(argv[1], line_no, "glyph given twice");
    seen[code] = true;
    for (int row = 0; row < 8; row++) {
      if (!std::getline(in, text)) fail(argv[1], line_no, "glyph cut short");
      line_no++;
      if (text.size() != 6) fail(argv[1], line_no, "a row has 6 characters");
      uint8_t bits = 0;
      for (int col = 0; col < 6; col++) {
        if (text[col] == '#')
          bits |= static_cast<uint8_t>(0x80 >> col);
        else if (text[col] != '.')
          fail(argv[1], line_no, "a row is made of '#' and '.'");
      }
      font[code][row] = bits;
    }
  }

  const std::string tmp = std::string(argv[2]) + ".tmp";
  FILE* out = std::fopen(tmp.c_str(), "w");
  if (out == nullptr) fail(argv[2], 0, "cannot write");
  std::fprintf(out, "// Made by tools/ui_font_gen from src/ui/ui_font.txt.\n#include \"ui/ui_draw.h\"\n\n");
  std::fprintf(out, "const uint8_t ui_font_data[2048] = {\n");
  for (int code = 0; code < 256; code++) {
    std::fprintf(out, " ");
    for (int row = 0; row < 8; row++) std::fprintf(out, " 0x%02x,", font[code][row]);
    std::fprintf(out, "  // 0x%02x\n", code);
  }
  std::fprintf(out, "};\n");
  if (std::fclose(out) != 0 || std::rename(tmp.c_str(), argv[2]) != 0) fail(argv[2], 0, "cannot write");
  return 0;
}
