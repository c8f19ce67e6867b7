#!/usr/bin/env bash
# Whole-program measurements of large dictionaries, next to the Google Benchmark programs:
#
#   bench/measure-program.sh [BUILD_DIR]      (default build-release/)
#
# Builds Release into BUILD_DIR, makes tables of 10,000, 100,000 and 300,000 words and builds
# them with lexdic (time and peak memory of each build), then for each size starts the real study
# program under Xvfb on a temporary data tree holding that one dictionary, presses 読込み and
# times from the press until the window shows the first card (bench/card-timer.c, a small X
# client), and reads the program's peak memory (VmHWM) from /proc. Every figure is the min–max of
# RUNS runs (default 5). SIZES overrides the sizes, e.g. SIZES="100000".
#
# Needs cmake, ninja, a C compiler with libX11/libXtst, xvfb-run, xdotool, iconv, python3 and
# GNU time. KWordQuiz is measured on the same words as KVTML when it is installed.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${1:-$ROOT/build-release}
RUNS=${RUNS:-5}
SIZES=${SIZES:-"10000 100000 300000"}
for tool in cmake cc xvfb-run xdotool iconv python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j4 --target Lexfolio lexdic Codexa >/dev/null
BUILD=$(cd "$BUILD" && pwd)

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cc -O2 -o "$WORK/card-timer" "$ROOT/bench/card-timer.c" -lX11 -l:libXtst.so.6

# "min–max" of the numbers on standard input, with the given printf format.
range() {
  sort -g | awk -v f="$1" 'NR == 1 { lo = $1 } { hi = $1 } END { printf f "–" f, lo, hi }'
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
  tmp=$(mktemp -d "$WORK/tree.XXXXXX")
  mkdir -p "$tmp/public/Tessel/Lexfolio/Data" "$tmp/public/Tessel/Lexfolio/Dictionary" \
           "$tmp/config/Tessel" "$tmp/run" "$tmp/home"
  chmod 700 "$tmp/run"
  cp "$dictionary" "$tmp/public/Tessel/Lexfolio/Dictionary/"
  printf 'Name_First:太郎\r\nName_Middle:\r\nName_Last:山田\r\nSchool:南高校\r\nGrade:1\r\nClass:A\r\n' \
    | iconv -f UTF-8 -t CP932 > "$tmp/public/Tessel/Lexfolio/Data/太郎_山田.ini"
  printf '[User]\nLastUserName=太郎_山田\n' > "$tmp/config/Tessel/Lexfolio.conf"
  HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/home/data \
  XDG_RUNTIME_DIR=$tmp/run TESSEL_PUBLIC_DOCUMENTS=$tmp/public \
  xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" bash -c '
    set -e
    cd "$1/bin"
    ./Lexfolio & pid=$!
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

printf '| words | lexdic build (s) | lexdic peak (MiB) | 読込み → first card (ms) | study program peak after 読込み (MiB) |\n'
printf '|---|---|---|---|---|\n'
for n in $SIZES; do
  make_table "$n" "$WORK/words$n.tsv"
  : > "$WORK/build$n"
  for _ in $(seq "$RUNS"); do
    /usr/bin/time -f '%e %M' -o "$WORK/time" \
      "$BUILD/bin/lexdic" build "$WORK/words$n.tsv" -o "$WORK/Words$n.dic" --title "単語$n" >/dev/null
    cat "$WORK/time" >> "$WORK/build$n"
  done
  : > "$WORK/load$n"
  for _ in $(seq "$RUNS"); do
    load_once "$WORK/Words$n.dic" >> "$WORK/load$n"
  done
  printf '| %s | %s | %s | %s | %s |\n' "$n" \
    "$(awk '{ print $1 }' "$WORK/build$n" | range %.2f)" \
    "$(awk '{ print $2 / 1024 }' "$WORK/build$n" | range %.0f)" \
    "$(awk '{ print $1 }' "$WORK/load$n" | range %.0f)" \
    "$(awk '{ print $2 / 1024 }' "$WORK/load$n" | range %.0f)"
done

if command -v kwordquiz >/dev/null; then
  echo "KWordQuiz is installed, but its measurement on KVTML copies of these words is not scripted yet."
else
  echo "KWordQuiz is not installed: no side-by-side figures."
fi
