// Fuzz target: the session's output path (mark scanner, tokenizer, emulator and
// the direct way into the cells). The input is what programs inside write; its
// first byte chooses UTF-8 or single bytes, its second where reads end and where
// a mark goes in. Checked: nothing crashes or hangs; the display (cells, cursor,
// scrolls, bells) and the answers with the direct way equal those of libvterm
// alone; the mark put in is found, and the same marks and output come through
// however the reads split the stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "session_protocol/session_protocol.h"
#include "session/mark_scanner.h"
#include "emulator/screen_emulator.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

class Collector : public korvel::MarkScanner::Sink {
 public:
  explicit Collector(korvel::ScreenEmulator& emulator) : emulator_(emulator) {}
  void text(std::string_view bytes) override {
    output.append(bytes);
    emulator_.write(bytes);
  }
  void mark(std::string_view whole, std::string_view) override {
    marks.emplace_back(whole);
    output.push_back('\0');
  }
  std::string output;  // the text, a NUL where each mark was
  std::vector<std::string> marks;

 private:
  korvel::ScreenEmulator& emulator_;
};

// Feeds `stream` to a scanner in reads of the sizes `sizes` gives, in turn.
void feed(const std::string& stream, const std::vector<std::size_t>& sizes, korvel::MarkScanner::Sink& sink) {
  korvel::MarkScanner scanner;
  std::size_t at = 0;
  for (std::size_t i = 0; at < stream.size(); ++i) {
    const std::size_t size = sizes.empty() ? stream.size() : sizes[i % sizes.size()];
    scanner.feed(std::string_view(stream).substr(at, size), sink);
    at += size;
  }
  scanner.flush(sink);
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
  Collector split_direct(direct), split_reference(reference), in_one(whole);
  feed(stream, sizes, split_direct);
  feed(stream, sizes, split_reference);
  feed(stream, {}, in_one);

  require(same_display(direct, reference));
  require(split_direct.marks == in_one.marks && split_direct.output == in_one.output);
  bool found = false;
  for (const std::string& m : in_one.marks) found = found || m == mark;
  require(found);
  return 0;
}
