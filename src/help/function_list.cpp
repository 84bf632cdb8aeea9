// The function list ("*"): a one-line summary of every keyword in two columns, the
// keywords standing out in light cyan, between two single-line rules.
#include "console/console_helpers.h"
#include "help/help_renderer.h"
#include "help/help_screens.h"

namespace korvel {
namespace {

// Paints the function list from three constant tables: header, entries and footer. The entries are
// drawn twice, first whole in light grey and then only their opening characters in light cyan. The
// screen is cleared and the cursor hidden before the drawing, and the closing step places the
// cursor and shows it again.
constexpr HelpLine kHeader[] = {
    {1, 1, kBlack, kWhite, "Korvel Version 1.01    Functions", 80},
    rule(2, kSingleLine),
};

// Two entries a row on rows 4 to 20, which makes 34: the 31 keywords of the dispatcher's table
// plus I, * and ?, which the front end routes itself. A left text has columns 2 to 39, a right one
// columns 40 to 80. The WRC entry has 41 characters and so ends exactly at column 80; a longer one
// would run on into the next row.
constexpr HelpLine kEntries[] = {
    {2, 4, kBlack, kLightGrey, "BX    =  Box Generator"},
    {40, 4, kBlack, kLightGrey, "SC1   =  Save Screen 1 "},
    {2, 5, kBlack, kLightGrey, "CEX   =  Execute EXE File"},
    {40, 5, kBlack, kLightGrey, "SC2   =  Save Screen 2 "},
    {2, 6, kBlack, kLightGrey, "CL    =  Clear Screen With Colors"},
    {40, 6, kBlack, kLightGrey, "SC3   =  Save Screen 3 "},
    {2, 7, kBlack, kLightGrey, "CON   =  Cursor On"},
    {40, 7, kBlack, kLightGrey, "SDA   =  Show System Date"},
    {2, 8, kBlack, kLightGrey, "COFF  =  Cursor Off"},
    {40, 8, kBlack, kLightGrey, "SF    =  Screen Foreground"},
    {2, 9, kBlack, kLightGrey, "DC    =  Disable Control Break"},
    {40, 9, kBlack, kLightGrey, "SO    =  Sound Alarm"},
    {2, 10, kBlack, kLightGrey, "DOS   =  Execute Dos Command"},
    {40, 10, kBlack, kLightGrey, "STI   =  Show System Time"},
    {2, 11, kBlack, kLightGrey, "DONE  =  CleanUp When Finished"},
    {40, 11, kBlack, kLightGrey, "WAI   =  Wait for ? Seconds"},
    {2, 12, kBlack, kLightGrey, "EC    =  Enable  Control Break"},
    {40, 12, kBlack, kLightGrey, "WC    =  Write centered"},
    {2, 13, kBlack, kLightGrey, "ECH   =  Echo All Commands"},
    {40, 13, kBlack, kLightGrey, "WFK   =  Wait For Specific key pressed"},
    {2, 14, kBlack, kLightGrey, "HALT  =  Stop processing"},
    {40, 14, kBlack, kLightGrey, "WS    =  Window With Shadow"},
    {2, 15, kBlack, kLightGrey, "I     =  Execute Input Batch File"},
    {40, 15, kBlack, kLightGrey, "WR    =  Write on position (No Colors)"},
    {2, 16, kBlack, kLightGrey, "RC1   =  Restore Screen 1 to Screen"},
    {40, 16, kBlack, kLightGrey, "WRC   =  Write at coordinates with Colors"},
    {2, 17, kBlack, kLightGrey, "RC2   =  Restore Screen 2 to Screen"},
    {40, 17, kBlack, kLightGrey, "WRCL  =  Clear & Write at coordinates"},
    {2, 18, kBlack, kLightGrey, "RC3   =  Restore Screen 3 to Screen"},
    {40, 18, kBlack, kLightGrey, "WNS   =  Window Without Shadow"},
    {2, 19, kBlack, kLightGrey, "SB    =  Screen Background"},
    {40, 19, kBlack, kLightGrey, "XY    =  Move cursor to coordinates"},
    {2, 20, kBlack, kLightGrey, "*     =  This Screen"},
    {40, 20, kBlack, kLightGrey, "?     =  Show General/Individual Help"},
};

// Row 22 is the first free row but one below the last entries on row 20, so another row of entries
// would still fit above the rule.
constexpr HelpLine kFooter[] = {
    rule(22, kSingleLine),
    {1, 23, kBlack, kWhite, "Korvel Version 1.01", 80},
};

// The keyword, its padding and the "=" that open every entry.
constexpr std::size_t kKeywordWidth = 7;

}  // namespace

// Reached when the first argument is "*"; it needs nothing from the other arguments.
void show_function_list(RunState& run) {
  clear_help_screen(run);
  cursor_off(run.console, run.video_registers);
  draw_help_lines(run, kHeader);
  draw_help_lines(run, kEntries);
  // This pass must follow the grey one, which would otherwise cover the cyan. "BX    =  Box
  // Generator" gives "BX    =", so each text has to keep its "=" at the seventh character.
  for (const HelpLine& entry : kEntries) {
    write_at(run.console, entry.column, entry.row, kBlack, kLightCyan, TextString(entry.text.substr(0, kKeywordWidth)));
  }
  draw_help_lines(run, kFooter);
  finish_help_screen(run);
}

}  // namespace korvel
