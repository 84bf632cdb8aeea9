#!/bin/sh
# The demo: korvel draws the screen, korvel-read asks in its menu window, and the
# script branches on the answer, until Quit or Escape. Run it from a terminal with
# korvel and korvel-read on the PATH (scripts/demo does).
set -u
here=$(dirname "$0")
korvel I "$here/demo.krv"
while choice=$(korvel-read menu 14 20 07 00 01 15 "Run a program on a clear screen" "Sound the alarm" Quit); do
  case $choice in
    Run*) korvel I "$here/demo-program.krv" ;;
    Sound*) korvel SO ;;
    Quit) break ;;
  esac
  korvel "WRC(14,23,07,01)$(printf '%-53s' "korvel-read answered: $choice")"
done
korvel 'XY(1,25)'
