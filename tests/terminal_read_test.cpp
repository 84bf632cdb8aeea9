// korvel-read on a real terminal: the real binary in a tmux pane, keys typed with
// send-keys, and what it answers on standard output, its exit status, what the
// pane shows and what the display holds afterwards. Keys typed before it starts
// are taken first; TERM=dumb still answers without painting.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/korvel_pane.h"
#include "system/process_status.h"

namespace korvel::testing {
namespace {

class TerminalRead : public KorvelPane {
 protected:
  // Runs `korvel-read ARGS` in a pane with the terminal's echo off (as under a
  // script that reads keys), after `before`; its answer goes to the file
  // "answer" and its exit status to "status"; `after` runs once it has ended.
  void start(const std::string& args, const std::string& before = "", const std::string& term = "screen",
             const std::string& after = "") {
    std::remove((directory() + "/status").c_str());
    const std::string command = korvel_environment(term) + "stty -echo; " + before + shell_quote(KORVEL_READ_BINARY) + " " + args +
                                " > answer; echo $? > status; " + after + tmux_.signal_done() + "; exec sleep 60";
    ASSERT_TRUE(tmux_.start(80, 25, command));
  }
  // Waits until korvel-read reads keys in its own modes (no line editing).
  void wait_for_reading() {
    ASSERT_TRUE(wait_until([&] { return stty_without_line_editing(); }, kWaitBound))
        << "korvel-read did not take the terminal";
  }
  bool stty_without_line_editing() { return has_mode(pane_modes(), "-icanon"); }
  // The exit status and the answer (without its line end) once it has ended.
  int finished(std::string& answer) {
    if (!tmux_.wait_done()) return -1;
    answer = read_file("answer");
    if (!answer.empty() && answer.back() == '\n') answer.pop_back();
    const std::string status = read_file("status");
    return status.empty() ? -1 : std::stoi(status);
  }
  bool pane_row_shows(int row, const std::string& text) {
    return wait_until([&] { return pane_row(row).find(text) != std::string::npos; }, kWaitBound);
  }
  // The pane's mouse modes as tmux holds them: normal tracking (1000), then the
  // SGR encoding (1006), 1 where set.
  bool mouse_mode_becomes(const std::string& flags) {
    return wait_until(
        [&] { return tmux_.tmux("display -p '#{mouse_standard_flag}#{mouse_sgr_flag}'") == flags + "\n"; },
        kWaitBound);
  }
  // Writes SGR mouse reports into the pane's input, as the terminal sends them.
  void send_report(int button, int column, int row, char final) {
    const std::string report = "\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" +
                               std::to_string(row) + final;
    std::string hex;
    char byte[4];
    for (unsigned char c : report) {
      std::snprintf(byte, sizeof byte, " %02x", c);
      hex += byte;
    }
    tmux_.tmux("send-keys -H" + hex);
  }
  void click(int column, int row) {
    send_report(0, column, row, 'M');
    send_report(0, column, row, 'm');
  }
  void wheel(int steps) { send_report(steps < 0 ? 64 : 65, 1, 1, 'M'); }
  // Waits for the bar (cyan) on a row of the menu at column 30.
  bool bar_reaches(int row) {
    return wait_until([&] { return tmux_.capture().at(30, row).background == 6; }, kWaitBound);
  }
  // The examples' directory, with korvel and korvel-read on the PATH for them.
  std::string examples_on_path() {
    const std::string binary = KORVEL_READ_BINARY;
    set_env("PATH", binary.substr(0, binary.rfind('/')) + ":/usr/bin:/bin");
    return KORVEL_EXAMPLES "/";
  }
  std::uint8_t attribute_at(const DisplayState& state, int column, int row) {
    return state.video_cells[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2 + 1)];
  }
};

TEST_F(TerminalRead, EachKindOfKeyAnswer) {
  const struct {
    const char* args;
    std::vector<std::string> keys;  // tmux key names, one send-keys each
    int status;
    const char* answer;
  } cases[] = {
      {"key yn", {"N"}, 0, "n"},
      {"key yn", {"x", "F1", "y"}, 0, "y"},
      {"key", {"F1"}, 0, "F1"},
      {"key", {"Up"}, 0, "UP"},
      {"key", {"C-Left"}, 0, "CTRL-LEFT"},
      {"key", {"Escape"}, 0, "ESC"},
      {"key yn", {"Escape"}, 1, ""},
      {"key 'yn-' --index", {"Escape"}, 0, "3"},
      {"key '+ ' --index", {"Enter"}, 0, "1"},
      {"key '+ ' --index", {"F5"}, 0, "2"},
      {"key", {"\xc3\xa9"}, 0, "\xc3\xa9"},
      {"key --timeout 0.3 --default ENTER", {}, 0, "ENTER"},
      {"key yn --index --timeout 0.3 --default n", {}, 0, "2"},
      {"key --timeout 0.3", {}, 124, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    start(c.args);
    if (!c.keys.empty()) wait_for_reading();
    for (const std::string& key : c.keys) tmux_.send_keys({key});
    std::string answer;
    EXPECT_EQ(finished(answer), c.status);
    EXPECT_EQ(answer, c.answer);
  }
}

TEST_F(TerminalRead, ALineEditedFromItsDefault) {
  start("line 20 12 30 07 00 --default alice");
  ASSERT_TRUE(pane_row_shows(12, "alice"));
  wait_for_reading();
  tmux_.send_keys({"Left"});
  tmux_.send_keys({"Left"});
  tmux_.send_keys({"X"});
  // The field on the pane, in black on light grey, the cursor in it after the X.
  ASSERT_TRUE(pane_row_shows(12, "aliXce"));
  const CapturedPane pane = tmux_.capture();
  EXPECT_EQ(pane.at(20, 12).text, "a");
  for (int column : {20, 35, 49}) {
    EXPECT_EQ(pane.at(column, 12).background, 7) << column;
    EXPECT_EQ(pane.at(column, 12).foreground, 0) << column;
  }
  EXPECT_EQ(pane.at(50, 12).background, -1) << "the field is 30 cells wide";
  int column, row;
  bool visible;
  tmux_.cursor(column, row, visible);
  EXPECT_EQ(column, 24);
  EXPECT_EQ(row, 12);
  EXPECT_TRUE(visible);
  tmux_.send_keys({"Enter"});
  std::string answer;
  EXPECT_EQ(finished(answer), 0);
  EXPECT_EQ(answer, "aliXce");
  // The field stays in the display as last shown; the cursor is back where it was.
  EXPECT_EQ(row_text(12).substr(19, 31), "aliXce" + std::string(24, ' ') + " ");
  const DisplayState state = display();
  EXPECT_EQ(attribute_at(state, 20, 12), 0x70);
  EXPECT_EQ(attribute_at(state, 49, 12), 0x70);
  EXPECT_EQ(attribute_at(state, 50, 12), 0x07);
  EXPECT_EQ(state.cursor_column, 1);
  EXPECT_EQ(state.cursor_row, 1);
}

// After a stop and a continue the shell has written on the terminal: the field is
// painted again at once, not when the next key comes.
TEST_F(TerminalRead, AFieldIsDrawnAgainAfterAStop) {
  start("line 20 12 30 07 00 --default alice", "sh -c 'echo $$ > pid; exec \"$0\" \"$@\"' ");
  ASSERT_TRUE(pane_row_shows(12, "alice"));
  wait_for_reading();
  const pid_t pid = std::stoi(read_file("pid"));
  kill(pid, SIGTSTP);
  ASSERT_TRUE(wait_until([&] { return !stty_without_line_editing(); }, kWaitBound))
      << "stopped, the terminal is given back";
  {
    std::FILE* tty = std::fopen(tmux_.pane_tty().c_str(), "w");
    ASSERT_NE(tty, nullptr);
    std::fputs("\x1b[H\x1b[2Jthe shell was here", tty);
    std::fclose(tty);
  }
  ASSERT_TRUE(pane_row_shows(1, "the shell was here"));
  kill(pid, SIGCONT);
  ASSERT_TRUE(pane_row_shows(12, "alice")) << "painted again without a key";
  EXPECT_EQ(tmux_.tmux("capture-pane -p").find("the shell was here"), std::string::npos);
  tmux_.send_keys({"Enter"});
  std::string answer;
  EXPECT_EQ(finished(answer), 0);
  EXPECT_EQ(answer, "alice");
}

TEST_F(TerminalRead, AHiddenLine) {
  start("line 10 5 8 1 15 --hidden");
  wait_for_reading();
  tmux_.send_keys({"s3cr\xc3\xa9t"}, true);
  ASSERT_TRUE(pane_row_shows(5, "******"));
  tmux_.send_keys({"Enter"});
  std::string answer;
  EXPECT_EQ(finished(answer), 0);
  EXPECT_EQ(answer, "s3cr\xc3\xa9t");
  EXPECT_EQ(row_text(5).substr(9, 8), "******  ");
  EXPECT_EQ(attribute_at(display(), 10, 5), 0x1F);
}

// An answer is what was typed or given, byte for byte, characters the PC lacks
// included; the field shows them as a session would (a stand-in, or "?").
TEST_F(TerminalRead, AnswersAreWhatWasTyped) {
  const struct {
    const char* name;
    const char* shown;  // on the pane
    std::string cells;  // in the display, CP437
  } names[] = {
      {"S\xc3\xb8ren", "Soren", "Soren"},
      {"Dvo\xc5\x99\xc3\xa1k", "Dvo?\xc3\xa1k", "Dvo?\xa0k"},
      {"\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd", "????", "????"},
      {"\xe2\x82\xac" "5", "?5", "?5"},
  };
  for (const auto& name : names) {
    for (const bool as_default : {false, true}) {
      SCOPED_TRACE(std::string(name.name) + (as_default ? " as --default" : " typed"));
      start("line 10 5 12 1 15" + (as_default ? " --default " + shell_quote(name.name) : std::string()));
      wait_for_reading();
      if (!as_default) tmux_.send_keys({name.name}, true);
      ASSERT_TRUE(pane_row_shows(5, name.shown));
      tmux_.send_keys({"Enter"});
      std::string answer;
      EXPECT_EQ(finished(answer), 0);
      EXPECT_EQ(answer, name.name);
      EXPECT_EQ(row_text(5).substr(9, name.cells.size() + 1), name.cells + " ") << "the display";
    }
  }
  // A key the PC lacks is no "?" key: it answers itself, or no choice.
  start("key");
  wait_for_reading();
  tmux_.send_keys({"\xe2\x82\xac"}, true);
  std::string answer;
  EXPECT_EQ(finished(answer), 0);
  EXPECT_EQ(answer, "\xe2\x82\xac");
  start("key 'yn?' --index");
  wait_for_reading();
  tmux_.send_keys({"\xe2\x82\xac"}, true);
  tmux_.send_keys({"?"}, true);
  EXPECT_EQ(finished(answer), 0);
  EXPECT_EQ(answer, "3") << "the ? typed after it";
  const ProgramResult piped = run(KORVEL_READ_BINARY, {"key", "yn?", "--index"}, "\xe2\x82\xac");
  EXPECT_EQ(piped.exit_status, 1);
  EXPECT_EQ(piped.out, "");
}

// A paste comes bracketed while a question waits: a field takes it as text (a Tab
// as a blank, control keys left out, what follows a line end dropped, a form
// going on in its next field at a line end), a question without a field passes
// over it whole, and none of it is left on the terminal for the shell. tmux
// sends each line end of a paste as CR.
TEST_F(TerminalRead, APasteIsTextAndNeverTyping) {
  const std::string line = "line 10 5 12 1 15";
  const struct {
    std::string args;
    std::string paste;
    std::vector<std::string> keys;  // tmux key names typed after it
    const char* answer;
  } cases[] = {
      {line, "a\tb", {"Enter"}, "a b"},
      {line, "a\nc\n", {"x", "Enter"}, "ax"},
      {line, "x\x15y\x01z\x7f!", {"Enter"}, "xyz!"},
      {line, "h\xc3\xa9llo w\xc3\xb6rld \xe4\xb8\xad", {"Enter"}, "h\xc3\xa9llo w\xc3\xb6rld \xe4\xb8\xad"},
      {line + " --max 20", std::string(30, 'q') + "\necho ran", {"Enter"}, "qqqqqqqqqqqqqqqqqqqq"},
      {line + " --default old", "new", {"Enter"}, "oldnew"},
      {"form 10 5 20 1 15 7 0 A B C", "one\ntwo\nthree\nfour", {"Enter"}, "one\ntwo\nthree"},
      {"form 10 5 20 1 15 7 0 A B C", "one\ttwo", {"Tab", "Tab", "Enter"}, "one two\n\n"},
      {"menu 30 10 01 15 03 00 Backup Restore Quit", "\n\nq", {"Down", "Enter"}, "Restore"},
      {"checklist 30 10 01 15 03 00 Backup Restore", " \n", {"Down", "Space", "Enter"}, "Restore"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args + " pasting " + c.paste);
    // What the call leaves on the terminal is what the shell would read next.
    start(c.args, "", "screen", "stty -icanon min 0 time 3; cat > left; ");
    wait_for_reading();
    // The paint that shows the question (blue) comes after the mode that brackets
    // pastes.
    const bool items = c.args.starts_with("menu") || c.args.starts_with("checklist");
    ASSERT_TRUE(wait_until([&] { return tmux_.capture().at(items ? 30 : 10, items ? 11 : 5).background == 4; },
                           kWaitBound));
    tmux_.tmux("set-buffer -- " + shell_quote(c.paste));
    tmux_.tmux("paste-buffer -p");
    for (const std::string& key : c.keys) tmux_.send_keys({key});
    std::string answer;
    EXPECT_EQ(finished(answer), 0);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(read_file("left"), "") << "left for the shell";
  }
}

TEST_F(TerminalRead, MenuChoices) {
  const struct {
    const char* options;
    std::vector<std::string> keys;
    const char* answer;
    int bar_row;
  } cases[] = {
      {"", {"Down"}, "Restore", 11},
      {"", {"Up"}, "Quit", 12},
      {"", {"Down", "Down", "Down"}, "Backup", 10},
      {"--index", {"q"}, "3", 12},
      {"--index", {"R"}, "2", 11},
      {"", {"End", "Home"}, "Backup", 10},
      {"--default Restore", {"Down"}, "Quit", 12},
      {"--index --default 3", {"Down"}, "1", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.options) + " " + c.keys.front());
    start(std::string("menu ") + c.options + " 30 10 01 15 03 00 Backup Restore Quit");
    ASSERT_TRUE(pane_row_shows(12, "Quit"));
    wait_for_reading();
    for (const std::string& key : c.keys) tmux_.send_keys({key});
    tmux_.send_keys({"Enter"});
    std::string answer;
    EXPECT_EQ(finished(answer), 0);
    EXPECT_EQ(answer, c.answer);
    // The items padded to the widest, the bar on the answer, in the display as
    // korvel-screen dumps its cells.
    const std::string raw = korvel_screen({"dump", "--format", "raw"}).out;
    ASSERT_EQ(raw.size(), 4000u);
    const auto cell = [&raw](int column, int row, int byte) {
      return static_cast<std::uint8_t>(raw[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2 + byte)]);
    };
    for (int row = 10; row <= 12; ++row) {
      for (int column = 30; column <= 36; ++column) {
        EXPECT_EQ(cell(column, row, 1), row == c.bar_row ? 0x30 : 0x1F) << column << "," << row;
      }
      EXPECT_EQ(cell(37, row, 1), 0x07);
    }
    std::string bottom;
    for (int column = 30; column <= 37; ++column) bottom.push_back(static_cast<char>(cell(column, 12, 0)));
    EXPECT_EQ(bottom, "Quit    ");
    EXPECT_EQ(row_text(10).substr(29, 8), "Backup  ");
  }
}

// --timeout, one mechanism for every kind: no key in that time answers what Enter
// would answer at the start where a start was given (--default), else status
// 124. Real time: the answer comes after the time, not before.
TEST_F(TerminalRead, ATimeoutAnswersTheStart) {
  const struct {
    const char* args;
    int status;
    const char* answer;
  } cases[] = {
      {"menu --timeout 1 --default Banana 30 10 01 15 03 00 Apple Banana Cherry", 0, "Banana"},
      {"--index menu --timeout 1 --default 3 30 10 01 15 03 00 Apple Banana Cherry", 0, "3"},
      {"menu --timeout 1 30 10 01 15 03 00 Apple Banana Cherry", 124, ""},
      {"line 5 5 10 1 15 --timeout 1 --default start", 0, "start"},
      {"line 5 5 10 1 15 --timeout 1 --default ''", 0, ""},
      {"line 5 5 10 1 15 --timeout 1", 124, ""},
      {"key yn --timeout 1 --default y", 0, "y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto began = std::chrono::steady_clock::now();
    start(c.args);
    std::string answer;
    EXPECT_EQ(finished(answer), c.status);
    EXPECT_EQ(answer, c.answer);
    EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(1000));
  }
}

// The menu's --default is where the bar starts; a first key stops the time, and
// Enter answers where the bar is then.
TEST_F(TerminalRead, AMenuStartsOnItsDefault) {
  start("menu --default Cherry 30 10 01 15 03 00 Apple Banana Cherry");
  ASSERT_TRUE(pane_row_shows(12, "Cherry"));
  wait_for_reading();
  EXPECT_EQ(tmux_.capture().at(30, 12).background, 6) << "the bar starts on Cherry";
  tmux_.send_keys({"Enter"});
  std::string answer;
  EXPECT_EQ(finished(answer), 0);
  EXPECT_EQ(answer, "Cherry");

  const auto began = std::chrono::steady_clock::now();
  start("menu --timeout 2 --default Banana 30 10 01 15 03 00 Apple Banana Cherry");
  wait_for_reading();
  tmux_.send_keys({"Up"});
  // Well past the time: the key stopped it.
  std::this_thread::sleep_until(began + std::chrono::milliseconds(3000));
  EXPECT_EQ(read_file("status"), "");
  tmux_.send_keys({"Enter"});
  EXPECT_EQ(finished(answer), 0);
  EXPECT_EQ(answer, "Apple");
}

// The mouse: while the menu waits the pane reports it (SGR); a click on an item
// moves the bar there, a click on the bar's item answers it, the wheel moves the
// bar, a click outside the items does nothing; the mode is off again after.
TEST_F(TerminalRead, TheMouseChoosesAnItem) {
  for (const char* end : {"click", "Escape"}) {
    SCOPED_TRACE(end);
    start("menu 30 10 01 15 03 00 Apple Banana Cherry");
    ASSERT_TRUE(pane_row_shows(12, "Cherry"));
    wait_for_reading();
    ASSERT_TRUE(mouse_mode_becomes("11"));
    click(36, 12);  // beside Cherry, past the items' width
    click(30, 13);  // below the items
    wheel(1);
    ASSERT_TRUE(bar_reaches(11)) << "the wheel moved the bar one down, the clicks nothing";
    click(31, 12);
    ASSERT_TRUE(bar_reaches(12));
    std::string answer;
    if (std::string(end) == "click") {
      click(35, 12);
      EXPECT_EQ(finished(answer), 0);
      EXPECT_EQ(answer, "Cherry");
    } else {
      tmux_.send_keys({"Escape"});
      EXPECT_EQ(finished(answer), 1);
    }
    EXPECT_TRUE(mouse_mode_becomes("00"));
  }
}

// The check list: marks turned by Space, the marked items answered in their
// order one a line (--index: their numbers), --on marking at the start, none
// marked answering nothing.
TEST_F(TerminalRead, CheckListAnswers) {
  const struct {
    const char* options;
    std::vector<std::string> keys;
    int status;
    const char* answer;
  } cases[] = {
      {"", {"Space", "Down", "Down", "Space", "Enter"}, 0, "home\nvar"},
      {"", {"End", "Space", "Home", "Space", "Enter"}, 0, "home\nvar"},
      {"--on etc", {"Space", "Enter"}, 0, "home\netc"},
      {"--on etc --on var", {"Down", "Space", "Enter"}, 0, "var"},
      {"--index --on 2", {"v", "Space", "Enter"}, 0, "2\n3"},
      {"--on etc", {"Down", "Space", "Enter"}, 0, ""},
      {"", {"Enter"}, 0, ""},
      {"--on etc", {"Escape"}, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.options) + " " + c.keys.front());
    start(std::string("checklist ") + c.options + " 30 10 01 15 03 00 home etc var");
    ASSERT_TRUE(pane_row_shows(12, "var"));
    wait_for_reading();
    for (const std::string& key : c.keys) tmux_.send_keys({key});
    std::string answer;
    EXPECT_EQ(finished(answer), c.status);
    EXPECT_EQ(answer, c.answer);
  }
  EXPECT_EQ(read_file("answer"), "") << "no marked item: not even an empty line";
}

// On the pane: each item after its mark, [ ] or [√], the bar over the whole row;
// the display holds the marks in CP437 (251). A click on the bar's item turns
// its mark; a timeout answers the items marked by --on.
TEST_F(TerminalRead, CheckListOnThePane) {
  start("checklist --on etc 30 10 01 15 03 00 home etc var");
  ASSERT_TRUE(pane_row_shows(11, "[\u221a] etc"));
  wait_for_reading();
  ASSERT_TRUE(pane_row_shows(10, "[ ] home"));
  CapturedPane pane = tmux_.capture();
  for (int column : {30, 34, 37}) EXPECT_EQ(pane.at(column, 10).background, 6) << column;
  EXPECT_EQ(pane.at(38, 10).background, -1) << "the mark and the widest item: 4 + 4 cells";
  EXPECT_EQ(pane.at(30, 11).background, 4);
  click(35, 12);  // on var: the bar goes there
  ASSERT_TRUE(bar_reaches(12));
  click(31, 12);  // on the bar, at the mark: the mark turns
  ASSERT_TRUE(pane_row_shows(12, "[\u221a] var"));
  click(40, 11);  // outside the rows' width: nothing
  tmux_.send_keys({"Enter"});
  std::string answer;
  EXPECT_EQ(finished(answer), 0);
  EXPECT_EQ(answer, "etc\nvar");
  EXPECT_EQ(row_text(11).substr(29, 8), "[\xfb] etc ");
  EXPECT_TRUE(mouse_mode_becomes("00"));

  const auto began = std::chrono::steady_clock::now();
  start("checklist --timeout 1 --on var --on home 30 10 01 15 03 00 home etc var");
  EXPECT_EQ(finished(answer), 0);
  EXPECT_EQ(answer, "home\nvar");
  EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(1000));
  start("checklist --timeout 0.5 30 10 01 15 03 00 home etc var");
  EXPECT_EQ(finished(answer), 124) << "nothing marked at the start: no start to answer";
}

// Any signal whose default ends the program, sent or a fault, while the menu
// waits puts the mouse mode back with the rest of the terminal's modes, and the
// program ends by the signal.
TEST_F(TerminalRead, ASignalPutsTheMouseModeBack) {
  for (int number : {SIGTERM, SIGHUP, SIGUSR1, SIGALRM, SIGSEGV}) {
    SCOPED_TRACE(number);
    std::remove((directory() + "/pid").c_str());
    start("menu 30 10 01 15 03 00 Apple Banana Cherry", "sh -c 'echo $$ > pid; exec \"$0\" \"$@\"' ");
    wait_for_reading();
    ASSERT_TRUE(mouse_mode_becomes("11"));
    const std::string pid = read_file("pid");
    ASSERT_FALSE(pid.empty());
    ASSERT_EQ(kill(std::stoi(pid), number), 0);
    ASSERT_TRUE(tmux_.wait_done());
    EXPECT_TRUE(shell_status_of_signal(read_file("status"), number)) << read_file("status");
    EXPECT_TRUE(mouse_mode_becomes("00"));
  }
}

// A view whose file never ends, where every read succeeds at once, still ends by
// a signal while it reads, before anything is drawn.
TEST_F(TerminalRead, ASignalEndsTheReadingOfAFileThatNeverEnds) {
  start("view 1 1 80 25 1 15 /dev/zero", "sh -c 'echo $$ > pid; exec \"$0\" \"$@\"' ");
  std::string pid;
  const auto reading = [&] {
    pid = read_file("pid");
    if (pid.find('\n') == std::string::npos) return false;
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(std::stoi(pid)) + "/fd",
                                                              error)) {
      if (std::filesystem::read_symlink(fd.path(), error) == "/dev/zero") return true;
    }
    return false;
  };
  ASSERT_TRUE(wait_until(reading, kWaitBound)) << "korvel-read did not open the file";
  ASSERT_EQ(kill(std::stoi(pid), SIGTERM), 0);
  // Reading on, it would take all the memory there is: it is killed once it holds
  // a gigabyte.
  const std::string statm = "/proc/" + std::to_string(std::stoi(pid)) + "/statm";
  wait_until(
      [&] {
        std::ifstream pages(statm);
        long size = 0, resident = 0;
        if (!(pages >> size >> resident)) return true;
        if (resident * sysconf(_SC_PAGESIZE) > (1L << 30)) kill(std::stoi(pid), SIGKILL);
        return false;
      },
      kWaitBound);
  ASSERT_TRUE(tmux_.wait_done());
  EXPECT_TRUE(shell_status_of_signal(read_file("status"), SIGTERM)) << read_file("status");
}

TEST_F(TerminalRead, TheMenuOnThePaneInItsColours) {
  start("menu 1 24 04 14 02 15 first second");
  ASSERT_TRUE(pane_row_shows(25, "second"));
  wait_for_reading();
  CapturedPane pane = tmux_.capture();
  EXPECT_EQ(pane.at(1, 24).background, 2);
  EXPECT_EQ(pane.at(1, 24).foreground, 15);
  EXPECT_EQ(pane.at(6, 25).background, 1) << "red as ANSI colour 1";
  EXPECT_EQ(pane.at(6, 25).foreground, 11) << "yellow as bright ANSI 3";
  int column, row;
  bool visible;
  tmux_.cursor(column, row, visible);
  EXPECT_FALSE(visible) << "the bar shows the choice, not the cursor";
  tmux_.send_keys({"Down"});
  tmux_.send_keys({"Enter"});
  std::string answer;
  EXPECT_EQ(finished(answer), 0);
  EXPECT_EQ(answer, "second");
  pane = tmux_.capture();
  EXPECT_EQ(pane.at(1, 24).text, "f") << "a menu on the bottom row scrolls nothing";
  EXPECT_EQ(pane.at(1, 25).background, 2);
  const std::string info = korvel_screen({"info"}).out;
  EXPECT_NE(info.find("cursor 1 1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("cursor-visible yes\n"), std::string::npos) << info;
}

// Without colours every item with a background is in reverse video alike: the
// cursor marks the current item.
TEST_F(TerminalRead, WithoutColoursTheCursorMarksTheBar) {
  start("menu 30 10 01 15 03 00 Backup Restore Quit", "export NO_COLOR=1; ");
  ASSERT_TRUE(pane_row_shows(12, "Quit"));
  wait_for_reading();
  tmux_.send_keys({"Down"});
  int column = 0, row = 0;
  bool visible = false;
  wait_until(
      [&] {
        tmux_.cursor(column, row, visible);
        return row == 11;
      },
      kWaitBound);
  EXPECT_EQ(column, 30);
  EXPECT_EQ(row, 11);
  EXPECT_TRUE(visible);
  EXPECT_TRUE(tmux_.capture().at(30, 11).reverse);
  tmux_.send_keys({"Enter"});
  std::string answer;
  EXPECT_EQ(finished(answer), 0);
  EXPECT_EQ(answer, "Restore");
}

TEST_F(TerminalRead, AFormOfThreeFieldsFilledWithTab) {
  start("form 10 5 20 1 15 7 0 Name E-mail Password --default 2 old@example.org --hidden 3");
  ASSERT_TRUE(pane_row_shows(6, "E-mail   old@example.org"));
  wait_for_reading();
  tmux_.send_keys({"S\xc3\xb8ren"}, true);
  tmux_.send_keys({"Tab"});
  tmux_.send_keys({"C-u"});
  tmux_.send_keys({"me@example.org"}, true);
  tmux_.send_keys({"Tab"});
  tmux_.send_keys({"s3cret"}, true);
  ASSERT_TRUE(pane_row_shows(7, "Password ******"));
  // The labels padded in their colours, each field after the longest label and a blank.
  const CapturedPane pane = tmux_.capture();
  EXPECT_EQ(pane.at(10, 5).text, "N");
  EXPECT_EQ(pane.at(18, 5).background, 4) << "blue as ANSI colour 4";
  EXPECT_EQ(pane.at(19, 5).text, "S");
  EXPECT_EQ(pane.at(19, 5).background, 7);
  EXPECT_EQ(pane.at(38, 7).background, 7) << "the field is 20 cells wide";
  EXPECT_EQ(pane.at(39, 7).background, -1);
  int column, row;
  bool visible;
  tmux_.cursor(column, row, visible);
  EXPECT_EQ(column, 25);
  EXPECT_EQ(row, 7);
  EXPECT_TRUE(visible);
  tmux_.send_keys({"Enter"});
  std::string answer;
  EXPECT_EQ(finished(answer), 0);
  EXPECT_EQ(answer, "S\xc3\xb8ren\nme@example.org\ns3cret");
  EXPECT_EQ(row_text(5).substr(9, 15), "Name     Soren ");
  EXPECT_EQ(row_text(7).substr(18, 7), "****** ") << "the display keeps stars";
  const DisplayState state = display();
  EXPECT_EQ(attribute_at(state, 10, 5), 0x1F);
  EXPECT_EQ(attribute_at(state, 19, 5), 0x70);
  EXPECT_EQ(state.cursor_column, 1) << "the cursor is back where it was";
}

// A gauge fed through a pipe that the test writes: each line fills WIDTH x
// percent / 100 cells, the end of the input leaves the bar drawn.
TEST_F(TerminalRead, AGaugeFilledByItsInput) {
  ASSERT_EQ(run("/usr/bin/mkfifo", {directory() + "/feed"}).exit_status, 0);
  start("gauge 11 20 40 1 14 < feed");
  std::FILE* feed = std::fopen((directory() + "/feed").c_str(), "w");
  ASSERT_NE(feed, nullptr);
  ASSERT_TRUE(pane_row_shows(20, "0%"));
  const auto filled_cells = [this] {
    const CapturedPane pane = tmux_.capture();
    int filled = 0;
    for (int column = 1; column <= 80; ++column) filled += pane.at(column, 20).text == "\xe2\x96\x88" ? 1 : 0;
    return filled;
  };
  const struct {
    const char* line;
    const char* shown;
    int filled;  // blocks: the filled cells the label does not stand on
  } steps[] = {{"10", "10%", 4}, {"50 Copying /home", "Copying /home", 13}, {"100", "100%", 36}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.line);
    std::fprintf(feed, "%s\n", step.line);
    std::fflush(feed);
    ASSERT_TRUE(pane_row_shows(20, step.shown));
    int filled = 0;
    wait_until([&] { return (filled = filled_cells()) == step.filled; }, kWaitBound);
    EXPECT_EQ(filled, step.filled);
  }
  std::fclose(feed);
  std::string answer;
  EXPECT_EQ(finished(answer), 0);
  EXPECT_EQ(answer, "") << "a gauge answers nothing";
  const std::string cells = row_text(20).substr(10, 40);
  EXPECT_EQ(cells, std::string(18, '\xdb') + "100%" + std::string(18, '\xdb')) << "the bar stays in the display";
  EXPECT_EQ(attribute_at(display(), 11, 20), 0x1E);
  EXPECT_EQ(attribute_at(display(), 29, 20), 0x61) << "the label over the fill in reverse";
}

TEST_F(TerminalRead, AViewOfAHundredLines) {
  std::string text;
  for (int line = 1; line <= 100; ++line) text += "line " + std::to_string(line) + "\tof the file\n";
  write_file("hundred.txt", text);
  start("view 5 3 40 12 1 15 hundred.txt");
  ASSERT_TRUE(pane_row_shows(12, "line 10 of the file"));
  wait_for_reading();
  tmux_.send_keys({"PgDn"});
  ASSERT_TRUE(pane_row_shows(3, "line 11 of the file")) << "a window's height down, the tab expanded";
  ASSERT_TRUE(pane_row_shows(12, "line 20"));
  tmux_.send_keys({"/"});
  ASSERT_TRUE(pane_row_shows(12, "/"));
  tmux_.send_keys({"line 7"}, true);
  tmux_.send_keys({"Enter"});
  ASSERT_TRUE(pane_row_shows(3, "line 70"));
  const CapturedPane pane = tmux_.capture();
  EXPECT_EQ(pane.at(5, 3).background, 7) << "the text found in reverse colours";
  EXPECT_EQ(pane.at(11, 3).background, 4);
  tmux_.send_keys({"End"});
  ASSERT_TRUE(pane_row_shows(12, "line 100"));
  tmux_.send_keys({"q"});
  std::string answer;
  EXPECT_EQ(finished(answer), 0);
  EXPECT_EQ(answer, "");
  EXPECT_EQ(row_text(3).substr(4, 36), "line 91 of the file" + std::string(17, ' ')) << "the window stays drawn";
}

// A view of standard input, its keys from the terminal; the wheel scrolls it
// three lines a step.
TEST_F(TerminalRead, AViewOfStandardInputAndItsWheel) {
  start("view 1 1 80 5 0 7 - < lines", "seq 1 50 > lines; ");
  ASSERT_TRUE(pane_row_shows(5, "5"));
  wait_for_reading();
  ASSERT_TRUE(mouse_mode_becomes("11"));
  wheel(1);
  ASSERT_TRUE(pane_row_shows(1, "4"));
  tmux_.send_keys({"Down"});
  ASSERT_TRUE(pane_row_shows(1, "5"));
  wheel(-1);
  ASSERT_TRUE(pane_row_shows(1, "2"));
  tmux_.send_keys({"Escape"});
  std::string answer;
  EXPECT_EQ(finished(answer), 0);
  EXPECT_TRUE(mouse_mode_becomes("00"));
}

// A view of a named pipe waits in its open for a writer: a stop and a continue
// meanwhile (whose handler cuts the open short) do not end that wait, and the view
// then shows what the writer gives.
TEST_F(TerminalRead, AViewOfANamedPipeWaitsForItsWriterThroughAStop) {
  const std::string pipe = directory() + "/pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  start("view 1 1 80 5 0 7 pipe", "sh -c 'echo $$ > pid; exec \"$@\"' sh ");
  ASSERT_TRUE(appears("pid"));
  const pid_t pid = std::stoi(read_file("pid"));
  const std::string in_open = std::to_string(SYS_openat) + " ";
  ASSERT_TRUE(wait_until(
      [&] {
        std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
        std::string number;
        return std::getline(call, number, ' ') && number + " " == in_open;
      },
      kWaitBound));
  const auto state_becomes = [pid](char wanted) {
    return wait_until(
        [&] {
          ProcessStatus status;
          return read_process_status(pid, status) && status.state == wanted;
        },
        kWaitBound);
  };
  kill(pid, SIGSTOP);
  ASSERT_TRUE(state_becomes('T'));
  kill(pid, SIGCONT);
  // A writer is let in only while the view still waits to read.
  int writer = -1;
  EXPECT_TRUE(wait_until([&] { return (writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; },
                         kWaitBound));
  if (writer >= 0) {
    const std::string text = "from the writer\n";
    EXPECT_EQ(write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(writer);
    EXPECT_TRUE(pane_row_shows(1, "from the writer"));
    tmux_.send_keys({"Escape"});
  }
  std::string answer;
  EXPECT_EQ(finished(answer), 0);
}

// A view holds its whole text: a file over 64 MiB, from a file (sparse, so the
// test costs no disk) or from a pipe, and one the memory given cannot hold, are
// refused with a message and status 1 before anything is drawn.
TEST_F(TerminalRead, AViewTooLargeToHoldIsRefused) {
  constexpr std::uintmax_t kLimit = std::uintmax_t{64} << 20;
  for (const auto& [name, size] : {std::pair{"large", kLimit + 1}, std::pair{"held", kLimit - 4096}}) {
    write_file(name, "");
    std::filesystem::resize_file(directory() + "/" + name, size);
  }
  const std::string read = KORVEL_READ_BINARY;
  const struct {
    std::string binary;
    std::vector<std::string> args;
    std::string input;
    const char* message;
  } cases[] = {
      {read, {"view", "1", "1", "80", "25", "1", "15", "large"}, "",
       "korvel-read: cannot read large: a view holds at most 64 MiB\n"},
      {read, {"view", "1", "1", "80", "25", "1", "15", "-"}, std::string(kLimit + 1, '\n'),
       "korvel-read: cannot read standard input: a view holds at most 64 MiB\n"},
#ifndef __SANITIZE_ADDRESS__  // the sanitizer's shadow memory needs more address space than this
      {"/usr/bin/prlimit", {"--as=50000000", read, "view", "1", "1", "80", "25", "1", "15", "held"}, "",
       "korvel-read: cannot read held: not enough memory to hold it\n"},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ProgramResult r = run(c.binary, c.args, c.input);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(read_file("display"), "") << "nothing is drawn";
}

#ifndef __SANITIZE_ADDRESS__  // the sanitizer's shadow memory needs more address space than this
// A view holds its lines once: 4 Mi empty lines (some 130 MB of them) are shown
// in 200 MB of address space, where a second copy of them would not fit.
TEST_F(TerminalRead, AViewOfManyShortLinesHoldsThemOnce) {
  start("view 1 1 80 25 1 15 lines --timeout 0.3",
        "head -c 4194304 /dev/zero | tr '\\0' '\\n' > lines; ulimit -v 200000; ");
  std::string answer;
  EXPECT_EQ(finished(answer), 0);
  EXPECT_EQ(answer, "");
}

// A view holds its text once and its lines as where they end in it: a file of a
// million lines of some 60 bytes (61 MB) is shown, to its end, in 100 MB of
// address space, where a string for each line took 235 MB.
TEST_F(TerminalRead, AViewOfAMillionLinesTakesLittleBeyondItsText) {
  start("view 1 1 80 25 1 15 lines",
        "seq -f 'line %.0f of a million, each of them some sixty bytes long' 1 1000000 > lines; ulimit -v 100000; ");
  ASSERT_TRUE(pane_row_shows(25, "line 25 of a million"));
  wait_for_reading();
  tmux_.send_keys({"End"});
  ASSERT_TRUE(pane_row_shows(25, "line 1000000 of a million"));
  tmux_.send_keys({"q"});
  std::string answer;
  EXPECT_EQ(finished(answer), 0);
}
#endif

// With --timeout, a form answers what --default filled, a gauge and a view end
// as their ends would.
TEST_F(TerminalRead, TimeoutsOfFormGaugeAndView) {
  const struct {
    const char* command;
    int status;
    const char* answer;
  } cases[] = {
      {"form 1 1 10 1 15 7 0 a b --default 2 two --timeout 0.3", 0, "\ntwo"},
      {"form 1 1 10 1 15 7 0 a b --timeout 0.3", 124, ""},
      {"view 1 1 80 25 1 15 /etc/hostname --timeout 0.3", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    start(c.command);
    std::string answer;
    EXPECT_EQ(finished(answer), c.status);
    EXPECT_EQ(answer, c.answer);
  }
  start("gauge 1 1 10 1 14 --timeout 0.3 < feed", "mkfifo feed; (echo 40; sleep 30) > feed & ");
  ASSERT_TRUE(pane_row_shows(1, "40%"));
  std::string answer;
  EXPECT_EQ(finished(answer), 0) << "no line in the time";
}

// Everything korvel-read draws is placed: it never asks the terminal where its
// cursor is (script(1) records every byte it sends).
TEST_F(TerminalRead, NeverAsksTheTerminalForItsCursor) {
  const std::string program = "KORVEL_SCREEN=" + shell_quote(display_path()) + " LC_ALL=C.UTF-8 TERM=screen " +
                              shell_quote(KORVEL_READ_BINARY) + " line 5 5 10 1 15 --default start > answer";
  ASSERT_TRUE(tmux_.start(80, 25, "cd " + shell_quote(directory()) + "; script -qefc " + shell_quote(program) +
                                      " out.log; echo $? > status; " + tmux_.signal_done() + "; exec sleep 60"));
  ASSERT_TRUE(pane_row_shows(5, "start"));
  tmux_.send_keys({"!"}, true);
  ASSERT_TRUE(pane_row_shows(5, "start!"));
  tmux_.send_keys({"Enter"});
  std::string answer;
  EXPECT_EQ(finished(answer), 0);
  EXPECT_EQ(answer, "start!");
  const std::string log = read_file("out.log");
  EXPECT_NE(log.find("start"), std::string::npos);
  EXPECT_EQ(log.find("start!"), std::string::npos) << "after a key, only the cells it changed are sent";
  EXPECT_EQ(log.find("\x1b[6n"), std::string::npos);
}

// A key that moves the bar sends the two rows it changes and nothing of the
// others (script(1) records every byte sent).
TEST_F(TerminalRead, AKeySendsOnlyTheRowsItChanges) {
  const std::string program = "KORVEL_SCREEN=" + shell_quote(display_path()) + " LC_ALL=C.UTF-8 TERM=screen " +
                              shell_quote(KORVEL_READ_BINARY) + " menu 30 10 01 15 03 00 Apple Banana Cherry Date > answer";
  ASSERT_TRUE(tmux_.start(80, 25, "cd " + shell_quote(directory()) + "; stty -echo; script -qefc " +
                                      shell_quote(program) + " out.log; " + tmux_.signal_done() +
                                      "; exec sleep 60"));
  ASSERT_TRUE(pane_row_shows(13, "Date"));
  wait_for_reading();
  tmux_.send_keys({"Down"});
  ASSERT_TRUE(bar_reaches(11));
  tmux_.send_keys({"Enter"});
  ASSERT_TRUE(tmux_.wait_done());
  EXPECT_EQ(read_file("answer"), "Banana\n");
  // After the log's first line, which names the command.
  std::string log = read_file("out.log");
  log.erase(0, log.find('\n'));
  const auto times = [&log](const std::string& text) {
    int count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  };
  EXPECT_EQ(times("Apple"), 2) << "the row the bar left";
  EXPECT_EQ(times("Banana"), 2) << "the row it reached";
  EXPECT_EQ(times("Cherry"), 1) << "drawn once, with the first picture";
  EXPECT_EQ(times("Date"), 1);
}

// Keys typed before the program starts: the pending keys that a call left in the
// display come first, then the terminal's queue; what is left stays pending.
TEST_F(TerminalRead, KeysTypedAheadAreTakenFirst) {
  DisplayState state = DisplayState::fresh();
  state.pending_keys[0] = 0;
  state.pending_keys[1] = 80;  // Down
  state.pending_key_count = 2;
  set_display(state);
  // korvel-read starts once the keys have been typed.
  start("menu 30 10 01 15 03 00 Backup Restore Quit",
        tmux_.signal_done() + "; tmux -S " + shell_quote(tmux_.socket()) + " wait-for typed; ");
  ASSERT_TRUE(tmux_.wait_done());
  tmux_.send_keys({"Down"});
  tmux_.send_keys({"Enter"});
  tmux_.send_keys({"z"});
  tmux_.tmux("wait-for -S typed");
  std::string answer;
  EXPECT_EQ(finished(answer), 0);
  EXPECT_EQ(answer, "Quit");
  const std::string info = korvel_screen({"info"}).out;
  EXPECT_NE(info.find("pending-keys 1\n"), std::string::npos) << info;
}

TEST_F(TerminalRead, ADumbTerminalAnswersWithoutPainting) {
  start("menu 30 10 01 15 03 00 Backup Restore Quit", "", "dumb");
  wait_for_reading();
  tmux_.send_keys({"Down"});
  tmux_.send_keys({"Enter"});
  std::string answer;
  EXPECT_EQ(finished(answer), 0);
  EXPECT_EQ(answer, "Restore");
  EXPECT_EQ(tmux_.tmux("capture-pane -p").find("Backup"), std::string::npos) << "nothing painted";
  EXPECT_EQ(row_text(11).substr(29, 7), "Restore") << "the display holds the menu";
}

TEST_F(TerminalRead, BadUsageTouchesNothing) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "korvel-read: a kind of answer is missing: key, line, menu, checklist, form, gauge or view (see korvel-read --help)\n"},
      {{"menu", "30", "24", "1", "15", "3", "0", "Backup", "Restore", "Quit"},
       "korvel-read: the menu runs past row 25 (see korvel-read --help)\n"},
      {{"line", "60", "1", "30", "7", "0"}, "korvel-read: the field runs past column 80 (see korvel-read --help)\n"},
      {{"line", "1", "1", "30", "8", "0"},
       "korvel-read: BG takes a whole number from 0 to 7, not 8 (see korvel-read --help)\n"},
      {{"menu", "1", "1", "0", "7", "7", "0", "one\ntwo"},
       "korvel-read: ITEM 1 holds a line end: an answer is one line (see korvel-read --help)\n"},
      {{"checklist", "1", "1", "0", "7", "7", "0", "One", "--on", "Two"},
       "korvel-read: --on Two: no ITEM is that (see korvel-read --help)\n"},
      {{"menu", "--timeout", "1", "--default", "Four", "1", "1", "0", "7", "7", "0", "One", "Two"},
       "korvel-read: --default Four: no ITEM is that (see korvel-read --help)\n"},
      {{"form", "1", "24", "10", "1", "15", "7", "0", "Name", "E-mail", "Password"},
       "korvel-read: the form runs past row 25 (see korvel-read --help)\n"},
      {{"form", "1", "1", "10", "1", "15", "7", "0", "Name", "--default", "2", "x"},
       "korvel-read: --default takes a whole number from 1 to 1, not 2 (see korvel-read --help)\n"},
      {{"gauge", "1", "1", "81", "1", "14"},
       "korvel-read: WIDTH takes a whole number from 1 to 80, not 81 (see korvel-read --help)\n"},
      {{"gauge", "1", "1", "10", "1"}, "korvel-read: gauge takes X Y WIDTH BG FG (see korvel-read --help)\n"},
      {{"view", "10", "10", "5", "20", "1", "15", "-"},
       "korvel-read: X2,Y2 is left of or above X1,Y1 (see korvel-read --help)\n"},
      {{"view", "1", "1", "80", "25", "1", "15"},
       "korvel-read: view takes X1 Y1 X2 Y2 BG FG FILE (see korvel-read --help)\n"},
  };
  for (const auto& c : cases) {
    const ProgramResult r = run(KORVEL_READ_BINARY, c.args);
    EXPECT_EQ(r.exit_status, 2);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(read_file("display"), "") << "the display is not even created";
  const ProgramResult help = run(KORVEL_READ_BINARY, {"--help"});
  EXPECT_EQ(help.exit_status, 0);
  for (const char* word : {"key", "line", "menu", "checklist", "form", "gauge", "view", "--timeout", "--hidden",
                           "--index", "--on"}) {
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(run(KORVEL_READ_BINARY, {"--version"}).out.rfind("korvel-read ", 0), 0u);
  const ProgramResult missing = run(KORVEL_READ_BINARY, {"view", "1", "1", "80", "25", "1", "15", "no-such-file"});
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_EQ(missing.err, "korvel-read: cannot read no-such-file: No such file or directory\n");
  EXPECT_EQ(read_file("display"), "") << "a file that cannot be read draws nothing";
}

// Without a terminal, keys come from standard input, as korvel's do.
TEST_F(TerminalRead, KeysFromAPipe) {
  const struct {
    std::vector<std::string> args;
    std::string input;
    int status;
    const char* out;
  } cases[] = {
      {{"key", "abc"}, "xb", 0, "b\n"},
      {{"menu", "1", "1", "0", "7", "7", "0", "one", "two"}, "\x1b[B\r", 0, "two\n"},
      {{"--index", "menu", "1", "1", "0", "7", "7", "0", "one", "two"}, "\x1b[B\r", 0, "2\n"},
      {{"menu", "--timeout", "5", "--default", "two", "1", "1", "0", "7", "7", "0", "one", "two"}, "", 0, "two\n"},
      {{"menu", "--default", "two", "1", "1", "0", "7", "7", "0", "one", "two"}, "", 1, ""},
      {{"line", "1", "1", "10", "7", "0", "--default", "ab"}, "\x1b[Dx\r", 0, "axb\n"},
      {{"line", "1", "1", "10", "7", "0"}, "\x1b", 1, ""},
      {{"key", "--timeout", "5", "--default", "y"}, "", 0, "y\n"},
      // Bytes that are no UTF-8 answer as typed, by a key as by a line.
      {{"key"}, "\xff", 0, "\xff\n"},
      {{"line", "1", "1", "10", "7", "0"}, "\xff\r", 0, "\xff\n"},
      {{"key", "\xe9q"}, "\xe9", 0, "\xe9\n"},
      {{"line", "1", "1", "10", "7", "0"}, "\xe9\r", 0, "\xe9\n"},
      {{"key"}, "\xc3\xa9", 0, "\xc3\xa9\n"},
      {{"line", "1", "1", "10", "7", "0"}, "\xc3\xa9\r", 0, "\xc3\xa9\n"},
  };
  for (const auto& c : cases) {
    const ProgramResult r = run(KORVEL_READ_BINARY, c.args, c.input);
    EXPECT_EQ(r.exit_status, c.status) << c.input;
    EXPECT_EQ(r.out, c.out) << c.input;
  }
  const ProgramResult ended = run(KORVEL_READ_BINARY, {"key", "q"}, "abc");
  EXPECT_EQ(ended.exit_status, 1);
  EXPECT_EQ(ended.err, "korvel-read: the input ended before an answer\n");
}

// The examples' menus branch on the answer: the demo runs its program and sounds
// its alarm until Quit, the short example writes what was chosen.
TEST_F(TerminalRead, TheExampleMenusBranch) {
  const std::string examples = examples_on_path();
  set_env("KORVEL_SOUND", "off");
  const struct {
    const char* script;
    std::string keys;
    int column, row;
    std::string text;
  } cases[] = {
      // The key wait after the program takes the key after its own as its second
      // code, as on the PC: two blanks.
      {"demo.sh", "\r  \x1b[B\r\x1b[B\x1b[B\r", 14, 23, "korvel-read answered: Sound the alarm"},
      {"demo.sh", "\x1b", 14, 20, "Run a program on a clear screen"},
      {"menu.sh", "\x1b[B\r", 28, 14, "Restoring..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " " + c.keys);
    set_display(DisplayState::fresh());
    const ProgramResult r = run("/bin/sh", {examples + c.script}, c.keys);
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(row_text(c.row).substr(static_cast<std::size_t>(c.column - 1), c.text.size()), c.text);
    EXPECT_EQ(display().pending_key_count, 0);
  }
  EXPECT_EQ(read_file("$KRVEL.$B1"), "") << "the demo removes its saved screen";
}

// The check list and form examples take their answers apart; the backup
// example copies a directory under its gauge, which stays drawn, full, at the end.
TEST_F(TerminalRead, TheCheckListFormAndBackupExamples) {
  const std::string examples = examples_on_path();
  set_display(DisplayState::fresh());
  ProgramResult chosen = run("/bin/sh", {examples + "checklist.sh"}, "\x1b[B\x1b[B \r");
  EXPECT_EQ(chosen.exit_status, 0) << chosen.err;
  EXPECT_EQ(row_text(15).substr(22, 28), "Chosen: Old logs, Thumbnails");
  set_display(DisplayState::fresh());
  chosen = run("/bin/sh", {examples + "checklist.sh"}, "\x1b[B \r");
  EXPECT_EQ(row_text(15).substr(22, 16), "Chosen: nothing ");
  // A summary wider than the window is cut at its edge with "..." in its last
  // cells, so that the cut shows.
  set_display(DisplayState::fresh());
  chosen = run("/bin/sh", {examples + "checklist.sh"}, " \x1b[B\x1b[B \x1b[B \r");
  EXPECT_EQ(row_text(15).substr(22, 36), "Chosen: Temporary files, Old logs...");
  set_env("USER", "someone");
  set_display(DisplayState::fresh());
  ProgramResult r = run("/bin/sh", {examples + "form.sh"}, "\x15" "Alice\tme@example.org\tpw12\r");
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(row_text(14).substr(14, 29), "Hello, Alice <me@example.org>");
  EXPECT_EQ(row_text(15).substr(14, 31), "Your password has 4 characters.");
  EXPECT_EQ(row_text(12).substr(24, 5), "**** ");
  // Empty fields at the end stay empty.
  set_display(DisplayState::fresh());
  r = run("/bin/sh", {examples + "form.sh"}, "\r\r\r");
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(row_text(14).substr(14, 18), "Hello, someone <> ");
  EXPECT_EQ(row_text(15).substr(14, 31), "Your password has 0 characters.");
  // A greeting wider than the window is cut at its edge with "...", its width
  // counted in characters (Å and ö are two bytes each).
  set_display(DisplayState::fresh());
  r = run("/bin/sh", {examples + "form.sh"}, "\x15\xc3\x85sa Ekstr\xc3\xb6m\tasa.ekstrom.lindqvist@mail.example.org\t\r");
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(row_text(14).substr(14, 52), "Hello, \x8fsa Ekstr\x94m <asa.ekstrom.lindqvist@mail.ex...");

  std::filesystem::create_directory(directory() + "/from");
  for (const char* name : {"a.txt", "b.txt", ".hidden", "..dots"}) write_file(std::string("from/") + name, name);
  set_display(DisplayState::fresh());
  r = run("/bin/sh", {examples + "backup.sh", directory() + "/from", directory() + "/to"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(read_file("to/b.txt"), "b.txt");
  EXPECT_EQ(read_file("to/.hidden"), ".hidden") << "files whose names begin with a dot are copied too";
  EXPECT_EQ(read_file("to/..dots"), "..dots");
  const std::string bar = row_text(13).substr(10, 60);
  EXPECT_EQ(bar, std::string(20, '\xdb') + "Done: 4 of 4 copied" + std::string(21, '\xdb'));
  // A file that cannot be copied (a directory where TO holds a file of its name)
  // makes the backup fail, though the others are copied.
  std::filesystem::create_directory(directory() + "/from/sub");
  std::filesystem::remove_all(directory() + "/to");
  std::filesystem::create_directory(directory() + "/to");
  write_file("to/sub", "a file in the way");
  set_display(DisplayState::fresh());
  r = run("/bin/sh", {examples + "backup.sh", directory() + "/from", directory() + "/to"});
  EXPECT_EQ(r.exit_status, 1) << r.err;
  EXPECT_EQ(read_file("to/a.txt"), "a.txt");
  EXPECT_EQ(row_text(13).substr(30, 19), "Done: 4 of 5 copied");
  EXPECT_EQ(run("/bin/sh", {examples + "backup.sh"}).exit_status, 2) << "a usage";
}

}  // namespace
}  // namespace korvel::testing
