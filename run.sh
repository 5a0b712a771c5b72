#!/usr/bin/env bash
# Builds the viewer and opens the sample document in this terminal.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target tavodoc
cd examples
exec ../build/tavodoc "$@"
