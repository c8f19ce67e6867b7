#!/usr/bin/env bash
# Builds and runs every test: once plainly with warnings as errors, once under ASan and UBSan; then
# builds the package's Release build (README) with warnings as errors, where -O3 warns of its own.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
export QT_QPA_PLATFORM=offscreen
build "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXFOLIO_WERROR=ON
ctest --test-dir "$ROOT/build" --output-on-failure -j "$JOBS" --timeout 300
build "$ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DLEXFOLIO_SANITIZE=ON -DLEXFOLIO_WERROR=ON -DLEXFOLIO_BENCH=OFF
ctest --test-dir "$ROOT/build-asan" --output-on-failure -j "$JOBS" --timeout 600
build "$ROOT/build-pkg-check" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DLEXFOLIO_WERROR=ON
