// The YM2610's rendered output against checksums recorded from the core
// before its rendering loops were reworked for speed: register programs over
// every algorithm and feedback, the LFO with PMS and AMS depths on and off,
// the SSG-EG register, CSM and channel 3's special mode, envelopes through
// every phase with key changes between slices, the YM2610B's six channels,
// the Delta-T unit at several rates with repeat, end, level and pan changes,
// the ADPCM-A channels, SSG tones, noise and every envelope shape, and a
// state saved and loaded mid-program.  Everything renders in slices of
// uneven length (1 and odd lengths among them); each program ends by adding
// the operators', decoders' and SSG's state as the program leaves it.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "sample_checksum.h"
#include "ym2610_fixture.h"

using soundtest::SampleChecksum;

namespace {

// What a render adds: FM (with ADPCM), SSG, and whether the YM2610B update runs.
enum Parts { FM = 1, SSG = 2, B_TYPE = 4 };

// Operator register offsets in operator order 1, 2, 3, 4.
constexpr int op_offset[4] = {0x0, 0x8, 0x4, 0xc};

class Ym2610Recorded : public ym2610test::Ym2610Core {
 protected:
  void SetUp() override {
    std::mt19937 rng(71);
    for (uint8_t& b : adpcma_rom) b = static_cast<uint8_t>(rng());
    for (uint8_t& b : deltat_rom) b = static_cast<uint8_t>(rng());
  }

 public:
  using ym2610test::Ym2610Core::w;

  // Renders n samples in slices of uneven length.
  static void render(SampleChecksum& sum, int n, int parts = FM) {
    static const int slices[] = {1, 7, 64, 3, 200, 31, 745, 2};
    std::vector<int16_t> out[5];
    for (auto& v : out) v.resize(745);
    for (int done = 0, k = 0; done < n; k++) {
      const int len = std::min(slices[k % 8], n - done);
      if (parts & FM) {
        int16_t* buffers[2] = {out[0].data(), out[1].data()};
        if (parts & B_TYPE)
          ym2610b_update_one(0, buffers, len);
        else
          ym2610_update_one(0, buffers, len);
        for (int i = 0; i < len; i++) {
          sum.add(out[0][i]);
          sum.add(out[1][i]);
        }
      }
      if (parts & SSG) {
        int16_t* buffers[3] = {out[2].data(), out[3].data(), out[4].data()};
        ay8910_update(chip().ssg_slot, buffers, len);
        for (int i = 0; i < len; i++)
          for (int c = 2; c < 5; c++) sum.add(out[c][i]);
      }
      done += len;
    }
  }

  static void add_word(SampleChecksum& sum, uint32_t v) {
    sum.add(static_cast<int16_t>(v & 0xffff));
    sum.add(static_cast<int16_t>(v >> 16));
  }
  // The state a program leaves, added without counting towards the samples.
  static void add_state(SampleChecksum& sum) {
    const size_t samples = sum.samples, sounding = sum.sounding;
    const YM2610Chip& c = chip();
    for (const FmChannel& ch : c.channel) {
      for (const FmSlot& s : ch.slot) {
        add_word(sum, s.phase);
        add_word(sum, static_cast<uint32_t>(s.eg_count));
        add_word(sum, s.eg_state);
        add_word(sum, s.phase_step);
      }
      add_word(sum, static_cast<uint32_t>(ch.op1_out[0]));
      add_word(sum, static_cast<uint32_t>(ch.op1_out[1]));
    }
    add_word(sum, c.lfo_count);
    const DeltaTUnit& d = c.deltat;
    for (uint32_t v : {uint32_t{d.portstate}, d.now_addr, d.now_step, static_cast<uint32_t>(d.adpcmx),
                       static_cast<uint32_t>(d.adpcmd), static_cast<uint32_t>(d.adpcml),
                       static_cast<uint32_t>(d.next_leveling), static_cast<uint32_t>(d.resample_step)})
      add_word(sum, v);
    for (const AdpcmAChannel& a : c.adpcma)
      for (uint32_t v : {uint32_t{a.flag}, a.now_addr, a.now_step, static_cast<uint32_t>(a.a_acc),
                         static_cast<uint32_t>(a.a_step), static_cast<uint32_t>(a.a_out)})
        add_word(sum, v);
    add_word(sum, c.arrived_flags);
    const AY8910Chip& y = ay8910_chips[c.ssg_slot];
    for (int64_t v : {y.count_a, y.count_b, y.count_c, y.count_n, y.count_e})
      add_word(sum, static_cast<uint32_t>(v));
    for (int v : {y.vol_a, y.vol_b, y.vol_c, y.vol_e, int{y.output_a}, int{y.output_b}, int{y.output_c},
                  int{y.output_n}, int{y.count_env}, int{y.attack}, int{y.holding}, y.rng})
      add_word(sum, static_cast<uint32_t>(v));
    sum.samples = samples;
    sum.sounding = sounding;
  }

  // A voice on every operator of channel c (0-5): algorithm alg, feedback
  // fb, pitch, detune, levels and rates a little apart per channel.
  static void voice(int c, int alg, int fb, int pan = 0xc0) {
    const int bank = c >= 3 ? 0x100 : 0, k = c % 3;
    for (int op = 0; op < 4; op++) {
      const int r = bank + k + op_offset[op];
      w(0x30 + r, ((c + op) & 7) << 4 | ((c * 3 + op * 5) & 15));
      w(0x40 + r, op == 3 ? 2 * c : 18 + 6 * op + c);
      w(0x50 + r, (op & 3) << 6 | (22 + 2 * op + c));
      w(0x60 + r, 8 + op + c);
      w(0x70 + r, 3 + op);
      w(0x80 + r, (3 + op) << 4 | (5 + c));
    }
    w(bank + 0xb0 + k, fb << 3 | alg);
    w(bank + 0xb4 + k, pan);
    w(bank + 0xa4 + k, (2 + c % 4) << 3 | (c & 3));
    w(bank + 0xa0 + k, 0x30 + 37 * c);
  }
  static void key(int c, int ops) { w(0x28, ops << 4 | (c >= 3 ? 4 + c % 3 : c)); }
  static void voices(int alg, int fb) {
    for (int c = 0; c < 6; c++) {
      voice(c, alg, fb, (c & 3) == 3 ? 0x40 : (c & 1) ? 0x80 : 0xc0);
      key(c, 15);
    }
  }
  static void release_all() {
    for (int c = 0; c < 6; c++) key(c, 0);
  }

  static void algorithm(SampleChecksum& sum, int alg) {
    voices(alg, alg);
    render(sum, 1200);
    for (int c = 0; c < 6; c++) w((c >= 3 ? 0x1b0 : 0xb0) + c % 3, ((7 - alg) << 3) | alg);
    render(sum, 901);
    release_all();
    render(sum, 1500);
  }

  static void ssg_tones() {
    w(0x00, 0x40);
    w(0x01, 0x01);
    w(0x02, 0x00);  // period 0 acts as 1
    w(0x03, 0x00);
    w(0x04, 0x99);
    w(0x05, 0x03);
    w(0x06, 0x07);
  }
};

struct Program {
  const char* name;
  void (*run)(SampleChecksum&);
  uint64_t expected;
};

using R = Ym2610Recorded;

const Program programs[] = {
    {"algorithm 0", [](SampleChecksum& s) { R::algorithm(s, 0); }, 0x41338c26b69c2138ull},
    {"algorithm 1", [](SampleChecksum& s) { R::algorithm(s, 1); }, 0xba75647d3a7e0163ull},
    {"algorithm 2", [](SampleChecksum& s) { R::algorithm(s, 2); }, 0x258136e3328df446ull},
    {"algorithm 3", [](SampleChecksum& s) { R::algorithm(s, 3); }, 0x655544065453f25aull},
    {"algorithm 4", [](SampleChecksum& s) { R::algorithm(s, 4); }, 0x2758b66b7d9f047full},
    {"algorithm 5", [](SampleChecksum& s) { R::algorithm(s, 5); }, 0x81ab39b0d37e5accull},
    {"algorithm 6", [](SampleChecksum& s) { R::algorithm(s, 6); }, 0x28f92b60d161bad0ull},
    {"algorithm 7", [](SampleChecksum& s) { R::algorithm(s, 7); }, 0xcf03f1ea80740444ull},
    {"YM2610B: six channels",
     [](SampleChecksum& s) {
       R::voices(4, 5);
       R::render(s, 2000, FM | B_TYPE);
       R::release_all();
       R::render(s, 800, FM | B_TYPE);
     },
     0xb4c4ea5799216cb5ull},
    {"YM2610: channels 1 and 4 keyed but not computed",
     [](SampleChecksum& s) {
       R::voices(7, 2);
       R::render(s, 1300);
     },
     0xcaf23ce7bfe09bc6ull},
    {"LFO: every rate, PMS and AMS across the channels, AM on some operators",
     [](SampleChecksum& s) {
       R::voices(2, 3);
       for (int c = 0; c < 6; c++) {
         const int bank = c >= 3 ? 0x100 : 0, k = c % 3;
         for (int op = 0; op < 4; op++) R::w(bank + 0x60 + k + op_offset[op], ((op + c) & 1) << 7 | (8 + op));
       }
       for (int rate = 0; rate < 8; rate++) {
         for (int c = 0; c < 6; c++) {
           const int bank = c >= 3 ? 0x100 : 0, k = c % 3;
           R::w(bank + 0xb4 + k, 0xc0 | ((rate + c) & 3) << 4 | ((rate * 3 + c) & 7));
         }
         R::w(0x22, 0x08 | rate);
         R::render(s, 700 + 13 * rate);
       }
       R::w(0x22, 0x00);  // off: the last LFO values no longer apply
       R::render(s, 600);
       R::w(0x22, 0x0e);
       R::render(s, 333);
     },
     0xfb667422108d6bcaull},
    {"LFO on while the channels fade out, fall silent and are keyed again",
     [](SampleChecksum& s) {
       R::voices(6, 5);
       for (int c = 0; c < 6; c++) {
         const int bank = c >= 3 ? 0x100 : 0, k = c % 3;
         for (int op = 0; op < 4; op++) R::w(bank + 0x80 + k + op_offset[op], 0x0f);
         R::w(bank + 0x60 + k, 0x8a);
         R::w(bank + 0xb4 + k, 0xc0 | (c & 3) << 4 | (7 - c));
       }
       R::w(0x22, 0x0f);
       R::render(s, 900);
       R::release_all();
       R::render(s, 4000);
       R::key(1, 15);
       R::key(4, 9);
       R::render(s, 1234);
     },
     0x6b9e06835669d63bull},
    {"LFO on with PMS and AMS 0",
     [](SampleChecksum& s) {
       R::voices(0, 6);
       R::w(0x22, 0x0f);
       R::render(s, 1500);
     },
     0x1a0e1e958a8b99ccull},
    {"SSG-EG register written: stored only",
     [](SampleChecksum& s) {
       R::voices(3, 4);
       for (int c = 0; c < 3; c++)
         for (int op = 0; op < 4; op++) R::w(0x90 + c + op_offset[op], 8 + op + c);
       R::render(s, 1100);
     },
     0x578387f94a87aa41ull},
    {"envelopes through every phase: instant and slow attacks, sustain to off, key changes mid-slice",
     [](SampleChecksum& s) {
       R::voices(7, 0);
       for (int c = 0; c < 3; c++)
         for (int op = 0; op < 4; op++) {
           const int r = c + op_offset[op];
           R::w(0x50 + r, op == 0 ? 0xdf : op == 1 ? 0x1e : (op << 6) | (4 + 3 * c));
           R::w(0x60 + r, 20 + op);
           R::w(0x70 + r, op == 2 ? 0 : 25 + op);
           R::w(0x80 + r, op << 4 | 15);
         }
       for (int step = 0; step < 12; step++) {
         R::key(1 + step % 2, step & 15);
         R::key(2, (step * 5) & 15);
         R::render(s, 37 + 29 * step);
         R::w(0x41 + (step & 1) * 4, 10 * step);  // level changes while sounding
       }
       R::release_all();
       R::render(s, 3001);
     },
     0xea442425f94e708eull},
    {"channel 3 special mode and CSM driven by timer A",
     [](SampleChecksum& s) {
       R::voices(5, 1);
       R::w(0xad, 0x22);
       R::w(0xa9, 0x80);
       R::w(0xae, 0x1a);
       R::w(0xaa, 0x44);
       R::w(0xac, 0x13);
       R::w(0xa8, 0x21);
       R::w(0x27, 0x40);
       R::render(s, 999);
       R::w(0x24, 0xf0);
       R::w(0x25, 0x01);
       R::w(0x27, 0x85);
       R::key(2, 0);
       for (int i = 0; i < 10; i++) {
         R::render(s, 151 + i);
         R::w(0x42 + 4 * (i & 3), 4 * i);  // TL in CSM: latched at the next expiry
         ym2610_timer_over(0, 0);
         if (i == 5) R::key(2, 0);
       }
       R::w(0x27, 0x15);
       R::render(s, 777);
     },
     0x85cd087afa8e9dcbull},
    {"Delta-T: rates low to high, repeat, end, level and pan changes",
     [](SampleChecksum& s) {
       R::w(0x101, 0x3f);
       const int deltas[] = {0x0400, 0x2345, 0x7fff, 0xc000, 0xffff};
       for (int i = 0; i < 5; i++) {
         R::w(0x12, 4 * i);
         R::w(0x13, 0);
         R::w(0x14, 4 * i + 1 + i % 2);
         R::w(0x15, 0);
         R::w(0x19, deltas[i] & 0xff);
         R::w(0x1a, deltas[i] >> 8);
         R::w(0x1b, 0x40 + 40 * i);
         R::w(0x11, i == 3 ? 0x80 : i == 4 ? 0x40 : 0xc0);
         R::w(0x10, i % 2 ? 0x90 : 0x80);
         R::render(s, 900);
         R::w(0x1b, 0xff - 30 * i);  // the level rescales what plays
         R::render(s, 1201);
         R::w(0x1a, (deltas[i] >> 9) + 1);  // a new rate while playing
         R::render(s, 1500);
       }
       R::w(0x10, 0x01);
       R::render(s, 50);
     },
     0xbf5b079e21442affull},
    {"ADPCM-A: six channels at different levels and pans, ending and re-keyed",
     [](SampleChecksum& s) {
       R::w(0x101, 0x38);
       for (int c = 0; c < 6; c++) {
         R::w(0x108 + c, (c & 3) << 6 | (31 - 3 * c));
         R::w(0x110 + c, 3 * c);
         R::w(0x118 + c, 0);
         R::w(0x120 + c, 3 * c + 1 + c % 2);
         R::w(0x128 + c, 0);
       }
       R::w(0x100, 0x3f);
       R::render(s, 3000);
       R::w(0x100, 0x15);
       R::render(s, 4000);
       R::w(0x100, 0x84);  // dump
       R::w(0x101, 0x3f);
       R::render(s, 1000);
     },
     0x13f67541385637cbull},
    {"SSG: tones, noise, and every envelope shape",
     [](SampleChecksum& s) {
       R::ssg_tones();
       R::w(0x07, 0x38);
       for (int r = 8; r < 11; r++) R::w(r, 0x0f - 3 * (r - 8));
       R::render(s, 1400, SSG);
       R::w(0x07, 0x06);  // A tone and noise, B and C noise only
       R::render(s, 1400, SSG);
       R::w(0x07, 0x3f);  // everything off: constant high
       R::render(s, 300, SSG);
       R::w(0x07, 0x30);
       for (int r = 8; r < 11; r++) R::w(r, 0x10);
       for (int shape = 0; shape < 16; shape++) {
         R::w(0x0b, shape * 9);
         R::w(0x0c, shape == 5 ? 0 : shape & 3);
         R::w(0x0d, shape);
         R::render(s, 1100, SSG);
       }
       R::w(0x0d, 0x0d);  // the same shape again restarts it
       R::render(s, 500, SSG);
       R::w(0x09, 0x0a);  // back out of envelope mode
       R::w(0x06, 0x00);
       R::render(s, 900, SSG);
     },
     0x6c78436af0a3a078ull},
    {"everything at once, a state saved and loaded mid-program",
     [](SampleChecksum& s) {
       R::voices(1, 7);
       R::w(0x22, 0x0b);
       R::ssg_tones();
       R::w(0x07, 0x31);
       for (int r = 8; r < 11; r++) R::w(r, r == 9 ? 0x10 : 0x0c);
       R::w(0x0b, 0x40);
       R::w(0x0d, 0x0e);
       R::w(0x101, 0x3f);
       R::w(0x108, 0xdf);
       R::w(0x120, 0x08);
       R::w(0x100, 0x01);
       R::w(0x14, 0x10);
       R::w(0x19, 0x34);
       R::w(0x1a, 0x52);
       R::w(0x1b, 0xa0);
       R::w(0x10, 0x90);
       R::render(s, 1777, FM | SSG);
     },
     0xdf7581db28a21112ull},
};

TEST_F(Ym2610Recorded, OutputMatchesTheRecordedChecksums) {
  for (const Program& p : programs) {
    start();
    SampleChecksum sum;
    p.run(sum);
    add_state(sum);
    sum.expect(p.expected, p.name);
    stop();
  }
}

// The last program again with a state save and load between two renders:
// the loaded chip goes on as the saved one did.
TEST_F(Ym2610Recorded, StateLoadedMidProgramGoesOnAsRecorded) {
  start();
  SampleChecksum sum;
  programs[std::size(programs) - 1].run(sum);
  reload();
  render(sum, 2345, FM | SSG);
  add_state(sum);
  sum.expect(0xf6af64ea684de101ull, "after a state load");
}

// The same render at another output rate (other table values, other
// increments) and at slices of one sample throughout.
TEST_F(Ym2610Recorded, OtherRateAndOneSampleSlices) {
  start(8000000, 55555);
  SampleChecksum sum;
  voices(6, 3);
  w(0x22, 0x0c);
  w(0x101, 0x3f);
  w(0x108, 0x9f);
  w(0x100, 0x01);
  w(0x19, 0x00);
  w(0x1a, 0x40);
  w(0x1b, 0x80);
  w(0x10, 0x80);
  ssg_tones();
  w(0x07, 0x28);
  w(0x08, 0x0f);
  w(0x09, 0x10);
  w(0x0b, 0x20);
  w(0x0d, 0x0a);
  for (int i = 0; i < 1500; i++) render(sum, 1, FM | SSG);
  release_all();
  render(sum, 1500, FM | SSG);
  add_state(sum);
  sum.expect(0xac9010856ad33f97ull, "rate 55555");
}

}  // namespace
