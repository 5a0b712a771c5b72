#!/usr/bin/env bash
# How long SIGTERM, SIGHUP and SIGINT take to end the viewer while it prints
# to a target that takes no bytes (a command that does not read, a full
# FIFO), while it waits for a print command to end, and while it reads a
# line of 16 GiB. The viewer runs in an 80x25 tmux pane; the time is from
# the signal to the moment the process is gone. Measures only; asserts
# nothing.
#
#   bench/stalled_printer.sh [ROUNDS]   (default 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
viewer=$root/build/tavodoc
rounds=${1:-3}
[ -x "$viewer" ] || { echo "build the viewer first: cmake --build build" >&2; exit 1; }
command -v tmux >/dev/null || { echo "needs tmux" >&2; exit 1; }

work=$(mktemp -d)
socket=tavodoc-stall-$$
reader=
trap 'tmux -L $socket kill-server 2>/dev/null || true; [ -z "$reader" ] || kill "$reader" 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir "$work/doc" "$work/huge"
awk 'BEGIN { for (i = 1; i <= 300; i++) { printf "Regel %d ", i; for (j = 0; j < 400; j++) printf "-"; printf "\r\n" } }' \
  > "$work/doc/TAVO.DOC"
printf x > "$work/huge/TAVO.DOC"
truncate -s 16G "$work/huge/TAVO.DOC"
mkfifo "$work/doc/full.fifo"
# A reader that holds the FIFO open and never reads.
sh -c "exec 3<'$work/doc/full.fifo'; exec sleep 100000" &
reader=$!

# Starts the viewer in a pane: folder, then its options.
start() {
  local folder=$1; shift
  tmux -L $socket -f /dev/null new-session -d -s run -x 80 -y 25 "cd '$folder' && exec '$viewer' $*"
  tmux -L $socket set -s escape-time 0
  sleep 0.5
  tmux -L $socket list-panes -t run -F '#{pane_pid}'
}

# Print, skipping the two notices, then give the target time to stall.
print_now() {
  tmux -L $socket send-keys -t run p; sleep 0.3
  tmux -L $socket send-keys -t run Enter; sleep 0.3
  tmux -L $socket send-keys -t run Enter; sleep 1.5
}

# Whether the process still runs (tmux may take its time to reap a zombie).
running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# Milliseconds from the signal until the process is gone.
end_by() {
  local pid=$1 signal=$2 t0 t1
  t0=$(date +%s%N)
  kill -s "$signal" "$pid"
  while running "$pid"; do :; done
  t1=$(date +%s%N)
  tmux -L $socket kill-server 2>/dev/null || true
  awk -v ns=$((t1 - t0)) 'BEGIN { printf "%.1f", ns / 1e6 }'
}

case_line() {
  local name=$1 folder=$2 target=$3 signal times pid
  for signal in TERM HUP INT; do
    times=""
    for _ in $(seq "$rounds"); do
      if [ -n "$target" ]; then
        pid=$(start "$folder" --lpt1 "$target")
        print_now
      else
        pid=$(start "$folder")
        sleep 0.3
      fi
      times+=" $(end_by "$pid" "$signal")"
    done
    printf '%-44s SIG%-5s%s ms\n' "$name" "$signal" "$times"
  done
}

case_line "command that does not read" "$work/doc" "'|exec sleep 100'"
case_line "command still running after the job" "$work/doc" "'|cat >/dev/null; exec sleep 100'"
case_line "FIFO whose reader does not read" "$work/doc" "full.fifo"
case_line "reading a 16 GiB line" "$work/huge" ""
