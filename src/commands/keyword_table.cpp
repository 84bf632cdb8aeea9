// The 31 keywords in their order of comparison, each with its executor, check and
// help screen. The save and restore commands pass their screen number on and share
// one screen for each of the two; the commands without arguments ignore what
// follows them.
#include "commands/keyword_table.h"

#include <array>

#include "commands/box_commands.h"
#include "commands/colour_commands.h"
#include "commands/control_commands.h"
#include "commands/date_time_commands.h"
#include "commands/echo_and_halt.h"
#include "commands/key_wait_command.h"
#include "commands/program_commands.h"
#include "commands/screen_commands.h"
#include "commands/text_commands.h"

namespace korvel {
namespace {

// Matching is by whole keyword and the keywords are all different, so a lookup gives the same
// entry in whatever order the rows stand. The stated size must follow the rows: one row too many
// fails to compile, while a size left too large adds entries with an empty keyword and null
// function pointers, and an empty keyword would then match. The lambdas capture nothing, which
// lets them convert to the plain function pointers of KeywordEntry; each fixes the screen number,
// 1 to 3, that the shared functions need.
constexpr std::array<KeywordEntry, 31> kKeywordTable = {{
    {"BX", run_bx, check_bx, &kBoxScreen},
    {"CEX", run_exe, check_cex, &kExecuteScreen},
    {"CL", run_cl, check_cl, &kClearScreen},
    {"CON", run_con, check_takes_nothing, &kCursorOnScreen},
    {"COFF", run_coff, check_takes_nothing, &kCursorOffScreen},
    {"DC", run_dc, check_takes_nothing, &kDisableBreakScreen},
    {"DOS", run_dos_command, check_dos, &kDosScreen},
    {"EC", run_ec, check_takes_nothing, &kEnableBreakScreen},
    {"ECH", switch_echo, check_echo, &kEchoScreen},
    {"RC1", [](RunState& run) { restore_screen(run, 1); },
     [](const CheckedLine& line, Notes& notes) { check_restore(line, notes, 1); }, &kRestoreScreen},
    {"RC2", [](RunState& run) { restore_screen(run, 2); },
     [](const CheckedLine& line, Notes& notes) { check_restore(line, notes, 2); }, &kRestoreScreen},
    {"RC3", [](RunState& run) { restore_screen(run, 3); },
     [](const CheckedLine& line, Notes& notes) { check_restore(line, notes, 3); }, &kRestoreScreen},
    {"SB", run_sb, check_sb, &kBackgroundScreen},
    {"SC1", [](RunState& run) { save_screen(run, 1); },
     [](const CheckedLine& line, Notes& notes) { check_save(line, notes, 1); }, &kSaveScreen},
    {"SC2", [](RunState& run) { save_screen(run, 2); },
     [](const CheckedLine& line, Notes& notes) { check_save(line, notes, 2); }, &kSaveScreen},
    {"SC3", [](RunState& run) { save_screen(run, 3); },
     [](const CheckedLine& line, Notes& notes) { check_save(line, notes, 3); }, &kSaveScreen},
    {"SDA", run_sda, check_sda, &kDateScreen},
    {"SF", run_sf, check_sf, &kForegroundScreen},
    {"SO", sound_alarm, check_takes_nothing, &kSoundScreen},
    {"STI", run_sti, check_sti, &kTimeScreen},
    {"WAI", wait_seconds, check_wai, &kWaitScreen},
    {"WC", run_wc, check_wc, &kCentredScreen},
    {"WFK", wait_for_key, check_wfk, &kKeyWaitScreen},
    {"WS", run_ws, check_ws, &kShadowedScreen},
    {"WR", run_wr, check_wr, &kWriteHereScreen},
    {"WRC", run_wrc, check_wrc, &kCoordinatesScreen},
    {"WRCL", run_wrcl, check_wrcl, &kClearWriteScreen},
    {"WNS", run_wns, check_wns, &kPlainWindowScreen},
    {"HALT", halt_program, check_takes_nothing, &kHaltScreen},
    {"XY", run_xy, check_xy, &kMoveScreen},
    {"DONE", discard_saved_screens, check_takes_nothing, nullptr},
}};

}  // namespace

// The span refers to the static table itself, so it and pointers to its entries stay valid as long
// as the program runs.
std::span<const KeywordEntry> keyword_table() { return kKeywordTable; }

const KeywordEntry* find_keyword(std::string_view keyword) {
  for (const KeywordEntry& entry : kKeywordTable) {
    // Lengths must agree too: "WRC" passes over "WR" and stops at its own row, and "bx" or "BX "
    // matches nothing, so the caller trims and upper-cases first.
    if (keyword == entry.keyword) return &entry;
  }
  return nullptr;
}

const CommandScreen* find_command_screen(std::string_view topic) {
  // Tested before the table because "I" has no row there; a command given that keyword would never
  // show its own screen.
  if (topic == "I") return &kScriptScreen;
  const KeywordEntry* entry = find_keyword(topic);
  // Null means either an unknown topic or a command without a screen; find_keyword tells the two
  // apart.
  return entry != nullptr ? entry->help : nullptr;
}

}  // namespace korvel
