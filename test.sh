#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite, then
# each fuzzer for a short, bounded time in a clang build of its own.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"

# The web page: its own build tree, then its tests in Debian's chromium
# (the native build above made the reference they compare the page with).
# npm comes with some builds of node, and from Debian with its own.
scripts/build-web.sh
if ! command -v npm >/dev/null; then
  $([ "$(id -u)" -eq 0 ] || echo sudo) env DEBIAN_FRONTEND=noninteractive apt-get install -y npm
fi
(cd tests/host/web && npm ci --no-audit --no-fund && node --test)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTAVODOC_FUZZERS=ON -DTAVODOC_SANITIZERS=OFF
cmake --build build-fuzz --target tavodoc_fuzzers
ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$(nproc)"
