// How korvel and the session host korvel-session talk through the terminal that
// joins them. The session names itself in KORVEL_SESSION; a call marks in its
// output the point where it takes the display (the barrier, which the session
// answers on the call's input once everything before it is in the display) and
// where it lets go (the release, which needs no answer: everything after it in the
// stream comes after). The marks are DCS strings that other terminals ignore.
#pragma once

#include <string>
#include <string_view>

namespace korvel {

inline constexpr const char* kSessionVariable = "KORVEL_SESSION";

// What KORVEL_SESSION holds, "PID:SID:INODE:TOKEN": the session's process, the
// terminal session of its pseudo-terminal (the process id of the command it runs),
// the inode of its display file and a random token that its marks carry.
struct SessionIdentity {
  long pid = 0;
  long terminal_session = 0;
  unsigned long long display_inode = 0;
  std::string token;
};

std::string format_session_identity(const SessionIdentity& identity);
bool parse_session_identity(std::string_view text, SessionIdentity& identity);

enum class SessionMarkKind { kBarrier, kRelease };

// Every mark starts with this and ends with ST (ESC \).
inline constexpr std::string_view kSessionMarkPrefix = "\x1bPkorvel;";
inline constexpr std::string_view kStringTerminator = "\x1b\\";
// A mark is never longer than this, terminator included.
inline constexpr std::size_t kMaxSessionMarkBytes = 96;

// The mark a call of process `pid` writes to its terminal.
std::string session_mark(SessionMarkKind kind, long pid, std::string_view token);
// The session's answer to a barrier, on the call's input.
std::string session_reply(std::string_view token);
// Reads the part of a mark between the prefix and the terminator.
bool parse_session_mark(std::string_view body, SessionMarkKind& kind, long& pid, std::string& token);

}  // namespace korvel
