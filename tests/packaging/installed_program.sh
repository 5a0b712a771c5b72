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
# colour sequences and line end, in Unicode. The whole sample is read: a
# reader that stopped at the line would leave iconv writing into a closed
# pipe, and the script would end there without a word.
sample=$(sed 's/\x1b\[[0-9;]*m//g; s/\r$//' "$examples/TAVO.DOC" | iconv -f CP437 -t UTF-8)
first_line=$(grep -m1 '[[:alpha:]]' <<<"$sample" | sed 's/^ *//; s/ *$//')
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

# The installed program finds its modules and its speaker program: the
# window's says why it has no desktop, CUPS's takes the default destination,
# the speaker plays on SDL's dummy driver. Without them, the option that
# needs one says so in one line and exits with 2, and the rest still works.
# An archive and a floppy image hold the sample, the archive read through the
# archives' module.
modules=$(dirname "$(find "$prefix/lib" -name tavodoc-window.so -print -quit)")
for module in tavodoc-window.so tavodoc-speaker tavodoc-cups.so tavodoc-archives.so; do
  [ -f "$modules/$module" ] || fail "$module is not installed"
done
status=0
message=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --display window --speaker off 2>&1 >/dev/null) || status=$?
[ "$status" -eq 2 ] && [ "$message" = "tavodoc: no desktop to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)" ] ||
  fail "the installed window module does not answer: status $status, '$message'"
"$program" --display headless --drive "$examples" --lpt1 cups: | grep -qF "Regelnr:   1/" ||
  fail "the installed CUPS module does not open for --lpt1 cups:"
# With nothing to play, the speaker opens its output and ends: two records,
# "opened" and "final".
said=$(SDL_AUDIODRIVER=dummy "$modules/tavodoc-speaker" </dev/null | od -An -tx4 | tr -s ' \n' ' ')
kinds=$(awk '{ print $1, $9 }' <<<"$said")
[ "$kinds" = "54564f32 54564f36" ] || fail "the installed speaker program says '$said'"

(cd "$examples" && zip -q "$work/kep.zip" TAVO.DOC TAVO.INH)
mkfs.fat -C "$work/kep.img" 1440 >/dev/null
mcopy -i "$work/kep.img" "$examples/TAVO.DOC" "$examples/TAVO.INH" ::
"$program" --display headless "$work/kep.zip" | grep -qF "Regelnr:   1/" ||
  fail "the installed archives module does not read the archive"

mkdir "$work/aside"
mv "$modules"/tavodoc-* "$work/aside/"
expect_missing() {
  local module=$1 option=$2 status=0 message
  shift 2
  message=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$@" 2>&1 >/dev/null </dev/null) || status=$?
  [ "$status" -eq 2 ] || fail "without $module, $* exits with $status, not 2"
  [ "$message" = "tavodoc: $option needs a part of the program that cannot be opened: $modules/$module: cannot open shared object file: No such file or directory" ] ||
    [ "$message" = "tavodoc: $option needs a part of the program that cannot be opened: $modules/$module is not there" ] ||
    fail "without $module, $* says '$message'"
}
expect_missing tavodoc-window.so "--display window" --display window --speaker off
expect_missing tavodoc-speaker "--speaker auto" --display terminal
for target in cups:tavo cups:; do
  expect_missing tavodoc-cups.so "--lpt1 $target" --display headless --drive "$examples" --lpt1 "$target"
done
expect_missing tavodoc-archives.so "$work/kep.zip: an archive or CD image" --display headless "$work/kep.zip"
"$program" --display headless --drive "$examples" | grep -qF "Regelnr:   1/" ||
  fail "without the modules the headless display does not show the document"
"$program" --display headless --drive "$examples" --lpt1 "|cat >/dev/null" | grep -qF "Regelnr:   1/" ||
  fail "without the modules a print command is refused"
"$program" --display headless "$work/kep.img" | grep -qF "Regelnr:   1/" ||
  fail "without the modules the headless display does not show the document in a floppy image"
mv "$work/aside"/tavodoc-* "$modules/"

# The desktop entry names the program and the sample where they were installed.
entry=$prefix/share/applications/tavodoc.desktop
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -qxF "Exec=$program --display window --lpt1 cups: %f" "$entry" || fail "wrong Exec line in $entry"
grep -qxF "Path=$examples" "$entry" || fail "wrong Path line in $entry"
grep -qxF "Icon=tavodoc" "$entry" || fail "wrong Icon line in $entry"

echo "installed program runs from another folder"
