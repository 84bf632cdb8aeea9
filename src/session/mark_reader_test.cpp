// The reader of held output finds the very marks the emulator finds, at the same
// places, however the reads split the stream; a forged mark or a string like one
// is no mark to either.
#include "session/mark_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/screen_emulator.h"
#include "session_protocol/session_protocol.h"

namespace korvel {
namespace {

// Each mark's body and how many bytes of the stream came before its end.
using Found = std::vector<std::pair<std::string, std::size_t>>;

template <typename Read>
Found marks_in(const std::string& stream, std::size_t split, Read read) {
  Found found;
  std::string mark;
  std::size_t done = 0;
  for (std::string_view part : {std::string_view(stream).substr(0, split), std::string_view(stream).substr(split)}) {
    while (!part.empty()) {
      const std::size_t before = part.size();
      const bool marked = read(part, mark);
      done += before - part.size();
      if (marked) found.emplace_back(mark, done);
    }
  }
  return found;
}

TEST(MarkReader, FindsTheMarksTheEmulatorFinds) {
  const std::string mark = format_session_mark({SessionMarkKind::kRelease, 42, 0, 0, "00ff"});
  const std::string stream = "before\x1b[31m" + mark + "\xe2\x94" + mark + "\x1b]0;title" + mark +
                             "\x1bPkorvex;release;42;00ff\x1b\\\x1b[3" + mark + "1mend";
  for (std::size_t split = 0; split <= stream.size(); ++split) {
    ScreenEmulator emulator(true);
    const Found shown = marks_in(stream, split, [&emulator](std::string_view& bytes, std::string& body) {
      return emulator.write_to_mark(bytes, body);
    });
    MarkReader reader(true);
    const Found held = marks_in(stream, split, [&reader](std::string_view& bytes, std::string& body) {
      return reader.read_to_mark(bytes, body);
    });
    ASSERT_EQ(shown.size(), 4u) << "split at " << split;
    EXPECT_EQ(shown.front().first, "release;42;00ff");
    EXPECT_EQ(held, shown) << "split at " << split;
  }
}

}  // namespace
}  // namespace korvel
