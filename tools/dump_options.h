// The arguments of `korvel-screen dump`: the format, the picture's scale and font,
// and the file the dump goes to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvel {

struct DumpOptions {
  std::string format = "text";
  int scale = 1;       // png only
  std::string font;    // png only; empty: found as find_font says
  std::string output;  // empty: standard output
};

// Reads the words after "dump": --format F, --scale N, --font FILE (each also as
// --name=value) and -o FILE or --output FILE. False, with a one-line message, on
// an unknown word, a missing or bad value, or a png option with another format.
bool parse_dump_options(const std::vector<std::string_view>& words, DumpOptions& options, std::string& error);

}  // namespace korvel
