#!/usr/bin/env bash
# Checks (or, with --fix, applies) the house format (.clang-format) on every C and C++ file git
# tracks. The whole tree was formatted once; that commit is listed in .git-blame-ignore-revs, so
# `git blame` passes over it (git config blame.ignoreRevsFile .git-blame-ignore-revs).
#
#   scripts/check-format.sh [--fix]
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
fix=0
if [ "${1:-}" = --fix ]; then fix=1; shift; fi
command -v clang-format >/dev/null || { echo "clang-format is missing (package clang-format)" >&2; exit 1; }
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.c')
log=$(mktemp); trap 'rm -f "$log"' EXIT
[ "${#files[@]}" -gt 0 ] || { echo "format: no files"; exit 0; }
if [ "$fix" = 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format -i
  exit 0
fi
if printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format --dry-run --Werror 2>"$log"; then
  rm -f "$log"
  echo "format: ok"
  exit 0
fi
grep -E '^[^ ].*: (error|warning):' "$log" | cut -d: -f1 | sort -u | sed 's/^/not in the house format: /'
rm -f "$log"
echo "format: the files above differ from the house format; run scripts/check-format.sh --fix" >&2
exit 1
