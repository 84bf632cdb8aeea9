// Running the real binaries for the program tests; see program.h.
#include "support/program.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "display_file/display_file.h"
#include "support/temporary_directory.h"

extern char** environ;

namespace korvel::testing {

ProgramFixture::ProgramFixture() {
  directory_ = make_temporary_directory("korvel-test");
  display_path_ = directory_ + "/display";
  env_changes_["KORVEL_SCREEN"] = display_path_;
  // No value means the variable is removed. These changes are only recorded here; spawn() applies
  // them in the child, so the test process keeps its own environment.
  env_changes_["COMSPEC"] = std::nullopt;
  env_changes_["TERM"] = "dumb";
}

ProgramFixture::~ProgramFixture() {
  // rm cannot empty a directory that a test made read-only, so write permission comes back first.
  const std::string command = "chmod -R u+w '" + directory_ + "' 2>/dev/null; rm -rf '" + directory_ + "'";
  if (std::system(command.c_str()) != 0) {
    // Leftover temporary files do no harm.
  }
}

void ProgramFixture::set_env(const std::string& name, std::optional<std::string> value) {
  env_changes_[name] = std::move(value);
}

ProgramResult ProgramFixture::korvel(const std::vector<std::string>& args, const std::string& input) {
  return run(KORVEL_BINARY, args, input);
}

ProgramResult ProgramFixture::korvel_screen(const std::vector<std::string>& args, const std::string& input) {
  return run(KORVEL_SCREEN_BINARY, args, input);
}

ProgramResult ProgramFixture::script(const std::string& bytes) {
  write_file("script.krv", bytes);
  return korvel({"I", "script.krv"});
}

ProgramResult ProgramFixture::korvel_as_ordinary_user(const std::vector<std::string>& args) {
  if (geteuid() != 0) return korvel(args);
  // The directory belongs to root until now; user 65534 could not write the display file in it.
  if (std::system(("chown -R 65534:65534 '" + directory_ + "'").c_str()) != 0) return {};
  std::vector<std::string> words = {"--reuid=65534", "--regid=65534", "--clear-groups", KORVEL_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  return run("/usr/bin/setpriv", words);
}

pid_t ProgramFixture::spawn(const std::string& binary, const std::vector<std::string>& args, int in, int out,
                            int err) {
  const pid_t pid = fork();
  if (pid == 0) {
    // A new session: the child has no controlling terminal.
    setsid();
    // The copies on 0 to 2 survive the exec, while the pipe ends that run() opened close by
    // O_CLOEXEC. Otherwise the child would hold the write end of its own input and never see it
    // end.
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // _exit leaves out the exit handlers and the buffered output that the fork copied from the
    // test process.
    if (chdir(directory_.c_str()) != 0) _exit(127);
    for (const auto& [name, value] : env_changes_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

// The caller keeps `input_fd` and has to wait for the returned process itself.
pid_t ProgramFixture::start_korvel(const std::vector<std::string>& args, int input_fd) {
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t pid = spawn(KORVEL_BINARY, args, input_fd, null_fd, null_fd);
  close(null_fd);
  return pid;
}

ProgramResult ProgramFixture::run(const std::string& binary, const std::vector<std::string>& args,
                                  const std::string& input) {
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
    return {};
  }
  const pid_t pid = spawn(binary, args, in_pipe[0], out_pipe[1], err_pipe[1]);
  // The parent must drop the child's ends: while it held a write end of the output pipes, reading
  // them would never reach the end.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  // A child that ends without reading its input then makes write() fail instead of killing the
  // test process.
  signal(SIGPIPE, SIG_IGN);
  ProgramResult result;
  std::size_t written = 0;
  if (input.empty()) close(in_pipe[1]);
  bool in_open = !input.empty();
  bool out_open = true, err_open = true;
  while (out_open || err_open) {
    pollfd fds[3] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}, {in_pipe[1], POLLOUT, 0}};
    // poll() passes over a negative descriptor and leaves its revents 0, so a finished stream is
    // neither waited for nor read.
    if (!out_open) fds[0].fd = -1;
    if (!err_open) fds[1].fd = -1;
    if (!in_open) fds[2].fd = -1;
    // The 20 seconds start anew with each event, so they bound silence, not the whole run.
    if (poll(fds, 3, 20000) <= 0) {
      // A call that hangs is a failure, not a test that never ends.
      kill(pid, SIGKILL);
      break;
    }
    char buffer[65536];
    for (int k = 0; k < 2; ++k) {
      // A hangup counts as well as data: read() first hands out what is left in the pipe, then
      // returns 0, which closes the stream here.
      if (fds[k].revents == 0) continue;
      const ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
      if (n <= 0) {
        (k == 0 ? out_open : err_open) = false;
      } else {
        (k == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
      }
    }
    if (in_open && fds[2].revents != 0) {
      const ssize_t n = write(in_pipe[1], input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n <= 0 || written == input.size()) {
        close(in_pipe[1]);
        in_open = false;
      }
    }
  }
  if (in_open) close(in_pipe[1]);
  close(out_pipe[0]);
  close(err_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A signal is reported as a shell does: a call killed above for hanging gives 128 + 9 = 137.
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

DisplayState ProgramFixture::display() const {
  DisplayFile file(display_path_);
  DisplayState state;
  file.lock_and_read(state);
  file.unlock();
  return state;
}

void ProgramFixture::set_display(const DisplayState& state) const {
  DisplayFile file(display_path_);
  DisplayState old;
  // The old state is read only because locking and reading are one call; its content is dropped.
  file.lock_and_read(old);
  file.write_back(state);
  file.unlock();
}

std::string ProgramFixture::row_text(int row) const {
  const DisplayState state = display();
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) {
    // Rows and columns count from 1, and a cell takes two bytes, the character first: row 2,
    // column 3 is byte (80 + 2) * 2 = 164.
    text.push_back(static_cast<char>(state.video_cells[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2)]));
  }
  return text;
}

std::string ProgramFixture::trimmed_row(int row) const {
  const std::string text = row_text(row);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

void ProgramFixture::write_file(const std::string& name, const std::string& bytes) const {
  // The temporary stream closes at the end of the statement, so a program started next finds the
  // bytes in the file.
  std::ofstream(directory_ + "/" + name, std::ios::binary) << bytes;
}

std::string ProgramFixture::read_file(const std::string& name) const {
  std::ifstream in(directory_ + "/" + name, std::ios::binary);
  std::stringstream buffer;
  // A missing file gives an empty string, the same as an empty one.
  buffer << in.rdbuf();
  return buffer.str();
}

bool shell_status_of_signal(const std::string& status, int number) {
  // `status` is the text of an echoed exit status, newline included: SIGINT, 2, is "130\n".
  if (status == std::to_string(128 + number) + "\n") return true;
#if defined(__SANITIZE_ADDRESS__)
  const bool fault = number == SIGSEGV || number == SIGBUS || number == SIGFPE;
  // With AddressSanitizer a fault may end in abort() instead, so 128 + 6 = 134 passes for these
  // three signals too.
  if (fault && status == std::to_string(128 + SIGABRT) + "\n") return true;
#endif
  return false;
}

}  // namespace korvel::testing
