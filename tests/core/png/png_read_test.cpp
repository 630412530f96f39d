// The PNG reader against files written by other encoders (pypng, ImageMagick
// through libpng), and the reader's own unfiltering and unpacking rules.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "png.h"
#include "support/png_tools.h"

using namespace pngtest;

namespace {

// The stream points into bytes, which lives until the call returns, so callers may pass a
// temporary vector.
int load_bytes(const std::vector<uint8_t>& bytes, PngImage* p) {
  PngMemoryStream s(bytes.data(), bytes.size());
  return png_image_load(s, p);
}

// Sample i of the image as the file stores it.
uint32_t sample_at(const PngImage& p, int planes, size_t i) {
  // Samples are counted along the rows, with the planes of a pixel next to each other. The row
  // start uses rowbytes and not per_row, because rows below 8 bits are padded to a whole byte and
  // 16-bit rows take two bytes a sample.
  const size_t per_row = size_t(p.width) * planes;
  const size_t y = i / per_row, x = i % per_row;
  const uint8_t* row = p.image.data() + y * p.rowbytes;
  const int d = p.bit_depth;
  if (d == 16)
    return (uint32_t(row[2 * x]) << 8) | row[2 * x + 1];
  if (d == 8)
    return row[x];
  // Packed samples start at the high bit of each byte. For depth 2 and x = 5, bit is 10, which
  // selects byte 1 and a shift of 8 - 2 - 2 = 4, and the mask keeps 2 bits.
  size_t bit = x * d;
  return (row[bit / 8] >> (8 - d - bit % 8)) & ((1u << d) - 1);
}

// Compares a decoded image with what pypng reads from the same file.
void expect_same_as_dump(const PngImage& p, const PngDump& d) {
  // An ASSERT here leaves only this helper; the calling test records the failure and carries on.
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(p.width, d.width);
  EXPECT_EQ(p.height, d.height);
  EXPECT_EQ(p.bit_depth, d.depth);
  int planes = png_samples_per_pixel(p.color_type);
  EXPECT_EQ(planes, d.planes);
  // The loop below runs over the dump's samples and indexes the image with them, so the counts
  // must agree first.
  ASSERT_EQ(d.samples.size(), size_t(p.width) * p.height * planes);
  // Counts mismatches so that only the first five are reported; a badly decoded image would
  // otherwise flood the output.
  size_t bad = 0;
  for (size_t i = 0; i < d.samples.size(); i++)
    if (sample_at(p, planes, i) != d.samples[i] && bad++ < 5)
      ADD_FAILURE() << "sample " << i << ": " << sample_at(p, planes, i) << " vs " << d.samples[i];
  if (p.color_type == PNG_COLOR_PALETTE) {
    // The dump holds four bytes an entry, RGBA, while the image keeps RGB in palette and alpha in
    // trans.
    ASSERT_EQ(size_t(p.num_palette) * 4, d.palette_rgba.size());
    for (uint32_t e = 0; e < p.num_palette; e++) {
      for (int c = 0; c < 3; c++)
        EXPECT_EQ(p.palette[e * 3 + c], d.palette_rgba[e * 4 + c]) << "entry " << e;
      // A tRNS chunk may be shorter than the palette; the entries beyond it are opaque, hence 255.
      EXPECT_EQ(e < p.num_trans ? p.trans[e] : 255, d.palette_rgba[e * 4 + 3]) << "entry " << e;
    }
  } else if (!d.transparent.empty()) {
    // For grey and RGB images trans holds one 16-bit value per channel, high byte first: 2 bytes
    // for grey and 6 for RGB, twice the number of values in the dump.
    ASSERT_EQ(p.num_trans, d.transparent.size() * 2);
    for (size_t k = 0; k < d.transparent.size(); k++)
      EXPECT_EQ((p.trans[2 * k] << 8) | p.trans[2 * k + 1], d.transparent[k]);
  } else {
    EXPECT_EQ(p.num_trans, 0u);
  }
}

// The first five fields go to the script that writes the file. color_type does not: it is the PNG
// colour type that the reader must then report.
struct PypngCase {
  const char* mode;
  int depth;
  int width, height;
  const char* options;
  uint8_t color_type;
};
void PrintTo(const PypngCase& c, std::ostream* os) { *os << c.mode << c.depth << " " << c.options; }

class ReadPypng : public ::testing::TestWithParam<PypngCase> {};

TEST_P(ReadPypng, MatchesPypngReading) {
  if (!have_pypng())
    GTEST_SKIP() << "/usr/bin/python3 with pypng (python3-png) is not installed";
  const PypngCase& c = GetParam();
  TempDir dir;
  std::string file = dir.file("in.png");
  // The options are appended unquoted, so an empty string adds no argument and a text with spaces
  // would add several.
  auto r = run_command("/usr/bin/python3 " + png_tool_script() + " make " + file + " " + c.mode +
                           " " + std::to_string(c.depth) + " " + std::to_string(c.width) + " " +
                           std::to_string(c.height) + " " + c.options,
                       true);
  ASSERT_EQ(r.status, 0) << r.output;
  PngImage p;
  ASSERT_EQ(load_bytes(read_file(file), &p), 1);
  EXPECT_EQ(p.color_type, c.color_type);
  // The same file is decoded twice, by this reader and by pypng, so the test needs no knowledge of
  // the picture the script draws.
  expect_same_as_dump(p, png_dump(file));
}

// The widths for depths below 8 all leave the last byte of a row partly filled, such as 13 pixels
// of 1 bit (2 bytes) or 17 of 4 bits (9 bytes), so a wrong row size or bit order shows up.
INSTANTIATE_TEST_SUITE_P(
    Formats, ReadPypng,
    ::testing::Values(PypngCase{"palette", 1, 13, 5, "", 3}, PypngCase{"palette", 2, 13, 5, "trns", 3},
                      PypngCase{"palette", 4, 3, 4, "", 3}, PypngCase{"palette", 4, 17, 9, "trns", 3},
                      PypngCase{"palette", 8, 31, 7, "", 3}, PypngCase{"palette", 8, 31, 7, "trns", 3},
                      PypngCase{"grey", 1, 19, 3, "", 0}, PypngCase{"grey", 2, 11, 4, "", 0},
                      PypngCase{"grey", 4, 9, 4, "", 0}, PypngCase{"grey", 8, 10, 6, "trns", 0},
                      PypngCase{"grey", 16, 7, 5, "", 0}, PypngCase{"rgb", 8, 12, 8, "", 2},
                      PypngCase{"rgb", 8, 12, 8, "trns", 2}, PypngCase{"rgb", 16, 5, 3, "trns", 2},
                      PypngCase{"greya", 8, 6, 6, "", 4}, PypngCase{"rgba", 8, 9, 9, "", 6},
                      PypngCase{"rgba", 16, 4, 4, "", 6},
                      // Image data split over many IDAT chunks.
                      PypngCase{"rgb", 8, 40, 30, "chunk=64", 2}),
    [](const auto& info) {
      // The index keeps the names unique: palette8 and rgb8, for example, occur more than once.
      std::string n = std::string(info.param.mode) + std::to_string(info.param.depth) + "_" +
                      std::to_string(info.index);
      return n;
    });

// ImageMagick writes through libpng, with its own choice of chunks (gAMA,
// cHRM, bKGD, tIME, tEXt) and, through the quality setting, each filter type.
struct MagickCase {
  // More than a label: a name that contains "palette" makes the test ask for palette output, so
  // renaming a case can change the file it tests.
  const char* name;
  // Pasted into a shell command, so characters special to the shell need quotes, as with the
  // colour that starts with #.
  const char* options;
};
void PrintTo(const MagickCase& c, std::ostream* os) { *os << c.name; }

class ReadMagick : public ::testing::TestWithParam<MagickCase> {};

TEST_P(ReadMagick, MatchesPypngReading) {
  if (!have_pypng() || !have_tool("/usr/bin/convert"))
    GTEST_SKIP() << "ImageMagick (/usr/bin/convert) or pypng is not installed";
  TempDir dir;
  // A 37 x 11 picture of 40 colours.
  std::vector<uint8_t> ppm;
  // A binary PPM header: width, height and maximum value, followed directly by three bytes for
  // each pixel.
  std::string head = "P6\n37 11\n255\n";
  ppm.assign(head.begin(), head.end());
  for (int y = 0; y < 11; y++)
    for (int x = 0; x < 37; x++) {
      // Gives runs of three equal pixels that shift by 5 colours a row. All 40 values of k occur,
      // few enough for an 8-bit palette to hold exactly.
      int k = (x / 3 + y * 5) % 40;
      // With k at most 39, red and green stay within a byte (234 at most and 60 at least); only
      // blue wraps. k = 1 gives 6, 250, 37, which is the #06fa25 that the palette_trns case makes
      // transparent.
      ppm.push_back(uint8_t(k * 6));
      ppm.push_back(uint8_t(255 - k * 5));
      ppm.push_back(uint8_t((k * 37) & 0xff));
    }
  write_file(dir.file("in.ppm"), ppm);
  std::string out = dir.file("out.png");
  // The png8: prefix makes ImageMagick write a palette image whatever the options are.
  auto r = run_command("/usr/bin/convert " + dir.file("in.ppm") + " " + GetParam().options + " " +
                           (std::strstr(GetParam().name, "palette") ? "png8:" : "") + out,
                       true);
  ASSERT_EQ(r.status, 0) << r.output;
  PngImage p;
  ASSERT_EQ(load_bytes(read_file(out), &p), 1);
  // Compared with pypng's reading of out.png and not with the PPM, because ImageMagick is free to
  // choose the colour type and depth of what it writes.
  expect_same_as_dump(p, png_dump(out));
}

// The last digit of the quality picks the filter: 0 to 4 for none, Sub, Up, Average and Paeth, and
// 5 for a choice made row by row.
INSTANTIATE_TEST_SUITE_P(Filters, ReadMagick,
                         ::testing::Values(MagickCase{"rgb_none", "-quality 90"},
                                           MagickCase{"rgb_sub", "-quality 91"},
                                           MagickCase{"rgb_up", "-quality 92"},
                                           MagickCase{"rgb_average", "-quality 93"},
                                           MagickCase{"rgb_paeth", "-quality 94"},
                                           MagickCase{"rgb_adaptive", "-quality 95"},
                                           MagickCase{"grey_paeth",
                                                      "-colorspace Gray -quality 94"},
                                           MagickCase{"palette", ""},
                                           MagickCase{"palette_trns", "-transparent '#06fa25'"}),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<uint8_t> ihdr(uint32_t w, uint32_t h, uint8_t depth, uint8_t type, uint8_t interlace = 0) {
  return {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w),
          uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h),
          depth,            type,             0,               0,
          interlace};
}

std::vector<uint8_t> deflate(const std::vector<uint8_t>& raw) {
  uLongf n = compressBound(uLong(raw.size()));
  std::vector<uint8_t> out(n);
  // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a function
  // that returns a vector.
  EXPECT_EQ(compress(out.data(), &n, raw.data(), uLong(raw.size())), Z_OK);
  out.resize(n);
  return out;
}

TEST(PngRead, OneBitSubFilterUsesOneByteDistance) {
  // 20 pixels wide: 3 bytes a row.  Each row is stored with the Sub filter,
  // whose distance for a 1-bit image is one byte.
  const std::vector<uint8_t> rows[2] = {{0xa5, 0x0f, 0xf0}, {0x01, 0x80, 0x3c}};
  std::vector<uint8_t> raw;
  for (const auto& row : rows) {
    raw.push_back(1);
    // The first byte has no left neighbour and is stored as it is; the others are differences
    // modulo 256. The first row becomes 0xa5, 0x6a, 0xe1.
    for (size_t x = 0; x < row.size(); x++)
      raw.push_back(uint8_t(row[x] - (x ? row[x - 1] : 0)));
  }
  auto file = chunks_to_file(kPngSignatureBytes, {{"IHDR", ihdr(20, 2, 1, 0)},
                                                  {"IDAT", deflate(raw)},
                                                  {"IEND", {}}});
  PngImage p;
  ASSERT_EQ(load_bytes(file, &p), 1);
  // The filter distance in bytes: a pixel is only an eighth of a byte here, but the distance is
  // never below 1.
  EXPECT_EQ(p.bpp, 1u);
  ASSERT_EQ(p.rowbytes, 3u);
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++)
      EXPECT_EQ(p.image[y * 3 + x], rows[y][x]) << y << "," << x;
}

TEST(PngRead, EachFilterOnRgbRows) {
  // A 3-pixel RGB image of four rows with filters 1 to 4 and an unknown one,
  // encoded here by hand; the unknown type adds nothing.
  const int w = 3, bpp = 3, rb = w * bpp;
  std::vector<std::vector<uint8_t>> img(5, std::vector<uint8_t>(rb));
  // The x * y term makes the steps between neighbours differ from row to row, so a prediction from
  // the wrong neighbour gives wrong bytes. Values wrap modulo 256.
  for (int y = 0; y < 5; y++)
    for (int x = 0; x < rb; x++)
      img[y][x] = uint8_t(x * 31 + y * 77 + x * y * 11);
  // The Paeth predictor: of left, above and upper left, take the one nearest to a + b - c, ties
  // going to a, then b. For a = 5, b = 20, c = 15 the estimate is 10; a and c are both 5 away, so
  // the result is 5 and not 15.
  auto pae = [](int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
  };
  std::vector<uint8_t> raw;
  const int filters[5] = {1, 2, 3, 4, 9};
  for (int y = 0; y < 5; y++) {
    raw.push_back(uint8_t(filters[y]));
    for (int x = 0; x < rb; x++) {
      // Neighbours come from the unfiltered image, as the reader will have restored them by then.
      // Those outside the image count as 0, which applies to the first pixel of a row and to the
      // whole row above row 0.
      int a = x >= bpp ? img[y][x - bpp] : 0;
      int b = y ? img[y - 1][x] : 0;
      int c = (y && x >= bpp) ? img[y - 1][x - bpp] : 0;
      // The average is taken in int: 200 and 100 give 150, whereas a sum cut to 8 bits would give
      // 22. Filter 9 falls through to a prediction of 0, so its row is stored as plain bytes.
      int pred = filters[y] == 1 ? a : filters[y] == 2 ? b : filters[y] == 3 ? (a + b) / 2
               : filters[y] == 4 ? pae(a, b, c) : 0;
      raw.push_back(uint8_t(img[y][x] - pred));
    }
  }
  auto file = chunks_to_file(kPngSignatureBytes,
                             {{"IHDR", ihdr(w, 5, 8, 2)}, {"IDAT", deflate(raw)}, {"IEND", {}}});
  PngImage p;
  ASSERT_EQ(load_bytes(file, &p), 1);
  for (int y = 0; y < 5; y++)
    for (int x = 0; x < rb; x++)
      EXPECT_EQ(p.image[y * rb + x], img[y][x]) << "row " << y << " byte " << x;
}

TEST(PngRead, SplitImageDataReadsAsOne) {
  std::vector<uint8_t> raw;
  // x ^ (y * 16) equals y * 16 + x here, so the 256 pixels hold every byte value once and a lost
  // or repeated piece cannot go unnoticed.
  for (int y = 0; y < 16; y++) {
    raw.push_back(0);
    for (int x = 0; x < 16; x++)
      raw.push_back(uint8_t(x ^ (y * 16)));
  }
  auto z = deflate(raw);
  auto whole = chunks_to_file(kPngSignatureBytes,
                              {{"IHDR", ihdr(16, 16, 8, 0)}, {"IDAT", z}, {"IEND", {}}});
  std::vector<RawChunk> split = {{"IHDR", ihdr(16, 16, 8, 0)}};
  // Cuts the stream every 7 bytes regardless of its structure, so inflating has to carry on across
  // chunk borders. The min keeps the last, possibly shorter, piece within z.
  for (size_t at = 0; at < z.size(); at += 7)
    split.push_back({"IDAT", std::vector<uint8_t>(z.begin() + long(at),
                                                  z.begin() + long(std::min(z.size(), at + 7)))});
  split.push_back({"IEND", {}});
  PngImage a, b;
  ASSERT_EQ(load_bytes(whole, &a), 1);
  ASSERT_EQ(load_bytes(chunks_to_file(kPngSignatureBytes, split), &b), 1);
  EXPECT_EQ(a.image, b.image);
}

TEST(PngRead, UnknownChunksAreSkipped) {
  std::vector<uint8_t> raw = {0, 1, 2, 0, 3, 4};
  auto file = chunks_to_file(kPngSignatureBytes, {{"IHDR", ihdr(2, 2, 8, 0)},
                                                  {"zTXt", {'k', 0, 0, 'x'}},
                                                  {"ABCD", {1, 2, 3}},
                                                  {"IDAT", deflate(raw)},
                                                  {"IEND", {}}});
  PngImage p;
  ASSERT_EQ(load_bytes(file, &p), 1);
  // The filter byte in front of each row is gone, and the two skipped chunks have left no trace in
  // the pixels.
  EXPECT_EQ(p.image, (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(PngRead, AncillaryChunksAreRecorded) {
  std::vector<uint8_t> raw = {0, 9};
  auto file = chunks_to_file(
      kPngSignatureBytes,
      {{"IHDR", ihdr(1, 1, 8, 0)},
       {"gAMA", {0, 0, 0xb1, 0x8f}},
       {"pHYs", {0, 0, 0x0b, 0x13, 0, 0, 0x0b, 0x12, 1}},
       {"tIME", {0x07, 0xd1, 9, 18, 12, 0, 0}},
       {"tEXt", {'T', 'i', 't', 'l', 'e'}},  // keyword without its zero byte
       {"IDAT", deflate(raw)},
       {"IEND", {}}});
  PngImage p;
  // The load must succeed although the tEXt keyword runs to the end of its chunk with no zero byte
  // to stop at.
  ASSERT_EQ(load_bytes(file, &p), 1);
  // gAMA stores the gamma times 100000: 0xb18f is 45455.
  EXPECT_DOUBLE_EQ(p.source_gamma, 0.45455);
  // 0x0b13 is 2835 and 0x0b12 is 2834. The two differ so that swapped axes would be caught; the
  // unit byte 1 stands for the metre.
  EXPECT_EQ(p.xres, 2835u);
  EXPECT_EQ(p.yres, 2834u);
  EXPECT_EQ(p.resunit, 1);
}

TEST(PngUnpack, FourBitOddWidthTakesHighNibbleOfLastByte) {
  PngImage p;
  p.width = 3;
  p.height = 2;
  p.bit_depth = 4;
  p.color_type = PNG_COLOR_PALETTE;
  p.rowbytes = 2;
  // Each row is 1.5 bytes of pixels. The low nibble f of 0x3f is padding and must be dropped, and
  // the second row must start at 0xab and not at that nibble. Values stay as they are and are not
  // scaled to 0..255, since they are palette indices.
  p.image = {0x12, 0x3f, 0xab, 0xc0};
  ASSERT_EQ(png_pixels_unpack8(&p), 1);
  EXPECT_EQ(p.image, (std::vector<uint8_t>{1, 2, 3, 0xa, 0xb, 0xc}));
  // Depth and row size must change together with the pixels, or later code would misread the rows.
  EXPECT_EQ(p.bit_depth, 8);
  EXPECT_EQ(p.rowbytes, 3u);
}

TEST(PngUnpack, OneAndTwoBitRows) {
  PngImage p;
  p.width = 10;
  p.height = 1;
  p.bit_depth = 1;
  p.rowbytes = 2;
  // 0xb1 is 10110001 and supplies eight pixels; from 0x7f only the top two bits, 0 and 1, belong
  // to the row.
  p.image = {0xb1, 0x7f};
  ASSERT_EQ(png_pixels_unpack8(&p), 1);
  EXPECT_EQ(p.image, (std::vector<uint8_t>{1, 0, 1, 1, 0, 0, 0, 1, 0, 1}));

  PngImage q;
  q.width = 5;
  q.height = 1;
  q.bit_depth = 2;
  q.rowbytes = 2;
  // 0x1b is 00 01 10 11, which gives all four values in order, and the top two bits of 0x80 give
  // the fifth pixel, 2.
  q.image = {0x1b, 0x80};
  ASSERT_EQ(png_pixels_unpack8(&q), 1);
  EXPECT_EQ(q.image, (std::vector<uint8_t>{0, 1, 2, 3, 2}));
}

TEST(PngUnpack, EightBitIsLeftAlone) {
  PngImage p;
  p.width = 2;
  p.height = 1;
  p.bit_depth = 8;
  p.rowbytes = 2;
  p.image = {7, 9};
  // An image that is already 8-bit counts as success, so callers need not test the depth first.
  ASSERT_EQ(png_pixels_unpack8(&p), 1);
  EXPECT_EQ(p.image, (std::vector<uint8_t>{7, 9}));
}

TEST(PngPens, UnusedEntriesAreDroppedAndPixelsRenumbered) {
  PngImage p;
  p.width = 4;
  p.height = 1;
  p.bit_depth = 8;
  p.rowbytes = 4;
  p.color_type = PNG_COLOR_PALETTE;
  p.num_palette = 256;
  p.palette.resize(768);
  // Entry n gets the colour n, n, n, so the palette that remains shows which entries were kept.
  for (int i = 0; i < 768; i++)
    p.palette[i] = uint8_t(i / 3);
  p.num_trans = 6;
  p.trans = {10, 11, 12, 13, 14, 15};
  // Only entries 0 and 5 are used. They become 0 and 1, and their alphas, 10 and 15, move with
  // them.
  p.image = {5, 0, 5, 5};
  png_unused_pens_drop(&p);
  EXPECT_EQ(p.num_palette, 2u);
  EXPECT_EQ(p.palette, (std::vector<uint8_t>{0, 0, 0, 5, 5, 5}));
  EXPECT_EQ(p.image, (std::vector<uint8_t>{1, 0, 1, 1}));
  EXPECT_EQ(p.num_trans, 2u);
  EXPECT_EQ(p.trans, (std::vector<uint8_t>{10, 15}));
}

TEST(PngPens, TransparencyShorterThanUsedEntries) {
  PngImage p;
  p.width = 3;
  p.height = 1;
  p.rowbytes = 3;
  p.num_palette = 4;
  p.palette = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  p.num_trans = 2;
  p.trans = {100, 101};
  // Entries 1, 2 and 3 become 0, 1 and 2 in palette order, not in order of first use, which would
  // have given 0, 1, 2 for these pixels. Only old entry 1 has an alpha, 101; the other two were
  // opaque by omission, so the shortened list ends after it.
  p.image = {1, 3, 2};
  png_unused_pens_drop(&p);
  EXPECT_EQ(p.num_palette, 3u);
  EXPECT_EQ(p.palette, (std::vector<uint8_t>{2, 2, 2, 3, 3, 3, 4, 4, 4}));
  EXPECT_EQ(p.num_trans, 1u);
  EXPECT_EQ(p.trans, (std::vector<uint8_t>{101}));
  EXPECT_EQ(p.image, (std::vector<uint8_t>{0, 2, 1}));
}

TEST(PngSignature, VerifyReadsEightBytes) {
  PngMemoryStream good(kPngSignatureBytes.data(), 8);
  EXPECT_EQ(png_verify_signature(good), 1);
  PngMemoryStream mng(kMngSignatureBytes.data(), 8);
  EXPECT_EQ(png_verify_signature(mng), 0);
  // Seven correct bytes are not enough: a short read must fail even though nothing read so far
  // differs.
  PngMemoryStream shortfile(kPngSignatureBytes.data(), 7);
  EXPECT_EQ(png_verify_signature(shortfile), 0);
}

TEST(PngScreen, ScreenTextIsParsedAsFourIntegers) {
  struct Case {
    std::string text;
    int result;
    // Expected values in the order of the text: min x, max x, min y, max y. They are looked at
    // only when result is 1.
    int v[4];
  } cases[] = {
      {"10 20 30 40", 1, {10, 20, 30, 40}},
      {" 0x10\t-2 010 7 trailing", 1, {16, -2, 8, 7}},
      {"1 2 3", 0, {}},
      {"a b c d", 0, {}},
      {"1 2 3 99999999999", 0, {}},
  };
  // The numbers follow C notation, so 0x10 is 16 and 010 is 8. Tabs and leading blanks separate,
  // and text after the fourth number is ignored. Too few numbers, letters, or a value too big for
  // an int give 0.
  for (const Case& c : cases) {
    std::vector<uint8_t> text = {'S', 'c', 'r', 'e', 'e', 'n', 0};
    // Only the characters are added, without a closing zero, so the parser has to respect the end
    // of the chunk.
    text.insert(text.end(), c.text.begin(), c.text.end());
    // The first tEXt has the keyword "Scr", a mere prefix, and must be passed over in favour of
    // the second. There is no IDAT, so the location has to be found without image data.
    auto file = chunks_to_file(kPngSignatureBytes, {{"IHDR", ihdr(64, 32, 8, 2)},
                                                    {"tEXt", {'S', 'c', 'r', 0, '1'}},
                                                    {"tEXt", text},
                                                    {"IEND", {}}});
    PngMemoryStream s(file.data(), file.size());
    PngImage p;
    EXPECT_EQ(png_screen_location_read(s, &p), c.result) << c.text;
    // The size from IHDR is expected even when the screen text is rejected.
    EXPECT_EQ(p.width, 64u);
    EXPECT_EQ(p.height, 32u);
    if (c.result) {
      EXPECT_EQ(p.screen_min_x, c.v[0]);
      EXPECT_EQ(p.screen_max_x, c.v[1]);
      EXPECT_EQ(p.screen_min_y, c.v[2]);
      EXPECT_EQ(p.screen_max_y, c.v[3]);
    }
  }
}

}  // namespace
