// A small program for the tests of child programs: it appends to the file named by
// KORVEL_RECORD what it was started with (its arguments, working directory, the
// descriptors it inherited above standard error with what they name and how it handles INT, QUIT and
// TERM), then exits with the status in KORVEL_RECORD_EXIT (0 when unset).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char* disposition(int signal_number) {
  struct sigaction action {};
  sigaction(signal_number, nullptr, &action);
  if (action.sa_handler == SIG_DFL) return "default";
  if (action.sa_handler == SIG_IGN) return "ignored";
  return "caught";
}

}  // namespace

int main(int argc, char** argv) {
  const char* record = std::getenv("KORVEL_RECORD");
  if (record == nullptr) return 2;
  FILE* out = std::fopen(record, "a");
  if (out == nullptr) return 2;
  std::fputs("run\n", out);
  for (int i = 1; i < argc; ++i) std::fprintf(out, "arg [%s]\n", argv[i]);
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) != nullptr) std::fprintf(out, "cwd %s\n", cwd);
  for (int fd = 3; fd < 256; ++fd) {
    if (fd == fileno(out) || fcntl(fd, F_GETFD) == -1) continue;
    char link[64], target[4096] = {};
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    if (readlink(link, target, sizeof target - 1) < 0) target[0] = '?';
    std::fprintf(out, "fd %d %s\n", fd, target);
  }
  std::fprintf(out, "sigint %s\nsigquit %s\nsigterm %s\n", disposition(SIGINT), disposition(SIGQUIT),
               disposition(SIGTERM));
  sigset_t blocked;
  sigprocmask(SIG_BLOCK, nullptr, &blocked);
  std::fprintf(out, "sigint-blocked %s\n", sigismember(&blocked, SIGINT) ? "yes" : "no");
  std::fclose(out);
  const char* status = std::getenv("KORVEL_RECORD_EXIT");
  return status == nullptr ? 0 : std::atoi(status);
}
