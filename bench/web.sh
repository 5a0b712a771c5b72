#!/usr/bin/env bash
# The viewer's web page: the size of the site as a server sends it
# (gzip), and in headless Chromium the time from navigation to the first
# screen, from a key to the changed canvas, and the renderer's CPU over 30
# idle seconds; then the window's figures from bench/window.sh beside them.
# Measures only.
#
#   bench/web.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=$root/build-web/site
[ -f "$site/tavodoc.wasm" ] || { echo "build the page first: scripts/build-web.sh" >&2; exit 1; }
[ -d "$root/tests/host/web/node_modules" ] || (cd "$root/tests/host/web" && npm ci --no-audit --no-fund >/dev/null)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

total=0
for file in "$site"/*; do
    size=$(gzip -9c "$file" | wc -c)
    total=$((total + size))
    printf 'web: %-12s %8d bytes, %8d gzip\n' "$(basename "$file")" "$(stat -c %s "$file")" "$size"
done
awk -v t="$total" 'BEGIN { printf "web: the site, gzip: %.2f MB (%d bytes)\n", t / 1e6, t }'
if [ -x "$root/build/tavodoc" ]; then
    strip -o "$work/tavodoc" "$root/build/tavodoc"
    native=$(gzip -9c "$work/tavodoc" | wc -c)
    awk -v n="$native" 'BEGIN { printf "window: the native program (build/tavodoc, stripped), gzip: %.2f MB\n", n / 1e6 }'
fi

# The document bench/window.sh shows: 999 lines with headings and colours.
awk 'BEGIN {
    for (i = 1; i <= 999; i++) {
        if (i % 20 == 1) printf "\033[1;37;44m  Hoofdstuk %d%-60s\033[0m\r\n", i / 20 + 1, "";
        else if (i % 3 == 0) printf "Regel %d met een \033[1;33mgemarkeerd\033[0m woord en nog wat gewone tekst erachter.\r\n", i;
        else printf "Regel %d: gewone tekst over het spel, de stukken, het bord en de zetten.\r\n", i;
    }
}' > "$work/TAVO.DOC"
node "$root/bench/web.mjs" "$site" "$work/TAVO.DOC"

if [ -x "$root/build/tavodoc" ] && [ -x "$root/build/bench/tavodoc_bench_window_probe" ]; then
    "$root/bench/window.sh"
fi
