// How korvel and the session host korvel-session talk. The session names itself
// in KORVEL_SESSION; a call marks in its output the point where it takes the
// display (the barrier, which names the call's slot on the session's answer board
// and a ticket of its own; the session answers there once everything before the
// mark is in the display) and where it lets go (the release, which needs no
// answer: everything after it in the stream comes after). A call may also ask the
// session to paint the whole outer terminal again (the repaint, which needs no
// answer either). The marks are DCS strings that other terminals ignore.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {

inline constexpr const char* kSessionVariable = "KORVEL_SESSION";

// What KORVEL_SESSION holds, "PID:SID:INODE:TOKEN:BOARD": the session's process,
// the terminal session of its pseudo-terminal (the process id of the command it
// runs), the inode of its display file, a random token that its marks carry, and
// the session's descriptor that holds its answer board.
struct SessionIdentity {
  long pid = 0;
  long terminal_session = 0;
  unsigned long long display_inode = 0;
  std::string token;
  int answer_board = -1;
};

std::string format_session_identity(const SessionIdentity& identity);
bool parse_session_identity(std::string_view text, SessionIdentity& identity);

enum class SessionMarkKind { kBarrier, kRelease, kRepaint };

// A mark: its kind, the process of the call that wrote it, the session's token,
// and for a barrier the board slot and ticket that the answer goes to.
struct SessionMark {
  SessionMarkKind kind = SessionMarkKind::kBarrier;
  long pid = 0;
  std::uint32_t slot = 0;
  std::uint32_t ticket = 0;
  std::string token;
};

// Every mark starts with this and ends with ST (ESC \\). A mark holds no ESC
// (its first ESC starts its terminator, as for any terminal) and no other
// control, and is never longer than kMaxSessionMarkBytes, terminator included.
inline constexpr std::string_view kSessionMarkPrefix = "\x1bPkorvel;";
inline constexpr std::string_view kStringTerminator = "\x1b\\";
inline constexpr std::size_t kMaxSessionMarkBytes = 96;

// The mark as a call writes it to its terminal.
std::string format_session_mark(const SessionMark& mark);
// A device control string as a terminal's parser reads it (the first byte after
// ESC P, which the parser takes for the string's final byte, then the rest up to
// the terminator) taken for a mark where it is one: `body` is the part between
// the prefix and the terminator. False for any other string, and for one longer
// than a mark may be.
bool find_session_mark(char first, std::string_view rest, std::string_view& body);
// Reads the part of a mark between the prefix and the terminator.
bool parse_session_mark(std::string_view body, SessionMark& mark);

}  // namespace korvel
