#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed program
# from another folder, as a reader would after `cmake --install`.
#
#   installed_program.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
program=$prefix/bin/tavodoc
examples=$prefix/share/tavodoc/examples
for file in bin/tavodoc share/man/man1/tavodoc.1.gz share/tavodoc/examples/TAVO.DOC \
  share/tavodoc/examples/TAVO.INH share/applications/tavodoc.desktop \
  share/icons/hicolor/scalable/apps/tavodoc.svg share/doc/tavodoc/copyright; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done

mkdir "$work/elsewhere"
cd "$work/elsewhere"

# The sample's first line with text, as the screen shows it: without its
# colour sequences and line end, in Unicode.
first_line=$(sed 's/\x1b\[[0-9;]*m//g; s/\r$//' "$examples/TAVO.DOC" | iconv -f CP437 -t UTF-8 |
  grep -m1 '[[:alpha:]]' | sed 's/^ *//; s/ *$//')
screen=$("$program" --display headless --drive "$examples")
grep -qF -- "$first_line" <<<"$screen" || fail "the first screen lacks the sample's line '$first_line':
$screen"
grep -qF "Regelnr:   1/" <<<"$screen" || fail "the first screen has no line counter:
$screen"

# A drive that is not a folder: one line on standard error, exit status 2.
touch "$work/file"
for drive in "$work/missing" "$work/file"; do
  status=0
  message=$("$program" --display headless --drive "$drive" 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 2 ] || fail "--drive $drive exits with $status, not 2"
  case $drive in
    */missing) expected="tavodoc: --drive '$drive': no such folder" ;;
    *) expected="tavodoc: --drive '$drive': not a folder" ;;
  esac
  [ "$message" = "$expected" ] || fail "--drive $drive says '$message', not '$expected'"
done

# The desktop entry names the program and the sample where they were installed.
entry=$prefix/share/applications/tavodoc.desktop
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -qxF "Exec=$program --display window --lpt1 cups: %f" "$entry" || fail "wrong Exec line in $entry"
grep -qxF "Path=$examples" "$entry" || fail "wrong Path line in $entry"
grep -qxF "Icon=tavodoc" "$entry" || fail "wrong Icon line in $entry"

echo "installed program runs from another folder"
