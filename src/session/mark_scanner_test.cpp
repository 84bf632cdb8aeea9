// The marks in the output are found wherever the reads split them, and nothing
// else is taken for one.
#include "session/mark_scanner.h"

#include <gtest/gtest.h>

#include "session_protocol/session_protocol.h"

namespace korvel {
namespace {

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
  const std::string expected =
      "before\x1b[31m<barrier;42;7;9;00ff>after\x1bPother\x1b\\\x1bPkorvel;rel<barrier;42;7;9;00ff>end";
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
    EXPECT_EQ(recorder.events.empty(), c.held) << c.stream.substr(1);
    scanner.flush(recorder);
    EXPECT_EQ(recorder.events, c.stream);
  }
}

TEST(SessionProtocol, IdentityAndMarksReadBack) {
  SessionIdentity identity{123, 456, 789, "0123abcd", 7};
  SessionIdentity read;
  ASSERT_TRUE(parse_session_identity(format_session_identity(identity), read));
  EXPECT_EQ(read.pid, 123);
  EXPECT_EQ(read.terminal_session, 456);
  EXPECT_EQ(read.display_inode, 789u);
  EXPECT_EQ(read.token, "0123abcd");
  EXPECT_EQ(read.answer_board, 7);
  for (const char* bad : {"", "1:2:3", "1:2:3:", "x:2:3:ab:7", "1:2:3:AB:7", "0:2:3:ab:7", "1:2:3:ab;c:7",
                          "1:2:3:ab", "1:2:3:ab:", "1:2:3:ab:/b", "1:2:3:ab:-1", "1:2:3:ab:7:8"}) {
    EXPECT_FALSE(parse_session_identity(bad, read)) << bad;
  }
  const auto body_of = [](const std::string& mark) {
    EXPECT_EQ(mark.rfind(kSessionMarkPrefix, 0), 0u);
    return mark.substr(kSessionMarkPrefix.size(), mark.size() - kSessionMarkPrefix.size() - 2);
  };
  for (const SessionMark& written :
       {SessionMark{SessionMarkKind::kRelease, 77, 0, 0, "beef"}, SessionMark{SessionMarkKind::kBarrier, 78, 1023, 4000000000u, "beef"},
        SessionMark{SessionMarkKind::kRepaint, 79, 0, 0, "beef"}}) {
    const std::string text = format_session_mark(written);
    EXPECT_LE(text.size(), kMaxSessionMarkBytes);
    SessionMark mark;
    ASSERT_TRUE(parse_session_mark(body_of(text), mark)) << text.substr(1);
    EXPECT_EQ(mark.kind, written.kind);
    EXPECT_EQ(mark.pid, written.pid);
    EXPECT_EQ(mark.slot, written.slot);
    EXPECT_EQ(mark.ticket, written.ticket);
    EXPECT_EQ(mark.token, "beef");
  }
  SessionMark mark;
  for (const char* bad : {"ready;beef", "barrier;1;beef", "barrier;1;2;beef", "barrier;1;x;3;beef", "release;0;beef",
                          "repaint;beef", "repaint;1;2;beef"}) {
    EXPECT_FALSE(parse_session_mark(bad, mark)) << bad;
  }
}

}  // namespace
}  // namespace korvel
