/*
 * Checks recording input to a log file and playing it back. Each update writes one word for every
 * port, and each game read of an analog port adds one more, all in big-endian order and without
 * any marks between them. Playback takes the words in the same order, so a replay must make the
 * same updates and analog reads as the recording. Some tests compare or build the raw words in a
 * temporary directory, and the last one runs a whole session both ways.
 */
#include <string>
#include <vector>

#include "input_fixture.h"
#include "support/temp_dir.h"

using namespace vorn_test;

namespace {

class InputLogTest : public InputTest {
 protected:
  // Points the input log directory at the temporary one; the old settings come back in TearDown().
  void SetUp() override {
    InputTest::SetUp();
    saved_dirs_ = directory_settings;
    directory_settings.inp_dir = dir_.path();
  }
  // A test can stop early with a log still open, so both files are closed here and the shared
  // pointers cleared, before the old directories return.
  void TearDown() override {
    if (input_record_file != nullptr) osd_file_close(input_record_file);
    if (input_playback_file != nullptr) osd_file_close(input_playback_file);
    input_record_file = input_playback_file = nullptr;
    directory_settings = saved_dirs_;
    InputTest::TearDown();
  }

  void record_to(const char* name) {
    input_record_file = osd_fopen(name, nullptr, HOSTFILE_INPUTLOG, 1);
    ASSERT_NE(input_record_file, nullptr);
  }
  // Closes the record file and reads it back as big-endian words.
  std::vector<uint16_t> recorded_words(const char* name) {
    osd_file_close(input_record_file);
    input_record_file = nullptr;
    FakeFileHandle* f = osd_fopen(name, nullptr, HOSTFILE_INPUTLOG, 0);
    EXPECT_NE(f, nullptr);
    std::vector<uint16_t> words;
    if (f == nullptr) return words;
    EXPECT_EQ(osd_file_size(f) % 2, 0);
    uint8_t b[2];
    while (osd_file_read(f, b, 2) == 2) words.push_back(static_cast<uint16_t>(b[0] << 8 | b[1]));
    osd_file_close(f);
    return words;
  }
  // The file is written straight to disk under the ".inp" name that osd_fopen() looks for with
  // this file type.
  void play_from(const char* name, const std::string& bytes) {
    dir_.write(std::string(name) + ".inp", bytes);
    input_playback_file = osd_fopen(name, nullptr, HOSTFILE_INPUTLOG, 0);
    ASSERT_NE(input_playback_file, nullptr);
  }
  static std::string words_to_bytes(const std::vector<uint16_t>& words) {
    std::string s;
    for (uint16_t w : words) {
      s.push_back(static_cast<char>(w >> 8));
      s.push_back(static_cast<char>(w & 0xff));
    }
    return s;
  }
  // One frame's worth of port words, with the ports beyond the first two at 0.
  static std::vector<uint16_t> frame_words(uint16_t p0, uint16_t p1) {
    std::vector<uint16_t> w(MAX_INPUT_PORTS, 0);
    w[0] = p0;
    w[1] = p1;
    return w;
  }

  TempDir dir_;
  DirectorySettings saved_dirs_;
};

// BUTTON1 is 1 at rest and START1 is 0, so holding both turns port 0 from 0x0001 into 0x8000.
const std::vector<InputPortDef> two_ports = {
    def_start(), def_bit(0x0001, 0x0001, IPT_BUTTON1), def_bit(0x8000, 0x0000, IPT_START1),
    def_start(), def_bit(0x00ff, 0x0080, IPT_DIAL), def_analog_ext(0, 0, 100, 4), def_end()};

TEST_F(InputLogTest, EveryUpdateWritesTheTwentyPortsAndEveryAnalogReadAWord) {
  ports(two_ports);
  analog_start_flags_set();
  record_to("rec");
  inport_update_frame();
  inport_vblank_end();
  hold(KEY_LCONTROL);
  hold(KEY_1);
  inport_update_frame();
  const uint16_t dial = inport_read(1);
  inport_vblank_end();
  inport_read(0);  // not an analog port: nothing is written
  // Two updates of 20 words and one analog read make 41 words. The dial stands at 0x0080 because
  // no key moves it.
  std::vector<uint16_t> expected = frame_words(0x0001, 0x0080);
  for (uint16_t w : frame_words(0x8000, 0x0080)) expected.push_back(w);
  expected.push_back(dial);
  EXPECT_EQ(recorded_words("rec"), expected);
  EXPECT_EQ(dial, 0x0080);
}

TEST_F(InputLogTest, PlaybackReplacesThePortValuesUntilTheFileEnds) {
  ports(two_ports);
  std::vector<uint16_t> words = frame_words(0x1234, 0x00aa);
  for (uint16_t w : frame_words(0xfffe, 0x0001)) words.push_back(w);
  words.push_back(0x4321);  // one analog read
  std::string bytes = words_to_bytes(words);
  bytes.push_back('\x55');  // a torn word at the end
  play_from("play", bytes);
  hold(KEY_LCONTROL);

  inport_update_frame();
  EXPECT_EQ(inport_read(0), 0x1234) << "the file wins over the live keys";
  inport_vblank_end();
  inport_update_frame();
  // inport_value() gives the port word without using up the log; the inport_read() of the dial
  // below takes the next word, 0x4321.
  EXPECT_EQ(inport_value(0), 0xfffe);
  EXPECT_EQ(inport_value(1), 0x0001);
  EXPECT_EQ(inport_read(1), 0x4321);
  inport_vblank_end();
  // Only the torn byte is left, which is not a whole word. The held button therefore counts again
  // and clears bit 0.
  inport_update_frame();
  EXPECT_EQ(inport_read(0), 0x0000) << "at the end the computed values stay";
}

TEST_F(InputLogTest, PlayingARecordingBackGivesTheSameValuesFrameForFrame) {
  const std::vector<InputPortDef> defs = {
      def_start(), def_bit(0x01, 0x01, IPT_BUTTON1), def_bit(0x02, 0x02, IPT_COIN1 | IPF_IMPULSE | (2 << 8)),
      def_bit(0x04, 0x04, IPT_DIPSWITCH_NAME | IPF_TOGGLE, "Test"), def_codes(KEYCODE_F2, CODE_NONE),
      def_start(), def_bit(0xff, 0x80, IPT_DIAL), def_analog_ext(0, 0, 100, 4), def_end()};
  const std::vector<std::vector<int>> script = {
      {}, {KEY_LCONTROL}, {KEY_5}, {KEY_5, KEY_F2}, {KEY_LEFT}, {KEY_LEFT, KEY_LCONTROL}, {}, {KEY_RIGHT}};

  auto session = [&](bool live_keys) {
    // Holds three values per frame: port 0, the dial before the end of vblank and the dial after
    // it. Indexes 0, 3 and 6 are thus port 0 in the first three frames.
    std::vector<uint16_t> seen;
    // Both runs must start from the same state, or the computed toggle and dial values could
    // differ before the log is even read.
    inport_state_reset();
    ports(defs);
    analog_start_flags_set();
    for (const std::vector<int>& keys : script) {
      lib_.release_all();
      if (live_keys)
        for (int k : keys) hold(k);
      inport_update_frame();
      seen.push_back(inport_read(0));
      seen.push_back(inport_read(1));
      inport_vblank_end();
      seen.push_back(inport_read(1));
    }
    inport_array_free(Machine->input_ports);
    inport_array_free(Machine->input_ports_default);
    Machine->input_ports = Machine->input_ports_default = nullptr;
    return seen;
  };

  record_to("session");
  const std::vector<uint16_t> recorded = session(true);
  const std::vector<uint16_t> file = recorded_words("session");
  // Each frame logs 20 port words and two dial reads: 8 x 22 = 176 words.
  EXPECT_EQ(file.size(), script.size() * (MAX_INPUT_PORTS + 2));

  input_playback_file = osd_fopen("session", nullptr, HOSTFILE_INPUTLOG, 0);
  ASSERT_NE(input_playback_file, nullptr);
  // No key is held in this run, so the values can match only if they come from the file.
  const std::vector<uint16_t> played = session(false);
  EXPECT_EQ(played, recorded);
  // The session did something: the button, the coin, the toggle and the dial.
  EXPECT_NE(recorded[3], recorded[0]);
  EXPECT_NE(recorded[6], recorded[3]);
  EXPECT_NE(recorded.back(), recorded[2]);
}

}  // namespace
