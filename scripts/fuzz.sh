#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, address and undefined-
# behaviour sanitizers) in build-fuzz/ and runs each target for N seconds
# on its corpus, at most FUZZ_JOBS targets at a time (default 4).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     SECONDS defaults to 60
#
# Every input may be up to 1 MiB and must finish in 2 seconds within
# 512 MB: the fuzz runs use these limits, and before them the largest
# inputs (about 1 MiB each, built by fuzz_limit_inputs) run once each in an
# optimised build without sanitizers (build-fuzz/release/), where their
# CPU time and peak memory are measured against the same limits.
#
# New inputs go to a temporary corpus; the committed corpus in fuzz/corpus/
# is only read (FUZZ_WORK=DIR keeps the new inputs and the logs in DIR). A
# crash, or a timeout or memory overrun that the optimised build confirms,
# leaves its input in build-fuzz/findings/<target>/ and makes the script
# fail: minimise it with the target's -minimize_crash=1 and keep it in
# fuzz/regressions/<target>/, where every build's tests replay it.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
seconds="${1:-60}"
shift || true
jobs="${FUZZ_JOBS:-4}"
limits=(-timeout=2 -rss_limit_mb=512 -max_len=1048576)
# A smaller quarantine keeps the sanitizer's own memory out of the limit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32}"

all_targets=(convert_capture_fuzzer convert_song_image_fuzzer
             convert_with_libraries_fuzzer backing_streams_fuzzer
             patbank_fuzzer)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

cmake -S "$root" --preset fuzz -B "$build" >/dev/null
# The list is read whole first: grep -q ending the pipe early would make
# ninja fail under pipefail.
known="$(ninja -C "$build" -t targets all 2>/dev/null)"
available=()
for t in "${targets[@]}"; do
  if grep -q "^$t:" <<<"$known"; then
    available+=("$t")
  else
    echo "fuzz: no target $t in this tree, skipped"
  fi
done
cmake --build "$build" -j8 --target "${available[@]}" fuzz_limit_inputs
# The replay programs belong to a build with tests (a build without them has
# no fuzz folder); only they are built here.
cmake -S "$root" --preset fuzz-replay -B "$build/release" >/dev/null
cmake --build "$build/release" -j8 --target "${available[@]/%/_replay}"

# FUZZ_WORK keeps the grown corpora and the logs for a later run.
if [ -n "${FUZZ_WORK:-}" ]; then
  work="$FUZZ_WORK"
  mkdir -p "$work"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
"$build/fuzz/fuzz_limit_inputs" "$work/limits"

status=0
echo "fuzz: the largest inputs (limits 2 s of CPU, 512 MB):"
for t in "${available[@]}"; do
  for input in "$work/limits/$t"/*; do
    [ -e "$input" ] || continue
    "$build/release/fuzz/${t}_replay" --max-seconds=2 --max-mb=512 "$input" \
      2>/dev/null | sed -n "1s/^/  $t: /p" || status=1
  done
done

# Fuzzes target $1 for $seconds. The sanitizers slow the code several
# times, so an input that exceeds the limits under them is measured again
# in the optimised build: within the limits there, it is only noted (in
# slow/) and fuzzing goes on; beyond them, or for a crash, it is a finding
# (in artifacts/).
run_target() {
  local t="$1" dir="$work/$1"
  mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/new" "$dir/slow"
  local program="$build/fuzz/$t" deadline=$((SECONDS + seconds)) left
  while left=$((deadline - SECONDS)); [ "$left" -gt 0 ]; do
    (cd "$dir" && "$program" "${limits[@]}" -max_total_time="$left" \
       -print_final_stats=1 -artifact_prefix="$dir/new/" \
       "$dir/corpus" "$root/fuzz/corpus/$t" "$root/fuzz/regressions/$t" \
       >>"$dir/fuzz.log" 2>&1) || true
    local input
    input="$(find "$dir/new" -type f -print -quit)"
    [ -n "$input" ] || break
    case "$(basename "$input")" in
      timeout-* | oom-* | slow-unit-*)
        if "$build/release/fuzz/${t}_replay" --max-seconds=2 --max-mb=512 \
             "$input" >>"$dir/slow.log" 2>&1; then
          mv "$input" "$dir/slow/"
          continue
        fi ;;
    esac
    mv "$input" "$dir/artifacts/"
    break
  done
}

running=0
for t in "${available[@]}"; do
  mkdir -p "$root/fuzz/regressions/$t"
  run_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
done
wait

for t in "${available[@]}"; do
  dir="$work/$t"
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$dir/fuzz.log" |
          awk '{n += $2} END {print n + 0}')
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$dir/fuzz.log" | tail -1)
  slow=$(find "$dir/slow" -type f | wc -l)
  echo "fuzz: $t: $execs runs in ${seconds} s, ${cov:-no coverage line}," \
       "$slow inputs slow only under the sanitizers"
  if compgen -G "$dir/artifacts/*" >/dev/null; then
    status=1
    mkdir -p "$build/findings/$t"
    cp "$dir"/artifacts/* "$build/findings/$t/"
    echo "fuzz: $t FOUND a fault; inputs in $build/findings/$t/:"
    grep -h -A12 -E 'ERROR: |FINDING|==ERROR|timeout|out-of-memory' \
      "$dir/fuzz.log" | head -40
  fi
done
exit "$status"
