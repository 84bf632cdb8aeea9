// The command-format page ("?"): a light grey window on a shaded backdrop that
// explains the two fields of a command and how to ask for help on one of them.
#include <array>

#include "console/console_helpers.h"
#include "help/help_renderer.h"
#include "help/help_screens.h"

namespace korvel {
namespace {

constexpr HelpLine kBanner[] = {{1, 1, kBlack, kWhite, "Korvel Version 1.01", 80}};

// The red labels follow the black lines they overwrite; the example on row 19 is
// centred in 70 columns, the other centred lines in 71.
constexpr HelpLine kPage[] = {
    shadowed_window(5, 3, 74, 22, kBlack, kLightGrey, kBlack, kDarkGrey, 2),
    {5, 4, kLightGrey, kBlack, "Command Format", 71},
    {5, 6, kLightGrey, kBlue, "KORVEL Option1 Option2", 71},
    {7, 8, kLightGrey, kBlack, "Option1 Values Are : BX   CEX   CL   CON  COFF DC   DOS  EC   ECH"},
    {7, 8, kLightGrey, kRed, "Option1 Values Are :"},
    {7, 9, kLightGrey, kBlack, "                     HALT I     RC1  RC2  RC3  SB   SC1  SC2  SC3"},
    {7, 10, kLightGrey, kBlack, "                     SDA  SF    SO   STI  WAI  WC   WFK  WS   WR "},
    {7, 11, kLightGrey, kBlack, "                     WRC  WRCL  WNS  XY   ?    *                 "},
    {7, 13, kLightGrey, kBlack, "Option2 Values Are : [FileName.Ext] Used with Option1 = I        "},
    {7, 13, kLightGrey, kRed, "Option2 Values Are :"},
    {7, 14, kLightGrey, kBlack, "                   : [Option1     ] Used With Option1 = ?        "},
    {7, 16, kLightGrey, kBlack, "Help for each function can be displayed by entering an [?] in the"},
    {7, 17, kLightGrey, kBlack, "Option1 field and, a function in the Option2 field.  Example:    "},
    {5, 19, kLightGrey, kBlue, "KORVEL ? WRCL", 70},
    {7, 21, kLightGrey, kBlack, "Korvel will display the format/Use of the WRCL function."},
};

}  // namespace

void show_command_format(RunState& run) {
  clear_help_screen(run);
  cursor_off(run.console, run.video_registers);
  draw_help_lines(run, kBanner);
  // The backdrop: every row below the banner shaded; the last one leaves the cursor
  // on row 25 without scrolling the screen.
  for (std::uint8_t row = 2; row <= 24; ++row) draw_help_lines(run, std::array{rule(row, kLightShade)});
  draw_help_lines(run, kPage);
  finish_help_screen(run);
}

}  // namespace korvel
