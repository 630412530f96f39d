#include "support/z80asm.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace vorn_test {

bool have_z80asm() { return std::system("command -v z80asm >/dev/null 2>&1") == 0; }

bool z80asm_assemble(const std::string& source, const std::string& dir, std::vector<uint8_t>& image,
                     std::string& log) {
  const std::string bin = dir + "/prog.bin";
  FILE* p = popen(("z80asm -o '" + bin + "' '" + source + "' 2>&1").c_str(), "r");
  if (p == nullptr) return false;
  char buf[512];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) log.append(buf, n);
  if (pclose(p) != 0) return false;
  std::ifstream f(bin, std::ios::binary);
  image.assign(std::istreambuf_iterator<char>(f), {});
  return !image.empty();
}

}  // namespace vorn_test
