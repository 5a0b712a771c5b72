#!/usr/bin/env bash
# Runs the tests that drive real parts (a program in a pty, a window on
# SDL's offscreen driver, print commands, a private cupsd, the host's sound
# output) many times over, in parallel copies of the test program, while the
# rest of the suite runs again and again beside them, and counts what failed.
# Usage: scripts/repeat-live-tests.sh [BUILD_DIR] [REPEATS] [COPIES] [LOAD_JOBS]
#   BUILD_DIR  a configured and built tree (default build); its sanitized
#              test program takes part too where it was built
#   REPEATS    how often each test runs in each test program (default 30)
#   COPIES     copies of each test program at once, the repeats shared out
#              among them (default 6)
#   LOAD_JOBS  ctest -j of the rest of the suite meanwhile (default 2)
# Exits 1 when any run failed; the logs stay in the folder it names.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
repeats=${2:-30}
copies=${3:-6}
load_jobs=${4:-2}

pty='ProgramInTerminal|CupsLoading|LoadedLibraries|UnusableTerminal|TerminalDisplay|TerminalKeys|TerminalMouse|TerminalMouseModes|TerminalSignals|SpeakerInTerminal|MouseReports|WithoutAlternateScreen|PrintProblems'
window='ComposeCache|ServerPixels|ProgramInWindow|ViewerInWindow|WindowStart|WindowEnd|WindowKeys|WindowKeysOfTheHost|WindowText|WindowMouse|WindowOnX|PrintWhenXDies'
printing='PipePrinter|CommandThatFails|PrinterTargets|PrinterTarget|FilePrinter|PrinterProgram|StalledPrinter|CommandThatTakesItsTime|RealTargetFailure|CommandFailure|FileFailure|ProgramEnd|ProgramGoing'
cups='CupsQueue|QueueStatus|CupsJobFailure'
sound='HostAudio|HostSound|SpeakerProgram|SdlStart'
suites="$pty|$window|$printing|$cups|$sound"
# gtest names a suite, a parameterised one after an instance's slash.
filter=$(tr '|' '\n' <<<"$suites" | sed 's/.*/&.*:*\/&.*/' | paste -sd: -)

programs=()
for program in "$build/tests/tavodoc_tests" "$build/tests/tavodoc_tests_sanitized"; do
  [ -x "$program" ] && programs+=("$program")
done
[ ${#programs[@]} -gt 0 ] || { echo "no test program in $build/tests: build first" >&2; exit 2; }

logs=$(mktemp -d "${TMPDIR:-/tmp}/tavodoc-live.XXXXXX")
echo "logs in $logs"

# The rest of the suite, over and over, until the copies are done.
(
  round=0
  while [ ! -e "$logs/done" ]; do
    round=$((round + 1))
    ctest --test-dir "$build" -j "$load_jobs" -E "(^|[./])($suites)[./]" >"$logs/load-$round.log" 2>&1 || true
  done
) &
load=$!

per_copy=$(((repeats + copies - 1) / copies))
copy_pids=()
# Interrupted, the copies end, and the load after its round.
trap 'touch "$logs/done"; kill "${copy_pids[@]}" 2>/dev/null; exit 130' INT TERM
for program in "${programs[@]}"; do
  name=$(basename "$program")
  for ((copy = 1; copy <= copies; copy++)); do
    # The last copy makes up the total exactly.
    count=$per_copy
    if ((copy == copies)); then count=$((repeats - per_copy * (copies - 1))); fi
    ((count > 0)) || continue
    "$program" --gtest_filter="$filter" --gtest_repeat="$count" >"$logs/$name-$copy.log" 2>&1 &
    copy_pids+=($!)
  done
done

ended_badly=0
for pid in "${copy_pids[@]}"; do
  wait "$pid" || true
done
touch "$logs/done"
wait "$load" || true

# A test's own result line ends with its time; the summary's do not.
runs=$(cat "$logs"/tavodoc_tests*.log | grep -cE '^\[ +(OK|FAILED) +\] .* \([0-9]+ ms\)$' || true)
failures=$(cat "$logs"/tavodoc_tests*.log | grep -E '^\[  FAILED  \] .* \([0-9]+ ms\)$' || true)
for log in "$logs"/tavodoc_tests*.log; do
  # A copy that died did not print its last summary.
  if ! tail -n 30 "$log" | grep -qE '^\[==========\] .* ran\.'; then
    echo "$(basename "$log" .log) ended before its last round" >&2
    ended_badly=$((ended_badly + 1))
  fi
done
load_rounds=$(find "$logs" -name 'load-*.log' | wc -l)

echo "live tests: $runs runs in ${#programs[@]} program(s) x $copies copies, $repeats repeats each, beside $load_rounds round(s) of the rest of the suite"
if [ -z "$failures" ] && [ "$ended_badly" -eq 0 ]; then
  echo "no failures"
  exit 0
fi
if [ -n "$failures" ]; then
  echo "failures:"
  sed -E 's/^\[  FAILED  \] //; s/, where GetParam\(\) = .*//; s/ \([0-9]+ ms\)$//' <<<"$failures" | sort | uniq -c | sort -rn
fi
exit 1
