// The reader of the inside's output: a thread of its own reads the
// pseudo-terminal's master side into a bounded buffer while the host's loop
// takes in what came before, so that the system's reads of a flood (at most a
// few kilobytes each, most of what a flood costs) run beside the emulator
// instead of before it. An event descriptor is readable while output or the end
// of output waits to be taken; a full buffer stops the reading, so a flood waits
// in the terminal as it would for the loop's own reads.
#pragma once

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
  // when nothing was waiting.
  bool take(std::string& bytes);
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
  std::mutex lock_;
  std::condition_variable room_;  // the buffer has room again, or the thread is to end
  std::string buffer_;
  bool ended_ = false;
  bool stopping_ = false;
  bool signalled_ = false;
};

}  // namespace korvel
