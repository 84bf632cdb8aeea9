// The signals whose default ends the process. Those sent to it (INT, TERM, HUP,
// QUIT, the user's, the timers', PIPE and the rest): their handlers only note the
// signal, so that a wait in progress stops, the display is written back and the
// terminal restored before the program ends with that signal's status. The faults
// of the program itself (SEGV, BUS, FPE, ILL, TRAP, ABRT, SYS): nothing of the
// program can go on, so their handler runs only what the program gave it for the
// terminal, safe in a signal handler, and the signal then ends the program as it
// would have. The stop and continue signals run what the program gives them (the
// terminal puts its modes back before a stop and takes the program's own again
// after it), so that the signals know nothing of what is above them. While the
// program holds what other programs wait for (the display's lock), a stop is only
// noted, and taken once the program has let go.
#pragma once

#include <chrono>
#include <csignal>

namespace korvel {

// What runs, from the handler, just before the program stops, when it continues
// and before a fault ends it; all must be safe in a signal handler.
struct WayOutHandlers {
  void (*before_stop)();
  void (*after_continue)();
  void (*before_fault)();
};

// Installs the handlers. A signal that the program was started with ignored stays
// ignored, as the user asked (nohup).
void install_signal_handlers(WayOutHandlers handlers);
// For a program that may end before it needs them: its end signals are held
// (blocked) from here, one system call where the handlers take some fifty, and
// the handlers installed and the signals let through by `take_signal_handlers`,
// which every wait calls, as must whatever runs a child or a terminal. A signal
// held until the end ends the program there (`end_by_pending_signal`), after it
// has done what a normal end does, as a noted one would.
void defer_signal_handlers(WayOutHandlers handlers);
void take_signal_handlers();
// Adds the signals noted for the program's end to `set`.
void add_end_signals(sigset_t& set);
// One handler, without SA_RESTART, so that a wait in progress returns and sees
// what the handler noted.
void install_signal_handler(int number, void (*handler)(int));

// The signal that asked the program to end, or 0.
int pending_signal();
// The same, noted no longer: for a program that passes each signal on and goes on.
int take_pending_signal();
// How many end signals have been noted since the start (or the last take), the
// first (`pending_signal`) included.
int end_signals_noted();

// The end signals blocked and the mask put back: a wait checks `pending_signal`
// with them blocked and sleeps with the previous mask (ppoll), so that a signal
// cannot slip in between the check and the sleep.
void block_end_signals(sigset_t& previous);
void restore_signal_mask(const sigset_t& previous);

// Sleeps until `end` or until an end signal is noted, whichever comes first; a
// signal that arrives just before the sleep still cuts it short.
void sleep_until_signalled(std::chrono::steady_clock::time_point end);
// Sleeps until `end` or until a second end signal is noted: a way out that waits
// after the first ends at once on the next.
void sleep_until_second_signal(std::chrono::steady_clock::time_point end);
// As `sleep_until_signalled`, and a continue after a stop ends the sleep too: true
// then, so that the caller can paint again at once.
bool sleep_until_signalled_or_continued(std::chrono::steady_clock::time_point end);

// Waits until `fd` has something to read, or for at most `timeout_ms` (-1: no
// bound), and ends at once on an end signal, one that arrives just before the
// wait included. What poll gives: above 0 when `fd` is ready, 0 when the time ran
// out or a signal came, below 0 on a failure.
int poll_until_signalled(int fd, int timeout_ms);

// While stops are held, a stop (SIGTSTP) is noted instead of taken: the program
// holds what other programs wait for. Held from just before the display's lock is
// tried until it is let go; `release_stops` says whether one was noted meanwhile
// (and forgets it), and the program then stops with `stop_now` once it has let go
// and written back what others must see.
void hold_stops();
bool release_stops();
// A stop was noted while they were held.
bool stop_noted();
// Stops the program as a stop signal does, with the terminal put back before and
// taken again after (the handlers given); returns once it is continued.
void stop_now();
// How many times the program has been continued after a stop: a wait that sees it
// change paints again at once instead of when the next key comes.
int continues();

// Ends the program by the noted signal, its handling put back to the default, so
// the exit status is that of a program ended by it (without a core file for QUIT
// and the limits' signals: the program ended cleanly). Returns only when no signal
// was noted (or it could not end the program).
void end_by_pending_signal();
// The same for a signal taken from the note (`take_pending_signal`); 0 returns.
void end_by_signal(int number);

}  // namespace korvel
