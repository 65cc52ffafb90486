#!/usr/bin/env bash
# Runs a command in a virtual X server of its own, 1280x1024 (the GTK file
# chooser does not fit a smaller screen). The server takes the first free
# display itself and says which (-displayfd), so test runs started side by
# side on one machine never pick the same one, as a search for a free
# display made before the server starts can.
#
# Usage: own_display.sh COMMAND [ARGUMENT]...
set -uo pipefail

work=$(mktemp -d)
mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 \
  3>"$work/display" 2>"$work/server.log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT

# The number arrives once the server takes connections; nothing, if it fails.
read -r number <"$work/display"
if [ -z "$number" ]; then
  echo "own_display.sh: the virtual X server did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
fi
DISPLAY=":$number" "$@"
