// Full runs of the Z80 instruction exercisers through the CP/M harness.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "z80_cpm.h"
#include "z80_zex_expect.h"

using namespace z80test;

namespace {

// Plays one exerciser image to its end and compares its whole output with the text built from the
// image's own table, altered only by the listed errors. A missing image skips the test.
void run_full(const char* file, const ZexErrors& errors) {
  std::filesystem::path path = std::filesystem::path(VORN_TESTDATA_DIR) / "zex" / file;
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no exerciser at " << path.string();
  std::vector<uint8_t> com = read_file(path.string());
  ZexTable table = zex_table(com);
  CpmResult r = run_cpm(com, nullptr, 100'000'000'000ull);
  // Printed ahead of the checks, so the output and the speed are shown even when the run did not
  // finish.
  std::printf("%s\n", r.output.c_str());
  std::printf("%s: %llu T-states in %.2f s, %.0f million T-states per second\n", file,
              static_cast<unsigned long long>(r.tstates), r.seconds,
              r.tstates / r.seconds / 1e6);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.output, zex_expected(table, table.entries, errors));
}

}  // namespace

TEST(z80Exerciser, ZexdocFull) { run_full("zexdoc.com", {}); }

TEST(z80Exerciser, ZexallFull) { run_full("zexall.com", zexall_errors()); }
