// The public 68000 vectors of this core's instructions on its 68000 kind, a
// sample of each file (every case runs under the slow label).
#include <gtest/gtest.h>

#include "cpu/m68000/m68kvorn/m68kvorn_vectors.h"

class m68020VectorSample : public ::testing::TestWithParam<std::string> {};

TEST_P(m68020VectorSample, FirstCasesMatch) {
  if (GetParam().empty()) GTEST_SKIP() << "no 68000 vectors in " << m68kvec::vector_dir();
  m68020vec::check_file(GetParam(), 250);
}

INSTANTIATE_TEST_SUITE_P(Files, m68020VectorSample, ::testing::ValuesIn(m68020vec::params()), m68kvec::param_name);

TEST(m68020VectorFiles, EveryFileOfTheFolderIsListed) {
  const auto present = m68kvec::vector_files(m68kvec::vector_dir());
  if (present.empty()) GTEST_SKIP() << "no 68000 vectors in " << m68kvec::vector_dir();
  EXPECT_EQ(present.size(), 127u);
  for (const std::string& f : present)
    EXPECT_NE(std::find(m68020vec::files().begin(), m68020vec::files().end(), f), m68020vec::files().end()) << f;
  EXPECT_EQ(m68020vec::files().size(), present.size());
}
