#!/bin/sh
# A form: korvel draws a window, korvel-read asks three fields in it at once
# (Tab to the next, Enter on the last when done) and answers them one a line;
# the script takes the lines apart and shows what it got. Escape (status 1)
# leaves it.
set -u
# TEXT in exactly WIDTH characters (not bytes, which printf counts, cutting a
# character in two): blanks after it, or, when it is longer, its end cut off and
# "..." in its last three cells, so that the cut shows.
fit() { # WIDTH TEXT
  printf '%s\n' "$2" | LC_ALL=C.UTF-8 sed -e "s/^\(.\{$(($1 - 3))\}\).\{4,\}\$/\1.../" \
    -e ':a' -e "s/^.\{0,$(($1 - 1))\}\$/& /" -e 'ta'
}
korvel 'CL(1)'
korvel 'WS(12,7,68,17,00,07,00,08,2)'
korvel 'WRC(15,8,07,01)Your account'
answers=$(korvel-read form 15 10 36 07 00 01 15 Name: E-mail: Password: --default 1 "${USER:-}" --hidden 3) || exit
# One field a line, taken apart in the shell itself: the password goes nowhere else.
# $(...) drops the line ends of empty fields at the end, so a field after the last
# line end left is empty.
newline='
'
name=${answers%%"$newline"*}
rest=
case $answers in *"$newline"*) rest=${answers#*"$newline"} ;; esac
mail=${rest%%"$newline"*}
password=
case $rest in *"$newline"*) password=${rest#*"$newline"} ;; esac
korvel "WRC(15,14,07,00)$(fit 52 "Hello, $name <$mail>")"
korvel "WRC(15,15,07,00)$(fit 52 "Your password has ${#password} characters.")"
korvel 'XY(1,25)'
