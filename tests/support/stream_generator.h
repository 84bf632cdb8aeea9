// Streams of what programs write to a terminal, generated from a seed so that a
// run can be repeated: plain ones (text in ASCII and UTF-8 with a wide character,
// line ends, tabs, colours, erasing to the end of a line) and full-screen ones
// (cursor addressing, relative moves that meet the scrolling margins, scrolling
// regions, insert and delete of lines and characters, saved cursors, the
// line-drawing set as G0 and G1, tab stops, autowrap (also switched at the right
// edge), insert and origin modes, the alternate screen, cursor reports, SGR with
// 16, 256 and 24-bit colours, bold over each, reverse and blink). What libvterm
// cannot be made to do as xterm does is left out where it is generated, each with
// its reason.
#pragma once

#include <cstdint>
#include <string>

namespace korvel::testing {

enum class StreamKind { kPlain, kFullScreen };

std::string generated_stream(StreamKind kind, std::uint32_t seed);

}  // namespace korvel::testing
