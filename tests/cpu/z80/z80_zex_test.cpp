// A quick selection of the Z80 instruction exercisers (the full runs are in
// z80_zex_slowtest.cpp): the exerciser's own table cut down to a few tests.
#include <gtest/gtest.h>

#include <filesystem>

#include "z80_cpm.h"
#include "z80_zex_expect.h"

using namespace z80test;

namespace {

// Looks up the wanted tests by name in the exerciser's own table, hands the harness just those
// entries in the order of names, and expects output for exactly them.
void run_selection(const char* file, const std::vector<std::string>& names, const ZexErrors& errors) {
  std::filesystem::path path = std::filesystem::path(VORN_TESTDATA_DIR) / "zex" / file;
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no exerciser at " << path.string();
  ASSERT_TRUE(machine_ready());
  std::vector<uint8_t> com = read_file(path.string());
  ZexTable table = zex_table(com);
  ASSERT_EQ(table.entries.size(), 67u);
  std::vector<uint32_t> run;
  for (const std::string& n : names) {
    // A table name matches when it starts with the wanted name and a dot, so a name that merely
    // begins another one does not match. With no match i ends at the table's size, and the check
    // below reports the name.
    size_t i = 0;
    while (i < table.names.size() && table.names[i].rfind(n + ".", 0) != 0) i++;
    ASSERT_LT(i, table.names.size()) << n;
    run.push_back(table.entries[i]);
  }
  CpmResult r = run_cpm(com, &run, 5'000'000'000ull);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.output, zex_expected(table, run, errors));
}

}  // namespace

TEST(z80Exerciser, ZexdocSelection) {
  run_selection("zexdoc.com",
                {"cpi<r>", "<inc,dec> (<ix,iy>+1)", "ld <bcdexya>,<bcdexya>", "<rrd,rld>",
                 "ld (<ix,iy>+1),nn", "ldd<r> (2)"},
                {});
}

// The one test that zexall_errors() lists is not in this selection.
TEST(z80Exerciser, ZexallSelection) {
  run_selection("zexall.com",
                {"bit n,(<ix,iy>+1)", "cpd<r>", "<inc,dec> ixh", "shf/rot (<ix,iy>+1)",
                 "<set,res> n,(<ix,iy>+1)", "ld <ix,iy>,(nnnn)", "ldi<r> (1)",
                 "<rlca,rrca,rla,rra>"},
                zexall_errors());
}
