#!/usr/bin/env bash
# The package's machine-readable copyright file states the licence of
# LICENSE: the same holder and year, and the same text word for word in its
# stand-alone Expat paragraph, which the Files paragraph names.
#
#   licence_texts.sh LICENSE COPYRIGHT
set -euo pipefail
licence=$1
copyright=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

head -1 "$copyright" | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "$copyright does not start with the copyright format's Format line"

holder=$(sed -n 's/^Copyright (c) \(.*\)$/\1/p' "$licence")
files=$(awk -v RS= '/^Files: \*\n/' "$copyright")
[ -n "$holder" ] || fail "$licence has no copyright line"
grep -qxF "Copyright: $holder" <<<"$files" || fail "the Files paragraph does not say 'Copyright: $holder'"
grep -qxF "License: Expat" <<<"$files" || fail "the Files paragraph does not name the Expat licence"

# A paragraph's text: each line after the first, its leading space gone and
# " ." an empty line.
stated=$(awk -v RS= '/^License: Expat\n/' "$copyright" | sed '1d; s/^ //; s/^\.$//')
text=$(sed -n '/^Permission is hereby granted/,$p' "$licence")
[ -n "$stated" ] || fail "$copyright has no stand-alone Expat paragraph"
[ "$stated" = "$text" ] || {
  diff <(echo "$text") <(echo "$stated") >&2 || true
  fail "the Expat text in $copyright is not the one in $licence (< LICENSE, > copyright)"
}
echo "$copyright states the licence of $licence"
