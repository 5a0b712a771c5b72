#!/usr/bin/env bash
# Runs one fuzzer over its seeds and the colour-sequence dictionary.
# Usage: run.sh FUZZER CORPUS SEEDS ARTIFACTS [SECONDS]
#   CORPUS     folder that keeps what the fuzzer finds; "-" for a temporary one
#   SEEDS      the seed corpus, read only
#   ARTIFACTS  folder for inputs that crash or hang
#   SECONDS    how long to run; without it, until stopped
set -euo pipefail
fuzzer=$1 corpus=$2 seeds=$3 artifacts=$4 seconds=${5:-0}
here=$(cd "$(dirname "$0")" && pwd)

if [ "$corpus" = "-" ]; then
  corpus=$(mktemp -d "${TMPDIR:-/tmp}/tavodoc-corpus.XXXXXX")
  trap 'rm -rf "$corpus"' EXIT
fi
mkdir -p "$corpus" "$artifacts"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$fuzzer" -dict="$here/colour.dict" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
  -max_total_time="$seconds" -artifact_prefix="$artifacts/" "$corpus" "$seeds"
