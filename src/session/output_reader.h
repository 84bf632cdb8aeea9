// The reader of the inside's output: a thread of its own reads the
// pseudo-terminal's master side into a bounded buffer while the host's loop
// takes in what came before, so that the system's reads of a flood (at most a
// few kilobytes each, most of what a flood costs) run beside the emulator
// instead of before it. An event descriptor is readable while output or the end
// of output waits to be taken; a full buffer stops the reading, so a flood waits
// in the terminal as it would for the loop's own reads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace korvel {

class OutputReader {
 public:
  // What is read ahead of the loop before the reading waits.
  static constexpr std::size_t kBound = 64 * 1024;
  // A take of this much or more starts a flood (the terminal hands over at most
  // 4 KB a read). While a flood comes, the loop is woken for kFloodWake, or
  // takes what came when it next looks, within kFloodLook: a wake for every read
  // of the terminal would cost the flood more than the reading. Smaller output,
  // as a call's barrier, wakes the loop at once.
  static constexpr std::size_t kFloodStart = 2 * 1024;
  static constexpr std::size_t kFloodWake = 32 * 1024;
  static constexpr auto kFloodLook = std::chrono::milliseconds(1);

  // Reads `master` (non-blocking) once started, until stopped or until every
  // program inside has closed the terminal.
  explicit OutputReader(int master) : master_(master) {}
  ~OutputReader() { stop(); }
  OutputReader(const OutputReader&) = delete;
  OutputReader& operator=(const OutputReader&) = delete;

  // Starts the thread, with every signal but the faults blocked in it: they are
  // the loop's. False, with `error` set, when it cannot be started.
  bool start(std::string& error);
  // Ends the thread: what it read stays to be taken, the rest stays in the
  // terminal.
  void stop();

  // Readable while output, or the end of it, waits to be taken.
  int event_fd() const { return event_; }
  // What was read since the last take, in `bytes` (whose old contents go); false
  // when nothing was waiting. A take of kFloodStart or more makes the reader
  // take the output that follows for a flood; a smaller one ends that.
  bool take(std::string& bytes);
  // Whether the loop is to take output again within kFloodLook, unwoken.
  bool flooding() const;
  // Every program inside has closed the terminal and its last output is taken.
  bool ended();

 private:
  void read_on();
  // Makes the event descriptor readable, or not, as `waiting` says; under the lock.
  void signal(bool waiting);

  int master_;
  int event_ = -1;
  int wake_[2] = {-1, -1};  // a pipe that ends the thread's wait on the terminal
  std::thread thread_;
  mutable std::mutex lock_;
  std::condition_variable room_;  // the buffer has room again, or the thread is to end
  std::string buffer_;
  bool ended_ = false;
  bool stopping_ = false;
  bool signalled_ = false;
  bool flooding_ = false;
};

}  // namespace korvel
