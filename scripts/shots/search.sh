# Screens of the word search dialog and of the dictionary import (sourced by screenshots.sh,
# which provides BUILD and OUT).
#
# 08-word-search: the sample dictionary loaded, "ing" then "ent" searched; the list holds both
#                 searches' rows (twelve: the balls come round again) and the search count is 2.
# 09-word-search-too-short: the warning for a search text of two characters.
# 10-import-warning, 11-import-summary: three files chosen at once in the file dialog, one of
#                 them not a dictionary: its warning, then the summary.

# One run on a fresh tree with a registered learner: a bash snippet run with $win (the main
# window), $shots (the output folder) and $src (a folder of files to import) set.
search_run() {
  local steps=$1
  local tmp
  tmp=$(mktemp -d)
  mkdir -p "$tmp/public/Tessel/Lexfolio/Data" "$tmp/config/Tessel" "$tmp/run" "$tmp/home" "$tmp/src"
  chmod 700 "$tmp/run"
  printf 'Name_First:太郎\r\nName_Middle:\r\nName_Last:山田\r\nSchool:南高校\r\nGrade:1\r\nClass:A\r\n' \
    | iconv -f UTF-8 -t CP932 > "$tmp/public/Tessel/Lexfolio/Data/太郎_山田.ini"
  printf '[User]\nLastUserName=太郎_山田\n\n[Workspace]\nApplicationLook=219\n' > "$tmp/config/Tessel/Lexfolio.conf"
  cp "$BUILD/bin/Dictionary/Sample_EN-JP.dic" "$tmp/src/Travel.dic"
  cp "$BUILD/bin/Dictionary/Sample_EN-JP.dic" "$tmp/src/SCHOOL.DIC"
  echo "notes" > "$tmp/src/notes.txt"

  HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/home/data \
  XDG_RUNTIME_DIR=$tmp/run TESSEL_PUBLIC_DOCUMENTS=$tmp/public \
  xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" bash -c '
    set -e
    cd "$1/bin"
    ./Lexfolio & pid=$!
    trap "kill $pid 2>/dev/null || true" EXIT
    win=$(xdotool search --sync --onlyvisible --name "レクスフォリオ" | head -n1)
    sleep 1.5
    xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
    shots=$2 src=$3
    eval "$4"
  ' _ "$BUILD" "$OUT" "$tmp/src" "$steps"
  rm -rf "$tmp"
}

# Loads the dictionary in the choice box ("読込み"), then opens ツール > 単語検索.
search_open='
  xdotool key --window "$win" Tab space
  sleep 1
  xdotool key --window "$win" alt+t
  sleep 0.5
  xdotool key f
  sleep 1
'

search_run "$search_open"'
  xdotool type --delay 40 ing; xdotool key Return; sleep 1
  xdotool key ctrl+a; xdotool type --delay 40 ent; xdotool key Return; sleep 1
  import -window root "$shots/08-word-search.png"
'
echo "$OUT/08-word-search.png"

search_run "$search_open"'
  xdotool type --delay 40 en; xdotool key Return; sleep 1
  import -window root "$shots/09-word-search-too-short.png"
'
echo "$OUT/09-word-search-too-short.png"

# ツール > 辞書の追加, the three names typed into the file dialog; 12 shows the choice box opened.
search_run '
  xdotool key --window "$win" alt+t
  sleep 0.5
  xdotool key d
  sleep 1.5
  xdotool type --delay 10 "\"$src/Travel.dic\" \"$src/notes.txt\" \"$src/SCHOOL.DIC\""
  xdotool key Return; sleep 1
  import -window root "$shots/10-import-warning.png"
  xdotool key Return; sleep 1
  import -window root "$shots/11-import-summary.png"
  xdotool key Return; sleep 1
  xdotool key --window "$win" alt+Down; sleep 0.7
  import -window root "$shots/12-import-choice-box.png"
'
echo "$OUT/10-import-warning.png"
echo "$OUT/11-import-summary.png"
echo "$OUT/12-import-choice-box.png"
