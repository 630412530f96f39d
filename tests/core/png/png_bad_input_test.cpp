// Broken and hostile PNG files: each fails with its log message, without a
// crash, an overrun or a large allocation taken on trust.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "png.h"
#include "support/log_capture.h"
#include "support/png_tools.h"

using namespace pngtest;

namespace {

// PNG stores integers with the high byte first, so be32(4) gives 0, 0, 0, 4.
std::vector<uint8_t> be32(uint32_t v) {
  return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// Builds the 13 data bytes in file order: width, height, depth, colour type, compression 0, filter
// 0, interlace. Nothing is range checked, because several cases need header values that PNG does
// not allow.
std::vector<uint8_t> ihdr(uint32_t w, uint32_t h, uint8_t depth, uint8_t type, uint8_t interlace = 0) {
  std::vector<uint8_t> d = be32(w);
  auto hh = be32(h);
  d.insert(d.end(), hh.begin(), hh.end());
  d.insert(d.end(), {depth, type, 0, 0, interlace});
  return d;
}

// compressBound gives the worst-case size for the buffer; compress then stores the real length in
// n, and the resize cuts the unused tail so that it does not end up in the chunk.
std::vector<uint8_t> deflate(const std::vector<uint8_t>& raw) {
  uLongf n = compressBound(uLong(raw.size()));
  std::vector<uint8_t> out(n);
  compress(out.data(), &n, raw.data(), uLong(raw.size()));
  out.resize(n);
  return out;
}

// Rows of `rows` x (1 filter byte + rowbytes) zero bytes, compressed.
std::vector<uint8_t> zero_rows(size_t rows, size_t rowbytes) {
  // The extra byte per row is the filter type, and 0 means no filter. zero_rows(2, 4) therefore
  // compresses 2 * 5 = 10 bytes.
  return deflate(std::vector<uint8_t>(rows * (rowbytes + 1), 0));
}

std::vector<uint8_t> png(const std::vector<RawChunk>& chunks) {
  return chunks_to_file(kPngSignatureBytes, chunks);
}

// A valid 4 x 2 grey image, the base of several cases.
std::vector<uint8_t> good_grey() {
  // The byte offsets used in the cases rely on this layout: 8 signature bytes, then IHDR with 4
  // length, 4 type, 13 data and 4 CRC bytes (25 in all), so that IDAT starts at offset 33.
  return png({{"IHDR", ihdr(4, 2, 8, 0)}, {"IDAT", zero_rows(2, 4)}, {"IEND", {}}});
}

// One file that must fail to load, with the texts that must all occur in the log. They are matched
// as substrings and their order is not checked.
struct BadCase {
  // Becomes the gtest parameter name, so it has to be unique and may hold only letters, digits and
  // underscores.
  const char* name;
  std::vector<uint8_t> file;
  std::vector<std::string> messages;
};

// gtest calls this to show the parameter; without it a failure would print the raw bytes of the
// struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

std::vector<BadCase> bad_cases() {
  std::vector<BadCase> v;
  v.push_back({"empty", {}, {"Unable to read PNG signature (EOF)\n"}});
  {
    auto f = good_grey();
    f[7] = 0x0b;
    v.push_back({"signature_last_byte", f,
                 {"PNG signature mismatch found: 89504e470d0a1a0b expected: 89504e470d0a1a0a\n"}});
  }
  {
    auto f = good_grey();
    // Offset 29 is the first of the four CRC bytes. The second expected text is only the start of
    // the line that gives the CRC values.
    f[8 + 8 + 13] ^= 0x01;  // IHDR's stored CRC
    v.push_back({"ihdr_crc", f,
                 {"CRC check failed while reading PNG chunk IHDR\n", "Found: "}});
  }
  {
    auto f = good_grey();
    // Offset 19 is the low byte of the width, so 4 becomes 68. That is still a legal width, so
    // only the CRC can reveal the change.
    f[8 + 8 + 3] ^= 0x40;  // a data byte of IHDR
    v.push_back({"ihdr_data_corrupt", f, {"CRC check failed while reading PNG chunk IHDR\n"}});
  }
  {
    auto f = good_grey();
    // Leaves 3 data bytes of a longer IDAT. A cut inside chunk data gives "in PNG file", while the
    // two cuts at a chunk length below give the shorter "in PNG".
    f.resize(8 + 25 + 8 + 3);  // into the IDAT data
    v.push_back({"truncated_idat_data", f, {"Unexpected EOF in PNG file\n"}});
  }
  {
    auto f = good_grey();
    f.resize(8 + 2);  // in the length of the first chunk
    v.push_back({"truncated_length", f, {"Unexpected EOF in PNG\n"}});
  }
  {
    auto f = good_grey();
    // An IEND chunk is 12 bytes: length, type and CRC with no data. The file then ends exactly
    // between chunks, and the reader must still treat the absent end as an error.
    f.resize(f.size() - 12);  // no IEND
    v.push_back({"missing_iend", f, {"Unexpected EOF in PNG\n"}});
  }
  {
    auto z = zero_rows(2, 4);
    // The stream is cut before it goes into a chunk, so the chunk itself is complete and the
    // failure comes from inflating, unlike truncated_idat_data.
    z.resize(z.size() / 2);
    v.push_back({"truncated_zlib_stream",
                 png({{"IHDR", ihdr(4, 2, 8, 0)}, {"IDAT", z}, {"IEND", {}}}),
                 {"Error while inflating image\n"}});
  }
  // The header asks for 16 rows of 1 + 4 bytes, 80 in all, but the stream is a complete one of 8
  // rows, 40 bytes. Inflating succeeds and only the byte count shows the gap.
  v.push_back({"inflated_short",
               png({{"IHDR", ihdr(4, 16, 8, 0)}, {"IDAT", zero_rows(8, 4)}, {"IEND", {}}}),
               {"PNG image data too short (40 of 80 bytes)\n"}});
  // The stream holds 9 * 5 = 45 bytes where the header allows 2 * 5 = 10, so inflating has to stop
  // at the expected size.
  v.push_back({"inflated_long",
               png({{"IHDR", ihdr(4, 2, 8, 0)}, {"IDAT", zero_rows(9, 4)}, {"IEND", {}}}),
               {"Error while inflating image\n"}});
  v.push_back({"no_image_data", png({{"IHDR", ihdr(4, 2, 8, 0)}, {"IEND", {}}}),
               {"Error while inflating image\n"}});
  // Without IHDR the width and height stay 0, so the size check is what reports the missing
  // header.
  v.push_back({"no_header", png({{"IDAT", zero_rows(2, 4)}, {"IEND", {}}}),
               {"Invalid PNG image size 0x0\n"}});
  v.push_back({"zero_width", png({{"IHDR", ihdr(0, 2, 8, 0)}, {"IDAT", zero_rows(2, 0)}, {"IEND", {}}}),
               {"Invalid PNG image size 0x2\n"}});
  v.push_back({"zero_height", png({{"IHDR", ihdr(4, 0, 8, 0)}, {"IDAT", zero_rows(0, 4)}, {"IEND", {}}}),
               {"Invalid PNG image size 4x0\n"}});
  // 0x80000000 is one above the largest PNG dimension, 2^31 - 1. The message also shows that the
  // value is printed as unsigned.
  v.push_back({"width_above_limit",
               png({{"IHDR", ihdr(0x80000000u, 1, 8, 0)}, {"IDAT", zero_rows(1, 1)}, {"IEND", {}}}),
               {"Invalid PNG image size 2147483648x1\n"}});
  // Both sides are at the permitted maximum, so each passes on its own. With 8 bytes a pixel the
  // total is close to 2^65 and would overflow 64 bits if simply multiplied out.
  v.push_back({"huge_image",
               png({{"IHDR", ihdr(0x7fffffff, 0x7fffffff, 16, 6)}, {"IDAT", zero_rows(1, 1)}, {"IEND", {}}}),
               {"PNG image too large (2147483647x2147483647)\n"}});
  v.push_back({"ihdr_too_short", png({{"IHDR", {0, 0, 0, 4, 0}}, {"IEND", {}}}),
               {"PNG IHDR chunk too short (5 bytes)\n"}});
  // A row of 4 pixels with 3 samples of 4 bits is 6 bytes, so the data fits the header and only
  // the combination of depth and type is wrong.
  v.push_back({"rgb_depth_4", png({{"IHDR", ihdr(4, 2, 4, 2)}, {"IDAT", zero_rows(2, 6)}, {"IEND", {}}}),
               {"Unsupported PNG bit depth 4 for color type 2\n"}});
  v.push_back({"color_type_1", png({{"IHDR", ihdr(4, 2, 8, 1)}, {"IDAT", zero_rows(2, 4)}, {"IEND", {}}}),
               {"Unsupported PNG bit depth 8 for color type 1\n"}});
  v.push_back({"interlaced",
               png({{"IHDR", ihdr(4, 2, 8, 0, 1)}, {"IDAT", zero_rows(2, 4)}, {"IEND", {}}}),
               {"Interlaced PNG images are not supported\n"}});
  // 257 entries of 3 bytes, one more than an 8-bit index can address.
  v.push_back({"palette_over_256",
               png({{"IHDR", ihdr(4, 2, 8, 3)},
                    {"PLTE", std::vector<uint8_t>(257 * 3, 7)},
                    {"IDAT", zero_rows(2, 4)},
                    {"IEND", {}}}),
               {"PNG palette has 257 entries (256 max.)\n"}});
  v.push_back({"palette_image_without_palette",
               png({{"IHDR", ihdr(4, 2, 8, 3)}, {"IDAT", zero_rows(2, 4)}, {"IEND", {}}}),
               {"PNG palette image without a palette\n"}});
  v.push_back({"trns_longer_than_palette",
               png({{"IHDR", ihdr(4, 2, 8, 3)},
                    {"PLTE", std::vector<uint8_t>(2 * 3, 7)},
                    {"tRNS", {1, 2, 3}},
                    {"IDAT", zero_rows(2, 4)},
                    {"IEND", {}}}),
               {"PNG tRNS has 3 entries for a palette of 2\n"}});
  {
    // The rows unpack to 0, 1, 1, 0 and 0, 0, 0, 5. The bad index is the very last pixel, in a low
    // nibble, so a check that stops early would miss it.
    std::vector<uint8_t> raw = {0, 0x01, 0x10, 0, 0x00, 0x05};  // 4-bit, 4 x 2: a pixel 5
    v.push_back({"pixel_beyond_palette",
                 png({{"IHDR", ihdr(4, 2, 4, 3)},
                      {"PLTE", std::vector<uint8_t>(2 * 3, 7)},
                      {"IDAT", deflate(raw)},
                      {"IEND", {}}}),
                 {"PNG pixel beyond the palette of 2 entries\n"}});
  }
  {
    // A chunk that claims 2 GiB and ends at once.
    auto f = kPngSignatureBytes;
    // This length is just below 2^31 - 1 and passes the length limit, so the failure must come
    // from the data running out after 3 bytes.
    auto len = be32(0x7ffffff0);
    f.insert(f.end(), len.begin(), len.end());
    f.insert(f.end(), {'I', 'D', 'A', 'T', 1, 2, 3});
    v.push_back({"chunk_length_on_trust", f, {"Unexpected EOF in PNG file\n"}});
  }
  {
    auto f = kPngSignatureBytes;
    // This length is above 2^31 - 1. The message names IDAT, so the type is read before the length
    // is refused, and the file ends right after the type.
    auto len = be32(0xfffffff0);
    f.insert(f.end(), len.begin(), len.end());
    f.insert(f.end(), {'I', 'D', 'A', 'T'});
    v.push_back({"chunk_length_above_limit", f, {"PNG chunk IDAT too long (4294967280 bytes)\n"}});
  }
  return v;
}

class PngBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(PngBadInput, FailsWithMessage) {
  const BadCase& c = GetParam();
  // Has to exist before the load, since the messages are checked through it afterwards.
  vorn_test::LogCapture log;
  PngMemoryStream s(c.file.data(), c.file.size());
  PngImage p;
  EXPECT_EQ(png_image_load(s, &p), 0);
  for (const std::string& m : c.messages)
    EXPECT_TRUE(log.contains(m)) << "missing \"" << m << "\" in:\n" << log.text();
}

INSTANTIATE_TEST_SUITE_P(Cases, PngBadInput, ::testing::ValuesIn(bad_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngBadInput, ScreenReaderStopsOnBadCrc) {
  std::vector<uint8_t> text = {'S', 'c', 'r', 'e', 'e', 'n', 0, '1', ' ', '2', ' ', '3', ' ', '4'};
  auto f = png({{"IHDR", ihdr(4, 2, 8, 0)}, {"tEXt", text}, {"IEND", {}}});
  // Offset 43 is the third text byte, which turns "Screen" into "ScReen". A zero result could also
  // come from an unmatched keyword, so the log line is what proves the CRC check.
  f[8 + 25 + 8 + 2] ^= 0x20;  // in the tEXt data
  vorn_test::LogCapture log;
  PngMemoryStream s(f.data(), f.size());
  PngImage p;
  EXPECT_EQ(png_screen_location_read(s, &p), 0);
  EXPECT_TRUE(log.contains("CRC check failed while reading PNG chunk tEXt\n"));
}

TEST(PngBadInput, CrcMessageNamesComputedAndStoredValues) {
  auto f = good_grey();
  // Make the IEND CRC wrong: stored 0xae426082 becomes 0xae426083.
  f.back() ^= 0x01;
  vorn_test::LogCapture log;
  PngMemoryStream s(f.data(), f.size());
  PngImage p;
  EXPECT_EQ(png_image_load(s, &p), 0);
  EXPECT_TRUE(log.contains("CRC check failed while reading PNG chunk IEND\n"));
  // "Found" is the CRC computed from the chunk and "Expected" the one stored in the file, so the
  // altered last digit appears on the right.
  EXPECT_TRUE(log.contains("Found: AE426082  Expected: AE426083\n")) << log.text();
}

// The case of the first letter of a chunk type tells ancillary (lower) from critical (upper). Both
// kinds are logged with different texts, yet the load still returns 1, even for the critical QQQQ.
TEST(PngBadInput, UnknownChunksAreLogged) {
  auto f = png({{"IHDR", ihdr(4, 2, 8, 0)},
                {"zTXt", {'k', 0, 0}},
                {"QQQQ", {}},
                {"IDAT", zero_rows(2, 4)},
                {"IEND", {}}});
  vorn_test::LogCapture log;
  PngMemoryStream s(f.data(), f.size());
  PngImage p;
  EXPECT_EQ(png_image_load(s, &p), 1);
  EXPECT_TRUE(log.contains("Ignoring ancillary chunk zTXt\n"));
  EXPECT_TRUE(log.contains("Ignoring critical chunk QQQQ!\n"));
  EXPECT_TRUE(log.contains("Reading PNG chunk IDAT\n"));
}

}  // namespace
