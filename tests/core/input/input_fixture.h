// The common ground of the input tests: a scripted library behind the real
// host input layer, the code table, one joystick, and a synthetic machine
// whose input ports the tests build.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "inptport.h"
#include "input.h"
#include "machine.h"
#include "osdepend.h"
#include "support/input_fake.h"
#include "support/synthetic_games.h"

namespace vorn_test {

// Definition entries.
inline InputPortDef def_start() { return {0, 0, PORT_START, nullptr}; }
inline InputPortDef def_bit(uint16_t mask, uint16_t value, uint32_t type, const char* name = IP_NAME_DEFAULT) {
  return {mask, value, type, name};
}
inline InputPortDef def_dipname(uint16_t mask, uint16_t value, const char* name) {
  return {mask, value, IPT_DIPSWITCH_NAME, name};
}
inline InputPortDef def_dipsetting(uint16_t value, const char* name) { return {0, value, IPT_DIPSWITCH_SETTING, name}; }
inline InputPortDef def_codes(ControlCode first, ControlCode second) {
  return {static_cast<uint16_t>(first), static_cast<uint16_t>(second), IPT_CODE_EXTENSION, nullptr};
}
inline InputPortDef def_analog_ext(uint16_t min, uint16_t max, int sensitivity, int delta) {
  return {min, max, ipt_extension(sensitivity, delta), IP_NAME_DEFAULT};
}
inline InputPortDef def_end() { return {0, 0, IPT_END, nullptr}; }

constexpr int kFakeJoystickType = 0x4a4f5931;

class InputTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_settings_ = host_settings;
    host_settings.steadykey = 0;
    host_settings.mouse = 1;
    host_settings.joystick = kFakeJoystickType;
    host_settings.hotrod = 0;
    run_options = RunOptions{};
    Machine->drv = &game_.machine;
    Machine->gamedrv = &game_.game;
    Machine->scrbitmap = nullptr;
    lib_.add_joystick(2, 2, 8);
    ASSERT_EQ(code_init(), 0);
    osd_input_init();
    inport_state_reset();
  }

  void TearDown() override {
    osd_input_close();
    inport_array_free(Machine->input_ports);
    inport_array_free(Machine->input_ports_default);
    Machine->input_ports = nullptr;
    Machine->input_ports_default = nullptr;
    code_table_free();
    inport_state_reset();
    Machine->drv = nullptr;
    Machine->gamedrv = nullptr;
    input_record_file = nullptr;
    input_playback_file = nullptr;
    default_input_table = default_input_table_builtin();
    host_settings = saved_settings_;
    run_options = RunOptions{};
  }

  // Builds the machine's live and default port arrays from a definition list.
  void ports(const std::vector<InputPortDef>& defs) {
    defs_ = defs;
    Machine->input_ports = inport_array_build(defs_.data());
    Machine->input_ports_default = inport_array_build(defs_.data());
    ASSERT_NE(Machine->input_ports, nullptr);
  }

  // One frame: the port update at the start of vblank, then its end.
  void frame() {
    inport_update_frame();
    inport_vblank_end();
  }

 public:
  void hold(int library_key) { lib_.key(library_key, true); }
  void release(int library_key) { lib_.key(library_key, false); }

 protected:
  FakeInputLibrary lib_;
  SyntheticGame game_{"synth"};
  HostSettings saved_settings_;
  std::vector<InputPortDef> defs_;
};

}  // namespace vorn_test
