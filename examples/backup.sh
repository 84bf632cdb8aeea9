#!/bin/sh
# The classic backup: korvel draws the window, a copy loop copies every file of
# FROM into TO and writes its progress one a line ("40 notes.txt": 40 percent,
# and the name to show on the bar), and korvel-read's gauge fills as the lines
# come. The bar stays drawn when the copy is done; the script ends with 1 when
# any file could not be copied.
#   backup.sh FROM TO
set -u
# TEXT in exactly WIDTH characters (not bytes, which printf counts, cutting a
# character in two): blanks after it, or, when it is longer, its end cut off and
# "..." in its last three cells, so that the cut shows.
fit() { # WIDTH TEXT
  printf '%s\n' "$2" | LC_ALL=C.UTF-8 sed -e "s/^\(.\{$(($1 - 3))\}\).\{4,\}\$/\1.../" \
    -e ':a' -e "s/^.\{0,$(($1 - 1))\}\$/& /" -e 'ta'
}
if [ $# -ne 2 ] || [ ! -d "$1" ]; then
  echo "usage: $0 FROM-DIRECTORY TO-DIRECTORY" >&2
  exit 2
fi
from=$1 to=$2
mkdir -p -- "$to" || exit
korvel 'CL(1)'
korvel 'WS(8,9,73,16,15,01,00,08,2)'
korvel "WRC(11,10,01,15)$(fit 60 "Backup of $from")"
korvel "WRC(11,11,01,07)$(fit 60 "to $to")"
# Every file, those whose names begin with a dot too; a pattern that matches
# nothing stays as it is written and names no file.
set --
for file in "$from"/* "$from"/.[!.]* "$from"/..?*; do
  if [ -e "$file" ] || [ -L "$file" ]; then set -- "$@" "$file"; fi
done
count=$#
# The copy loop stands on one side of a pipe, in a process of its own, so it
# gives its count of failed copies back on descriptor 4, the one the count is
# read from; the gauge's own output goes where the script's goes (descriptor 3).
exec 3>&1
failed=$(
  {
    {
      i=0
      failed=0
      for file do
        echo "$((i * 100 / count)) ${file##*/}"
        cp -pR -- "$file" "$to"/ 2>/dev/null || failed=$((failed + 1))
        i=$((i + 1))
      done
      echo "100 Done: $((count - failed)) of $count copied"
      echo "$failed" >&4
    } | korvel-read gauge 11 13 60 01 14 >&3
  } 4>&1
)
korvel 'XY(1,25)'
# A copy that failed is a failed backup, whatever the bar shows.
[ "${failed:-1}" -eq 0 ]
