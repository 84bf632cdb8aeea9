// The real korvel-session and tmux playing streams of bytes: each stream on a
// screen reset before it (RIS), one after another in one session or one pane, and
// what each left read back (the session's cells through korvel-screen, tmux's
// through capture-pane).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "display/display.h"
#include "support/screen_text.h"

namespace korvel::testing {

using DisplayCells = std::array<std::uint8_t, kCellBytes>;

// nullopt where the session or the pane did not finish within a generous time.
std::optional<std::vector<DisplayCells>> play_in_session(const std::vector<std::string>& streams);
std::optional<std::vector<CapturedPane>> play_in_tmux(const std::vector<std::string>& streams);

}  // namespace korvel::testing
