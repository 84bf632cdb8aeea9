#!/bin/sh
# A menu that branches: korvel draws a window, korvel-read asks in it, and the
# script does what was chosen. Escape (status 1) leaves it.
korvel 'CL(1)'
korvel 'WS(25,8,55,15,00,07,00,08,2)'
korvel 'WRC(28,9,07,01)Choose, then press Enter:'
choice=$(korvel-read menu 28 11 07 00 01 15 Backup Restore Quit) || exit
case $choice in
  Backup) korvel 'WRC(28,14,07,00)Backing up...' ;;
  Restore) korvel 'WRC(28,14,07,00)Restoring...' ;;
  Quit) ;;
esac
korvel 'XY(1,25)'
