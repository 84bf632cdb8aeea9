// The display file: keeps the display between calls, as video memory outlasts a
// program on the PC. The file holds two copies of the display, each with a sequence
// number and a checksum; a write-back overwrites the older copy in place, so a crash
// or kill at any moment leaves the old state or the new one, never a mixture, and no
// file is created per call. The display's cells go between the file and the display
// directly, in scattered reads and writes. An exclusive lock makes calls on one display take turns.
// A file that holds something else is never written: it was named by mistake.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "display/display.h"

namespace korvel {

class DisplayFile {
 public:
  explicit DisplayFile(std::string path) : path_(std::move(path)) {}
  ~DisplayFile();
  DisplayFile(const DisplayFile&) = delete;
  DisplayFile& operator=(const DisplayFile&) = delete;

  const std::string& path() const { return path_; }

  enum class Taken {
    kRead,         // the lock is held and the display read
    kInterrupted,  // an end signal came while the lock was held elsewhere: nothing was read
    kRefused,      // the file holds something else or cannot be read: it is left
                   // alone, and `error()` says why
    kBusy,         // another process held the lock for longer than the bound
  };
  // What a wait for a lock held elsewhere does on an end signal. A call that has
  // changed nothing ends at once. One that let go of a display it drew on (the
  // cursor it hid, the keys it leaves) waits up to kWayOutLockBound more, so that
  // its way out writes back what it puts right; past that, or on a second end
  // signal, it ends without, and says so on standard error.
  enum class OnEndSignal { kEndAtOnce, kWaitToPutBack };
  // Lock waits end after `bound` (none by default), for a program that must not
  // wait on another's lock: it tries again later.
  void set_lock_bound(std::chrono::milliseconds bound) { lock_bound_ = bound; }
  // The file is the program's own, made for it and removed at its end (a session's
  // private display): one that holds something else holds no display, and is
  // written over instead of refused.
  void set_private() { private_ = true; }
  // Opens (creating it when it is missing), waits for the lock and reads the
  // display. A missing, empty, short or corrupt display file reads as a fresh
  // display; a file without the display's mark is refused. A file of the first
  // layout is read, and written back in the present one, as are copies of the
  // earlier checksum. A file that cannot even be opened reads as fresh;
  // `write_back` then fails. One named through a symbolic link is refused. The
  // wait for a lock held elsewhere ends on an end signal as `on_end` says; one
  // that lasts two seconds is told once on standard error, with the holder where
  // the system names it. A refused file leaves `state` as it was; a read that
  // fails halfway may leave part of a copy in it.
  Taken lock_and_read(DisplayState& state, OnEndSignal on_end = OnEndSignal::kEndAtOnce);
  // Writes the state back (the older copy overwritten in place) and keeps the lock.
  // False, with `error()` set, when the file cannot be written or was not read
  // under the lock as a display file.
  bool write_back(const DisplayState& state);
  // Lets go of the lock. True when a stop came while it was held: the caller
  // stops now (`stop_now`), once it has done what must come before.
  bool unlock();

  const std::string& error() const { return error_; }
  // After `lock_and_read`: the wait for the lock was told on standard error, which
  // may be the terminal the display is shown on.
  bool wait_told() const { return wait_told_; }
  // After `lock_and_read` or `write_back`: whether the file holds a whole copy of
  // the display, and the sequence number of the newest one (every write-back
  // numbers its copy one higher).
  bool holds_display() const { return newest_copy_ >= 0; }
  unsigned long long sequence() const { return sequence_; }
  // The process that holds the file's lock now, or 0 (none, or not known).
  long lock_holder();

 private:
  void open_file();
  // Waits for the lock: kRead once it is held, or why not.
  Taken wait_for_lock(OnEndSignal on_end);
  // "korvel: `what` the display file PATH, held by ..." on standard error.
  void tell_about_lock(const char* what);
  // ", held by process 1234 (korvel, stopped)", as much as the system names.
  std::string holder_words();
  // Lets go of the lock of a file that is not used; `reason` becomes the error.
  Taken refuse(std::string reason);
  Taken refuse_unreadable();
  // A file without the mark at its start that has one where a second copy begins.
  bool marked_further_on(long long size);
  bool read_newest_copy(const unsigned char* first_head, std::size_t copy_bytes, DisplayState& state);
  bool failed_to_write(int error_number);

  std::string path_;
  std::optional<std::chrono::milliseconds> lock_bound_;
  bool private_ = false;
  int fd_ = -1;
  bool writable_ = false;
  bool read_as_display_ = false;  // locked, and the file is a display file or empty
  int open_errno_ = 0;
  bool file_has_layout_ = false;  // both copies' places exist in the file
  bool first_layout_ = false;     // the file is of the first layout: written over through its second copy
  bool file_cut_short_ = false;   // shorter when read than its size said
  bool wait_told_ = false;
  unsigned long long sequence_ = 0;
  int newest_copy_ = -1;
  std::string error_;
};

// Encodes and decodes one copy; exposed for the tests and the companion.
// `copy_bytes` is the size of the copies in the file: the present layout's, or
// 4096 for the first layout, which had no room for the terminal's answers. A
// whole copy sets every field of `state`; one that is not leaves it untouched.
// How long a way out waits for the lock to write back what it puts right: other
// calls hold it for a millisecond or two, and an end asked for must come soon.
inline constexpr auto kWayOutLockBound = std::chrono::milliseconds(500);

inline constexpr std::size_t kDisplayCopyBytes = 4160;
inline constexpr std::size_t kDisplayFileBytes = 2 * kDisplayCopyBytes;
void encode_display_copy(const DisplayState& state, unsigned long long sequence, unsigned char* out);
bool decode_display_copy(const unsigned char* in, DisplayState& state, unsigned long long& sequence,
                         std::size_t copy_bytes = kDisplayCopyBytes);

}  // namespace korvel
