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

# One run: NAME LOOK TAB LOAD(0/1)
shoot() {
  local name=$1 look=$2 tab=$3 load=$4
  local tmp
  tmp=$(mktemp -d)
  mkdir -p "$tmp/public/Tessel/Lexfolio/Data" "$tmp/config/Tessel" "$tmp/run" "$tmp/home"
  chmod 700 "$tmp/run"
  # The learner 山田 太郎: profile file in code page 932 with CR LF, and the last-learner value.
  printf 'Name_First:太郎\r\nName_Middle:\r\nName_Last:山田\r\nSchool:南高校\r\nGrade:1\r\nClass:A\r\n' \
    | iconv -f UTF-8 -t CP932 > "$tmp/public/Tessel/Lexfolio/Data/太郎_山田.ini"
  cat > "$tmp/config/Tessel/Lexfolio.conf" <<EOF
[User]
LastUserName=太郎_山田

[Workspace]
ApplicationLook=$look
EOF

  HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/home/data \
  XDG_RUNTIME_DIR=$tmp/run TESSEL_PUBLIC_DOCUMENTS=$tmp/public \
  xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" bash -c '
    set -e
    cd "$1/bin"
    ./Lexfolio & pid=$!
    trap "kill $pid 2>/dev/null || true" EXIT
    win=$(xdotool search --sync --onlyvisible --name "レクスフォリオ" | head -n1)
    sleep 1.5
    if [ "$3" = 1 ]; then
      xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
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
