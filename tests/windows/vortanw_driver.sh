# shellcheck shell=bash
# Drives VORTANW's windows in an X server with xdotool, as a person would:
# sourced by the end-to-end test (tests/windows/vortanw_e2e.sh) and by the
# screenshot (scripts/vortanw-screenshot.sh).

# How long wait_window waits, in tenths of a second.
window_wait=${window_wait:-100}

# The visible windows whose names match, one id a line.
windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }

# Waits for a visible window named like the pattern, other than the ids
# given; prints its id.
wait_window() {  # pattern, ids to pass over...
  local pattern=$1 id
  shift
  for _ in $(seq "$window_wait"); do
    for id in $(windows "$pattern"); do
      [[ " $* " == *" $id "* ]] || { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# File > Open in the main window, through the keys given (default: F10
# opens the menu bar); waits for the file dialog and prints its id. Keys
# that reach the window too early are lost, so it tries again.
open_file_dialog() {  # main window id, keys...
  local main=$1 dialog
  shift
  local keys=("$@")
  [ ${#keys[@]} -gt 0 ] || keys=(F10 Down Return)
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$main" || return 1
    xdotool key "${keys[@]}"
    if dialog=$(wait_window '^Open$'); then
      xdotool windowfocus --sync "$dialog" || return 1
      echo "$dialog"
      return 0
    fi
    xdotool key Escape Escape
  done
  return 1
}

# Types path into the file dialog's name box and confirms it. The GTK
# chooser opens the box with ctrl+l first (location yes); the Windows
# dialog starts in it (location no).
type_file_name() {  # path, location
  [ "$2" = no ] || xdotool key ctrl+l
  sleep 0.3
  xdotool type --delay 10 "$1"
  sleep 0.2
  xdotool key Return
}
