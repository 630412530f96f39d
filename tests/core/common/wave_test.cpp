// WAV samples: files written by Python's wave module, hand-made variants the
// reader must accept, and broken ones it must refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common.h"
#include "osdepend.h"
#include "support/png_tools.h"

using namespace pngtest;

namespace {

// The handle is closed before the sample is returned, so callers look at the sample only after its
// file is gone. A file that can't be opened also gives null, but it records a failure first, so a
// refusal test can't pass on a missing file.
std::unique_ptr<GameSample> load_path(const std::string& path) {
  // The history file type opens a file by the name given.
  FakeFileHandle* f = osd_fopen(nullptr, path.c_str(), HOSTFILE_HISTORY, 0);
  EXPECT_NE(f, nullptr) << path;
  if (!f)
    return nullptr;
  auto s = riff_wave_load(f);
  osd_file_close(f);
  return s;
}

// Every call overwrites the same s.wav, so one TempDir serves several loads in a row.
std::unique_ptr<GameSample> load_bytes(const TempDir& dir, const std::vector<uint8_t>& bytes) {
  std::string path = dir.file("s.wav");
  write_file(path, bytes);
  return load_path(path);
}

void le16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
// Low half first: 0x12345678 is stored as 78 56 34 12.
void le32(std::vector<uint8_t>& v, uint32_t x) {
  le16(v, x & 0xffff);
  le16(v, x >> 16);
}
// Copies exactly four characters and no terminator, so t must hold at least four.
void tag(std::vector<uint8_t>& v, const char* t) {
  for (int i = 0; i < 4; i++)
    v.push_back(uint8_t(t[i]));
}

// The defaults describe a valid mono 8-bit PCM file of four samples; a test changes just the
// fields it is about.
struct WaveShape {
  uint32_t format = 1, channels = 1, rate = 22050, bits = 8;
  uint32_t fmt_length = 16;
  bool list_before_fmt = false, list_before_data = false;
  std::vector<uint8_t> data = {0x80, 0xff, 0x00, 0x7f};
  int64_t data_length = -1;  // as stored; -1 = the real length
  int64_t riff_size = -1;    // as stored; -1 = the real size
};

// The body is built first because the RIFF size counts everything after its own field. With the
// defaults that is 4 + 24 + 12 = 40 bytes, and the file is 48 bytes long.
std::vector<uint8_t> make_wave(const WaveShape& w) {
  std::vector<uint8_t> body;
  tag(body, "WAVE");
  auto list = [&] {
    tag(body, "LIST");
    le32(body, 10);
    const char* info = "INFOISFT\0\0";
    // The payload ends in zero bytes, so its length of 10 is given instead of being taken from the
    // string. The whole chunk is 18 bytes.
    body.insert(body.end(), info, info + 10);
  };
  if (w.list_before_fmt)
    list();
  tag(body, "fmt ");
  le32(body, w.fmt_length);
  std::vector<uint8_t> fmt;
  le16(fmt, w.format);
  le16(fmt, w.channels);
  le32(fmt, w.rate);
  le32(fmt, w.rate * w.channels * w.bits / 8);
  le16(fmt, w.channels * w.bits / 8);
  le16(fmt, w.bits);
  // Pads with zeros above 16 bytes and cuts below: a length of 8 keeps only format, channels and
  // rate. The chunk length stored above thus always matches the bytes that follow.
  fmt.resize(w.fmt_length, 0);
  body.insert(body.end(), fmt.begin(), fmt.end());
  if (w.list_before_data)
    list();
  tag(body, "data");
  le32(body, w.data_length < 0 ? uint32_t(w.data.size()) : uint32_t(w.data_length));
  body.insert(body.end(), w.data.begin(), w.data.end());
  std::vector<uint8_t> file;
  tag(file, "RIFF");
  le32(file, w.riff_size < 0 ? uint32_t(body.size()) : uint32_t(w.riff_size));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

bool have_python() { return have_tool("/usr/bin/python3"); }

// Writes a WAV file with Python's wave module: frames given as hex bytes.
std::string python_wave(const TempDir& dir, int channels, int width, int rate, const std::string& hex) {
  std::string path = dir.file("py.wav");
  std::string script = "import wave\nw = wave.open('" + path + "', 'wb')\nw.setnchannels(" +
                       std::to_string(channels) + ")\nw.setsampwidth(" + std::to_string(width) +
                       ")\nw.setframerate(" + std::to_string(rate) + ")\nw.writeframes(bytes.fromhex('" +
                       hex + "'))\nw.close()\n";
  write_file(dir.file("mk.py"), std::vector<uint8_t>(script.begin(), script.end()));
  auto r = run_command("/usr/bin/python3 " + dir.file("mk.py"), true);
  EXPECT_EQ(r.status, 0) << r.output;
  return path;
}

// 8-bit WAV samples are unsigned around 0x80, and the stored ones are signed, so the top bit
// flips: 0x80 becomes 0x00 and 0x01 becomes 0x81.
TEST(Wave, EightBitFromPythonIsStoredSigned) {
  if (!have_python())
    GTEST_SKIP() << "/usr/bin/python3 is not installed";
  TempDir dir;
  auto s = load_path(python_wave(dir, 1, 1, 11025, "80ff007f01"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->resolution, 8);
  EXPECT_EQ(s->smpfreq, 11025);
  EXPECT_EQ(s->length, 5);
  EXPECT_EQ(s->data, (std::vector<uint8_t>{0x00, 0x7f, 0x80, 0xff, 0x81}));
}

TEST(Wave, SixteenBitFromPythonIsStoredAsIs) {
  if (!have_python())
    GTEST_SKIP() << "/usr/bin/python3 is not installed";
  TempDir dir;
  // -32768, 0, 32767, -1 little-endian
  auto s = load_path(python_wave(dir, 1, 2, 44100, "00800000ff7fffff"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->resolution, 16);
  EXPECT_EQ(s->smpfreq, 44100);
  // The length counts bytes, not samples: four 16-bit samples give 8.
  EXPECT_EQ(s->length, 8);
  EXPECT_EQ(s->data, (std::vector<uint8_t>{0x00, 0x80, 0x00, 0x00, 0xff, 0x7f, 0xff, 0xff}));
}

TEST(Wave, StereoFromPythonIsRefused) {
  if (!have_python())
    GTEST_SKIP() << "/usr/bin/python3 is not installed";
  TempDir dir;
  EXPECT_EQ(load_path(python_wave(dir, 2, 1, 11025, "8080")), nullptr);
}

TEST(Wave, OtherChunksBeforeFormatAndDataAreSkipped) {
  TempDir dir;
  for (int where = 0; where < 2; where++) {
    WaveShape w;
    w.list_before_fmt = where == 0;
    w.list_before_data = where == 1;
    w.fmt_length = 18;  // with a cbSize word, skipped
    auto s = load_bytes(dir, make_wave(w));
    ASSERT_NE(s, nullptr) << where;
    EXPECT_EQ(s->data, (std::vector<uint8_t>{0x00, 0x7f, 0x80, 0xff}));
    EXPECT_EQ(s->smpfreq, 22050);
  }
}

struct RefusedCase {
  const char* name;
  WaveShape shape;
  size_t cut = 0;  // bytes cut off the end
};

// googletest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// w is reset before each case, so every entry differs from a valid file in one respect only.
std::vector<RefusedCase> refused_cases() {
  std::vector<RefusedCase> v;
  WaveShape w;
  w.channels = 2;
  v.push_back({"stereo", w});
  w = WaveShape();
  w.bits = 11;
  v.push_back({"eleven_bits", w});
  w = WaveShape();
  w.format = 3;
  v.push_back({"not_pcm", w});
  w = WaveShape();
  w.fmt_length = 8;
  v.push_back({"format_chunk_short", w});
  w = WaveShape();
  w.data_length = 1000;
  v.push_back({"data_longer_than_file", w});
  w = WaveShape();
  // Stored as ff ff ff ff. The field is 64 bits wide, so this value stays apart from the -1
  // marker.
  w.data_length = 0xffffffffu;
  v.push_back({"data_length_huge", w});
  w = WaveShape();
  w.list_before_data = true;
  w.riff_size = 30;  // the LIST chunk reaches the RIFF size
  v.push_back({"chunk_past_riff_size", w});
  w = WaveShape();
  // Leaves 10 bytes, which end in the middle of the WAVE tag.
  v.push_back({"header_cut", w, size_t(make_wave(w).size() - 10)});
  w = WaveShape();
  // Leaves 26 bytes: 12 of file header, 8 of chunk header and 6 of the 16 format bytes.
  v.push_back({"format_cut", w, size_t(make_wave(w).size() - 26)});
  return v;
}

class WaveRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(WaveRefused, GivesNull) {
  TempDir dir;
  auto bytes = make_wave(GetParam().shape);
  // cut must not exceed the file size, or the unsigned subtraction wraps.
  bytes.resize(bytes.size() - GetParam().cut);
  EXPECT_EQ(load_bytes(dir, bytes), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveRefused, ::testing::ValuesIn(refused_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Wave, NotRiffOrNotWave) {
  TempDir dir;
  auto bytes = make_wave(WaveShape());
  std::memcpy(bytes.data(), "RIFX", 4);
  EXPECT_EQ(load_bytes(dir, bytes), nullptr);
  bytes = make_wave(WaveShape());
  // Offset 8 is the form type, behind the RIFF tag and the size.
  std::memcpy(bytes.data() + 8, "AVI ", 4);
  EXPECT_EQ(load_bytes(dir, bytes), nullptr);
  EXPECT_EQ(load_bytes(dir, {}), nullptr);
}

}  // namespace
