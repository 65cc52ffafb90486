#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a user gets: the
# programs in bin/, vort's man page and bash completion where man and
# bash-completion look, and the JSON schema.
#
# Usage: install_test.sh BUILD_DIRECTORY WORK_DIRECTORY
set -euo pipefail

build=$1
prefix=$(realpath -m "$2")/prefix
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

failed=0
check() {  # description, command...
  local what=$1
  shift
  if "$@"; then echo "ok - $what"; else echo "not ok - $what"; failed=1; fi
}

for program in vort vortan patbank; do
  check "bin/$program is installed" [ -x "$prefix/bin/$program" ]
done
check "the installed vort runs" \
  [ "$("$prefix/bin/vort" --version)" = "$("$build/frontends/cli/vort" --version)" ]
man_page="$prefix/share/man/man1/vort.1.gz"
check "the man page is installed" [ -s "$man_page" ]
for command in convert library info patterns; do
  check "the man page describes vort $command" \
    zgrep -q "^\.SS \"vort $command " "$man_page"
done
check "the man page lists the options of convert" \
  zgrep -q 'libraries' "$man_page"
check "the schema is installed" \
  [ -s "$prefix/share/doc/vortan/vort-info.schema.json" ]

completion="$prefix/share/bash-completion/completions/vort"
check "the bash completion is installed" [ -s "$completion" ]
# Completes a command line whose last word is being typed.
complete_line() {  # words...
  (
    cd "$work"
    # shellcheck source=/dev/null
    source "$completion"
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    _vort
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
  )
}
work=$(realpath -m "$2")/completion
rm -rf "$work"
mkdir -p "$work/songs"
touch "$work/DEMO.EX" "$work/Normal.\$LB" "$work/notes.txt"
check "commands complete" [ "$(complete_line vort in)" = "info " ]
check "options of a command complete" \
  [ "$(complete_line vort convert --l)" = "--libraries " ]
check "captures and folders complete for convert" \
  [ "$(complete_line vort convert '')" = "DEMO.EX songs/ " ]
check "libraries and folders complete for patterns" \
  [ "$(complete_line vort patterns '')" = "Normal.\$LB songs/ " ]
check "a folder completes after -o" \
  [ "$(complete_line vort convert -o '')" = "songs/ " ]
exit "$failed"
