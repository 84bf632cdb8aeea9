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

#include "system/fd_io.h"
#include "system/signals.h"

namespace korvel {
namespace {

constexpr char kMagic[8] = {'K', 'R', 'V', 'L', 'D', 'S', 'P', '1'};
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

unsigned long long checksum(const unsigned char* data, std::size_t n) {
  unsigned long long hash = 1469598103934665603ull;  // FNV-1a
  for (std::size_t i = 0; i < n; ++i) {
    hash ^= data[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

void put_u64(unsigned char* out, unsigned long long v) {
  for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

unsigned long long get_u64(const unsigned char* in) {
  unsigned long long v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | in[i];
  return v;
}

// A display file begins each copy with the magic, in either layout; a file being
// written for the first time has at least the first copy's start.
bool has_display_mark(const unsigned char* bytes, std::size_t n) {
  for (const std::size_t at : {std::size_t{0}, kFirstCopyBytes, kDisplayCopyBytes}) {
    if (at + sizeof kMagic <= n && std::memcmp(bytes + at, kMagic, sizeof kMagic) == 0) return true;
  }
  return false;
}

// The size of the copies in a file of `size` bytes, or 0 when it holds neither layout.
std::size_t copy_bytes_of(off_t size) {
  if (size == static_cast<off_t>(kDisplayFileBytes)) return kDisplayCopyBytes;
  if (size == static_cast<off_t>(2 * kFirstCopyBytes)) return kFirstCopyBytes;
  return 0;
}

}  // namespace

void encode_display_copy(const DisplayState& state, unsigned long long sequence, unsigned char* out) {
  std::memset(out, 0, kDisplayCopyBytes);
  std::memcpy(out, kMagic, sizeof kMagic);
  put_u64(out + kSequenceAt, sequence);
  std::memcpy(out + kCellsAt, state.video_cells.data(), kCellBytes);
  unsigned char* f = out + kFieldsAt;
  f[0] = state.cursor_column;
  f[1] = state.cursor_row;
  f[2] = state.cursor_start;
  f[3] = state.cursor_end;
  f[4] = state.video_mode;
  f[5] = state.break_check ? 1 : 0;
  f[6] = state.terminal_silent ? 1 : 0;
  f[7] = state.pending_key_count;
  std::memcpy(out + kKeysAt, state.pending_keys.data(), kMaxPendingKeys);
  for (std::size_t i = 0; i < kKeptRoundTrips; ++i) {
    out[kReportsAt + 2 * i] = static_cast<unsigned char>(state.reports.round_trips_ms[i]);
    out[kReportsAt + 2 * i + 1] = static_cast<unsigned char>(state.reports.round_trips_ms[i] >> 8);
  }
  out[kMissesAt] = state.reports.misses;
  put_u64(out + kSilentSinceAt, static_cast<unsigned long long>(state.reports.silent_since));
  put_u64(out + kDisplayCopyBytes - 8, checksum(out, kDisplayCopyBytes - 8));
}

bool decode_display_copy(const unsigned char* in, DisplayState& state, unsigned long long& sequence,
                         std::size_t copy_bytes) {
  const std::size_t checksum_at = copy_bytes - 8;
  if (std::memcmp(in, kMagic, sizeof kMagic) != 0) return false;
  if (get_u64(in + checksum_at) != checksum(in, checksum_at)) return false;
  const unsigned char* f = in + kFieldsAt;
  if (f[0] < 1 || f[0] > kScreenColumns || f[1] < 1 || f[1] > kScreenRows || f[5] > 1 || f[6] > 1 ||
      f[7] > kMaxPendingKeys) {
    return false;
  }
  sequence = get_u64(in + kSequenceAt);
  std::memcpy(state.video_cells.data(), in + kCellsAt, kCellBytes);
  state.cursor_column = f[0];
  state.cursor_row = f[1];
  state.cursor_start = f[2];
  state.cursor_end = f[3];
  state.video_mode = f[4];
  state.break_check = f[5] == 1;
  state.terminal_silent = f[6] == 1;
  state.pending_key_count = f[7];
  std::memcpy(state.pending_keys.data(), in + kKeysAt, kMaxPendingKeys);
  state.reports = ReportHistory{};
  if (copy_bytes == kDisplayCopyBytes) {
    for (std::size_t i = 0; i < kKeptRoundTrips; ++i) {
      state.reports.round_trips_ms[i] =
          static_cast<std::uint16_t>(in[kReportsAt + 2 * i] | in[kReportsAt + 2 * i + 1] << 8);
    }
    state.reports.misses = in[kMissesAt];
    state.reports.silent_since = static_cast<std::int64_t>(get_u64(in + kSilentSinceAt));
  }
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

DisplayFile::Taken DisplayFile::wait_for_lock() {
  // The lock is tried rather than waited for in the kernel, so that the sleeps in
  // between can end on a signal with no moment in which one is missed. A free
  // lock is taken even after an end signal: the call that ends then writes back
  // what its way out puts right (the cursor it hid).
  const auto start = std::chrono::steady_clock::now();
  auto pause = std::chrono::microseconds(500);
  for (;;) {
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return Taken::kRead;
    // A file system without locks: the display is used unlocked, as before.
    if (errno != EWOULDBLOCK && errno != EINTR) return Taken::kRead;
    if (pending_signal() != 0) return Taken::kInterrupted;
    const auto now = std::chrono::steady_clock::now();
    if (lock_bound_ && now - start >= *lock_bound_) return Taken::kBusy;
    sleep_until_signalled(now + pause);
    pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(4));
  }
}

DisplayFile::Taken DisplayFile::lock_and_read(DisplayState& state) {
  if (fd_ < 0) open_file();
  newest_copy_ = -1;
  sequence_ = 0;
  file_has_layout_ = false;
  read_as_display_ = false;
  if (fd_ < 0) {
    state = DisplayState::fresh();
    return Taken::kRead;
  }
  if (const Taken locked = wait_for_lock(); locked != Taken::kRead) return locked;
  struct stat info {};
  if (fstat(fd_, &info) != 0) return refuse("cannot read the display file " + path_ + ": " + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return refuse(path_ + " is not a display file; it is left as it is");
  unsigned char bytes[kDisplayFileBytes];
  const auto head = static_cast<std::size_t>(std::min<off_t>(info.st_size, kDisplayFileBytes));
  if (head > 0 && pread_all(fd_, bytes, head, 0) != static_cast<ssize_t>(head)) {
    return refuse("cannot read the display file " + path_ + ": " + std::strerror(errno ? errno : EIO));
  }
  if (head > 0 && !has_display_mark(bytes, head) && !private_) {
    return refuse(path_ + " is not a display file; it is left as it is");
  }
  read_as_display_ = true;
  const std::size_t copy_bytes = copy_bytes_of(info.st_size);
  file_has_layout_ = copy_bytes == kDisplayCopyBytes;
  // The newest whole copy is the display, each of its fields decoded into the
  // state: the copy of the higher sequence (the first on a tie) is decoded, and
  // the other only when that one is not whole. Without a whole copy, a fresh
  // display.
  if (copy_bytes > 0) {
    const int newer = get_u64(bytes + copy_bytes + kSequenceAt) > get_u64(bytes + kSequenceAt) ? 1 : 0;
    for (const int copy : {newer, 1 - newer}) {
      if (decode_display_copy(bytes + copy * copy_bytes, state, sequence_, copy_bytes)) {
        newest_copy_ = copy;
        return Taken::kRead;
      }
    }
  }
  state = DisplayState::fresh();
  return Taken::kRead;
}

DisplayFile::Taken DisplayFile::refuse(std::string reason) {
  error_ = std::move(reason);
  flock(fd_, LOCK_UN);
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
  unsigned char bytes[kDisplayFileBytes] = {};
  const int target = file_has_layout_ && newest_copy_ == 0 ? 1 : 0;
  encode_display_copy(state, sequence_ + 1, bytes);
  if (!file_has_layout_) {
    // A new, empty or short display file, or one of the first layout: both copies'
    // places are written in one go, the new display first, so that the file never
    // lacks the display's mark.
    if (!pwrite_all(fd_, bytes, kDisplayFileBytes, 0) || ftruncate(fd_, static_cast<off_t>(kDisplayFileBytes)) != 0) {
      return failed_to_write(errno ? errno : ENOSPC);
    }
    file_has_layout_ = true;
  } else if (!pwrite_all(fd_, bytes, kDisplayCopyBytes, static_cast<off_t>(target * kDisplayCopyBytes))) {
    return failed_to_write(errno ? errno : ENOSPC);
  }
  ++sequence_;
  newest_copy_ = target;
  return true;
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

void DisplayFile::unlock() {
  if (fd_ >= 0) flock(fd_, LOCK_UN);
}

}  // namespace korvel
