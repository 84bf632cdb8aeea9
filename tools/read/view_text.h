// The text a view shows: a file's lines (or standard input's, for "-") in CP437
// as korvel shows text, tabs expanded to every eighth column, line ends (LF or
// CR LF) taken off. A view holds the whole text, so it takes at most
// kViewByteLimit bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

inline constexpr std::size_t kViewByteLimit = std::size_t{64} << 20;

// False, with `error`, when the file cannot be read, is larger than
// kViewByteLimit or needs more memory than there is.
bool read_view_lines(const std::string& path, std::vector<std::string>& lines, std::string& error);

// The lines of `bytes`, made as above.
std::vector<std::string> view_lines(std::string_view bytes);

}  // namespace korvel
