// The public 68000 single-instruction vectors, every case of every file,
// under the exclusion rules of m68k_vector_rules.h (the default run checks a
// sample of each file).
#include <gtest/gtest.h>

#include <iostream>

#include "cpu/m68000/m68k_vector_rules.h"

namespace {
const std::string kDir = std::string(VORN_TESTDATA_DIR) + "/m68000/v1";
}  // namespace

class m68000VectorFile : public ::testing::TestWithParam<std::string> {};

TEST_P(m68000VectorFile, EveryCaseMatches) {
  if (GetParam().empty()) GTEST_SKIP() << "no 68000 vectors in " << kDir;
  static FlatRam68k ram(1u << 24);
  ram.poke32(0, 0x1000);
  ram.poke32(4, 0x400);
  m68k_reset_on(ram);
  std::string error;
  const m68kvec::FileResult r = m68kvec::run_file(ram, kDir, GetParam(), 0, error);
  ASSERT_TRUE(error.empty()) << error;
  m68kvec::print_result(std::cout, GetParam(), r);
  EXPECT_EQ(r.failed, 0);
  EXPECT_EQ(r.cases, 2500);
}

INSTANTIATE_TEST_SUITE_P(Files, m68000VectorFile, ::testing::ValuesIn(m68kvec::vector_params(kDir)),
                         m68kvec::param_name);
