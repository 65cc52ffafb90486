#!/usr/bin/env bash
# Takes docs/vortanw.png: the VORTANW given (the installed one, so that its
# console's title shows where users have it) converts the demo song with all
# its libraries, through File > Open, in a virtual X server.
#
# Usage: scripts/vortanw-screenshot.sh VORTANW DEMO_FOLDER OUTPUT.png
# DEMO_FOLDER holds DEMO.EX and the seven libraries (bash scripts/demo.sh
# makes them in demo-out/). Needs xvfb-run, xdotool, ImageMagick and
# openbox (the window manager that draws the windows' title bars).
set -euo pipefail

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program=$(realpath "$1")
demo=$(realpath "$2")
output=$(realpath -m "$3")
work=$(mktemp -d)
pid=""
wm=""
trap 'kill $pid $wm 2>/dev/null; rm -rf "$work"' EXIT
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1

# shellcheck source=tests/windows/vortanw_driver.sh
source "$root/tests/windows/vortanw_driver.sh"
# A window within 10 s, or the script stops.
window() {
  wait_window "$1" || { echo "no window $1" >&2; exit 1; }
}

openbox >/dev/null 2>&1 &
wm=$!
sleep 1
(cd "$work" && VORTANW_CONSOLE_LOG="$work/console.log" exec "$program") &
pid=$!
main=$(window '^VORTAN for Windows$')
open_file_dialog "$main" >/dev/null
type_file_name "$demo/DEMO.EX" yes
for _ in $(seq 200); do
  grep -q '^Complete!' "$work/console.log" 2>/dev/null && break
  sleep 0.1
done
grep -q '^Complete!' "$work/console.log"
# The main window at the top left, the console window below it.
console=$(window '/VORTANW$')
xdotool windowmove --sync "$main" 0 0
xdotool windowmove --sync "$console" 0 "$(($(xdotool getwindowgeometry "$main" |
  sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p') + 24))"
sleep 0.5
import -window root "$work/screen.png"
convert "$work/screen.png" -trim +repage "$output"
echo "$output: $(identify -format '%wx%h' "$output")"
