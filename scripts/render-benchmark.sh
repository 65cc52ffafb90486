#!/usr/bin/env bash
# Times vort render on the demo song and on the maximal song of the
# benchmark (999 decoded measures, 4,199 played, four dense recorded
# tracks), WAV into a temporary folder, and prints how many times faster
# than real time each rendered: seconds of audio over seconds of CPU
# (user + system) of the whole process, the median of RUNS runs (default 5
# for the demo, MAXIMAL_RUNS for the maximal song: default 1, 0 leaves it
# out). The demo is also rendered with the system's compressed General MIDI
# font when there is one (default-GM.sf3), whose decoding is part of the
# start. The first line gives the machine's load: the figures are CPU
# seconds, which a busy machine makes longer too.
#
#   scripts/render-benchmark.sh [BUILD_DIR] [RUNS] [MAXIMAL_RUNS]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build}")"
runs="${2:-5}"
maximal_runs="${3:-1}"
vort="$build/frontends/cli/vort"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/demo" "$work/maximal"
"$build/demo/make_demo" "$work/demo" >/dev/null
mapfile -t sections <"$build/section-names.txt"
(cd "$work/demo" && "$vort" library -q "${sections[@]}")
"$build/bench/comparison_inputs" song "$work/maximal" 999 20 20000 >/dev/null

# Audio seconds of a WAV: its data bytes over 44100 frames of 4 bytes.
audio_seconds() {
  python3 -c 'import sys, wave; w = wave.open(sys.argv[1]); print(w.getnframes() / w.getframerate())' "$1"
}

measure() {
  local name="$1" capture="$2" count="$3"
  shift 3
  local times=()
  for _ in $(seq "$count"); do
    local TIMEFORMAT='%U %S'
    { time "$vort" render -q "$capture" -o "$work/out.wav" "$@" 2>/dev/null; } 2>"$work/time"
    times+=("$(awk '{print $1 + $2}' "$work/time")")
  done
  local cpu
  cpu="$(printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')"
  local seconds
  seconds="$(audio_seconds "$work/out.wav")"
  awk -v n="$name" -v s="$seconds" -v c="$cpu" -v r="$count" \
    'BEGIN {printf "%-8s %8.1f s of audio in %7.2f s of CPU (median of %d): %6.1f times real time\n", n, s, c, r, s / c}'
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
measure demo "$work/demo/DEMO.EX" "$runs"
sf3=/usr/share/sounds/sf3/default-GM.sf3
if [ -f "$sf3" ]; then
  measure demo-sf3 "$work/demo/DEMO.EX" "$runs" --soundfont "$sf3"
fi
if [ "$maximal_runs" -gt 0 ]; then
  measure maximal "$work/maximal/SONG.EX" "$maximal_runs"
fi
