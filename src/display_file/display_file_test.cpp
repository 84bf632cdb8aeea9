// The display file: every field round-trips, bad or foreign files are refused or
// read as fresh, and a failed write keeps the display before it.
#include "display_file/display_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temporary_directory.h"

namespace korvel {
namespace {

class DisplayFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::make_temporary_directory("korvel-display");
    path_ = dir_ + "/display";
  }
  void TearDown() override {
    chmod(dir_.c_str(), 0700);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  DisplayState read() const {
    DisplayFile file(path_);
    DisplayState state;
    file.lock_and_read(state);
    return state;
  }
  void save(const DisplayState& state) const {
    DisplayFile file(path_);
    DisplayState old;
    file.lock_and_read(old);
    ASSERT_TRUE(file.write_back(state)) << file.error();
  }
  std::string bytes() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void put_bytes(const std::string& b) const { std::ofstream(path_, std::ios::binary) << b; }

  static DisplayState sample(std::uint8_t mark) {
    DisplayState state = DisplayState::fresh();
    state.video_cells[0] = mark;
    state.cursor_column = 17;
    state.cursor_row = 9;
    state.cursor_start = 0x20;
    state.break_check = false;
    state.pending_key_count = 2;
    state.pending_keys[0] = 'a';
    state.pending_keys[1] = 0;
    state.terminal_silent = true;
    state.reports.round_trips_ms = {40, 0xffff, 1, 300};
    state.reports.misses = 5;
    state.reports.silent_since = 1767225600;
    return state;
  }

  std::string dir_;
  std::string path_;
};

TEST_F(DisplayFileTest, RoundTripsEveryField) {
  save(sample('X'));
  EXPECT_EQ(read(), sample('X'));
  EXPECT_EQ(bytes().size(), kDisplayFileBytes);
}

TEST_F(DisplayFileTest, BadFilesReadAsAFreshDisplay) {
  save(sample('X'));
  const std::string good = bytes();
  std::string corrupt = good;
  corrupt[100] ^= 1;
  corrupt[kDisplayCopyBytes + 100] ^= 1;
  const std::string cases[] = {
      "",                                  // empty
      good.substr(0, 3000),                // truncated
      good.substr(0, 8),                   // only the mark
      good + "extra",                      // oversized
      corrupt,                             // both copies damaged
  };
  for (const std::string& content : cases) {
    put_bytes(content);
    EXPECT_EQ(read(), DisplayState::fresh()) << content.size();
    save(sample('Y'));
    EXPECT_EQ(read(), sample('Y')) << content.size() << ": written as a display again";
  }
  unlink(path_.c_str());
  EXPECT_EQ(read(), DisplayState::fresh());
}

TEST_F(DisplayFileTest, AFileThatIsNotADisplayIsRefusedAndLeftAlone) {
  std::string numbers;
  for (int i = 1; i <= 2000; ++i) numbers += std::to_string(i) + "\n";
  std::string marked_late = std::string(kDisplayFileBytes, '\0');
  marked_late.replace(100, 8, "KRVLDSP1");
  const std::string cases[] = {numbers, std::string(kDisplayFileBytes, 'x'), "x", marked_late};
  for (const std::string& content : cases) {
    put_bytes(content);
    DisplayFile file(path_);
    DisplayState state = sample('Z');
    EXPECT_EQ(file.lock_and_read(state), DisplayFile::Taken::kRefused) << content.size();
    EXPECT_EQ(state, sample('Z')) << "nothing read";
    EXPECT_NE(file.error().find(path_ + " is not a display file"), std::string::npos) << file.error();
    EXPECT_FALSE(file.write_back(sample('A')));
    EXPECT_EQ(bytes(), content) << "left as it was";
  }
  // A program's private display holds no display then, and is written over.
  put_bytes(numbers);
  DisplayFile own(path_);
  own.set_private();
  DisplayState state = sample('Z');
  EXPECT_EQ(own.lock_and_read(state), DisplayFile::Taken::kRead);
  EXPECT_EQ(state, DisplayState::fresh());
  EXPECT_FALSE(own.holds_display());
  EXPECT_TRUE(own.write_back(sample('A')));
  own.unlock();
  EXPECT_EQ(read(), sample('A'));
  mkfifo((path_ + ".fifo").c_str(), 0600);
  DisplayFile fifo(path_ + ".fifo");
  EXPECT_EQ(fifo.lock_and_read(state), DisplayFile::Taken::kRefused) << "not a regular file";
}

TEST_F(DisplayFileTest, AWriteInterruptedHalfwayLeavesTheOldState) {
  // After two saves the older copy is the first in the file, after three the
  // second: the next write-back goes over it, and a write cut off halfway through
  // it leaves the last complete state, in either place.
  for (const int saves : {2, 3}) {
    SCOPED_TRACE(std::to_string(saves) + " saves");
    unlink(path_.c_str());
    for (int i = 0; i < saves; ++i) save(sample(static_cast<std::uint8_t>('A' + i)));
    const DisplayState last = sample(static_cast<std::uint8_t>('A' + saves - 1));
    std::string damaged = bytes();
    DisplayState a;
    unsigned long long seq_first = 0, seq_second = 0;
    DisplayState scratch;
    ASSERT_TRUE(decode_display_copy(reinterpret_cast<const unsigned char*>(damaged.data()), a, seq_first));
    ASSERT_TRUE(decode_display_copy(reinterpret_cast<const unsigned char*>(damaged.data()) + kDisplayCopyBytes,
                                    scratch, seq_second));
    const std::size_t older = seq_first < seq_second ? 0 : kDisplayCopyBytes;
    const std::string whole = damaged;
    for (std::size_t i = older + 2000; i < older + kDisplayCopyBytes; ++i) damaged[i] = 0;
    put_bytes(damaged);
    EXPECT_EQ(read(), last);
    // Cut off after its first 2000 bytes, the new copy's higher sequence among
    // them: that copy is not whole, and the last is read all the same.
    unsigned char next[kDisplayCopyBytes];
    encode_display_copy(sample('Z'), std::max(seq_first, seq_second) + 1, next);
    damaged = whole;
    damaged.replace(older, 2000, reinterpret_cast<const char*>(next), 2000);
    put_bytes(damaged);
    EXPECT_EQ(read(), last);
    // And the next complete write wins again.
    save(sample('Z'));
    EXPECT_EQ(read(), sample('Z'));
  }
}

TEST_F(DisplayFileTest, ImplausibleFieldsAreRefused) {
  DisplayState bad = sample('X');
  bad.cursor_column = 81;
  unsigned char copy[kDisplayCopyBytes];
  encode_display_copy(bad, 1, copy);
  DisplayState out;
  unsigned long long seq;
  EXPECT_FALSE(decode_display_copy(copy, out, seq));
}

// A display file that cannot be written fails the write-back and keeps the
// display it held; so does one that cannot even be created. Root writes through
// permissions: as root the first part runs as an ordinary user (uid and gid 65534)
// in a child process.
TEST_F(DisplayFileTest, UnwritableFileFailsAndKeepsThePreviousDisplay) {
  {
    DisplayFile file("/proc/korvel-cannot-exist/display");
    DisplayState state;
    file.lock_and_read(state);
    EXPECT_FALSE(file.write_back(state));
    EXPECT_NE(file.error().find("/proc/korvel-cannot-exist/display"), std::string::npos);
  }
  // What went wrong, or nothing.
  const auto unwritable = [this]() -> std::string {
    {
      DisplayFile file(path_);
      DisplayState old;
      file.lock_and_read(old);
      if (!file.write_back(sample('A'))) return "the first write failed: " + file.error();
    }
    chmod(path_.c_str(), 0400);
    DisplayFile file(path_);
    DisplayState state;
    file.lock_and_read(state);
    if (state != sample('A')) return "the display was not read";
    if (file.write_back(sample('B'))) return "a read-only file was written";
    if (file.error().find(path_) == std::string::npos) return "the error does not name the file: " + file.error();
    file.unlock();
    if (read() != sample('A')) return "the previous display was lost";
    return "";
  };
  if (geteuid() != 0) {
    EXPECT_EQ(unwritable(), "");
    return;
  }
  constexpr uid_t kOrdinary = 65534;
  ASSERT_EQ(chown(dir_.c_str(), kOrdinary, kOrdinary), 0);
  EXPECT_EXIT(
      {
        if (setgroups(0, nullptr) != 0 || setresgid(kOrdinary, kOrdinary, kOrdinary) != 0 ||
            setresuid(kOrdinary, kOrdinary, kOrdinary) != 0) {
          std::fputs("cannot become an ordinary user", stderr);
          std::_Exit(2);
        }
        const std::string failure = unwritable();
        std::fputs(failure.c_str(), stderr);
        std::_Exit(failure.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace korvel
