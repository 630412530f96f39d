// Loading a machine's sample set along the sample path, with a shared set
// for the files a game's own set lacks, and the ROM list printout.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common.h"
#include "osdepend.h"
#include "romload.h"
#include "support/png_tools.h"

using namespace pngtest;

namespace {

// An 8-bit mono WAV file of the given bytes at 8000 Hz.
std::vector<uint8_t> wave(std::vector<uint8_t> data) {
  // Writes the low byte first, as RIFF files require: 38 becomes 26 00 00 00 in hex.
  auto le32 = [](std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; i++)
      v.push_back(uint8_t(x >> (8 * i)));
  };
  std::vector<uint8_t> f = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 8 + 16 for the format chunk and
  // 8 for the data header make 36, plus the samples.
  le32(f, uint32_t(36 + data.size()));
  // Two four-letter tags in a row. The space at the end belongs to the second one and can't be
  // dropped.
  for (char c : std::string("WAVEfmt "))
    f.push_back(uint8_t(c));
  le32(f, 16);
  const uint8_t fmt[16] = {1, 0, 1, 0, 0x40, 0x1f, 0, 0, 0x40, 0x1f, 0, 0, 1, 0, 8, 0};
  f.insert(f.end(), fmt, fmt + 16);
  for (char c : std::string("data"))
    f.push_back(uint8_t(c));
  le32(f, uint32_t(data.size()));
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

class SampleSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_samples_ = run_options.samples;
    // Must be on, since sample_set_load returns null for any set while it is 0.
    run_options.samples = 1;
    std::filesystem::create_directories(dir_.file("setA"));
    std::filesystem::create_directories(dir_.file("shared"));
    write_file(dir_.file("setA/a.wav"), wave({0x80, 0x81}));
    // a.wav is in both sets with different bytes and lengths, so the loaded data tells which set
    // it came from.
    write_file(dir_.file("shared/a.wav"), wave({0x00}));
    write_file(dir_.file("shared/b.wav"), wave({0xff, 0xfe, 0xfd}));
    write_file(dir_.file("setA/bad.wav"), {'R', 'I', 'F', 'F'});
    fileio_reset();
    decompose_rom_sample_path("", dir_.path().c_str());
  }
  void TearDown() override {
    run_options.samples = saved_samples_;
    fileio_reset();
  }
  TempDir dir_;
  int saved_samples_ = 0;
};

TEST_F(SampleSetTest, OwnSetFirstThenTheSharedSet) {
  const char* names[] = {"*shared", "a.wav", "b.wav", "", "missing.wav", "bad.wav", nullptr};
  GameSampleSet* set = sample_set_load(names, "setA");
  ASSERT_NE(set, nullptr);
  // The "*shared" entry names a set and takes no slot. Empty names and files that fail to load do
  // count, so indexes stay in step with the list.
  ASSERT_EQ(set->total, 5);
  ASSERT_NE(set->sample[0], nullptr);
  // Unsigned WAV bytes are stored as signed samples, shifted down by 0x80: 0x80 becomes 0x00 and
  // 0x81 becomes 0x01. In the shared file 0xff becomes 0x7f.
  EXPECT_EQ(set->sample[0]->data, (std::vector<uint8_t>{0x00, 0x01}));  // from setA
  ASSERT_NE(set->sample[1], nullptr);
  EXPECT_EQ(set->sample[1]->data, (std::vector<uint8_t>{0x7f, 0x7e, 0x7d}));  // from shared
  EXPECT_EQ(set->sample[1]->smpfreq, 8000);
  EXPECT_EQ(set->sample[2], nullptr);  // empty name keeps its place
  EXPECT_EQ(set->sample[3], nullptr);
  EXPECT_EQ(set->sample[4], nullptr);  // not a WAV file
  sample_set_free(set);
  sample_set_free(nullptr);
}

TEST_F(SampleSetTest, WithoutASharedSetOnlyTheOwnSetIsSearched) {
  const char* names[] = {"a.wav", "b.wav", nullptr};
  GameSampleSet* set = sample_set_load(names, "setA");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->total, 2);
  EXPECT_NE(set->sample[0], nullptr);
  // b.wav exists, but only in the shared set, which this list doesn't name.
  EXPECT_EQ(set->sample[1], nullptr);
  sample_set_free(set);
}

TEST_F(SampleSetTest, SamplesInAZipArchive) {
  if (!have_tool("/usr/bin/python3"))
    GTEST_SKIP() << "/usr/bin/python3 is not installed";
  write_file(dir_.file("zipped.wav"), wave({0x90, 0x10}));
  // The archive member is called c.wav while the file on disk is zipped.wav, and there is no setZ
  // directory, so the sample can only be found inside the zip.
  auto r = run_command("cd '" + dir_.path() +
                           "' && /usr/bin/python3 -c \"import zipfile; z = zipfile.ZipFile('setZ.zip', 'w', "
                           "zipfile.ZIP_DEFLATED); z.write('zipped.wav', 'c.wav'); z.close()\"",
                       true);
  ASSERT_EQ(r.status, 0) << r.output;
  const char* names[] = {"c.wav", nullptr};
  GameSampleSet* set = sample_set_load(names, "setZ");
  ASSERT_NE(set, nullptr);
  ASSERT_NE(set->sample[0], nullptr);
  EXPECT_EQ(set->sample[0]->data, (std::vector<uint8_t>{0x10, 0x90}));
  sample_set_free(set);
}

TEST_F(SampleSetTest, NothingToLoad) {
  const char* names[] = {"a.wav", nullptr};
  const char* only_shared[] = {"*shared", nullptr};
  const char* none[] = {nullptr};
  EXPECT_EQ(sample_set_load(nullptr, "setA"), nullptr);
  EXPECT_EQ(sample_set_load(none, "setA"), nullptr);
  // A list with nothing but the shared set's name has no samples, and gives null rather than an
  // empty set.
  EXPECT_EQ(sample_set_load(only_shared, "setA"), nullptr);
  run_options.samples = 0;
  // The names and set are ones that load when samples are on, so the option alone causes the null.
  EXPECT_EQ(sample_set_load(names, "setA"), nullptr);
}

TEST(RomList, PrintsEveryFileWithItsLength) {
  // ROM_CONTINUE adds to the file before it: prog_even.bin is 0x8000 + 0x8000 = 65536 bytes.
  // Regions and FILL print no line, and a checksum of 0 prints as no good dump known.
  static const RomModule table[] = {
      ROM_REGION(0x20000, 0x81, 0),
      ROM_LOAD16_BYTE("prog_even.bin", 0, 0x8000, 0x1234abcd),
      ROM_CONTINUE(0x10000, 0x8000),
      ROM_LOAD16_BYTE("odd.bin", 1, 0x10000, 0),
      ROM_REGION(0x100, 0x91, 0),
      FILL(0, 0x100, 0),
      ROM_LOAD("p.rom", 0, 0x20, 0x00000001),
      ROM_LIST_END(),
  };
  testing::internal::CaptureStdout();
  rom_requirements_print(table, "tst");
  // A null table prints nothing, not even the heading, so the expected text ends with the first
  // list.
  rom_requirements_print(nullptr, "none");
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "This is the list of the ROMs required for driver \"tst\".\n"
            "Name              Size       Checksum\n"
            "prog_even.bin    65536 bytes  1234abcd\n"
            "odd.bin         65536 bytes  NO GOOD DUMP KNOWN\n"
            "p.rom              32 bytes  00000001\n");
}

}  // namespace
