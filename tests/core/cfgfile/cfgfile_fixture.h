// A writer of the cfg files' documented layout, independent of the reader
// and writer under test, and a machine with a small set of input ports on the
// headless host.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "cfgfile.h"
#include "common.h"
#include "inptport.h"
#include "input.h"
#include "machine.h"
#include "osdepend.h"
#include "support/headless_host.h"
#include "support/log_capture.h"
#include "support/synthetic_games.h"
#include "support/temp_dir.h"

namespace cfgtest {

// The saved form of a standard code or a marker; of a host key or joystick code.
constexpr uint32_t saved(ControlCode c) { return 0x10000000u | c; }
constexpr uint32_t saved_host_key(uint32_t host) { return 0x20000000u | host; }
constexpr uint32_t saved_host_joy(uint32_t host) { return 0x30000000u | host; }

// Old 16-bit codes.
constexpr uint16_t old_key(ControlCode standard) { return uint16_t(0xff01 + standard); }
constexpr uint16_t old_joy(ControlCode standard) { return uint16_t(0xff01 + standard - JOYCODE_BASE); }
constexpr uint16_t OLD_DEFAULT = 0xffff, OLD_NOT = 0xfffc, OLD_OR = 0xfffb;

// Big-endian bytes of a cfg file.
struct CfgBytes {
  std::string b;

  CfgBytes& text(const char* s) {
    b += s;
    return *this;
  }
  CfgBytes& u8(int v) {
    b += char(v & 0xff);
    return *this;
  }
  CfgBytes& u16(uint32_t v) { return u8(int(v >> 8)).u8(int(v)); }
  CfgBytes& u32(uint32_t v) { return u16(v >> 16).u16(v); }
  // Current format: count and saved codes.
  CfgBytes& seq(std::initializer_list<uint32_t> saved_codes) {
    u16(uint32_t(saved_codes.size()));
    for (uint32_t c : saved_codes) u32(c);
    return *this;
  }
  // The codes of a sequence in their saved form (standard codes and markers).
  CfgBytes& seq_of(const ControlSequence& s) {
    int n = 0;
    while (n < SEQ_MAX && s.code[n] != CODE_NONE) n++;
    u16(uint32_t(n));
    for (int i = 0; i < n; i++) u32(saved(s.code[i]));
    return *this;
  }
  // Old format: a keyboard part and a joystick part of n codes, zero-padded.
  CfgBytes& old_seq(int n, std::initializer_list<uint16_t> keys, std::initializer_list<uint16_t> joys) {
    for (auto part : {keys, joys}) {
      int k = 0;
      for (uint16_t c : part) u16(c), k++;
      for (; k < n; k++) u16(0);
    }
    return *this;
  }
  CfgBytes& entry(uint32_t type, uint16_t mask, uint16_t value) { return u32(type).u16(mask).u16(value); }
};

inline InputPortDef def(uint16_t mask, uint16_t value, uint32_t type, const char* name = IP_NAME_DEFAULT) {
  return {mask, value, type, name};
}

inline ControlSequence make_seq(std::initializer_list<ControlCode> codes) {
  ControlSequence s;
  codeseq_clear(&s);
  int i = 0;
  for (ControlCode c : codes) s.code[i++] = c;
  return s;
}

// The game's definitions: two ports with a button, a coin, a DIP switch, a
// service switch on F2 (toggle) and a dial with its extension.
inline const InputPortDef kDefs[] = {
    def(0, 0, PORT_START),
    def(0x01, 0x01, IPT_BUTTON1),
    def(0x02, 0x02, IPT_COIN1),
    def(0x0c, 0x04, IPT_DIPSWITCH_NAME, "Lives"),
    def(0, 0x04, IPT_DIPSWITCH_SETTING, "3"),
    def(0, 0x08, IPT_DIPSWITCH_SETTING, "5"),
    def(0x10, 0x10, IPT_DIPSWITCH_NAME | IPF_TOGGLE, "Service Mode"),
    def(uint16_t(KEYCODE_F2), uint16_t(CODE_NONE), IPT_CODE_EXTENSION, nullptr),
    def(0, 0, PORT_START),
    def(0xff, 0x80, IPT_DIAL | IPF_PLAYER2),
    def(0x00, 0xff, ipt_extension(50, 10), nullptr),
    def(0, 0, IPT_END),
};
constexpr int kEntries = 10;
constexpr int kLivesEntry = 3, kServiceEntry = 6, kDialEntry = 8, kDialExtension = 9;

// The entries as the game builds them, in the file's layout.
inline CfgBytes& built_entries(CfgBytes& f) {
  f.entry(PORT_START, 0, 0).seq({});
  f.entry(IPT_BUTTON1, 0x01, 0x01).seq({saved(CODE_DEFAULT)});
  f.entry(IPT_COIN1, 0x02, 0x02).seq({saved(CODE_DEFAULT)});
  f.entry(IPT_DIPSWITCH_NAME, 0x0c, 0x04).seq({});
  f.entry(IPT_DIPSWITCH_SETTING, 0, 0x04).seq({});
  f.entry(IPT_DIPSWITCH_SETTING, 0, 0x08).seq({});
  f.entry(IPT_DIPSWITCH_NAME | IPF_TOGGLE, 0x10, 0x10).seq({saved(KEYCODE_F2)});
  f.entry(PORT_START, 0, 0).seq({});
  f.entry(IPT_DIAL | IPF_PLAYER2, 0xff, 0x80).seq({saved(CODE_DEFAULT)});
  f.entry(ipt_extension(50, 10), 0x00, 0xff).seq({saved(CODE_DEFAULT)});
  return f;
}

// The same entries in an old format of n codes per part.
inline CfgBytes& built_entries_old(CfgBytes& f, int n) {
  f.entry(PORT_START, 0, 0).old_seq(n, {}, {});
  f.entry(IPT_BUTTON1, 0x01, 0x01).old_seq(n, {OLD_DEFAULT}, {OLD_DEFAULT});
  f.entry(IPT_COIN1, 0x02, 0x02).old_seq(n, {OLD_DEFAULT}, {});
  f.entry(IPT_DIPSWITCH_NAME, 0x0c, 0x04).old_seq(n, {}, {});
  f.entry(IPT_DIPSWITCH_SETTING, 0, 0x04).old_seq(n, {}, {});
  f.entry(IPT_DIPSWITCH_SETTING, 0, 0x08).old_seq(n, {}, {});
  f.entry(IPT_DIPSWITCH_NAME | IPF_TOGGLE, 0x10, 0x10).old_seq(n, {old_key(KEYCODE_F2)}, {});
  f.entry(PORT_START, 0, 0).old_seq(n, {}, {});
  f.entry(IPT_DIAL | IPF_PLAYER2, 0xff, 0x80).old_seq(n, {OLD_DEFAULT}, {});
  f.entry(ipt_extension(50, 10), 0x00, 0xff).old_seq(n, {OLD_DEFAULT}, {});
  return f;
}

// default.cfg as written when the table was not changed: every row's
// sequence twice.
inline CfgBytes unchanged_default_cfg() {
  CfgBytes f;
  f.text("VORNDEF").u8(7);
  for (const DefaultInputEntry& row : default_input_table_builtin()) {
    if (row.type == IPT_END) break;
    f.u32(row.type).seq_of(row.seq).seq_of(row.seq);
  }
  return f;
}

inline int row_of(uint32_t type) {
  for (int i = 0; i < DEFAULT_INPUT_ROWS; i++)
    if (default_input_table[i].type == type) return i;
  return -1;
}

inline bool same(const ControlSequence& a, const ControlSequence& b) { return codeseq_compare(&a, &b) == 0; }

// The game's machine set up as at start, up to the cfg load: code table and
// both port arrays, in a fresh directory.
class CfgMachine : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir_.path() + "/CFG");
    Machine->drv = &game_.machine;
    Machine->gamedrv = &game_.game;
    ASSERT_EQ(code_init(), 0);
    inport_state_reset();
    Machine->input_ports = inport_array_build(kDefs);
    Machine->input_ports_default = inport_array_build(kDefs);
    ASSERT_NE(Machine->input_ports, nullptr);
    ASSERT_NE(Machine->input_ports_default, nullptr);
    for (int i = 0; i < COIN_COUNTERS; i++) coin_count[i] = 100 + i, coin_last[i] = 1, coin_lockout[i] = 1;
    ticket_dispenser_count = 77;
  }
  void TearDown() override {
    inport_array_free(Machine->input_ports);
    inport_array_free(Machine->input_ports_default);
    Machine->input_ports = Machine->input_ports_default = nullptr;
    code_table_free();
    inport_state_reset();
    Machine->drv = nullptr;
    Machine->gamedrv = nullptr;
    default_input_table = default_input_table_builtin();
    for (int i = 0; i < COIN_COUNTERS; i++) coin_count[i] = coin_last[i] = coin_lockout[i] = 0;
    ticket_dispenser_count = 0;
  }

  void write_game_cfg(const CfgBytes& f) { dir_.write("CFG/cfgtest.cfg", f.b); }
  void write_default_cfg(const CfgBytes& f) { dir_.write("CFG/default.cfg", f.b); }
  // The load and save as the run does them; the save also restores the table.
  int load() { return game_cfg_load(); }
  InputPort& live(int i) { return Machine->input_ports[i]; }

  vorn_test::TempDir dir_;
  vorn_test::HeadlessHost host_;
  vorn_test::SyntheticGame game_{"cfgtest", "Cfg Test Game"};
};

}  // namespace cfgtest
