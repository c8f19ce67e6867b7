#!/usr/bin/env bash
# Whole-program measurements of large dictionaries, next to the Google Benchmark programs:
#
#   bench/measure-program.sh DISPLAY BUILD_DIR
#
# DISPLAY is a free X display number (e.g. 97) on which the script starts its own Xvfb; BUILD_DIR
# is a folder outside the checkout (a build inside it would be found by the format check and the
# sources' globs). PROGRAMS picks what is measured (default "lexfolio markscope").
#
# Study program: builds Release into BUILD_DIR, makes tables of 10,000, 100,000 and 300,000 words and builds
# them with lexdic (time and peak memory of each build), then for each size starts the real study
# program under Xvfb on a temporary data tree holding that one dictionary, presses 読込み and
# times from the press until the window shows the first card (bench/card-timer.c, a small X
# client), and reads the program's peak memory (VmHWM) from /proc. Every figure is the min–max of
# RUNS runs (default 5). SIZES overrides the sizes, e.g. SIZES="100000".
#
# Results viewer: for each count of ANSWERS (default "1000000 5000000") a learner's tree of 50
# record files (tests of 20 answers, a few seconds apart, one in four answered wrong) each with its
# 10,000-word dictionary; Markscope is started on it and timed from its start until its window is
# mapped and visible (it reads the records before it shows the window, so that is the settled
# window), and its peak memory (VmHWM) is read 1.5 s later.
#
# Needs cmake, ninja, a C compiler with libX11/libXtst, xvfb-run, xdotool, iconv, python3 and
# GNU time (and taskset for PIN). KWordQuiz is measured on the same words as KVTML when it is installed.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ $# -ne 2 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 DISPLAY BUILD_DIR" >&2
  exit 2
fi
DISPLAY_NUMBER=$1
BUILD=$2
RUNS=${RUNS:-5}
# PIN="0,1" runs the measured program (not Xvfb, not the builds) on those processors only.
export PIN=${PIN:-}
SIZES=${SIZES:-"10000 100000 300000"}
ANSWERS=${ANSWERS:-"1000000 5000000"}
PROGRAMS=${PROGRAMS:-"lexfolio markscope"}
for tool in cmake cc Xvfb xdotool iconv python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
if [ -e "/tmp/.X$DISPLAY_NUMBER-lock" ] || [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ]; then
  echo "display :$DISPLAY_NUMBER is in use" >&2
  exit 1
fi
mkdir -p "$BUILD"
BUILD=$(cd "$BUILD" && pwd)
case "$BUILD/" in
  "$ROOT"/*) echo "$BUILD is inside the checkout: give a build folder outside it" >&2; exit 2 ;;
esac

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# Regbox too: the viewer reads its learner through it, and without it stops at once at a failure message.
cmake --build "$BUILD" -j4 --target Lexfolio Markscope lexdic Codexa Regbox >/dev/null

WORK=$(mktemp -d)
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x900x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null || true; rm -rf "$WORK"' EXIT
export DISPLAY=":$DISPLAY_NUMBER"
for _ in $(seq 50); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
cc -O2 -o "$WORK/card-timer" "$ROOT/bench/card-timer.c" -lX11 -l:libXtst.so.6

# The fresh homes and the registered learner of the screenshot scripts.
# shellcheck source=scripts/lib/xvfb-home.sh
source "$ROOT/scripts/lib/xvfb-home.sh"

# "min–max" of the numbers on standard input, with the given printf format.
range() {
  sort -g | awk -v f="$1" 'NR == 1 { lo = $1 } { hi = $1 } END { printf f "–" f, lo, hi }'
}

# The min–max of a figures file's times (field 1, printf FORMAT) and of its peaks (field 2, KiB) in MiB.
time_range() {
  awk '{ print $1 }' "$1" | range "$2"
}
peak_range() {
  awk '{ print $2 / 1024 }' "$1" | range %.0f
}

# COMMAND run RUNS times, its lines ("seconds-or-ms peak-KiB") collected in FILE.
repeat_into() {
  local file=$1 _
  shift
  : > "$file"
  for _ in $(seq "$RUNS"); do
    "$@" >> "$file"
  done
}

# One lexdic build of TABLE into DIC titled TITLE: "seconds peak-KiB".
build_once() {
  /usr/bin/time -f '%e %M' -o "$WORK/time" \
    "$BUILD/bin/lexdic" build "$1" -o "$2" --title "$3" >/dev/null
  cat "$WORK/time"
}

# A table of N words shaped like a school dictionary's: short word, Japanese meaning, sections,
# a two-line example and its translation.
make_table() {
  python3 - "$1" "$2" <<'PY'
import sys
n, path = int(sys.argv[1]), sys.argv[2]
with open(path, "w", encoding="utf-8", newline="\n") as out:
    for i in range(1, n + 1):
        word = ("Word" if i % 7 == 0 else "word") + str(i)
        base = "" if i % 3 else "base" + str(i)
        cells = [str(i), word, base, "意味%d・使い方" % i, str(i % 7 + 1), str(i % 10 + 1), "",
                 str(i % 5), "Unit %d" % (i // 50 + 1), "p.%d" % (i // 20 + 1),
                 "She will ^%s^ the letter tomorrow.\\r\\nHe did not." % word,
                 "彼女は明日その手紙を^%d^するだろう。\\r\\n彼はしなかった。" % i, "0"]
        out.write("\t".join(cells) + "\n")
PY
}

# One start of the study program on a fresh tree with DICTIONARY; prints "MS KIB".
load_once() {
  local dictionary=$1 tmp
  tmp=$(fresh_home "$WORK")
  mkdir -p "$tmp/public/Tessel/Lexfolio/Dictionary"
  cp "$dictionary" "$tmp/public/Tessel/Lexfolio/Dictionary/"
  register_taro "$tmp"
  HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/home/data \
  XDG_RUNTIME_DIR=$tmp/run TESSEL_PUBLIC_DOCUMENTS=$tmp/public \
  bash -c '
    set -e
    cd "$1/bin"
    ${PIN:+taskset -c "$PIN"} ./Lexfolio & pid=$!
    trap "kill $pid 2>/dev/null || true" EXIT
    win=$(xdotool search --sync --onlyvisible --name "レクスフォリオ" | head -n1)
    sleep 1.5
    # No window manager: the focus is given directly. It starts in the dictionary box; Tab
    # reaches 読込み, which card-timer then presses.
    xdotool windowfocus --sync "$win"
    xdotool key Tab
    sleep 0.5
    ms=$("$2" "$win")
    sleep 1
    kib=$(awk "/^VmHWM:/ { print \$2 }" /proc/$pid/status)
    echo "$ms $kib"
  ' _ "$BUILD" "$WORK/card-timer"
  rm -rf "$tmp"
}

if [[ " $PROGRAMS " == *" lexfolio "* ]]; then
  printf '| words | lexdic build (s) | lexdic peak (MiB) | 読込み → first card (ms) | study program peak after 読込み (MiB) |\n'
  printf '|---|---|---|---|---|\n'
  for n in $SIZES; do
    make_table "$n" "$WORK/words$n.tsv"
    repeat_into "$WORK/build$n" build_once "$WORK/words$n.tsv" "$WORK/Words$n.dic" "単語$n"
    repeat_into "$WORK/load$n" load_once "$WORK/Words$n.dic"
    printf '| %s | %s | %s | %s | %s |\n' "$n" \
      "$(time_range "$WORK/build$n" %.2f)" \
      "$(peak_range "$WORK/build$n")" \
      "$(time_range "$WORK/load$n" %.0f)" \
      "$(peak_range "$WORK/load$n")"
  done

fi

# A learner's tree of ANSWERS answers in 50 record files, each with its dictionary, in TREE.
make_viewer_tree() {
  local answers=$1 tree=$2 i
  local data=$tree/public/Tessel/Lexfolio/Data dic=$tree/public/Tessel/Lexfolio/Dictionary
  mkdir -p "$data/太郎" "$dic"
  printf 'Name_First:太郎\r\nName_Middle:\r\nName_Last:山田\r\nSchool:南高校\r\nGrade:1\r\nClass:A\r\n' \
    | iconv -f UTF-8 -t CP932 > "$data/太郎_山田.ini"
  [ -e "$WORK/words10000.dic" ] || {
    make_table 10000 "$WORK/words10000.tsv"
    "$BUILD/bin/lexdic" build "$WORK/words10000.tsv" -o "$WORK/words10000.dic" --title "単語" >/dev/null
  }
  for ((i = 0; i < 50; i++)); do
    cp "$WORK/words10000.dic" "$dic/$(printf 'Book%02d' "$i").dic"
  done
  python3 - "$answers" "$data/太郎" <<'PY'
import random, sys
answers, folder = int(sys.argv[1]), sys.argv[2]
random.seed(2026)
per_file = answers // 50
for f in range(50):
    t = 0x6B000000 + f * 10_000_000
    out = []
    for test in range(per_file // 20):
        out.append("%08X%06X%01X%01X" % (t, 0xFFFFFF, 0, 0))
        for a in range(20):
            t += 3 + a % 7
            out.append("%08X%06X%01X%01X" % (t, random.randint(1, 10000), int(random.random() >= 0.25), 1))
        out.append("%08X%06X%01X%01X" % (t + 2, 0xFFFFFF, 0, 0))
        t += 600
    with open("%s/Book%02d.dat" % (folder, f), "w", newline="") as file:
        file.write("".join(out))
PY
}

# One start of the results viewer on TREE; prints "MS KIB".
viewer_once() {
  local tree=$1 tmp
  tmp=$(mktemp -d "$WORK/home.XXXXXX")
  mkdir -p "$tmp/config/Tessel" "$tmp/run" "$tmp/home"
  chmod 700 "$tmp/run"
  printf '[User]\nLastUserName=太郎_山田\n' > "$tmp/config/Tessel/Lexfolio.conf"
  HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/home/data \
  XDG_RUNTIME_DIR=$tmp/run TESSEL_PUBLIC_DOCUMENTS=$tree/public \
  bash -c '
    set -e
    cd "$1/bin"
    start=$(date +%s%N)
    ${PIN:+taskset -c "$PIN"} ./Markscope & pid=$!
    # Ended and waited for, so that the next start never finds this window.
    trap "kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true" EXIT
    until xdotool search --onlyvisible --pid $pid --name "成績表示" >/dev/null 2>&1; do
      kill -0 $pid 2>/dev/null || { echo "Markscope ended early" >&2; exit 1; }
    done
    end=$(date +%s%N)
    sleep 1.5
    kib=$(awk "/^VmHWM:/ { print \$2 }" /proc/$pid/status)
    echo "$(( (end - start) / 1000000 )) $kib"
  ' _ "$BUILD"
  rm -rf "$tmp"
}

if [[ " $PROGRAMS " == *" markscope "* ]]; then
  printf '| answers | Markscope start → settled window (ms) | Markscope peak (MiB) |\n'
  printf '|---|---|---|\n'
  for n in $ANSWERS; do
    rm -rf "$WORK/viewer"
    make_viewer_tree "$n" "$WORK/viewer"
    repeat_into "$WORK/viewer$n" viewer_once "$WORK/viewer"
    printf '| %s | %s | %s |\n' "$n" \
      "$(time_range "$WORK/viewer$n" %.0f)" \
      "$(peak_range "$WORK/viewer$n")"
  done
fi

if command -v kwordquiz >/dev/null; then
  echo "KWordQuiz is installed, but its measurement on KVTML copies of these words is not scripted yet."
else
  echo "KWordQuiz is not installed: no side-by-side figures."
fi
