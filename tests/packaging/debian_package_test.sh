#!/usr/bin/env bash
# Makes the Debian package of a build with cpack and checks what a user
# gets: the files it holds, its dependencies, lintian's verdict (no error),
# and, in a dpkg database of its own, that it installs, that the installed
# vort converts the installed demo as the build's vort does, and that it is
# removed without a trace.
#
# Usage: debian_package_test.sh BUILD_DIRECTORY WORK_DIRECTORY
set -euo pipefail

build=$(realpath "$1")
work=$(realpath -m "$2")
rm -rf "$work"
mkdir -p "$work"

failed=0
check() {  # description, command...
  local what=$1
  shift
  if "$@"; then echo "ok - $what"; else echo "not ok - $what"; failed=1; fi
}

(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log"
  exit 1
}
deb=$(ls "$work"/package/vortan_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"

for file in /usr/bin/vort /usr/bin/vortan /usr/bin/patbank /usr/bin/VORTANW \
  /usr/share/man/man1/vort.1.gz /usr/share/man/man1/vortan.1.gz \
  /usr/share/man/man1/patbank.1.gz /usr/share/man/man1/VORTANW.1.gz \
  /usr/share/bash-completion/completions/vort \
  /usr/share/zsh/vendor-completions/_vort \
  /usr/share/fish/vendor_completions.d/vort.fish \
  /usr/share/doc/vortan/vort-info.schema.json \
  /usr/share/doc/vortan/copyright /usr/share/doc/vortan/changelog.gz \
  /usr/share/applications/vortanw.desktop \
  /usr/share/icons/hicolor/scalable/apps/vortanw.svg \
  /usr/share/vortan/demo/DEMO.EX /usr/share/vortan/demo/Normal.EX; do
  check "the package holds $file" grep -qx "$file" "$work/contents"
done
if [ -x "$build/frontends/cli/vort-listen" ]; then
  check "the package holds vort's listening program" \
    grep -qx /usr/libexec/vort/vort-listen "$work/contents"
fi
check "everything is under /usr" \
  bash -c "! grep -v '^/usr/' '$work/contents' | grep -q ."

# Each package named in Depends is one that this machine has.
depends=$(dpkg-deb -f "$deb" Depends)
check "it depends on the C++ library" grep -q 'libstdc++6' <<<"$depends"
installed() {
  local name
  for name in $(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/|.*//'); do
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null |
      grep -q 'install ok installed' || return 1
  done
}
check "the packages it depends on are installed here" installed

if command -v lintian >/dev/null; then
  lintian "$deb" >"$work/lintian.txt" 2>&1 || true
  check "lintian finds no error" bash -c "! grep '^E:' '$work/lintian.txt'"
  grep '^[EW]:' "$work/lintian.txt" | sed 's/^/  lintian: /' || true
else
  echo "ok - lintian # SKIP lintian is not installed"
fi

# Installed with the real dpkg into a root and database of its own, so that
# the machine's own packages stay as they are.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
dpkg_here() {
  dpkg --root="$root" --log=/dev/null --force-not-root --force-depends \
    --force-script-chrootless "$@" >>"$work/dpkg.log" 2>&1
}
check "it installs" dpkg_here -i "$deb"
check "dpkg lists it as installed" bash -c \
  "dpkg-query --admindir='$root/var/lib/dpkg' -W -f='\${Status}' vortan |
   grep -q 'install ok installed'"

# The demo, with the installed vort, against the build's.
mapfile -t sections <"$build/section-names.txt"
demo() {  # vort, folder
  mkdir -p "$2"
  cp "$root"/usr/share/vortan/demo/*.EX "$2/"
  (cd "$2" && "$1" library -q "${sections[@]}" &&
    "$1" convert DEMO.EX)
}
check "the installed vort converts the installed demo" \
  demo "$root/usr/bin/vort" "$work/demo-installed"
demo "$build/frontends/cli/vort" "$work/demo-built" >/dev/null
for result in DEMO.MID DEMO.SLG Normal.\$LB; do
  check "$result is the one the build's vort makes" \
    cmp -s "$work/demo-installed/$result" "$work/demo-built/$result"
done
for page in vort vortan patbank VORTANW; do
  check "the man page of $page reads without warnings" bash -c \
    "[ -z \"\$(MANWIDTH=80 man --warnings -l '$root/usr/share/man/man1/$page.1.gz' 2>&1 >/dev/null)\" ]"
done
if command -v desktop-file-validate >/dev/null; then
  check "the desktop entry is valid" \
    desktop-file-validate "$root/usr/share/applications/vortanw.desktop"
fi

check "it is removed" dpkg_here --purge vortan
check "nothing of it is left" \
  bash -c "[ -z \"\$(find '$root/usr' -type f 2>/dev/null)\" ]"
[ "$failed" -eq 0 ] || cat "$work/dpkg.log"
exit "$failed"
