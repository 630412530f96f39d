/*
 * Decodes a PNG file through libpng's simplified API, returning either pixels or an error text.
 */
#include "support/libpng_read.h"

// The system header by its folder: src/png.h shadows <png.h>.
#include <libpng16/png.h>

namespace vorn_test {

RgbImage libpng_read_rgb(const std::string& path) {
  RgbImage out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    out.error = image.message;
    return out;
  }
  // The format must be set before the buffer is sized, because PNG_IMAGE_SIZE depends on it: 3
  // bytes a pixel here.
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    out.error = image.message;
    out.rgb.clear();
    png_image_free(&image);
    return out;
  }
  out.width = int(image.width);
  out.height = int(image.height);
  return out;
}

}  // namespace vorn_test
