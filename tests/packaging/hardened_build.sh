#!/usr/bin/env bash
# The program is compiled, every source of every layer it links, and linked
# with the hardening flags dpkg-buildflags gives. lintian sees relro and
# bindnow in the package, but fortified calls only where the compiler could
# not check a buffer's size when it built the call; this looks at the build.
#
#   hardened_build.sh BUILD_DIR
set -euo pipefail
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -f "$build/build.ninja" ] || { echo "not a Ninja build: nothing to look at"; exit 77; }
commands=$(ninja -C "$build" -t commands tavodoc)
compiles=$(grep -E ' -c [^ ]+\.cpp$' <<<"$commands")
[ -n "$compiles" ] || fail "no compile commands for tavodoc"
for flag in -D_FORTIFY_SOURCE= -fstack-protector-strong; do
  unhardened=$(grep -vF -- "$flag" <<<"$compiles" | sed 's/.* -c //' || true)
  [ -z "$unhardened" ] || fail "compiled without $flag:
$unhardened"
done
link=$(grep -E -- '-o tavodoc( |$)' <<<"$commands")
for flag in -Wl,-z,relro -Wl,-z,now; do
  grep -qF -- "$flag" <<<"$link" || fail "linked without $flag: $link"
done
echo "$(wc -l <<<"$compiles") sources of tavodoc compiled hardened, and linked so"
