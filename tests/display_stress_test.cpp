// The display file under load and under kills, with the real binary: many calls
// writing distinct cells of one display at the same time lose none of them, and a
// call killed with SIGKILL at any moment, or cut off at any byte of what it
// writes, leaves the display (and its screen save) as it was before the call or as
// the call made it, never a mixture.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/program.h"
#include "support/traced_call.h"

namespace korvel::testing {
namespace {

class DisplayStress : public ::testing::Test, public ProgramFixture {
 protected:
  static std::string cells_of(const DisplayState& state) {
    return std::string(state.video_cells.begin(), state.video_cells.end());
  }
};

TEST_F(DisplayStress, ConcurrentCallsLoseNoCell) {
  constexpr int kWriters = 16;
  constexpr int kCallsEach = 80;
  std::vector<pid_t> writers;
  for (int writer = 0; writer < kWriters; ++writer) {
    const pid_t pid = fork();
    if (pid == 0) {
      // Each writer has a row of its own and writes one cell of it per call.
      for (int call = 0; call < kCallsEach; ++call) {
        const std::string command = "WRC(" + std::to_string(call + 1) + "," + std::to_string(writer + 1) + ",0,7)" +
                                    static_cast<char>('A' + writer);
        if (korvel({command}).exit_status != 0) _exit(1);
      }
      _exit(0);
    }
    writers.push_back(pid);
  }
  for (const pid_t pid : writers) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int writer = 0; writer < kWriters; ++writer) {
    EXPECT_EQ(trimmed_row(writer + 1), std::string(kCallsEach, static_cast<char>('A' + writer))) << "row " << writer + 1;
  }
}

TEST_F(DisplayStress, AKilledCallLeavesTheStateBeforeOrAfterIt) {
  // Two calls whose results do not depend on the display before them: each fills
  // the screen, writes a letter and saves the screen.
  write_file("a.krv", "WNS(1,1,80,25,15,1)\nWRC(1,1,1,15)A\nSC1\nXY(1,1)\n");
  write_file("b.krv", "WNS(1,1,80,25,14,4)\nWRC(80,25,4,14)B\nSC1\nXY(2,2)\n");
  const std::string scripts[] = {"a.krv", "b.krv"};
  DisplayState results[2];
  std::string saves[2];
  auto slowest = std::chrono::steady_clock::duration::zero();
  for (int i = 0; i < 2; ++i) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(korvel({"I", scripts[i]}).exit_status, 0);
    slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
    results[i] = display();
    saves[i] = read_file("$KRVEL.$B1");
    ASSERT_EQ(saves[i].size(), 4000u);
  }
  ASSERT_NE(results[0], results[1]);

  std::mt19937 random(20261223);
  const long longest_us = std::chrono::duration_cast<std::chrono::microseconds>(slowest).count() * 3 / 2 + 100;
  std::uniform_int_distribution<long> moment_us(0, longest_us);
  int before = 0, after = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  for (int call = 0; call < 1000 && std::chrono::steady_clock::now() < end; ++call) {
    const int which = call % 2;
    const DisplayState old_display = display();
    const std::string old_save = read_file("$KRVEL.$B1");
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t pid = start_korvel({"I", scripts[which]}, input);
    close(input);
    std::this_thread::sleep_for(std::chrono::microseconds(moment_us(random)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);

    const DisplayState now = display();
    if (now == old_display) {
      ++before;
    } else if (now == results[which]) {
      ++after;
    } else {
      ADD_FAILURE() << "call " << call << ": the display is neither the state before nor after the call";
    }
    const std::string save = read_file("$KRVEL.$B1");
    EXPECT_TRUE(save == old_save || save == saves[which]) << "call " << call << ": a save of " << save.size() << " bytes";
  }
  // Both outcomes came up, or the moments chosen did not cover the call.
  EXPECT_GT(before, 0);
  EXPECT_GT(after, 0);
}

// Runs korvel with `command` on `display` under ptrace, `at_call` seeing each
// system call as it begins (its number, its arguments and the call's memory)
// until it lets go of the display's lock: the call is let go with it, so that its
// way out (a sanitizer's leak check, which traces the program itself) runs
// untraced. False when the call did not end with status 0.
using CallMemory = std::function<std::string(unsigned long long address, std::size_t length)>;
bool follow_call(const std::string& display, const std::string& command,
                 const std::function<void(unsigned long long number, const std::uint64_t* args,
                                          const CallMemory& memory)>& at_call) {
  const pid_t pid = start_traced_call(display, command, true);
  if (pid < 0) return false;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  const CallMemory memory = [pid](unsigned long long address, std::size_t length) {
    std::string bytes(length, '\0');
    const iovec local{bytes.data(), length};
    const iovec remote{reinterpret_cast<void*>(address), length};
    return process_vm_readv(pid, &local, 1, &remote, 1, 0) == static_cast<ssize_t>(length) ? bytes : std::string();
  };
  int status = 0;
  while (ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr) == 0 && waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
    __ptrace_syscall_info call{};
    if (WSTOPSIG(status) == (SIGTRAP | 0x80) &&
        ptrace(PTRACE_GET_SYSCALL_INFO, pid, reinterpret_cast<void*>(sizeof call), &call) > 0 &&
        call.op == PTRACE_SYSCALL_INFO_ENTRY) {
      at_call(call.entry.nr, call.entry.args, memory);
      if (call.entry.nr == SYS_flock && call.entry.args[1] == LOCK_UN) {
        ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
        break;
      }
    }
  }
  if (!WIFEXITED(status)) waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One change a call made to its display file: a positioned write of `bytes` at
// `at`, or a truncation to `at`.
struct FileChange {
  off_t at = 0;
  std::string bytes;
  bool truncation = false;
};

// The changes a call of `command` makes to `display` while it holds the lock, in
// their order, each read from the call's memory as its system call begins.
bool changes_of_call(const std::string& display, const std::string& command, std::vector<FileChange>& changes) {
  return follow_call(display, command, [&changes](unsigned long long number, const std::uint64_t* args,
                                                  const CallMemory& memory) {
    if (number == SYS_pwrite64) {
      changes.push_back({static_cast<off_t>(args[3]), memory(args[1], args[2])});
    } else if (number == SYS_pwritev) {
      FileChange change{static_cast<off_t>(args[3]), {}};
      for (unsigned long long i = 0; i < args[2]; ++i) {
        iovec v{};
        memory(args[1] + i * sizeof(iovec), sizeof(iovec)).copy(reinterpret_cast<char*>(&v), sizeof v);
        change.bytes += memory(reinterpret_cast<unsigned long long>(v.iov_base), v.iov_len);
      }
      changes.push_back(change);
    } else if (number == SYS_ftruncate) {
      changes.push_back({static_cast<off_t>(args[1]), {}, true});
    }
  });
}

// A call is cut off after any byte it writes (a kill between the pages of a
// write, a crash of the machine): whatever it has written by then, the display
// file holds the display before it or the one it made. A table of files: the
// present layout with its older copy first and second, copies of the earlier
// checksum, the first layout with its newer copy in either place, an empty file.
TEST_F(DisplayStress, ACallCutOffAtAnyByteItWritesLeavesTheDisplayBeforeOrAfterIt) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "the call's system calls are followed on x86-64";
#endif
  const auto fixture_file = [](const std::string& name) {
    std::ifstream in(std::string(KORVEL_TEST_DATA) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const auto saved = [this](int saves) {
    unlink(display_path().c_str());
    for (int i = 1; i <= saves; ++i) korvel({"WRC(1,1,0,7)save " + std::to_string(i)});
    return read_file("display");
  };
  const std::string first_layout = fixture_file("first-layout.display");
  ASSERT_EQ(first_layout.size(), 8192u);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"the older copy first", saved(2)},
      {"the older copy second", saved(3)},
      {"the earlier checksum", fixture_file("earlier-checksum.display")},
      {"the first layout", first_layout},
      {"the first layout, its copies swapped", first_layout.substr(4096) + first_layout.substr(0, 4096)},
      {"an empty file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("display", c.bytes);
    const DisplayState before = display();
    std::vector<FileChange> changes;
    ASSERT_TRUE(changes_of_call(display_path(), "WRC(1,3,0,7)the call's own line", changes));
    const std::string written = read_file("display");
    const DisplayState after = display();
    ASSERT_NE(before, after);
    ASSERT_FALSE(changes.empty());
    std::string file = c.bytes;
    std::vector<std::string> neither;
    std::string looked_at;
    const auto look = [&](const std::string& bytes, const std::string& where) {
      // A cut after a byte the file held already gives the file of the cut before.
      if (bytes == looked_at) return;
      looked_at = bytes;
      write_file("display", bytes);
      const DisplayState state = display();
      if (state != before && state != after) neither.push_back(where);
    };
    for (std::size_t n = 0; n < changes.size(); ++n) {
      const FileChange& change = changes[n];
      const auto at = static_cast<std::size_t>(change.at);
      if (change.truncation) {
        look(file, "before truncation " + std::to_string(n));
        file.resize(at, '\0');
        continue;
      }
      for (std::size_t cut = 0; cut < change.bytes.size(); ++cut) {
        std::string cut_file = file;
        if (cut_file.size() < at + cut) cut_file.resize(at + cut, '\0');
        cut_file.replace(at, cut, change.bytes, 0, cut);
        look(cut_file, "write " + std::to_string(n) + " at " + std::to_string(at) + " cut after " + std::to_string(cut));
      }
      if (file.size() < at + change.bytes.size()) file.resize(at + change.bytes.size(), '\0');
      file.replace(at, change.bytes.size(), change.bytes);
    }
    EXPECT_EQ(file, written) << "the changes followed make the file the call left";
    EXPECT_TRUE(neither.empty()) << neither.size() << " cuts give neither display, from " << neither.front()
                                 << " to " << neither.back();
  }
}

// Another process cuts the display file short, the lock notwithstanding, while
// a call reads it (after its look at the size, before it reads the head or the
// copies): the call goes on with what it could read and leaves a whole display
// file, with its own drawing in it, where it would leave one of a single copy
// that reads as fresh, or refuse the file as not a display.
TEST_F(DisplayStress, AFileCutShortWhileACallReadsItIsWrittenWholeAgain) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "the call's system calls are followed on x86-64";
#endif
  struct Cut {
    unsigned long long before;  // the system call it comes before
    off_t length;
  };
  const Cut cuts[] = {{SYS_pread64, 0}, {SYS_pread64, 5}, {SYS_preadv, 0},
                      {SYS_preadv, 100}, {SYS_preadv, 4160}, {SYS_preadv, 6000}};
  for (const Cut& c : cuts) {
    SCOPED_TRACE("cut to " + std::to_string(c.length) + (c.before == SYS_pread64 ? " before the head" : ""));
    unlink(display_path().c_str());
    korvel({"WRC(1,1,0,7)kept"});
    korvel({"WRC(1,2,0,7)and kept"});
    bool cut = false;
    ASSERT_TRUE(follow_call(display_path(), "WRC(1,3,0,7)the call's own line",
                            [&](unsigned long long number, const std::uint64_t*, const CallMemory&) {
                              if (number != c.before || cut) return;
                              cut = true;
                              ASSERT_EQ(truncate(display_path().c_str(), c.length), 0);
                            }));
    ASSERT_TRUE(cut);
    EXPECT_EQ(read_file("display").size(), 8320u);
    EXPECT_EQ(trimmed_row(3), "the call's own line");
  }
}

}  // namespace
}  // namespace korvel::testing
