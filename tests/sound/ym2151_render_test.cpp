// The YM2151's rendered output against checksums recorded from the core
// before its rendering loop was reworked for speed: register programs over
// all eight channels, every algorithm and feedback, the four LFO waveforms
// with PM and AM depths, the noise channel, envelopes through every phase,
// CSM, idle channels and the LFO's test bit, rendered in uneven slices with
// writes between them; then the operators' phases, envelopes and feedback as
// the program leaves them.  Any change to a single sample of either side, or
// to that state, changes the checksum.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sample_checksum.h"
#include "sound/ym2151.h"
#include "state.h"
#include "timer.h"

using soundtest::SampleChecksum;

namespace {

constexpr int kClock = 3579580;

void w(int reg, int value) { ym2151_core_write(0, reg, value); }

// Renders n samples in slices of uneven length and adds both sides.
void render(SampleChecksum& sum, int n) {
  static const int slices[] = {1, 7, 64, 3, 200, 31};
  std::vector<int16_t> left(256), right(256);
  for (int done = 0, k = 0; done < n; k++) {
    const int len = std::min(slices[k % 6], n - done);
    int16_t* buffers[2] = {left.data(), right.data()};
    ym2151_core_render(0, buffers, len);
    for (int i = 0; i < len; i++) {
      sum.add(left[i]);
      sum.add(right[i]);
    }
    done += len;
  }
}

// A voice on every operator of every channel: algorithm alg, feedback fb,
// each channel a little apart in pitch, detune, level and rates.
void all_channels(int alg, int fb, int pan_mix = 0) {
  for (int slot = 0; slot < 32; slot++) {
    const int op = slot / 8, ch = slot % 8;
    w(0x40 + slot, ((ch + op) & 7) << 4 | ((slot * 3) & 15));
    w(0x60 + slot, op == 3 ? 4 * ch : 20 + 5 * op + ch);
    w(0x80 + slot, (slot & 3) << 6 | (24 + (slot % 8)));
    w(0xa0 + slot, (slot & 1) << 7 | (6 + op));
    w(0xc0 + slot, (slot % 4) << 6 | (3 + ch));
    w(0xe0 + slot, ((slot * 5) & 15) << 4 | (4 + op));
  }
  for (int ch = 0; ch < 8; ch++) {
    const int pan = pan_mix == 0 ? 0xc0 : ((ch + pan_mix) & 3) << 6;
    w(0x20 + ch, pan | fb << 3 | alg);
    w(0x28 + ch, 0x1a + 11 * ch);
    w(0x30 + ch, (ch * 37) & 0xfc);
    w(0x08, 0x78 | ch);
  }
}

void key_off_all() {
  for (int ch = 0; ch < 8; ch++) w(0x08, ch);
}

void lfo(int wave, int freq, int pmd, int amd, int pms_ams) {
  for (int ch = 0; ch < 8; ch++) w(0x38 + ch, pms_ams == -1 ? ((ch & 7) << 4 | (ch & 3)) : pms_ams);
  w(0x18, freq);
  w(0x19, 0x80 | pmd);
  w(0x19, amd);
  w(0x1b, wave);
}

struct Program {
  const char* name;
  void (*run)(SampleChecksum&);
  uint64_t expected;
};

template <int Alg, int Fb>
void algorithm(SampleChecksum& s) {
  all_channels(Alg, Fb, Alg & 1 ? 1 : 0);
  render(s, 1500);
  key_off_all();
  render(s, 1500);
}

template <int Wave>
void lfo_wave(SampleChecksum& s) {
  all_channels(Wave * 2 + 1, 5);
  lfo(Wave, 0xc8, 0x7f, 0x7f, -1);
  render(s, 2500);
  lfo(Wave, 0x40, 0x21, 0x55, 0x73);
  render(s, 1200);
  key_off_all();
  render(s, 800);
}

void pm_depths(SampleChecksum& s) {
  all_channels(7, 0);
  for (int pms = 0; pms < 8; pms++) {
    lfo(pms & 3, 0xe0 - 16 * pms, 0x7f - 9 * pms, 0, pms << 4);
    render(s, 400);
  }
}

void am_depths(SampleChecksum& s) {
  all_channels(4, 3);
  for (int ams = 0; ams < 4; ams++)
    for (int amd : {0x7f, 0x30, 0x01}) {
      lfo(ams, 0xa0 + ams, 0, amd, ams | 0x10);
      render(s, 300);
    }
}

void noise_channel(SampleChecksum& s) {
  all_channels(7, 2);
  for (int f : {0x80, 0x85, 0x93, 0x9f, 0x1f, 0xff}) {
    w(0x0f, f);
    render(s, 700);
  }
  lfo(3, 0xf0, 0x40, 0x40, 0x52);
  w(0x0f, 0x8a);
  render(s, 900);
}

// Key-on and key-off at every point of the envelopes, with KS and rates
// changing underneath.
void envelopes(SampleChecksum& s) {
  all_channels(5, 6);
  for (int round = 0; round < 12; round++) {
    for (int slot = 0; slot < 32; slot++) {
      w(0x80 + slot, ((round + slot) & 3) << 6 | ((round * 7 + slot) & 31));
      w(0xa0 + slot, (round * 3 + slot) & 31);
      w(0xc0 + slot, (round & 3) << 6 | ((round + 2 * slot) & 31));
      w(0xe0 + slot, ((round * 5 + slot) & 15) << 4 | ((round + slot) & 15));
    }
    for (int ch = 0; ch < 8; ch++) w(0x08, ch | (((round + ch) * 0x28) & 0x78));
    render(s, 150 + 37 * round);
  }
}

void csm_and_test(SampleChecksum& s) {
  all_channels(2, 7);
  key_off_all();
  render(s, 300);
  for (int i = 0; i < 5; i++) {
    ym2151_core_chip(0)->csm_req = 2;
    render(s, 97 + i);
  }
  lfo(2, 0xd0, 0x60, 0x60, -1);
  w(0x08, 0x7b);
  render(s, 400);
  w(0x01, 0x02);  // the LFO held at phase 0
  render(s, 300);
  w(0x01, 0x00);
  render(s, 300);
}

// Pitch changes while sounding: key codes, key fractions, MUL, DT1 and DT2.
void pitch_moves(SampleChecksum& s) {
  all_channels(6, 4);
  lfo(0, 0xb0, 0x50, 0x20, 0x61);
  for (int i = 0; i < 16; i++) {
    for (int ch = 0; ch < 8; ch++) {
      w(0x28 + ch, (0x08 + 9 * i + 5 * ch) & 0x7f);
      w(0x30 + ch, (i * 52 + ch * 12) & 0xfc);
    }
    for (int slot = i & 7; slot < 32; slot += 8) {
      w(0x40 + slot, ((i + slot) & 7) << 4 | ((i * 5 + slot) & 15));
      w(0xc0 + slot, ((i + slot) & 3) << 6 | 5);
    }
    render(s, 173);
  }
}

// Two channels sound; the others stay idle (the noise channel with them),
// vibrato on all, until CSM keys the idle operators and the rest follow.
void idle_channels(SampleChecksum& s) {
  all_channels(3, 5);
  for (int ch = 0; ch < 8; ch++)
    if (ch != 0 && ch != 5) w(0x08, ch);
  render(s, 3000);  // released to silence
  lfo(0, 0xd8, 0x7f, 0x40, 0x73);
  w(0x0f, 0x8c);
  for (int ch : {0, 5}) w(0x08, 0x78 | ch);
  render(s, 900);
  ym2151_core_chip(0)->csm_req = 2;
  render(s, 500);
  for (int ch = 0; ch < 8; ch++) w(0x08, 0x78 | ch);
  render(s, 600);
}

// Registers from a seeded generator, as any program might write them.
template <uint32_t Seed>
void random_registers(SampleChecksum& s) {
  uint32_t x = Seed;
  auto next = [&x] {
    x = x * 1664525u + 1013904223u;
    return x >> 24;
  };
  for (int round = 0; round < 20; round++) {
    for (int i = 0; i < 48; i++) {
      int reg = static_cast<int>(next());
      if (reg < 0x20) reg = (reg & 1) ? 0x18 + (reg & 3) : 0x0f;
      if (reg == 0x1a) reg = 0x1b;
      w(reg, static_cast<int>(next()));
    }
    w(0x08, static_cast<int>(next()) & 0x7f);
    render(s, 20 + static_cast<int>(next()));
  }
}

const Program programs[] = {
    {"alg0_fb0", algorithm<0, 0>, 0xb20a4fb6e1f5d922ull},
    {"alg1_fb1", algorithm<1, 1>, 0xf8cff1d53c38ec7full},
    {"alg2_fb3", algorithm<2, 3>, 0xf022877f53c55c47ull},
    {"alg3_fb5", algorithm<3, 5>, 0x908fab2c6fb95a75ull},
    {"alg4_fb7", algorithm<4, 7>, 0xb9dbfea21a25ec70ull},
    {"alg5_fb6", algorithm<5, 6>, 0x2aef2dcc21a182d8ull},
    {"alg6_fb2", algorithm<6, 2>, 0x6589008ffeef3540ull},
    {"alg7_fb4", algorithm<7, 4>, 0xb2fc4f3e2bed36c2ull},
    {"lfo_saw", lfo_wave<0>, 0x97ddf6167ec210a0ull},
    {"lfo_square", lfo_wave<1>, 0xf0d1ba38c052315full},
    {"lfo_triangle", lfo_wave<2>, 0x6d6f52cadb015f6cull},
    {"lfo_noise", lfo_wave<3>, 0xf8d02bad15fbc1c9ull},
    {"pm_depths", pm_depths, 0xea84477950fca7a2ull},
    {"am_depths", am_depths, 0x4e3b768ace94b6a0ull},
    {"noise_channel", noise_channel, 0xfb476d2b80e6db37ull},
    {"envelopes", envelopes, 0x461d1eff95714732ull},
    {"csm_and_test", csm_and_test, 0x3ce50ce2fb9c6e13ull},
    {"pitch_moves", pitch_moves, 0x656ff86d8b6ea2d3ull},
    {"idle_channels", idle_channels, 0x61145dfe61679234ull},
    {"random_1", random_registers<1>, 0x2087ba2d8569e214ull},
    {"random_2", random_registers<0x9e3779b9>, 0xa2daef785b2c3e6bull},
    {"random_3", random_registers<12345>, 0xbb90d0e86bd62c04ull},
    {"random_4", random_registers<0xdeadbeef>, 0x4fafe6237ad9f6f9ull},
};

class YmRecorded : public ::testing::TestWithParam<Program> {
 protected:
  YmRecorded() {
    timer_system_init();
    state_save_registry_clear();
  }
  ~YmRecorded() override {
    ym2151_core_shutdown();
    state_save_registry_clear();
  }
};

TEST_P(YmRecorded, OutputMatchesTheRecordedChecksum) {
  const Program& p = GetParam();
  ASSERT_EQ(ym2151_core_init(1, kClock, 44100), 0);
  SampleChecksum sum;
  p.run(sum);
  for (const YmOperator& op : ym2151_core_chip(0)->oper)  // and the state the program leaves
    for (uint32_t v : {op.phase, static_cast<uint32_t>(op.volume), op.state, static_cast<uint32_t>(op.fb_c),
                       static_cast<uint32_t>(op.fb_p)}) {
      sum.add(static_cast<int16_t>(v));
      sum.add(static_cast<int16_t>(v >> 16));
    }
  sum.expect(p.expected, p.name);
}

INSTANTIATE_TEST_SUITE_P(Programs, YmRecorded, ::testing::ValuesIn(programs),
                         [](const testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
