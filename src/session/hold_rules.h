// When korvel-session holds back the output of the programs inside for the calls
// that hold the display, and when it lets it through. Between a barrier and its
// release a call works on the display file; output that comes meanwhile is kept,
// to follow the call's changes once the display is taken back. A hold is honoured
// only within bounds: for a second at most without a barrier answered or a
// release, for so much output, and, past a short grace after the answer, only
// while one of the calls holding the display really holds its lock. The session
// writes the display file only while no call holds the display, and a write that
// found the lock held elsewhere is tried again on the timer, not at every paint.
//
// Pure logic: fed the calls' marks, the output and the time (always passed in),
// and the facts the host looks up for it (which calls have ended, who holds the
// display's lock, whether the lock was free for a take-back); it keeps the output
// it holds and says what is to happen.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

class HoldRules {
 public:
  using Clock = std::chrono::steady_clock;
  using Time = Clock::time_point;

  // A hold lasts at most this long without a barrier answered or a release.
  static constexpr auto kMaxHold = std::chrono::seconds(1);
  // Output kept while a call holds the display. The output is always read on (the
  // call itself may be waiting to write its release behind it); beyond this much
  // the hold is given up and the output shown as it comes.
  static constexpr std::size_t kMaxHeldOutput = 4 * 1024 * 1024;
  // How long an answered call may take to reach the display's lock; after that
  // the output is held back only while one of the calls holding the display holds
  // the lock, looked at no more often than every few milliseconds.
  static constexpr auto kLockGrace = std::chrono::milliseconds(100);
  static constexpr auto kLockLookInterval = std::chrono::milliseconds(20);
  // How often the calls holding the display are looked at for having died holding it.
  static constexpr auto kHolderLookInterval = std::chrono::milliseconds(250);
  // How soon a take-back that found the lock held elsewhere is tried again.
  static constexpr auto kTakeBackRetry = std::chrono::milliseconds(10);
  // How soon a write of the display file that found the lock held elsewhere is
  // tried again; a barrier that waits for the write waits so long unanswered.
  static constexpr auto kWriteRetry = std::chrono::milliseconds(25);

  // The calls that hold the display, by process.
  const std::vector<long>& holders() const { return holders_; }
  // The display is to be taken back from the file, and nothing holds it any more.
  bool take_back_due() const { return take_back_pending_ && holders_.empty(); }
  bool take_back_pending() const { return take_back_pending_; }
  Time next_take_back() const { return next_take_back_; }
  // The hold was not honoured: output goes through as it comes until the
  // display is taken back.
  bool given_up() const { return given_up_; }

  // A barrier of `pid` was answered. A process holds the display once however
  // many barriers it marks.
  void answered(long pid, Time now);
  // A release of `pid`; true when the display is now to be taken back. A release
  // whose call no longer counts as holding (its hold was not honoured) still
  // brings its changes back once no other call holds the display.
  bool released(long pid, Time now);

  // Whether the display's lock is to be looked at before output at `now` is
  // decided; `lock_held_by` tells who holds it.
  bool lock_look_due(Time now) const;
  void lock_held_by(long pid, Time now);
  // Whether output at `now` is held back; a hold past its bounds is given up.
  bool holding(Time now);
  // Keeps output that is held back; past the most kept, the hold is given up.
  void keep(std::string_view bytes, Time now);

  // Whether the holders are due to be looked at; `look_at_holders` is told which
  // of them have ended and who holds the display's lock (0 for nobody). True
  // when the display is now to be taken back.
  bool holder_look_due(Time now) const { return !holders_.empty() && now >= next_holder_look_; }
  bool look_at_holders(Time now, const std::vector<long>& ended, long at_lock);
  // Gives a hold up at its time bound.
  void tick(Time now);
  // The earliest time at which `tick` or a look at the holders has something to
  // do, or Time::max().
  Time deadline() const;

  // The take-back found the display's lock held elsewhere: it is tried again
  // later, and output waits for it (within the hold's bounds).
  void take_back_busy(Time now);
  // The display was taken back: the output held meanwhile follows it, in
  // `released_output()`.
  void taken_back();
  // Gives the hold up at once (too long, too much output, its caller not at the
  // display, the session ending): the output held goes through now.
  void give_up(Time now);
  // The session's write of the display file found the lock held elsewhere: it is
  // owed, tried again once `write_due`. `written` when it went through.
  void write_busy(Time now);
  void written() { write_owed_ = false; }
  bool write_owed() const { return write_owed_; }
  // Whether the session may write the display file at `now`: no call holds the
  // display, no take-back is owed, and a write owed has waited its retry.
  bool write_due(Time now) const { return holders_.empty() && !take_back_pending_ && now >= next_write_; }

  // The session ends: no call holds the display any more.
  void forget_holders() { holders_.clear(); }

  // Whether output is kept back now.
  bool keeps_output() const { return !held_.empty(); }
  // Output held back and now let through, in stream order, for the host to take.
  std::string& released_output() { return released_; }

 private:
  std::vector<long> holders_;
  std::string held_;
  std::string released_;
  bool given_up_ = false;
  bool take_back_pending_ = false;
  bool write_owed_ = false;
  Time last_answer_{};
  Time hold_until_{};
  Time next_lock_look_{};
  Time next_holder_look_{};
  Time next_take_back_{};
  Time next_write_{};
};

}  // namespace korvel
