// The pen follows SGR as xterm does, and a status request reports it in xterm's
// own words: the reports below are what xterm answered to the same sequences.
#include "emulator/graphic_rendition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvel {
namespace {

// The pen after the SGR sequences of `bytes`, through the session's tokenizer.
GraphicRendition pen_after(const std::string& bytes) {
  class Sink : public TokenSink {
   public:
    void text(std::string_view) override {}
    void control(unsigned char) override {}
    void escape(const Sequence&) override {}
    void control_sequence(const Sequence& sequence) override {
      if (sequence.final == 'm' && sequence.leader == 0 && sequence.intermediate_count == 0) pen.apply(sequence);
    }
    void string(StringKind, const Sequence&, std::string_view, bool) override {}
    void mark(std::string_view) override {}
    GraphicRendition pen;
  } sink;
  StreamTokenizer tokenizer(true);
  tokenizer.feed(bytes, sink);
  return sink.pen;
}

TEST(GraphicRendition, ReportsThePenAsXtermDoes) {
  const struct {
    const char* sgr;
    const char* report;
  } cases[] = {
      {"\x1b[1m", "0;1"},
      {"\x1b[1;31m", "0;1;91"},  // bold shows SGR 31 bright
      {"\x1b[1;38;5;1m", "0;1;31"},  // but not palette colour 1
      {"\x1b[38;5;1;1m", "0;1;31"},
      {"\x1b[1;31;22m", "0;31"},
      {"\x1b[1;30m", "0;1;90"},
      {"\x1b[1;90m", "0;1;90"},
      {"\x1b[38;5;100m", "0;38:5:100"},
      {"\x1b[38;5;3m", "0;33"},
      {"\x1b[38;5;12m", "0;94"},
      {"\x1b[38:5:9m", "0;91"},
      {"\x1b[48;5;3m", "0;43"},
      {"\x1b[48;5;9m", "0;101"},
      {"\x1b[91;104m", "0;91;104"},
      {"\x1b[38;2;10;20;30m", "0;38:2::10:20:30"},
      {"\x1b[38:2:7:1:2:3m", "0;38:2::1:2:3"},  // the colour space is not reported
      {"\x1b[38;5;200;48;2;1;2;3m", "0;38:5:200;48:2::1:2:3"},
      {"\x1b[1;38;2;1;2;3m", "0;1;38:2::1:2:3"},
      {"\x1b[2;3;4;5;7;8;9m", "0;4;5;7;8;2;3;9"},
      {"\x1b[1;9;21m", "0;1;9;21"},
      {"\x1b[1;4;21m", "0;1;4;21"},
      {"\x1b[21;24m", "0"},
      {"\x1b[7;27m", "0"},
      {"\x1b[3;23m", "0"},
      {"\x1b[6m", "0;5"},
      {"\x1b[31;39;44;49m", "0"},
      {"\x1b[1;44m", "0;1;44"},
      {"\x1b[1;48;5;1m", "0;1;41"},
      {"\x1b[38;5;300m", "0"},  // no such colour
      {"\x1b[38;2;300;1;1m", "0"},
      {"\x1b[38;5m", "0;30"},  // a missing number is 0
      {"\x1b[38;1m", "0"},       // a kind that names no colour goes with it
      {"\x1b[31m\x1b[38;0m", "0;31"},
      {"\x1b[38;;5m", "0;5"},
      {"\x1b[48;100m", "0"},
      {"\x1b[38;48;5;1m", "0;1;5"},
      {"\x1b[53m\x1b[11m", "0"},
      {"\x1b[31m\x1b[m", "0"},
      {"\x1b[31m\x1b[;1m", "0;1"},  // a missing parameter resets
  };
  for (const auto& c : cases) EXPECT_EQ(pen_after(c.sgr).report(), c.report) << c.sgr + 1;
}

}  // namespace
}  // namespace korvel
