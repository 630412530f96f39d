/*
 * Designs the low-pass taps and manages the histories they run over. One half of the symmetric
 * response is computed, scaled to a sum of about 32768 and mirrored into time order. A history is
 * cleared for a particular filter, whose length decides where the ring's second copy starts.
 */
#include "sound/filter.h"

#include <cmath>
#include <cstdlib>
#include <new>

FirFilter* fir_filter_design(double ratio, int taps) {
  if (taps < 1 || taps > FIR_MAX_TAPS) return nullptr;
  FirFilter* f = new (std::nothrow) FirFilter{};
  if (f == nullptr) return nullptr;

  const int half = (taps - 1) / 2;
  double c[FIR_MAX_HALF + 1];
  c[0] = 2 * ratio;
  double sum = c[0];
  for (int j = 1; j <= half; j++) {
    const double window = 0.54 - 0.46 * std::cos(2 * M_PI * (half + j) / (taps - 1));
    c[j] = std::sin(2 * M_PI * ratio * j) / (M_PI * j) * window;
    sum += 2 * c[j];
  }
  for (int j = 0; j <= half; j++) {
    const double k = std::trunc(c[j] * 32768);
    f->coefficient[j] = static_cast<int32_t>(std::trunc(k / sum));
  }
  // Outer taps that truncated to zero are dropped but never the centre, so the length stays odd
  // and at least 1.
  int last = half;
  while (last > 0 && f->coefficient[last] == 0) last--;
  f->length = 2 * last + 1;
  for (int k = 0; k < f->length; k++) f->tap[k] = f->coefficient[std::abs(last - k)];
  for (int k = f->length; k <= FIR_MAX_TAPS; k++) f->tap[k] = 0;
  return f;
}

void fir_filter_free(FirFilter* filter) { delete filter; }

FirHistory* fir_history_create() { return new (std::nothrow) FirHistory{}; }

void fir_history_free(FirHistory* history) { delete history; }

void fir_history_clear(const FirFilter* filter, FirHistory* history) {
  history->newest = 0;
  for (int i = 0; i <= 2 * filter->length; i++) history->ring[i] = 0;
}

