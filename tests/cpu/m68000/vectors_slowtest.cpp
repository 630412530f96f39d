// The public 68000 single-instruction vectors, every case of every file,
// under the exclusion rules of m68k_vector_rules.h (the default run checks a
// sample of each file).
#include <gtest/gtest.h>

#include "cpu/m68000/m68k_vector_rules.h"

class m68000VectorFile : public ::testing::TestWithParam<std::string> {};

TEST_P(m68000VectorFile, EveryCaseMatches) {
  if (GetParam().empty()) GTEST_SKIP() << "no 68000 vectors in " << m68kvec::vector_dir();
  m68kvec::check_vector_file(GetParam(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, m68000VectorFile, ::testing::ValuesIn(m68kvec::vector_params(m68kvec::vector_dir())),
                         m68kvec::param_name);
