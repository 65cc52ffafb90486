#!/usr/bin/env bash
# Builds the Windows programs with MinGW-w64 (vortan.exe, patbank.exe,
# vort.exe and VORTANW.exe, each running without any DLL of the compiler)
# into BUILD_DIR/bin, and packs them with the README and the licence into
# dist/vortan-windows.zip.
#
# Usage: scripts/windows.sh [BUILD_DIR]   (default: build-windows)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-windows}")"
programs=(vortan patbank vort VORTANW)

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$build/bin" \
  -DVORTAN_TESTS=OFF -DVORTAN_BENCHMARKS=OFF -DVORTAN_DESKTOP=ON
cmake --build "$build" -j "$(nproc)"

# The zip holds one folder with the programs that this tree has.
package="$build/vortan-windows"
rm -rf "$package"
mkdir -p "$package" "$root/dist"
for program in "${programs[@]}"; do
  if [ -f "$build/bin/$program.exe" ]; then
    cp "$build/bin/$program.exe" "$package/"
  else
    echo "windows.sh: $program.exe is not part of this tree" >&2
  fi
done
cp "$root/README.md" "$root/LICENSE" "$package/"
rm -f "$root/dist/vortan-windows.zip"
(cd "$build" && cmake -E tar cf "$root/dist/vortan-windows.zip" --format=zip \
  vortan-windows)
echo "dist/vortan-windows.zip: $(cd "$package" && ls | tr '\n' ' ')"
