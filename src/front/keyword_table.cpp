// The 31 keywords in their order of comparison. ECH and HALT act on the front end
// itself and are carried out by the dispatcher; the save and restore commands pass
// their screen number on.
#include "front/keyword_table.h"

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
    {"BX", run_bx},
    {"CEX", run_exe},
    {"CL", run_cl},
    {"CON", run_con},
    {"COFF", run_coff},
    {"DC", run_dc},
    {"DOS", run_dos_command},
    {"EC", run_ec},
    {"ECH", switch_echo},
    {"RC1", [](RunState& run) { restore_screen(run, 1); }},
    {"RC2", [](RunState& run) { restore_screen(run, 2); }},
    {"RC3", [](RunState& run) { restore_screen(run, 3); }},
    {"SB", run_sb},
    {"SC1", [](RunState& run) { save_screen(run, 1); }},
    {"SC2", [](RunState& run) { save_screen(run, 2); }},
    {"SC3", [](RunState& run) { save_screen(run, 3); }},
    {"SDA", run_sda},
    {"SF", run_sf},
    {"SO", sound_alarm},
    {"STI", run_sti},
    {"WAI", wait_seconds},
    {"WC", run_wc},
    {"WFK", wait_for_key},
    {"WS", run_ws},
    {"WR", run_wr},
    {"WRC", run_wrc},
    {"WRCL", run_wrcl},
    {"WNS", run_wns},
    {"HALT", halt_program},
    {"XY", run_xy},
    {"DONE", discard_saved_screens},
}};

}  // namespace

std::span<const KeywordEntry> keyword_table() { return kKeywordTable; }

}  // namespace korvel
