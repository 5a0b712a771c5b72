#!/usr/bin/env bash
# The window display next to DOSBox showing its own prompt, both under the
# same Xvfb server without a window manager, measured from outside by
# tavodoc_bench_window_probe: start to first frame, resident memory and
# threads, processor time and context switches of all threads over 30 s
# with a blinking word on screen (DOSBox: its blinking cursor), and key to
# frame through XTest until the X server has the pixels (tavodoc: PgDn and
# PgUp through a 999-line document; DOSBox: a letter and Backspace at its
# prompt). The first frame and memory are measured three times: as root,
# and as an ordinary user with a home of its own (the account nobody),
# warm, once as a new account is made and once with ~/.compose-cache made:
# libX11 keeps the parsed compose table only in a folder that is there
# (tavodoc gives it one of its own), and never for root. The two programs
# take turns, start after start. bench/terminal.sh measures the terminal
# display. The first frame and memory are the medians of FRAMES starts for
# each (default 15: a start's time varies by a quarter from one to the
# next on a virtual machine), the blinking screen's of RUNS starts of 30 s
# as root (default 5). Measures only.
#
#   bench/window.sh [RUNS [FRAMES]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
viewer=$root/build/tavodoc
probe=$root/build/bench/tavodoc_bench_window_probe
runs=${1:-5}
frames=${2:-15}
[ -x "$viewer" ] && [ -x "$probe" ] || { echo "build first: cmake --build build" >&2; exit 1; }
command -v Xvfb >/dev/null && command -v xdpyinfo >/dev/null || { echo "needs Xvfb and xdpyinfo" >&2; exit 1; }

work=$(mktemp -d)
chmod 755 "$work"
display=:$((90 + $$ % 100))
cleanup() {
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/pages" "$work/blink"
awk 'BEGIN {
    for (i = 1; i <= 999; i++) {
        if (i % 20 == 1) printf "\033[1;37;44m  Hoofdstuk %d%-60s\033[0m\r\n", i / 20 + 1, "";
        else if (i % 3 == 0) printf "Regel %d met een \033[1;33mgemarkeerd\033[0m woord en nog wat gewone tekst erachter.\r\n", i;
        else printf "Regel %d: gewone tekst over het spel, de stukken, het bord en de zetten.\r\n", i;
    }
}' > "$work/pages/TAVO.DOC"
printf 'Een \033[5;1;33mknipperend\033[0m woord, verder niets dat beweegt.\r\n' > "$work/blink/TAVO.DOC"
printf '[mixer]\nnosound=true\n' > "$work/dosbox.conf"
# Two readers: one as a new account is made, and one who has made the
# folder libX11 keeps its parsed compose table in, which it never makes.
mkdir -p "$work/reader" "$work/cached/.compose-cache"
chmod 700 "$work/cached/.compose-cache"
chown -R nobody: "$work/reader" "$work/cached"
as_reader() { setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$work/$1" XDG_CACHE_HOME= "${@:2}"; }

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.05; done
export DISPLAY=$display

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

tavodoc=("$viewer" --display window --speaker off)
dosbox=(dosbox -conf "$work/dosbox.conf")
peers=(tavodoc)
command -v dosbox >/dev/null && peers+=(dosbox)

# One start: what it is counted for (a file of its own), who (root, reader,
# cached), program, probe arguments...
start() {
    local counted=$1 who=$2 name=$3
    shift 3
    local -n command=$name
    local as=()
    [ "$who" != root ] && as=(as_reader "$who")
    (cd "$work/blink" && "${as[@]}" "$probe" "$@" -- "${command[@]}" 2>/dev/null) >> "$work/$counted-$name.txt" || true
}

figures() {
    local out=$1
    first=$(sed -n 's/.*first frame \([0-9.]*\) ms.*/\1/p' "$out" | median)
    rss=$(sed -n 's/.*resident \([0-9]*\) kB.*/\1/p' "$out" | median)
    pss=$(sed -n 's/.*Pss \([0-9]*\) kB.*/\1/p' "$out" | median)
    threads=$(sed -n 's/.*kB, \([0-9]*\) threads.*/\1/p' "$out" | median)
}

# Warm for the readers: the first start fills their caches and is not counted.
for name in "${peers[@]}"; do
    for who in reader cached; do start warm $who "$name" idle 0; done
done
for _ in $(seq "$frames"); do
    for name in "${peers[@]}"; do for who in root reader cached; do start $who $who "$name" idle 0; done; done
done
for _ in $(seq "$runs"); do
    for name in "${peers[@]}"; do start idle root "$name" idle 30; done
done
for name in "${peers[@]}"; do
    figures "$work/root-$name.txt"
    echo "$name as root: first frame $first ms, resident $((rss / 1024)) MB (Pss $((pss / 1024)) MB), $threads threads (medians of $frames)"
    figures "$work/reader-$name.txt"
    echo "$name as a reader, warm: first frame $first ms, resident $((rss / 1024)) MB (Pss $((pss / 1024)) MB) (medians of $frames)"
    figures "$work/cached-$name.txt"
    echo "$name as a reader with ~/.compose-cache, warm: first frame $first ms, resident $((rss / 1024)) MB (Pss $((pss / 1024)) MB) (medians of $frames)"
    cpu=$(sed -n 's/.*idle over 30 s: \([0-9.]*\) %.*/\1/p' "$work/idle-$name.txt" | median)
    switches=$(sed -n 's/.*core, \([0-9.]*\) context.*/\1/p' "$work/idle-$name.txt" | median)
    echo "$name as root, a blinking screen: $cpu % of a core, $switches context switches a second (medians of $runs)"
done
# Key to frame, as root: program, key, key.
keys() {
    local -n command=$1
    (cd "$work/pages" && "$probe" keys 200 "$2" "$3" -- "${command[@]}" 2>/dev/null) | grep 'key to frame' ||
        echo "$1: no key to frame"
}
keys tavodoc Next Prior
command -v dosbox >/dev/null && keys dosbox a BackSpace
command -v dosbox >/dev/null || echo "dosbox: not installed (apt-get install dosbox)"
