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
  tmp=$(fresh_home)
  mkdir -p "$tmp/src"
  register_taro "$tmp" 219
  cp "$BUILD/bin/Dictionary/Sample_EN-JP.dic" "$tmp/src/Travel.dic"
  cp "$BUILD/bin/Dictionary/Sample_EN-JP.dic" "$tmp/src/SCHOOL.DIC"
  echo "notes" > "$tmp/src/notes.txt"

  with_home "$tmp" on_xvfb bash -c '
    set -e
    start_program "$1" Lexfolio "レクスフォリオ"
    focus_window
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
