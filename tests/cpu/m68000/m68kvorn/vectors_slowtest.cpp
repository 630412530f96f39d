// The public 68000 vectors of this core's instructions on its 68000 kind,
// every case of every file.
#include <gtest/gtest.h>

#include "cpu/m68000/m68kvorn/m68kvorn_vectors.h"

class m68020VectorFile : public ::testing::TestWithParam<std::string> {};

TEST_P(m68020VectorFile, EveryCaseMatches) {
  if (GetParam().empty()) GTEST_SKIP() << "no 68000 vectors in " << m68kvec::vector_dir();
  m68020vec::check_file(GetParam(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, m68020VectorFile, ::testing::ValuesIn(m68020vec::params()), m68kvec::param_name);
