// The m68k cross tool chain, run from the tests: the assembler and the C
// compiler for test programs and objdump for the legality cross-check.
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

// An assembled (or compiled) source of tests/ with its symbols; a compiled
// one also keeps objdump's listing of it.
struct Program {
  std::vector<uint8_t> image;
  std::map<std::string, uint32_t> symbols;
  std::string listing;
  std::string error;
};

inline std::string read_source(const std::string& path) {
  std::ifstream f(std::string(VORN_TEST_SRCDIR) + "/" + path);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The symbols of an ELF file into p; false with the error in p.error.
inline bool read_symbols(const std::string& elf, Program& p) {
  std::string out;
  if (run("m68k-linux-gnu-nm " + elf, out) != 0) {
    p.error = out;
    return false;
  }
  std::istringstream lines(out);
  std::string addr, type, sym;
  while (lines >> addr >> type >> sym) p.symbols[sym] = uint32_t(std::stoul(addr, nullptr, 16));
  return true;
}

// Assembles tests/PATH.s (PATH below the tests directory, without ".s")
// with the cpu flag, linked at text; the error says why when it fails.
inline Program assemble_source(const std::string& path, const std::string& cpu_flag = "-m68000",
                               unsigned text = 0) {
  Program p;
  if (!have("m68k-linux-gnu-as")) {
    p.error = "m68k-linux-gnu-as is not installed";
    return p;
  }
  const std::string source = read_source(path + ".s");
  if (source.empty()) {
    p.error = "cannot read " + path + ".s";
    return p;
  }
  const std::string name = path.substr(path.rfind('/') + 1);
  vorn_test::TempDir dir;
  if (!assemble(dir.path(), name, source, p.image, p.error, cpu_flag, text)) return p;
  read_symbols(dir.path() + "/" + name + ".elf", p);
  return p;
}

// Compiles the C file tests/C_PATH with the start stub tests/STUB_PATH (an
// assembler source, placed first) for the cpu flag, freestanding, without
// the C library but with libgcc, linked at text into a flat image.
inline Program compile_source(const std::string& stub_path, const std::string& c_path,
                              const std::string& cpu_flag = "-m68020", unsigned text = 0) {
  Program p;
  if (!have("m68k-linux-gnu-gcc")) {
    p.error = "m68k-linux-gnu-gcc is not installed";
    return p;
  }
  const std::string stub = std::string(VORN_TEST_SRCDIR) + "/" + stub_path;
  const std::string c = std::string(VORN_TEST_SRCDIR) + "/" + c_path;
  vorn_test::TempDir dir;
  const std::string e = dir.path() + "/program.elf", b = dir.path() + "/program.bin";
  char at[16];
  std::snprintf(at, sizeof at, "0x%x", text);
  if (run("m68k-linux-gnu-gcc " + cpu_flag +
              " -O2 -ffreestanding -nostdlib -fno-pic -msoft-float -static -Wl,-N -Wl,--build-id=none -Wl,--no-warn-rwx-segments"
              " -Wl,-z,noexecstack -Wl,-Ttext=" + at + " -Wl,-e," + at + " -o " + e + " " + stub + " " + c + " -lgcc",
          p.error) != 0)
    return p;
  if (run("m68k-linux-gnu-objcopy -O binary " + e + " " + b, p.error) != 0) return p;
  p.image = read_file(b);
  if (!read_symbols(e, p)) return p;
  std::string listing;
  if (run("m68k-linux-gnu-objdump -d " + e, listing) != 0) {
    p.error = listing;
    return p;
  }
  p.listing = listing;
  p.error.clear();
  return p;
}

}  // namespace m68ktools
