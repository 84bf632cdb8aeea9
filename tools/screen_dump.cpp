// The companion's views of a display; see screen_dump.h.
#include "tools/screen_dump.h"

#include <cstdio>

#include "text/cp437.h"

namespace korvel {
namespace {

// Cells lie row by row, two bytes each, the character code before its attribute. Column and row
// count from 0 and are not checked here: column 3 of row 1 has its code at byte (1 * 80 + 3) * 2 =
// 166.
std::uint8_t code_at(const DisplayState& state, int column, int row) {
  return state.video_cells[static_cast<std::size_t>((row * kScreenColumns + column) * 2)];
}

// The odd byte of the pair, 167 for that same cell.
std::uint8_t attribute_at(const DisplayState& state, int column, int row) {
  return state.video_cells[static_cast<std::size_t>((row * kScreenColumns + column) * 2 + 1)];
}

// The length of 1 is given outright, so code 0 is passed on as a character and not taken for the
// end of a string.
std::string glyph(std::uint8_t code) { return cp437_to_display_utf8(std::string_view(reinterpret_cast<const char*>(&code), 1)); }

// Attributes are dropped, but blanks at a row's end are kept, so every line has its full 80
// characters.
std::string text_dump(const DisplayState& state) {
  std::string out;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) out += glyph(code_at(state, column, row));
    out.push_back('\n');
  }
  return out;
}

// Each line sets its colours afresh and ends with them reset, so that the lines
// stand on their own in a pager or a terminal of any width.
std::string ansi_dump(const DisplayState& state, ColourMode colours) {
  std::string out;
  for (int row = 0; row < kScreenRows; ++row) {
    // No attribute is -1, so a row's first cell never passes for one that continues the colours
    // before it; the row above ended with them reset.
    int rendition = -1;
    for (int column = 0; column < kScreenColumns; ++column) {
      const std::uint8_t attribute = attribute_at(state, column, row);
      append_rendition(out, rendition, attribute, colours);
      rendition = attribute;
      out += glyph(code_at(state, column, row));
    }
    out += "\x1b[m\n";
  }
  return out;
}

// `pc_colour` indexes the palette unchecked; the callers here stay within 0 to 15. The eight bytes
// hold "#", six hex digits and the closing NUL.
std::string css_colour(int pc_colour) {
  const Rgb& rgb = kVgaPalette[static_cast<std::size_t>(pc_colour)];
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
  return text;
}

// These three would be read as markup. Quotes can stay as they are, since the result goes between
// tags and not into an attribute value.
std::string html_glyph(std::uint8_t code) {
  switch (code) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    default: return glyph(code);
  }
}

// A page with one span per run of cells in one attribute: classes fN and bN give
// the VGA colours, "k" blinks the text as the PC did (the character vanishes into
// its background about twice a second), and the cursor blinks as an underline.
std::string html_dump(const DisplayState& state) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>korvel display</title>\n<style>\n"
      "body { background: #202020; margin: 2em; }\n"
      "pre.screen { display: inline-block; margin: 0; padding: 0.5em; background: #000000; color: #aaaaaa;\n"
      "  font-family: \"DejaVu Sans Mono\", \"Consolas\", \"Courier New\", monospace; font-size: 16px;\n"
      "  line-height: 1.2; white-space: pre; font-variant-ligatures: none; }\n"
      "pre.screen span { display: inline-block; }\n"
      ".k { animation: korvel-blink 0.94s step-end infinite; }\n"
      "@keyframes korvel-blink { 50% { color: transparent; } }\n"
      ".cursor { box-shadow: inset 0 -0.15em currentColor; animation: korvel-cursor 0.47s step-end infinite; }\n"
      "@keyframes korvel-cursor { 50% { box-shadow: none; } }\n";
  for (int colour = 0; colour < 16; ++colour) out += ".f" + std::to_string(colour) + " { color: " + css_colour(colour) + "; }\n";
  // Backgrounds stop at 7 because the attribute's top bit means blinking here, which leaves three
  // bits for the background.
  for (int colour = 0; colour < 8; ++colour) {
    out += ".b" + std::to_string(colour) + " { background: " + css_colour(colour) + "; }\n";
  }
  out += "</style>\n</head>\n<body>\n<pre class=\"screen\">";
  // The state counts the cursor from 1, the loops below from 0. A hidden cursor gets column -1,
  // which no cell has, so the tests below need no separate check for it.
  const int cursor_column = state.cursor_visible() ? state.cursor_column - 1 : -1;
  const int cursor_row = state.cursor_row - 1;
  for (int row = 0; row < kScreenRows; ++row) {
    int column = 0;
    while (column < kScreenColumns) {
      const std::uint8_t attribute = attribute_at(state, column, row);
      const bool cursor_here = row == cursor_row && column == cursor_column;
      int end = column + 1;
      if (!cursor_here) {
        // A run stops at a change of attribute, at the row's end and before the cursor's cell,
        // which gets a span to itself. With the cursor at column 5 of a row in one attribute, the
        // spans are 0-4, 5 and 6-79.
        while (end < kScreenColumns && attribute_at(state, end, row) == attribute &&
               !(row == cursor_row && end == cursor_column)) {
          ++end;
        }
      }
      // Attribute 0x9E, for example, gives "f14 b1 k": low four bits 14, bits 4-6 1, top bit set.
      out += "<span class=\"f" + std::to_string(attribute & 0x0F) + " b" + std::to_string((attribute >> 4) & 0x07);
      if (attribute & 0x80) out += " k";
      if (cursor_here) out += " cursor";
      out += "\">";
      for (int k = column; k < end; ++k) out += html_glyph(code_at(state, k, row));
      out += "</span>";
      column = end;
    }
    out.push_back('\n');
  }
  out += "</pre>\n</body>\n</html>\n";
  return out;
}

}  // namespace

// "png" is accepted here although dump_display has no branch for it, so a caller has to handle
// that format before calling there.
bool is_dump_format(std::string_view format) {
  return format == "text" || format == "raw" || format == "ansi" || format == "html" || format == "png";
}

// A format without a branch of its own, known or not, comes out as text; `colours` matters to
// "ansi" alone.
std::string dump_display(const DisplayState& state, std::string_view format, ColourMode colours) {
  if (format == "raw") return std::string(state.video_cells.begin(), state.video_cells.end());
  if (format == "ansi") return ansi_dump(state, colours);
  if (format == "html") return html_dump(state);
  return text_dump(state);
}

// The cursor's position is given as stored, counted from 1, and its shape as the two bytes in
// decimal: a start of 0x20 prints as 32.
std::string describe_display(const DisplayState& state) {
  std::string out;
  out += "cursor " + std::to_string(state.cursor_column) + " " + std::to_string(state.cursor_row) + "\n";
  out += std::string("cursor-visible ") + (state.cursor_visible() ? "yes" : "no") + "\n";
  out += "cursor-shape " + std::to_string(state.cursor_start) + " " + std::to_string(state.cursor_end) + "\n";
  out += "video-mode " + std::to_string(state.video_mode) + "\n";
  out += std::string("break-check ") + (state.break_check ? "on" : "off") + "\n";
  out += "pending-keys " + std::to_string(state.pending_key_count) + "\n";
  out += std::string("terminal-silent ") + (state.terminal_silent ? "yes" : "no") + "\n";
  return out;
}

}  // namespace korvel
