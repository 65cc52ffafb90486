#!/usr/bin/env bash
# Converts each worst input (fuzz/worst_inputs.h) with vortan and, when a
# module is given, with the page's module in node, and prints for each the
# exit status, the wall and CPU seconds and the peak memory of the process
# (/usr/bin/time). A conversion still running after TIMEOUT seconds (60)
# is stopped and shown as status 124.
#
#   scripts/measure-worst-inputs.sh [VORTAN [MODULE]]
#
# VORTAN defaults to build/frontends/dos/vortan; MODULE is a built
# vortan.js (build-web/site/vortan.js). Needs build/bench/write_worst_inputs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
vortan="$(realpath "${1:-$root/build/frontends/dos/vortan}")"
module="${2:+$(realpath "$2")}"
limit="${TIMEOUT:-60}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$root/build/bench/write_worst_inputs" "$work/inputs" >/dev/null

# Runs the command after $1 (a name) in a fresh copy of input folder $2.
measure() {
  local name="$1" input="$2" status=0
  shift 2
  rm -rf "$work/run" && cp -r "$input" "$work/run"
  (cd "$work/run" && /usr/bin/time -f "%e %U %M" -o "$work/time" \
     timeout "$limit" "$@" >"$work/out" 2>/dev/null) || status=$?
  read -r wall cpu peak < <(tail -1 "$work/time")
  printf '%-20s %-6s status %3d  %7.2f s wall %7.2f s cpu %6d MB peak  %s\n' \
    "$(basename "$input")" "$name" "$status" "$wall" "$cpu" "$((peak / 1024))" \
    "$(grep -o 'in module.*' "$work/out" || true)"
}

for input in "$work/inputs"/*/; do
  input="${input%/}"
  measure native "$input" "$vortan" SONG
  if [ -n "$module" ]; then
    measure page "$input" node "$root/bench/convert_in_page.mjs" "$module" .
  fi
done
