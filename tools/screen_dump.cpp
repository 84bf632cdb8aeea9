// The companion's views of a display; see screen_dump.h.
#include "tools/screen_dump.h"

#include "text/cp437.h"

namespace korvel {

bool is_dump_format(std::string_view format) { return format == "text" || format == "raw"; }

std::string dump_display(const DisplayState& state, std::string_view format) {
  if (format == "raw") return std::string(state.video_cells.begin(), state.video_cells.end());
  std::string out;
  for (int row = 0; row < kScreenRows; ++row) {
    std::string line;
    for (int column = 0; column < kScreenColumns; ++column) {
      line.push_back(static_cast<char>(state.video_cells[static_cast<std::size_t>((row * kScreenColumns + column) * 2)]));
    }
    out += cp437_to_display_utf8(line);
    out.push_back('\n');
  }
  return out;
}

std::string describe_display(const DisplayState& state) {
  std::string out;
  out += "cursor " + std::to_string(state.cursor_column) + " " + std::to_string(state.cursor_row) + "\n";
  out += std::string("cursor-visible ") + (state.cursor_visible() ? "yes" : "no") + "\n";
  out += "cursor-shape " + std::to_string(state.cursor_start) + " " + std::to_string(state.cursor_end) + "\n";
  out += "video-mode " + std::to_string(state.video_mode) + "\n";
  out += std::string("break-check ") + (state.break_check ? "on" : "off") + "\n";
  out += "pending-keys " + std::to_string(state.pending_key_count) + "\n";
  return out;
}

}  // namespace korvel
