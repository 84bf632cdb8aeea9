// Holding the display during a call; see display_session.h.
#include "platform/display_session.h"

namespace korvel {

void DisplaySession::begin() {
  file_.lock_and_read(display_.state());
  held_ = true;
}

void DisplaySession::show() {}

void DisplaySession::release() {
  if (!held_) return;
  show();
  if (!file_.write_back(display_.state()) && error_.empty()) error_ = file_.error();
  file_.unlock();
  held_ = false;
}

void DisplaySession::reacquire() {
  if (held_) return;
  // What another call did to the display meanwhile is read afresh; so are the keys
  // it left, which this call then reads first.
  // After a failed write-back the file is stale: the display in memory is kept.
  DisplayState stale;
  file_.lock_and_read(error_.empty() ? display_.state() : stale);
  held_ = true;
}

bool DisplaySession::finish() {
  if (held_) {
    show();
    if (!file_.write_back(display_.state()) && error_.empty()) error_ = file_.error();
    file_.unlock();
    held_ = false;
  }
  return error_.empty();
}

}  // namespace korvel
