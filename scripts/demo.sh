#!/usr/bin/env bash
# Converts the bundled demo song: installs what is missing, builds the
# programs in build/, writes the demo captures into demo-out/, builds the
# seven pattern libraries there with patbank, converts DEMO.EX with vortan
# and says where DEMO.MID and DEMO.SLG are. Runs from any directory and may
# be run again.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
out="$root/demo-out"

bash "$root/scripts/install-deps.sh"

echo "Building patbank, vortan and the demo generator in $build ..."
cmake --log-level=WARNING -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target make_demo patbank vortan
# shellcheck source=/dev/null
source "$build/demo-programs.sh"

echo "Writing the demo captures into $out ..."
mkdir -p "$out"
"$make_demo" "$out"

cd "$out"
for section in Intro Normal Vari Fill1 Fill2 Ending User; do
  "$patbank" "$section"
  echo "  $section.\$LB built from $section.EX"
done

echo "Converting DEMO.EX ..."
"$vortan" DEMO

echo
echo "The demo song is converted:"
echo "  MIDI file: $out/DEMO.MID"
echo "  SLG text:  $out/DEMO.SLG"
