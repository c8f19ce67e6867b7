#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (FUZZ_SECONDS, 30 by
# default) and number of runs (FUZZ_RUNS) from a copy of its seed corpus and kept regressions. A crash input is left in
# build-fuzz/crashes/<target>/: add it to fuzz/regressions/<target>/ with the fix, so that the
# normal test run replays it from then on.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
SECONDS_EACH=${FUZZ_SECONDS:-30}
# A fixed seed and a bounded number of runs make the CI step repeatable: what passed here passes
# there. FUZZ_SEED=0 lets libFuzzer pick a seed for exploring by hand.
SEED=${FUZZ_SEED:-1}
RUNS=${FUZZ_RUNS:-60000}
DIR="$ROOT/build-fuzz"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXFOLIO_FUZZ=ON \
  -DLEXFOLIO_BENCH=OFF
targets=()
for src in "$ROOT"/fuzz/fuzz_*.cpp; do
  targets+=("$(basename "$src" .cpp)")
done
cmake --build "$DIR" -j "$JOBS" --target Codexa "${targets[@]}"
status=0
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  work="$DIR/fuzz-corpus/$name"
  crashes="$DIR/crashes/$name"
  mkdir -p "$work" "$crashes"
  cp -n "$ROOT/fuzz/corpus/$name/"* "$work/" 2>/dev/null || true
  cp -n "$ROOT/fuzz/regressions/$name/"* "$work/" 2>/dev/null || true
  echo "== $target: ${SECONDS_EACH}s"
  if ! ASAN_OPTIONS=detect_leaks=0 "$DIR/bin/$target" -max_total_time="$SECONDS_EACH" -seed="$SEED" -runs="$RUNS" -timeout=10 -rss_limit_mb=4096 \
      -max_len=65536 -artifact_prefix="$crashes/" -print_final_stats=1 "$work" 2> "$DIR/$target.log"; then
    tail -n 40 "$DIR/$target.log" >&2
    echo "$target: crash input kept in $crashes" >&2
    status=1
  else
    grep -E '^(stat::number_of_executed_units|#[0-9]+ *DONE)' "$DIR/$target.log" || true
  fi
done
exit $status
