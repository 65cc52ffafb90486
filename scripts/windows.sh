#!/usr/bin/env bash
# Builds the Windows programs with MinGW-w64 (vortan.exe, patbank.exe,
# vort.exe and VORTANW.exe, each running without any DLL of the compiler)
# into BUILD_DIR/bin, and packs them for users into dist/vortan-windows.zip
# (see below).
#
# Usage: scripts/windows.sh [BUILD_DIR]   (default: build-windows)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-windows}")"
programs=(vortan patbank vort VORTANW)

cmake -S "$root" --preset windows -B "$build" \
  -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$build/bin"
cmake --build "$build" -j "$(nproc)"

# The zip holds one folder with the programs that this tree has, stripped;
# a README for Windows users and the licence, with CR LF line ends; the demo
# captures with their libraries, made by this machine's own build of the
# demo generator and patbank; and the page, built by scripts/web.sh.
package="$build/vortan-windows"
rm -rf "$package"
mkdir -p "$package/demo" "$root/dist"
for program in "${programs[@]}"; do
  if [ -f "$build/bin/$program.exe" ]; then
    x86_64-w64-mingw32-strip -o "$package/$program.exe" "$build/bin/$program.exe"
  else
    echo "windows.sh: $program.exe is not part of this tree" >&2
  fi
done
sed 's/$/\r/' "$root/docs/README-Windows.txt" >"$package/README.txt"
sed 's/$/\r/' "$root/LICENSE" >"$package/LICENSE.txt"

host="$build/host"
cmake --log-level=WARNING -S "$root" --preset tools -B "$host"
cmake --build "$host" -j "$(nproc)" --target make_demo patbank >/dev/null
"$host/demo/make_demo" "$package/demo"
mapfile -t sections <"$host/section-names.txt"
for section in "${sections[@]}"; do
  (cd "$package/demo" && "$host/tools/patbank/patbank" "$section" >/dev/null)
done

bash "$root/scripts/web.sh" --no-serve >/dev/null
cp -r "$root/build-web/site" "$package/page"

rm -f "$root/dist/vortan-windows.zip"
(cd "$build" && cmake -E tar cf "$root/dist/vortan-windows.zip" --format=zip \
  vortan-windows)
echo "dist/vortan-windows.zip: $(cd "$package" && ls | tr '\n' ' ')"
