// The binutils of the m68k cross tool chain, run from the tests: the
// assembler for test programs and objdump for the legality cross-check.
#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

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

// Assembles source (68000 only, unless another -m flag is given) linked at
// address text (0 unless given) into a flat image in dir; false with the
// tools' messages in log when it fails.
inline bool assemble(const std::string& dir, const std::string& name, const std::string& source,
                     std::vector<uint8_t>& image, std::string& log, const std::string& cpu_flag = "-m68000",
                     unsigned text = 0) {
  const std::string s = dir + "/" + name + ".s", o = dir + "/" + name + ".o", e = dir + "/" + name + ".elf",
                    b = dir + "/" + name + ".bin";
  {
    std::ofstream f(s);
    f << source;
  }
  if (run("m68k-linux-gnu-as " + cpu_flag + " -o " + o + " " + s, log) != 0) return false;
  char at[16];
  std::snprintf(at, sizeof at, "0x%x", text);
  if (run(std::string("m68k-linux-gnu-ld -Ttext=") + at + " -e " + at + " -o " + e + " " + o, log) != 0) return false;
  if (run("m68k-linux-gnu-objcopy -O binary " + e + " " + b, log) != 0) return false;
  image = read_file(b);
  return !image.empty();
}

// An assembled source of tests/ with its symbols.
struct Program {
  std::vector<uint8_t> image;
  std::map<std::string, uint32_t> symbols;
  std::string error;
};

// Assembles tests/PATH.s (PATH below the tests directory, without ".s")
// with the cpu flag, linked at text; the error says why when it fails.
inline Program assemble_source(const std::string& path, const std::string& cpu_flag = "-m68000",
                               unsigned text = 0) {
  Program p;
  if (!have("m68k-linux-gnu-as")) {
    p.error = "m68k-linux-gnu-as is not installed";
    return p;
  }
  std::ifstream f(std::string(VORN_TEST_SRCDIR) + "/" + path + ".s");
  const std::string source((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (source.empty()) {
    p.error = "cannot read " + path + ".s";
    return p;
  }
  const std::string name = path.substr(path.rfind('/') + 1);
  vorn_test::TempDir dir;
  if (!assemble(dir.path(), name, source, p.image, p.error, cpu_flag, text)) return p;
  std::string out;
  if (run("m68k-linux-gnu-nm " + dir.path() + "/" + name + ".elf", out) != 0) {
    p.error = out;
    return p;
  }
  std::istringstream lines(out);
  std::string addr, type, sym;
  while (lines >> addr >> type >> sym) p.symbols[sym] = uint32_t(std::stoul(addr, nullptr, 16));
  return p;
}

}  // namespace m68ktools
