#!/usr/bin/env bash
# What the viewer costs while it waits for a key, next to less -R in the
# same run: each is started in an 80x25 tmux pane on a 999-line document,
# left to load, and then watched for SECONDS idle seconds (default 30)
# without input. Prints the processor time all its threads used (from the
# scheduler's own count, in nanoseconds) as a share of one core, and how
# often they woke up (context switches). Measures only; asserts nothing.
#
#   bench/idle.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
viewer=$root/build/tavodoc
[ -x "$viewer" ] || { echo "build the viewer first: cmake --build build" >&2; exit 1; }
command -v tmux >/dev/null && command -v less >/dev/null || { echo "needs tmux and less" >&2; exit 1; }
seconds=${1:-30}

work=$(mktemp -d)
socket=tavodoc-idle-$$
trap 'tmux -L $socket kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
awk 'BEGIN { for (i = 1; i <= 999; i++) printf "Regel %d met \033[1;33mkleur\033[0m en gewone tekst.\r\n", i }' > "$work/TAVO.DOC"

# Processor time of every thread in nanoseconds, and their context switches.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { print sum }'; }
switches() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { sum += $2 } END { print sum }'; }

watch() {
  local name=$1 term=$2 command=$3
  tmux -L $socket -f /dev/null new-session -d -s idle -x 80 -y 25 "cd '$work' && TERM=$term exec $command"
  pid=$(tmux -L $socket list-panes -t idle -F '#{pane_pid}')
  sleep 3
  c0=$(cpu_ns "$pid"); s0=$(switches "$pid")
  sleep "$seconds"
  c1=$(cpu_ns "$pid"); s1=$(switches "$pid")
  awk -v name="$name" -v term="$term" -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v t="$seconds" 'BEGIN {
    printf "%-15s %-8s idle %d s   CPU %.4f%% of a core (%.2f ms)   wake-ups %d (%.2f per second)\n",
      term, name, t, 100 * c / (t * 1e9), c / 1e6, s, s / t }'
  tmux -L $socket kill-session -t idle
}

for term in ${TERMS:-xterm-256color tmux-256color}; do
  watch tavodoc "$term" "'$viewer'"
  watch less "$term" "less -Rf TAVO.DOC"
done
