// The logging data slots of the flat test RAMs of both 68000-family cores:
// every call in order while logging is on, then the RAM's own peek or poke
// (Ram supplies peek8/16/32, poke8/16/32 and wrote(address, size), which it
// calls before a write lands).
#pragma once

#include <cstdint>
#include <vector>

#include "cpu/m68000/m68kshared.h"

template <class Ram>
class LoggedRam {
 public:
  struct Access {
    char kind;  // 'r' or 'w'
    int size;   // 1, 2 or 4
    uint32_t address;
    uint32_t data;
    bool operator==(const Access&) const = default;
  };
  std::vector<Access> log;
  bool logging = false;

 protected:
  // A memory record of the logging data slots and a rebase.
  static M68kMemoryAccess logged_slots(void (*rebase)(uint32_t)) {
    M68kMemoryAccess m{};
    m.read_byte = read_byte;
    m.read_word = read_word;
    m.read_long = read_long;
    m.write_byte = write_byte;
    m.write_word = write_word;
    m.write_long = write_long;
    m.rebase_pc = rebase;
    return m;
  }
  // The RAM the slots serve.
  static Ram*& active() {
    static Ram* a = nullptr;
    return a;
  }
  static void note(char kind, int size, uint32_t a, uint32_t d) {
    Ram& r = *active();
    if (r.logging) r.log.push_back({kind, size, a, d});
  }
  static int read_byte(uint32_t a) {
    note('r', 1, a, 0);
    return active()->peek8(a);
  }
  static int read_word(uint32_t a) {
    note('r', 2, a, 0);
    return active()->peek16(a);
  }
  static uint32_t read_long(uint32_t a) {
    note('r', 4, a, 0);
    return active()->peek32(a);
  }
  static void write_byte(uint32_t a, int d) {
    note('w', 1, a, uint32_t(d) & 0xff);
    active()->wrote(a, 1);
    active()->poke8(a, uint8_t(d));
  }
  static void write_word(uint32_t a, int d) {
    note('w', 2, a, uint32_t(d) & 0xffff);
    active()->wrote(a, 2);
    active()->poke16(a, uint16_t(d));
  }
  static void write_long(uint32_t a, uint32_t d) {
    note('w', 4, a, d);
    active()->wrote(a, 4);
    active()->poke32(a, d);
  }
};
