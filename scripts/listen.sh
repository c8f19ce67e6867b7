#!/usr/bin/env bash
# Records what the study program reads aloud, for hearing the speech output without speakers.
#
#   scripts/listen.sh [BUILD_DIR] [OUT.wav]
#
# Runs BUILD_DIR/bin/Lexfolio under Xvfb on a fresh temporary data tree with a learner whose
# four reading switches are on, with a sound server (PulseAudio, one null sink) and a speech
# server (speech-dispatcher) of its own in a temporary runtime folder. "読込み" is pressed, so
# the first card of the sample dictionary is read: word, meaning, example, translation. Then
# the program is closed and the recording written to OUT.wav (default BUILD_DIR/listen.wav),
# with its length and how much of it is sound. Needs xvfb-run, xdotool, pulseaudio, parec,
# speech-dispatcher and sox.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=lib/xvfb-home.sh
source "$ROOT/scripts/lib/xvfb-home.sh"
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
OUT=${2:-$BUILD/listen.wav}
[ -x "$BUILD/bin/Lexfolio" ] || { echo "no $BUILD/bin/Lexfolio: build first" >&2; exit 1; }
for tool in xvfb-run xdotool pulseaudio parec speech-dispatcher sox; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

tmp=$(fresh_home)
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap finish EXIT

register_ann "$tmp"
cat > "$tmp/config/Tessel/Lexfolio.conf" <<EOF
[User]
LastUserName=Ann_Lee
Ann\\View_BK=SummerSea01.jpg
Ann\\Quiz_Right=Quiz_Right01.wav
Ann\\Quiz_False=Quiz_False01.wav
Ann\\SpeechWordVolume=100
Ann\\SpeechWordRate=0
Ann\\SpeechWordEN=1
Ann\\SpeechWordJP=1
Ann\\SpeechWordExam=1
Ann\\SpeechWordTrans=1
Ann\\ColorWordInEx=1
EOF

export_home "$tmp"
export PULSE_SERVER=unix:$tmp/run/pulse/native SPEECHD_ADDRESS=unix_socket:$tmp/run/speechd.sock

pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
  -L module-native-protocol-unix -L "module-null-sink sink_name=listen" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -S "$tmp/run/pulse/native" ] && break; sleep 0.1; done
speech-dispatcher -s -t 0 -c unix_socket -S "$tmp/run/speechd.sock" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -S "$tmp/run/speechd.sock" ] && break; sleep 0.1; done
parec -d listen.monitor --raw --format=s16le --channels=1 --rate=22050 > "$tmp/heard.raw" &
recorder=$!
pids+=("$recorder")

on_xvfb bash -c '
  start_program "$1" Lexfolio "レクスフォリオ"
  focus_window
  xdotool key --window "$win" Tab space
  sleep 20
  # ファイル(&F) → アプリケーションの終了(&X)
  xdotool key --window "$win" alt+f 2>/dev/null; sleep 0.3; xdotool key --window "$win" x 2>/dev/null || true
  for _ in $(seq 100); do kill -0 $pid 2>/dev/null || exit 0; sleep 0.05; done
  echo "the program did not close within 5 s" >&2
  exit 1
' _ "$BUILD"

kill "$recorder"
wait "$recorder" 2>/dev/null || true
sox -t raw -r 22050 -e signed -b 16 -c 1 "$tmp/heard.raw" "$OUT"
length=$(sox "$OUT" -n stat 2>&1 | awk '/^Length/ {print $3}')
sound=$(sox "$OUT" -n silence 1 0.05 1% -1 0.3 1% stat 2>&1 | awk '/^Length/ {print $3}')
echo "$OUT: ${length:-0} s recorded, ${sound:-0} s of it sound"
