#!/usr/bin/env bash
# The format and lint checks of CI:
# - clang-format (.clang-format) over every C++ file git tracks: a file that
#   drifts fails (fix it with clang-format -i FILE);
# - clang-tidy (.clang-tidy) over the sources of the core, the tools and the
#   front ends, in parallel, with the compile commands of a build directory
#   (default build/, configured first when it has none).
#
#   scripts/lint.sh [BUILD_DIR]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build}")"
cd "$root"
status=0

echo "lint: clang-format"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror ||
  status=1

[ -f "$build/compile_commands.json" ] ||
  cmake -S "$root" --preset test -B "$build" >/dev/null
# Only the files this build compiles (the desktop program needs wxWidgets).
sources=()
while IFS= read -r file; do
  grep -qF "\"file\": \"$root/$file\"" "$build/compile_commands.json" &&
    sources+=("$file")
done < <(git ls-files 'io/*.cpp' 'capture/*.cpp' 'track/*.cpp' 'output/*.cpp' \
           'accomp/*.cpp' 'convert/*.cpp' 'library_builder/*.cpp' \
           'inspect/*.cpp' 'sheet/*.cpp' 'audio/*.cpp' 'tools/*.cpp' \
           'frontends/*.cpp')
echo "lint: clang-tidy on ${#sources[@]} files"
printf '%s\0' "${sources[@]}" |
  xargs -0 -P "$(nproc)" -n 2 clang-tidy -p "$build" --quiet 2>/dev/null ||
  status=1

[ "$status" -eq 0 ] && echo "lint: clean"
exit "$status"
