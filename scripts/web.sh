#!/usr/bin/env bash
# Builds the converter page (the conversion core compiled to WebAssembly
# with emscripten, and the static page around it) into build-web/site/ and
# serves it on 127.0.0.1 with Python's http.server, printing the address.
#
#   scripts/web.sh [--no-serve]     --no-serve: only build
#
# PORT chooses the port (8000). Installs what is missing first; runs from
# any directory.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-web"
site="$build/site"

bash "$root/scripts/install-deps.sh" web

# Debian's emscripten runs its JavaScript tools with the node on PATH, which
# may not look where Debian keeps the modules they need.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# VORTAN_WERROR=ON makes warnings errors (the tests); unset, the build keeps
# what it was configured with.
emcmake cmake --log-level=WARNING -S "$root" --preset web -B "$build" \
  ${VORTAN_WERROR:+-DVORTAN_WERROR="$VORTAN_WERROR"} >/dev/null
cmake --build "$build"
echo "The page is built in $site"

[ "${1:-}" = --no-serve ] && exit 0
port="${PORT:-8000}"
echo "Open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)."
exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
