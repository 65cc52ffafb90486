#!/usr/bin/env bash
# Builds everything twice, a normal build in build/ and one with the address
# and undefined-behaviour sanitizers in build-asan/, and runs every test in
# both, with compiler warnings as errors; builds the Windows programs in
# build-windows/ and tests them under Wine with the normal build; then builds
# the browser page and tests it (scripts/test-web.sh). Installs what is
# missing first. Works from any directory.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

bash "$root/scripts/install-deps.sh"

# Configures (with a preset of CMakePresets.json), builds and tests one
# build directory.
build_and_test() {
  local preset="$1" dir="$2"
  shift 2
  cmake -S "$root" --preset "$preset" -B "$dir" "$@" &&
    cmake --build "$dir" -j "$jobs" &&
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

status=0
# The Windows programs, cross-built with MinGW-w64; the normal build runs the
# end-to-end tests against them too, under Wine.
windows=(-DVORTAN_WINDOWS_PROGRAMS=)
if bash "$root/scripts/windows.sh" "$root/build-windows"; then
  windows=(-DVORTAN_WINDOWS_PROGRAMS="$root/build-windows/bin")
else
  status=1
fi
# The tests and benchmarks are asked for by name: scripts/demo.sh may have
# made build/ without them.
build_and_test test "$root/build" "${windows[@]}" ||
  status=1
build_and_test asan "$root/build-asan" || status=1
# The browser build, against the programs of the normal build.
bash "$root/scripts/test-web.sh" "$root/build" || status=1
exit "$status"
