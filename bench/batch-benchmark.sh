#!/usr/bin/env bash
# Times vort convert over a batch of small songs side by side: SONGS copies
# (default 1,000) of a 10-measure song of 7.4 kB, in one folder beside
# their five libraries (Fill2 and User are missing, as in most archives),
# converted with -j 1, -j 2 and -j 4 in turn, ROUNDS times (default 5),
# on the first four processors (taskset) where the system has them.
#
# The batch is converted once first, so every timed run replaces 2 x SONGS
# earlier results in a folder of 3 x SONGS + 5 entries; with MODE=fresh
# each run writes into a new -o folder instead. REFERENCE is a vort to
# time in the same rounds, run without -j: older builds lack it, and a
# build that has it then takes one job per processor it may use (four).
# Prints each command's median wall and CPU seconds (with the range), the
# wall time of -j 1 over that of -j 2 and -j 4, and the reference's over
# that of -j 1, round by round. The
# first line gives the machine's load: a busy machine slows the side by
# side runs more than the single one.
#
#   bench/batch-benchmark.sh [BUILD_DIR] [SONGS] [ROUNDS] [REFERENCE]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build}")"
songs="${2:-1000}"
rounds="${3:-5}"
reference="${4:-}"
mode="${MODE:-replace}"
vort="$build/frontends/cli/vort"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/song" "$work/batch"
"$build/bench/comparison_inputs" song "$work/song" 10 2 200 >/dev/null
cp "$work/song/"*.'$LB' "$work/batch/"
for i in $(seq -w 1 "$songs"); do cp "$work/song/SONG.EX" "$work/batch/S$i.EX"; done
pin=()
if command -v taskset >/dev/null && [ "$(nproc --all)" -ge 4 ]; then
  pin=(taskset -c 0-3)
fi

# Runs one timed conversion of the batch; prints "wall cpu".
run() {
  local name="$1" out=()
  shift
  [ "$mode" = fresh ] && out=(-o "$(mktemp -d "$work/out.XXXXXX")")
  local TIMEFORMAT='%3R %3U %3S'
  { time (cd "$work/batch" &&
    "${pin[@]}" "$@" "${out[@]}" S*.EX >/dev/null 2>&1); } 2>"$work/time" ||
    true
  awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' "$work/time" >>"$work/$name"
  [ "$mode" = fresh ] && rm -rf "${out[1]}"
  return 0
}

names=(j1 j2 j4)
[ -n "$reference" ] && names+=(reference)
(cd "$work/batch" && "$vort" convert -q S*.EX)
echo "load: $(cut -d' ' -f1-3 /proc/loadavg); $songs songs, $rounds rounds, $mode"
for _ in $(seq "$rounds"); do
  run j1 "$vort" convert -j 1
  run j2 "$vort" convert -j 2
  run j4 "$vort" convert -j 4
  [ -n "$reference" ] && run reference "$reference" convert
done

# Median and range of column COLUMN of a file of figures.
summary() {
  sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c }
    END { printf "%.3f (%.3f-%.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'
}
for name in "${names[@]}"; do
  printf '%-10s wall %s  cpu %s' "$name" "$(summary "$work/$name" 1)" \
    "$(summary "$work/$name" 2)"
  if [ "$name" = reference ]; then
    paste "$work/j1" "$work/$name" | awk '{ print $3 / $1 }' >"$work/ratio"
    printf '  reference/j1 %s' "$(summary "$work/ratio" 1)"
  elif [ "$name" != j1 ]; then
    paste "$work/j1" "$work/$name" | awk '{ print $1 / $3 }' >"$work/ratio"
    printf '  j1/%s %s' "$name" "$(summary "$work/ratio" 1)"
  fi
  echo
done
