#!/usr/bin/env bash
# What the host's sound output costs a viewer while it sounds and at rest
# after it sounded: the viewer is started in an 80x25 tmux pane and opens its
# help window (a rising sweep); while the speaker program it starts runs, the
# resident memory (Rss and Pss) of the viewer and of the speaker is taken,
# and again for the speaker at rest, its output closed, with its wake-ups.
# The help window is closed (a falling sweep), the viewer is left SETTLE
# seconds (default 3) and is then watched for SECONDS idle seconds (default
# 30). For SDL's dummy driver and its disk driver standing in for a sound
# card, and for --speaker off, prints how often all the viewer's threads woke
# (context switches), the processor time they used (the scheduler's
# nanoseconds), its threads, its resident memory, the speaker programs still
# there and whether the viewer has SDL or libpulse mapped. Then times a tone
# after silence to its first samples on the output. Measures only; asserts
# nothing.
#
#   bench/quiet_sound.sh [SECONDS]      VIEWER=path/to/tavodoc to measure another build
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
viewer=${VIEWER:-$root/build/tavodoc}
reopen=$(dirname "$viewer")/bench/tavodoc_bench_sound_reopen
[ -x "$viewer" ] || { echo "build the viewer first: cmake --build build" >&2; exit 1; }
command -v tmux >/dev/null || { echo "needs tmux" >&2; exit 1; }
seconds=${1:-30}
settle=${SETTLE:-3}

work=$(mktemp -d)
socket=tavodoc-quiet-$$
trap 'tmux -L $socket kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$root/examples/TAVO.DOC" "$work/TAVO.DOC"

cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { print sum }'; }
switches() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { sum += $2 } END { print sum }'; }
# Rss and Pss in kB of the processes named.
kilobytes() { cat "${@/#//proc/}" 2>/dev/null | awk '/^Rss:/ { r += $2 } /^Pss:/ { p += $2 } END { print r + 0, p + 0 }'; }
memory() { awk -v r="$1" -v p="$2" 'BEGIN { printf "Rss %.1f MB Pss %.1f MB", r / 1024, p / 1024 }'; }
children() { cat /proc/"$1"/task/*/children 2>/dev/null | wc -w; }
speaker_of() { cat /proc/"$1"/task/*/children 2>/dev/null | awk '{ print $1; exit }'; }
screen_has() {
  for _ in $(seq 200); do
    tmux -L $socket capture-pane -p -t quiet | grep -q "$1" && return 0
    sleep 0.05
  done
  echo "the viewer did not show: $1" >&2; return 1
}

watch() {
  local name=$1 environment=$2 options=$3 speaker="" sounding="speaker not started"
  tmux -L $socket -f /dev/null new-session -d -s quiet -x 80 -y 25 \
    "cd '$work' && exec env TERM=xterm-256color $environment '$viewer' $options"
  pid=$(tmux -L $socket list-panes -t quiet -F '#{pane_pid}')
  screen_has "Regelnr"
  tmux -L $socket send-keys -t quiet F1
  screen_has "<G>eluid"
  for _ in $(seq 100); do
    speaker=$(speaker_of "$pid")
    [ -n "$speaker" ] || [ "$options" = "--speaker off" ] && break
    sleep 0.01
  done
  if [ -n "$speaker" ]; then
    read -r vr vp < <(kilobytes "$pid/smaps_rollup")
    read -r sr sp < <(kilobytes "$speaker/smaps_rollup")
    sounding="viewer $(memory "$vr" "$vp"), speaker $(memory "$sr" "$sp"), together $(memory $((vr + sr)) $((vp + sp)))"
  fi
  printf '%-14s while sounding: %s\n' "$name" "$sounding"
  sleep 0.5
  tmux -L $socket send-keys -t quiet Escape
  sleep "$settle"
  c0=$(cpu_ns "$pid"); s0=$(switches "$pid")
  # The speaker, its output closed, waits a while for the next tone.
  resting=$(speaker_of "$pid")
  if [ -n "$resting" ]; then
    read -r rr rp < <(kilobytes "$resting/smaps_rollup")
    rt=$(ls /proc/"$resting"/task | wc -l); rs0=$(switches "$resting")
    sleep 5
    # One that ended meanwhile has no count left to read.
    rs1=$rs0
    [ -d /proc/"$resting" ] && rs1=$(switches "$resting")
    printf '%-14s speaker at rest: %s   threads %d   wake-ups in 5 s %d\n' "$name" "$(memory "$rr" "$rp")" "$rt" $((rs1 - rs0))
    sleep $((seconds > 5 ? seconds - 5 : 0))
  else
    sleep "$seconds"
  fi
  c1=$(cpu_ns "$pid"); s1=$(switches "$pid")
  threads=$(ls /proc/"$pid"/task | wc -l)
  sound=$(grep -c -e "libSDL2" -e "libpulse" /proc/"$pid"/maps || true)
  read -r vr vp < <(kilobytes "$pid/smaps_rollup")
  awk -v name="$name" -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v t="$seconds" -v th="$threads" \
    -v mem="$(memory "$vr" "$vp")" -v sound="$sound" -v kids="$(children "$pid")" 'BEGIN {
    printf "%-14s idle %d s after a sweep: wake-ups %d (%.2f per second)   CPU %.4f%% of a core   threads %d   %s   speakers %d   SDL/libpulse %s\n",
      name, t, s, s / t, 100 * c / (t * 1e9), th, mem, kids, (sound > 0 ? "mapped" : "not mapped") }'
  tmux -L $socket kill-session -t quiet
}

watch "dummy" "SDL_AUDIODRIVER=dummy" ""
watch "disk" "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/output.raw" ""
watch "speaker off" "" "--speaker off"
[ -x "$reopen" ] && "$reopen"
