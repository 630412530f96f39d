// Tone analysis of captured samples through tests/support/tone_analysis.py
// (under /usr/bin/python3): levels in dB relative to a full-scale sine.
//
//   auto db = vorn_test::tone_levels_db(host.channel(0), 44100, {1000, 7050});
//   auto p = vorn_test::tone_peak(host.channel(0), 44100);   // p.freq, p.db
#pragma once

#include <cstdint>
#include <vector>

namespace vorn_test {

struct TonePeak {
  double freq = 0;
  double db = -999;
};

// The level of each tone (Hann-windowed Goertzel); empty when the script failed.
std::vector<double> tone_levels_db(const std::vector<int16_t>& samples, int rate, const std::vector<double>& freqs);
// The strongest tone (Hann-windowed FFT, peak interpolated between bins).
TonePeak tone_peak(const std::vector<int16_t>& samples, int rate);
// RMS level; -999 when the script failed.
double tone_rms_db(const std::vector<int16_t>& samples);

}  // namespace vorn_test
