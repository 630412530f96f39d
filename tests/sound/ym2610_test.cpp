// The YM2610 core's registers, timers, tables and save-state items.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "sound/fm_tables.h"
#include "ym2610_fixture.h"

using ym2610test::irq_calls;
using ym2610test::timer_calls;
using ym2610test::TimerCall;

namespace {

class Ym2610Regs : public ym2610test::Ym2610Core {};

// tl_table holds pairs of plus and minus a level, in blocks of 512 entries that halve from one to
// the next; pair p of the first block is about 8192 x 2^-((p + 1) / 256). sin_table holds
// attenuations in the same 1/256 steps, doubled, with the sign in bit 0.
TEST_F(Ym2610Regs, SharedTablesFollowTheLevelAndLogSineFormulas) {
  start();
  EXPECT_EQ(tl_table[0], 8168);
  EXPECT_EQ(tl_table[1], -8168);
  EXPECT_EQ(tl_table[2], 8148);
  EXPECT_EQ(tl_table[3], -8148);
  EXPECT_EQ(tl_table[510], 4096);
  for (int i = 0; i < 512; i += 2) {
    // Twelve halvings take 8168 to 1. The magnitude is shifted before the sign is applied, as
    // shifting -8168 itself would round down to -2.
    EXPECT_EQ(tl_table[12 * 512 + i], 1) << i;
    EXPECT_EQ(tl_table[12 * 512 + i + 1], -1) << i;
  }
  // The attenuation of sin(pi / 1024) is 256 x 8.348 = 2137, doubled to 4274. Entry 512, half a
  // cycle on, is the same with the sign bit set.
  EXPECT_EQ(sin_table[0], 4274);
  EXPECT_EQ(sin_table[1], 3462);
  EXPECT_EQ(sin_table[2], 3086);
  EXPECT_EQ(sin_table[3], 2838);
  EXPECT_EQ(sin_table[255], 0);
  EXPECT_EQ(sin_table[256], 0);
  EXPECT_EQ(sin_table[257], 0);
  EXPECT_EQ(sin_table[512], 4275);
  EXPECT_EQ(lfo_wave[0], 0);
  // A triangle: up to 0x10000 at entry 256, then down again, so that 511 is one step of 0x100
  // above zero.
  EXPECT_EQ(lfo_wave[256], 0x10000);
  EXPECT_EQ(lfo_wave[511], 0x100);
}

TEST_F(Ym2610Regs, ChipTablesScaleWithClockOverRate) {
  start(8000000, 44100);
  // The chip makes a sample every 144 clocks, 55555.6 a second, which is about 1.26 chip samples
  // per output sample at 44100 Hz.
  const double fb = 8000000.0 / 44100 / 144;
  const FmState& st = chip().st;
  EXPECT_EQ(chip().fn_table[1038], static_cast<uint32_t>(1038 * 64 * fb * 64));
  EXPECT_EQ(st.dt_table[3][31], static_cast<int32_t>(22 * fb * 64));
  EXPECT_EQ(st.dt_table[7][31], -st.dt_table[3][31]);
  EXPECT_EQ(st.dt_table[0][31], 0);
  // Rate 0 sits at entry 32, so 34 is rate 2 and 95 is rate 63. The entries after 95 repeat it
  // because key scaling can push an index further: AR 31 alone gives 94.
  EXPECT_EQ(st.eg_rate_table[33], 0);
  EXPECT_EQ(st.eg_rate_table[34], static_cast<int32_t>(fb * 1.5 * 1 / 12288 * 65536));
  EXPECT_EQ(st.eg_rate_table[95], static_cast<int32_t>(fb * 32768 / 12288 * 65536));
  EXPECT_EQ(st.eg_rate_table[127], st.eg_rate_table[95]);
  EXPECT_EQ(chip().lfo_freq[0], static_cast<uint32_t>(307691.45708544 * fb));
  EXPECT_DOUBLE_EQ(st.timer_base, 144.0 / 8000000);
}

struct RegCase {
  const char* name;
  std::function<void()> run;
};

// The cases capture no fixture object and reach the chip through Core's static w and chip; a few
// capture step. Each runs between its own start and stop, so registers and records do not carry
// over.
TEST_F(Ym2610Regs, RegisterAndTimerBehaviour) {
  using Core = ym2610test::Ym2610Core;
  const double step = 144.0 / 8000000;
  const RegCase cases[] = {
      {"port 1 identifies the chip at 0xff, reads 0 elsewhere and the SSG below 0x10",
       [] {
         ym2610_write(0, 0, 0xff);
         EXPECT_EQ(ym2610_read(0, 1), 1);
         ym2610_write(0, 0, 0x20);
         EXPECT_EQ(ym2610_read(0, 1), 0);
         Core::w(0x07, 0x38);
         ym2610_write(0, 0, 0x07);
         EXPECT_EQ(ym2610_read(0, 1), 0x38);
         EXPECT_EQ(ym2610_read(0, 3), 0);
       }},
      {"0x1c = 0 clears the Delta-T end flag and keeps the ADPCM-A ones",
       [] {
         // 0xbf is bit 7 for Delta-T plus the six ADPCM-A bits.
         Core::chip().arrived_flags = 0xbf;
         Core::w(0x1c, 0x00);
         EXPECT_EQ(ym2610_read(0, 2), 0x3f);
         // Bits set in 0x1c both clear and mask: 0x3f without channels 0 and 2 is 0x3a, and
         // channel 0's flag_mask drops to 0 while channel 1 keeps its bit.
         Core::w(0x1c, 0x05);
         EXPECT_EQ(ym2610_read(0, 2), 0x3a);
         EXPECT_EQ(Core::chip().adpcma[0].flag_mask, 0);
         EXPECT_EQ(Core::chip().adpcma[1].flag_mask, 2);
         EXPECT_EQ(Core::chip().deltat.deltat_flag_mask, 0x80);
       }},
      {"0x27 = 0x01 twice asks for timer A once, 0x00 stops it",
       [step] {
         Core::w(0x27, 0x01);
         Core::w(0x27, 0x01);
         // TA is 0 after the start, hence the full 1024 steps. The second write finds the timer
         // running and asks for nothing.
         EXPECT_EQ(timer_calls, (std::vector<TimerCall>{{0, 0, 1024, step}}));
         Core::w(0x27, 0x00);
         EXPECT_EQ(timer_calls, (std::vector<TimerCall>{{0, 0, 1024, step}, {0, 0, 0, step}}));
         Core::w(0x27, 0x00);
         EXPECT_EQ(timer_calls.size(), 2u);
       }},
      {"both timers at once: B is asked before A",
       [step] {
         Core::w(0x26, 0xff);
         Core::w(0x27, 0x03);
         EXPECT_EQ(timer_calls, (std::vector<TimerCall>{{0, 1, 16, step}, {0, 0, 1024, step}}));
       }},
      {"an expiry of A with its flag enabled sets status 1 and the interrupt; 0x15 clears both",
       [] {
         Core::w(0x27, 0x05);
         ym2610_timer_over(0, 0);
         EXPECT_EQ(ym2610_read(0, 0), 1);
         EXPECT_EQ(irq_calls, (std::vector<int>{1}));
         // Bit 4 clears A's flag; bits 0 and 2 are repeated to keep the timer loaded and its flag
         // enabled.
         Core::w(0x27, 0x15);
         EXPECT_EQ(ym2610_read(0, 0), 0);
         EXPECT_EQ(irq_calls, (std::vector<int>{1, 0}));
       }},
      {"without the flag enable an expiry only reloads",
       [step] {
         Core::w(0x27, 0x03);
         timer_calls.clear();
         ym2610_timer_over(0, 1);
         ym2610_timer_over(0, 0);
         EXPECT_EQ(ym2610_read(0, 0), 0);
         EXPECT_TRUE(irq_calls.empty());
         EXPECT_EQ(timer_calls, (std::vector<TimerCall>{{0, 1, 256 * 16, step}, {0, 0, 1024, step}}));
       }},
      {"reloads ask for 1024 - TA and (256 - TB) x 16 steps",
       [step] {
         // TA is split into 8 and 2 bits: 250 and 0 make 1000, leaving 24 steps. TB 200 leaves 56
         // x 16 = 896.
         Core::w(0x24, 1000 >> 2);
         Core::w(0x25, 1000 & 3);
         Core::w(0x26, 200);
         Core::w(0x27, 0x0f);
         ym2610_timer_over(0, 0);
         ym2610_timer_over(0, 1);
         EXPECT_EQ(timer_calls, (std::vector<TimerCall>{
                                    {0, 1, 56 * 16, step}, {0, 0, 24, step}, {0, 0, 24, step}, {0, 1, 56 * 16, step}}));
         EXPECT_EQ(ym2610_read(0, 0), 3);
         // The second flag finds the line already up, so one change is recorded.
         EXPECT_EQ(irq_calls, (std::vector<int>{1}));
       }},
      {"0xa4 = 0x22 then 0xa0 = 0x0e give key code 16 and fn_table[526] >> 3",
       [] {
         // 0xa4 latches block 4 and the F-number's top bits 2; writing 0xa0 applies them with the
         // low byte, giving 0x20e = 526. The table is scaled for block 7, so block 4 shifts by 7 -
         // 4 = 3.
         Core::w(0xa4, 0x22);
         Core::w(0xa0, 0x0e);
         const FmChannel& ch = Core::chip().channel[0];
         EXPECT_EQ(ch.kcode, 16);
         EXPECT_EQ(ch.fc, Core::chip().fn_table[526] >> 3);
         // The step is marked stale here, and its new value is left to be computed later.
         EXPECT_EQ(ch.slot[0].phase_step, FM_RECOMPUTE);
         Core::w(0x1a5, 0x3c);  // block 7, F-number 0x4ff: key code 31
         Core::w(0x1a1, 0xff);
         EXPECT_EQ(Core::chip().channel[4].kcode, 31);
         EXPECT_EQ(Core::chip().channel[4].fc, Core::chip().fn_table[0x4ff]);
       }},
      {"channel 3 special frequencies: 0xac then 0xa8-0xaa, bank A only",
       [] {
         Core::w(0xad, 0x22);
         Core::w(0xa9, 0x0e);
         EXPECT_EQ(Core::chip().ch3_freq.kcode[1], 16);
         EXPECT_EQ(Core::chip().ch3_freq.fc[1], Core::chip().fn_table[526] >> 3);
         // In bank B this address does not reach the special frequencies, so index 2 keeps the 0
         // it started with.
         Core::w(0x1aa, 0x55);
         EXPECT_EQ(Core::chip().ch3_freq.fc[2], 0u);
       }},
      {"a TL write to channel 3 in CSM reaches tl_latch only at timer A",
       [] {
         Core::w(0x27, 0x80);
         // 0x42 belongs to channel 3 and waits; 0x40 belongs to channel 1 and shows the plain
         // path. TL is stored times 8, so 0x20 becomes 0x100.
         Core::w(0x42, 0x20);
         Core::w(0x40, 0x20);
         FmSlot& s = Core::chip().channel[2].slot[0];
         EXPECT_EQ(s.tl, 0x100);
         EXPECT_EQ(s.tl_latch, 0u);
         EXPECT_EQ(Core::chip().channel[0].slot[0].tl_latch, 0x100u);
         // In CSM the expiry also keys the channel's four operators, so both effects are checked.
         ym2610_timer_over(0, 0);
         EXPECT_EQ(s.tl_latch, 0x100u);
         for (const FmSlot& k : Core::chip().channel[2].slot) {
           EXPECT_EQ(k.key, 1u);
           EXPECT_EQ(k.eg_state, FM_EG_ATT);
         }
       }},
      {"a key-on of a keyed slot keeps phase and envelope; key-off releases",
       [] {
         Core::w(0x28, 0xf1);
         FmSlot& s = Core::chip().channel[1].slot[3];
         EXPECT_EQ(s.eg_state, FM_EG_ATT);
         // Values a restart would overwrite, planted to show that the second 0xf1 leaves them
         // alone.
         s.phase = 12345;
         s.eg_state = FM_EG_DEC;
         s.eg_count = 0x120000;
         Core::w(0x28, 0xf1);
         EXPECT_EQ(s.phase, 12345u);
         EXPECT_EQ(s.eg_state, FM_EG_DEC);
         EXPECT_EQ(s.eg_count, 0x120000);
         Core::w(0x28, 0x71);  // operator 4 off
         EXPECT_EQ(s.eg_state, FM_EG_REL);
         EXPECT_EQ(Core::chip().channel[1].slot[1].eg_state, FM_EG_ATT);
         // The low bits 6 are group bit 4 plus 2, channel entry 5; the high nibble 1 keys operator
         // 1 alone.
         Core::w(0x28, 0x16);  // bit 2: channels 4-6
         EXPECT_EQ(Core::chip().channel[5].slot[0].key, 1u);
         Core::w(0x28, 0xf3);  // channel 3 of a group does not exist
         EXPECT_EQ(Core::chip().channel[2].slot[0].key, 0u);
       }},
      {"operator registers decode into their slot in register order",
       [] {
         // 0x35 is 0x30 + 4 + 1: offset 4 picks slot entry 1, as the entries follow register
         // order, operators 1, 3, 2, 4.
         Core::w(0x35, 0x70);  // channel 2, operator 3 (entry 1): DT 7, MUL 0
         Core::w(0x5d, 0xdf);  // channel 2, operator 4: KS 3, AR 31
         Core::w(0x81, 0xf5);  // channel 2, operator 1: SL 15, RR 5
         Core::w(0x131, 0x0a);  // channel 5, operator 1: MUL 10
         const FmChannel& ch = Core::chip().channel[1];
         // Multiples are kept in halves: MUL 0 means 1/2 and is stored as 1, MUL 10 as 20.
         EXPECT_EQ(ch.slot[1].mul, 1);
         EXPECT_EQ(ch.slot[1].dt, Core::chip().st.dt_table[7]);
         EXPECT_EQ(ch.slot[3].ks_shift, 0);
         // Rates are stored as table indexes: 32 + 2 x 31 = 94 for this attack, 32 + 4 x 5 + 2 =
         // 54 for the release below.
         EXPECT_EQ(ch.slot[3].ar, 94);
         EXPECT_EQ(ch.slot[3].eg_step_ar, 0x4000000);
         // SL 15 stands for 31 steps, not 15: 31 x 32 << 16 = 0x3e00000.
         EXPECT_EQ(ch.slot[0].sl, 0x3e00000u);
         EXPECT_EQ(ch.slot[0].rr_table, Core::chip().st.eg_rate_table + 54);
         EXPECT_EQ(Core::chip().channel[4].slot[0].mul, 20);
       }},
      {"algorithm and feedback set the connections",
       [] {
         Core::w(0xb0, 0x05);
         Core::w(0xb1, 0x3f);
         // In algorithm 5 operator 1 feeds the three others, which one pointer cannot express;
         // null marks that case.
         EXPECT_EQ(Core::chip().channel[0].connect1, nullptr);
         EXPECT_EQ(Core::chip().channel[1].fb_shift, 13);
         EXPECT_EQ(Core::chip().channel[1].connect1, Core::chip().channel[1].connect2);  // all to OUT
         EXPECT_EQ(Core::chip().channel[1].connect4, Core::chip().channel[1].connect3);
       }},
      {"0xb4-0xb6: PMS, AMS and pan",
       [] {
         Core::w(0x61, 0x80);  // channel 2 operator 1 AM on
         // 0x77 is left off, right on, AMS 3 and PMS 7. The pans are masks, two per channel, so
         // channel 2 has entries 2 and 3. The AMS value reaches am_mask where the operator's AM
         // bit is set, here operator 1.
         Core::w(0xb5, 0x77);
         const FmChannel& ch = Core::chip().channel[1];
         EXPECT_EQ(ch.pms, 102);
         EXPECT_EQ(ch.ams, 0x7fu);
         EXPECT_EQ(ch.slot[0].am_mask, 0x7fu);
         EXPECT_EQ(ch.slot[1].am_mask, 0u);
         EXPECT_EQ(Core::chip().pan[2], 0u);
         EXPECT_EQ(Core::chip().pan[3], 0xffffffffu);
         EXPECT_EQ(Core::chip().pan[0], 0xffffffffu);  // reset: both on
       }},
      {"writes to the SSG, ADPCM-A and Delta-T ranges reach those units",
       [] {
         Core::w(0x00, 0x55);
         Core::w(0x0d, 0x0e);
         EXPECT_EQ(ay8910_read_reg(Core::chip().ssg_slot, 0), 0x55);
         EXPECT_EQ(ay8910_read_reg(Core::chip().ssg_slot, 13), 0x0e);
         Core::w(0x112, 0x12);
         Core::w(0x11a, 0x34);
         Core::w(0x122, 0x56);
         Core::w(0x12a, 0x07);
         // Addresses are given in 256-byte pages. The end page is included, so its low byte is
         // 0xff.
         EXPECT_EQ(Core::chip().adpcma[2].start, 0x341200u);
         EXPECT_EQ(Core::chip().adpcma[2].end, 0x0756ffu);
         Core::w(0x101, 0x3f);
         // The register holds a level and the field an attenuation, so 0x3f becomes 0.
         EXPECT_EQ(Core::chip().adpcma_tl, 0);
         Core::w(0x12, 0x34);
         Core::w(0x13, 0x01);
         EXPECT_EQ(Core::chip().deltat.start, 0x13400u);
         Core::w(0x1b, 0x80);
         EXPECT_EQ(Core::chip().deltat.reg[0x0b], 0x80);
         EXPECT_EQ(Core::chip().regs[0x11a], 0x34);
         EXPECT_EQ(Core::chip().regs[0x13], 0x01);
       }},
      {"chip numbers past the count are ignored and read 0",
       [] {
         ym2610_write(1, 0, 0xff);
         EXPECT_EQ(ym2610_write(1, 1, 0x27), 0);
         EXPECT_EQ(ym2610_read(1, 1), 0);
         EXPECT_EQ(ym2610_read(-1, 0), 0);
         EXPECT_EQ(ym2610_timer_over(2, 0), 0);
         ym2610_reset_chip(5);
         EXPECT_TRUE(timer_calls.empty());
       }},
      {"ports wrap at 4",
       [] {
         ym2610_write(0, 4, 0xff);
         EXPECT_EQ(ym2610_read(0, 5), 1);
       }},
  };
  for (const RegCase& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    c.run();
    stop();
  }
}

TEST_F(Ym2610Regs, SsgTypeEnvelopeIsLoggedPerSlot) {
  start();
  w(0x99, 0x08);
  w(0x19e, 0x0f);
  // 7 lacks bit 3, so it is stored without a log line.
  w(0x92, 0x07);
  // The numbers are chip, channel and slot entry: 0x99 is 0x90 + 8 + 1, hence channel 1, entry 2.
  EXPECT_EQ(log.count("OPN 0,1,2 :SSG-TYPE envelope selected (not supported )\n"), 1);
  EXPECT_EQ(log.count("OPN 0,5,3 :SSG-TYPE envelope selected (not supported )\n"), 1);
  EXPECT_EQ(log.count("SSG-TYPE"), 2);
  EXPECT_EQ(chip().channel[1].slot[2].ssg, 8);
  EXPECT_EQ(chip().channel[2].slot[0].ssg, 7);
}

TEST_F(Ym2610Regs, ResetStopsTimersClearsStatusAndKeepsKeys) {
  start();
  w(0x27, 0x0f);
  ym2610_timer_over(0, 0);
  w(0x28, 0xf0);
  // Zero attenuation, so that silence afterwards is the reset's doing.
  chip().channel[0].slot[0].eg_count = 0;
  timer_calls.clear();
  irq_calls.clear();
  ym2610_reset_chip(0);
  const double step = 144.0 / 8000000;
  EXPECT_EQ(timer_calls, (std::vector<TimerCall>{{0, 1, 0, step}, {0, 0, 0, step}}));
  EXPECT_EQ(irq_calls, (std::vector<int>{0}));
  EXPECT_EQ(ym2610_read(0, 0), 0);
  EXPECT_EQ(chip().st.mode, 0u);
  // The key flag survives even though the envelope is off and silent.
  EXPECT_EQ(chip().channel[0].slot[0].key, 1u);
  EXPECT_EQ(chip().channel[0].slot[0].eg_state, FM_EG_OFF);
  EXPECT_EQ(chip().channel[0].slot[0].eg_count, FM_EG_SILENT);
  EXPECT_EQ(chip().regs[0x1b6], 0xc0);
  EXPECT_EQ(chip().adpcma_tl, 63);
}

TEST_F(Ym2610Regs, SecondInitFailsUntilShutdown) {
  start();
  // The live chip has to end the call before the null arguments are looked at.
  EXPECT_EQ(ym2610_init(1, 8000000, 44100, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(ym2610_chip_count, 1);
}

TEST_F(Ym2610Regs, ItemsAreRegisteredUnderTheirModules) {
  start();
  const auto& mods = state_save_registry().modules;
  const auto& top = mods.at("YM2610").instances[0];
  for (const char* name : {"regs", "BusyExpire", "address", "IRQ", "IRQ MASK", "status", "mode", "prescaler",
                           "freq latch", "TIMER A", "TIMER Acnt", "TIMER B", "TIMER Bcnt", "slot3fc", "slot3fh",
                           "slot3kc", "address1", "arrivedFlag", "DeltaT.portstate"})
    EXPECT_EQ(top.count(name), 1u) << name;
  EXPECT_EQ(top.at("regs").count, 512);
  const auto& ch3 = mods.at("YM2610.CH3").instances[0];
  for (const char* name : {"feedback", "phasestep", "flag", "addr", "a_step"}) EXPECT_EQ(ch3.count(name), 1u) << name;
  // Slot numbers 1, 3, 2, 4 name the entries in register order.
  EXPECT_EQ(mods.at("YM2610.CH3.SLOT3").instances[0].at("volume").data, &chip().channel[3].slot[1].eg_count);
  // totallevel is the latched TL, not the written one in tl; the two can differ for channel 3 in
  // CSM.
  EXPECT_EQ(mods.at("YM2610.CH3.SLOT2").instances[0].at("totallevel").data, &chip().channel[3].slot[2].tl_latch);
}

TEST_F(Ym2610Regs, StateLoadedIntoAFreshChipRestoresTheChip) {
  start();
  adpcma_rom[0x100] = 0x77;
  // FM: channel 2 with detune, pan left, keyed; channel 6 panned right.
  w(0x22, 0x0b);
  w(0x31, 0x53);
  w(0xa5, 0x22);
  w(0xa1, 0x0e);
  w(0xb5, 0x80);
  w(0x1a6, 0x1c);
  w(0x1a2, 0x40);
  w(0x1b6, 0x40);
  w(0x28, 0xf1);
  w(0x28, 0xf6);
  // ADPCM-A channel 1 playing; flag control masking channel 0.
  w(0x1c, 0x01);
  w(0x101, 0x3f);
  w(0x109, 0xdf);
  w(0x111, 0x01);
  w(0x121, 0x02);
  w(0x100, 0x02);
  // Delta-T playing.
  w(0x12, 0x00);
  w(0x14, 0x10);
  w(0x19, 0x00);
  w(0x1a, 0x40);
  w(0x1b, 0xff);
  w(0x11, 0xc0);
  w(0x10, 0x80);
  // SSG tone and both timers.
  w(0x00, 0x1c);
  w(0x01, 0x01);
  w(0x08, 0x0f);
  w(0x24, 0x10);
  w(0x26, 0x80);
  w(0x27, 0x03);
  // Set by hand, as is the envelope state below, to values a fresh key-on would not give, so a
  // load that merely restarts things is caught.
  chip().adpcma[1].now_addr = 0x205;
  chip().adpcma[1].a_step = 0x40;
  chip().channel[1].slot[3].eg_state = FM_EG_DEC;
  chip().channel[1].slot[3].eg_count = 0x100000;
  // A released operator beside keyed ones: the load has to restore keys per operator.
  chip().channel[1].slot[0].eg_state = FM_EG_REL;
  chip().channel[1].slot[0].key = 0;
  chip().st.ta_count = 3;  // mid-count

  const YM2610Chip saved = chip();
  // Offsets into the table are kept because the copy's dt pointers refer to the chip that reload
  // tears down.
  int saved_dt[FM_CHANNELS][4];
  for (int c = 0; c < FM_CHANNELS; c++)
    for (int e = 0; e < 4; e++) saved_dt[c][e] = static_cast<int>(chip().channel[c].slot[e].dt - chip().st.dt_table[0]);
  reload();
  const YM2610Chip& f = chip();
  for (int c = 0; c < FM_CHANNELS; c++) {
    SCOPED_TRACE(c);
    EXPECT_EQ(f.channel[c].kcode, saved.channel[c].kcode);
    EXPECT_EQ(f.channel[c].fc, saved.channel[c].fc);
    EXPECT_EQ(f.pan[2 * c], saved.pan[2 * c]);
    EXPECT_EQ(f.pan[2 * c + 1], saved.pan[2 * c + 1]);
    for (int e = 0; e < 4; e++) {
      EXPECT_EQ(f.channel[c].slot[e].dt - f.st.dt_table[0], saved_dt[c][e]);
      EXPECT_EQ(f.channel[c].slot[e].key, saved.channel[c].slot[e].key) << e;
      EXPECT_EQ(f.channel[c].slot[e].mul, saved.channel[c].slot[e].mul) << e;
      EXPECT_EQ(f.channel[c].slot[e].eg_count, saved.channel[c].slot[e].eg_count) << e;
    }
  }
  EXPECT_EQ(f.lfo_step, saved.lfo_step);
  EXPECT_EQ(f.lfo_count, 0u);
  for (int c = 0; c < ADPCMA_CHANNELS; c++) {
    SCOPED_TRACE(c);
    EXPECT_EQ(f.adpcma[c].start, saved.adpcma[c].start);
    EXPECT_EQ(f.adpcma[c].flag_mask, saved.adpcma[c].flag_mask);
    EXPECT_EQ(f.adpcma[c].flag, saved.adpcma[c].flag);
  }
  // The playing channel's end and step (an idle one's end reads its registers).
  EXPECT_EQ(f.adpcma[1].end, saved.adpcma[1].end);
  EXPECT_EQ(f.adpcma[1].step, saved.adpcma[1].step);
  // Keeps the comparison above from passing on two zeros.
  EXPECT_NE(f.adpcma[1].step, 0u);
  EXPECT_EQ(f.deltat.deltat_flag_mask, saved.deltat.deltat_flag_mask);
  EXPECT_EQ(f.deltat.step, saved.deltat.step);
  EXPECT_EQ(f.deltat.portstate, saved.deltat.portstate);
  for (int r = 0; r < 16; r++) EXPECT_EQ(ay8910_read_reg(f.ssg_slot, r), saved.regs[r]) << r;
  const double step = 144.0 / 8000000;
  // A resumes with its 3 remaining steps, not the 1024 - 64 = 960 of a new period; B had not
  // counted yet and gets its full (256 - 128) x 16.
  EXPECT_EQ(timer_calls, (std::vector<TimerCall>{{0, 0, 3, step}, {0, 1, 128 * 16, step}}));
}

// One item to spoil: value replaces the first size bytes, which for an array such as slot3kc is
// its first element.
struct BadItem {
  const char* module;
  const char* name;
  int64_t value;
  size_t size;
};

TEST_F(Ym2610Regs, OutOfRangeItemsLoadClean) {
  const BadItem items[] = {
      {"YM2610.CH1.SLOT4", "state", 9, 1},         {"YM2610.CH2.SLOT1", "totallevel", 0xffffffff, 4},
      {"YM2610", "address1", 0x1234, 4},           {"YM2610", "slot3kc", 200, 1},
      {"YM2610", "TIMER Acnt", -5, 4},             {"YM2610.CH4", "a_step", 5000, 4},
      {"YM2610.CH0.SLOT2", "volume", -7, 4},       {"YM2610.CH0", "feedback", 0x7fffffff, 4},
      {"YM2610", "TIMER Bcnt", 1 << 30, 4},
  };
  // A good state is taken from a running chip, one item is spoiled, and the whole is loaded into a
  // fresh chip.
  for (const BadItem& b : items) {
    SCOPED_TRACE(std::string(b.module) + " " + b.name);
    start();
    w(0x28, 0xf1);
    vorn_test::StateItems all = vorn_test::state_items_take("YM2610", 0);
    std::vector<uint8_t>& bytes = all.at(b.module).at(b.name);
    ASSERT_GE(bytes.size(), b.size);
    // Copies the low bytes of value, which relies on a little-endian host.
    std::memcpy(bytes.data(), &b.value, b.size);
    stop();
    start();
    ASSERT_TRUE(vorn_test::state_items_put(all, 0));
    run_postload();
    const YM2610Chip& f = chip();
    for (const FmChannel& ch : f.channel) {
      // The limits are the largest values the chip itself can reach: 8168 is the top level in
      // tl_table, and 1016 is TL 127 x 8.
      for (int32_t o : ch.op1_out) EXPECT_LE(std::abs(o), 8168);
      for (const FmSlot& s : ch.slot) {
        EXPECT_LE(s.eg_state, FM_EG_ATT);
        EXPECT_GE(s.eg_count, 0);
        EXPECT_LE(s.eg_count, FM_EG_SILENT);
        EXPECT_LE(s.tl_latch, 1016u);
      }
    }
    for (uint8_t k : f.ch3_freq.kcode) EXPECT_LT(k, 32);
    EXPECT_LT(f.address1, 0x100);
    EXPECT_GE(f.st.ta_count, 0);
    // The longest periods are 1024 steps for A and 256 x 16 = 4096 for B.
    EXPECT_LE(f.st.ta_count, 1024);
    EXPECT_GE(f.st.tb_count, 0);
    EXPECT_LE(f.st.tb_count, 4096);
    // 768 is 48 x 16, the start of the last row of the ADPCM-A step table.
    for (const AdpcmAChannel& ch : f.adpcma) EXPECT_LE(ch.a_step, 768);
    std::vector<int16_t> l(500), r(500);
    int16_t* buffers[2] = {l.data(), r.data()};
    // The YM2610B update computes six channels, so values spoiled in channel entries 0 and 3 are
    // used as well.
    ym2610b_update_one(0, buffers, 500);  // runs clean under the sanitizers
    stop();
  }
}

}  // namespace
