# Sourced by screenshots.sh: the first start without a learner. The registration dialog opens
# before the main window; its picture fills it, and Esc opens it again. (Its close box ends the
# program; without a window manager under Xvfb there is no close box to press, so the
# offscreen tests cover that.)
shoot_first_start() {
  local tmp
  tmp=$(mktemp -d)
  mkdir -p "$tmp/public" "$tmp/config" "$tmp/run" "$tmp/home"
  chmod 700 "$tmp/run"
  HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/home/data \
  XDG_RUNTIME_DIR=$tmp/run TESSEL_PUBLIC_DOCUMENTS=$tmp/public \
  xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" bash -c '
    set -e
    cd "$1/bin"
    ./Lexfolio & pid=$!
    trap "kill $pid 2>/dev/null || true" EXIT
    win=$(xdotool search --sync --onlyvisible --name "ユーザー登録" | head -n1)
    sleep 1.5
    import -window root "$2"
    xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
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
