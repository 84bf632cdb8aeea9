#!/bin/sh
# A check list: korvel draws a window, korvel-read lists what could be cleaned
# up, Space marks and unmarks the item under the bar, Enter answers the marked
# ones one a line (none: nothing); the script goes through them. Escape
# (status 1) leaves it.
set -u
# TEXT in exactly WIDTH characters (not bytes, which printf counts, cutting a
# character in two): blanks after it, or, when it is longer, its end cut off and
# "..." in its last three cells, so that the cut shows.
fit() { # WIDTH TEXT
  printf '%s\n' "$2" | LC_ALL=C.UTF-8 sed -e "s/^\(.\{$(($1 - 3))\}\).\{4,\}\$/\1.../" \
    -e ':a' -e "s/^.\{0,$(($1 - 1))\}\$/& /" -e 'ta'
}
korvel 'CL(1)'
korvel 'WS(20,6,60,17,00,07,00,08,2)'
korvel 'WRC(23,7,07,01)Space marks, Enter goes on:'
chosen=$(korvel-read checklist 23 9 07 00 01 15 "Temporary files" "Old logs" Thumbnails Trash --on "Old logs") || exit
summary=
while IFS= read -r item; do
  summary="${summary:+$summary, }$item"
done <<END
$chosen
END
korvel "WRC(23,15,07,00)$(fit 36 "Chosen: ${summary:-nothing}")"
korvel 'XY(1,25)'
