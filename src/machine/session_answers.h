// The session's answer board: a small shared file beside the session's display in
// which each korvel call waiting at a barrier has a slot of its own. A call claims
// a free slot, names it and a ticket of its own in its barrier mark, and sleeps on
// the slot's answer word (a futex); the session, once everything written before
// the mark is in the display, puts the ticket in that word and wakes the call. The
// terminal's input is never used, so typed keys stay where they are and no call
// can take another's answer.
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

  // The session's side: makes a fresh board at `path` (mode 0600, replacing what
  // was there). False, with `error` set, when it cannot.
  bool create(const std::string& path, std::string& error);
  // A call's side: the board at `path`, which must be a board of the user's own.
  bool open(const std::string& path);

  // A call's side: a free slot taken for process `pid` with a new ticket, or
  // false when every slot is held by a live process.
  bool claim(long pid, std::uint32_t& slot, std::uint32_t& ticket);
  // Sleeps until the slot holds `ticket` or `timeout_ms` has passed; a signal ends
  // the sleep early (false: the caller decides whether to wait on).
  bool await(std::uint32_t slot, std::uint32_t ticket, int timeout_ms) const;
  // Gives the slot up again.
  void free(std::uint32_t slot);

  // The session's side: the answer to the call of `pid` that waits in `slot`. False
  // when that slot is not held by that process (a forged or stale mark).
  bool answer(std::uint32_t slot, long pid, std::uint32_t ticket);

 private:
  bool map(int fd);

  unsigned char* memory_ = nullptr;
};

}  // namespace korvel
