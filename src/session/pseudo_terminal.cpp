// The pseudo-terminal and the command on it; see pseudo_terminal.h.
#include "session/pseudo_terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "display/display.h"

namespace korvel {

// Opens the pseudo-terminal's master side, then forks a child that makes the slave side its
// controlling terminal and standard streams and executes the command there. open() must succeed
// before spawn(), which relies on the slave path and terminal modes it stored. A close-on-exec
// pipe carries the child's errno back, so spawn() returns only once the command has started or
// failed. The object owns the master descriptor and closes it here, also after an open() that
// failed halfway.
PseudoTerminal::~PseudoTerminal() {
  if (master_ >= 0) close(master_);
}

bool PseudoTerminal::open(const termios* modes, std::string& error) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  const char* name = master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0 ? ptsname(master_) : nullptr;
  if (name == nullptr) {
    error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  slave_path_ = name;
  const winsize size{kScreenRows, kScreenColumns, 0, 0};
  ioctl(master_, TIOCSWINSZ, &size);
  if (modes != nullptr) {
    modes_ = *modes;
    have_modes_ = true;
  }
  // Output is read in large chunks without ever blocking the loop.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  return true;
}

bool PseudoTerminal::spawn(const std::vector<std::string>& command,
                           const std::vector<std::pair<std::string, const char*>>& environment,
                           const std::function<void()>& prepare, std::string& error) {
  // The child tells through this pipe why it could not run the command; a pipe
  // closed without a word means it runs.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = std::string("cannot start the command: ") + std::strerror(errno);
    return false;
  }
  std::vector<char*> argv;
  // The pointers borrow from `command`, whose strings must stay unchanged until the exec.
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  child_ = fork();
  if (child_ < 0) {
    error = std::string("cannot start the command: ") + std::strerror(errno);
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child_ == 0) {
    close(report[0]);
    // The signals as the system gives them to a program; the session's mask and
    // handlers are its own.
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGCHLD, SIGWINCH, SIGPIPE}) {
      signal(number, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Must come before TIOCSCTTY, since only a session leader without a controlling terminal can
    // acquire one.
    setsid();
    const int slave = ::open(slave_path_.c_str(), O_RDWR);
    if (slave >= 0) {
      ioctl(slave, TIOCSCTTY, 0);
      if (have_modes_) tcsetattr(slave, TCSANOW, &modes_);
      const winsize size{kScreenRows, kScreenColumns, 0, 0};
      ioctl(slave, TIOCSWINSZ, &size);
      for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
      // A slave that itself landed on 0, 1 or 2 is one of the standard streams and must stay open.
      if (slave > 2) close(slave);
      for (const auto& [name, value] : environment) {
        if (value == nullptr) {
          unsetenv(name.c_str());
        } else {
          setenv(name.c_str(), value, 1);
        }
      }
      prepare();
      execvp(argv[0], argv.data());
    }
    // Reached only when opening the slave or the exec failed; errno is saved before another call
    // can change it.
    const int failure = errno;
    (void)!write(report[1], &failure, sizeof failure);
    // _exit skips the exit handlers and stdio buffers copied from the parent.
    _exit(127);
  }
  // While the parent held this end, the read below would never see end of file after a successful
  // exec.
  close(report[1]);
  int failure = 0;
  ssize_t n;
  do {
    n = read(report[0], &failure, sizeof failure);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  // A whole int means failure; a successful exec closes the pipe and gives 0 bytes.
  if (n == static_cast<ssize_t>(sizeof failure)) {
    waitpid(child_, nullptr, 0);
    child_ = -1;
    error = "cannot run " + command[0] + ": " + std::strerror(failure);
    return false;
  }
  return true;
}

int exit_status_of(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  // A command killed by SIGKILL (9) gives 137.
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return 1;
}

}  // namespace korvel
