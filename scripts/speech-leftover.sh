#!/usr/bin/env bash
# Shows whether a speech server that the study program's reading spawned outlives the program.
#
#   scripts/speech-leftover.sh [BUILD_DIR] [--no-sound]
#
# Runs BUILD_DIR/bin/Lexfolio under Xvfb on a fresh temporary data tree and runtime folder in
# which no speech server runs, so that the program's first reading spawns one (libspeechd's
# autospawn: "speech-dispatcher --spawn"). A sound server of its own (PulseAudio, one null sink)
# runs unless --no-sound is given. "読込み" is pressed, the card is read, the program is closed,
# and for 20 s the script lists the speech processes of that runtime folder: the program closes
# its connection on exit, and the spawned server ends by itself once its idle time-out (5 s by
# default) has passed. Anything of the run still there at the end is named, then ended by its
# process id. Needs xvfb-run, xdotool, pulseaudio and speech-dispatcher.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=lib/xvfb-home.sh
source "$ROOT/scripts/lib/xvfb-home.sh"
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
sound=1
[ "${2:-}" = --no-sound ] && sound=0
[ -x "$BUILD/bin/Lexfolio" ] || { echo "no $BUILD/bin/Lexfolio: build first" >&2; exit 1; }
for tool in xvfb-run xdotool pulseaudio speech-dispatcher; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

tmp=$(fresh_home)
pulse=
# The speech processes started for this run: those whose runtime folder is the run's own.
ours() {
  local p
  for p in $(pgrep -f 'speech-dispatcher' || true); do
    if { tr '\0' '\n' < "/proc/$p/environ"; } 2>/dev/null | grep -qx "XDG_RUNTIME_DIR=$tmp/run"; then
      echo "$p $({ tr '\0' ' ' < "/proc/$p/cmdline"; } 2>/dev/null)"
    fi
  done
}
finish() {
  local left
  left=$(ours)
  if [ -n "$left" ]; then
    echo "left behind:"
    echo "$left"
    # speech-dispatcher that hangs in its own shutdown ignores SIGTERM.
    echo "$left" | while read -r p _; do kill -KILL "$p" 2>/dev/null || true; done
  fi
  [ -n "$pulse" ] && kill "$pulse" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap finish EXIT

register_ann "$tmp"
printf '[User]\nLastUserName=Ann_Lee\nAnn\\SpeechWordEN=1\nAnn\\SpeechWordJP=1\n' > "$tmp/config/Tessel/Lexfolio.conf"

export_home "$tmp"
unset SPEECHD_ADDRESS
if [ "$sound" = 1 ]; then
  export PULSE_SERVER=unix:$tmp/run/pulse/native
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    -L module-native-protocol-unix -L "module-null-sink sink_name=leftover" >/dev/null 2>&1 &
  pulse=$!
  for _ in $(seq 50); do [ -S "$tmp/run/pulse/native" ] && break; sleep 0.1; done
else
  export PULSE_SERVER=unix:$tmp/run/no-sound-server
fi

on_xvfb bash -c '
  cd "$1/bin"
  ./Lexfolio & pid=$!
  win=$(xdotool search --sync --onlyvisible --name "レクスフォリオ" | head -n1)
  sleep 1.5
  xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
  xdotool key --window "$win" Tab space
  sleep 6
  # ファイル(&F) → アプリケーションの終了(&X)
  xdotool key --window "$win" alt+f; sleep 0.3; xdotool key --window "$win" x
  for _ in $(seq 100); do kill -0 $pid 2>/dev/null || exit 0; sleep 0.05; done
  echo "the program did not close within 5 s" >&2
  kill $pid
' _ "$BUILD"

for s in 0 5 10 15 20; do
  [ "$s" = 0 ] || sleep 5
  echo "${s} s after the program closed: $(ours | awk '{print $2}' | xargs -r -n1 basename | tr '\n' ' ')"
done
