#!/usr/bin/env bash
# The window display under an Xvfb server of its own, next to the terminal
# display in tmux: CPU use while the viewer waits idle for 10 seconds, and
# the time from a key to its frame over 200 PgDn/PgUp (median and 95th
# percentile). Both show the same 999-line document. Measures only.
#
#   bench/window.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
viewer=$root/build/tavodoc
bench=$root/build/bench/tavodoc_bench_key_to_frame
[ -x "$viewer" ] && [ -x "$bench" ] || { echo "build first: cmake --build build" >&2; exit 1; }
command -v Xvfb >/dev/null && command -v tmux >/dev/null || { echo "needs Xvfb and tmux" >&2; exit 1; }

work=$(mktemp -d)
socket=tavodoc-window-bench-$$
display=:$((90 + $$ % 100))
cleanup() {
    [ -n "${viewer_pid:-}" ] && kill "$viewer_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    tmux -L "$socket" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

awk 'BEGIN {
    for (i = 1; i <= 999; i++) {
        if (i % 20 == 1) printf "\033[1;37;44m  Hoofdstuk %d%-60s\033[0m\r\n", i / 20 + 1, "";
        else if (i % 3 == 0) printf "Regel %d met een \033[1;33mgemarkeerd\033[0m woord en nog wat gewone tekst erachter.\r\n", i;
        else printf "Regel %d: gewone tekst over het spel, de stukken, het bord en de zetten.\r\n", i;
    }
}' > "$work/TAVO.DOC"

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
(cd "$work" && DISPLAY=$display exec "$viewer" --display window --speaker off) &
viewer_pid=$!
sleep 3
hz=$(getconf CLK_TCK)
t0=$(cpu_ticks "$viewer_pid"); sleep 10; t1=$(cpu_ticks "$viewer_pid")
awk -v d=$((t1 - t0)) -v hz="$hz" 'BEGIN { printf "window: CPU while idle %.2f%% of one core over 10 s\n", 100 * d / hz / 10 }'
kill "$viewer_pid"; wait "$viewer_pid" 2>/dev/null || true
viewer_pid=

(cd "$work" && DISPLAY=$display "$bench" window 200 2>&1)

out=$work/terminal.txt
tmux -L "$socket" -f /dev/null new-session -d -s bench -x 80 -y 25 \
    "cd '$work' && '$bench' terminal 200 2> '$out.tmp'; mv '$out.tmp' '$out'"
for _ in $(seq 600); do [ -f "$out" ] && break; sleep 0.1; done
cat "$out"
