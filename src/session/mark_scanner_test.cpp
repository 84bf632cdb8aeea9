// The marks in the output are found wherever the reads split them, and nothing
// else is taken for one.
#include "session/mark_scanner.h"

#include <gtest/gtest.h>

#include "session_protocol/session_protocol.h"

namespace korvel {
namespace {

// The recorder flattens a scanner's output into one string, with each mark written as its body in
// angle brackets, so a test can check content and order together without depending on how the text
// was cut into calls. The scanner tests feed a stream, flush what is held and compare that string;
// the last test takes identities and marks through their format and parse functions.
class Recorder : public MarkScanner::Sink {
 public:
  void text(std::string_view bytes) override { events.append(bytes); }
  void mark(std::string_view, std::string_view body) override {
    events.push_back('<');
    events.append(body);
    events.push_back('>');
  }
  std::string events;
};

TEST(MarkScanner, FindsMarksAtEverySplit) {
  const std::string mark = format_session_mark({SessionMarkKind::kBarrier, 42, 7, 9, "00ff"});
  // A mark's start cut short by another mark does not hide it.
  const std::string stream = "before\x1b[31m" + mark + "after\x1bPother\x1b\\\x1bPkorvel;rel" + mark + "end";
  // The unfinished `korvel;rel` comes out as text because the next ESC is followed by `P`, not a
  // backslash; scanning then goes on and finds the real mark there.
  const std::string expected =
      "before\x1b[31m<barrier;42;7;9;00ff>after\x1bPother\x1b\\\x1bPkorvel;rel<barrier;42;7;9;00ff>end";
  // Both ends are included, so an empty read before or after the whole stream is covered too.
  for (std::size_t split = 0; split <= stream.size(); ++split) {
    MarkScanner scanner;
    Recorder recorder;
    scanner.feed(std::string_view(stream).substr(0, split), recorder);
    scanner.feed(std::string_view(stream).substr(split), recorder);
    scanner.flush(recorder);
    EXPECT_EQ(recorder.events, expected) << "split at " << split;
  }
}

TEST(MarkScanner, LeavesWhatOnlyLooksLikeAMark) {
  const struct {
    std::string stream;
    // A lone final ESC may be half a terminator, so it is held, while ESC `[` settles that there
    // is no mark. The 200 x's exceed the length limit, so even a proper terminator does not make
    // them one.
    bool held;  // kept back as a possible start of a mark
  } cases[] = {
      {"\x1bPkorve", true},
      {"\x1bPkorvel;barrier;1;ab", true},
      {"\x1bPkorvel;" + std::string(200, 'x') + "\x1b\\", false},
      {"\x1bPkorvex;release;1;ab\x1b\\", false},
      {"\x1bPkorvel;release;1;ab\x1b", true},
      {"\x1bPkorvel;release;1;ab\x1b[m", false},
  };
  for (const auto& c : cases) {
    MarkScanner scanner;
    Recorder recorder;
    scanner.feed(c.stream, recorder);
    // Each stream starts with the ESC in question, so no events after one feed means that all of
    // it was held.
    EXPECT_EQ(recorder.events.empty(), c.held) << c.stream.substr(1);
    scanner.flush(recorder);
    EXPECT_EQ(recorder.events, c.stream);
  }
}

}  // namespace
}  // namespace korvel
