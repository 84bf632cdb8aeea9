// A picture of PC colour numbers encoded as a PNG file with libpng: an indexed
// image whose palette is the VGA's sixteen colours.
#pragma once

#include <string>

#include "tools/screen_picture.h"

namespace korvel {

// The PNG file's bytes in `png`; false, with libpng's message, when it fails.
bool encode_png(const ScreenPicture& picture, std::string& png, std::string& error);

}  // namespace korvel
