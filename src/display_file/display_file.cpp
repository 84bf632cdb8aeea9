// The display file's layout, lock and write-back; see display_file.h.
#include "display_file/display_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

// The checksum's functions are compiled in with this file, so that the link
// places the few a call runs among its other functions, where the library's
// archive would bring all its 30 KB of code along; its state lives on the stack.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include "system/fd_io.h"
#include "system/process_status.h"
#include "system/signals.h"

namespace korvel {
namespace {

// Each copy begins with the magic, which also names its checksum: the copies of
// earlier korvels carry FNV-1a, those written now XXH3 (64 bits), which costs a
// call far less. Both are read.
constexpr char kFnvMagic[8] = {'K', 'R', 'V', 'L', 'D', 'S', 'P', '1'};
constexpr char kMagic[8] = {'K', 'R', 'V', 'L', 'D', 'S', 'P', '2'};
// Layout of one copy: magic, sequence, cells, the other fields, the pending keys,
// the terminal's answers to cursor reports (the rest of their room kept zero for
// fields to come), and last the checksum of everything before it.
constexpr std::size_t kSequenceAt = 8;
constexpr std::size_t kCellsAt = 16;
constexpr std::size_t kFieldsAt = kCellsAt + kCellBytes;
constexpr std::size_t kKeysAt = kFieldsAt + 8;
constexpr std::size_t kReportsAt = kKeysAt + kMaxPendingKeys;
constexpr std::size_t kMissesAt = kReportsAt + 2 * kKeptRoundTrips;
constexpr std::size_t kSilentSinceAt = kReportsAt + 16;
static_assert(kReportsAt + 64 + 8 == kDisplayCopyBytes);
// The first layout ended with the pending keys. Its files are still read, with
// the terminal's answers as on a fresh display, and are written over in the
// present layout.
constexpr std::size_t kFirstCopyBytes = 4096;
static_assert(kReportsAt + 8 == kFirstCopyBytes);
// A wait for the lock that lasts this long is told on standard error.
constexpr auto kLockWaitTold = std::chrono::seconds(2);
// A copy's bytes before its cells (its head) and after them (its tail).
constexpr std::size_t kHeadBytes = kCellsAt;
constexpr std::size_t kTailBytes = kDisplayCopyBytes - kFieldsAt;

// One copy in its three parts, the cells apart from the rest: a call reads and
// writes them straight from and into the display's own cells, so that no copy of
// the file's 8 KB is made on the way. Offsets in the tail are the copy's less
// kFieldsAt.
struct CopyParts {
  const unsigned char* head;
  const unsigned char* cells;
  const unsigned char* tail;
  std::size_t copy_bytes;
  std::size_t tail_bytes() const { return copy_bytes - kFieldsAt; }
};

void put_u64(unsigned char* out, unsigned long long v) {
  for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

unsigned long long get_u64(const unsigned char* in) {
  unsigned long long v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | in[i];
  return v;
}

bool is_magic(const unsigned char* bytes, const char (&magic)[8]) { return std::memcmp(bytes, magic, 8) == 0; }
bool is_either_magic(const unsigned char* bytes) { return is_magic(bytes, kMagic) || is_magic(bytes, kFnvMagic); }
// A file shorter than the magic that holds its start: a display file whose first
// write was cut off (the two magics differ only in their last byte).
bool is_cut_magic(const unsigned char* bytes, long long size) {
  return size < static_cast<long long>(sizeof kMagic) && std::memcmp(bytes, kMagic, static_cast<std::size_t>(size)) == 0;
}

unsigned long long fnv1a(unsigned long long hash, const unsigned char* data, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    hash ^= data[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

// The checksum of everything in the copy before it, of the kind its magic names.
unsigned long long checksum(const CopyParts& copy) {
  const std::size_t tail = copy.tail_bytes() - 8;
  if (is_magic(copy.head, kFnvMagic)) {
    unsigned long long hash = fnv1a(1469598103934665603ull, copy.head, kHeadBytes);
    return fnv1a(fnv1a(hash, copy.cells, kCellBytes), copy.tail, tail);
  }
  XXH3_state_t state;
  XXH3_64bits_reset(&state);
  XXH3_64bits_update(&state, copy.head, kHeadBytes);
  XXH3_64bits_update(&state, copy.cells, kCellBytes);
  XXH3_64bits_update(&state, copy.tail, tail);
  return XXH3_64bits_digest(&state);
}

// The copy holds a display: a magic, its checksum, and fields a display can have.
bool is_whole(const CopyParts& copy) {
  if (!is_either_magic(copy.head)) return false;
  if (get_u64(copy.tail + copy.tail_bytes() - 8) != checksum(copy)) return false;
  const unsigned char* f = copy.tail;
  return f[0] >= 1 && f[0] <= kScreenColumns && f[1] >= 1 && f[1] <= kScreenRows && f[5] <= 1 && f[6] <= 1 &&
         f[7] <= kMaxPendingKeys;
}

// Every field of a whole copy but its cells into `state`.
void take_fields(const CopyParts& copy, DisplayState& state) {
  const unsigned char* f = copy.tail;
  state.cursor_column = f[0];
  state.cursor_row = f[1];
  state.cursor_start = f[2];
  state.cursor_end = f[3];
  state.video_mode = f[4];
  state.break_check = f[5] == 1;
  state.terminal_silent = f[6] == 1;
  state.pending_key_count = f[7];
  std::memcpy(state.pending_keys.data(), copy.tail + (kKeysAt - kFieldsAt), kMaxPendingKeys);
  state.reports = ReportHistory{};
  if (copy.copy_bytes == kDisplayCopyBytes) {
    const unsigned char* reports = copy.tail + (kReportsAt - kFieldsAt);
    for (std::size_t i = 0; i < kKeptRoundTrips; ++i) {
      state.reports.round_trips_ms[i] = static_cast<std::uint16_t>(reports[2 * i] | reports[2 * i + 1] << 8);
    }
    state.reports.misses = copy.tail[kMissesAt - kFieldsAt];
    state.reports.silent_since = static_cast<std::int64_t>(get_u64(copy.tail + (kSilentSinceAt - kFieldsAt)));
  }
}

// The head and the tail of a copy of `state` in the present layout, or in the
// first when `copy_bytes` is kFirstCopyBytes (the tail then ends with the
// checksum after the pending keys), its checksum taken over the state's cells.
void put_head_and_tail(const DisplayState& state, unsigned long long sequence, unsigned char* head,
                       unsigned char* tail, std::size_t copy_bytes = kDisplayCopyBytes) {
  std::memcpy(head, kMagic, sizeof kMagic);
  put_u64(head + kSequenceAt, sequence);
  std::memset(tail, 0, kTailBytes);
  tail[0] = state.cursor_column;
  tail[1] = state.cursor_row;
  tail[2] = state.cursor_start;
  tail[3] = state.cursor_end;
  tail[4] = state.video_mode;
  tail[5] = state.break_check ? 1 : 0;
  tail[6] = state.terminal_silent ? 1 : 0;
  tail[7] = state.pending_key_count;
  std::memcpy(tail + (kKeysAt - kFieldsAt), state.pending_keys.data(), kMaxPendingKeys);
  unsigned char* reports = tail + (kReportsAt - kFieldsAt);
  for (std::size_t i = 0; i < kKeptRoundTrips; ++i) {
    reports[2 * i] = static_cast<unsigned char>(state.reports.round_trips_ms[i]);
    reports[2 * i + 1] = static_cast<unsigned char>(state.reports.round_trips_ms[i] >> 8);
  }
  tail[kMissesAt - kFieldsAt] = state.reports.misses;
  put_u64(tail + (kSilentSinceAt - kFieldsAt), static_cast<unsigned long long>(state.reports.silent_since));
  const CopyParts copy{head, state.video_cells.data(), tail, copy_bytes};
  put_u64(tail + copy.tail_bytes() - 8, checksum(copy));
}

// The size of the copies in a file of `size` bytes, or 0 when it holds neither
// layout. A file longer than the first layout and shorter than the present one is
// one of the first whose write in the present layout was cut off: its first copy
// still stands.
std::size_t copy_bytes_of(off_t size) {
  if (size == static_cast<off_t>(kDisplayFileBytes)) return kDisplayCopyBytes;
  if (size >= static_cast<off_t>(2 * kFirstCopyBytes) && size < static_cast<off_t>(kDisplayFileBytes)) {
    return kFirstCopyBytes;
  }
  return 0;
}

iovec piece(const void* data, std::size_t length) { return {const_cast<void*>(data), length}; }

// A fresh display in `state`, in a frame of its own, so that the fresh display's
// 4 KB are not in every read's frame, deepening the stack a call runs on.
[[gnu::noinline]] void make_fresh(DisplayState& state) { state = DisplayState::fresh(); }

}  // namespace

void encode_display_copy(const DisplayState& state, unsigned long long sequence, unsigned char* out) {
  put_head_and_tail(state, sequence, out, out + kFieldsAt);
  std::memcpy(out + kCellsAt, state.video_cells.data(), kCellBytes);
}

bool decode_display_copy(const unsigned char* in, DisplayState& state, unsigned long long& sequence,
                         std::size_t copy_bytes) {
  const CopyParts copy{in, in + kCellsAt, in + kFieldsAt, copy_bytes};
  if (!is_whole(copy)) return false;
  sequence = get_u64(in + kSequenceAt);
  std::memcpy(state.video_cells.data(), copy.cells, kCellBytes);
  take_fields(copy, state);
  return true;
}

DisplayFile::~DisplayFile() {
  if (fd_ >= 0) close(fd_);
}

void DisplayFile::open_file() {
  fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  writable_ = fd_ >= 0;
  if (fd_ < 0) {
    open_errno_ = errno;
    fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  }
}

DisplayFile::Taken DisplayFile::wait_for_lock(OnEndSignal on_end) {
  // The lock is tried rather than waited for in the kernel, so that the sleeps in
  // between can end on a signal with no moment in which one is missed. A free
  // lock is taken even after an end signal: the call that ends then writes back
  // what its way out puts right (the cursor it hid).
  // The clock is read only once the lock is found held.
  std::optional<std::chrono::steady_clock::time_point> start;
  // When a way out that waits first saw the end signal.
  std::optional<std::chrono::steady_clock::time_point> ending_since;
  auto pause = std::chrono::microseconds(500);
  // Stops are held from just before each try: a call stopped while it holds the
  // lock stops only once it has written back and let go. A stop that came during
  // a try that failed is taken at once, nothing held.
  for (;;) {
    hold_stops();
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return Taken::kRead;
    // A file system without locks: the display is used unlocked, as before.
    if (errno != EWOULDBLOCK && errno != EINTR) return Taken::kRead;
    if (release_stops()) stop_now();
    if (pending_signal() != 0 && on_end == OnEndSignal::kEndAtOnce) return Taken::kInterrupted;
    const auto now = std::chrono::steady_clock::now();
    if (!start) start = now;
    if (pending_signal() != 0) {
      // A way out with something to put back waits on from the signal, up to the
      // bound, and ends at once on a second signal.
      if (!ending_since) ending_since = now;
      if (now - *ending_since >= kWayOutLockBound || end_signals_noted() > 1) {
        tell_about_lock("ending without writing back");
        return Taken::kInterrupted;
      }
    } else {
      if (lock_bound_ && now - *start >= *lock_bound_) return Taken::kBusy;
      if (!wait_told_ && now - *start >= kLockWaitTold) {
        wait_told_ = true;
        tell_about_lock("waiting for");
      }
    }
    if (ending_since) {
      sleep_until_second_signal(std::min(now + pause, *ending_since + kWayOutLockBound));
    } else {
      sleep_until_signalled(now + pause);
    }
    pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(4));
  }
}

DisplayFile::Taken DisplayFile::lock_and_read(DisplayState& state, OnEndSignal on_end) {
  if (fd_ < 0) open_file();
  newest_copy_ = -1;
  sequence_ = 0;
  file_has_layout_ = false;
  first_layout_ = false;
  file_cut_short_ = false;
  wait_told_ = false;
  read_as_display_ = false;
  if (fd_ < 0) {
    // A display file is not opened through a link (another user's file could be
    // named there): one named through a link is refused in words that say so.
    struct stat link {};
    if (open_errno_ == ELOOP && lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      return refuse(path_ + " is a symbolic link; a display file is not opened through one");
    }
    make_fresh(state);
    return Taken::kRead;
  }
  if (const Taken locked = wait_for_lock(on_end); locked != Taken::kRead) return locked;
  struct stat info {};
  if (fstat(fd_, &info) != 0) return refuse("cannot read the display file " + path_ + ": " + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return refuse(path_ + " is not a display file; it is left as it is");
  // The first copy's head tells a display file before anything is read into the
  // display; a file whose first copy is damaged is known by the second's magic.
  unsigned char first_head[kHeadBytes] = {};
  long long size = info.st_size;
  if (size > 0) {
    const ssize_t n = pread_all(fd_, first_head, kHeadBytes, 0);
    if (n < 0) return refuse_unreadable();
    // Less than its size promised: another process cut the file meanwhile, and it
    // is taken at the length it has now.
    if (n < std::min<long long>(size, kHeadBytes)) {
      size = n;
      file_cut_short_ = true;
    }
  }
  if (size > 0 && !private_ && !is_either_magic(first_head) && !is_cut_magic(first_head, size) &&
      !marked_further_on(size)) {
    return refuse(path_ + " is not a display file; it is left as it is");
  }
  read_as_display_ = true;
  const std::size_t copy_bytes = copy_bytes_of(size);
  file_has_layout_ = copy_bytes == kDisplayCopyBytes;
  first_layout_ = copy_bytes == kFirstCopyBytes;
  if (copy_bytes > 0 && !read_newest_copy(first_head, copy_bytes, state)) return refuse_unreadable();
  if (newest_copy_ < 0) make_fresh(state);
  return Taken::kRead;
}

// The newest whole copy is the display, its cells read straight into the state's
// and each other field decoded: the first copy is read with the second's head,
// and the second copy only when its sequence is higher or the first is not whole
// (the first on a tie); the first again when the second, read over it, is not
// whole either. Without a whole copy newest_copy_ stays -1. False when a read
// fails.
bool DisplayFile::read_newest_copy(const unsigned char* first_head, std::size_t copy_bytes, DisplayState& state) {
  unsigned char second_head[kHeadBytes] = {};
  unsigned char tail[kTailBytes];
  const std::size_t tail_bytes = copy_bytes - kFieldsAt;
  unsigned char* cells = state.video_cells.data();
  const auto parts = [&](int copy) { return CopyParts{copy == 0 ? first_head : second_head, cells, tail, copy_bytes}; };
  // Reads a copy after its head: 1 when all of it came, 0 when not, -1 when the
  // read fails. A read that comes short finds the file shorter than its size said:
  // another process cut it meanwhile, and the write-back gives it its size again.
  const auto read = [&](int copy, bool with_second_head) {
    iovec pieces[] = {piece(cells, kCellBytes), piece(tail, tail_bytes), piece(second_head, kHeadBytes)};
    const std::size_t length = kCellBytes + tail_bytes + (with_second_head ? kHeadBytes : 0);
    const ssize_t n = preadv_all(fd_, pieces, with_second_head ? 3 : 2, static_cast<off_t>(copy * copy_bytes + kHeadBytes));
    if (n < 0) return -1;
    if (n < static_cast<ssize_t>(length)) file_cut_short_ = true;
    return n >= static_cast<ssize_t>(kCellBytes + tail_bytes) ? 1 : 0;
  };
  const auto take = [&](int copy) {
    const CopyParts taken = parts(copy);
    take_fields(taken, state);
    sequence_ = get_u64(taken.head + kSequenceAt);
    newest_copy_ = copy;
    return true;
  };
  const int first = read(0, true);
  if (first < 0) return false;
  const bool first_newer = get_u64(first_head + kSequenceAt) >= get_u64(second_head + kSequenceAt);
  if (first == 1 && first_newer && is_whole(parts(0))) return take(0);
  const int second = read(1, false);
  if (second < 0) return false;
  if (second == 1 && is_whole(parts(1))) return take(1);
  if (first_newer) return true;
  const int again = read(0, false);
  if (again < 0) return false;
  return again == 1 && is_whole(parts(0)) ? take(0) : true;
}

bool DisplayFile::marked_further_on(long long size) {
  for (const std::size_t at : {kFirstCopyBytes, kDisplayCopyBytes}) {
    unsigned char magic[sizeof kMagic];
    if (static_cast<long long>(at + sizeof magic) <= size &&
        pread_all(fd_, magic, sizeof magic, static_cast<off_t>(at)) == static_cast<ssize_t>(sizeof magic) &&
        is_either_magic(magic)) {
      return true;
    }
  }
  return false;
}

DisplayFile::Taken DisplayFile::refuse_unreadable() {
  return refuse("cannot read the display file " + path_ + ": " + std::strerror(errno ? errno : EIO));
}

DisplayFile::Taken DisplayFile::refuse(std::string reason) {
  error_ = std::move(reason);
  if (unlock()) stop_now();
  return Taken::kRefused;
}

bool DisplayFile::failed_to_write(int error_number) {
  error_ = "cannot write the display file " + path_ + ": " + std::strerror(error_number);
  return false;
}

bool DisplayFile::write_back(const DisplayState& state) {
  if (!writable_) return failed_to_write(open_errno_ ? open_errno_ : EBADF);
  if (!read_as_display_) {
    if (error_.empty()) error_ = "the display file " + path_ + " was not read under its lock";
    return false;
  }
  unsigned char head[kHeadBytes];
  unsigned char tail[kTailBytes];
  const unsigned char* cells = state.video_cells.data();
  if (first_layout_ && newest_copy_ != 0) {
    // A file of the first layout takes the present one through its second copy,
    // whose place covers the first layout's second copy but not its first: the new
    // display goes into that first copy beforehand, in the first layout, unless it
    // holds the newest display already. A write cut off anywhere leaves a whole
    // display in one layout or the other.
    put_head_and_tail(state, sequence_ + 1, head, tail, kFirstCopyBytes);
    iovec first[] = {piece(head, kHeadBytes), piece(cells, kCellBytes), piece(tail, kFirstCopyBytes - kFieldsAt)};
    if (!pwritev_all(fd_, first, 3, 0)) return failed_to_write(errno ? errno : ENOSPC);
  }
  put_head_and_tail(state, sequence_ + 1, head, tail);
  iovec pieces[] = {piece(head, kHeadBytes), piece(cells, kCellBytes), piece(tail, kTailBytes),
                    piece(head, kHeadBytes), piece(cells, kCellBytes), piece(tail, kTailBytes)};
  const int target = first_layout_ || (file_has_layout_ && newest_copy_ == 0) ? 1 : 0;
  if (!file_has_layout_ && !first_layout_) {
    // A new, empty or short display file: both copies' places are written in one
    // go, each with the new display, so that the file never lacks the display's
    // mark.
    if (!pwritev_all(fd_, pieces, 6, 0) || ftruncate(fd_, static_cast<off_t>(kDisplayFileBytes)) != 0) {
      return failed_to_write(errno ? errno : ENOSPC);
    }
  } else if (!pwritev_all(fd_, pieces, 3, static_cast<off_t>(target * kDisplayCopyBytes)) ||
             (file_cut_short_ && ftruncate(fd_, static_cast<off_t>(kDisplayFileBytes)) != 0)) {
    return failed_to_write(errno ? errno : ENOSPC);
  }
  file_cut_short_ = false;
  file_has_layout_ = true;
  first_layout_ = false;
  ++sequence_;
  newest_copy_ = target;
  return true;
}

std::string DisplayFile::holder_words() {
  const long holder = lock_holder();
  if (holder <= 0) return {};
  std::string words = ", held by process " + std::to_string(holder);
  ProcessStatus status;
  if (read_process_status(holder, status)) {
    const std::string state = process_state_words(status.state);
    words += " (" + status.name + (state.empty() ? "" : ", " + state) + ")";
  }
  return words;
}

// One line on standard error about the lock on the display file: the call waits
// long, and is not to be taken for one that hangs, or a way out could not put back
// what the call changed, so that a display left with its hidden cursor is
// understood. Who holds the display is said where the system tells.
void DisplayFile::tell_about_lock(const char* what) {
  const std::string line =
      std::string(program_invocation_short_name) + ": " + what + " the display file " + path_ + holder_words() + "\n";
  write_all(STDERR_FILENO, line.data(), line.size());
}

long DisplayFile::lock_holder() {
  if (fd_ < 0) open_file();
  struct stat info {};
  if (fd_ < 0 || fstat(fd_, &info) != 0) return 0;
  // The kernel's table of locks: "ID: FLOCK ADVISORY WRITE PID MAJOR:MINOR:INODE
  // START END", the device in hexadecimal.
  char device_and_inode[64];
  std::snprintf(device_and_inode, sizeof device_and_inode, " %02x:%02x:%llu ", major(info.st_dev),
                minor(info.st_dev), static_cast<unsigned long long>(info.st_ino));
  const int fd = open("/proc/locks", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::string table;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) table.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  for (std::size_t start = 0; start < table.size();) {
    std::size_t end = table.find('\n', start);
    if (end == std::string::npos) end = table.size();
    const std::string line = table.substr(start, end - start);
    start = end + 1;
    const std::size_t at = line.find(device_and_inode);
    const std::size_t kind = line.find(": FLOCK ");
    if (at == std::string::npos || kind == std::string::npos || line.find("->") != std::string::npos) continue;
    // The process id is the word just before the device.
    std::size_t pid_start = line.rfind(' ', at - 1);
    pid_start = pid_start == std::string::npos ? 0 : pid_start + 1;
    return std::strtol(line.c_str() + pid_start, nullptr, 10);
  }
  return 0;
}

bool DisplayFile::unlock() {
  if (fd_ >= 0) flock(fd_, LOCK_UN);
  return release_stops();
}

}  // namespace korvel
