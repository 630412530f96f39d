// C compiled for the 68020 by m68k-linux-gnu-gcc (with libgcc) run in the
// core over input tables, against the same file compiled into this test.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <regex>
#include <vector>

#include "cpu/m68000/m68kvorn/m68kvorn_flat.h"

namespace host {
#include "cpu/m68000/m68kvorn/hostcheck.c"
}  // namespace host

namespace m68020test {
namespace {

class HostCheck : public Flat {};

// Eight hand-picked edge triples come first, then random words fill up to 64 rows. The fixed seed
// repeats the same rows on every run.
std::vector<uint32_t> inputs() {
  std::vector<uint32_t> in = {0,          0,          0,          1,          1,          1,
                              0xffffffff, 0xffffffff, 0xffffffff, 0x80000000, 0xffffffff, 0x7fffffff,
                              0x7fffffff, 0x80000000, 0x80000000, 0xffffffff, 1,          0x80000000,
                              0x12345678, 0,          0xfffffffe, 0x00010000, 0x0000ffff, 0x00000007};
  std::mt19937 rng(20261227);
  while (in.size() < HOSTCHECK_MAX_ROWS * 3) in.push_back(uint32_t(rng()));
  return in;
}

TEST_F(HostCheck, ResultsMatchTheHost) {
  const m68ktools::Program p = m68ktools::compile_source("cpu/m68000/m68kvorn/hostcheck_start.s",
                                                         "cpu/m68000/m68kvorn/hostcheck.c", "-m68020", 0);
  // A missing cross compiler skips the test; the assertion after it makes other build errors fail.
  if (p.error == "m68k-linux-gnu-gcc is not installed") GTEST_SKIP() << p.error;
  ASSERT_TRUE(p.error.empty()) << p.error;
  // The listing holds the forms this check is about.
  for (const char* form : {"bfextu", "bfexts", "bfins", "bfffo", "mulsl", "mulul", "divsl", "divsll", "divul",
                           "divull", "extbl", "casl", "linkl"})
    EXPECT_TRUE(std::regex_search(p.listing, std::regex(std::string("\\t") + form + " "))) << form;
  EXPECT_TRUE(std::regex_search(p.listing, std::regex("mul[su]l %d[0-7],%d[0-7],%d[0-7]"))) << "64-bit products";
  EXPECT_TRUE(std::regex_search(p.listing, std::regex("[ ,]@\\("))) << "full-format operand";

  // hostcheck_table alone takes 0x10400 bytes, so this holds only while zero-initialised data
  // stays out of the image.
  ASSERT_LT(p.image.size(), 0x10000u);
  boot(M68020_KIND_68020);
  ram().load(0, p.image);
  const std::vector<uint32_t> in = inputs();
  const uint32_t rows = uint32_t(in.size() / 3);
  // Count and inputs are written after the image is loaded, so the load cannot overwrite them.
  ram().poke32(p.symbols.at("hostcheck_count"), rows);
  for (size_t i = 0; i < in.size(); ++i) ram().poke32(p.symbols.at("hostcheck_in") + 4 * uint32_t(i), in[i]);
  c().pc = p.symbols.at("_start");
  // An odd value matches no aligned fetch address, so the first fetch does not use stale prefetch
  // data.
  c().prefetch_addr = 1;
  const uint32_t done = p.symbols.at("done");
  // The pc is compared only between slices, so the program must stay at done once it gets there.
  // The slice limit turns a runaway program into a failure.
  for (int slice = 0; slice < 2000 && c().pc != done; ++slice) m68020_core_execute(100000);
  ASSERT_EQ(c().pc, done) << "the kernels did not finish";

  std::vector<uint32_t> want(HOSTCHECK_OUTPUTS);
  for (uint32_t r = 0; r < rows; ++r) {
    // The host copy has its own static table, which must be filled before hostcheck_row reads it
    // for result 18. Refilling it for each row gives the same contents.
    host::hostcheck_fill();
    host::hostcheck_row(in[3 * r], in[3 * r + 1], in[3 * r + 2], want.data());
    // Results lie row after row in 32-bit words: row 2, result 3 is word 2 * 26 + 3 = 55, at byte
    // offset 220.
    for (uint32_t k = 0; k < HOSTCHECK_OUTPUTS; ++k)
      EXPECT_EQ(ram().peek32(p.symbols.at("hostcheck_out") + 4 * (r * HOSTCHECK_OUTPUTS + k)), want[k])
          << std::hex << "row " << r << " (" << in[3 * r] << ", " << in[3 * r + 1] << ", " << in[3 * r + 2]
          << ") result " << std::dec << k;
  }
}

}  // namespace
}  // namespace m68020test
