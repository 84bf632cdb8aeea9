// The usage and version texts; see program_information.h.
#include "front/program_information.h"

namespace korvel {
namespace {

// Adjacent literals join into one string, so each line carries its own "\n". The forms shown for
// I, * and ? have to agree with what route_of accepts. " Hello" is shown with its blank because
// the argument words are joined with one blank between them, and the blank after the ")" belongs
// to the text.
constexpr const char* kUsage =
    "usage: korvel KEYWORD[(ARGUMENTS)] [TEXT...]  run one command\n"
    "       korvel I [FILE]       a file of commands, one a line (or standard input)\n"
    "       korvel '*'            the list of all functions\n"
    "       korvel '?' [KEYWORD]  the command format, or one command's help screen\n"
    "       korvel --check FILE...  the lines that would not do what they seem, told\n"
    "                              as FILE:LINE: message; nothing runs (- is standard\n"
    "                              input; a command in place of files checks it)\n"
    "       korvel --help | --version\n"
    "\n"
    "korvel paints an emulated PC text screen of 80x25 cells (the display, kept in a\n"
    "file between calls) and mirrors it onto the terminal. For example:\n"
    "  korvel 'CL(1)'                   clear the screen to blue\n"
    "  korvel 'BX(5,3,40,10,01,15,2)'   a white double-line box\n"
    "  korvel 'WRC(8,5,01,14)' Hello    \" Hello\" at column 8, row 5, yellow on blue\n"
    "  korvel 'WFK(+)'                  \"Press ENTER To Continue\" and wait\n"
    "Quote commands that have parentheses, and * and ?, from the shell.\n"
    "\n"
    "The display is the file named by KORVEL_SCREEN, else the terminal session's\n"
    "own; korvel-screen reset starts it afresh. Outside korvel-session it knows only\n"
    "what korvel drew. korvel-read asks on it for a key, a line or a menu choice.\n"
    "See korvel(1), korvel-read(1), korvel-screen(1), korvel-session(1).\n";

}  // namespace

std::string program_information(const std::vector<std::string>& words) {
  // An option counts only when it stands alone: {"--help", "BX"} gives the empty string, as does a
  // call without words. The test also keeps words[0] from being read in an empty vector.
  if (words.size() != 1) return {};
  if (words[0] == "--help") return kUsage;
  // The std::string on the left makes each + a concatenation; two bare literals cannot be added.
  if (words[0] == "--version") return std::string("korvel ") + KORVEL_VERSION + "\n";
  return {};
}

}  // namespace korvel
