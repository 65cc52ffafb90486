#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop program
# need, and the npm packages of the browser test; does nothing when they
# are all there already. `install-deps.sh web` installs only what building
# the browser page needs, `install-deps.sh demo` only what building vort,
# vortan and patbank needs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

web_packages=(cmake ninja-build emscripten python3 nlohmann-json3-dev
              timgm6mb-soundfont vorbis-tools)
if [ "${1:-}" = web ]; then
  packages=("${web_packages[@]}")
elif [ "${1:-}" = demo ]; then
  packages=(g++ cmake ninja-build libcli11-dev nlohmann-json3-dev)
else
  packages=(
    g++ cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev clang-format clang-tidy
    libwxgtk3.2-dev
    xvfb xauth xdotool imagemagick openbox
    g++-mingw-w64-x86-64-posix wine wine64
    python3 python3-mido python3-jsonschema
    lintian desktop-file-utils
    zsh fish
    libcli11-dev
    musescore3 libxml2-utils midicsv
    libfluidsynth-dev libsndfile1-dev pulseaudio pulseaudio-utils
    "${web_packages[@]}" chromium
  )
fi

# The npm packages of a folder (the page's synthesiser and sheet renderer,
# a test folder), exactly as its lock file pins them (further arguments go
# to npm ci); installed again only when the lock file changed.
install_npm_packages() {
  local dir="$root/$1"
  shift
  cmp -s "$dir/package-lock.json" "$dir/node_modules/.installed-lock.json" && return 0
  echo "Installing the npm packages of $dir"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error "$@" &&
    cp package-lock.json node_modules/.installed-lock.json)
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}"
fi
[ "${1:-}" = demo ] || install_npm_packages frontends/web/player
# The page bundles its sheet renderer (without the optional native module
# the renderer can use outside a browser).
[ "${1:-}" = demo ] || install_npm_packages frontends/web --omit=optional --ignore-scripts
[ -n "${1:-}" ] || { install_npm_packages tests/web && install_npm_packages tests/sheet; }
