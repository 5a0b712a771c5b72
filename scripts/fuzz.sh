#!/usr/bin/env bash
# Runs one fuzzer for as long as one likes, keeping what it finds between
# runs in a corpus folder outside the repository.
# Usage: scripts/fuzz.sh TARGET [SECONDS]
#   TARGET   text_reader, loader, colour_interpreter, print_job, line_input or viewer
#   SECONDS  how long to run; without it, until Ctrl+C
# The corpus goes to $TAVODOC_FUZZ_DIR/TARGET (default ~/.cache/tavodoc-fuzz),
# inputs that crash or hang to $TAVODOC_FUZZ_DIR/TARGET-artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}
seconds=${2:-0}
[ -d "fuzz/corpus/$target" ] || { echo "unknown fuzz target '$target'" >&2; exit 2; }
dir=${TAVODOC_FUZZ_DIR:-$HOME/.cache/tavodoc-fuzz}

# Several of these may run at once; one at a time builds.
mkdir -p build-fuzz
(
  flock 9
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTAVODOC_FUZZERS=ON -DTAVODOC_SANITIZERS=OFF >/dev/null
  cmake --build build-fuzz --target "fuzz_$target"
) 9>build-fuzz/.build-lock
exec fuzz/run.sh "build-fuzz/fuzz/fuzz_$target" "$dir/$target" "fuzz/corpus/$target" "$dir/$target-artifacts" "$seconds"
