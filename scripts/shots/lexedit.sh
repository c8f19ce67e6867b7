# Screens of the word-list editor Lexedit, sourced by scripts/screenshots.sh (uses BUILD, OUT).
# Each state runs bin/Lexedit once under Xvfb on a fresh temporary data tree: a new list; the
# sample dictionary opened; a table with faults opened and checked (F7); the find and replace
# bar; a multi-line cell editor; rows pasted from a spreadsheet's clipboard (xclip); the refusal
# to save a list the study program would not load; the save dialog; the question about unsaved changes on closing.

LEXEDIT_PROGRAM=$BUILD/bin/Lexedit
[ -x "$LEXEDIT_PROGRAM" ] || { echo "no $LEXEDIT_PROGRAM: build first" >&2; return 1; }

# editor_tree DIR: the tree with the sample dictionary, and a table with faults in DIR.
editor_tree() {
  local tmp=$1 dic=$1/public/Tessel/Lexfolio/Dictionary
  mkdir -p "$dic" "$tmp/config/Tessel" "$tmp/run" "$tmp/home"
  chmod 700 "$tmp/run"
  cp "$BUILD/bin/Dictionary/Sample_EN-JP.dic" "$dic/"
  {
    printf 'number,word,baseForm,meaning,wordForm,partOfSpeech,spareText,frequency,section,occurrence,example,exampleTranslation,readingKind\n'
    printf '1,apple,,りんご,0,0,,1,Unit 1,,"I ^ate^ an apple.\nIt was red.",私はりんごを^食べた^。,0\n'
    printf '2,banana,,,0,0,,1,Unit 1,,,,0\n'
    printf '2,cherry,,さくらんぼ,0,0,,1,Unit 1,,,,0\n'
    printf '4,,,ぶどう,0,0,,1,Unit 1,,,,0\n'
  } > "$tmp/faults.csv"
}

# editor_shoot NAME ARG KEYS [CLIP]: ARG is the file the editor opens (empty: a new list); KEYS
# are xdotool keys pressed after start; CLIP an HTML table put on the clipboard first.
editor_shoot() {
  local name=$1 arg=$2 keys=$3 clip=${4:-}
  local tmp
  tmp=$(mktemp -d)
  editor_tree "$tmp"
  [ -n "$arg" ] && arg=$tmp/$arg
  with_home "$tmp" on_xvfb --size 1280x900 bash -c '
    set -e
    if [ -n "$5" ]; then
      printf "%s" "$5" | xclip -selection clipboard -t text/html -i &
      sleep 0.5
    fi
    start_program "$1" Lexedit "単語集エディタ" ${3:+"$3"}
    if [ -n "$4" ]; then
      focus_window
      for k in $4; do
        case $k in
          type:*) xdotool type --delay 60 "${k#type:}" ;;
          click:*) c=${k#click:}; xdotool mousemove "${c%,*}" "${c#*,}" click 1 ;;
          *) xdotool key --window "$win" "$k" ;;
        esac
        sleep 0.4
      done
      sleep 1.5
    fi
    import -window root "$2"
  ' _ "$BUILD" "$OUT/$name.png" "$arg" "$keys" "$clip"
  rm -rf "$tmp"
  echo "$OUT/$name.png"
}

editor_shoot 30-editor-new "" ""
editor_shoot 31-editor-dictionary public/Tessel/Lexfolio/Dictionary/Sample_EN-JP.dic ""
editor_shoot 32-editor-check faults.csv "F7 Return"
editor_shoot 33-editor-find-replace public/Tessel/Lexfolio/Dictionary/Sample_EN-JP.dic "ctrl+h type:the Tab Tab Tab Tab type:THE"
editor_shoot 34-editor-cell-editor faults.csv "click:580,141 F2 End Return type:A_second_line"
if command -v xclip >/dev/null; then
  editor_shoot 35-editor-paste "" "type:動物 click:300,300 ctrl+v" \
    '<table><tr><td>word</td><td>meaning</td></tr><tr><td>dog</td><td>犬</td></tr><tr><td>cat</td><td>猫</td></tr><tr><td>bird</td><td>鳥</td></tr></table>'
fi
editor_shoot 36-editor-save-refused faults.csv "alt+f a"
editor_shoot 37-editor-save-dialog public/Tessel/Lexfolio/Dictionary/Sample_EN-JP.dic "alt+f a"
editor_shoot 38-editor-unsaved-question "" "type:私の単語集 alt+f x"
