// PNG reader and writer, pen compaction and the MNG recorder.

#include "png.h"
#include "version.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <new>
#include <string>

#include "machine.h"
#include "osdepend.h"
#include "video/palette.h"

namespace {

// Decodes PNG streams into a PngImage and encodes bitmaps as PNG images or as frames of an MNG
// recording. Reading goes from the signature through the chunks to a layout check, inflation and
// filter removal, with a pen check last for palette images. Writing turns a HostBitmap into a
// PngImage, drops unused pens, packs the pixels, deflates them and emits chunks. Texts wait in one
// shared list that the next image written empties, and a shared flag tells whether a recording
// runs. The overloads for open files wrap the handle in a stream and forward to the stream
// versions.
constexpr uint8_t kPngSignature[8] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a};
constexpr uint8_t kMngSignature[8] = {0x8a, 0x4d, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a};

// Largest chunk the format allows.
constexpr uint32_t kMaxChunkLength = 0x7fffffff;
// Largest inflated image (rows with their filter bytes) the reader accepts.
constexpr uint64_t kMaxImageBytes = uint64_t(256) << 20;

// The bytes are stored most significant first. Each is widened to uint32_t before its shift, so a
// first byte of 0x80 or more does not run into the sign bit of an int.
uint32_t get_be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void put_be32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

std::string hex_bytes(const uint8_t* p, size_t n) {
  std::string s;
  char b[3];
  for (size_t i = 0; i < n; i++) {
    std::snprintf(b, sizeof b, "%02x", p[i]);
    s += b;
  }
  return s;
}

// chunks_read reuses one Chunk for the whole stream, so a handler that wants to keep the bytes
// must copy or move them out before it returns.
struct Chunk {
  char type[5] = {};
  uint32_t length = 0;
  std::vector<uint8_t> data;  // length bytes and a terminating zero
};

// Reads one chunk and checks its CRC.  1 on success, 0 on failure (logged).
int chunk_read(PngStream& in, Chunk& c) {
  uint8_t b[4];
  if (in.read(b, 4) != 4) {
    errorlog_printf("Unexpected EOF in PNG\n");
    return 0;
  }
  c.length = get_be32(b);
  if (in.read(c.type, 4) != 4) {
    errorlog_printf("Unexpected EOF in PNG file\n");
    return 0;
  }
  c.type[4] = 0;
  // Tested after the type has been read so that the log line can name the chunk.
  if (c.length > kMaxChunkLength) {
    errorlog_printf("PNG chunk %s too long (%u bytes)\n", c.type, c.length);
    return 0;
  }
  // Grown as the data arrives, so a false length costs no more than the file.
  try {
    c.data.clear();
    size_t have = 0;
    while (have < c.length) {
      // Pieces are at most 1 MiB: a chunk of 2.5 MiB is read as 1, 1 and 0.5 MiB.
      size_t piece = std::min<size_t>(c.length - have, size_t(1) << 20);
      c.data.resize(have + piece);
      size_t got = in.read(c.data.data() + have, piece);
      have += got;
      if (got != piece) {
        errorlog_printf("Unexpected EOF in PNG file\n");
        return 0;
      }
    }
    // The extra zero is not counted in length and not covered by the CRC. It lets text_split hand
    // out C strings that end inside the buffer, and gives even an empty chunk a readable byte.
    c.data.push_back(0);
  } catch (const std::bad_alloc&) {
    errorlog_printf("Out of memory\n");
    return 0;
  }
  if (in.read(b, 4) != 4) {
    errorlog_printf("Unexpected EOF in PNG\n");
    return 0;
  }
  uint32_t stored = get_be32(b);
  // The CRC covers the type and the data but not the length field, so it is started over the four
  // type bytes and then continued over the data.
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(c.type), 4);
  if (c.length)
    crc = crc32(crc, c.data.data(), c.length);
  if (uint32_t(crc) != stored) {
    errorlog_printf("CRC check failed while reading PNG chunk %s\n", c.type);
    errorlog_printf("Found: %08X  Expected: %08X\n", unsigned(crc), unsigned(stored));
    return 0;
  }
  errorlog_printf("Reading PNG chunk %s\n", c.type);
  return 1;
}

int signature_read(PngStream& in) {
  uint8_t sig[8];
  if (in.read(sig, 8) != 8) {
    errorlog_printf("Unable to read PNG signature (EOF)\n");
    return 0;
  }
  if (std::memcmp(sig, kPngSignature, 8) != 0) {
    errorlog_printf("PNG signature mismatch found: %s expected: %s\n", hex_bytes(sig, 8).c_str(),
                    hex_bytes(kPngSignature, 8).c_str());
    return 0;
  }
  return 1;
}

// Copies the header fields without judging them; image_layout_check does that once the palette is
// known too. Bytes after the first 13 are ignored.
int ihdr_decode(const Chunk& c, PngImage* p) {
  if (c.length < 13) {
    errorlog_printf("PNG IHDR chunk too short (%u bytes)\n", c.length);
    return 0;
  }
  const uint8_t* d = c.data.data();
  p->width = get_be32(d);
  p->height = get_be32(d + 4);
  p->bit_depth = d[8];
  p->color_type = d[9];
  p->compression_method = d[10];
  p->filter_method = d[11];
  p->interlace_method = d[12];
  errorlog_printf("PNG IHDR information:\n");
  errorlog_printf("Width: %i, Height: %i\n", int(p->width), int(p->height));
  errorlog_printf("Bit depth %i, color type: %i\n", p->bit_depth, p->color_type);
  errorlog_printf("Compression method: %i, filter: %i, interlace: %i\n", p->compression_method,
                  p->filter_method, p->interlace_method);
  return 1;
}

// The text of a tEXt chunk: keyword up to its zero byte, the text after it.
// A keyword without its zero byte ends the chunk and the text is empty.
void text_split(const Chunk& c, const char** keyword, const char** text) {
  const char* d = reinterpret_cast<const char*>(c.data.data());
  *keyword = d;
  // Both results point into c.data and die with it. For "Title", a zero byte and "Hi", length is 8
  // and klen is 5, so the text starts at byte 6.
  size_t klen = strnlen(d, c.length);
  *text = klen < c.length ? d + klen + 1 : d + c.length;
}

// Depth is bits per sample, not per pixel. An unknown colour type is refused here, before
// image_layout_check multiplies by its sample count, which would be 0.
bool depth_valid(uint8_t color_type, uint8_t depth) {
  switch (color_type) {
    case PNG_COLOR_GREY:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case PNG_COLOR_PALETTE:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case PNG_COLOR_RGB:
    case PNG_COLOR_GREY_ALPHA:
    case PNG_COLOR_RGBA:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

// Picks the neighbour nearest to a + b - c. With a=10, b=20, c=12 the estimate is 18 and the
// distances are 8, 2 and 6, so b is returned. Ties go to a, then b; the order is part of the
// format, and changing it would decode wrong pixels.
int paeth(int a, int b, int c) {
  int pv = a + b - c;
  int pa = std::abs(pv - a), pb = std::abs(pv - b), pc = std::abs(pv - c);
  if (pa <= pb && pa <= pc)
    return a;
  if (pb <= pc)
    return b;
  return c;
}

// Removes the filter byte of every row into p->image.
void rows_unfilter(PngImage* p, const uint8_t* filtered) {
  const size_t rb = p->rowbytes;
  const size_t bpp = p->bpp;
  uint8_t* out = p->image.data();
  const uint8_t* prev = nullptr;
  for (uint32_t y = 0; y < p->height; y++) {
    int filter = *filtered++;
    for (size_t x = 0; x < rb; x++) {
      // The neighbours are bytes already decoded: a is one pixel to the left, b is above and c is
      // above left. Those outside the image count as 0.
      int a = x >= bpp ? out[x - bpp] : 0;
      int b = prev ? prev[x] : 0;
      int c = (prev && x >= bpp) ? prev[x - bpp] : 0;
      int add;
      switch (filter) {
        case 0: add = 0; break;
        case 1: add = a; break;
        case 2: add = b; break;
        // The sum is an int, so 200 and 100 average to 150 instead of wrapping at 256 first.
        case 3: add = (a + b) >> 1; break;
        case 4: add = paeth(a, b, c); break;
        default:
          // Logged once per row, at its first byte; the row is then taken over as if unfiltered.
          if (x == 0)
            errorlog_printf("Unknown filter type %i\n", filter);
          add = 0;
          break;
      }
      // The addition wraps modulo 256, as the filters require: 250 plus 10 gives 4.
      out[x] = uint8_t(filtered[x] + add);
    }
    filtered += rb;
    // prev must follow the decoded row in the image, not the filtered input, because the next
    // row's filter refers to finished pixels.
    prev = out;
    out += rb;
  }
}

// True when some pixel of a palette image lies beyond its palette.
bool pixels_beyond_palette(const PngImage& p) {
  // The depth is 1, 2, 4 or 8 here, so a pixel does not straddle two bytes.
  const int d = p.bit_depth;
  const uint32_t mask = (1u << d) - 1;
  for (uint32_t y = 0; y < p.height; y++) {
    const uint8_t* row = p.image.data() + size_t(y) * p.rowbytes;
    for (uint32_t x = 0; x < p.width; x++) {
      // Fits in 32 bits because image_layout_check holds a row below 2^28 bytes, which is below
      // 2^31 bits.
      uint32_t bit = x * uint32_t(d);
      // The leftmost pixel sits in the highest bits. At depth 2, pixel 5 starts at bit 10, so it
      // is taken from byte 1 with a shift of 8 - 2 - 2 = 4.
      uint32_t v = (row[bit >> 3] >> (8 - d - (bit & 7))) & mask;
      if (v >= p.num_palette)
        return true;
    }
  }
  return false;
}

// Checks the header and the palette once all chunks are in, and sizes the rows.
int image_layout_check(PngImage* p) {
  // A zero height must be stopped here, since the size check below divides by it.
  if (p->width == 0 || p->height == 0 || p->width > 0x7fffffff || p->height > 0x7fffffff) {
    errorlog_printf("Invalid PNG image size %ux%u\n", unsigned(p->width), unsigned(p->height));
    return 0;
  }
  if (!depth_valid(p->color_type, p->bit_depth)) {
    errorlog_printf("Unsupported PNG bit depth %i for color type %i\n", p->bit_depth, p->color_type);
    return 0;
  }
  if (p->interlace_method != 0) {
    errorlog_printf("Interlaced PNG images are not supported\n");
    return 0;
  }
  if (p->color_type == PNG_COLOR_PALETTE) {
    if (p->num_palette == 0) {
      errorlog_printf("PNG palette image without a palette\n");
      return 0;
    }
    // Compared here and not when tRNS is read, because the palette may not have been seen by then.
    // The count is compared for palette images alone, where each tRNS byte belongs to one pen.
    if (p->num_trans > p->num_palette) {
      errorlog_printf("PNG tRNS has %i entries for a palette of %i\n", int(p->num_trans),
                      int(p->num_palette));
      return 0;
    }
  }
  const uint64_t bits = uint64_t(p->bit_depth) * uint64_t(png_samples_per_pixel(p->color_type));
  // The filters look back by whole bytes: 16-bit RGBA gives 8, and a pixel smaller than a byte
  // still gives 1.
  p->bpp = uint32_t(bits / 8 ? bits / 8 : 1);
  // Rounded up to whole bytes: 10 pixels of 1 bit take 2 bytes. The 64-bit arithmetic holds the
  // product for the largest width allowed above.
  const uint64_t rowbytes = (bits * p->width + 7) / 8;
  // Dividing the limit avoids a product that could overflow. Once this passes, height * (rowbytes
  // + 1) is at most 256 MiB, which the allocations in image_data_decode rely on.
  if (rowbytes + 1 > kMaxImageBytes / p->height) {
    errorlog_printf("PNG image too large (%ux%u)\n", unsigned(p->width), unsigned(p->height));
    return 0;
  }
  p->rowbytes = size_t(rowbytes);
  return 1;
}

// Joins the image pieces, inflates them and removes the filters.
int image_data_decode(PngImage* p, const std::list<std::vector<uint8_t>>& pieces,
                      size_t compressed_length) {
  std::unique_ptr<uint8_t[]> joined;
  std::unique_ptr<uint8_t[]> filtered;
  // Each row carries one filter byte in front: a 3x2 RGB image has rows of 9 bytes and inflates to
  // 20.
  const size_t expected = size_t(p->height) * (p->rowbytes + 1);
  try {
    joined.reset(new uint8_t[compressed_length ? compressed_length : 1]);
    filtered.reset(new uint8_t[expected]);
  } catch (const std::bad_alloc&) {
    errorlog_printf("Out of memory\n");
    return 0;
  }
  size_t at = 0;
  for (const auto& piece : pieces) {
    std::memcpy(joined.get() + at, piece.data(), piece.size());
    at += piece.size();
  }
  // uncompress takes the buffer's capacity in out_len and leaves the produced size there. Data
  // that would inflate beyond the expected size makes it fail.
  uLongf out_len = uLongf(expected);
  int ret = uncompress(filtered.get(), &out_len, joined.get(), uLong(compressed_length));
  if (ret != Z_OK) {
    errorlog_printf("Error while inflating image\n");
    return 0;
  }
  // rows_unfilter reads exactly the expected number of bytes and the buffer starts uninitialised,
  // so a short result must not get through.
  if (out_len != expected) {
    errorlog_printf("PNG image data too short (%lu of %lu bytes)\n", static_cast<unsigned long>(out_len),
                    static_cast<unsigned long>(expected));
    return 0;
  }
  // The compressed copy is no longer needed; freeing it before the image is allocated lowers the
  // peak memory use.
  joined.reset();
  try {
    p->image.assign(size_t(p->height) * p->rowbytes, 0);
  } catch (const std::bad_alloc&) {
    errorlog_printf("Out of memory\n");
    return 0;
  }
  rows_unfilter(p, filtered.get());
  return 1;
}

}  // namespace

// Near the end fewer than n bytes come back, and then 0. The chunk reader takes such a short count
// as an unexpected end of file.
size_t PngMemoryStream::read(void* buffer, size_t n) {
  size_t left = pos_ < size_ ? size_ - pos_ : 0;
  if (n > left)
    n = left;
  if (n)
    std::memcpy(buffer, data_ + pos_, n);
  pos_ += n;
  return n;
}

// Output is appended to its own buffer and does not move the read position.
size_t PngMemoryStream::write(const void* buffer, size_t n) {
  const uint8_t* b = static_cast<const uint8_t*>(buffer);
  written.insert(written.end(), b, b + n);
  return n;
}

int png_samples_per_pixel(uint8_t color_type) {
  switch (color_type) {
    case PNG_COLOR_GREY: return 1;
    case PNG_COLOR_RGB: return 3;
    case PNG_COLOR_PALETTE: return 1;
    case PNG_COLOR_GREY_ALPHA: return 2;
    case PNG_COLOR_RGBA: return 4;
    default: return 0;
  }
}

// A silent test for callers that only want to know. It consumes the 8 bytes, so the stream must be
// rewound before png_image_load, which reads the signature again.
int png_verify_signature(PngStream& in) {
  uint8_t sig[8];
  if (in.read(sig, 8) != 8)
    return 0;
  return std::memcmp(sig, kPngSignature, 8) == 0;
}

namespace {

// Reads the signature and every chunk up to IEND, decodes IHDR and hands
// each other chunk to `other`; 0 on the first failure.
template <class Handler>
int chunks_read(PngStream& in, PngImage* p, Handler&& other) {
  // Anything after IEND stays unread in the stream. A chunk reaches the handler only after its CRC
  // has matched.
  if (!signature_read(in))
    return 0;
  Chunk c;
  for (;;) {
    if (!chunk_read(in, c))
      return 0;
    if (std::strcmp(c.type, "IEND") == 0)
      return 1;
    if (std::strcmp(c.type, "IHDR") == 0) {
      if (!ihdr_decode(c, p))
        return 0;
    } else if (!other(c)) {
      return 0;
    }
  }
}

// Four integers as scanf's %i reads them.
bool four_integers(const char* s, long v[4]) {
  for (int n = 0; n < 4; n++) {
    char* end;
    errno = 0;
    // Base 0 accepts decimal, 0x for hexadecimal and a leading 0 for octal, so "0x10" is 16 and
    // "010" is 8.
    v[n] = std::strtol(s, &end, 0);
    // end == s means no number was there. ERANGE is needed as well where long is no wider than
    // int, because the limits could not catch an overflow there. Text after the fourth number is
    // ignored.
    if (end == s || errno == ERANGE || v[n] < INT_MIN || v[n] > INT_MAX)
      return false;
    s = end;
  }
  return true;
}

}  // namespace

// Decoding waits until IEND, since the image data may be split over several IDAT chunks. After a
// failure p may be partly filled and should not be used.
int png_image_load(PngStream& in, PngImage* p) {
  *p = PngImage();
  std::list<std::vector<uint8_t>> pieces;
  size_t compressed_length = 0;
  auto chunk = [&](Chunk& c) {
    const std::string type(c.type);
    if (type == "PLTE") {
      // A remainder of one or two bytes is dropped: 770 bytes give 256 entries.
      uint32_t n = c.length / 3;
      if (n > 256) {
        errorlog_printf("PNG palette has %i entries (256 max.)\n", int(n));
        return false;
      }
      p->num_palette = n;
      p->palette.assign(c.data.begin(), c.data.begin() + n * 3);
      errorlog_printf("%i palette entries\n", int(n));
    } else if (type == "tRNS") {
      p->num_trans = c.length;
      p->trans.assign(c.data.begin(), c.data.begin() + c.length);
      errorlog_printf("%i transparent palette entries\n", int(c.length));
    } else if (type == "IDAT") {
      compressed_length += c.length;
      // The zero added by chunk_read must go, or it would end up inside the joined compressed
      // stream wherever two pieces meet.
      c.data.pop_back();
      pieces.push_back(std::move(c.data));
      // Puts the moved-from vector back into a known empty state, as the same Chunk is filled
      // again.
      c.data = {};
    } else if (type == "gAMA") {
      if (c.length >= 4) {
        // The file holds gamma times 100000, so 45455 is read as 0.45455.
        p->source_gamma = get_be32(c.data.data()) / 100000.0;
        errorlog_printf("Source gamma: %f\n", p->source_gamma);
      }
    } else if (type == "pHYs") {
      if (c.length >= 9) {
        p->xres = get_be32(c.data.data());
        p->yres = get_be32(c.data.data() + 4);
        p->resunit = c.data[8];
        errorlog_printf("Pixel per unit, X axis: %i\n", int(p->xres));
        errorlog_printf("Pixel per unit, Y axis: %i\n", int(p->yres));
        errorlog_printf(p->resunit ? "Unit is meter\n" : "Unit is unknown\n");
      }
    } else if (type == "tEXt") {
      const char* keyword;
      const char* text;
      text_split(c, &keyword, &text);
      errorlog_printf("Keyword: %s\n", keyword);
      errorlog_printf("Text: %s\n", text);
    } else if (type == "tIME") {
      if (c.length >= 7) {
        const uint8_t* d = c.data.data();
        errorlog_printf("Image last-modification time: %i/%i/%i (%i:%i:%i) GMT\n",
                        (d[0] << 8) | d[1], d[2], d[3], d[4], d[5], d[6]);
      }
    } else if (c.type[0] & 0x20) {
      // Bit 0x20 makes the first letter lower case, which marks a chunk that decoders may skip.
      // Unknown critical chunks are logged differently but do not stop the load either.
      errorlog_printf("Ignoring ancillary chunk %s\n", c.type);
    } else {
      errorlog_printf("Ignoring critical chunk %s!\n", c.type);
    }
    return true;
  };
  if (!chunks_read(in, p, chunk))
    return 0;
  if (!image_layout_check(p))
    return 0;
  if (!image_data_decode(p, pieces, compressed_length))
    return 0;
  // Has to come last because it looks at unfiltered pixels. It lets later code index the palette
  // by pixel value.
  if (p->color_type == PNG_COLOR_PALETTE && pixels_beyond_palette(*p)) {
    errorlog_printf("PNG pixel beyond the palette of %i entries\n", int(p->num_palette));
    return 0;
  }
  return 1;
}

// Walks the chunks up to IEND without inflating the image. The last valid "Screen" text wins. The
// result is 0 both when none is found and when reading fails, even if the fields were already set.
// p is not cleared first, so fields other than those of the header and the screen keep their
// values.
int png_screen_location_read(PngStream& in, PngImage* p) {
  int found = 0;
  auto chunk = [&](Chunk& c) {
    if (std::strcmp(c.type, "tEXt") != 0)
      return true;
    const char* keyword;
    const char* text;
    text_split(c, &keyword, &text);
    if (std::strcmp(keyword, "Screen") != 0)
      return true;
    long v[4];
    if (four_integers(text, v)) {
      // The text gives both x limits before the y limits.
      p->screen_min_x = int(v[0]);
      p->screen_max_x = int(v[1]);
      p->screen_min_y = int(v[2]);
      p->screen_max_y = int(v[3]);
      errorlog_printf("Screen location found at %i, %i, %i, %i\n", p->screen_min_x,
                      p->screen_max_x, p->screen_min_y, p->screen_max_y);
      found = 1;
    } else {
      errorlog_printf("Invalid %s value %s\n", keyword, text);
    }
    return true;
  };
  if (!chunks_read(in, p, chunk))
    return 0;
  return found;
}

int png_pixels_unpack8(PngImage* p) {
  // Depths of 8 and 16 are left as they are and count as success.
  const int d = p->bit_depth;
  if (d != 1 && d != 2 && d != 4)
    return 1;
  std::vector<uint8_t> out;
  try {
    out.resize(size_t(p->width) * p->height);
  } catch (const std::bad_alloc&) {
    errorlog_printf("Out of memory\n");
    return 0;
  }
  // Values are only spread out, not scaled: a 1-bit pixel stays 0 or 1. Padding bits at the row
  // ends disappear, so rowbytes becomes the width.
  const uint32_t mask = (1u << d) - 1;
  uint8_t* o = out.data();
  for (uint32_t y = 0; y < p->height; y++) {
    const uint8_t* row = p->image.data() + size_t(y) * p->rowbytes;
    for (uint32_t x = 0; x < p->width; x++) {
      uint32_t bit = x * uint32_t(d);
      *o++ = uint8_t((row[bit >> 3] >> (8 - d - (bit & 7))) & mask);
    }
  }
  // The image is replaced once it is complete, so running out of memory above leaves p unchanged.
  p->image = std::move(out);
  p->bit_depth = 8;
  p->rowbytes = p->width;
  p->bpp = 1;
  return 1;
}

// Expects one byte per pixel, so packed images must go through png_pixels_unpack8 first. Pens keep
// their relative order: if 0, 3 and 7 are used, they become 0, 1 and 2.
void png_unused_pens_drop(PngImage* p) {
  uint32_t used[256] = {};
  for (uint8_t v : p->image)
    used[v]++;
  uint8_t map[256] = {};
  uint32_t next = 0, trans = 0;
  const uint32_t entries = std::min<uint32_t>(p->num_palette, 256);
  for (uint32_t i = 0; i < entries; i++) {
    if (!used[i])
      continue;
    // next never passes i, so a move downwards cannot overwrite an entry still to be read. When
    // both are equal the entry is copied onto itself, which memmove permits.
    std::memmove(&p->palette[next * 3], &p->palette[i * 3], 3);
    // Transparency covers the first num_trans pens. Order is kept, so the surviving ones are again
    // at the front and trans stays a plain prefix.
    if (i < p->num_trans) {
      p->trans[next] = p->trans[i];
      trans++;
    }
    map[i] = uint8_t(next);
    next++;
  }
  // Must run after the map is complete. A pixel at or beyond the palette's end has no entry and
  // becomes pen 0.
  for (uint8_t& v : p->image)
    v = map[v];
  if (next != p->num_palette)
    errorlog_printf("%i unused pen(s) deleted\n", int(p->num_palette - next));
  p->num_palette = next;
  p->palette.resize(size_t(next) * 3);
  p->num_trans = trans;
  p->trans.resize(trans);
}

// ---------------------------------------------------------------------------
// Writing

namespace {

// Pending tEXt chunks, each "keyword\0text"; new ones go to the front.
std::list<std::string> pending_texts;

// Set once the MNG header is written and cleared once the end chunk is. There is one flag, so one
// recording at a time.
int mng_running = 0;

// Length and type go into one 8-byte head, and the CRC starts at its fifth byte because the length
// is not covered. A failed write can leave part of a chunk in the stream.
int chunk_write(PngStream& out, const char* type, const uint8_t* data, size_t length) {
  uint8_t head[8];
  put_be32(head, uint32_t(length));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0, head + 4, 4);
  // With a null buffer crc32 returns its initial value, which would lose the type's CRC for the
  // empty IEND and MEND chunks.
  if (length)
    crc = crc32(crc, data, uInt(length));
  uint8_t tail[4];
  put_be32(tail, uint32_t(crc));
  if (out.write(head, 8) != 8 || (length && out.write(data, length) != length) ||
      out.write(tail, 4) != 4) {
    errorlog_printf("Chunk write failed\n");
    return 0;
  }
  return 1;
}

}  // namespace

// The text waits for the next image written, whichever function writes it. Since the newest goes
// first, the "System" text of png_write_bitmap comes before its "Software" text in the file.
int png_add_text(const char* keyword, const char* text) {
  try {
    std::string entry(keyword);
    entry.push_back('\0');
    entry += text;
    pending_texts.push_front(std::move(entry));
  } catch (const std::bad_alloc&) {
    errorlog_printf("Out of memory\n");
    return 0;
  }
  return 1;
}

int png_write_signature(PngStream& out) {
  if (out.write(kPngSignature, 8) != 8) {
    errorlog_printf("PNG sig write failed\n");
    return 0;
  }
  return 1;
}

int png_write_image_chunks(PngStream& out, const PngImage& p) {
  std::vector<uint8_t> filtered;
  std::vector<uint8_t> compressed;
  try {
    // The reverse of rows_unfilter with filter type 0: each row is copied unchanged behind a zero
    // byte.
    filtered.resize(size_t(p.height) * (p.rowbytes + 1));
    for (uint32_t y = 0; y < p.height; y++) {
      uint8_t* row = filtered.data() + size_t(y) * (p.rowbytes + 1);
      row[0] = 0;
      std::memcpy(row + 1, p.image.data() + size_t(y) * p.rowbytes, p.rowbytes);
    }
    // compressBound is the worst case for this input, so compress does not run out of room.
    compressed.resize(compressBound(uLong(filtered.size())));
  } catch (const std::bad_alloc&) {
    // The early exits drop the waiting texts too, or they would turn up in a later image.
    pending_texts.clear();
    errorlog_printf("Out of memory\n");
    return 0;
  }
  uLongf clen = uLongf(compressed.size());
  if (compress(compressed.data(), &clen, filtered.data(), uLong(filtered.size())) != Z_OK) {
    pending_texts.clear();
    errorlog_printf("Error while deflating image\n");
    return 0;
  }

  errorlog_printf("Type(%d) Color Depth(%d)\n", p.color_type, p.bit_depth);
  // Same layout as ihdr_decode reads: two 4-byte sizes, then five single bytes.
  uint8_t ihdr[13];
  put_be32(ihdr, p.width);
  put_be32(ihdr + 4, p.height);
  ihdr[8] = p.bit_depth;
  ihdr[9] = p.color_type;
  ihdr[10] = p.compression_method;
  ihdr[11] = p.filter_method;
  ihdr[12] = p.interlace_method;
  int ok = chunk_write(out, "IHDR", ihdr, sizeof ihdr);
  // The format wants the palette before the image data, so this order must stay.
  if (ok && p.num_palette > 0)
    ok = chunk_write(out, "PLTE", p.palette.data(), size_t(p.num_palette) * 3);
  if (ok)
    ok = chunk_write(out, "IDAT", compressed.data(), clen);
  while (ok && !pending_texts.empty()) {
    const std::string& t = pending_texts.front();
    ok = chunk_write(out, "tEXt", reinterpret_cast<const uint8_t*>(t.data()), t.size());
    // t refers to the front entry, so the entry can be removed only after it has been written.
    pending_texts.pop_front();
  }
  if (ok)
    ok = chunk_write(out, "IEND", nullptr, 0);
  // Texts of a failed image are not carried over to the next one.
  pending_texts.clear();
  return ok;
}

namespace {

// Depths 15 and 16 both use 16-bit pixels, and the default takes 32-bit ones. Callers must rule
// out other depths and coordinates outside the bitmap.
uint32_t bitmap_pixel(const HostBitmap* b, int x, int y) {
  const void* row = b->line[y];
  switch (b->depth) {
    case 8: return static_cast<const uint8_t*>(row)[x];
    case 15:
    case 16: return static_cast<const uint16_t*>(row)[x];
    default: return static_cast<const uint32_t*>(row)[x];
  }
}

uint8_t component(uint32_t pixel, uint32_t mask, uint32_t top) {
  // mask / top is the value of the field's lowest bit. For mask 0x7c00 and top 31 it is 0x400, so
  // pixel 0x5400 gives 21. A mask smaller than top would give 0, hence the guard before dividing.
  uint32_t unit = mask / top;
  return uint8_t((pixel & mask) / (unit ? unit : 1));
}

// Builds the image to write: a palette image when the machine has 256
// colours or fewer and the bitmap holds pens, else 8-bit RGB.
int bitmap_to_image(const HostBitmap* b, PngImage* p) {
  *p = PngImage();
  if (b->width <= 0 || b->height <= 0) {
    errorlog_printf("Empty bitmap\n");
    return 0;
  }
  p->width = uint32_t(b->width);
  p->height = uint32_t(b->height);
  // Without a machine the count is set above 256, which selects the RGB branch.
  const int total = Machine && Machine->drv ? Machine->drv->total_colors : 0x10000;
  try {
    if (total <= 256 && (b->depth == 8 || b->depth == 16)) {
      p->color_type = PNG_COLOR_PALETTE;
      // The palette starts with 256 entries, black beyond the machine's colours, so any 8-bit
      // pixel value has one. The pens not used are dropped below.
      p->num_palette = 256;
      p->palette.assign(768, 0);
      for (int i = 0; i < total; i++)
        palette_read_color(i, &p->palette[i * 3], &p->palette[i * 3 + 1], &p->palette[i * 3 + 2]);
      // One byte per pixel for now, as png_unused_pens_drop needs it; packing follows when the
      // final pen count is known.
      p->image.resize(size_t(p->width) * p->height);
      uint8_t* o = p->image.data();
      for (int y = 0; y < b->height; y++)
        for (int x = 0; x < b->width; x++)
          *o++ = uint8_t(bitmap_pixel(b, x, y));
      png_unused_pens_drop(p);
      const uint32_t n = p->num_palette;
      // The smallest depth that holds the pens left: 2 pens fit in 1 bit, 5 need 4 bits and 17
      // need 8.
      const int d = n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
      p->bit_depth = uint8_t(d);
      p->rowbytes = (size_t(p->width) * d + 7) / 8;
      p->bpp = 1;
      if (d < 8) {
        std::vector<uint8_t> packed(p->rowbytes * p->height, 0);
        for (uint32_t y = 0; y < p->height; y++) {
          const uint8_t* in = p->image.data() + size_t(y) * p->width;
          uint8_t* row = packed.data() + size_t(y) * p->rowbytes;
          for (uint32_t x = 0; x < p->width; x++) {
            uint32_t bit = x * uint32_t(d);
            // The pixel is ORed in, which relies on the buffer starting at zero. At depth 4, pixel
            // 3 starts at bit 12 and goes into the low half of byte 1.
            row[bit >> 3] |= uint8_t(in[x] << (8 - d - (bit & 7)));
          }
        }
        p->image = std::move(packed);
      }
    } else {
      // bitmap_pixel would read an unknown depth as 32-bit pixels, so it is refused first.
      if (b->depth != 8 && b->depth != 15 && b->depth != 16 && b->depth != 32) {
        errorlog_printf("Unknown color depth\n");
        return 0;
      }
      p->color_type = PNG_COLOR_RGB;
      p->bit_depth = 8;
      p->bpp = 3;
      p->rowbytes = size_t(p->width) * 3;
      p->image.resize(p->rowbytes * p->height);
      uint8_t* o = p->image.data();
      for (int y = 0; y < b->height; y++) {
        for (int x = 0; x < b->width; x++, o += 3) {
          uint32_t pix = bitmap_pixel(b, x, y);
          if (b->depth == 15) {
            for (int c = 0; c < 3; c++) {
              uint8_t v = component(pix, direct_rgb_components[c], 31);
              // Repeats the top bits below so that the full range is reached: 31 becomes 255
              // rather than 248, and 21 becomes 173.
              o[c] = uint8_t((v << 3) | (v >> 2));
            }
          } else if (b->depth == 32) {
            for (int c = 0; c < 3; c++)
              o[c] = component(pix, direct_rgb_components[c], 255);
          } else {
            // Here the pixel is a pen number, not a colour, and is looked up in the machine's
            // palette.
            palette_read_color(int(pix), &o[0], &o[1], &o[2]);
          }
        }
      }
    }
  } catch (const std::bad_alloc&) {
    errorlog_printf("Out of memory\n");
    return 0;
  }
  return 1;
}

}  // namespace

// Writes no signature, which is why it serves for MNG frames as well as for whole PNG files.
int png_write_bitmap_chunks(PngStream& out, const HostBitmap* bitmap) {
  PngImage p;
  if (!bitmap_to_image(bitmap, &p)) {
    pending_texts.clear();
    return 0;
  }
  return png_write_image_chunks(out, p);
}

// The texts are queued before anything is written, and the image writer then places them between
// IDAT and IEND.
int png_write_bitmap(PngStream& out, const HostBitmap* bitmap) {
  const GameRecord* game = Machine ? Machine->gamedrv : nullptr;
  std::string software = std::string("VORN ") + vorn_version_text;
  std::string system = std::string(game && game->manufacturer ? game->manufacturer : "") + " " +
                       (game && game->description ? game->description : "");
  if (!png_add_text("Software", software.c_str()) || !png_add_text("System", system.c_str()))
    return 0;
  if (!png_write_signature(out)) {
    pending_texts.clear();
    return 0;
  }
  return png_write_bitmap_chunks(out, bitmap);
}

int mng_capture_start(PngStream& out, const HostBitmap* bitmap) {
  if (out.write(kMngSignature, 8) != 8) {
    errorlog_printf("MNG sig write failed\n");
    return 0;
  }
  const float fps = Machine && Machine->drv ? Machine->drv->fps : 0.0f;
  // Fields not set below stay zero. The frame rate is cut to a whole number, so 59.94 is stored as
  // 59.
  uint8_t mhdr[28] = {};
  put_be32(mhdr, uint32_t(bitmap->width));
  put_be32(mhdr + 4, uint32_t(bitmap->height));
  put_be32(mhdr + 8, fps > 0 ? uint32_t(fps) : 0);
  put_be32(mhdr + 24, 0x41);
  if (!chunk_write(out, "MHDR", mhdr, sizeof mhdr))
    return 0;
  // Set after both writes, so a failed start does not switch recording on.
  mng_running = 1;
  return 1;
}

// Each frame is a full run of chunks from IHDR to IEND. Texts queued by png_add_text go into the
// next frame.
int mng_capture_frame(PngStream& out, const HostBitmap* bitmap) {
  if (!mng_running) {
    errorlog_printf("MNG recording not running\n");
    return 0;
  }
  return png_write_bitmap_chunks(out, bitmap);
}

int mng_capture_stop(PngStream& out) {
  // If this write fails the recording still counts as running, so stop can be called again.
  if (!chunk_write(out, "MEND", nullptr, 0))
    return 0;
  mng_running = 0;
  return 1;
}

int mng_capture_status() { return mng_running; }

// ---------------------------------------------------------------------------
// The same operations on open files.

size_t PngFileStream::read(void* buffer, size_t n) {
  // An error reported as a negative count becomes 0, which the callers see as a short read.
  int got = osd_file_read(file_, buffer, int(n));
  return got > 0 ? size_t(got) : 0;
}

size_t PngFileStream::write(const void* buffer, size_t n) {
  int put = osd_file_write(file_, buffer, int(n));
  return put > 0 ? size_t(put) : 0;
}

// The named PngFileStream selects the PngStream overload, so this is a forward and not a
// recursion; the functions below do the same.
int png_image_load(FakeFileHandle* file, PngImage* p) {
  PngFileStream s(file);
  return png_image_load(s, p);
}

int png_screen_location_read(FakeFileHandle* file, PngImage* p) {
  PngFileStream s(file);
  return png_screen_location_read(s, p);
}

int png_verify_signature(FakeFileHandle* file) {
  PngFileStream s(file);
  return png_verify_signature(s);
}

int png_write_signature(FakeFileHandle* file) {
  PngFileStream s(file);
  return png_write_signature(s);
}

int png_write_bitmap(FakeFileHandle* file, const HostBitmap* bitmap) {
  PngFileStream s(file);
  return png_write_bitmap(s, bitmap);
}

int png_write_bitmap_chunks(FakeFileHandle* file, const HostBitmap* bitmap) {
  PngFileStream s(file);
  return png_write_bitmap_chunks(s, bitmap);
}

int mng_capture_start(FakeFileHandle* file, const HostBitmap* bitmap) {
  PngFileStream s(file);
  return mng_capture_start(s, bitmap);
}

int mng_capture_frame(FakeFileHandle* file, const HostBitmap* bitmap) {
  PngFileStream s(file);
  return mng_capture_frame(s, bitmap);
}

int mng_capture_stop(FakeFileHandle* file) {
  PngFileStream s(file);
  return mng_capture_stop(s);
}
