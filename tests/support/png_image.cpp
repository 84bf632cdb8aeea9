// Reading PNG files for the tests; see png_image.h.
#include "support/png_image.h"

#include <png.h>

namespace korvel::testing {

// Decodes a PNG held in memory into tightly packed RGB bytes and looks single pixels up by
// position, which the caller must keep inside the image.
std::uint32_t RgbImage::at(int x, int y) const {
  const std::size_t offset = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  return static_cast<std::uint32_t>(rgb[offset] << 16 | rgb[offset + 1] << 8 | rgb[offset + 2]);
}

bool read_png(const std::string& bytes, RgbImage& image, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    // PNG_IMAGE_SIZE works from the format as well as the size, so the format must be set before
    // this.
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means rows without padding, which at() counts on.
    if (png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) return true;
  }
  error = png.message;
  png_image_free(&png);
  return false;
}

}  // namespace korvel::testing
