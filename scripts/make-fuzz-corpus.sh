#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets into fuzz/corpus/: the sample
# song of the robustness tests and the bundled demo (its captures, and the
# libraries patbank builds from them), with programs built in
# build-fuzz/seed-tools/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz/seed-tools"
cmake -S "$root" --preset fuzz-replay -B "$build" >/dev/null
cmake --build "$build" --target make_demo patbank fuzz_seed_corpus

demo="$(mktemp -d)"
trap 'rm -rf "$demo"' EXIT
"$build/demo/make_demo" "$demo"
mapfile -t sections <"$build/section-names.txt"
for section in "${sections[@]}"; do
  (cd "$demo" && "$build/tools/patbank/patbank" "$section")
done
rm -rf "$root/fuzz/corpus"
"$build/fuzz/fuzz_seed_corpus" "$root/fuzz/corpus" "$demo"
du -sh "$root/fuzz/corpus"/*
