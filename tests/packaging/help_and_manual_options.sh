#!/usr/bin/env bash
# --help and the manual page name the same options with the same values.
# --help lists an option as "  --name VALUE  text"; the manual page as a
# .TP paragraph of its OPTIONS section whose tag is ".B \-\-name" or
# ".BI \-\-name " value"".
#
#   help_and_manual_options.sh PROGRAM MANUAL_PAGE
set -euo pipefail
program=$1
manual=$2

from_help=$("$program" --help | sed -n 's/^  \(--[a-z0-9-]*\( [A-Z]\+\)\?\)  .*$/\1/p' | tr 'A-Z' 'a-z' | sort)
from_manual=$(awk '
  /^\.SH / { section = $2 }
  section == "OPTIONS" && tag && /^\.B[IR]? / { sub(/^\.B[IR]? +/, ""); print }
  { tag = ($0 == ".TP") }
' "$manual" | sed 's/\\-/-/g; s/"//g; s/  */ /g; s/ *$//' | sort)

for list in "$from_help" "$from_manual"; do
  grep -qx -- "--help" <<<"$list" || {
    echo "FAIL: no option list found (--help gave: $from_help; the manual page gave: $from_manual)" >&2
    exit 1
  }
done
if [ "$from_help" != "$from_manual" ]; then
  echo "FAIL: --help and $manual name different options (< --help, > manual page):" >&2
  diff <(echo "$from_help") <(echo "$from_manual") >&2 || true
  exit 1
fi
echo "--help and the manual page name the same options"
