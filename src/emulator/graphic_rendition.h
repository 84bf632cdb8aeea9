// The pen the programs inside write with, as their SGR sequences set it and as
// xterm reads them: the attributes, the colours as they were given (the 16
// colours, the 256-colour palette, 24-bit), whether the foreground came from
// SGR 30-37, which bold brightens, and the report a status request (DECRQSS m)
// gives of it, in xterm's words. The emulator keeps the pen itself, so that
// libvterm never reads SGR.
#pragma once

#include <cstdint>
#include <string>

#include "emulator/pc_colours.h"
#include "emulator/stream_tokenizer.h"

namespace korvel {

struct GraphicRendition {
  bool bold = false;
  bool faint = false;
  bool italic = false;
  bool underline = false;
  bool double_underline = false;
  bool blink = false;
  bool reverse = false;
  bool invisible = false;
  bool crossed_out = false;
  SgrColour foreground;
  SgrColour background;
  // The foreground is one of the 8 colours of SGR 30-37.
  bool ansi_foreground = false;
  // The PC colours of the two, worked out as they are set.
  std::uint8_t pc_foreground = 7;
  std::uint8_t pc_background = 0;

  // Takes in the parameters of an SGR sequence.
  void apply(const Sequence& sequence);
  // The pen's colours as the PC's attributes take them.
  PenColours pen_colours() const;
  // The parameters of a status report of the pen, as xterm gives them ("0;1;91").
  std::string report() const;

 private:
  void set_foreground(const SgrColour& colour, bool ansi);
  void set_background(const SgrColour& colour);
};

}  // namespace korvel
