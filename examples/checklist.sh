#!/bin/sh
# A check list: korvel draws a window, korvel-read lists what could be cleaned
# up, Space marks and unmarks the item under the bar, Enter answers the marked
# ones one a line (none: nothing); the script goes through them. Escape
# (status 1) leaves it.
set -u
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
korvel "WRC(23,15,07,00)$(printf '%-36.36s' "Chosen: ${summary:-nothing}")"
korvel 'XY(1,25)'
