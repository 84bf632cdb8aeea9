// Encoding a picture with libpng's simplified writing interface, which reports
// failures through the image record instead of a long jump; see png_writer.h.
#include "tools/png_writer.h"

#include <array>

#include <png.h>

#include "terminal/terminal_colours.h"

namespace korvel {

bool encode_png(const ScreenPicture& picture, std::string& png, std::string& error) {
  // Three bytes for each colour, red first: colour 2 fills bytes 6 to 8. A pixel's value is its
  // index in this map, so the palette's order must match the picture's colour numbers.
  std::array<std::uint8_t, 16 * 3> colour_map{};
  for (std::size_t colour = 0; colour < kVgaPalette.size(); ++colour) {
    colour_map[colour * 3] = kVgaPalette[colour].red;
    colour_map[colour * 3 + 1] = kVgaPalette[colour].green;
    colour_map[colour * 3 + 2] = kVgaPalette[colour].blue;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(kVgaPalette.size());

  png_alloc_size_t size = 0;
  // The first pass only finds the size, the second fills the buffer. The row stride of 0 tells
  // libpng that the rows lie directly one after another.
  if (png_image_write_get_memory_size(image, size, 0, picture.pixels.data(), 0, colour_map.data())) {
    png.resize(size);
    if (png_image_write_to_memory(&image, png.data(), &size, 0, picture.pixels.data(), 0, colour_map.data())) {
      png.resize(size);
      return true;
    }
  }
  // Reached when either pass fails. After a failed second pass `png` keeps its enlarged buffer, so
  // callers must go by the result.
  error = std::string("cannot encode the PNG picture: ") + image.message;
  png_image_free(&image);
  return false;
}

}  // namespace korvel
