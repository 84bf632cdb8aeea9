// Keys typed on a real terminal: tmux types them into a pane where a call built on
// korvel's keyboard reads them, and each arrives as the codes a PC delivers.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/korvel_pane.h"

namespace korvel::testing {
namespace {

// The lines of `path`, once it has at least `count` of them (or once the wait's
// bound has passed).
std::vector<std::string> wait_for_lines(const std::string& path, std::size_t count) {
  std::vector<std::string> lines;
  wait_until(
      [&] {
        lines.clear();
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines.size() >= count;
      },
      kWaitBound);
  return lines;
}

struct TypedKey {
  std::string name;  // as tmux names it
  std::vector<int> codes;
};

using TerminalKeys = KorvelPane;

TEST_F(TerminalKeys, KeysArriveAsThePcCodes) {
  std::vector<TypedKey> keys = {
      {"Enter", {13}}, {"Tab", {9}}, {"BSpace", {8}},
      {"Up", {0, 72}}, {"Down", {0, 80}}, {"Left", {0, 75}}, {"Right", {0, 77}},
      {"Home", {0, 71}}, {"End", {0, 79}}, {"PPage", {0, 73}}, {"NPage", {0, 81}},
      {"IC", {0, 82}}, {"DC", {0, 83}}, {"M-x", {0, 45}}, {"C-x", {24}}, {"q", {'q'}},
      {"F11", {0, 133}}, {"F12", {0, 134}},
  };
  for (int n = 1; n <= 10; ++n) {
    std::string f = "F";
    f += std::to_string(n);
    keys.push_back({f, {0, 58 + n}});
    keys.push_back({std::string("S-").append(f), {0, 83 + n}});
    keys.push_back({std::string("C-").append(f), {0, 93 + n}});
    keys.push_back({std::string("M-").append(f), {0, 103 + n}});
  }
  const std::string out = directory() + "/keys";
  const std::string command = korvel_environment() + shell_quote(TERMINAL_PROBE_BINARY) + " keys " + shell_quote(out) + "; exec sleep 60";
  ASSERT_TRUE(tmux_.start(80, 25, command));
  ASSERT_EQ(wait_for_lines(out, 1).size(), 1u) << "the key reader did not start";

  std::vector<int> expected;
  for (const TypedKey& k : keys) {
    tmux_.send_keys({k.name});
    expected.insert(expected.end(), k.codes.begin(), k.codes.end());
  }
  tmux_.send_keys({"\xc3\xa9"}, true);  // é, code 130
  expected.push_back(130);
  // Escape alone: nothing follows it within the escape bound.
  tmux_.send_keys({"Escape"});
  expected.push_back(27);

  const std::vector<std::string> lines = wait_for_lines(out, expected.size() + 1);
  std::vector<int> got;
  for (std::size_t i = 1; i < lines.size(); ++i) got.push_back(std::stoi(lines[i]));
  EXPECT_EQ(got, expected);
}

// Keys typed before a call are in the terminal's input when it asks where the
// cursor is: they are kept in the display as pending keys, and the next key read,
// here by the next call, takes them first.
TEST_F(TerminalKeys, KeysTypedAroundTheCursorReportAreKept) {
  const std::string out = directory() + "/keys";
  // The call starts once the keys are in the terminal's input.
  const std::string command = korvel_environment() + "stty -echo; " + tmux_.signal_done() + "; tmux -S " +
                              shell_quote(tmux_.socket()) + " wait-for typed; " + k() + " 'WR()'; " +
                              shell_quote(KORVEL_SCREEN_BINARY) + " info > " + shell_quote(directory() + "/info") + "; " +
                              shell_quote(TERMINAL_PROBE_BINARY) + " keys " + shell_quote(out) + "; exec sleep 60";
  ASSERT_TRUE(tmux_.start(80, 25, command));
  ASSERT_TRUE(tmux_.wait_done());
  tmux_.send_keys({"ab\xc3\xa9"}, true);
  tmux_.tmux("wait-for -S typed");
  ASSERT_FALSE(wait_for_lines(out, 1).empty()) << "the key reader did not start";
  tmux_.send_keys({"F1"});
  const std::vector<std::string> lines = wait_for_lines(out, 6);
  std::vector<int> got;
  for (std::size_t i = 1; i < lines.size(); ++i) got.push_back(std::stoi(lines[i]));
  EXPECT_EQ(got, (std::vector<int>{'a', 'b', 130, 0, 59}));
  EXPECT_NE(read_file("info").find("pending-keys 3\n"), std::string::npos) << read_file("info");
}

}  // namespace
}  // namespace korvel::testing
