#!/usr/bin/env bash
# Checks (or, with --fix, applies) the house format on every line changed since the format rule
# came in, so that older code is reformatted only where it is touched.
#
#   scripts/check-format.sh [--fix] [BASE]
#
# BASE defaults to the commit that added .clang-format.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
fix=0
if [ "${1:-}" = --fix ]; then fix=1; shift; fi
base=${1:-$(git log --diff-filter=A --format=%H -- .clang-format | tail -n 1)}
[ -n "$base" ] || { echo "no .clang-format in the history: nothing to check" >&2; exit 0; }
command -v git-clang-format >/dev/null || { echo "git-clang-format is missing (package clang-format)" >&2; exit 1; }
exts=cpp,h,c
if [ "$fix" = 1 ]; then
  git clang-format --quiet --extensions "$exts" "$base" -- || true
  exit 0
fi
out=$(git clang-format --diff --extensions "$exts" "$base" -- 2>&1 || true)
case "$out" in
  ""|*"no modified files to format"*|*"clang-format did not modify any files"*) echo "format: ok"; exit 0 ;;
esac
echo "$out"
echo "format: the lines above differ from the house format; run scripts/check-format.sh --fix" >&2
exit 1
