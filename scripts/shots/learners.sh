# Sourced by screenshots.sh: the first start without a learner. The registration dialog opens
# before the main window; its picture fills it, and Esc opens it again. (Its close box ends the
# program; without a window manager under Xvfb there is no close box to press, so the
# offscreen tests cover that.)
shoot_first_start() {
  local tmp
  tmp=$(fresh_home --bare)
  with_home "$tmp" on_xvfb bash -c '
    set -e
    start_program "$1" Lexfolio "ユーザー登録"
    import -window root "$2"
    focus_window
    # (The dialog goes while the key is still being sent: the X error that follows is harmless.)
    xdotool key --window "$win" Escape 2>/dev/null || true
    sleep 1
    timeout 10 xdotool search --sync --onlyvisible --name "ユーザー登録" >/dev/null \
      || { echo "no dialog after Esc" >&2; exit 1; }
  ' _ "$BUILD" "$OUT/30-first-start-registration.png"
  rm -rf "$tmp"
  echo "$OUT/30-first-start-registration.png"
}
shoot_first_start
