#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and starts the study program.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
build "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd "$ROOT/build/bin"
exec ./Lexfolio "$@"
