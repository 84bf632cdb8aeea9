// Playing samples through the tone helper; see sound_output.h. The helper's
// standard input and output are one end of a socket pair: the samples go in, one
// byte comes back once the device is open. Sending on a socket never raises
// SIGPIPE when the helper is gone, and the helper's own messages (the dynamic
// loader's, should libasound be missing) go to /dev/null, not onto the screen.
#include "sound/sound_output.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "system/signals.h"

extern char** environ;

namespace korvel {
namespace {

// How long the helper may take to open the device before the bell stands in.
constexpr int kOpenTimeoutMilliseconds = 2000;

bool is_program(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

std::string this_program() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) return {};
  return std::string(path, static_cast<std::size_t>(n));
}

// Starts the helper on `end` of the socket pair; -1 when it cannot be started.
pid_t start_helper(const std::string& helper, unsigned sample_rate, int end) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, end, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, end, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The helper runs with no signal blocked, whatever this call's wait had blocked,
  // so that an interrupt key or a stop reaches it too.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

  std::string rate = std::to_string(sample_rate);
  char* argv[] = {const_cast<char*>(helper.c_str()), rate.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, helper.c_str(), &actions, &attributes, argv, environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// True once the helper's byte arrives; false when it ends without one, takes too
// long, or an end signal arrives first.
bool helper_answers(int socket) {
  if (poll_until_signalled(socket, kOpenTimeoutMilliseconds) <= 0) return false;
  char byte = 0;
  ssize_t n;
  do {
    n = read(socket, &byte, 1);
  } while (n < 0 && errno == EINTR && pending_signal() == 0);
  return n == 1;
}

bool send_all(int socket, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = send(socket, bytes, size, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR && pending_signal() == 0) continue;
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string tone_helper_path(const std::string& program_path) {
  const std::size_t slash = program_path.rfind('/');
  if (slash == std::string::npos) return {};
  const std::string directory = program_path.substr(0, slash + 1);
  for (const std::string& candidate :
       {directory + KORVEL_TONE_HELPER, directory + KORVEL_TONE_HELPER_FROM_BIN "/" KORVEL_TONE_HELPER}) {
    if (is_program(candidate)) return candidate;
  }
  return {};
}

bool SoundOutput::open(unsigned sample_rate) {
  close();
  const std::string helper = tone_helper_path(this_program());
  if (helper.empty()) return false;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  helper_ = start_helper(helper, sample_rate, ends[1]);
  ::close(ends[1]);
  socket_ = ends[0];
  if (helper_ == -1 || !helper_answers(socket_)) {
    close();
    return false;
  }
  return true;
}

bool SoundOutput::play(std::span<const std::int16_t> samples) {
  if (!is_open()) return false;
  const bool sent = send_all(socket_, reinterpret_cast<const char*>(samples.data()), samples.size_bytes()) &&
                    shutdown(socket_, SHUT_WR) == 0;
  if (!sent) return false;
  return reap_helper();
}

bool SoundOutput::reap_helper() {
  int status = 0;
  bool stopped = false;
  for (;;) {
    // An end signal, also one that came before the wait, stops the tones.
    if (pending_signal() != 0 && !stopped) {
      kill(helper_, SIGKILL);
      stopped = true;
    }
    if (waitpid(helper_, &status, 0) == helper_) break;
    if (errno != EINTR) {
      helper_ = -1;
      return false;
    }
  }
  helper_ = -1;
  return !stopped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void SoundOutput::close() {
  if (socket_ != -1) {
    ::close(socket_);
    socket_ = -1;
  }
  if (helper_ == -1) return;
  // A helper that was not given its samples is stopped, and never left behind. The
  // signal cannot be ignored: this call may have been started with TERM ignored,
  // and the helper with it.
  kill(helper_, SIGKILL);
  reap_helper();
}

}  // namespace korvel
