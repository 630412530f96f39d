// PNG reader and writer, pen compaction and the MNG recorder.
//
// The reader takes the subset the artwork needs: non-interlaced images of
// colour types 0, 2, 3, 4 and 6 with their standard bit depths, PLTE, tRNS,
// IDAT, and a few ancillary chunks it only logs.  The writer turns a bitmap
// into a palette image (machines of 256 colours or fewer drawing pens) or an
// 8-bit RGB image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct FakeFileHandle;
struct HostBitmap;

// Where the PNG code reads and writes bytes.  The program uses file handles;
// tests and the fuzz target use memory.
class PngStream {
 public:
  virtual ~PngStream() = default;
  // Bytes read or written, fewer on end of file or error.
  virtual size_t read(void* buffer, size_t n) = 0;
  virtual size_t write(const void* buffer, size_t n) = 0;
};

// Reads from a block of memory; writes append to `written`.
class PngMemoryStream : public PngStream {
 public:
  PngMemoryStream() = default;
  PngMemoryStream(const void* data, size_t size)
      : data_(static_cast<const uint8_t*>(data)), size_(size) {}
  size_t read(void* buffer, size_t n) override;
  size_t write(const void* buffer, size_t n) override;
  std::vector<uint8_t> written;

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
};

// An open FakeFileHandle as a stream.
class PngFileStream : public PngStream {
 public:
  explicit PngFileStream(FakeFileHandle* file) : file_(file) {}
  size_t read(void* buffer, size_t n) override;
  size_t write(const void* buffer, size_t n) override;

 private:
  FakeFileHandle* file_;
};

// PNG colour types.
constexpr uint8_t PNG_COLOR_GREY = 0;
constexpr uint8_t PNG_COLOR_RGB = 2;
constexpr uint8_t PNG_COLOR_PALETTE = 3;
constexpr uint8_t PNG_COLOR_GREY_ALPHA = 4;
constexpr uint8_t PNG_COLOR_RGBA = 6;

// One image in memory.  The reader fills it; the writer builds one from a
// bitmap.  Pixel rows are stored without filter bytes, `rowbytes` apart.
struct PngImage {
  uint32_t width = 0;
  uint32_t height = 0;
  // pHYs
  uint32_t xres = 0;
  uint32_t yres = 0;
  uint8_t resunit = 0;
  // The artwork's "Screen" text: min x, max x, min y, max y.
  int screen_min_x = 0;
  int screen_max_x = 0;
  int screen_min_y = 0;
  int screen_max_y = 0;
  double source_gamma = 0.0;  // gAMA
  // IHDR
  uint8_t bit_depth = 0;
  uint8_t color_type = 0;
  uint8_t compression_method = 0;
  uint8_t filter_method = 0;
  uint8_t interlace_method = 0;
  // PLTE: num_palette entries of red, green, blue.
  uint32_t num_palette = 0;
  std::vector<uint8_t> palette;
  // tRNS: for palette images one alpha byte per entry.
  uint32_t num_trans = 0;
  std::vector<uint8_t> trans;
  // Pixel rows; after png_pixels_unpack8 one byte per pixel.
  std::vector<uint8_t> image;
  uint32_t bpp = 0;      // bytes per complete pixel, the filter distance (at least 1)
  size_t rowbytes = 0;
};

// Samples per pixel of a colour type (0 for types that do not exist).
int png_samples_per_pixel(uint8_t color_type);

// Reading.  Each returns 1 on success, 0 on failure (logged).
int png_image_load(PngStream& in, PngImage* p);
int png_image_load(FakeFileHandle* file, PngImage* p);
// Reads IHDR and the "Screen" text only; 1 when a valid "Screen" text was found.
int png_screen_location_read(PngStream& in, PngImage* p);
int png_screen_location_read(FakeFileHandle* file, PngImage* p);
int png_verify_signature(PngStream& in);
int png_verify_signature(FakeFileHandle* file);
// Depths 1, 2 and 4 become one byte per pixel (bit depth 8 afterwards).
int png_pixels_unpack8(PngImage* p);
// Removes palette entries no pixel uses and renumbers the pixels (one byte per pixel).
void png_unused_pens_drop(PngImage* p);

// Writing.  Each returns 1 on success, 0 on failure (logged).
int png_add_text(const char* keyword, const char* text);
int png_write_signature(PngStream& out);
int png_write_signature(FakeFileHandle* file);
int png_write_bitmap(PngStream& out, const HostBitmap* bitmap);
int png_write_bitmap(FakeFileHandle* file, const HostBitmap* bitmap);
int png_write_bitmap_chunks(PngStream& out, const HostBitmap* bitmap);
int png_write_bitmap_chunks(FakeFileHandle* file, const HostBitmap* bitmap);
// Writes IHDR, PLTE (when the palette is not empty), IDAT, the queued texts
// and IEND for an image whose rows are already packed.
int png_write_image_chunks(PngStream& out, const PngImage& p);

// MNG recording.
int mng_capture_start(PngStream& out, const HostBitmap* bitmap);
int mng_capture_start(FakeFileHandle* file, const HostBitmap* bitmap);
int mng_capture_frame(PngStream& out, const HostBitmap* bitmap);
int mng_capture_frame(FakeFileHandle* file, const HostBitmap* bitmap);
int mng_capture_stop(PngStream& out);
int mng_capture_stop(FakeFileHandle* file);
int mng_capture_status();
