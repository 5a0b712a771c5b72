#!/usr/bin/env bash
# The manual page renders without a warning from groff, mandoc and man.
#
#   manual_page_lint.sh MANUAL_PAGE
set -euo pipefail
manual=$1
status=0
check() {
  local tool=$1 output
  shift
  output=$("$@" 2>&1) || true
  if [ -n "$output" ]; then
    echo "FAIL: $tool warns about $manual:" >&2
    echo "$output" >&2
    status=1
  fi
}
# As lintian renders a manual page; its stdout is the page itself.
man_warnings() { LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" >/dev/null; }
check groff groff -ww -z -man "$manual"
check mandoc mandoc -T lint "$manual"
check man man_warnings "$manual"
exit $status
