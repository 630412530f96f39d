// Builders for the CPS1 game tables: ROM tables and input-port lists are put
// together at compile time from short row groups (a region with its files, a
// gfx bank of four interleaved files, a DIP switch with its settings) joined
// with +.  Included by the game-list sources and their tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "inptport.h"
#include "input.h"
#include "region.h"
#include "romload.h"

namespace cps1_build {

template <typename T, size_t A, size_t B>
constexpr std::array<T, A + B> operator+(const std::array<T, A>& a, const std::array<T, B>& b) {
  std::array<T, A + B> r{};
  for (size_t i = 0; i < A; i++) r[i] = a[i];
  for (size_t i = 0; i < B; i++) r[A + i] = b[i];
  return r;
}

// ---- ROM tables

template <size_t N>
using RomRows = std::array<RomModule, N>;

struct RomFile {
  const char* name;
  uint32_t crc;
};

constexpr uint32_t CPS1_CPU1_BYTES = 0x200000;
constexpr uint32_t CPS1_STAR_BYTES = 0x8000;
constexpr uint32_t CPS1_GFX_BANK_BYTES = 0x200000;

constexpr RomRows<1> cpu1() { return {ROM_REGION(CPS1_CPU1_BYTES, REGION_CPU1)}; }
// An even and an odd byte-wide file of the 68000 program.
constexpr RomRows<2> byte_pair(uint32_t offset, uint32_t length, RomFile even, RomFile odd) {
  return {ROM_LOAD16_BYTE(even.name, offset, length, even.crc), ROM_LOAD16_BYTE(odd.name, offset + 1, length, odd.crc)};
}
// Four pairs of 128 KB byte-wide files filling the first 1 MB.
constexpr RomRows<8> byte_pairs4(RomFile e0, RomFile o0, RomFile e1, RomFile o1, RomFile e2, RomFile o2, RomFile e3,
                                 RomFile o3) {
  return byte_pair(0x00000, 0x20000, e0, o0) + byte_pair(0x40000, 0x20000, e1, o1) +
         byte_pair(0x80000, 0x20000, e2, o2) + byte_pair(0xc0000, 0x20000, e3, o3);
}
// A 16-bit program file whose words hold their bytes in the other order.
constexpr RomRows<1> words(uint32_t offset, uint32_t length, RomFile f) {
  return {ROM_LOAD16_WORD_SWAP(f.name, offset, length, f.crc)};
}

constexpr RomRows<1> gfx1(uint32_t length) { return {ROM_REGION(length, REGION_GFX1)}; }
// Byte-wide gfx files, one byte of each in every 8.
constexpr RomRows<8> gfx_bytes(uint32_t offset, uint32_t length, const RomFile (&f)[8]) {
  RomRows<8> r{};
  for (uint32_t i = 0; i < 8; i++) r[i] = ROMX_LOAD(f[i].name, offset + i, length, f[i].crc, ROM_SKIP(7));
  return r;
}
// Four files of one gfx bank, 2 bytes of each in every 8.
constexpr RomRows<4> gfx_bank(uint32_t offset, uint32_t length, RomFile a, RomFile b, RomFile c, RomFile d) {
  return {ROM_LOAD64_WORD(a.name, offset + 0, length, a.crc), ROM_LOAD64_WORD(b.name, offset + 2, length, b.crc),
          ROM_LOAD64_WORD(c.name, offset + 4, length, c.crc), ROM_LOAD64_WORD(d.name, offset + 6, length, d.crc)};
}
// The star layer's data: the first 32 KB of the gfx.
constexpr RomRows<2> stars() {
  return {ROM_REGION(CPS1_STAR_BYTES, REGION_GFX2), COPY(REGION_GFX1, 0, 0, CPS1_STAR_BYTES)};
}

// Sound CPU: the first 32 KB at 0, the rest banked from 0x10000.
constexpr RomRows<3> oki_z80(RomFile f) {
  return {ROM_REGION(0x18000, REGION_CPU2), ROM_LOAD(f.name, 0, 0x8000, f.crc), ROM_CONTINUE(0x10000, 0x8000)};
}
constexpr RomRows<2> oki_z80_32k(RomFile f) {
  return {ROM_REGION(0x18000, REGION_CPU2), ROM_LOAD(f.name, 0, 0x8000, f.crc)};
}
constexpr RomRows<3> qsound_z80(RomFile f) {
  return {ROM_REGION(0x50000, REGION_CPU2), ROM_LOAD(f.name, 0, 0x8000, f.crc), ROM_CONTINUE(0x10000, 0x18000)};
}
constexpr RomRows<1> user1() { return {ROM_REGION(0x8000, REGION_USER1)}; }

// Samples: the OKIM6295's two 128 KB files, or the QSound's 512 KB files.
constexpr RomRows<1> no_samples() { return {ROM_REGION(0x40000, REGION_SOUND1)}; }
constexpr RomRows<3> oki_samples(RomFile a, RomFile b) {
  return {ROM_REGION(0x40000, REGION_SOUND1), ROM_LOAD(a.name, 0, 0x20000, a.crc),
          ROM_LOAD(b.name, 0x20000, 0x20000, b.crc)};
}
constexpr RomRows<5> qsound_samples(RomFile a, RomFile b, RomFile c, RomFile d) {
  return {ROM_REGION(0x200000, REGION_SOUND1), ROM_LOAD(a.name, 0x000000, 0x80000, a.crc),
          ROM_LOAD(b.name, 0x080000, 0x80000, b.crc), ROM_LOAD(c.name, 0x100000, 0x80000, c.crc),
          ROM_LOAD(d.name, 0x180000, 0x80000, d.crc)};
}
constexpr RomRows<9> qsound_samples(RomFile a, RomFile b, RomFile c, RomFile d, RomFile e, RomFile f, RomFile g,
                                    RomFile h) {
  return {ROM_REGION(0x400000, REGION_SOUND1),  ROM_LOAD(a.name, 0x000000, 0x80000, a.crc),
          ROM_LOAD(b.name, 0x080000, 0x80000, b.crc), ROM_LOAD(c.name, 0x100000, 0x80000, c.crc),
          ROM_LOAD(d.name, 0x180000, 0x80000, d.crc), ROM_LOAD(e.name, 0x200000, 0x80000, e.crc),
          ROM_LOAD(f.name, 0x280000, 0x80000, f.crc), ROM_LOAD(g.name, 0x300000, 0x80000, g.crc),
          ROM_LOAD(h.name, 0x380000, 0x80000, h.crc)};
}
constexpr RomRows<1> rom_end() { return {ROM_LIST_END()}; }

// ---- Input ports

template <size_t N>
using Ports = std::array<InputPortDef, N>;

constexpr Ports<1> port() { return {InputPortDef{0, 0, PORT_START, nullptr}}; }
constexpr Ports<1> ports_end() { return {InputPortDef{0, 0, IPT_END, nullptr}}; }
// An active-low bit (its released state is the mask).
constexpr Ports<1> bit(uint16_t mask, uint32_t type, const char* name = IP_NAME_DEFAULT) {
  return {InputPortDef{mask, mask, type, name}};
}
constexpr Ports<1> keys(ControlCode key, ControlCode joy) {
  return {InputPortDef{static_cast<uint16_t>(key), static_cast<uint16_t>(joy), IPT_CODE_EXTENSION, nullptr}};
}

constexpr size_t bit_count(uint32_t mask) {
  size_t n = 0;
  for (; mask != 0; mask &= mask - 1) n++;
  return n;
}
// One "UNKNOWN" input per bit of the mask, lowest first.
template <uint16_t Mask>
constexpr Ports<bit_count(Mask)> unknown_bits() {
  Ports<bit_count(Mask)> r{};
  size_t i = 0;
  for (uint32_t b = 1; b <= 0x8000; b <<= 1)
    if (Mask & b) r[i++] = InputPortDef{static_cast<uint16_t>(b), static_cast<uint16_t>(b), IPT_UNKNOWN, IP_NAME_DEFAULT};
  return r;
}

constexpr Ports<1> dip(uint16_t mask, uint16_t def, const char* name) {
  return {InputPortDef{mask, def, IPT_DIPSWITCH_NAME, name}};
}
constexpr Ports<1> set(uint16_t value, const char* text) {
  return {InputPortDef{0, value, IPT_DIPSWITCH_SETTING, text}};
}
struct Choice {
  uint16_t value;
  const char* text;
};
// A switch with its choices in display order.
template <size_t N>
constexpr Ports<N + 1> sw(uint16_t mask, uint16_t def, const char* name, const Choice (&choices)[N]) {
  Ports<N + 1> r{};
  r[0] = InputPortDef{mask, def, IPT_DIPSWITCH_NAME, name};
  for (size_t i = 0; i < N; i++) r[i + 1] = InputPortDef{0, choices[i].value, IPT_DIPSWITCH_SETTING, choices[i].text};
  return r;
}
// Two-way switches; each names the value of its first choice.
constexpr Ports<3> off_on(uint16_t mask, uint16_t def, const char* name, uint16_t off) {
  return dip(mask, def, name) + set(off, "Off") + set(uint16_t(mask & ~off), "On");
}
constexpr Ports<3> no_yes(uint16_t mask, uint16_t def, const char* name, uint16_t no) {
  return dip(mask, def, name) + set(no, "No") + set(uint16_t(mask & ~no), "Yes");
}
// A switch whose use is not known: released (the mask) is its default.
constexpr Ports<3> unknown_dip(uint16_t mask, const char* name = "Unknown") { return off_on(mask, mask, name, mask); }
template <uint16_t Mask>
constexpr auto unknown_dips() {
  Ports<3 * bit_count(Mask)> r{};
  size_t i = 0;
  for (uint32_t b = 1; b <= 0x80; b <<= 1)
    if (Mask & b)
      for (const InputPortDef& d : unknown_dip(static_cast<uint16_t>(b))) r[i++] = d;
  return r;
}
constexpr Ports<3> flip_screen(uint16_t mask) { return off_on(mask, mask, "Flip Screen", mask); }
constexpr Ports<3> demo_sounds(uint16_t mask, uint16_t def) { return off_on(mask, def, "Demo Sounds", 0); }
constexpr Ports<3> cabinet(uint16_t mask) {
  return dip(mask, mask, "Cabinet") + set(mask, "Upright") + set(0, "Cocktail");
}
constexpr Ports<4> cabinet3(uint16_t mask) {
  return sw(mask, mask, "Cabinet", {{mask, "Upright 1 Player"}, {uint16_t(mask & (mask << 1)), "Upright 2 Players"},
                                     {0, "Cocktail"}});
}
constexpr Ports<3> free_play(uint16_t mask) { return off_on(mask, mask, "Free Play", mask); }
constexpr Ports<3> two_coins_start(uint16_t mask) { return off_on(mask, mask, "2 Coins to Start, 1 to Continue", mask); }
// The service switch as a toggle on F2.
constexpr Ports<4> service_dip(uint16_t mask) {
  return Ports<1>{InputPortDef{mask, mask, IPT_DIPSWITCH_NAME | IPF_TOGGLE, "Service Mode"}} + keys(KEYCODE_F2, CODE_NONE) +
         set(mask, "Off") + set(0, "On");
}
constexpr Ports<3> service_mode_dip(uint16_t mask) { return off_on(mask, mask, "Service Mode", mask); }
constexpr Ports<3> freeze(uint16_t mask) { return off_on(mask, mask, "Freeze", mask); }

// The usual coinage switch: three bits at the given shift.
constexpr Ports<9> coinage(int shift, const char* name) {
  auto v = [shift](int n) { return static_cast<uint16_t>(n << shift); };
  return dip(v(7), v(7), name) + set(v(0), "4 Coins/1 Credit") + set(v(1), "3 Coins/1 Credit") +
         set(v(2), "2 Coins/1 Credit") + set(v(7), "1 Coin/1 Credit") + set(v(6), "1 Coin/2 Credits") +
         set(v(5), "1 Coin/3 Credits") + set(v(4), "1 Coin/4 Credits") + set(v(3), "1 Coin/6 Credits");
}
constexpr Ports<18> coin_ab() { return coinage(0, "Coin A") + coinage(3, "Coin B"); }
// Eight difficulty steps on three bits, 7 = normal.
constexpr Ports<9> difficulty8(uint16_t shift = 0, const char* name = "Difficulty") {
  auto v = [shift](int n) { return static_cast<uint16_t>(n << shift); };
  return dip(v(7), v(7), name) + set(v(4), "Easier") + set(v(5), "Very Easy") + set(v(6), "Easy") +
         set(v(7), "Normal") + set(v(3), "Difficult") + set(v(2), "Hard") + set(v(1), "Very Hard") +
         set(v(0), "Hardest");
}

// Bank C's top half on most boards.
constexpr auto bank_c_tail() {
  return flip_screen(0x10) + demo_sounds(0x20, 0x00) + no_yes(0x40, 0x40, "Allow Continue", 0x00) +
         service_mode_dip(0x80);
}

// Port 0: coins, service, starts; bit 6 as the set has it.
template <size_t N>
constexpr auto system_port(const Ports<N>& bit6) {
  return port() + bit(0x01, IPT_COIN1) + bit(0x02, IPT_COIN2) + bit(0x04, IPT_SERVICE1) + unknown_bits<0x08>() +
         bit(0x10, IPT_START1) + bit(0x20, IPT_START2) + bit6 + unknown_bits<0x80>();
}
constexpr auto system_port() { return system_port(unknown_bits<0x40>()); }
// Bit 6 as the service input: the type's own name and keys, or "Service Mode" on F2.
constexpr Ports<1> service_bit() { return bit(0x40, IPT_SERVICE); }
constexpr Ports<2> service_bit_f2() { return bit(0x40, IPT_SERVICE, "Service Mode") + keys(KEYCODE_F2, CODE_NONE); }

// One player's byte: the four directions, then Buttons buttons from bit 4,
// the rest of the byte unknown.
template <int Buttons>
constexpr Ports<8> player_byte(uint32_t player, int shift, uint32_t dir_flags = 0) {
  Ports<8> r{};
  const uint32_t dirs[4] = {IPT_JOYSTICK_RIGHT, IPT_JOYSTICK_LEFT, IPT_JOYSTICK_DOWN, IPT_JOYSTICK_UP};
  for (int b = 0; b < 8; b++) {
    const uint16_t m = static_cast<uint16_t>(1u << (b + shift));
    if (b < 4)
      r[b] = InputPortDef{m, m, dirs[b] | player | dir_flags, IP_NAME_DEFAULT};
    else if (b - 4 < Buttons)
      r[b] = InputPortDef{m, m, (IPT_BUTTON1 + uint32_t(b - 4)) | player, IP_NAME_DEFAULT};
    else
      r[b] = InputPortDef{m, m, IPT_UNKNOWN, IP_NAME_DEFAULT};
  }
  return r;
}
// Port 4: players 1 and 2 as one 16-bit port.
template <int Buttons>
constexpr auto players12(uint32_t dir_flags = 0) {
  return port() + player_byte<Buttons>(IPF_PLAYER1, 0, dir_flags) + player_byte<Buttons>(IPF_PLAYER2, 8, dir_flags);
}
// A third or fourth player's byte with its coin and start.
constexpr auto extra_player(uint32_t player, uint32_t coin, uint32_t start) {
  Ports<8> p = player_byte<2>(player, 0);
  p[6] = InputPortDef{0x40, 0x40, coin, IP_NAME_DEFAULT};
  p[7] = InputPortDef{0x80, 0x80, start, IP_NAME_DEFAULT};
  return port() + p;
}
constexpr auto player3_port() { return extra_player(IPF_PLAYER3, IPT_COIN3, IPT_START3); }
constexpr auto player4_port() { return extra_player(IPF_PLAYER4, IPT_COIN4, IPT_START4); }
// Buttons 4-6 of both players (the six-button games).
constexpr auto kick_buttons_port() {
  return port() + bit(0x01, IPT_BUTTON4 | IPF_PLAYER1) + bit(0x02, IPT_BUTTON5 | IPF_PLAYER1) +
         bit(0x04, IPT_BUTTON6 | IPF_PLAYER1) + unknown_bits<0x08>() + bit(0x10, IPT_BUTTON4 | IPF_PLAYER2) +
         bit(0x20, IPT_BUTTON5 | IPF_PLAYER2) + bit(0x40, IPT_BUTTON6 | IPF_PLAYER2) + unknown_bits<0x80>();
}
// A 12-bit dial with its analog extension.
constexpr auto dial_port(uint32_t player) {
  return port() + Ports<2>{InputPortDef{0x0fff, 0x0000, IPT_DIAL | player, IP_NAME_DEFAULT},
                           InputPortDef{0, 0, ipt_extension(100, 20), IP_NAME_DEFAULT}};
}

// The EEPROM boards: banks A and B unused, bank C only the freeze switch.
constexpr auto eeprom_banks() {
  return port() + unknown_bits<0xff>() + port() + unknown_bits<0xff>() + port() + unknown_bits<0x07>() + freeze(0x08) +
         unknown_bits<0xf0>();
}

}  // namespace cps1_build
