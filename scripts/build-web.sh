#!/usr/bin/env bash
# Builds the viewer's web page with Debian's emscripten in a build tree of
# its own: build-web/site/ is then the whole site, static files only.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten finds its node modules there.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web
echo "The page is in build-web/site/: python3 -m http.server -d build-web/site"
