#!/usr/bin/env bash
# Runs one fuzzer for as long as one likes, keeping what it finds between
# runs in a corpus folder outside the repository; with --keep, folds what it
# found into the kept corpus in the repository, fuzz/corpus/TARGET, which
# the test command's bounded runs start from.
# Usage: scripts/fuzz.sh [--keep] TARGET [SECONDS]
#   TARGET   a folder of fuzz/corpus: text_reader, loader, colour_interpreter,
#            print_job, line_input, viewer, ...
#   SECONDS  how long to run; without it, until Ctrl+C (--keep needs it)
# The corpus goes to $TAVODOC_FUZZ_DIR/TARGET (default ~/.cache/tavodoc-fuzz),
# inputs that crash or hang to $TAVODOC_FUZZ_DIR/TARGET-artifacts.
#
# --keep makes fuzz/corpus/TARGET its hand-written seeds (the files whose
# names are not hashes) and a small set of inputs, out of the kept corpus
# and everything found, that together reach every code edge those reach, as
# libFuzzer's greedy set-cover merge picks them (-set_cover_merge=1, with
# -use_counters=0 so that edges count, not how often they are taken). It
# writes nothing when that would pass 200 files or 256 KiB for the target.
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/.."
keep=0
if [ "${1:-}" = "--keep" ]; then
  keep=1
  shift
fi
usage="usage: scripts/fuzz.sh [--keep] TARGET [SECONDS]"
target=${1:?$usage}
seconds=${2:-0}
[ -d "fuzz/corpus/$target" ] || { echo "unknown fuzz target '$target'" >&2; exit 2; }
[ "$keep" = 0 ] || [ "$seconds" -gt 0 ] || { echo "--keep needs SECONDS; $usage" >&2; exit 2; }
dir=${TAVODOC_FUZZ_DIR:-$HOME/.cache/tavodoc-fuzz}
most_files=200 most_bytes=$((256 * 1024))

# Several of these may run at once; one at a time builds.
mkdir -p build-fuzz
(
  flock 9
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTAVODOC_FUZZERS=ON -DTAVODOC_SANITIZERS=OFF >/dev/null
  cmake --build build-fuzz --target "fuzz_$target"
) 9>build-fuzz/.build-lock
fuzzer="build-fuzz/fuzz/fuzz_$target"
kept="fuzz/corpus/$target"
if [ "$keep" = 0 ]; then
  exec fuzz/run.sh "$fuzzer" "$dir/$target" "$kept" "$dir/$target-artifacts" "$seconds"
fi

# A broken rule found on the way is reported and ends the run; the kept
# corpus is folded only from a run that found none.
fuzz/run.sh "$fuzzer" "$dir/$target" "$kept" "$dir/$target-artifacts" "$seconds"

merged=$(mktemp -d "${TMPDIR:-/tmp}/tavodoc-keep.XXXXXX")
trap 'rm -rf "$merged"' EXIT
is_hash() { [[ $(basename "$1") =~ ^[0-9a-f]{40}$ ]]; }
for file in "$kept"/*; do
  if ! is_hash "$file"; then cp "$file" "$merged/"; fi
done
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
"$fuzzer" -set_cover_merge=1 -use_counters=0 -timeout=10 -rss_limit_mb=4096 \
  "$merged" "$kept" "$dir/$target" 2>"$dir/$target-merge.log" ||
  { echo "the merge failed; see $dir/$target-merge.log" >&2; exit 1; }

files=$(find "$merged" -type f | wc -l)
bytes=$(find "$merged" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
if [ "$files" -gt "$most_files" ] || [ "$bytes" -gt "$most_bytes" ]; then
  echo "the kept corpus would hold $files files of $bytes bytes, more than $most_files files or $most_bytes bytes;" \
    "$kept is left as it was" >&2
  exit 1
fi
for file in "$kept"/*; do
  if is_hash "$file"; then rm "$file"; fi
done
for file in "$merged"/*; do
  if is_hash "$file"; then cp "$file" "$kept/"; fi
done
echo "$kept: $files files, $bytes bytes"
