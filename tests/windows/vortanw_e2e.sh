#!/usr/bin/env bash
# VORTANW end to end, in a virtual X server (own_display.sh): starts the real
# program and uses it as a person would, through File > Open, the file dialog
# and the console window. Since the console's text cannot be read from
# outside, the program mirrors it to a file (VORTANW_CONSOLE_LOG).
#
# Usage: vortanw_e2e.sh VORTANW FIXTURE_WRITER WORK_DIRECTORY [WINE]
# With WINE, VORTANW is the Windows build (VORTANW.exe), run under that Wine
# in the prefix WINEPREFIX; the fixture and the results are the Linux
# build's. Leaves the screenshot of the main window with the console in
# WORK_DIRECTORY/vortanw.png.
set -uo pipefail

program=$(realpath "$1")
fixture=$(realpath "$2")
work=$(realpath -m "$3")
wine=${4:-}
here=$(cd "$(dirname "$0")" && pwd)

export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
# In a sanitizer build: what the toolkit's libraries keep to the end is not
# ours to report.
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
readonly main_title='^VORTAN for Windows$'
# The console's title is the program's full file name.
if [ -n "$wine" ]; then
  export WINEDEBUG=-all
  readonly program_name='\\VORTANW\.exe'
else
  readonly program_name='/VORTANW'
fi
readonly console_title="$program_name\$"

passed=0
failed=0
pid=""

pass() { echo "ok - $1"; passed=$((passed + 1)); }
fail() { echo "not ok - $1"; failed=$((failed + 1)); }
check() {  # description, command...
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

finish() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
trap 'finish; exit $?' EXIT
abort() {
  fail "$1"
  import -window root "$work/failure.png" 2>/dev/null
  [ -f "$work/stderr.txt" ] && sed 's/^/  stderr: /' "$work/stderr.txt"
  exit 1
}

# Windows appear within 8 s, 20 s under Wine.
window_wait=80
[ -z "$wine" ] || window_wait=200
# shellcheck source=tests/windows/vortanw_driver.sh
source "$here/vortanw_driver.sh"

wait_gone() {  # window id
  for _ in $(seq 100); do
    windows . | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}

# Waits up to 20 s for the program to end and sets status to its exit status.
wait_exit() {
  for _ in $(seq 200); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      status=$?
      pid=""
      return 0
    fi
    sleep 0.1
  done
  return 1
}

wait_for() {  # command...; up to 20 s
  for _ in $(seq 200); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

start_program() {
  (cd "$work/start" && VORTANW_CONSOLE_LOG="$work/console.log" \
    exec $wine "$program" 2>>"$work/stderr.txt") &
  pid=$!
  # Wine may take a while to start its own processes on a busy machine.
  main=$(window_wait=600 wait_window "$main_title") ||
    abort "the main window appears"
}

# File > Open through the keyboard (F10 opens the menu bar, or the keys in
# open_keys); sets dialog to the file dialog.
open_keys="F10 Down Return"
open_dialog() {
  # shellcheck disable=SC2086
  dialog=$(open_file_dialog "$main" $open_keys) ||
    abort "File > Open shows the file dialog"
}

# The path as the program's file dialog takes it: on Windows, with Wine's
# drive Z: for the Unix root.
dialog_path() {
  if [ -n "$wine" ]; then echo "Z:${1//\//\\}"; else echo "$1"; fi
}

# Chooses the file in the dialog: the Windows dialog starts in its name
# box, the GTK chooser opens it with ctrl+l.
choose_file() {  # path
  open_dialog
  local location=yes
  [ -z "$wine" ] || location=no
  type_file_name "$(dialog_path "$1")" "$location"
  wait_gone "$dialog" || abort "the file dialog closes after choosing $1"
}

# The conversion ran when the console shows its last line; the log is
# complete then, and the results are put in place right after.
completions() { grep -c '^Complete!' "$work/console.log" 2>/dev/null; }
completed() { [ "$(completions)" = "$1" ]; }

same_files() { cmp -s "$1" "$2"; }

rm -rf "$work"
mkdir -p "$work/start"
# Wine's first start in a prefix sets the prefix up, which takes a while.
if [ -n "$wine" ]; then
  $wine cmd.exe /c exit 0 >/dev/null 2>&1 || abort "Wine starts"
fi
"$fixture" "$work" || abort "the fixture writer runs"
songs="$work/my.songs"
expected="$work/expected"
files_before=$(ls "$songs")

# --- Cancel, then two conversions in one console window -------------------
start_program

open_dialog
xdotool key Escape
wait_gone "$dialog" || abort "Escape closes the file dialog"
sleep 0.5
check "cancel opens no console window" [ -z "$(windows "$console_title")" ]
check "cancel converts nothing" [ "$(ls "$songs")" = "$files_before" ]
check "cancel shows nothing" [ ! -s "$work/console.log" ]
check "the program goes on after cancel" kill -0 "$pid"

choose_file "$songs/Song1.EX"
console=$(wait_window "$console_title") || abort "the console window appears"
wait_for completed 1 || abort "the conversion ends with Complete!"
check "the .MID is the one the conversion core writes" \
  wait_for same_files "$songs/Song1.MID" "$expected/Song1.MID"
check "the .SLG is the one the conversion core writes" \
  wait_for same_files "$songs/Song1.SLG" "$expected/Song1.SLG"
check "the console shows the progress lines of the run" \
  same_files "$work/console.log" "$expected/console.txt"

rm "$songs/Song1.MID" "$songs/Song1.SLG"
open_keys=ctrl+o choose_file "$songs/Song1.EX"
wait_for completed 2 || abort "the second conversion ends with Complete!"
check "a second conversion uses the same console window" \
  [ "$(windows "$console_title")" = "$console" ]
cat "$expected/console.txt" "$expected/console.txt" >"$work/twice.txt"
check "its lines follow those of the first run" \
  same_files "$work/console.log" "$work/twice.txt"
check "the second conversion writes the results again" \
  wait_for same_files "$songs/Song1.MID" "$expected/Song1.MID"

sleep 0.3
import -window root "$work/screen.png" &&
  convert "$work/screen.png" -trim +repage "$work/vortanw.png"
check "a screenshot is saved" [ -s "$work/vortanw.png" ]

# --- Closing the windows ---------------------------------------------------
python3 "$here/close_window.py" "$main"
wait_gone "$main"
inactive_console() {
  wait_window "^\\(Inactive .*$program_name\\)\$" >/dev/null
}
check "closing the main window retitles the console (Inactive ...)" \
  inactive_console
check "the program goes on while the console is open" kill -0 "$pid"
python3 "$here/close_window.py" "$console"
wait_exit || abort "closing the console window ends the program"
check "the program then ends with status 0" [ "$status" = 0 ]

start_program
python3 "$here/close_window.py" "$main"
wait_exit || abort "closing the main window alone ends the program"
check "closing the main window without a console ends with status 0" \
  [ "$status" = 0 ]

# --- A failed conversion -------------------------------------------------
start_program
choose_file "$songs/Broken.EX"
box=$(wait_window "$main_title" "$main") ||
  abort "a failed conversion shows a message box"
sleep 0.5
import -window "$box" "$work/stop-box.png"
# The stop icon is the only red in the box.
red_pixels() {
  convert "$work/stop-box.png" -fx 'r > 0.6 && g < 0.35 && b < 0.35' \
    -format '%[fx:round(mean*w*h)]' info:
}
check "the message box shows the stop icon" [ "$(red_pixels)" -gt 50 ]
xdotool windowfocus --sync "$box"
xdotool key Return
wait_exit || abort "the program ends after the message box"
check "it ends with the error number 100 as status" [ "$status" = 100 ]
