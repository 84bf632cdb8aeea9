// The text a view shows: a file's lines (or standard input's, for "-") in CP437
// as korvel shows text, tabs expanded to every eighth column, line ends (LF or
// CR LF) taken off.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// False, with `error`, when the file cannot be read.
bool read_view_lines(const std::string& path, std::vector<std::string>& lines, std::string& error);

// The lines of `bytes`, made as above.
std::vector<std::string> view_lines(std::string_view bytes);

}  // namespace korvel
