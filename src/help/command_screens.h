// The per-command help screens as data: each screen's title, format line, body and
// examples. The screens are defined by command group in *_screens.cpp beside this.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "help/help_line.h"

namespace korvel {

struct CommandScreen {
  std::string_view title{};   // centred on row 1
  std::string_view format{};  // centred on row 3
  std::span<const HelpLine> body{};
  std::span<const HelpLine> notes{};  // body lines that follow lines shared with another screen
  std::uint8_t examples_row = 0;    // 0: the screen has no examples
  std::span<const HelpLine> examples{};
};

// The screens, each reached from the entry of its command in the keyword table;
// RC1 to RC3 share one screen and SC1 to SC3 another. The script route's screen
// ("? I") is the one that no command's entry holds.
extern const CommandScreen kBoxScreen, kExecuteScreen, kClearScreen, kCursorOnScreen, kCursorOffScreen,
    kDisableBreakScreen, kDosScreen, kEnableBreakScreen, kEchoScreen, kHaltScreen, kScriptScreen, kRestoreScreen,
    kBackgroundScreen, kSaveScreen, kDateScreen, kForegroundScreen, kSoundScreen, kTimeScreen, kWaitScreen,
    kCentredScreen, kKeyWaitScreen, kShadowedScreen, kWriteHereScreen, kCoordinatesScreen, kClearWriteScreen,
    kPlainWindowScreen, kMoveScreen;

}  // namespace korvel
