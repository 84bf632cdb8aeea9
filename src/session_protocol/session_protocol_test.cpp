// KORVEL_SESSION's text and every kind of mark read back as written, and what is
// not one of them is refused; a mark keeps to its bounds, and a device control
// string is told for a mark only where it is one.
#include "session_protocol/session_protocol.h"

#include <gtest/gtest.h>

#include <string>

namespace korvel {
namespace {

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

TEST(SessionProtocol, MarksKeepToTheirBoundsAndAreFoundInStrings) {
  // The longest mark a call writes: the largest numbers, the longest token.
  const std::string longest = format_session_mark(
      {SessionMarkKind::kBarrier, 9223372036854775807L, 4294967295u, 4294967295u, std::string(32, 'f')});
  EXPECT_LE(longest.size(), kMaxSessionMarkBytes);
  EXPECT_EQ(longest.find('\x1b', 1), longest.size() - kStringTerminator.size());
  const struct {
    std::string string;  // the string between ESC P and the terminator
    bool found;
    std::string body;
  } cases[] = {
      {"korvel;release;1;ab", true, "release;1;ab"},
      {"korvel;", true, ""},
      {"korvel;" + std::string(kMaxSessionMarkBytes - 11, 'x'), true, std::string(kMaxSessionMarkBytes - 11, 'x')},
      {"korvel;" + std::string(kMaxSessionMarkBytes - 10, 'x'), false, ""},
      {"korvex;release;1;ab", false, ""},
      {"Korvel;release;1;ab", false, ""},
      {"korvel", false, ""},
      {"$qm", false, ""},
  };
  for (const auto& c : cases) {
    std::string_view body;
    const bool found = find_session_mark(c.string[0], std::string_view(c.string).substr(1), body);
    EXPECT_EQ(found, c.found) << c.string;
    EXPECT_EQ(found ? body : std::string_view(), c.body) << c.string;
  }
}

}  // namespace
}  // namespace korvel
