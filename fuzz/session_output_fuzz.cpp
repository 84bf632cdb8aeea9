// Fuzz target: the session's output path (tokenizer, emulator and the direct way
// into the cells, and the reader of marks in held output). The input is what
// programs inside write; its first byte chooses UTF-8 or single bytes, its second
// where reads end and where a mark goes in. Checked: nothing crashes or hangs;
// the display (cells, cursor, scrolls, bells) and the answers with the direct way
// equal those of libvterm alone; the mark put in is found, the same marks come
// through however the reads split the stream, and the reader of held output finds
// the very marks the emulator finds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/screen_emulator.h"
#include "session/mark_reader.h"
#include "session_protocol/session_protocol.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// Hands `stream` to `take` in reads of the sizes `sizes` gives, in turn; `take`
// reads from the front of its bytes up to a mark, whose body it gives. The marks
// in stream order.
template <typename Take>
std::vector<std::string> feed(const std::string& stream, const std::vector<std::size_t>& sizes, Take take) {
  std::vector<std::string> marks;
  std::string mark;
  std::size_t at = 0;
  for (std::size_t i = 0; at < stream.size(); ++i) {
    const std::size_t size = sizes.empty() ? stream.size() : sizes[i % sizes.size()];
    std::string_view read = std::string_view(stream).substr(at, size);
    while (!read.empty()) {
      if (take(read, mark)) marks.push_back(mark);
    }
    at += size;
  }
  return marks;
}

std::vector<std::string> feed(const std::string& stream, const std::vector<std::size_t>& sizes,
                              korvel::ScreenEmulator& emulator) {
  return feed(stream, sizes, [&emulator](std::string_view& read, std::string& mark) {
    return emulator.write_to_mark(read, mark);
  });
}

bool same_display(korvel::ScreenEmulator& a, korvel::ScreenEmulator& b) {
  return a.display().state() == b.display().state() &&
         a.display().scrolls_since_paint() == b.display().scrolls_since_paint() &&
         a.display().bells_since_paint() == b.display().bells_since_paint() && a.answers() == b.answers();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool utf8 = (data[0] & 1) != 0;
  const unsigned choice = data[1];
  std::string stream(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::string mark = korvel::format_session_mark({korvel::SessionMarkKind::kBarrier, 4242, 3, 5, "c0ffee"});
  stream.insert((choice * 7919u) % (stream.size() + 1), mark);

  std::vector<std::size_t> sizes;
  for (unsigned k = 0, seed = choice; k < 16; ++k) {
    seed = seed * 1103515245u + 12345u;
    sizes.push_back(1 + (seed >> 16) % (k % 4 == 0 ? 200 : 7));
  }

  korvel::ScreenEmulator direct(utf8, korvel::ScreenEmulator::TextPath::kDirect);
  korvel::ScreenEmulator reference(utf8, korvel::ScreenEmulator::TextPath::kThroughLibvterm);
  korvel::ScreenEmulator whole(utf8);
  const std::vector<std::string> split_marks = feed(stream, sizes, direct);
  feed(stream, sizes, reference);
  const std::vector<std::string> marks = feed(stream, {}, whole);
  korvel::MarkReader reader(utf8);
  const std::vector<std::string> read_marks =
      feed(stream, sizes, [&reader](std::string_view& read, std::string& mark) { return reader.read_to_mark(read, mark); });

  require(same_display(direct, reference));
  require(split_marks == marks && read_marks == marks);
  bool found = false;
  const std::string body = mark.substr(korvel::kSessionMarkPrefix.size(),
                                       mark.size() - korvel::kSessionMarkPrefix.size() - korvel::kStringTerminator.size());
  for (const std::string& m : marks) found = found || m == body;
  require(found);
  return 0;
}
