#!/usr/bin/env bash
# Output and idle cost of the viewer in a real terminal, next to less -R:
# both show the same 999-line document with colour sequences in the same
# 80x25 tmux pane, whose output is counted with pipe-pane, once for each
# terminal type (TERMS, default xterm-256color and tmux-256color). Prints,
# for each: bytes to the first complete screen, bytes per one-line step and
# per page step, CPU use over 5 idle seconds, resident memory, and how long
# a lone Esc takes to show its effect. Measures only; asserts nothing.
#
#   bench/terminal.sh [DOCUMENT]   (default: a generated 999-line document)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
viewer=$root/build/tavodoc
[ -x "$viewer" ] || { echo "build the viewer first: cmake --build build" >&2; exit 1; }
command -v tmux >/dev/null && command -v less >/dev/null || { echo "needs tmux and less" >&2; exit 1; }

work=$(mktemp -d)
socket=tavodoc-bench-$$
trap 'tmux -L $socket kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

# The document: 999 lines with headings, highlighted words and plain text.
if [ $# -gt 0 ]; then
  cp "$1" "$work/TAVO.DOC"
else awk 'BEGIN {
  for (i = 1; i <= 999; i++) {
    if (i % 20 == 1) printf "\033[1;37;44m  Hoofdstuk %d%-60s\033[0m\r\n", i / 20 + 1, "";
    else if (i % 3 == 0) printf "Regel %d met een \033[1;33mgemarkeerd\033[0m woord en nog wat gewone tekst erachter.\r\n", i;
    else printf "Regel %d: gewone tekst over het spel, de stukken, het bord en de zetten.\r\n", i;
  }
}' > "$work/TAVO.DOC"
fi

size() { stat -c %s "$1" 2>/dev/null || echo 0; }

# Waits until the pane's output has been still for 0.4 seconds.
settle() {
  local file=$1 last=-1 now
  while :; do
    now=$(size "$file")
    [ "$now" = "$last" ] && return
    last=$now
    sleep 0.4
  done
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

measure() {
  local name=$1 term=$2 command=$3 down=$4 page=$5
  local out=$work/$name.out
  : > "$out"
  tmux -L $socket -f /dev/null new-session -d -s "$name" -x 80 -y 25 "sleep 0.3; cd '$work' && TERM=$term exec $command"
  tmux -L $socket set -s escape-time 0
  tmux -L $socket pipe-pane -t "$name" -o "cat >> '$out'"
  sleep 0.5
  settle "$out"
  local first; first=$(size "$out")
  local pid; pid=$(tmux -L $socket list-panes -t "$name" -F '#{pane_pid}')

  local before after steps=20
  before=$(size "$out")
  for _ in $(seq $steps); do tmux -L $socket send-keys -t "$name" "$down"; sleep 0.05; done
  settle "$out"; after=$(size "$out")
  local line=$(( (after - before) / steps ))

  before=$after
  for _ in $(seq 10); do tmux -L $socket send-keys -t "$name" "$page"; sleep 0.1; done
  settle "$out"; after=$(size "$out")
  local pagebytes=$(( (after - before) / 10 ))

  local t0 t1 hz; hz=$(getconf CLK_TCK)
  t0=$(cpu_ticks "$pid"); sleep 5; t1=$(cpu_ticks "$pid")
  local cpu; cpu=$(awk -v d=$((t1 - t0)) -v hz="$hz" 'BEGIN { printf "%.2f", 100 * d / hz / 5 }')
  local rss; rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")

  # A lone Esc: how long until the program's answer reaches the terminal.
  local esc="-"
  if [ "$name" = tavodoc ]; then
    before=$(size "$out")
    local start; start=$(date +%s%N)
    tmux -L $socket send-keys -t "$name" Escape
    while [ "$(size "$out")" = "$before" ]; do sleep 0.002; done
    esc="$(( ($(date +%s%N) - start) / 1000000 )) ms"
  fi
  printf "%-15s %-8s first screen %6d B   line step %5d B   page step %5d B   idle CPU %5s%%   RSS %6d KiB   Esc %s\n" \
    "$term" "$name" "$first" "$line" "$pagebytes" "$cpu" "$rss" "$esc"
  tmux -L $socket kill-session -t "$name"
}

for term in ${TERMS:-xterm-256color tmux-256color}; do
  measure tavodoc "$term" "'$viewer'" Down PgDn
  measure less "$term" "less -Rf TAVO.DOC" Down PgDn
done
