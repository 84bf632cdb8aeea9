// The text a view shows: a file's lines (or standard input's, for "-") in CP437
// as korvel shows text, tabs expanded to every eighth column, line ends (LF or
// CR LF) taken off. A view holds the whole text, so it takes at most
// kViewByteLimit bytes; the lines stand one after another in one string, each
// known by where it ends, so a line costs four bytes beside its cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

inline constexpr std::size_t kViewByteLimit = std::size_t{64} << 20;

class ViewText {
 public:
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  // Line `n` (0-based, below size()).
  std::string_view operator[](std::size_t n) const {
    const std::size_t start = n == 0 ? 0 : ends_[n - 1];
    return std::string_view(cells_).substr(start, ends_[n] - start);
  }
  // Appends a line of `cells`, made as above already.
  void add_line(std::string_view cells);
  // Room for `cells` cells in all, taken from the memory as it is written.
  void reserve(std::size_t cells) { cells_.reserve(cells); }

 private:
  std::string cells_;
  // Where each line ends in cells_, the next beginning there: a view's cells are
  // at most eight times its bytes (a text of tabs), far below four GiB.
  std::vector<std::uint32_t> ends_;
};

// False, with `error`, when the file cannot be read, is larger than
// kViewByteLimit or needs more memory than there is.
bool read_view_text(const std::string& path, ViewText& text, std::string& error);

// The lines of `bytes`, made as above.
ViewText view_lines(std::string_view bytes);

}  // namespace korvel
