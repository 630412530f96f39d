// A synthetic game run from start to end with scripted keys: the ports the
// game's CPU reads frame by frame, the reset input, the input log of a whole
// run and its playback.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cpuexec.h"
#include "cpuintrf.h"
#include "inptport.h"
#include "machine.h"
#include "osdepend.h"
#include "support/fake_cpu.h"
#include "support/headless_host.h"
#include "support/input_fake.h"
#include "support/synthetic_games.h"
#include "support/temp_dir.h"

using namespace vorn_test;

namespace {

// What the keys do, frame by frame, and what the game saw.
struct Script {
  std::vector<std::vector<int>> keys;  // held from the update that follows frame n
  FakeInputLibrary* lib = nullptr;
  int frame = 0;
  std::vector<uint16_t> early, late, buttons;
};
Script script;

void frame_end() {
  script.lib->release_all();
  if (script.frame < static_cast<int>(script.keys.size()))
    for (int k : script.keys[script.frame]) script.lib->key(k, true);
  script.frame++;
}

const InputPortDef run_ports[] = {
    {0, 0, PORT_START, nullptr},
    {0x01, 0x01, IPT_BUTTON1, IP_NAME_DEFAULT},
    {0x02, 0x02, IPT_SERVICE1 | IPF_RESETCPU, IP_NAME_DEFAULT},
    {0, 0, PORT_START, nullptr},
    {0xff, 0x80, IPT_DIAL, IP_NAME_DEFAULT},
    {0, 0, ipt_extension(100, 30), IP_NAME_DEFAULT},
    {0, 0, IPT_END, nullptr},
};

constexpr int kCyclesPerFrame = 1000000 / 60;

class InputRunTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_settings_ = host_settings;
    saved_dirs_ = directory_settings;
    host_settings.steadykey = 0;
    host_settings.joystick = 0;
    host_settings.mouse = 0;
    directory_settings.inp_dir = dir_.path();
    run_options = RunOptions{};
    inport_state_reset();
    script = Script{};
    script.lib = &lib_;
    game_.game.input_ports = run_ports;
    game_.machine.on_frame_end = frame_end;
  }
  void TearDown() override {
    host_settings = saved_settings_;
    directory_settings = saved_dirs_;
    run_options = RunOptions{};
    inport_state_reset();
  }

  // Every frame the CPU reads the dial a tenth and nine tenths into the
  // frame and the buttons once, then idles to the end of its frame.
  void script_cpu(int frames) {
    for (int f = 0; f < frames + 2; f++) {
      fake_.script(0).push_back({kCyclesPerFrame / 10, [] { script.early.push_back(inport_read(1)); }});
      fake_.script(0).push_back({kCyclesPerFrame * 8 / 10, [this] {
                                   script.late.push_back(inport_read(1));
                                   script.buttons.push_back(inport_read(0));
                                   auto& steps = fake_.script(0);
                                   steps.insert(steps.begin(), FakeCpuStep{cycles_left_to_run(), nullptr});
                                 }});
    }
  }

  int run(int frames) {
    host_.quit_after_frames(frames);
    script_cpu(frames);
    return game_session_run(0);
  }

  HostSettings saved_settings_;
  DirectorySettings saved_dirs_;
  TempDir dir_;
  FakeCpu fake_{CPU_Z80};
  HeadlessHost host_;
  FakeInputLibrary lib_;
  SyntheticGame game_{"synthin", "Synthetic Input"};
  GameListScope list_{&game_.game};
};

TEST_F(InputRunTest, PortsFollowTheKeysFrameByFrame) {
  script.keys = {{KEY_LCONTROL}, {KEY_LCONTROL, KEY_RIGHT}, {KEY_RIGHT}, {}, {KEY_LEFT}, {}};
  ASSERT_EQ(run(7), 0);
  // Frame 1 runs on the ports of the reset; frame n + 1 on the keys set
  // after frame n.
  const std::vector<uint16_t> buttons(script.buttons.begin(), script.buttons.begin() + 7);
  EXPECT_EQ(buttons, (std::vector<uint16_t>{0x03, 0x02, 0x02, 0x03, 0x03, 0x03, 0x03}));
  // The dial steps 30 a frame while a key is held; a read sees the step
  // shared out by how far the frame has run: 1666 of 16667 cycles give 2 of
  // the 30, 14998 cycles 26.
  const std::vector<uint16_t> early(script.early.begin(), script.early.begin() + 7);
  const std::vector<uint16_t> late(script.late.begin(), script.late.begin() + 7);
  EXPECT_EQ(early, (std::vector<uint16_t>{128, 128, 130, 160, 188, 186, 158}));
  EXPECT_EQ(late, (std::vector<uint16_t>{128, 128, 154, 184, 188, 162, 158}));
}

TEST_F(InputRunTest, TheResetInputPulsesTheMainCpuOnItsPress) {
  script.keys = {{KEY_9}, {KEY_9}, {KEY_9}, {}, {KEY_9}};
  ASSERT_EQ(run(7), 0);
  // One reset by the machine start, then one per press of Service 1.
  EXPECT_EQ(fake_.count(FakeCpuEvent::RESET, 0), 3);
}

TEST_F(InputRunTest, RecordedRunHasTheHeaderAndARecordPerUpdate) {
  script.keys = {{KEY_LCONTROL}, {KEY_RIGHT}, {KEY_9}, {}};
  FakeFileHandle* rec = osd_fopen("runrec", nullptr, HOSTFILE_INPUTLOG, 1);
  ASSERT_NE(rec, nullptr);
  char header[32] = {};
  std::strcpy(header, game_.game.name);
  osd_file_write(rec, header, 32);
  run_options.record_file = rec;
  ASSERT_EQ(run(5), 0);
  osd_file_close(rec);
  run_options.record_file = nullptr;

  const std::string bytes = dir_.read("runrec.inp");
  ASSERT_GE(bytes.size(), 32u);
  EXPECT_EQ(std::memcmp(bytes.data(), header, 32), 0);
  // The cfg load and the machine reset add one record each before the first
  // frame; then one per frame; and a word per read of the dial.
  const size_t reads = script.early.size() + script.late.size();
  EXPECT_EQ(bytes.size(), 32 + (2 + 5) * 40 + reads * 2);
  auto word = [&](size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) << 8 | static_cast<uint8_t>(bytes[at + 1]));
  };
  EXPECT_EQ(word(32), 0x0003);       // cfg load: port 0
  EXPECT_EQ(word(32 + 2), 0x0080);   // port 1, the dial's default bits
  EXPECT_EQ(word(32 + 4), 0x0000);   // ports nobody defines
  EXPECT_EQ(word(32 + 40), 0x0003);  // the machine reset
  EXPECT_EQ(word(32 + 80), script.early[0]);

  // Played back with no key held, the game sees the same values and the
  // reset input follows the file.
  const std::vector<uint16_t> early = script.early, late = script.late, buttons = script.buttons;
  const int resets = fake_.count(FakeCpuEvent::RESET, 0);
  EXPECT_EQ(resets, 2);
  fake_.clear_events();
  inport_state_reset();
  script = Script{};
  script.lib = &lib_;
  FakeFileHandle* play = osd_fopen("runrec", nullptr, HOSTFILE_INPUTLOG, 0);
  ASSERT_NE(play, nullptr);
  char skipped[32];
  ASSERT_EQ(osd_file_read(play, skipped, 32), 32);
  run_options.playback_file = play;
  ASSERT_EQ(run(5), 0);
  osd_file_close(play);
  run_options.playback_file = nullptr;
  EXPECT_EQ(script.early, early);
  EXPECT_EQ(script.late, late);
  EXPECT_EQ(script.buttons, buttons);
  EXPECT_EQ(fake_.count(FakeCpuEvent::RESET, 0), resets);
}

}  // namespace
