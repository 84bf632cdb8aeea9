// The keyboard: keys as the PC delivers them, read from the controlling terminal or,
// without one, from standard input. Keys typed earlier and kept in the display come
// first. At the end of the input no key will ever come. The bytes are decoded by
// the key decoder; a lone Escape is told from the start of a sequence by a short
// bound on a terminal, and by whether more follows at once on a pipe. Mouse
// reports are dropped, or kept in their place among the keys for a program that
// asks for them. The keys of a bracketed paste are marked as pasted, so that a
// program can take them as text, or pass over the whole paste.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "display/display.h"
#include "terminal/key_stream.h"

namespace korvel {

// How long the bytes of one key may take to arrive on a terminal.
inline constexpr int kEscapeBoundMs = 40;

class Keyboard {
 public:
  // `fd` is where keys come from, or -1 when none ever will.
  explicit Keyboard(int fd);

  // Answers at once (a key begun with Escape may take the escape bound to finish).
  bool key_pressed(Display& display);
  // Sleeps until a key comes; -1 when the input has ended or a signal asked the
  // program to end.
  int read_key(Display& display);
  // The bytes the terminal sent for the character the last key read typed: one
  // character in UTF-8, or a byte that is no UTF-8, which the PC code stands in
  // for (a character the PC lacks reads as "?"). Empty after a key that types no
  // character (an extended or a control key) and after a key kept in the display,
  // which holds only its code.
  std::string last_typed() const;
  // Sleeps until a key is there to read, for at most `timeout_ms` (-1: no bound);
  // false when none came in that time, the input ended or a signal came. While
  // mouse reports are kept, one counts as a key here. With `continued`, a
  // continue after a stop ends the wait too (false, `continued` set), so that the
  // caller can paint again.
  bool wait_for_key(Display& display, int timeout_ms, bool* continued = nullptr);

  // While on, mouse reports are kept for `take_mouse` instead of dropped: a report
  // waits until the keys before it have been read, and the keys after it wait
  // until it has been taken.
  void keep_mouse_reports(bool on);
  // Takes the mouse report that is next, when no key comes before it.
  bool take_mouse(const Display& display, MouseReport& report);

  // Whether the last key read came in a bracketed paste.
  bool last_pasted() const { return last_.paste != 0; }
  // Drops the rest of the paste the last key read came in: its keys read but not
  // taken, and those still to come up to the paste's end, which is waited for a
  // short bounded time (a terminal sends a paste at once), so that none of it is
  // left for a later reader such as the shell.
  void drop_paste();

  // Bytes typed before the first read (they arrived around a cursor report).
  void add_typed(std::string_view bytes) { stream_.append(bytes); }
  // A cursor report was asked for and not answered in time: if the answer comes
  // late it is dropped, not read as a key.
  void expect_late_cursor_report() { late_report_ = true; }
  // Reads on until that answer has come (it may have come already, while keys were
  // read) or `until` has passed; typing that arrives meanwhile is kept for the next
  // read. An end signal does not end this wait, which `until` bounds: a call that
  // ends must not leave the answer for the shell. True, with the time it was
  // taken, when it came; after that the answer is no longer expected either way.
  bool await_late_cursor_report(std::chrono::steady_clock::time_point until,
                                std::chrono::steady_clock::time_point& taken_at);
  // Puts the keys read but not taken back into the display's pending keys, after
  // those still there, so that the next read (of this or a later call) has them.
  void save_unread(Display& display);

 private:
  // Reads what has arrived, waiting up to `timeout_ms` (-1: until something comes).
  // False when nothing came.
  bool fill(int timeout_ms);
  // Decodes every key that the bytes read so far hold; `wait` allows waiting the
  // escape bound for the rest of a key.
  void decode(bool wait);
  bool take_pending(Display& display, int& code);
  // Drops the keys of paste `paste` (1 and on) up to its end; see drop_paste.
  void drop_rest_of_paste(std::uint32_t paste);

  // Whether the keys come from a terminal, asked when a key is first decoded: a
  // call that reads no key does not ask.
  bool from_terminal();

  int fd_;
  std::optional<bool> terminal_;
  bool ended_ = false;
  bool late_report_ = false;
  // In the wait for a late answer: neither an end signal nor a key cut off ends
  // what is read.
  bool awaiting_late_report_ = false;
  std::chrono::steady_clock::time_point late_report_at_{};  // when it was dropped
  // Reading on to the end of a paste to drop it: a signal does not end the wait,
  // which a bound does.
  bool draining_paste_ = false;
  std::uint32_t pastes_ = 0;   // pastes begun so far
  bool in_paste_ = false;      // the last one has not ended yet
  bool pasted_return_ = false; // the last key decoded was a pasted CR
  bool keep_mouse_ = false;
  bool mouse_waiting_ = false;  // `mouse_` is next after `codes_`
  MouseReport mouse_;
  // A code decoded and not yet taken; the first code of a key that types a
  // character holds the character as the terminal sent it.
  struct Code {
    std::uint8_t code = 0;
    char32_t character = 0;  // 0: none
    bool raw = false;        // `character` is a byte that is no UTF-8
    std::uint32_t paste = 0; // the paste it came in (1 and on), 0: typed
  };
  KeyStream stream_;       // read, not yet decoded
  std::deque<Code> codes_;  // decoded, not yet taken
  Code last_;              // the last code taken
};

}  // namespace korvel
