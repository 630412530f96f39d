#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "sound/filter.h"

namespace {

struct FilterDeleter {
  void operator()(FirFilter* f) const { fir_filter_free(f); }
};
struct HistoryDeleter {
  void operator()(FirHistory* h) const { fir_history_free(h); }
};
using Filter = std::unique_ptr<FirFilter, FilterDeleter>;
using History = std::unique_ptr<FirHistory, HistoryDeleter>;

// Centre and one side of the windowed-sinc design, computed from the design
// formula in double precision outside this code base (Python).
struct DesignCase {
  double ratio;
  int length;
  std::vector<int32_t> coefficients;
};

class FirDesign : public ::testing::TestWithParam<DesignCase> {};

TEST_P(FirDesign, MatchesTheFormulaAndTrimsZeroOuterTaps) {
  const DesignCase& c = GetParam();
  Filter f(fir_filter_design(c.ratio, 31));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->length, c.length);
  std::vector<int32_t> got(f->coefficient, f->coefficient + f->length / 2 + 1);
  EXPECT_EQ(got, c.coefficients);
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, FirDesign,
    ::testing::Values(
        DesignCase{0.5, 1, {32768}},
        DesignCase{0.25, 31, {16410, 10341, 0, -3176, 0, 1608, 0, -877, 0, 461, 0, -220, 0, 96, 0, -55}},
        // The outermost tap truncates to 0 and is dropped.
        DesignCase{0.1, 29, {6541, 6058, 4753, 3010, 1296, 0, -695, -831, -607, -270, 0, 128, 137, 90, 38}}));

TEST(FirFilter, TapCountsOutsideTheRingAreRefused) {
  EXPECT_EQ(fir_filter_design(0.25, 0), nullptr);
  EXPECT_EQ(fir_filter_design(0.25, 53), nullptr);
  Filter widest(fir_filter_design(0.25, 51));
  ASSERT_NE(widest, nullptr);
  EXPECT_LE(widest->length, 51);
}

// An impulse of 32768 walks out the coefficients in time order, outermost
// first, around the ring more than once.
TEST(FirFilter, ImpulseResponseIsTheSymmetricCoefficientRow) {
  Filter f(fir_filter_design(0.25, 31));
  History h(fir_history_create());
  ASSERT_NE(h, nullptr);
  for (int i = 0; i < 40; i++) fir_history_push(f.get(), h.get(), 1);  // go round first
  fir_history_clear(f.get(), h.get());
  EXPECT_EQ(fir_filter_output(f.get(), h.get()), 0);

  std::vector<int> response;
  for (int i = 0; i < 31; i++) {
    fir_history_push(f.get(), h.get(), i == 0 ? 32768 : 0);
    response.push_back(fir_filter_output(f.get(), h.get()));
  }
  for (int k = 0; k < 31; k++) EXPECT_EQ(response[k], f->coefficient[std::abs(15 - k)]) << "k " << k;
}

TEST(FirFilter, ConstantInputSettlesAtItsValue) {
  Filter f(fir_filter_design(0.25, 31));
  History h(fir_history_create());
  int out = 0;
  for (int i = 0; i < 31; i++) {
    fir_history_push(f.get(), h.get(), 10000);
    out = fir_filter_output(f.get(), h.get());
  }
  EXPECT_NEAR(out, 10000, 10);
}

TEST(FirFilter, OneTapPassesItsInputThrough) {
  Filter f(fir_filter_design(0.5, 31));
  History h(fir_history_create());
  for (int v : {-32768, -1, 0, 7, 32767, 1 << 20}) {
    fir_history_push(f.get(), h.get(), v);
    EXPECT_EQ(fir_filter_output(f.get(), h.get()), v);
  }
}

// Inputs near the full 32-bit range do not wrap the sum.
TEST(FirFilter, LargeInputsDoNotOverflowTheSum) {
  Filter f(fir_filter_design(0.25, 31));
  History h(fir_history_create());
  int out = 0;
  for (int i = 0; i < 31; i++) {
    fir_history_push(f.get(), h.get(), 1 << 24);
    out = fir_filter_output(f.get(), h.get());
  }
  EXPECT_NEAR(out, 1 << 24, 1 << 14);
}

}  // namespace
