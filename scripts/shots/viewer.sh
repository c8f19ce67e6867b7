# Screens of the results viewer Markscope, sourced by scripts/screenshots.sh (uses BUILD, OUT).
# Each state runs bin/Markscope once under Xvfb on a fresh temporary data tree with the learner
# 山田 太郎 as the last learner: no records; one dictionary; three dictionaries (40 answers with
# repeated misses over 15 tests in the first); the file list (32772); the print preview (57609);
# the print dialog (57607, which offers a PDF file on a machine without printers).
# Record files are written here as the study program writes them: 16-character records
# "%08X%06X%01X%01X" (time, word number or FFFFFF for a marker, result, kind).

VIEWER=$BUILD/bin/Markscope
[ -x "$VIEWER" ] || { echo "no $VIEWER: build first" >&2; return 1; }

# viewer_tree DIR: the learner and the dictionaries, no records.
viewer_tree() {
  local tmp=$1 data=$1/public/Tessel/Lexfolio/Data dic=$1/public/Tessel/Lexfolio/Dictionary
  mkdir -p "$data/太郎" "$dic" "$tmp/config/Tessel" "$tmp/run" "$tmp/home"
  chmod 700 "$tmp/run"
  printf 'Name_First:太郎\r\nName_Middle:\r\nName_Last:山田\r\nSchool:南高校\r\nGrade:1\r\nClass:A\r\n' \
    | iconv -f UTF-8 -t CP932 > "$data/太郎_山田.ini"
  printf 'Name_First:Ann\r\nName_Middle:\r\nName_Last:Lee\r\nSchool:Minami High\r\nGrade:2\r\nClass:B\r\n' \
    > "$data/Ann_Lee.ini"
  printf '[User]\nLastUserName=太郎_山田\n' > "$tmp/config/Tessel/Lexfolio.conf"
  cp "$BUILD/bin/Dictionary/Sample_EN-JP.dic" "$dic/"
  local table=$tmp/colours.tsv
  printf 'number\tword\tbaseForm\tmeaning\twordForm\tpartOfSpeech\tspareText\tfrequency\tsection\toccurrence\texample\texampleTranslation\treadingKind\n' > "$table"
  local i=1
  for w in red:赤 blue:青 green:緑 yellow:黄色 white:白 black:黒 brown:茶色 purple:紫 orange:オレンジ pink:桃色; do
    printf '%d\t%s\t\t%s\t1\t1\t\t1\t\t\t\t\t0\n' "$i" "${w%%:*}" "${w#*:}" >> "$table"
    i=$((i + 1))
  done
  "$BUILD/bin/lexdic" build "$table" -o "$dic/Colours.dic" --title "色" >/dev/null
  cp "$dic/Colours.dic" "$dic/Animals.dic"
}

# viewer_test FILE START N WRONG...: one block of N answers (words 1..N of the dictionary,
# seconds apart) whose word numbers listed in WRONG are answered wrong.
viewer_test() {
  local file=$1 t=$2 n=$3
  shift 3
  local wrong=" $* " k
  printf '%08X%06X%01X%01X' "$t" 16777215 0 0 >> "$file"
  for ((k = 1; k <= n; k++)); do
    t=$((t + 9 + k % 5))
    if [[ $wrong == *" $k "* ]]; then
      printf '%08X%06X%01X%01X' "$t" "$k" 0 2 >> "$file"
    else
      printf '%08X%06X%01X%01X' "$t" "$k" 1 2 >> "$file"
    fi
  done
  printf '%08X%06X%01X%01X' "$((t + 4))" 16777215 0 0 >> "$file"
}

viewer_records() {
  local folder=$1/public/Tessel/Lexfolio/Data/太郎 many=$2 t=1766000000 i
  viewer_test "$folder/Sample_EN-JP.dat" $t 3 2
  [ "$many" = 1 ] || return 0
  for ((i = 1; i < 15; i++)); do
    case $((i % 3)) in
      0) viewer_test "$folder/Sample_EN-JP.dat" $((t + i * 86400)) $((2 + i % 3)) 2 3 ;;
      1) viewer_test "$folder/Sample_EN-JP.dat" $((t + i * 86400)) 3 1 ;;
      2) viewer_test "$folder/Sample_EN-JP.dat" $((t + i * 86400)) 2 ;;
    esac
  done
  viewer_test "$folder/Colours.dat" $((t + 3600)) 10 4 7
  viewer_test "$folder/Colours.dat" $((t + 90000)) 8 4
  viewer_test "$folder/Colours.dat" $((t + 180000)) 10
  viewer_test "$folder/Animals.dat" $((t + 7200)) 5 1 2 3
  # A damaged file for the file list: not made of whole records.
  printf 'XYZ' > "$folder/Broken.dat"
}

# viewer_shoot NAME RECORDS(none|one|three) KEYS: KEYS are xdotool keys pressed after start
# (empty: none), to open a dialog before the picture.
viewer_shoot() {
  local name=$1 records=$2 keys=$3
  local tmp
  tmp=$(mktemp -d)
  viewer_tree "$tmp"
  case $records in
    one) viewer_records "$tmp" 0 ;;
    three) viewer_records "$tmp" 1 ;;
  esac
  with_home "$tmp" on_xvfb --size 1280x900 bash -c '
    set -e
    start_program "$1" Markscope "成績表示"
    if [ -n "$3" ]; then
      focus_window
      for k in $3; do xdotool key --window "$win" "$k"; sleep 0.4; done
      sleep 2
    fi
    import -window root "$2"
  ' _ "$BUILD" "$OUT/$name.png" "$keys"
  rm -rf "$tmp"
  echo "$OUT/$name.png"
}

viewer_shoot 20-viewer-no-data none ""
viewer_shoot 21-viewer-one-dictionary one ""
viewer_shoot 22-viewer-three-dictionaries three ""
viewer_shoot 23-viewer-file-list three "alt+t s"
viewer_shoot 24-viewer-print-preview three "alt+f v"
viewer_shoot 25-viewer-print-dialog three "ctrl+p"
