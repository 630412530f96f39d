// The mixer's resampling low-pass: a symmetric FIR filter (Hamming-windowed
// sinc) in 1.15 fixed point, and the ring of past inputs of one mixing path.
#pragma once

#include <cstdint>

constexpr int FIR_MAX_TAPS = 51;
constexpr int FIR_MAX_HALF = (FIR_MAX_TAPS - 1) / 2;

struct FirFilter {
  int32_t coefficient[FIR_MAX_HALF + 1];  // centre first, then one side; the other side mirrors it
  int32_t length;                         // odd, 1 to FIR_MAX_TAPS
};

// The ring is kept twice over, so that the last `length` inputs always lie
// side by side from the oldest on.
struct FirHistory {
  int32_t newest;  // index of the newest input
  int32_t ring[2 * FIR_MAX_TAPS];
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

// The filtered value for the current contents: the taps mirrored around the
// middle input, summed in pairs of inputs at equal distance from it.
inline int fir_filter_output(const FirFilter* filter, const FirHistory* history) {
  const int length = filter->length;
  const int h = length / 2;
  const int newest = history->newest < length ? history->newest : 0;
  const int32_t* w = history->ring + (newest + 1 >= length ? 0 : newest + 1);  // oldest first
  const int32_t* c = filter->coefficient;
  int64_t even = int64_t{c[0]} * w[h], odd = 0;
  int k = 0;
  for (; k + 1 < h; k += 2) {
    even += (int64_t{w[k]} + w[length - 1 - k]) * c[h - k];
    odd += (int64_t{w[k + 1]} + w[length - 2 - k]) * c[h - k - 1];
  }
  if (k < h) even += (int64_t{w[k]} + w[length - 1 - k]) * c[h - k];
  return static_cast<int>((even + odd) >> 15);
}
