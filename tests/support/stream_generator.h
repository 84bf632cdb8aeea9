// Streams of what programs write to a terminal, generated from a seed so that a
// run can be repeated: plain ones (text, line ends, tabs, colours, erasing to the
// end of a line) and full-screen ones (cursor addressing, scrolling regions,
// insert and delete of lines and characters, saved cursors, the line-drawing set,
// tab stops, autowrap and insert modes, the alternate screen, SGR with 16, 256
// and 24-bit colours, bold, reverse and blink).
#pragma once

#include <cstdint>
#include <string>

namespace korvel::testing {

enum class StreamKind { kPlain, kFullScreen };

std::string generated_stream(StreamKind kind, std::uint32_t seed);

}  // namespace korvel::testing
