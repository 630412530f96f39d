// The binutils of the m68k cross tool chain, run from the tests: the
// assembler for test programs and objdump for the legality cross-check.
#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace m68ktools {

inline bool have(const std::string& tool) {
  const std::string cmd = "command -v " + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// Runs a command; its standard output (and error) goes to out.
inline int run(const std::string& cmd, std::string& out) {
  out.clear();
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (p == nullptr) return -1;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  return pclose(p);
}

inline std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Assembles source (68000 only) linked at address 0 into a flat image in
// dir; false with the tools' messages in log when it fails.
inline bool assemble(const std::string& dir, const std::string& name, const std::string& source,
                     std::vector<uint8_t>& image, std::string& log) {
  const std::string s = dir + "/" + name + ".s", o = dir + "/" + name + ".o", e = dir + "/" + name + ".elf",
                    b = dir + "/" + name + ".bin";
  {
    std::ofstream f(s);
    f << source;
  }
  if (run("m68k-linux-gnu-as -m68000 -o " + o + " " + s, log) != 0) return false;
  if (run("m68k-linux-gnu-ld -Ttext=0 -e 0 -o " + e + " " + o, log) != 0) return false;
  if (run("m68k-linux-gnu-objcopy -O binary " + e + " " + b, log) != 0) return false;
  image = read_file(b);
  return !image.empty();
}

}  // namespace m68ktools
