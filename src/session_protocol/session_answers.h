// The session's answer board: a small shared memory file of the session's in which
// each korvel call waiting at a barrier has a slot of its own. A call claims a
// free slot, names it and a ticket of its own in its barrier mark, and sleeps on
// the slot's answer word (a futex); the session, once everything written before
// the mark is in the display, puts the ticket in that word and wakes the call. The
// terminal's input is never used, so typed keys stay where they are and no call
// can take another's answer.
// The board has no name in any directory: the session holds it open, sealed so
// that it can never shrink or grow, and calls open it through the session's
// descriptor in /proc, which only the user's own processes may do. A mapping of
// it can therefore never be cut short under a reader, whatever another process
// does; what it holds may still be scribbled on, so every word read from it is
// checked before it is used.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

class SessionAnswers {
 public:
  // Slots on the board: calls waiting at once beyond this many take the slots of
  // calls that have died holding one, else they are ordinary calls.
  static constexpr std::uint32_t kSlots = 1024;

  SessionAnswers() = default;
  ~SessionAnswers();
  SessionAnswers(const SessionAnswers&) = delete;
  SessionAnswers& operator=(const SessionAnswers&) = delete;

  // The session's side: makes a fresh board, held open by the descriptor `fd()`.
  // False, with `error` set, when it cannot.
  bool create(std::string& error);
  int fd() const { return fd_; }
  // A call's side: the board that process `pid` holds open as descriptor `fd`,
  // which must be a sealed board of the user's own.
  bool open(long pid, int fd);

  // A call's side: a free slot taken for process `pid` with a new ticket, or
  // false when every slot is held by a live process.
  bool claim(long pid, std::uint32_t& slot, std::uint32_t& ticket);
  // Sleeps until the slot holds `ticket` or `timeout_ms` has passed; a signal ends
  // the sleep early (false: the caller decides whether to wait on), unless
  // `through_signals`: a call already ending on a signal waits the whole bound.
  bool await(std::uint32_t slot, std::uint32_t ticket, int timeout_ms, bool through_signals = false) const;
  // Gives the slot up again.
  void free(std::uint32_t slot);

  // The session's side: the answer to the call of `pid` that waits in `slot`. False
  // when that slot is not held by that process (a forged or stale mark).
  bool answer(std::uint32_t slot, long pid, std::uint32_t ticket);

 private:
  bool map(int fd);

  unsigned char* memory_ = nullptr;
  int fd_ = -1;  // the session's: the board stays while the session runs
};

}  // namespace korvel
