// Reads a PNG file back into 8-bit RGB pixels with libpng, for the tests of the
// companion's pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel::testing {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // three bytes a pixel, row by row

  // The pixel as 0xRRGGBB.
  std::uint32_t at(int x, int y) const;
};

// False, with libpng's message in `error`, when the bytes are no PNG file.
bool read_png(const std::string& bytes, RgbImage& image, std::string& error);

}  // namespace korvel::testing
