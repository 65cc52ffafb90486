#!/usr/bin/env bash
# Runs two builds of vortan on the same inputs and compares everything a run
# leaves: SONG.MID, SONG.SLG, the other files of the folder, standard output,
# standard error and the exit status. Prints one line per difference and a
# count per kind of input; exits 1 when anything differs.
#
#   scripts/compare-builds.sh REFERENCE_VORTAN NEW_VORTAN [RANDOM_SONGS] [CORPUS_DIR...]
#
# Inputs: every file of fuzz/corpus/<target>/ and fuzz/regressions/<target>/
# (and of CORPUS_DIR/<target>/ for each CORPUS_DIR, e.g. a grown corpus kept
# with FUZZ_WORK, whose inputs are in CORPUS_DIR/<target>/corpus/), the demo song with its libraries, the benchmark songs at
# 100, 300 and 999 measures and RANDOM_SONGS (default 20) songs of random
# shape. Needs build/bench/comparison_inputs and build/demo/make_demo and
# build/tools/patbank/patbank (bash scripts/test.sh builds them).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
reference="$(realpath "$1")"
new="$(realpath "$2")"
randoms="${3:-20}"
shift 2
shift || true
corpora=("$root/fuzz/corpus" "$root/fuzz/regressions" "$@")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Copies, so that a rebuild while the comparison runs does not disturb it.
mkdir "$work/bin"
for program in "$reference" "$new" "$root/build/bench/comparison_inputs" \
               "$root/build/demo/make_demo" "$root/build/tools/patbank/patbank"; do
  [ -x "$program" ] || { echo "compare: no program $program"; exit 2; }
done
cp "$reference" "$work/bin/reference"
cp "$new" "$work/bin/new"
cp "$root/build/bench/comparison_inputs" "$root/build/demo/make_demo" \
   "$root/build/tools/patbank/patbank" "$work/bin/"
mapfile -t sections <"$root/build/section-names.txt"
reference="$work/bin/reference"
new="$work/bin/new"
inputs="$work/bin/comparison_inputs"

same=0
different=0
declare -A counts

# Converts the folder $1 with both builds and compares; $2 names the case.
compare_folder() {
  local folder="$1" name="$2" kind="$3"
  local side status
  for side in ref new; do
    rm -rf "$work/$side"
    cp -r "$folder" "$work/$side"
    local program="$reference"
    [ "$side" = new ] && program="$new"
    status=0
    (cd "$work/$side" && timeout 20 "$program" SONG >../$side.out 2>../$side.err) ||
      status=$?
    echo "$status" >"$work/$side.status"
  done
  if diff -r "$work/ref" "$work/new" >/dev/null &&
     cmp -s "$work/ref.out" "$work/new.out" &&
     cmp -s "$work/ref.err" "$work/new.err" &&
     cmp -s "$work/ref.status" "$work/new.status"; then
    same=$((same + 1))
  else
    different=$((different + 1))
    echo "DIFFERENT: $name"
  fi
  counts[$kind]=$((${counts[$kind]:-0} + 1))
}

for target in convert_capture_fuzzer convert_song_image_fuzzer \
              convert_with_libraries_fuzzer; do
  for corpus in "${corpora[@]}"; do
    dir="$corpus/$target"
    [ -d "$dir/corpus" ] && dir="$dir/corpus"  # a FUZZ_WORK folder
    [ -d "$dir" ] || continue
    for input in "$dir"/*; do
      [ -f "$input" ] || continue
      rm -rf "$work/case" && mkdir "$work/case"
      "$inputs" fuzz "$target" "$input" "$work/case"
      compare_folder "$work/case" "$target/$(basename "$input")" "$target"
    done
  done
done

rm -rf "$work/case" && mkdir "$work/case"
"$work/bin/make_demo" "$work/case" >/dev/null
(cd "$work/case" && for s in "${sections[@]}"; do
   "$work/bin/patbank" "$s" >/dev/null; rm "$s.EX"; done &&
 mv DEMO.EX SONG.EX)
compare_folder "$work/case" demo demo

for measures in 100 300 999; do
  rm -rf "$work/case" && mkdir "$work/case"
  regions=$(( (measures - 10) / 45 < 20 ? (measures - 10) / 45 : 20 ))
  "$inputs" song "$work/case" "$measures" "$regions" $((20000 * measures / 999))
  compare_folder "$work/case" "benchmark song $measures" benchmark
done

for ((seed = 1; seed <= randoms; seed++)); do
  rm -rf "$work/case" && mkdir "$work/case"
  "$inputs" random "$work/case" "$seed"
  compare_folder "$work/case" "random song $seed" random
done

for kind in "${!counts[@]}"; do echo "compared $kind: ${counts[$kind]}"; done
echo "identical: $same, different: $different"
[ "$different" -eq 0 ]
