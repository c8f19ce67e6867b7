# Screens of the options sheet (its three pages) and the wallpaper dialog. Sourced by
# scripts/screenshots.sh, which provides BUILD and OUT.

# One run: NAME, then the xdotool key strokes that lead to the screen. The data tree has a
# second wallpaper, the learner's background (OPTIONS_VIEW_BK, default Sunset02.jpg; OPTIONS_LOOK sets the look), so that the
# picture list of the first page is filled and the preview and the wallpaper dialog have a
# picture to show.
options_shot() {
  local name=$1
  shift
  local tmp
  tmp=$(fresh_home)
  mkdir -p "$tmp/public/Tessel/Lexfolio/Pic"
  register_taro "$tmp"
  convert -size 640x400 gradient:'#ffb347-#6a5acd' "$tmp/public/Tessel/Lexfolio/Pic/Sunset02.jpg"
  cat > "$tmp/config/Tessel/Lexfolio.conf" <<CONF
[User]
LastUserName=太郎_山田
%U592A%U90CE\\View_BK=${OPTIONS_VIEW_BK:-Sunset02.jpg}
%U592A%U90CE\\Quiz_Right=Quiz_Right01.wav
%U592A%U90CE\\Quiz_False=Quiz_False01.wav

[Workspace]
ApplicationLook=${OPTIONS_LOOK:-219}
CONF

  with_home "$tmp" on_xvfb bash -c '
    set -e
    out=$2
    start_program "$1" Lexfolio "レクスフォリオ"
    shift 2
    focus_window
    for keys in "$@"; do
      xdotool key $keys
      sleep 0.8
    done
    import -window root "$out"
  ' _ "$BUILD" "$OUT/$name.png" "$@"
  rm -rf "$tmp"
  echo "$OUT/$name.png"
}

command -v convert >/dev/null || { echo "missing convert (ImageMagick)" >&2; return 1; }
# ツール(&T) > オプション(&O); Ctrl+Tab steps through the pages.
options_shot 20-options-picture alt+t o
# The keyboard starts in the picture name: Alt+Down opens its list.
options_shot 20-options-picture-list alt+t o alt+Down
options_shot 21-options-sounds alt+t o ctrl+Tab
options_shot 22-options-colouring alt+t o ctrl+Tab ctrl+Tab
options_shot 23-wallpaper ctrl+g
OPTIONS_VIEW_BK=NoSuchPicture.jpg options_shot 24-wallpaper-missing ctrl+g
OPTIONS_LOOK=216 options_shot 25-options-sounds-black-look alt+t o ctrl+Tab
