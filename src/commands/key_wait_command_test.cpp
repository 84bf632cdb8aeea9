// WFK with keys fed through a pipe: its prompts, the key that ends the wait, and
// the lines it refuses.
#include "commands/key_wait_command.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "commands/command_test_fixture.h"
#include "console/pc_console.h"
#include "terminal/keyboard.h"

namespace korvel {
namespace {

// The keyboard reading keys piped in, all there at once: each key then finds the
// next one waiting, as keys typed ahead do.
class PipedKeys {
 public:
  explicit PipedKeys(const std::string& keys) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    EXPECT_EQ(write(fds[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    close(fds[1]);
    read_fd_ = fds[0];
  }
  ~PipedKeys() { close(read_fd_); }
  int fd() const { return read_fd_; }

 private:
  int read_fd_;
};

TEST(KeyWait, PromptsAndTheKeyThatEndsTheWait) {
  struct Case {
    const char* command;
    std::string keys;
    const char* prompt;
    int first, second;  // the codes of the key read last
    int next;           // the key left after the wait, -1 for none
  };
  const Case cases[] = {
      // Enter and Escape end their waits as a first code only; one typed ahead and
      // taken as the second code of another key does not (a read that then finds no
      // key leaves the second code 0).
      {"WFK(+)", "ab\rcd", "Press ENTER To Continue", 13, 'c', 'd'},
      {"WFK(+)", "a\rbc\r", "Press ENTER To Continue", 13, 0, -1},
      {"wfk(-) trailing", "\r\t\x1b", "Press ESC To Continue", 27, 0, -1},
      {"WFK(-)", "q\x1b", "Press ESC To Continue", 'q', 0, -1},
      {"WFK( )", "qrs", "Press Any Key To Continue", 'q', 'r', 's'},
      {"WFK(y)", "abYcd", "Press Y To Continue", 'Y', 'c', 'd'},
      {"WFK(Y)", "abycd", "Press Y To Continue", 'y', 'c', 'd'},
      // A key typed ahead, taken as the second code, matches too.
      {"WFK(y)", "xyz", "Press Y To Continue", 'x', 'y', 'z'},
      {"WFK(YES)", "esYz!", "Press Y To Continue", 'Y', 'z', '!'},
      {"WFK(1)", "2314", "Press 1 To Continue", '1', '4', -1},
      {"WFK()", "a)bc", "Press ) To Continue", 'a', ')', 'b'},
      // Only a to z are folded: "[" and "{" are different keys.
      {"WFK([)", "{x[yz", "Press [ To Continue", '[', 'y', 'z'},
      // Input that ends before the key comes ends the wait.
      {"WFK(q)", "abc", "Press Q To Continue", 'c', 0, -1},
      {"WFK(-)", "", "Press ESC To Continue", 0, 0, -1},
  };
  for (const Case& c : cases) {
    PipedKeys keys(c.keys);
    Keyboard keyboard(keys.fd());
    Display display;
    display.go_to(3, 7);
    PcConsole console(display, nullptr, &keyboard);
    RunState run(console);
    run.command_line = c.command;
    wait_for_key(run);
    const std::string prompt = c.prompt;
    EXPECT_EQ(row_text(display, 7, 3, static_cast<int>(prompt.size())), prompt) << c.command;
    EXPECT_EQ(display.state().cursor_column, 3 + prompt.size()) << c.command;
    EXPECT_EQ(run.first_key_code, c.first) << c.command << " " << c.keys;
    EXPECT_EQ(run.second_key_code, c.second) << c.command << " " << c.keys;
    EXPECT_EQ(console.read_key(), c.next) << c.command << " " << c.keys;
  }
}

TEST(KeyWait, TheScanCodeOfAnExtendedKeyCounts) {
  // The keys kept in the display are read first: F1 (0, 59) ends a wait for ";",
  // whose code is 59, and an extended key never ends a wait for Escape.
  struct Case {
    const char* command;
    std::vector<std::uint8_t> pending;
    int next;
  };
  const Case cases[] = {
      {"WFK(;)", {0, 59, 'n'}, 'n'},
      {"WFK(-)", {0, 59, 0, 1, 27}, -1},
  };
  for (const Case& c : cases) {
    PipedKeys keys("");
    Keyboard keyboard(keys.fd());
    Display display;
    for (std::uint8_t code : c.pending) display.state().pending_keys[display.state().pending_key_count++] = code;
    PcConsole console(display, nullptr, &keyboard);
    RunState run(console);
    run.command_line = c.command;
    wait_for_key(run);
    EXPECT_EQ(console.read_key(), c.next) << c.command;
  }
}

TEST(KeyWait, RefusesCommandsWithoutBothParentheses) {
  for (const char* command : {"WFK", "WFK(y", "WFK y)", "WFK)("}) {
    PipedKeys keys("y");
    Keyboard keyboard(keys.fd());
    Display display;
    display.go_to(5, 2);
    PcConsole console(display, nullptr, &keyboard);
    console.console_set_background(4);
    RunState run(console);
    run.command_line = command;
    wait_for_key(run);
    EXPECT_EQ(row_text(display, 2, 5, 21), "Invalid WFK Parameter") << command;
    EXPECT_EQ(display.attribute_at(5, 2), 0x07) << command;
    EXPECT_EQ(console.read_key(), 'y') << command;
  }
}

}  // namespace
}  // namespace korvel
