// Flat RAM behind the 68000 core's memory slots, in the core's word order
// (one host word per bus word, the byte of address a at a ^ 1), for the
// core's tests and benchmark.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "cpu/m68000/asmintf.h"
#include "cpu/m68000/m68k_logged_ram.h"
#include "memory.h"


class FlatRam68k : public LoggedRam<FlatRam68k> {
  friend class LoggedRam<FlatRam68k>;

 public:
  // size: a power of two; addresses are masked to it.
  explicit FlatRam68k(uint32_t size) : bytes_(size), dirty_flag_(size / 2), mask_(size - 1) {}

  // Makes this RAM the active memory: slots, opcode base and fetch window.
  // Plain slots neither log nor track writes (for the benchmark).
  void install(bool plain = false) {
    active() = this;
    plain_ = plain;
    op_fetch_base = bytes_.data();
    arg_fetch_base = bytes_.data();
    fetch_window_start = 0;
    fetch_window_size = uint32_t(bytes_.size());
    m68000_active_memory = plain ? plain_slots() : slots();
  }
  bool plain() const { return plain_; }

  // The slots of the active RAM, with a rebase that leaves the base alone.
  static M68kMemoryAccess slots() {
    M68kMemoryAccess m = logged_slots(rebase_pc);
    m.read_pcrel_byte = read_byte;
    m.read_pcrel_word = read_word;
    m.read_pcrel_long = read_long;
    m.spare_read_word = read_word;
    m.spare_read_long = read_long;
    return m;
  }

  static M68kMemoryAccess plain_slots() {
    M68kMemoryAccess m = slots();
    m.read_byte = m.read_pcrel_byte = [](uint32_t a) -> int { return active()->peek8(a); };
    m.read_word = m.read_pcrel_word = m.spare_read_word = [](uint32_t a) -> int { return active()->peek16(a); };
    m.read_long = m.read_pcrel_long = m.spare_read_long = [](uint32_t a) { return active()->peek32(a); };
    m.write_byte = [](uint32_t a, int d) { active()->poke8(a, uint8_t(d)); };
    m.write_word = [](uint32_t a, int d) { active()->poke16(a, uint16_t(d)); };
    m.write_long = [](uint32_t a, uint32_t d) { active()->poke32(a, d); };
    return m;
  }

  uint8_t peek8(uint32_t a) const { return bytes_[(a & mask_) ^ 1]; }
  uint16_t peek16(uint32_t a) const {
    uint16_t w;
    std::memcpy(&w, &bytes_[a & mask_ & ~1u], 2);
    return w;
  }
  uint32_t peek32(uint32_t a) const { return uint32_t(peek16(a)) << 16 | peek16(a + 2); }
  void poke8(uint32_t a, uint8_t v) { bytes_[(a & mask_) ^ 1] = v; }
  void poke16(uint32_t a, uint16_t v) { std::memcpy(&bytes_[a & mask_ & ~1u], &v, 2); }
  void poke32(uint32_t a, uint32_t v) {
    poke16(a, uint16_t(v >> 16));
    poke16(a + 2, uint16_t(v));
  }
  // Loads a big-endian image (a 68000 program) at address a.
  void load(uint32_t a, const uint8_t* data, size_t n) {
    for (size_t i = 0; i < n; ++i) poke8(a + uint32_t(i), data[i]);
  }

  // Word addresses written since the last clear_written().
  const std::vector<uint32_t>& written() const { return written_; }
  // Zeroes every word written or poked through mark() since the last call.
  void clear_written() {
    for (uint32_t a : written_) {
      poke16(a, 0);
      dirty_flag_[a >> 1] = 0;
    }
    written_.clear();
  }
  void mark(uint32_t a) {
    a &= mask_ & ~1u;
    if (!dirty_flag_[a >> 1]) {
      dirty_flag_[a >> 1] = 1;
      written_.push_back(a);
    }
  }
  void set_tracking(bool on) { tracking_ = on; }

 private:
  // Writes through the slots mark their words when tracking is on.
  void wrote(uint32_t a, int size) {
    if (!tracking_) return;
    mark(a);
    if (size == 4) mark(a + 2);
  }
  static void rebase_pc(uint32_t) {}

  std::vector<uint8_t> bytes_;
  std::vector<uint8_t> dirty_flag_;
  std::vector<uint32_t> written_;
  uint32_t mask_;
  bool tracking_ = false;
  bool plain_ = false;
};

// Resets the core on the RAM (vectors at 0) and installs the RAM's slots in
// the core and its record.
inline void m68k_reset_on(FlatRam68k& ram, bool plain = false) {
  ram.install(plain);
  m68000_reset(nullptr);
  ram.install(plain);
  M68000Context c;
  m68000_get_context(&c);
  c.memory_access = m68000_active_memory;
  m68000_set_context(&c);
}

inline M68000Context m68k_context() {
  M68000Context c;
  m68000_get_context(&c);
  return c;
}
