#!/usr/bin/env bash
# Builds the Debian package with CPack and checks it as a Debian user's tools
# would: its dependencies, its files, its desktop entry, and lintian.
#
#   debian_package.sh BUILD_DIR PROGRAM CHANGELOG
set -euo pipefail
build=$1
program=$2
changelog=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack did not build the package"; }
debs=("$work"/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "cpack made ${#debs[@]} packages: ${debs[*]}"
deb=${debs[0]}

# Depends: console-data and the packages of the libraries the program, its
# modules and its speaker program link, each with the least version its
# symbols need.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
modules=("$build"/modules/tavodoc-*)
expected=$({
  echo console-data
  readelf -d "$program" "${modules[@]}" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | while read -r library; do
    dpkg -S "*/$multiarch/$library" | sed 's/[:,].*//' || echo "$library-from-no-package"
  done
} | sort -u)
depends=$(dpkg-deb -f "$deb" Depends)
named=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | sort -u)
[ "$named" = "$expected" ] || fail "Depends is '$depends'; expected the packages:
$expected"
unversioned=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//' | grep -v -e '^console-data$' -e ' (>= ' || true)
[ -z "$unversioned" ] || fail "no least version for: $unversioned"

version=$(dpkg-deb -f "$deb" Version)
newest=$(dpkg-parsechangelog -l "$changelog" -S Version)
[ "$newest" = "$version" ] || fail "the package is version $version, its changelog's newest entry $newest"

section=$(dpkg-deb -f "$deb" Section)
[ -n "$section" ] && [ "$section" != devel ] || fail "section is '$section'"

# Everything under /usr, the files a reader expects among them.
listing=$(dpkg -c "$deb" | awk '{ print $6 }')
outside=$(grep -v '^\./usr/' <<<"$listing" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
for file in ./usr/bin/tavodoc ./usr/share/man/man1/tavodoc.1.gz ./usr/share/tavodoc/examples/TAVO.DOC \
  ./usr/share/tavodoc/examples/TAVO.INH ./usr/share/applications/tavodoc.desktop \
  ./usr/share/icons/hicolor/scalable/apps/tavodoc.svg ./usr/share/doc/tavodoc/copyright \
  ./usr/share/doc/tavodoc/changelog.gz; do
  grep -qxF "$file" <<<"$listing" || fail "the package lacks $file"
done
for module in "${modules[@]}"; do
  grep -qE "^\./usr/lib/($multiarch/)?tavodoc/$(basename "$module")\$" <<<"$listing" ||
    fail "the package lacks $(basename "$module") in /usr/lib"
done

# The desktop entry is written for /usr.
entry=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/tavodoc.desktop)
grep -qxF "Exec=/usr/bin/tavodoc --display window --lpt1 cups: %f" <<<"$entry" && grep -qxF "Path=/usr/share/tavodoc/examples" <<<"$entry" ||
  fail "the packaged desktop entry does not start /usr/bin/tavodoc on /usr/share/tavodoc/examples:
$entry"

# lintian warns when run as root; its findings are what counts. Its notes
# are shown too: none may say the program lacks hardening, and an override
# the package no longer needs goes.
findings=$(lintian --fail-on error,warning --display-info "$deb" 2> >(grep -v 'running with root privileges' >&2)) ||
  fail "lintian finds errors or warnings in the package:
$findings"
notes=$(grep -E ': (hardening-|unused-override|mismatched-override)' <<<"$findings" || true)
[ -z "$notes" ] || fail "lintian notes:
$notes"
echo "$(basename "$deb"): $depends"
