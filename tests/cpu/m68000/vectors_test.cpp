// The public 68000 single-instruction vectors, a sample of each file: every
// case compared under the exclusion rules of m68k_vector_rules.h; address
// error cases are skipped (this core's address-error frame differs by design).
#include <gtest/gtest.h>

#include "cpu/m68000/m68k_vector_rules.h"

class m68000VectorSample : public ::testing::TestWithParam<std::string> {};

TEST_P(m68000VectorSample, FirstCasesMatch) {
  if (GetParam().empty()) GTEST_SKIP() << "no 68000 vectors in " << m68kvec::vector_dir();
  m68kvec::check_vector_file(GetParam(), 250);
}

INSTANTIATE_TEST_SUITE_P(Files, m68000VectorSample,
                         ::testing::ValuesIn(m68kvec::vector_params(m68kvec::vector_dir())), m68kvec::param_name);
