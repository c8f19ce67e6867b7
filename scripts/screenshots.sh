#!/usr/bin/env bash
# Screenshots of the study program's main window, for looking at the form by eye.
#
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
#
# Builds nothing: BUILD_DIR (default build/) must hold bin/Lexfolio with its Pic/, BGM/ and
# Dictionary/ folders. Each state runs the program once under Xvfb on a fresh temporary data
# tree (TESSEL_PUBLIC_DOCUMENTS, XDG_CONFIG_HOME, XDG_RUNTIME_DIR in a temporary folder) with a
# learner already registered, so no registration dialog opens. "読込み" is pressed with the
# keyboard (the focus starts in the dictionary box; Tab reaches the button).
#
# A tab page is chosen by clicking its tab where the fixed-size frame at (15, 30) shows it.
#
# Writes OUT_DIR (default BUILD_DIR/screenshots)/<state>.png. Needs xvfb-run, xdotool and
# ImageMagick (import).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
OUT=${2:-$BUILD/screenshots}
PROGRAM=$BUILD/bin/Lexfolio
[ -x "$PROGRAM" ] || { echo "no $PROGRAM: build first" >&2; exit 1; }
for tool in xvfb-run xdotool import iconv; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
# shellcheck source=lib/xvfb-home.sh
source "$ROOT/scripts/lib/xvfb-home.sh"

# One run: NAME LOOK TAB LOAD(0/1)
shoot() {
  local name=$1 look=$2 tab=$3 load=$4
  local tmp
  tmp=$(fresh_home)
  register_taro "$tmp" "$look"
  with_home "$tmp" on_xvfb bash -c '
    set -e
    start_program "$1" Lexfolio "レクスフォリオ"
    if [ "$3" = 1 ]; then
      focus_window
      xdotool key --window "$win" Tab space
      sleep 1.5
    fi
    if [ "$4" != 0 ]; then
      # Tab centres in screen coordinates: 例文, 問題(日本語), 問題(外国語).
      xs=(70 176 321)
      xdotool mousemove "${xs[$4]}" 343 click 1
      sleep 1
    fi
    import -window root "$2"
  ' _ "$BUILD" "$OUT/$name.png" "$load" "$tab"
  rm -rf "$tmp"
  echo "$OUT/$name.png"
}

shoot 01-no-dictionary 219 0 0
shoot 02-example-page 219 0 1
shoot 03-eight-choice-page 219 1 1
shoot 04-spelling-page 219 2 1
shoot 05-windows-look 207 0 1
shoot 06-office2003-look 208 0 1
shoot 07-office2007-black-look 216 1 1

# Further screens (the viewer, dialogs) come from one file per topic in scripts/shots/, sourced
# here so that they can use BUILD, OUT and shoot.
for more in "$ROOT"/scripts/shots/*.sh; do
  [ -e "$more" ] || continue
  # shellcheck source=/dev/null
  source "$more"
done
