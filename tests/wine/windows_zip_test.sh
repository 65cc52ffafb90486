#!/usr/bin/env bash
# Checks the zip for Windows users as they unpack it: the stripped programs,
# the README and licence with CR LF line ends, the demo with its libraries,
# the page; and, under Wine, that the README's first steps convert the demo
# as the Linux build does.
#
# Usage: windows_zip_test.sh ZIP WORK_DIRECTORY WINE LINUX_VORT
set -euo pipefail

zip=$(realpath "$1")
work=$(realpath -m "$2")
wine=$3
linux_vort=$(realpath "$4")
export WINEDEBUG=-all

failed=0
check() {  # description, command...
  local what=$1
  shift
  if "$@"; then echo "ok - $what"; else echo "not ok - $what"; failed=1; fi
}

rm -rf "$work"
mkdir -p "$work"
(cd "$work" && cmake -E tar xf "$zip")
folder="$work/vortan-windows"

for file in vort.exe vortan.exe patbank.exe VORTANW.exe README.txt LICENSE.txt \
  demo/DEMO.EX demo/Normal.EX 'demo/Normal.$LB' 'demo/User.$LB' page/index.html; do
  check "the zip holds $file" [ -s "$folder/$file" ]
done
crlf_only() { ! grep -q $'[^\r]$\|^$' "$1"; }
for text in README.txt LICENSE.txt; do
  check "$text has CR LF line ends" crlf_only "$folder/$text"
done
no_symbols() { x86_64-w64-mingw32-nm "$1" 2>&1 | grep -q 'no symbols'; }
for program in vort vortan patbank VORTANW; do
  check "$program.exe is stripped" no_symbols "$folder/$program.exe"
done

# The README's first steps: cd demo, then ..\vort.exe convert DEMO.EX.
mkdir -p "$work/linux"
cp "$folder"/demo/* "$work/linux/"
(cd "$work/linux" && "$linux_vort" convert -q DEMO.EX)
(cd "$folder/demo" && "$wine" ../vort.exe convert DEMO.EX) >"$work/vort.txt" 2>&1
check "vort.exe converts the demo with all its libraries" \
  grep -q '20 measures' "$work/vort.txt"
check "its DEMO.MID is the Linux build's" \
  cmp -s "$folder/demo/DEMO.MID" "$work/linux/DEMO.MID"
rm "$folder/demo/DEMO.MID" "$folder/demo/DEMO.SLG"
(cd "$folder/demo" && "$wine" ../vortan.exe DEMO) >"$work/vortan.txt" 2>&1
check "vortan.exe run in the demo folder finds every library" \
  bash -c "! grep -q 'Not Exist' '$work/vortan.txt'"
check "its DEMO.SLG is the Linux build's" \
  cmp -s "$folder/demo/DEMO.SLG" "$work/linux/DEMO.SLG"
exit "$failed"
