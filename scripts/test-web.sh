#!/usr/bin/env bash
# Tests the browser build: builds the page (scripts/web.sh --no-serve), then
# compares the WebAssembly module with the native programs of a native
# build folder (default build/) and drives the page in headless Chromium.
# The browser tests' screenshots go to build-web/web.png and player.png.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
native="$(realpath -m "${1:-$root/build}")"

# Warnings are errors here, as in the native builds of the tests.
VORTAN_WERROR=ON bash "$root/scripts/web.sh" --no-serve
# shellcheck source=/dev/null
source "$native/demo-programs.sh"

export VORTAN_WEB_MODULE="$root/build-web/site/vortan.js"
export VORTAN_SITE="$root/build-web/site"
export VORTAN_SCREENSHOT="$root/build-web/web.png"
export VORTAN_PLAYER_SCREENSHOT="$root/build-web/player.png"
export VORTAN="$vortan" PATBANK="$patbank" MAKE_DEMO="$make_demo"
export VORT="$native/frontends/cli/vort"
export COMPARISON_INPUTS="$native/bench/comparison_inputs"
export VORTAN_SECTION_NAMES="$native/section-names.txt"
node --test "$root/tests/web/wasm_matches_native.test.mjs" "$root/tests/web/page.test.mjs" \
  "$root/tests/web/long_songs.test.mjs" "$root/tests/web/access.test.mjs" \
  "$root/tests/web/offline.test.mjs" \
  "$root/tests/web/player.test.mjs" "$root/tests/web/player_settings.test.mjs" \
  "$root/tests/web/player_from_disk.test.mjs" \
  "$root/tests/web/render_files.test.mjs" \
  "$root/tests/web/sheet.test.mjs"
