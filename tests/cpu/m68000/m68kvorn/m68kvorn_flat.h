// Flat RAM behind the second 68000-family core, in the 32-bit big-endian bus
// layout (the long at a 4-aligned address is one host long, the byte of
// address a at host offset a ^ 3): its slots go into the core's active
// record after m68020_set_context, and the opcode base and fetch window of
// the memory system cover it.  A fixture over it sets up a kind, vectors and
// the reset state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cpu/m68000/m68k_logged_ram.h"
#include "cpu/m68000/m68k_tools.h"
#include "cpu/m68000/m68kvorn.h"
#include "memory.h"

namespace m68020test {

class FlatRam32 : public LoggedRam<FlatRam32> {
  friend class LoggedRam<FlatRam32>;

 public:
  // size: a power of two; data addresses wrap at it.
  explicit FlatRam32(uint32_t size) : bytes_(size), mask_(size - 1) {}

  // The slots of this RAM in the core's active record, and the opcode base
  // and fetch window over it (no memory tables: the memory system's own
  // fetch reader gives 0 outside the window).
  void install() {
    active() = this;
    mem_read_table = nullptr;
    mem_address_mask = 0xffffffff;
    op_fetch_base = bytes_.data();
    arg_fetch_base = bytes_.data();
    fetch_window_start = 0;
    fetch_window_size = uint32_t(bytes_.size());
    m68020_memory = slots();
  }

  static M68kMemoryAccess slots() {
    M68kMemoryAccess m = logged_slots(rebase_pc);
    m.opcode_xor = 2;
    return m;
  }

  void clear() { std::memset(bytes_.data(), 0, bytes_.size()); }
  uint32_t size() const { return uint32_t(bytes_.size()); }

  uint8_t peek8(uint32_t a) const { return bytes_[(a & mask_) ^ 3]; }
  uint16_t peek16(uint32_t a) const { return uint16_t(peek8(a) << 8 | peek8(a + 1)); }
  uint32_t peek32(uint32_t a) const { return uint32_t(peek16(a)) << 16 | peek16(a + 2); }
  void poke8(uint32_t a, uint8_t v) { bytes_[(a & mask_) ^ 3] = v; }
  void poke16(uint32_t a, uint16_t v) {
    poke8(a, uint8_t(v >> 8));
    poke8(a + 1, uint8_t(v));
  }
  void poke32(uint32_t a, uint32_t v) {
    poke16(a, uint16_t(v >> 16));
    poke16(a + 2, uint16_t(v));
  }
  void load(uint32_t a, const std::vector<uint8_t>& image) {
    for (size_t i = 0; i < image.size(); ++i) poke8(a + uint32_t(i), image[i]);
  }

  int rebases = 0;  // calls of the rebase slot

 private:
  void wrote(uint32_t, int) {}
  static void rebase_pc(uint32_t) { ++active()->rebases; }

  std::vector<uint8_t> bytes_;
  uint32_t mask_;
};

constexpr uint32_t kStackTop = 0x8000;    // ISP after reset
constexpr uint32_t kStart = 0x1000;       // PC after reset
constexpr uint32_t kVectorCode = 0x40000;  // vector v points at kVectorCode + 16 v
constexpr uint32_t vector_target(uint32_t v) { return kVectorCode + 16 * v; }

// The kinds by number, with a name for traces.
struct KindCase {
  int kind;
  const char* name;
};
constexpr KindCase kAllKinds[] = {{M68020_KIND_68000, "68000"},
                                  {M68020_KIND_68010, "68010"},
                                  {M68020_KIND_68EC020, "68EC020"},
                                  {M68020_KIND_68020, "68020"}};

// A core on 1 MB of flat RAM: zeroed record, tables and default hooks, the
// kind, every vector pointing into kVectorCode, the reset vectors at 0 and
// the reset state.
class Flat : public ::testing::Test {
 protected:
  static FlatRam32& ram() {
    static FlatRam32 r(1u << 20);
    return r;
  }

  void SetUp() override { boot(M68020_KIND_68020); }

  void boot(int kind) {
    ram().clear();
    ram().log.clear();
    ram().logging = false;
    ram().rebases = 0;
    M68020Context zero{};
    m68020_set_context(&zero);
    ram().install();
    m68020_core_init();
    m68020_set_kind(kind);
    for (uint32_t v = 2; v < 256; ++v) ram().poke32(4 * v, vector_target(v));
    ram().poke32(0, kStackTop);
    ram().poke32(4, kStart);
    m68020_pulse_reset();
  }

  M68020Context& c() { return m68020_context; }

  // Puts words at an address and the PC there.
  void code(uint32_t at, std::initializer_list<uint16_t> words) {
    uint32_t a = at;
    for (uint16_t w : words) {
      ram().poke16(a, w);
      a += 2;
    }
    c().pc = at;
    c().prefetch_addr = 1;  // no 4-aligned address: the next fetch refills
  }
  void code(std::initializer_list<uint16_t> words) { code(kStart, words); }

  // One instruction (a budget of 0); its cycles.
  int step() { return m68020_core_execute(0); }

  void log_accesses() {
    ram().log.clear();
    ram().logging = true;
  }
};

// A Flat fixture over a source of this directory assembled for the 68020
// and linked at kStart (built once per source).
class Assembled : public Flat {
 protected:
  virtual const char* source() const = 0;
  const m68ktools::Program& program() const {
    static std::map<std::string, m68ktools::Program> cache;
    auto it = cache.find(source());
    if (it == cache.end())
      it = cache.emplace(source(), m68ktools::assemble_source(std::string("cpu/m68000/m68kvorn/") + source(),
                                                              "-m68020", kStart))
               .first;
    return it->second;
  }
  uint32_t at(const std::string& label) const {
    const auto it = program().symbols.find(label);
    EXPECT_NE(it, program().symbols.end()) << label;
    return it == program().symbols.end() ? 0 : it->second;
  }
};

}  // namespace m68020test
