// The marks in the output are found wherever the reads split them, and nothing
// else is taken for one.
#include "session/mark_scanner.h"

#include <gtest/gtest.h>

#include "platform/session_protocol.h"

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
  const std::string mark = session_mark(SessionMarkKind::kBarrier, 42, "00ff");
  const std::string stream = "before\x1b[31m" + mark + "after\x1bPother\x1b\\";
  const std::string expected = "before\x1b[31m<barrier;42;00ff>after\x1bPother\x1b\\";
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
  SessionIdentity identity{123, 456, 789, "0123abcd"};
  SessionIdentity read;
  ASSERT_TRUE(parse_session_identity(format_session_identity(identity), read));
  EXPECT_EQ(read.pid, 123);
  EXPECT_EQ(read.terminal_session, 456);
  EXPECT_EQ(read.display_inode, 789u);
  EXPECT_EQ(read.token, "0123abcd");
  for (const char* bad : {"", "1:2:3", "1:2:3:", "x:2:3:ab", "1:2:3:AB", "0:2:3:ab", "1:2:3:ab;c"}) {
    EXPECT_FALSE(parse_session_identity(bad, read)) << bad;
  }
  const std::string mark = session_mark(SessionMarkKind::kRelease, 77, "beef");
  ASSERT_EQ(mark.rfind(kSessionMarkPrefix, 0), 0u);
  SessionMarkKind kind;
  long pid;
  std::string token;
  ASSERT_TRUE(parse_session_mark(mark.substr(kSessionMarkPrefix.size(), mark.size() - kSessionMarkPrefix.size() - 2),
                                 kind, pid, token));
  EXPECT_EQ(kind, SessionMarkKind::kRelease);
  EXPECT_EQ(pid, 77);
  EXPECT_EQ(token, "beef");
  EXPECT_FALSE(parse_session_mark("ready;beef", kind, pid, token));
}

}  // namespace
}  // namespace korvel
