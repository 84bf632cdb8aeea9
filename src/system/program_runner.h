// Child programs as DOS loads them, on POSIX: a DOS-style path found on the file
// system (backslashes as separators, names as written or else ignoring case), its
// command tail split into arguments, and the program run and waited for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "text/text_string.h"

namespace korvel {

// How a program path was formed: as it was named, or with the ".EXE" that CEX appends
// to the name it is given (a program here usually carries no such suffix).
enum class ProgramPath { kAsNamed, kExeAppended };

struct ProgramLaunch {
  std::string file;                    // the program file found
  std::vector<std::string> arguments;  // the child's argv, the file first
};

// The file a program path names, in system text: every component as written or, when
// there is none so, the one entry of its directory that matches ignoring the case of
// the letters a to z (the first in byte order when several do). No search along
// PATH; a drive letter ("C:") is never found. Only a regular file that may be run
// counts: nullopt for a directory, a file without execute permission, or no file.
std::optional<std::string> find_program_file(const std::string& path);

// The program and its arguments for `run_program`: the path found, and the tail
// split at blanks. A path with the ".EXE" that CEX appended, to a name without an
// extension of its own, is also tried without that suffix when the ".EXE" file is
// not found, so that CEX(/bin/ls) runs /bin/ls. When `interpreter` is set and the
// tail begins with "/C ", the rest of the tail is one command after "-c". Nullopt
// when the program is not found.
std::optional<ProgramLaunch> prepare_program(const TextString& path, const TextString& tail, ProgramPath kind,
                                             bool interpreter);

// Starts the program with the process's environment, working directory and terminal
// and waits for it to end, whatever signals arrive meanwhile. False when it could not
// be started; its exit status is not looked at.
bool run_and_wait(const ProgramLaunch& launch);

}  // namespace korvel
