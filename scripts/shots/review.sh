# Screens of the review ordering (sourced by screenshots.sh, which provides BUILD and OUT).
#
# 30-review-menu:  the sample dictionary loaded, 並び替え open with "復習が必要な順(&R)" among the
#                  primary orderings.
# 31-review-order: the ordering chosen on a learner's history of three tests: word 3 (wrong twice)
#                  on the card, the toolbar button checked, the status bar with the words due and
#                  those never asked.

review_tmp=$(mktemp -d)
mkdir -p "$review_tmp/public/Tessel/Lexfolio/Data/太郎" "$review_tmp/config/Tessel" "$review_tmp/run" "$review_tmp/home"
chmod 700 "$review_tmp/run"
printf 'Name_First:太郎\r\nName_Middle:\r\nName_Last:山田\r\nSchool:南高校\r\nGrade:1\r\nClass:A\r\n' \
  | iconv -f UTF-8 -t CP932 > "$review_tmp/public/Tessel/Lexfolio/Data/太郎_山田.ini"
printf '[User]\nLastUserName=太郎_山田\n' > "$review_tmp/config/Tessel/Lexfolio.conf"
# Three tests, 20 days, 6 days and a day ago: (word, right) a few seconds apart.
review_now=$(date +%s)
{
  for t in "20 3:0 5:1 8:1" "6 3:0 2:1 11:0" "1 8:1 5:1"; do
    read -r days answers <<< "$t"
    start=$((review_now - days * 86400))
    printf '%08XFFFFFF00' "$start"
    at=$start
    for a in $answers; do
      at=$((at + 7))
      printf '%08X%06X%01X2' "$at" "${a%%:*}" "${a##*:}"
    done
    printf '%08XFFFFFF00' $((at + 5))
  done
} > "$review_tmp/public/Tessel/Lexfolio/Data/太郎/Sample_EN-JP.dat"

HOME=$review_tmp/home XDG_CONFIG_HOME=$review_tmp/config XDG_DATA_HOME=$review_tmp/home/data \
XDG_RUNTIME_DIR=$review_tmp/run TESSEL_PUBLIC_DOCUMENTS=$review_tmp/public \
xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" bash -c '
  set -e
  cd "$1/bin"
  ./Lexfolio & pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  win=$(xdotool search --sync --onlyvisible --name "レクスフォリオ" | head -n1)
  sleep 1.5
  xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
  xdotool key --window "$win" Tab space
  sleep 1.5
  xdotool key --window "$win" alt+s
  sleep 1
  import -window root "$2/30-review-menu.png"
  xdotool key r
  sleep 1.5
  import -window root "$2/31-review-order.png"
' _ "$BUILD" "$OUT"
rm -rf "$review_tmp"
echo "$OUT/30-review-menu.png"
echo "$OUT/31-review-order.png"
