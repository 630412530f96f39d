// libFuzzer target: the PNG reader, its "Screen" text reader and the
// unpacking and pen compaction that the artwork loader runs after it.
#include <cstddef>
#include <cstdint>

#include "png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    PngMemoryStream in(data, size);
    PngImage p;
    if (png_image_load(in, &p) && p.color_type == PNG_COLOR_PALETTE) {
      if (png_pixels_unpack8(&p))
        png_unused_pens_drop(&p);
    }
  }
  {
    PngMemoryStream in(data, size);
    PngImage p;
    png_screen_location_read(in, &p);
  }
  return 0;
}
