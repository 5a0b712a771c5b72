#!/usr/bin/env bash
# Output and idle cost of the viewer in a real terminal, next to less -R:
# both show the same 999-line document with colour sequences in the same
# 80x25 tmux pane, whose output is counted with pipe-pane, once for each
# terminal type (TERMS, default xterm-256color and tmux-256color). Keys go in
# through the pane's pty (tmux send-keys). Prints, for each: the time from
# start to the first complete screen (the median of STARTS starts, default
# 15, the two programs taking turns), its bytes (for the viewer with the
# message box a 999-line document opens and the key that closes it), bytes
# per one-line step and per page step, resident memory (RSS and Pss) at the
# first screen and at rest (a key after it, then nothing sounding for two
# seconds; medians over the starts too, as where the libraries' and the
# program's pages fall moves by tens of KiB from one start to the next), the
# time from a PgDn or PgUp given to the pane until the first bytes of the
# answer come out of it (median of 20), and how long a lone Esc takes to show
# its effect. bench/idle.sh measures the idle cost. Measures only; asserts
# nothing.
#
#   bench/terminal.sh [DOCUMENT]   (default: a generated 999-line document)
#   VIEWER_OPTIONS="--speaker off" bench/terminal.sh   (the viewer's options)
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

# Appends what the pane writes to $1, and the time and size of each write
# to $2.
stamper="perl -MTime::HiRes=time -e 'open my \$o, \">>\", shift; open my \$s, \">>\", shift; \$o->autoflush(1); \$s->autoflush(1);
  while (my \$n = sysread STDIN, my \$b, 65536) { print \$o \$b; printf \$s \"%.6f %d\\n\", time, \$n }'"
# Writes the time to $1 and runs the rest.
starter="perl -MTime::HiRes=time -e 'open my \$f, \">\", shift; printf \$f \"%.6f\", time; close \$f; exec @ARGV or die'"

# Milliseconds from the start to the last write of the first screen: the
# last write before the pane was still for 0.3 seconds.
first_screen_ms() {
  awk -v start="$(cat "$1")" 'NR == 1 || $1 - last < 0.3 { last = $1; next } { exit } END { printf "%.1f", 1000 * (last - start) }' "$2"
}

pss() { awk '/^Pss:/ { sum += $2 } END { print sum }' "/proc/$1/smaps"; }
rss() { awk '/VmRSS/ { print $2 }' "/proc/$1/status"; }

# What each program is started as.
declare -A commands=([tavodoc]="'$viewer' ${VIEWER_OPTIONS:-}" [less]="less -Rf TAVO.DOC")

# Starts $3 in a new pane named $1 under TERM $2, its output counted, and
# waits for its first screen.
open_pane() {
  local name=$1 term=$2 command=$3
  local out=$work/$name.out stamps=$work/$name.stamps start=$work/$name.start
  : > "$out"; : > "$stamps"; rm -f "$start"
  tmux -L $socket -f /dev/null new-session -d -s "$name" -x 80 -y 25 \
    "sleep 0.3; cd '$work' && TERM=$term exec $starter '$start' $command"
  tmux -L $socket set -s escape-time 0
  tmux -L $socket pipe-pane -t "$name" -o "$stamper '$out' '$stamps'"
  sleep 0.5
  settle "$out"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The medians over the starts of each program under TERM $1, in
# start_*, rss_*, pss_*, rest_rss_* and rest_pss_* (tavodoc, less): its
# start, its memory at the first screen and at rest, after its first key
# ($2) and two seconds in which nothing sounds.
measure_starts() {
  local term=$1 key=$2 name pid run
  local -A runs=()
  for _ in $(seq "${STARTS:-15}"); do
    for name in tavodoc less; do
      open_pane "$name" "$term" "${commands[$name]}"
      pid=$(tmux -L $socket list-panes -t "$name" -F '#{pane_pid}')
      runs[start_$name]+="$(first_screen_ms "$work/$name.start" "$work/$name.stamps") "
      runs[rss_$name]+="$(rss "$pid") "
      runs[pss_$name]+="$(pss "$pid") "
      tmux -L $socket send-keys -t "$name" "$key"
      settle "$work/$name.out"
      sleep 2
      runs[rest_rss_$name]+="$(rss "$pid") "
      runs[rest_pss_$name]+="$(pss "$pid") "
      tmux -L $socket kill-session -t "$name"
    done
  done
  for run in "${!runs[@]}"; do
    printf -v "$run" '%s' "$(printf '%s\n' ${runs[$run]} | median)"
  done
}

measure() {
  local name=$1
  # The median $1 of this program over the starts.
  of() { local median=${1}_$name; echo "${!median}"; }
  local term=$2 command=$3 down=$4 page=$5 ms=$6
  local out=$work/$name.out
  open_pane "$name" "$term" "$command"
  local pid; pid=$(tmux -L $socket list-panes -t "$name" -F '#{pane_pid}')

  # The viewer's first key closes the message box of a long document: it
  # belongs to the first screen, not to the line steps.
  if [ "$name" = tavodoc ]; then
    tmux -L $socket send-keys -t "$name" "$down"
    settle "$out"
  fi
  local first; first=$(size "$out")

  local before after steps=20
  before=$(size "$out")
  for _ in $(seq $steps); do tmux -L $socket send-keys -t "$name" "$down"; sleep 0.05; done
  settle "$out"; after=$(size "$out")
  local line=$(( (after - before) / steps ))

  before=$after
  for _ in $(seq 10); do tmux -L $socket send-keys -t "$name" "$page"; sleep 0.1; done
  settle "$out"; after=$(size "$out")
  local pagebytes=$(( (after - before) / 10 ))

  # A page key: how long until the answer starts to reach the terminal.
  local latencies=() key
  for i in $(seq 20); do
    key=$page; [ $((i % 2)) = 0 ] && key=PgUp
    before=$(size "$out")
    local sent; sent=$(date +%s%N)
    tmux -L $socket send-keys -t "$name" "$key"
    while [ "$(size "$out")" = "$before" ]; do sleep 0.001; done
    latencies+=("$(( ($(date +%s%N) - sent) / 1000 ))")
    settle "$out"
  done
  local keyms; keyms=$(printf '%s\n' "${latencies[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1000 }')

  # A lone Esc: how long until the program's answer reaches the terminal.
  local esc="-"
  if [ "$name" = tavodoc ]; then
    before=$(size "$out")
    local start; start=$(date +%s%N)
    tmux -L $socket send-keys -t "$name" Escape
    while [ "$(size "$out")" = "$before" ]; do sleep 0.002; done
    esc="$(( ($(date +%s%N) - start) / 1000000 )) ms"
  fi
  printf "%-15s %-8s start %6s ms   first screen %6d B   line step %5d B   page step %5d B   RSS %6d KiB   Pss %6d KiB   at rest RSS %6d KiB   Pss %6d KiB   page key %5s ms   Esc %s\n" \
    "$term" "$name" "$ms" "$first" "$line" "$pagebytes" "$(of rss)" "$(of pss)" "$(of rest_rss)" "$(of rest_pss)" \
    "$keyms" "$esc"
  tmux -L $socket kill-session -t "$name"
}

for term in ${TERMS:-xterm-256color tmux-256color}; do
  measure_starts "$term" Down
  measure tavodoc "$term" "${commands[tavodoc]}" Down PgDn "$start_tavodoc"
  measure less "$term" "${commands[less]}" Down PgDn "$start_less"
done
