// The session shows what xterm shows: generated streams of what programs write and
// recordings of real full-screen programs are played in an 80x25 xterm (the
// reference), in an 80x25 tmux pane (a second opinion) and inside the real
// korvel-session, and the session's cells must be xterm's cells in PC colours and
// CP437 by the session's own rules. Where tmux disagrees with xterm (it deletes
// lines outside the scrolling region, has no CHT, its capture drops the background
// of erased blanks), xterm decides; tmux's agreement is reported beside.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "support/pc_cells.h"
#include "support/required_tools.h"
#include "support/stream_generator.h"
#include "support/stream_players.h"
#include "support/tmux.h"
#include "support/xterm_screens.h"

namespace korvel::testing {
namespace {

// How much of a cell the terminal's screen tells.
enum class Told {
  kCharacters,  // the characters alone (tmux's capture)
  kCells,       // characters and attributes (xterm's print)
  // The same, but a bold cell's foreground printed as 0-8 may be bright or dark:
  // xterm's print gives 38;5;0-7 as 30-37 and 16 as 8 under bold, which programs
  // recorded use and the generated streams do not.
  kCellsBoldBrightnessUnknown,
};

// The cells where `cells` differs from the terminal's `screen`, described. A cell
// the terminal left out of its print (after a row's last drawn one) is blank, its
// colours not known.
std::vector<std::string> differences(const CapturedPane& screen, const DisplayCells& cells, Told told) {
  std::vector<std::string> found;
  for (int i = 0; i < 80 * 25; ++i) {
    const CapturedCell& cell = screen.cells[static_cast<std::size_t>(i)];
    const PcCell want = pc_cell(cell);
    const std::uint8_t code = cells[static_cast<std::size_t>(i * 2)];
    const std::uint8_t attribute = cells[static_cast<std::size_t>(i * 2 + 1)];
    const bool attribute_known = cell.drawn && told != Told::kCharacters;
    // A blank shows only its background.
    std::uint8_t shown = want.code == ' ' ? 0x70 : 0xff;
    if (told == Told::kCellsBoldBrightnessUnknown && cell.bold && !cell.reverse && cell.foreground >= 0 &&
        cell.foreground <= 8) {
      shown &= 0xf7;
    }
    if (code == want.code && (!attribute_known || (attribute & shown) == (want.attribute & shown))) continue;
    char line[96];
    std::snprintf(line, sizeof line, "column %d row %d: %02x/%02x where the terminal has %02x/%02x", i % 80 + 1,
                  i / 80 + 1, code, attribute, want.code, attribute_known ? want.attribute : attribute);
    found.emplace_back(line);
  }
  return found;
}

DisplayCells cells_of(const CapturedPane& pane) {
  DisplayCells cells{};
  for (std::size_t i = 0; i < pane.cells.size(); ++i) {
    const PcCell cell = pc_cell(pane.cells[i]);
    cells[i * 2] = cell.code;
    cells[i * 2 + 1] = cell.attribute;
  }
  return cells;
}

std::string visible(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1b) {
      out += "\\e";
    } else if (c < 0x20 || c >= 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

struct Played {
  std::string name;
  std::string bytes;
};

// Plays every stream in xterm, tmux and the session, expects the session to equal
// xterm, and reports how many did and how many tmux agreed with.
void compare_with_xterm(const std::vector<Played>& streams, Told told = Told::kCells) {
  KORVEL_SKIP_WITHOUT("tmux", "xterm", "Xvfb");
  XtermScreens xterm;
  if (!xterm.available()) GTEST_SKIP() << "no X server for xterm (Xvfb) could start";
  std::vector<std::string> bytes;
  for (const Played& p : streams) bytes.push_back(p.bytes);
  const auto reference = xterm.play(bytes);
  ASSERT_TRUE(reference) << "xterm did not print its screens";
  const auto session = play_in_session(bytes);
  ASSERT_TRUE(session) << "the session did not play the streams";
  const auto pane = play_in_tmux(bytes);
  ASSERT_TRUE(pane) << "tmux did not play the streams";
  int equal = 0, tmux_agrees = 0;
  for (std::size_t i = 0; i < streams.size(); ++i) {
    const std::vector<std::string> found = differences((*reference)[i], (*session)[i], told);
    const bool tmux_equal = differences((*reference)[i], cells_of((*pane)[i]), Told::kCharacters).empty();
    tmux_agrees += tmux_equal ? 1 : 0;
    if (found.empty()) {
      ++equal;
      continue;
    }
    std::string report;
    for (std::size_t k = 0; k < found.size() && k < 8; ++k) report += "\n  " + found[k];
    ADD_FAILURE() << streams[i].name << ": " << found.size() << " cells differ from xterm (tmux "
                  << (tmux_equal ? "agrees with xterm" : "differs too") << ")" << report << "\n  stream: "
                  << visible(streams[i].bytes);
  }
  std::printf("%d of %zu streams equal to xterm; tmux agrees with xterm on %d\n", equal, streams.size(),
              tmux_agrees);
}

TEST(Differential, GeneratedStreamsLookAsInXterm) {
  std::vector<Played> streams;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    streams.push_back({"plain " + std::to_string(seed), generated_stream(StreamKind::kPlain, seed)});
    streams.push_back({"full-screen " + std::to_string(seed), generated_stream(StreamKind::kFullScreen, seed)});
  }
  compare_with_xterm(streams);
}

// Recordings of real programs in an 80x25 xterm-256color terminal, made once with
// script(1), compared at three points: the start of the escape sequence nearest
// the middle, the last screen before the program goes back from the alternate
// screen, and the end.
TEST(Differential, RecordedProgramsLookAsInXterm) {
  std::vector<Played> points;
  for (const char* name : {"vim", "less", "man", "htop", "dialog", "mc", "nano", "ncdu", "w3m", "vifm",
                           "btop", "dialog-forms", "tmux", "python-curses"}) {
    std::ifstream in(std::string(KORVEL_TEST_DATA) + "/recordings/" + name + ".typescript", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << name;
    std::size_t middle = bytes.size() / 2;
    while (middle < bytes.size() && (bytes[middle] != '\x1b' || bytes.compare(middle, 2, "\x1b\\") == 0)) ++middle;
    const std::size_t leaving = bytes.rfind("\x1b[?1049l");
    ASSERT_NE(leaving, std::string::npos) << name;
    points.push_back({std::string(name) + " in the middle", bytes.substr(0, middle)});
    points.push_back({std::string(name) + " before leaving", bytes.substr(0, leaving)});
    points.push_back({std::string(name) + " at the end", bytes});
  }
  compare_with_xterm(points, Told::kCellsBoldBrightnessUnknown);
}

}  // namespace
}  // namespace korvel::testing
