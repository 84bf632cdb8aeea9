// Text rows with SGR codes read into cells; see screen_text.h.
#include "support/screen_text.h"

namespace korvel::testing {
namespace {

// One parameter of an SGR sequence with its sub-parameters (`38:2::1:2:3` is one
// parameter; `38;2;1;2;3` five). An empty sub-parameter reads as -1.
using Parameter = std::vector<int>;

// Starts with one empty parameter, so an empty text gives a single -1, which apply_sgr takes as a
// reset. `38:2::1:2:3` becomes one parameter holding 38, 2, -1, 1, 2, 3. The caller passes nothing
// but digits, semicolons and colons.
std::vector<Parameter> read_parameters(const std::string& text) {
  std::vector<Parameter> parameters(1, Parameter(1, -1));
  for (char c : text) {
    if (c == ';') {
      parameters.emplace_back(1, -1);
    } else if (c == ':') {
      parameters.back().push_back(-1);
    } else {
      int& value = parameters.back().back();
      // The first digit replaces the -1 instead of being added to it: 38 goes from -1 to 3 to 38.
      value = (value < 0 ? 0 : value * 10) + (c - '0');
    }
  }
  return parameters;
}

int rgb(int red, int green, int blue) {
  return CapturedCell::kRgb | (red << 16) | (green << 8) | blue;
}

// An extended colour (38/48): from the parameter's own sub-parameters (`38:5:N`,
// `38:2:SPACE:R:G:B` or `38:2:R:G:B`), else from the parameters after it, of which
// it takes what it used.
int extended_colour(const std::vector<Parameter>& p, std::size_t& i) {
  if (p[i].size() > 1) {
    const Parameter& s = p[i];
    if (s[1] == 5 && s.size() >= 3) return s[2];
    // With six or more values s[2] is the colour space and is skipped; with five there is none and
    // red comes right after the 2.
    if (s[1] == 2 && s.size() >= 6) return rgb(s[3], s[4], s[5]);
    if (s[1] == 2 && s.size() == 5) return rgb(s[2], s[3], s[4]);
    return -1;
  }
  // Reading past the end gives -1, so a sequence cut short, such as `38;5`, ends as the default
  // colour.
  const auto value = [&p](std::size_t at) { return at < p.size() ? p[at][0] : -1; };
  if (value(i + 1) == 5) {
    // The index stays on the last parameter used, because the loop in apply_sgr steps on by
    // itself: in `38;5;196;1` it moves from 0 to 2, and the 1 is then read as bold.
    i += 2;
    return value(i);
  }
  if (value(i + 1) == 2) {
    i += 4;
    return rgb(value(i - 2), value(i - 1), value(i));
  }
  return -1;
}

// Applies the codes from left to right onto the rendition already there, so `0;1` ends bold and
// `1;0` plain. Codes not listed are passed over.
void apply_sgr(const std::string& text, CapturedCell& cell) {
  const std::vector<Parameter> p = read_parameters(text);
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int n = p[i][0];
    if (n <= 0) {
      // This clears text and drawn as well, which does no harm because parse_capture sets both
      // anew for each cell it stores.
      cell = CapturedCell{};
    } else if (n == 1) {
      cell.bold = true;
    } else if (n == 22) {
      cell.bold = false;
    } else if (n == 5) {
      cell.blink = true;
    } else if (n == 25) {
      cell.blink = false;
    } else if (n == 7) {
      cell.reverse = true;
    } else if (n == 27) {
      cell.reverse = false;
    } else if (n >= 30 && n <= 37) {
      cell.foreground = n - 30;
    } else if (n >= 90 && n <= 97) {
      // Bright colours follow the eight normal ones: 91 becomes 9.
      cell.foreground = n - 90 + 8;
    } else if (n == 39) {
      cell.foreground = -1;
    } else if (n >= 40 && n <= 47) {
      cell.background = n - 40;
    } else if (n >= 100 && n <= 107) {
      cell.background = n - 100 + 8;
    } else if (n == 49) {
      cell.background = -1;
    } else if (n == 38) {
      cell.foreground = extended_colour(p, i);
    } else if (n == 48) {
      cell.background = extended_colour(p, i);
    }
  }
}

std::size_t utf8_length(unsigned char lead) {
  return lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
}

}  // namespace

// Walks the capture once, changing the rendition at each SGR and storing a copy of it with each
// character. A line feed does not reset the rendition, so it carries over into the next row. Cells
// that are not reached keep drawn false. Reading stops after the given number of line feeds, so
// `used` then points just behind the last one, where whatever follows the screen begins.
CapturedPane parse_capture(const std::string& capture, int columns, int rows, CaptureForm form, std::size_t* used) {
  CapturedPane pane;
  pane.columns = columns;
  pane.rows = rows;
  pane.cells.assign(static_cast<std::size_t>(columns * rows), CapturedCell{});
  CapturedCell rendition;
  bool rendition_given = false;  // an SGR came right before this character
  int row = 0, column = 0;
  std::size_t i = 0;
  while (i < capture.size() && row < rows) {
    const unsigned char c = static_cast<unsigned char>(capture[i]);
    if (c == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < capture.size() && ((capture[end] >= '0' && capture[end] <= '9') || capture[end] == ';' ||
                                       capture[end] == ':')) {
        ++end;
      }
      // Sequences with another final byte are stepped over without effect.
      if (end < capture.size() && capture[end] == 'm') {
        apply_sgr(capture.substr(i + 2, end - i - 2), rendition);
        rendition_given = true;
      }
      i = end + 1;
    } else if (c == '\x1b') {
      // Line attributes and character set choices: the characters come as UTF-8.
      i += 1;
      while (i < capture.size() && capture[i] >= 0x20 && capture[i] <= 0x2f) ++i;
      // This skips the final byte: in ESC ( B the loop passes the bracket and this the B.
      ++i;
    } else if (c == '\r') {
      ++i;
    } else if (c == '\n') {
      ++row;
      column = 0;
      ++i;
    } else {
      const std::size_t length = utf8_length(c);
      // Characters beyond the right edge are read but not stored; they do not wrap into the next
      // row.
      if (column < columns) {
        CapturedCell cell = form == CaptureForm::kRenditionPerCell && !rendition_given ? CapturedCell{} : rendition;
        cell.text = capture.substr(i, length);
        if (cell.text == "\xef\xbf\xbf") cell.text.clear();  // xterm's right half of a wide character
        cell.drawn = true;
        pane.cells[static_cast<std::size_t>(row * columns + column)] = cell;
      }
      ++column;
      i += length;
      // Only a character clears the flag, so several SGRs in a row count together for the next
      // one.
      rendition_given = false;
    }
  }
  if (used != nullptr) *used = i;
  return pane;
}

}  // namespace korvel::testing
