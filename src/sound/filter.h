// The mixer's resampling low-pass: a symmetric FIR filter (Hamming-windowed
// sinc) in 1.15 fixed point, and the ring of past inputs of one mixing path.
#pragma once

#include <cstdint>

constexpr int FIR_MAX_TAPS = 51;
constexpr int FIR_MAX_HALF = (FIR_MAX_TAPS - 1) / 2;

struct FirFilter {
  int32_t coefficient[FIR_MAX_HALF + 1];  // centre first, then one side; the other side mirrors it
  int32_t length;                         // odd, 1 to FIR_MAX_TAPS
  // All taps in time order, as doubles, padded with zeros to an even count:
  // the output's dot product.  Inputs and taps are integers well inside 2^53,
  // so every sum of products is exact.
  alignas(16) double tap[FIR_MAX_TAPS + 1];
};

// The ring is kept twice over, so that the last `length` inputs always lie
// side by side from the oldest on (and one more entry, read against a zero tap).
struct FirHistory {
  int32_t newest;  // index of the newest input
  double ring[2 * FIR_MAX_TAPS + 1];
};

// ratio: cut-off frequency / sampling frequency (at most 0.5); taps 1 to 51.
// Null for a tap count outside that range or when memory runs out.
FirFilter* fir_filter_design(double ratio, int taps);
void fir_filter_free(FirFilter* filter);

FirHistory* fir_history_create();
void fir_history_free(FirHistory* history);
void fir_history_clear(const FirFilter* filter, FirHistory* history);

// Stores one input as the newest of the ring.
inline void fir_history_push(const FirFilter* filter, FirHistory* history, int32_t value) {
  if (++history->newest >= filter->length) history->newest = 0;
  history->ring[history->newest] = history->ring[history->newest + filter->length] = value;
}

// The filtered value for the current contents.
inline int fir_filter_output(const FirFilter* filter, const FirHistory* history) {
  typedef double Pair __attribute__((vector_size(16)));
  const int length = filter->length;
  const int newest = history->newest < length ? history->newest : 0;
  const double* w = history->ring + (newest + 1 >= length ? 0 : newest + 1);  // oldest first
  auto load = [](const double* p) {
    Pair v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
  };
  const double* t = filter->tap;
  Pair s0 = {0, 0}, s1 = {0, 0};  // two sums, so that the additions overlap
  const int n = length + 1;       // even: the zero tap pads an odd length
  int k = 0;
  for (; k + 3 < n; k += 4) {
    s0 += load(w + k) * load(t + k);
    s1 += load(w + k + 2) * load(t + k + 2);
  }
  if (k < n) s0 += load(w + k) * load(t + k);
  const Pair total = s0 + s1;
  return static_cast<int>(static_cast<int64_t>(total[0] + total[1]) >> 15);
}
