// The session's answer board; see session_answers.h.
#include "session_protocol/session_answers.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <linux/futex.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "system/process_gone.h"
#include "system/signals.h"

namespace korvel {
namespace {

// The board: a header (what it is, the next ticket), then the slots, each the
// process that holds it and the ticket last answered in it.
constexpr char kMagic[8] = {'K', 'V', 'A', 'N', 'S', 'W', 'R', '1'};
constexpr std::size_t kTicketAt = 8;
constexpr std::size_t kSlotsAt = 64;
constexpr std::size_t kBoardBytes = kSlotsAt + SessionAnswers::kSlots * 8;
// The board's size is fixed for good once it is made.
constexpr int kSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;

std::atomic_ref<std::uint32_t> word_at(unsigned char* memory, std::size_t offset) {
  return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(memory + offset));
}
std::size_t owner_at(std::uint32_t slot) { return kSlotsAt + std::size_t{slot} * 8; }
std::size_t answer_at(std::uint32_t slot) { return owner_at(slot) + 4; }

constexpr auto kSpin = std::chrono::microseconds(150);

long long now_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

SessionAnswers::~SessionAnswers() {
  if (memory_ != nullptr) munmap(memory_, kBoardBytes);
  if (fd_ >= 0) close(fd_);
}

bool SessionAnswers::map(int fd) {
  void* memory = mmap(nullptr, kBoardBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) return false;
  memory_ = static_cast<unsigned char*>(memory);
  return true;
}

bool SessionAnswers::create(std::string& error) {
  const int fd = memfd_create("korvel-answers", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0 || fchmod(fd, 0600) != 0 || ftruncate(fd, static_cast<off_t>(kBoardBytes)) != 0 ||
      fcntl(fd, F_ADD_SEALS, kSeals) != 0 || !map(fd)) {
    error = std::string("cannot make the answer board: ") + std::strerror(errno);
    if (fd >= 0) close(fd);
    return false;
  }
  fd_ = fd;
  std::memcpy(memory_, kMagic, sizeof kMagic);
  return true;
}

bool SessionAnswers::open(long pid, int fd) {
  // Whatever the descriptor is, it is opened without becoming the terminal or
  // waiting on it, and kept only if it is a board: sealed against shrinking first
  // (only then can its size be trusted to stay), then of the board's size.
  const std::string path = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
  const int board = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (board < 0) return false;
  const int seals = fcntl(board, F_GET_SEALS);
  struct stat info {};
  const bool kept = seals >= 0 && (seals & F_SEAL_SHRINK) != 0 && fstat(board, &info) == 0 &&
                    S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
                    info.st_size == static_cast<off_t>(kBoardBytes) && map(board);
  close(board);
  if (!kept) return false;
  if (std::memcmp(memory_, kMagic, sizeof kMagic) != 0) {
    munmap(memory_, kBoardBytes);
    memory_ = nullptr;
    return false;
  }
  return true;
}

bool SessionAnswers::claim(long pid, std::uint32_t& slot, std::uint32_t& ticket) {
  if (memory_ == nullptr) return false;
  const auto me = static_cast<std::uint32_t>(pid);
  const auto start = static_cast<std::uint32_t>(pid) % kSlots;
  bool taken = false;
  // A free slot first; failing that, one whose holder has died holding it.
  for (int pass = 0; pass < 2 && !taken; ++pass) {
    for (std::uint32_t i = 0; i < kSlots && !taken; ++i) {
      slot = (start + i) % kSlots;
      std::uint32_t owner = word_at(memory_, owner_at(slot)).load();
      if (pass == 0 ? owner != 0 : owner == 0 || !process_gone(owner)) continue;
      taken = word_at(memory_, owner_at(slot)).compare_exchange_strong(owner, me);
    }
  }
  if (!taken) return false;
  do {
    ticket = word_at(memory_, kTicketAt).fetch_add(1) + 1;
  } while (ticket == 0);
  word_at(memory_, answer_at(slot)).store(0);
  return true;
}

bool SessionAnswers::await(std::uint32_t slot, std::uint32_t ticket, int timeout_ms, bool through_signals) const {
  if (memory_ == nullptr || slot >= kSlots) return false;
  auto* word = reinterpret_cast<std::uint32_t*>(memory_ + answer_at(slot));
  // The session answers within tens of microseconds when it is idle: a short spin
  // first spares the call the wake-up of a sleep.
  const auto spin_until = std::chrono::steady_clock::now() + kSpin;
  while (std::chrono::steady_clock::now() < spin_until) {
    if (std::atomic_ref<std::uint32_t>(*word).load() == ticket) return true;
  }
  const long long deadline = now_ms() + timeout_ms;
  for (;;) {
    const std::uint32_t seen = std::atomic_ref<std::uint32_t>(*word).load();
    if (seen == ticket) return true;
    const long long left = deadline - now_ms();
    if (left <= 0 || (pending_signal() != 0 && !through_signals)) return false;
    const timespec wait{static_cast<time_t>(left / 1000), static_cast<long>(left % 1000) * 1000000L};
    // Woken by the session, by a signal, or when the word is no longer `seen`.
    syscall(SYS_futex, word, FUTEX_WAIT, seen, &wait, nullptr, 0);
  }
}

void SessionAnswers::free(std::uint32_t slot) {
  if (memory_ == nullptr || slot >= kSlots) return;
  word_at(memory_, answer_at(slot)).store(0);
  word_at(memory_, owner_at(slot)).store(0);
}

bool SessionAnswers::answer(std::uint32_t slot, long pid, std::uint32_t ticket) {
  if (memory_ == nullptr || slot >= kSlots || pid <= 0) return false;
  if (word_at(memory_, owner_at(slot)).load() != static_cast<std::uint32_t>(pid)) return false;
  word_at(memory_, answer_at(slot)).store(ticket);
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(memory_ + answer_at(slot)), FUTEX_WAKE, 1, nullptr, nullptr,
          0);
  return true;
}

}  // namespace korvel
