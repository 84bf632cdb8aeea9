// The 31 keywords in their order of comparison. ECH and HALT act on the front end
// itself and are carried out by the dispatcher; the save and restore commands pass
// their screen number on. The commands without arguments ignore what follows them.
#include "commands/keyword_table.h"

#include <array>

#include "commands/box_commands.h"
#include "commands/colour_commands.h"
#include "commands/control_commands.h"
#include "commands/date_time_commands.h"
#include "commands/key_wait_command.h"
#include "commands/program_commands.h"
#include "commands/screen_commands.h"
#include "commands/text_commands.h"
#include "front/dispatcher.h"

namespace korvel {
namespace {

constexpr std::array<KeywordEntry, 31> kKeywordTable = {{
    {"BX", run_bx, check_bx},
    {"CEX", run_exe, check_cex},
    {"CL", run_cl, check_cl},
    {"CON", run_con, check_takes_nothing},
    {"COFF", run_coff, check_takes_nothing},
    {"DC", run_dc, check_takes_nothing},
    {"DOS", run_dos_command, check_dos},
    {"EC", run_ec, check_takes_nothing},
    {"ECH", switch_echo, check_echo},
    {"RC1", [](RunState& run) { restore_screen(run, 1); },
     [](const CheckedLine& line, Notes& notes) { check_restore(line, notes, 1); }},
    {"RC2", [](RunState& run) { restore_screen(run, 2); },
     [](const CheckedLine& line, Notes& notes) { check_restore(line, notes, 2); }},
    {"RC3", [](RunState& run) { restore_screen(run, 3); },
     [](const CheckedLine& line, Notes& notes) { check_restore(line, notes, 3); }},
    {"SB", run_sb, check_sb},
    {"SC1", [](RunState& run) { save_screen(run, 1); },
     [](const CheckedLine& line, Notes& notes) { check_save(line, notes, 1); }},
    {"SC2", [](RunState& run) { save_screen(run, 2); },
     [](const CheckedLine& line, Notes& notes) { check_save(line, notes, 2); }},
    {"SC3", [](RunState& run) { save_screen(run, 3); },
     [](const CheckedLine& line, Notes& notes) { check_save(line, notes, 3); }},
    {"SDA", run_sda, check_sda},
    {"SF", run_sf, check_sf},
    {"SO", sound_alarm, check_takes_nothing},
    {"STI", run_sti, check_sti},
    {"WAI", wait_seconds, check_wai},
    {"WC", run_wc, check_wc},
    {"WFK", wait_for_key, check_wfk},
    {"WS", run_ws, check_ws},
    {"WR", run_wr, check_wr},
    {"WRC", run_wrc, check_wrc},
    {"WRCL", run_wrcl, check_wrcl},
    {"WNS", run_wns, check_wns},
    {"HALT", halt_program, check_takes_nothing},
    {"XY", run_xy, check_xy},
    {"DONE", discard_saved_screens, check_takes_nothing},
}};

}  // namespace

std::span<const KeywordEntry> keyword_table() { return kKeywordTable; }

}  // namespace korvel
