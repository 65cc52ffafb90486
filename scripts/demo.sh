#!/usr/bin/env bash
# Converts the bundled demo song: installs what is missing of the little
# that vort, vortan and patbank need (a compiler, CMake, Ninja, CLI11 and
# nlohmann-json; not the tests' packages), builds those programs in build/
# (VORTANW too when wxWidgets is already installed; the build's output goes
# to a log), writes the demo captures into demo-out/, builds the seven
# pattern libraries there and converts DEMO.EX with vort, then says where
# the results are and what to try next. Runs from any directory and may be
# run again.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
out="$root/demo-out"
log="$build/demo-build.log"
here="$PWD"
mkdir -p "$build"
: >"$log"

# A path as the user can type it from here.
shown() { realpath --relative-to="$here" "$1"; }

# Runs a step quietly; on failure shows the end of the log and where it is.
quietly() {
  if ! "$@" >>"$log" 2>&1; then
    echo "That failed. The last lines of $(shown "$log"):" >&2
    tail -n 15 "$log" >&2
    echo "The whole output is in $(shown "$log")." >&2
    exit 1
  fi
}

echo "Installing what is missing and building the programs (log: $(shown "$log")) ..."
quietly bash "$root/scripts/install-deps.sh" demo
# A first build leaves out the tests, whose packages the demo does not
# install; a build folder made by scripts/test.sh keeps its settings.
settings=()
[ -f "$build/CMakeCache.txt" ] || settings=(--preset programs)
quietly cmake --log-level=WARNING -S "$root" "${settings[@]}" -B "$build"
# shellcheck source=/dev/null
source "$build/demo-programs.sh"
targets=(make_demo vort vortan patbank)
[ -z "$vortanw" ] || targets+=(VORTANW)
quietly cmake --build "$build" --target "${targets[@]}"

mkdir -p "$out"
quietly "$make_demo" "$out"
cd "$out"
echo "Building the seven pattern libraries from the demo's all-pattern captures ..."
mapfile -t sections <"$build/section-names.txt"
"$vort" library -q "${sections[@]}"
cd "$here"
song="$(shown "$out/DEMO.EX")"
midi="$(shown "$out/DEMO.MID")"
program="$(shown "$vort")"
echo "Converting the demo song ..."
"$vort" convert "$song"
echo
echo "Done. The results are in $(shown "$out")/:"
echo "  $midi   the Standard MIDI File"
echo "  ${midi%.MID}.SLG   the same tracks as text"
echo
echo "What to try next:"
# A vort built without the synthesiser has play only to say so.
play_help="$("$vort" play --help 2>/dev/null || true)"
if [[ $play_help == *--soundfont* ]]; then
  echo "  listen:          $program play $song"
elif command -v timidity >/dev/null; then
  echo "  listen:          timidity $midi"
else
  echo "  listen:          open $midi in any MIDI player (or install timidity)"
fi
echo "  look inside:     $program info $song"
[ -z "$vortanw" ] || echo "  desktop program: $(shown "$vortanw")"
echo "  your own dump:   $program convert path/to/SONG.EX"
echo "                   (its pattern libraries Normal.\$LB ... beside it; make them"
echo "                   from all-pattern captures with: $program library Normal.EX ...)"
