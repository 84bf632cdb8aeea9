// The rules of holding output back for the calls that hold the display; see
// hold_rules.h.
#include "session/hold_rules.h"

#include <algorithm>

namespace korvel {
namespace {

bool holds(const std::vector<long>& holders, long pid) {
  return std::find(holders.begin(), holders.end(), pid) != holders.end();
}

}  // namespace

void HoldRules::answered(long pid, Time now) {
  const bool first = holders_.empty();
  // A flood of barriers does not grow the holders to be looked at without end.
  if (!holds(holders_, pid)) holders_.push_back(pid);
  last_answer_ = now;
  hold_until_ = now + kMaxHold;
  if (first) next_holder_look_ = now + kHolderLookInterval;
}

bool HoldRules::released(long pid, Time now) {
  const auto holder = std::find(holders_.begin(), holders_.end(), pid);
  if (holder != holders_.end()) {
    holders_.erase(holder);
  } else if (!holders_.empty()) {
    return false;
  }
  // Output after a release comes after the calls' changes, which are still to be
  // read from the file.
  hold_until_ = now + kMaxHold;
  return holders_.empty();
}

bool HoldRules::lock_look_due(Time now) const {
  return !given_up_ && !take_back_pending_ && !holders_.empty() && now < hold_until_ &&
         now - last_answer_ >= kLockGrace && now >= next_lock_look_;
}

void HoldRules::lock_held_by(long pid, Time now) {
  next_lock_look_ = now + kLockLookInterval;
  if (!holds(holders_, pid)) give_up(now);
}

// A forged or stuck hold lets the output through within a second.
bool HoldRules::holding(Time now) {
  if (given_up_) return false;
  if (take_back_pending_ || !holders_.empty()) {
    if (now < hold_until_) return true;
    give_up(now);
    return false;
  }
  return false;
}

void HoldRules::keep(std::string_view bytes, Time now) {
  held_.append(bytes);
  if (held_.size() > kMaxHeldOutput) give_up(now);
}

// A call that died holding the display (killed outright) holds it no more. Once
// a hold is not honoured, only the call at the display's lock still counts as
// holding it, so that a forged hold cannot keep the session from its file.
bool HoldRules::look_at_holders(Time now, const std::vector<long>& ended, long at_lock) {
  next_holder_look_ = now + kHolderLookInterval;
  std::erase_if(holders_, [&ended](long pid) { return holds(ended, pid); });
  if (given_up_) std::erase_if(holders_, [at_lock](long pid) { return pid != at_lock; });
  return holders_.empty();
}

void HoldRules::tick(Time now) {
  if (!held_.empty() && now >= hold_until_) give_up(now);
}

HoldRules::Time HoldRules::deadline() const {
  Time until = Time::max();
  if (!holders_.empty()) until = std::min(until, next_holder_look_);
  if (!held_.empty()) until = std::min(until, hold_until_);
  if (write_owed_ && holders_.empty() && !take_back_pending_) until = std::min(until, next_write_);
  return until;
}

void HoldRules::take_back_busy(Time now) {
  take_back_pending_ = true;
  next_take_back_ = now + kTakeBackRetry;
}

void HoldRules::write_busy(Time now) {
  write_owed_ = true;
  next_write_ = now + kWriteRetry;
}

void HoldRules::taken_back() {
  take_back_pending_ = false;
  given_up_ = false;
  released_ += held_;
  held_.clear();
}

// The output is shown without waiting for the calls' changes, which still come
// back into the display at their release; the holders are looked at at once.
void HoldRules::give_up(Time now) {
  given_up_ = true;
  next_holder_look_ = now;
  released_ += held_;
  held_.clear();
}

}  // namespace korvel
