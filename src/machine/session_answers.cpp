// The session's answer board; see session_answers.h.
#include "machine/session_answers.h"

#include <atomic>
#include <chrono>
#include <cerrno>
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
}

bool SessionAnswers::map(int fd) {
  void* memory = mmap(nullptr, kBoardBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (memory == MAP_FAILED) return false;
  memory_ = static_cast<unsigned char*>(memory);
  return true;
}

bool SessionAnswers::create(const std::string& path, std::string& error) {
  unlink(path.c_str());
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(kBoardBytes)) != 0) {
    error = "cannot make the answer board " + path + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    return false;
  }
  if (!map(fd)) {
    error = "cannot map the answer board " + path + ": " + std::strerror(errno);
    return false;
  }
  std::memcpy(memory_, kMagic, sizeof kMagic);
  return true;
}

bool SessionAnswers::open(const std::string& path) {
  // The path comes from the environment: whatever it names is opened without
  // becoming the terminal or waiting on it, and kept only if it is a board.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
      info.st_size != static_cast<off_t>(kBoardBytes)) {
    close(fd);
    return false;
  }
  if (!map(fd)) return false;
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

bool SessionAnswers::await(std::uint32_t slot, std::uint32_t ticket, int timeout_ms) const {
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
    if (left <= 0 || pending_signal() != 0) return false;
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
