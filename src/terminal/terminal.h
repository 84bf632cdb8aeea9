// The controlling terminal as the monitor and the keyboard's source: its modes
// (non-canonical input, no echo, the interrupt keys as Ctrl-Break checking says),
// its size, writing a flush in one go, and asking where its cursor is. Modes are
// changed only while the program is in the terminal's foreground process group,
// and whatever was changed is put back on every way out, stops included.
#pragma once

#include <functional>
#include <string>

#include "system/signals.h"

namespace korvel {

class Terminal {
 public:
  // `fd` is the controlling terminal opened for reading and writing, or -1.
  explicit Terminal(int fd);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool present() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // The program is in the terminal's foreground process group.
  bool foreground() const;
  // The program may write to the terminal: in the foreground, or in the background
  // when the terminal lets background jobs write (TOSTOP not set).
  bool may_write() const;
  // The display is shown: a terminal that understands positions and colours (TERM
  // set and not "dumb") that the program may write to.
  bool paints() const;

  // Non-canonical input without echo, the interrupt keys on or off. Nothing is done
  // in the background.
  void take_modes(bool interrupt_keys);
  // Raw modes for a terminal whose keys all go elsewhere untouched (the session
  // host's outer terminal): no echo, no line editing, no signal or flow-control
  // keys, no input translation. Put back like the others.
  void take_raw_modes();
  // Also for the modes put back on the way out: the setting outlasts the call.
  void set_interrupt_keys(bool on);
  // Modes of the terminal's own that escape sequences set, while the program's
  // modes are in force (keypad, mouse, paste, focus): `leave` puts them back on
  // every way out, a fault included, and before a stop, `enter` sets them again
  // after it. Every such mode of the program is in this one pair. The caller
  // writes the change itself. False when the program's modes are not held or a
  // sequence is too long.
  bool set_mode_sequences(const std::string& enter, const std::string& leave);
  // What a stop, and a fault that ends the program before its own way out, write
  // on the terminal with `leave`: what the ordinary way out would have left
  // (colours reset, the cursor's visibility as the call found it). Kept until
  // changed; after a continue the program paints its own again.
  bool set_way_out_sequence(const std::string& bytes);
  // What a continue writes on the terminal after `enter`, before the program
  // paints again: what it last showed that the stop took away (the cursor hidden).
  bool set_way_in_sequence(const std::string& bytes);
  // The modes as they were found, the interrupt keys as last set.
  void put_back_modes();
  // Turns the interrupt keys on in the terminal's modes as they are, outside the
  // program's own: what a fresh display's Ctrl-Break checking means. Nothing is
  // done in the background.
  void turn_interrupt_keys_on();

  // The terminal's size; 80x25 when it does not say.
  void size(int& columns, int& rows) const;
  // Writes all of `bytes`; false when the terminal cannot be written.
  bool write_all(const std::string& bytes) const;

  enum class CursorReport {
    kAnswered,
    kNoAnswer,
    kNotAsked,
    kCutShort,  // an end signal ended the wait: the answer may still come
  };
  // Where an answer lies in what has arrived (its start and length): false while
  // it has not.
  using AnswerFinder = std::function<bool(const std::string& bytes, std::size_t& start, std::size_t& length)>;
  // Asks where the cursor is (1-based) and waits up to `bound_ms` for the answer,
  // which took `round_trip_ms`. Bytes that arrive around the answer are typing and
  // are appended to `typed`. Not asked without the program's modes in force, nor
  // by a call that is ending; an end signal ends the wait (kCutShort), and the
  // caller reads the answer on its way out, so that it never reaches the shell.
  CursorReport report_cursor(int& column, int& row, std::string& typed, int bound_ms, long long& round_trip_ms);

 private:
  CursorReport ask(const std::string& query, const AnswerFinder& find, std::string& typed, int bound_ms,
                   long long& round_trip_ms);
  CursorReport await(const AnswerFinder& find, std::string& typed, int bound_ms, long long& round_trip_ms);

  int fd_;
};

// For the stop and continue signals; safe to call from a signal handler. Before the
// program stops, the terminal's modes and what the way out leaves go back as they
// were found; when it
// continues in the foreground, the program's modes come back and what the terminal
// shows is no longer known (the shell wrote on it meanwhile).
void terminal_modes_before_stop();
void terminal_modes_after_continue();
// For install_signal_handlers: before a fault ends the program, the terminal goes
// back as before a stop, with precomputed bytes and tcsetattr alone.
inline constexpr WayOutHandlers kTerminalWayOut{terminal_modes_before_stop, terminal_modes_after_continue,
                                                terminal_modes_before_stop};
// True once after the program was continued; the painter then repaints everything.
bool terminal_take_continued();

}  // namespace korvel
