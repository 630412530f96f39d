// The PNG writer and the MNG recorder, checked by other readers: pngcheck,
// pypng and ImageMagick (libpng), and by our own reader.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "machine.h"
#include "osdepend.h"
#include "png.h"
#include "support/log_capture.h"
#include "support/palette_host.h"
#include "support/png_tools.h"
#include "video/palette.h"

using namespace pngtest;

namespace {

// Compares by channel value, so a colour read back from a file equals the palette's colour
// whatever pen or palette index it came from.
struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Asks the open palette for the colour of a pen, so the palette has to exist first, which bitmap()
// sees to. The colour starts as zero in each channel.
Rgb pen_color(uint32_t pen) {
  Rgb c{};
  palette_read_color(int(pen), &c.r, &c.g, &c.b);
  return c;
}

// A running game of the given colour count, put into Machine for the test.
class WriterTest : public ::testing::Test {
 protected:
  // Machine and direct_rgb_components are globals that outlive the test, so both are copied whole
  // before anything is changed. Machine is then pointed at desc_ and game_, members of this
  // fixture, and those pointers must be gone again before the fixture is destroyed.
  void SetUp() override {
    saved_ = *Machine;
    std::memcpy(saved_masks_, direct_rgb_components, sizeof saved_masks_);
    desc_ = MachineDesc{};
    // The fraction matters to the recorder test: the rate goes into the MNG header as 59, so it is
    // cut off there and not rounded to 60.
    desc_.fps = 59.633331f;
    desc_.total_colors = 4096;
    game_ = GameRecord{};
    game_.name = "tstgame";
    game_.description = "Test Game (World 910101)";
    game_.manufacturer = "Capcom";
    game_.machine = &desc_;
    Machine->gamedrv = &game_;
    Machine->drv = &desc_;
    Machine->color_depth = 16;
  }
  void TearDown() override {
    // The bitmaps go first, then the palette, and both while Machine still describes the test's
    // game. Restoring Machine earlier would run these releases against another machine
    // description.
    for (HostBitmap* b : bitmaps_)
      osd_release_bitmap(b);
    palette_.reset();
    *Machine = saved_;
    std::memcpy(direct_rgb_components, saved_masks_, sizeof saved_masks_);
  }

  // The first bitmap opens the palette of the game as the test made it.
  HostBitmap* bitmap(int w, int h, int depth) {
    // Opening the palette is put off to this point so that a test body can still set total_colors
    // and the direct colour masks. A change made after the first bitmap comes too late for the
    // palette.
    if (!palette_) {
      palette_ = std::make_unique<vorn_test::NumberedPalette>();
      // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
      EXPECT_TRUE(palette_->ok());
    }
    HostBitmap* b = osd_alloc_bitmap(w, h, depth);
    // TearDown releases each bitmap in this list, so a test must not release one itself.
    bitmaps_.push_back(b);
    return b;
  }
  static void put(HostBitmap* b, int x, int y, uint32_t v) {
    // The row pointers are untyped, so the depth decides the width of the store. Depths 15 and 16
    // both take two bytes per pixel; a depth not listed is stored as 32 bits.
    switch (b->depth) {
      case 8: static_cast<uint8_t*>(b->line[y])[x] = uint8_t(v); break;
      case 15:
      case 16: static_cast<uint16_t*>(b->line[y])[x] = uint16_t(v); break;
      default: static_cast<uint32_t*>(b->line[y])[x] = v; break;
    }
  }
  // Mirrors the depth cases of put(), so a value reads back as it was stored, cut to the width of
  // the pixel.
  static uint32_t get(const HostBitmap* b, int x, int y) {
    switch (b->depth) {
      case 8: return static_cast<const uint8_t*>(b->line[y])[x];
      case 15:
      case 16: return static_cast<const uint16_t*>(b->line[y])[x];
      default: return static_cast<const uint32_t*>(b->line[y])[x];
    }
  }

  // Writes the bitmap as a PNG file in dir_ and returns its path.
  std::string write_png(const HostBitmap* b, const char* name = "out.png") {
    // The image is built in memory and then saved, because the other readers are separate programs
    // that need a path. A second call with the same name replaces the first file.
    PngMemoryStream out;
    EXPECT_EQ(png_write_bitmap(out, b), 1);
    std::string path = dir_.file(name);
    write_file(path, out.written);
    return path;
  }

  // What a reader must see for each pixel.
  std::vector<Rgb> expected_rgb(const HostBitmap* b) {
    // Row by row from the top, left to right, so pixel (x, y) is at y * width + x. The readers'
    // output is compared index by index in this same order.
    std::vector<Rgb> v;
    for (int y = 0; y < b->height; y++)
      for (int x = 0; x < b->width; x++) {
        uint32_t p = get(b, x, y);
        if (b->depth == 15) {
          // Widens five bits to eight by repeating the top three bits at the bottom, so both ends
          // of the range are reached: 31 gives 248 | 7 = 255, 16 gives 128 | 4 = 132, and 0 stays
          // 0.
          auto c5 = [&](int shift) { uint8_t c = (p >> shift) & 31; return uint8_t((c << 3) | (c >> 2)); };
          v.push_back({c5(10), c5(5), c5(0)});
        } else if (b->depth == 32) {
          v.push_back({uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        } else {
          // With 256 colours or fewer, only the low byte of a 16-bit pixel names the pen, so 0x102
          // is looked up as pen 2. Above that the whole value is the pen.
          v.push_back(pen_color(desc_.total_colors <= 256 ? (p & 0xff) : p));
        }
      }
    return v;
  }

  // The same file through pngcheck, ImageMagick and pypng.
  void expect_readers_agree(const std::string& path, const std::vector<Rgb>& want,
                            int color_type, int depth) {
    // Each tool is used only where it is installed, so a machine with none of them skips these
    // comparisons and still passes.
    if (have_tool("/usr/bin/pngcheck")) {
      auto r = run_command("/usr/bin/pngcheck -q '" + path + "'", true);
      EXPECT_EQ(r.status, 0) << r.output;
    }
    if (have_tool("/usr/bin/convert")) {
      // The rgb: output is bare samples, three bytes per pixel with no header. The size check
      // below therefore catches wrong dimensions and also keeps the indexing in the loop within
      // the output.
      auto r = run_command("/usr/bin/convert '" + path + "' -depth 8 rgb:-");
      ASSERT_EQ(r.status, 0);
      ASSERT_EQ(r.output.size(), want.size() * 3);
      for (size_t i = 0; i < want.size(); i++) {
        Rgb got{uint8_t(r.output[i * 3]), uint8_t(r.output[i * 3 + 1]), uint8_t(r.output[i * 3 + 2])};
        ASSERT_TRUE(got == want[i]) << "libpng pixel " << i;
      }
    }
    if (have_pypng()) {
      PngDump d = png_dump(path);
      ASSERT_TRUE(d.ok);
      EXPECT_EQ(d.depth, depth);
      // A palette image has one sample per pixel, the index, while an RGB image has three. The
      // same difference decides how samples is indexed below.
      EXPECT_EQ(d.planes, color_type == PNG_COLOR_PALETTE ? 1 : 3);
      for (size_t i = 0; i < want.size(); i++) {
        Rgb got;
        if (color_type == PNG_COLOR_PALETTE) {
          uint32_t e = d.samples[i];
          // Palette entries are four bytes each. The index is checked before use, since a bad file
          // could name an entry beyond the palette.
          ASSERT_LT(e * 4, d.palette_rgba.size());
          got = {d.palette_rgba[e * 4], d.palette_rgba[e * 4 + 1], d.palette_rgba[e * 4 + 2]};
        } else {
          got = {uint8_t(d.samples[i * 3]), uint8_t(d.samples[i * 3 + 1]), uint8_t(d.samples[i * 3 + 2])};
        }
        ASSERT_TRUE(got == want[i]) << "pypng pixel " << i;
      }
    }
  }

  TempDir dir_;
  MachineRuntime saved_;
  uint32_t saved_masks_[3];
  // Machine points at this and at game_ during the test, so a later change, such as a new
  // total_colors, is seen through Machine at once.
  MachineDesc desc_;
  GameRecord game_;
  std::vector<HostBitmap*> bitmaps_;
  std::unique_ptr<vorn_test::NumberedPalette> palette_;
};

// The two numbers differ on purpose: several pen counts share one bit depth, and the test checks
// both against the file.
struct PenCase {
  int pens;       // distinct pens used
  int bit_depth;  // depth the writer must pick
};

class PaletteWrite : public WriterTest, public ::testing::WithParamInterface<PenCase> {};

// Writes an image with an exact number of distinct pens, then checks the header and palette with
// our own reader and the pixels with the others. The palette must hold just the pens used, not the
// game's 256 colours.
TEST_P(PaletteWrite, PicksDepthFromPensUsed) {
  const PenCase c = GetParam();
  desc_.total_colors = 256;
  HostBitmap* b = bitmap(37, 9, 16);
  // Pens spread over the palette, so compaction has to renumber them.
  for (int y = 0; y < 9; y++)
    for (int x = 0; x < 37; x++)
      put(b, x, y, uint32_t(((x + y * 37) % c.pens) * 255 / std::max(1, c.pens - 1)));
  std::string path = write_png(b);
  PngImage p;
  PngMemoryStream in;
  auto bytes = read_file(path);
  PngMemoryStream s(bytes.data(), bytes.size());
  ASSERT_EQ(png_image_load(s, &p), 1);
  EXPECT_EQ(p.color_type, PNG_COLOR_PALETTE);
  EXPECT_EQ(p.bit_depth, c.bit_depth);
  EXPECT_EQ(p.num_palette, uint32_t(c.pens));
  expect_readers_agree(path, expected_rgb(b), PNG_COLOR_PALETTE, c.bit_depth);
}

// The counts sit on both sides of each limit. A depth of b bits holds 2^b entries, so 2 pens fit
// in one bit and 3 do not, 4 fit in two bits and 5 do not, 16 fit in four and 17 need eight.
INSTANTIATE_TEST_SUITE_P(Depths, PaletteWrite,
                         ::testing::Values(PenCase{1, 1}, PenCase{2, 1}, PenCase{3, 2}, PenCase{4, 2},
                                           PenCase{5, 4}, PenCase{16, 4}, PenCase{17, 8},
                                           PenCase{256, 8}),
                         [](const auto& info) { return "pens" + std::to_string(info.param.pens); });

// The pens x * 6 + y are all different, 30 of them, with 56 the highest. That is under the 64
// colours of the game and over the 16 entries of a four-bit palette, so the depth must be 8.
TEST_F(WriterTest, PaletteImageOfAnEightBitBitmap) {
  desc_.total_colors = 64;
  HostBitmap* b = bitmap(10, 3, 8);
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 10; x++)
      put(b, x, y, uint32_t(x * 6 + y));
  std::string path = write_png(b);
  expect_readers_agree(path, expected_rgb(b), PNG_COLOR_PALETTE, 8);
}

// The game has pens 0 and 1 only. Pen 7 and the low byte 2 of 0x102 have no colour and must come
// out black. They still need palette entries of their own beside the first two, hence a depth of
// 2.
TEST_F(WriterTest, PensBeyondTheColourCountAreBlack) {
  desc_.total_colors = 2;
  HostBitmap* b = bitmap(4, 1, 16);
  put(b, 0, 0, 0);
  put(b, 1, 0, 1);
  put(b, 2, 0, 7);
  put(b, 3, 0, 0x102);  // low byte 2
  std::string path = write_png(b);
  std::vector<Rgb> want = {pen_color(0), pen_color(1), {0, 0, 0}, {0, 0, 0}};
  expect_readers_agree(path, want, PNG_COLOR_PALETTE, 2);
}

// The image has only 231 pixels, so its pens would fit a palette. RGB is expected all the same,
// because the game's 4096 colours decide the form and not the pens in use.
TEST_F(WriterTest, ManyColoursOnASixteenBitScreenGiveRgb) {
  desc_.total_colors = 4096;
  HostBitmap* b = bitmap(33, 7, 16);
  for (int y = 0; y < 7; y++)
    for (int x = 0; x < 33; x++)
      put(b, x, y, uint32_t((x * 131 + y * 517) % 4096));
  std::string path = write_png(b);
  expect_readers_agree(path, expected_rgb(b), PNG_COLOR_RGB, 8);
}

TEST_F(WriterTest, DirectColourFifteenBit) {
  // The colour count and the masks are set before bitmap(), which opens the palette with them.
  desc_.total_colors = 32768;
  direct_rgb_components[0] = 0x7c00;
  direct_rgb_components[1] = 0x03e0;
  direct_rgb_components[2] = 0x001f;
  HostBitmap* b = bitmap(32, 4, 15);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 32; x++)
      put(b, x, y, uint32_t((x << 10) | ((31 - x) << 5) | (x ^ y)));
  std::string path = write_png(b);
  expect_readers_agree(path, expected_rgb(b), PNG_COLOR_RGB, 8);
}

TEST_F(WriterTest, DirectColourThirtyTwoBit) {
  desc_.total_colors = 32768;
  direct_rgb_components[0] = 0xff0000;
  direct_rgb_components[1] = 0x00ff00;
  direct_rgb_components[2] = 0x0000ff;
  HostBitmap* b = bitmap(16, 16, 32);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++)
      put(b, x, y, uint32_t((x * 17 << 16) | (y * 17 << 8) | ((x * y) & 0xff)));
  std::string path = write_png(b);
  expect_readers_agree(path, expected_rgb(b), PNG_COLOR_RGB, 8);
}

TEST_F(WriterTest, DirectColourWithFewColoursIsStillRgb) {
  // A direct-colour bitmap holds colours, not pens: no palette path.
  desc_.total_colors = 256;
  direct_rgb_components[0] = 0xff0000;
  direct_rgb_components[1] = 0x00ff00;
  direct_rgb_components[2] = 0x0000ff;
  HostBitmap* b = bitmap(3, 1, 32);
  put(b, 0, 0, 0x123456);
  put(b, 1, 0, 0xffffff);
  put(b, 2, 0, 0x000001);
  std::string path = write_png(b);
  expect_readers_agree(path, expected_rgb(b), PNG_COLOR_RGB, 8);
}

TEST_F(WriterTest, ChunkOrderAndTexts) {
  desc_.total_colors = 16;
  // No pixel is put here. The one-bit depth expected below relies on a new bitmap holding at most
  // two different pens.
  HostBitmap* b = bitmap(5, 5, 16);
  PngMemoryStream out;
  // The capture has to be in place before the write, since the type and depth line is logged
  // during it.
  vorn_test::LogCapture log;
  ASSERT_EQ(png_write_bitmap(out, b), 1);
  EXPECT_TRUE(log.contains("Type(3) Color Depth(1)\n")) << log.text();
  std::vector<RawChunk> chunks;
  ASSERT_EQ(std::vector<uint8_t>(out.written.begin(), out.written.begin() + 8), kPngSignatureBytes);
  ASSERT_TRUE(file_to_chunks(out.written, &chunks));
  std::vector<std::string> types;
  for (auto& c : chunks)
    types.push_back(c.type);
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "tEXt", "tEXt", "IEND"}));
  auto text = [](const RawChunk& c) { return std::string(c.data.begin(), c.data.end()); };
  // The length is given because the keyword and the text are parted by a zero byte, where a plain
  // C string would end: 6 + 1 + 31 = 38. The text is the manufacturer, a space and the description
  // from SetUp.
  EXPECT_EQ(text(chunks[3]), std::string("System\0Capcom Test Game (World 910101)", 38));
  EXPECT_EQ(text(chunks[4]), std::string("Software\0VORN R 1.09(Sep 18 2001)", 33));
  if (have_tool("/usr/bin/pngcheck")) {
    std::string path = dir_.file("t.png");
    write_file(path, out.written);
    auto r = run_command("/usr/bin/pngcheck -t '" + path + "'", true);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("System:\n    Capcom Test Game (World 910101)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Software:\n    VORN R 1.09(Sep 18 2001)"), std::string::npos) << r.output;
  }
}

// Texts wait in a queue shared by all writes, not in the stream: png_add_text() names no image,
// and the next image written takes them. The second write shows that the queue is then empty.
TEST_F(WriterTest, QueuedTextsComeOutNewestFirstAndOnlyOnce) {
  HostBitmap* b = bitmap(2, 2, 16);
  ASSERT_EQ(png_add_text("Author", "one"), 1);
  ASSERT_EQ(png_add_text("Comment", "two"), 1);
  PngMemoryStream first;
  ASSERT_EQ(png_write_bitmap_chunks(first, b), 1);
  // No signature: the chunks start at once.
  EXPECT_EQ(std::string(first.written.begin() + 4, first.written.begin() + 8), "IHDR");
  // file_to_chunks() is given a whole file, so the signature left out by the chunk writer is put
  // in front again.
  std::vector<uint8_t> as_file = kPngSignatureBytes;
  as_file.insert(as_file.end(), first.written.begin(), first.written.end());
  std::vector<RawChunk> chunks;
  ASSERT_TRUE(file_to_chunks(as_file, &chunks));
  ASSERT_EQ(chunks.size(), 5u);  // IHDR IDAT tEXt tEXt IEND (RGB: no PLTE)
  EXPECT_EQ(std::string(chunks[2].data.begin(), chunks[2].data.end()), std::string("Comment\0two", 11));
  EXPECT_EQ(std::string(chunks[3].data.begin(), chunks[3].data.end()), std::string("Author\0one", 10));
  PngMemoryStream second;
  ASSERT_EQ(png_write_bitmap_chunks(second, b), 1);
  // Cuts the buffer back to the eight signature bytes, so that only the second image's chunks are
  // counted: IHDR, IDAT and IEND.
  as_file.resize(8);
  as_file.insert(as_file.end(), second.written.begin(), second.written.end());
  ASSERT_TRUE(file_to_chunks(as_file, &chunks));
  EXPECT_EQ(chunks.size(), 3u);
}

TEST_F(WriterTest, OwnReaderReadsWhatWasWritten) {
  desc_.total_colors = 200;
  HostBitmap* b = bitmap(21, 13, 16);
  for (int y = 0; y < 13; y++)
    for (int x = 0; x < 21; x++)
      put(b, x, y, uint32_t((x * y + x) % 200));
  PngMemoryStream out;
  ASSERT_EQ(png_write_bitmap(out, b), 1);
  PngMemoryStream in(out.written.data(), out.written.size());
  PngImage p;
  ASSERT_EQ(png_image_load(in, &p), 1);
  // Spreads packed samples to one byte per pixel. Only after this can image[i] serve as the
  // palette index of pixel i in the loop below.
  ASSERT_EQ(png_pixels_unpack8(&p), 1);
  auto want = expected_rgb(b);
  for (size_t i = 0; i < want.size(); i++) {
    const uint8_t* e = &p.palette[p.image[i] * 3];
    ASSERT_TRUE((Rgb{e[0], e[1], e[2]}) == want[i]) << i;
  }
}

// A sink that takes `room` bytes and then refuses.
class FullStream : public PngStream {
 public:
  // A short count is the only sign of a full sink. A write larger than the remaining room is taken
  // in part, and later writes get 0.
  explicit FullStream(size_t room) : room_(room) {}
  size_t read(void*, size_t) override { return 0; }
  size_t write(const void*, size_t n) override {
    size_t k = std::min(n, room_);
    room_ -= k;
    return k;
  }

 private:
  size_t room_;
};

// The sink fills up at different points of the file: within the signature, before the first chunk,
// inside a chunk and in the chunk after it. Each has to make the whole write return 0.
TEST_F(WriterTest, ShortWritesFail) {
  HostBitmap* b = bitmap(8, 8, 16);
  {
    vorn_test::LogCapture log;
    FullStream out(3);
    EXPECT_EQ(png_write_bitmap(out, b), 0);
    EXPECT_TRUE(log.contains("PNG sig write failed\n"));
  }
  // The signature takes 8 bytes and IHDR 25 more, up to byte 33. So 8 leaves no room for IHDR, 20
  // ends inside it, and 40 ends 7 bytes into the next chunk.
  for (size_t room : {8u, 20u, 40u}) {
    // A new capture for each size, so that a message from the previous pass cannot satisfy the
    // check.
    vorn_test::LogCapture log;
    FullStream out(room);
    EXPECT_EQ(png_write_bitmap(out, b), 0) << room;
    EXPECT_TRUE(log.contains("Chunk write failed\n")) << room;
  }
  // Nothing of the failed images is left queued.
  PngMemoryStream ok;
  ASSERT_EQ(png_write_bitmap_chunks(ok, b), 1);
  std::vector<uint8_t> as_file = kPngSignatureBytes;
  as_file.insert(as_file.end(), ok.written.begin(), ok.written.end());
  std::vector<RawChunk> chunks;
  ASSERT_TRUE(file_to_chunks(as_file, &chunks));
  for (auto& c : chunks)
    EXPECT_NE(c.type, "tEXt");
}

// Records three frames, takes the MNG apart into chunks and gives each frame to the PNG readers as
// a file of its own. The calls must run in the order start, frames, stop; the status is 1 only in
// between.
TEST_F(WriterTest, MngFramesHoldTheBitmaps) {
  desc_.total_colors = 4096;
  HostBitmap* frames[3];
  for (int f = 0; f < 3; f++) {
    frames[f] = bitmap(24, 10, 16);
    for (int y = 0; y < 10; y++)
      for (int x = 0; x < 24; x++)
        put(frames[f], x, y, uint32_t((x + y * 24 + f * 1000) % 4096));
  }
  PngMemoryStream out;
  EXPECT_EQ(mng_capture_status(), 0);
  ASSERT_EQ(mng_capture_start(out, frames[0]), 1);
  EXPECT_EQ(mng_capture_status(), 1);
  for (HostBitmap* f : frames)
    ASSERT_EQ(mng_capture_frame(out, f), 1);
  // The recording state is kept outside the fixture, so the test has to end the recording for a
  // later test to start with none running.
  ASSERT_EQ(mng_capture_stop(out), 1);
  EXPECT_EQ(mng_capture_status(), 0);

  ASSERT_EQ(std::vector<uint8_t>(out.written.begin(), out.written.begin() + 8), kMngSignatureBytes);
  std::vector<RawChunk> chunks;
  ASSERT_TRUE(file_to_chunks(out.written, &chunks));
  // MHDR and MEND, and three chunks for each of three frames, 11 in all. The frames are RGB, so
  // none has a PLTE.
  ASSERT_EQ(chunks.size(), 2u + 3 * 3);
  EXPECT_EQ(chunks[0].type, "MHDR");
  // Seven big-endian 32-bit fields. The first three are the width 24, the height 10 and the frame
  // rate, 59.633331 without its fraction.
  const std::vector<uint8_t> mhdr = {0, 0, 0, 24, 0, 0, 0, 10, 0, 0, 0, 59, 0, 0, 0, 0,
                                     0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0x41};
  EXPECT_EQ(chunks[0].data, mhdr);
  EXPECT_EQ(chunks.back().type, "MEND");
  // Each frame is an embedded PNG datastream: IHDR, IDAT, IEND.
  for (int f = 0; f < 3; f++) {
    // The range skips MHDR and takes three chunks: frame 1 is chunks 4, 5 and 6. With the PNG
    // signature in front they form a complete file.
    std::vector<RawChunk> one(chunks.begin() + 1 + f * 3, chunks.begin() + 4 + f * 3);
    EXPECT_EQ(one[0].type, "IHDR");
    EXPECT_EQ(one[2].type, "IEND");
    std::string path = dir_.file("frame" + std::to_string(f) + ".png");
    write_file(path, chunks_to_file(kPngSignatureBytes, one));
    expect_readers_agree(path, expected_rgb(frames[f]), PNG_COLOR_RGB, 8);
  }
  std::string mng = dir_.file("movie.mng");
  write_file(mng, out.written);
  if (have_tool("/usr/bin/pngcheck")) {
    auto r = run_command("/usr/bin/pngcheck -q '" + mng + "'", true);
    EXPECT_EQ(r.status, 0) << r.output;
  }
  if (have_tool("/usr/bin/identify")) {
    auto r = run_command("/usr/bin/identify '" + mng + "'", true);
    EXPECT_EQ(r.status, 0) << r.output;
    int lines = 0;
    // identify prints one line per image, so the number of newlines is the number of frames it
    // found.
    for (char ch : r.output)
      lines += ch == '\n';
    EXPECT_EQ(lines, 3) << r.output;
    EXPECT_NE(r.output.find("MNG 24x10"), std::string::npos) << r.output;
  }
}

// The refusal has to come before any output: the stream stays empty, so no stray chunks end up in
// a file that has no MNG header.
TEST_F(WriterTest, MngFrameBeforeStartFails) {
  HostBitmap* b = bitmap(4, 4, 16);
  vorn_test::LogCapture log;
  PngMemoryStream out;
  EXPECT_EQ(mng_capture_frame(out, b), 0);
  EXPECT_TRUE(log.contains("MNG recording not running\n"));
  EXPECT_TRUE(out.written.empty());
}

}  // namespace
