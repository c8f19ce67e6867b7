# Screens of the review ordering (sourced by screenshots.sh, which provides BUILD and OUT).
#
# 30-review-menu:  the sample dictionary loaded, 並び替え open with "復習が必要な順(&R)" among the
#                  primary orderings.
# 31-review-order: the ordering chosen on a learner's history of three tests: word 3 (wrong twice)
#                  on the card, the toolbar button checked, the status bar with the words due and
#                  those never asked.

review_tmp=$(fresh_home)
mkdir -p "$review_tmp/public/Tessel/Lexfolio/Data/太郎"
register_taro "$review_tmp"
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

with_home "$review_tmp" on_xvfb bash -c '
  set -e
  start_program "$1" Lexfolio "レクスフォリオ"
  focus_window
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
