#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a user gets: the
# programs in bin/, vort's man page where man looks, its bash, zsh and fish
# completions where those shells look (each tried in its shell when the
# shell is there), and the JSON schema.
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
# render and play run in vort-listen, installed apart from the commands.
if [ -x "$build/frontends/cli/vort-listen" ]; then
  check "the installed vort plays through the installed vort-listen" \
    bash -c "'$prefix/bin/vort' play --help | grep -q -- --soundfont"
fi
man_page="$prefix/share/man/man1/vort.1.gz"
check "the man page is installed" [ -s "$man_page" ]
for command in convert library info patterns sheet render play clean; do
  check "the man page describes vort $command" \
    zgrep -q "^\.SS \"vort $command " "$man_page"
done
for section in "EXIT STATUS" FILES EXAMPLES "SEE ALSO"; do
  check "the man page has $section" zgrep -q "^\.SH $section\$" "$man_page"
done
check "the man page lists the options of convert" \
  zgrep -q 'libraries' "$man_page"
check "the schema is installed" \
  [ -s "$prefix/share/doc/vortan/vort-info.schema.json" ]

completion="$prefix/share/bash-completion/completions/vort"
check "the bash completion is installed" [ -s "$completion" ]
work=$(realpath -m "$2")/completion
rm -rf "$work"
mkdir -p "$work/songs"
touch "$work/DEMO.EX" "$work/Normal.\$LB" "$work/notes.txt"

# The completions a shell offers for a line, sorted, names only: the last
# word is being typed ('' after a space).
bash_offers() {  # line
  (
    cd "$work"
    # shellcheck source=/dev/null
    source "$completion"
    read -ra COMP_WORDS <<<"$1"
    [[ "$1" != *" " ]] || COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _vort
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
  )
}
fish_completion="$prefix/share/fish/vendor_completions.d/vort.fish"
fish_offers() {  # line
  (cd "$work" && fish --no-config -c "source '$fish_completion'
    complete -C '$1'" | cut -f1 | sort | tr '\n' ' ')
}
# What, the line, and what every shell offers for it.
cases=(
  "commands|vort in|info "
  "commands after help|vort help con|convert "
  "options of a command|vort convert --l|--libraries "
  "captures and folders for convert|vort convert |DEMO.EX songs/ "
  "libraries and folders for patterns|vort patterns |Normal.\$LB songs/ "
  "a folder after -o|vort convert -o |songs/ "
)
shells=(bash)
check "the fish completion is installed" [ -s "$fish_completion" ]
if command -v fish >/dev/null; then
  shells+=(fish)
  check "fish completes the values of an option" \
    [ "$(fish_offers 'vort convert --midi ')" = "daw exact " ]
fi
for shell in "${shells[@]}"; do
  for entry in "${cases[@]}"; do
    IFS='|' read -r what line wanted <<<"$entry"
    check "$shell completes $what" [ "$("${shell}_offers" "$line")" = "$wanted" ]
  done
done

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
zsh_completion="$prefix/share/zsh/vendor-completions/_vort"
check "the zsh completion is installed" [ -s "$zsh_completion" ]
if command -v zsh >/dev/null; then
  zsh_shows() {  # line: what zsh lists for it
    (cd "$work" && zsh -f "$here/complete_in_zsh.zsh" \
      "$(dirname "$zsh_completion")" "$1")
  }
  # zsh shows the library names with the $ quoted.
  shown=$(zsh_shows 'vort patterns ')
  check "zsh completes libraries for patterns" grep -qF 'Normal.\$LB' <<<"$shown"
  check "zsh completes folders for patterns" grep -qF 'songs/' <<<"$shown"
  check "zsh completes no capture for patterns" \
    test "$(grep -cF DEMO.EX <<<"$shown")" = 0
  check "zsh completes the options of a command" \
    grep -qF -- '--libraries' <<<"$(zsh_shows 'vort convert --li')"
fi
exit "$failed"
